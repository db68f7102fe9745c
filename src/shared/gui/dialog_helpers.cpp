// Centring a dialog, and exact searches in its lists.
#include "shared/gui/dialog_helpers.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"

namespace kv {
namespace {

int find_from_top(HWND control, unsigned message, std::string_view text)
{
    // A view need not end in a null character, but the message reads a C string.
    const std::string terminated(text);
    // Starting at -1 searches the whole list from its first item. The control compares whole
    // strings but ignores case. A window that is gone gives -1, the same as no match.
    return IsWindow(control)
        ? static_cast<int>(SendMessage(control, message, static_cast<WPARAM>(-1), to_lparam(terminated.c_str())))
        : -1;
}

} // namespace

void SHR_DLG_CENTER(HWND dialog)
{
    center_window(dialog);
}

int SHR_LISTBOX_FIND_EXACT(HWND list, std::string_view text)
{
    return find_from_top(list, LB_FINDSTRINGEXACT, text);
}

int SHR_COMBO_FIND_EXACT(HWND combo, std::string_view text)
{
    return find_from_top(combo, CB_FINDSTRINGEXACT, text);
}

} // namespace kv
