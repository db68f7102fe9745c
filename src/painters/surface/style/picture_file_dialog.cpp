// The "Select Picture" file dialog, with which the style dialogs and the picture commands choose a
// bitmap or run-length encoded file for a picture or a picture button.
//
// It opens in the folder of the picture named before, offering that file. Whatever folder the user
// browses to, the current folder is the default library's again afterwards, as the painters find
// their files from there.

#include "painters/surface/style/style_dialogs.h"

#include "painters/kit/kit.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_dialog_parts.h"

#include "frame/services.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "shared/gui/dialog_helpers.h"

namespace kv {
namespace {

enum PictureDialogText : int {
    title_text = 4045,
    default_extension_text = 4046,
    help_keyword = 4525, // among the style dialogs' keywords
    filter_text = 4526,
};

constexpr StringResource picture_strings[] = {
    {title_text, "Select Picture"},
    {default_extension_text, "bmp"},
    {filter_text, "Bitmap(.bmp)|*.bmp|RunLengthEncode(.rle)|*.rle|"},
};

HINSTANCE picture_module()
{
    static const HINSTANCE module = register_module("kvctl030", picture_strings);
    return module;
}

// "description|patterns|" pairs, as the filter text gives them.
std::vector<FileFilter> filters_of(std::string_view text)
{
    std::vector<FileFilter> filters;
    while (!text.empty()) {
        const auto description_end = text.find('|');
        const auto patterns_end = text.find('|', description_end + 1);
        if (description_end == std::string_view::npos || patterns_end == std::string_view::npos)
            break;
        filters.push_back({std::string(text.substr(0, description_end)),
            std::string(text.substr(description_end + 1, patterns_end - description_end - 1))});
        text.remove_prefix(patterns_end + 1);
    }
    return filters;
}

void return_to_default_library_folder(const KvwsSheet& sheet, HWND owner)
{
    const std::string library = kvws_default_library(sheet);
    const std::string_view folder = path_folder(library);
    if (!folder.empty())
        DlgDirList(owner, folder, 0, 0, DDL_DIRECTORY);
}

} // namespace

LRESULT KVWS_DLGGETPICTURENAMEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, reinterpret_cast<const OPENFILENAME*>(lParam)->lCustData);
        SHR_DLG_CENTER(dialog);
        return 0;
    case WM_COMMAND:
        if (static_cast<int>(wParam) == common_help_button) {
            if (const auto* sheet = reinterpret_cast<const KvwsSheet*>(KVC_PROPGET(dialog)))
                KV_HelpForDialog(sheet->painter_context, style_dialog::style_module(), help_keyword);
        }
        return 0;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

std::optional<std::string> kvws_browse_picture_file(KvwsSheet& sheet, HWND owner, std::string_view current)
{
    const HINSTANCE module = picture_module();
    OPENFILENAME request{.hwndOwner = owner};
    request.lpstrFilter = filters_of(LoadString(module, filter_text));
    request.nFilterIndex = 1;
    request.lpstrTitle = LoadString(module, title_text);
    request.lpstrDefExt = LoadString(module, default_extension_text);
    request.lCustData = reinterpret_cast<LPARAM>(&sheet);
    request.lpfnHook = KVWS_DLGGETPICTURENAMEPROC;
    request.Flags = OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_HIDEREADONLY;
    // A name without a folder offers nothing, as the current folder need not be the picture's.
    if (const std::string_view folder = path_folder(current); !folder.empty()) {
        request.lpstrInitialDir = std::string(folder);
        request.lpstrFile = std::string(path_file_name(current));
    }

    const bool chosen = KVC_GETOPENFILENAME(request);
    return_to_default_library_folder(sheet, owner);
    if (!chosen)
        return std::nullopt;
    return request.lpstrFile;
}

} // namespace kv
