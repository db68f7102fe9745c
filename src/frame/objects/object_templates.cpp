// The layouts of the object dialogs. The object name and list stand on the left with the comments
// below them; the library, on the right, is either the common dialog's file and folder lists or the
// library search path.
#include "frame/objects/object_templates.h"

#include "frame/objects/object_list.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"

namespace kv {

namespace {

using namespace dlg;

// Builds the object dialogs' layouts as nested rows and columns without coordinates. Two helpers
// give the shared parts, the object list and the comments box, and each template function joins
// what it needs of them with its library part and the buttons its purpose calls for. Captions are
// left empty here; the Select dialog, for one, sets its own when it opens.
constexpr int name_characters = 30;
constexpr int list_lines = 9;
constexpr int comment_lines = 3;

// LBS_SORT makes the list box order the names itself, so the order in which they are added does
// not matter.
DialogItem objects(const std::string& kind_label)
{
    return column({
        captioned(label(kind_label).named(pl_control::kind_label), edit(pl_control::name_edit).width(name_characters)),
        list(pl_control::object_list).with(LBS_SORT).lines(list_lines),
    });
}

// Only the label changes, gaining an access key when the box can be edited. The box itself is
// locked by the dialog, through pl_make_comments_read_only.
DialogItem comments(bool editable)
{
    const DialogItem box = text_area(pl_control::comments).lines(comment_lines).grow();
    return captioned(editable ? "&Comments:" : "Comments:", box);
}

} // namespace

DialogTemplate pl_common_template(PlCommonPurpose purpose, const std::string& kind_label)
{
    // Stays empty for save and erase, which keep just the standard buttons.
    Items buttons;
    if (purpose == PlCommonPurpose::open) {
        buttons = {button(pl_control::new_button, "&New"), button(pl_control::browse_button, "&Browse..."),
            button(pl_control::inherit_button, "&Inherit...")};
    }
    const DialogItem library_lists = file_dialog::layout("&Libraries:", {}, {});
    // The standard layout is the lists with the buttons beside them; the objects go in front.
    DialogItem files = library_lists.children.front();
    DialogItem standard_buttons = library_lists.children.back();
    // Each extra goes in before the last standard button, which keeps their order: A, B becomes A,
    // New, Browse, Inherit, B. At least one standard button has to exist for end() - 1 to be
    // valid.
    for (DialogItem& extra : buttons)
        standard_buttons.children.insert(standard_buttons.children.end() - 1, std::move(extra));
    const DialogItem content = column({row({objects(kind_label), comments(purpose == PlCommonPurpose::save)}), files});
    return {"", with_buttons(content, std::move(standard_buttons.children))};
}

DialogTemplate pl_own_template(PlOwnPurpose purpose, const std::string& kind_label)
{
    // Only the inherit dialog sorts its libraries; the other two show them in the order they are
    // added.
    const DialogItem libraries = column({
        captioned("&Application Libraries:", edit(pl_control::library_edit).width(name_characters + 10)),
        list(pl_control::library_list).lines(list_lines).with(purpose == PlOwnPurpose::inherit ? LBS_SORT : 0),
    });
    // Save ends up with OK, Cancel, Help; inherit adds Browse before Help, and open_in_object adds
    // New and Browse.
    Items buttons{ok(), cancel()};
    if (purpose == PlOwnPurpose::open_in_object)
        buttons.push_back(button(pl_control::new_button, "&New"));
    if (purpose != PlOwnPurpose::save)
        buttons.push_back(button(pl_control::browse_button, "&Browse..."));
    buttons.push_back(button(pl_control::help_button, "&Help"));
    const DialogItem content = column({row({objects(kind_label), libraries}), comments(purpose == PlOwnPurpose::save)});
    return {"", with_buttons(content, std::move(buttons))};
}

DialogTemplate pl_item_template(bool open, const std::string& item_label)
{
    Items buttons{ok(), cancel()};
    if (open)
        buttons.insert(
            buttons.end(), {button(pl_control::new_button, "&New"), button(pl_control::delete_button, "&Delete")});
    buttons.push_back(button(pl_control::help_button, "&Help"));
    return {"", with_buttons(objects(item_label), std::move(buttons))};
}

} // namespace kv
