/*
 * Lets the user edit a picture object in a dialog and writes the result back on OK.
 * dav_bitmap_dialog finds the object by its id, asks for a file first when the object has none,
 * and runs BitmapDialog on copies of the name, file and invert flag. The dialog's on_ok fills
 * those public members from the controls, and dav_bitmap_dialog then stores them in the object.
 * Cancelling at either step returns 0 and leaves the model as it was.
 */
#include "painters/gridform/objects/bitmap_dialog.h"

#include "library/picture_files.h"
#include "painters/gridform/object_names.h"
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "shared/gui/bitmaps.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum Control { id_file = 110, id_change = 111, id_original_size = 112, id_name = 113, id_invert = 114, id_help = 115 };

constexpr std::string_view help_keyword = "report bitmap definition";
constexpr std::size_t file_limit = 128;

// The common Open File dialog for a bitmap; none when cancelled.
std::optional<std::string> choose_bitmap_file(HWND owner, std::string_view current)
{
    OPENFILENAME request{.hwndOwner = owner};
    request.lpstrFilter = {{"Bitmap(.bmp)", "*.bmp"}, {"RunLengthEncode(.rle)", "*.rle"}};
    request.lpstrFile = std::string(current);
    request.lpstrTitle = "Select a File Name";
    // A pick made here must be an existing file in an existing folder. A name typed straight into
    // the file box does not pass through these flags; on_ok asks only that it is not empty.
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!KVC_GETOPENFILENAME(request))
        return std::nullopt;
    return request.lpstrFile;
}

// Keeps references to the model, the object and the environment, so all three must outlive it, and
// the object must stay in place while the dialog runs.
class BitmapDialog final : public PainterDialog {
public:
    BitmapDialog(const DavGridformModel& model, const DavDesignObject& object, std::string file,
        const DavDialogEnvironment& where)
        : name(object.name)
        , file(std::move(file))
        , invert(object.invert)
        , model_(model)
        , object_(object)
        , where_(where)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = column({
            grid({{label("&Name:"), edit(id_name).width(30)},
                {label("&File Name:"), row({edit(id_file).width(40), button(id_change, "&Change...")})}}),
            row({check(id_original_size, "&Original Size"), check(id_invert, "&Invert Image")}),
        });
        return {"Extended Bitmap Definition", with_buttons(content, {ok(), cancel(), button(id_help, "&Help")})};
    }

    std::string name;
    std::string file;
    bool invert;
    // Starts clear each time: it asks for one resize on OK, unlike invert, which is read from the
    // object.
    bool original_size = false;

private:
    void on_init() override
    {
        SendDlgItemMessage(window(), id_name, EM_LIMITTEXT, dav_name_limit);
        SendDlgItemMessage(window(), id_file, EM_LIMITTEXT, file_limit);
        set_text(id_name, name);
        set_text(id_file, file);
        set_checked(id_invert, invert);
        focus_dialog_item(window(), id_name);
    }

    void on_command(int id, int) override
    {
        switch (id) {
        case id_file:
            // The notification code is ignored, so OK follows the box's content whether the text
            // was typed or came from the Change button.
            enable(IDOK, !text_of(id_file).empty());
            return;
        case id_change:
            if (const std::optional<std::string> chosen = choose_bitmap_file(window(), text_of(id_file)))
                set_text(id_file, *chosen);
            return;
        case id_help:
            dav_help_for_dialog(where_.environment, window(), help_keyword);
            return;
        }
    }

    bool on_ok() override
    {
        // When this gives nothing, dav_typed_name has already told the user why, so no second
        // message is shown. The members are assigned only after both checks have passed.
        const std::optional<std::string> typed =
            dav_typed_name(window(), model_, object_, text_of(id_name), where_.caption);
        if (!typed)
            return false;
        if (text_of(id_file).empty())
            return false;
        name = *typed;
        file = text_of(id_file);
        invert = checked(id_invert);
        original_size = checked(id_original_size);
        return true;
    }

    const DavGridformModel& model_;
    const DavDesignObject& object_;
    const DavDialogEnvironment& where_;
};

} // namespace

int dav_bitmap_dialog(
    DavGridformModel& model, int object_id, const DavDialogEnvironment& where, const DavPixelsToUnits& to_units)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Picture)
        return 0;
    std::string file = object->text;
    if (file.empty()) {
        const std::optional<std::string> chosen = choose_bitmap_file(where.owner, file);
        if (!chosen)
            return 0;
        file = *chosen;
    }
    BitmapDialog dialog(model, *object, file, where);
    if (dialog.run(BitmapDialog::layout(), where.owner) != 1)
        return 0;
    // Looked up again by id instead of relying on the pointer taken before the dialog ran; an
    // object that is gone by now ends the call with 0.
    object = model.find(object_id);
    if (!object)
        return 0;
    dav_name_set(model, *object, dialog.name);
    object->text = dialog.file;
    object->invert = dialog.invert;
    if (dialog.original_size) {
        // A picture that does not load leaves width and height alone, while the name, file and
        // invert flag are still applied. The bitmap is needed just for its pixel size and is
        // deleted here, or its GDI handle would leak.
        if (const Picture picture = SHR_PICTURE_LOAD(dialog.file)) {
            std::tie(object->width, object->height) = to_units(picture.width, picture.height);
            DeleteObject(picture.bitmap);
        }
    }
    object->modified = model.modified = true;
    return 1;
}

} // namespace kv
