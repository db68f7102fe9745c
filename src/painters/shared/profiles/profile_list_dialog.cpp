// The Database Profiles dialog: every local profile, and the shared ones the local list does not
// hold, marked; OK connects with the chosen one unless it is the current connection already.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profile_names.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

namespace kv {
namespace {

// Every row moves right by this much as soon as one shared profile exists. The mark drawn in
// draw_item ends 16 pixels in, which leaves 4 before the name.
constexpr int shared_indent = 20;
constexpr std::string_view measure_text = "BBBBBBBBBBBBBBBBBBBBBBBBB";

// The state of one run of the dialog, owned by PDX_PROFILESETUP and reached from each handler. The
// list box sorts its rows, so a row number says nothing about a place in these vectors; handlers
// go by the row's text instead.
struct ProfileList {
    SysPainterContext* context;
    std::string_view caption;
    HWND owner;
    // Read once, at WM_INITDIALOG, as is the shared list; the local list is read again after each
    // add, edit or delete.
    std::string current;
    std::vector<std::string> local;
    std::vector<std::string> shared;
};

DialogTemplate profiles_dialog()
{
    using namespace dlg;
    // LBS_HASSTRINGS makes the owner-drawn list keep its texts, which list_text needs, and
    // LBS_NOTIFY lets the double click reach PROFILESELPROC.
    const DialogItem profiles =
        list(pdx_id_profiles).with(LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY).lines(8);
    return {"Database Profiles",
        with_buttons(captioned(label("&Profiles:").named(102), profiles),
            {ok(), cancel(), button(pdx_id_edit, "&Edit..."), button(pdx_id_new, "&New..."),
                button(pdx_id_delete, "&Delete"), button(pdx_id_profiles_help, "&Help")})};
}

HWND profile_list(HWND dialog)
{
    return GetDlgItem(dialog, pdx_id_profiles);
}

// Covers the buttons that need a selected profile. New, Cancel and Help stay usable when the list
// is empty.
void enable_choices(HWND dialog, bool enable)
{
    for (const int id : {int{pdx_id_delete}, IDOK, int{pdx_id_edit}})
        enable_dialog_item(dialog, id, enable);
}

// Without a match the selection stays as it was, which after fill_list is the first row.
void select_name(HWND dialog, std::string_view name)
{
    const HWND list = profile_list(dialog);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int index = 0; index < count; ++index)
        if (equals_ignoring_case(list_text(list, index), name))
            SendMessage(list, LB_SETCURSEL, index);
}

void fill_list(HWND dialog, ProfileList& block)
{
    const HWND list = profile_list(dialog);
    SendMessage(list, LB_RESETCONTENT);
    for (const std::string& name : block.local)
        list_add(list, name);
    for (const std::string& name : block.shared)
        if (pdx_find_name(block.local, name) == block.local.end())
            list_add(list, name);
    // Callers that want another row select it afterwards, since a refill loses the earlier
    // selection.
    SendMessage(list, LB_SETCURSEL, 0);
}

// Empty when no row is selected: LB_GETCURSEL then answers LB_ERR, which is negative.
std::string selected_name(HWND dialog)
{
    const HWND list = profile_list(dialog);
    const int index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return index < 0 ? std::string() : list_text(list, index);
}

// A shared profile is drawn without its suffix, behind a small drawn mark of two stacked cards.
void draw_item(const ProfileList& block, const DRAWITEMSTRUCT& item)
{
    // An empty list that gets the focus asks for drawing with item -1, and there is no text to
    // fetch for it.
    if (item.itemID < 0)
        return;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    std::string text = list_text(item.hwndItem, item.itemID);
    // Looked up while the text still has its suffix, the form in which the shared names are held.
    const bool is_shared = pdx_find_name(block.shared, text) != block.shared.end();
    RECT area = item.rcItem;
    // All rows are indented, not just the shared ones, so that the names line up.
    if (!block.shared.empty())
        area.left += shared_indent;
    if (is_shared) {
        // Relies on every name in the shared list ending with the suffix; with a shorter text the
        // subtraction would wrap around.
        text.resize(text.size() - pdx_shared_suffix.size());
        const HBRUSH mark = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 128, 128));
        // Centres the mark, 11 pixels high in all: in a row of 17 it starts (17 - 11) / 2 = 3
        // pixels down.
        const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - 11) / 2;
        FillRect(item.hDC, {item.rcItem.left + 4, top, item.rcItem.left + 13, top + 7}, mark);
        FillRect(item.hDC, {item.rcItem.left + 7, top + 4, item.rcItem.left + 16, top + 11}, mark);
        // This brush is made anew for each shared row drawn, so it has to be freed here. The
        // background brush belongs to the system and is not deleted.
        DeleteObject(mark);
    }
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // DT_NOPREFIX keeps an ampersand in a profile name visible instead of turning it into an
    // underline.
    DrawText(item.hDC, text, area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, item.rcItem);
}

// Ends the dialog only when a connection stands; after a failed sign-on the message is shown and
// the list stays open for another choice.
void choose(HWND dialog, ProfileList& block)
{
    const std::string name = selected_name(dialog);
    if (name.empty())
        return;
    // The name alone is not enough: without a live connection the current profile still has to be
    // signed on.
    if (block.context->connection && equals_ignoring_case(name, block.current)) {
        EndDialog(dialog, 1);
        return;
    }
    PdxSignonStatus status = PdxSignonStatus::connected;
    if (PDX_PROFILESIGNON(*block.context, block.caption, dialog, name, &status, false, false))
        EndDialog(dialog, 1);
    else
        dts_stop(dialog, pdx_status_message(status), block.caption);
}

void add_new(HWND dialog, ProfileList& block)
{
    std::string name;
    if (!pdx_run_profile_setup(*block.context, name, block.caption, dialog, true, false))
        return;
    // The setup dialog has written the new profile to the file, so the list is read again from
    // there. The buttons are enabled because the list may have been empty until now.
    block.local = pdx_get_local_profiles();
    fill_list(dialog, block);
    enable_choices(dialog, true);
    select_name(dialog, name);
}

// The name may be changed in the setup dialog, so the local list is read anew rather than patched.
// Cancel leaves the list untouched.
void edit_selected(HWND dialog, ProfileList& block)
{
    std::string name = selected_name(dialog);
    if (name.empty() || !pdx_run_profile_setup(*block.context, name, block.caption, dialog, false, true))
        return;
    block.local = pdx_get_local_profiles();
    fill_list(dialog, block);
    if (!block.current.empty())
        select_name(dialog, PDX_DBMSPROFILEGETCURRENT());
}

void delete_selected(HWND dialog, ProfileList& block)
{
    const HWND list = profile_list(dialog);
    // Taken before the refill, which resets the selection.
    const int index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    if (index < 0 || !pdx_delete_profile(list_text(list, index), true))
        return;
    block.local = pdx_get_local_profiles();
    fill_list(dialog, block);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    // Selects the row that moved into the gap, or the new last one: deleting row 4 of rows 0 to 4
    // leaves a count of 4, and min(4, 3) selects row 3.
    if (count > 0)
        SendMessage(list, LB_SETCURSEL, std::min(index, count - 1));
    else
        enable_choices(dialog, false);
}

// Returns true for a message it has dealt with and false to leave it to the default handling.
LRESULT PROFILESELPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& block = *reinterpret_cast<ProfileList*>(dialog_parameter(dialog));
    switch (message) {
    case WM_INITDIALOG:
        block.current = PDX_DBMSPROFILEGETCURRENT();
        block.local = pdx_get_local_profiles();
        block.shared = pdx_get_shared_profiles();
        if (block.local.empty() && block.shared.empty()) {
            enable_choices(dialog, false);
        } else {
            fill_list(dialog, block);
            select_name(dialog, block.current);
        }
        SYS_INIT_DIALOG(block.context, dialog);
        return true;
    // One height serves all rows, as the list is of the fixed owner-drawn kind. Nothing here
    // depends on the block's lists, which WM_INITDIALOG fills.
    case WM_MEASUREITEM: {
        auto& item = *from_lparam<MEASUREITEMSTRUCT>(lParam);
        const HDC dc = GetDC(dialog);
        const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(dialog, WM_GETFONT))});
        const SIZE extent = GetTextExtent(dc, measure_text);
        // The earlier font goes back in before the device context is released.
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        item.itemWidth = extent.cx;
        item.itemHeight = extent.cy;
        return true;
    }
    case WM_DRAWITEM:
        draw_item(block, *from_lparam<DRAWITEMSTRUCT>(lParam));
        return true;
    case WM_COMMAND:
        break;
    default:
        return false;
    }
    // For WM_COMMAND the control's id is in wParam and the notification code in the high word of
    // lParam.
    switch (wParam) {
    case pdx_id_profiles:
        if (HIWORD(lParam) == LBN_DBLCLK)
            choose(dialog, block);
        return true;
    case IDOK:
        choose(dialog, block);
        return true;
    case pdx_id_new:
        add_new(dialog, block);
        return true;
    case pdx_id_edit:
        edit_selected(dialog, block);
        return true;
    case pdx_id_delete:
        delete_selected(dialog, block);
        return true;
    case IDCANCEL:
        // Cancel ends with 1 too, so the result does not tell whether a profile was chosen.
        EndDialog(dialog, 1);
        return true;
    case pdx_id_profiles_help:
        KV_HelpForDialog(block.context, dts_module(), dts_help_profiles);
        return true;
    }
    return false;
}

} // namespace

int PDX_PROFILESETUP(
    SysPainterContext& context, std::string_view caption, HWND owner, std::optional<std::string_view> name)
{
    if (name) {
        // A copy, because the setup dialog changes the name it is given.
        std::string edited(*name);
        return pdx_run_profile_setup(context, edited, caption, owner, false, true);
    }
    // Lives on this stack frame while the modal dialog runs; the dialog holds only its address.
    ProfileList block{&context, caption, owner, {}, {}, {}};
    return KVC_DIALOGBOXPARAM(profiles_dialog(), owner, PROFILESELPROC, reinterpret_cast<LPARAM>(&block));
}

} // namespace kv
