// Reading and setting a dialog's controls by their ids, and listing folders into them.
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog_state.h"
#include "platform/user/input.h"

#include <charconv>
#include <utility>

namespace kv {

namespace {

// Reads and sets dialog controls by id, and fills a list or combo box with the entries of a
// folder. Most functions turn the id into a window with GetDlgItem and send it one message. The
// folder functions share list_folder_into, which takes the message numbers of the control's kind
// in this struct and changes the process-wide current folder. Names read back later through
// read_listed_name are relative to that folder, so it must not change in between.
struct ListMessages {
    unsigned reset;
    unsigned list_folder;
};

// The text of a list's or a combo box's item, asked for as any sender asks: its length, then the text.
std::string item_text(HWND control, int index, unsigned length_message, unsigned text_message)
{
    // The length comes back negative when there is no such item.
    const auto length = SendMessage(control, length_message, static_cast<WPARAM>(index));
    if (length < 0)
        return {};
    // One more character than the length, for the closing zero that the control writes; it is cut
    // off again below. A text of 3 characters is read into 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(control, text_message, static_cast<WPARAM>(index), to_lparam(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The first selected item of a list of either kind, or LB_ERR.
int first_selected_item(HWND list)
{
    int first = LB_ERR;
    const auto count = SendMessage(list, LB_GETSELITEMS, 1, to_lparam(&first));
    // A list that allows a single selection answers LB_GETSELITEMS with LB_ERR and is asked for
    // its current item instead.
    if (count == LB_ERR)
        return static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return count > 0 ? first : LB_ERR;
}

bool list_folder_into(
    HWND dialog, std::string_view specification, int list_id, int static_id, unsigned attributes, ListMessages messages)
{
    const bool names_folder = !specification.empty() && !has_wildcard(specification) && folder_exists(specification);
    const std::string_view folder = names_folder ? specification : path_folder(specification);
    const std::string pattern(names_folder ? "" : path_file_name(specification));
    // A plain file name must exist. This is tested before the folder changes, both because a
    // relative path is resolved against the old folder and because a refusal must leave everything
    // as it was.
    if (!pattern.empty() && !has_wildcard(pattern) && !file_exists(specification))
        return false;
    // Must come before the listing, since the list is given the pattern alone and looks in the
    // current folder. A specification without a folder part stays in the present one.
    if (!folder.empty() && !set_current_folder(folder))
        return false;

    if (list_id != 0) {
        SendDlgItemMessage(dialog, list_id, messages.reset);
        SendDlgItemMessage(dialog, list_id, messages.list_folder, static_cast<WPARAM>(attributes),
            to_lparam(pattern.empty() ? "*" : pattern.c_str()));
    }
    if (static_id != 0)
        SetDlgItemText(dialog, static_id, current_folder());
    return true;
}

bool read_listed_name(const std::string& entry, std::string& selection)
{
    // Brackets mark a folder or a drive, but a file may have such a name too, so an existing file
    // called "[a]" is taken as a file.
    const bool is_folder = entry.starts_with('[') && entry.ends_with(']') && !file_exists(entry);
    // "[-c-]" is a drive. The length test demands at least one character between the dashes, so
    // "[--]" is read as a folder named "--".
    const bool is_drive = is_folder && entry.starts_with("[-") && entry.ends_with("-]") && entry.size() > 4;
    const std::string folder = is_drive ? entry.substr(2, entry.size() - 4) : entry.substr(1, entry.size() - 2);
    // "[src]" gives "src/" and "[-c-]" gives "c/"; a name that already ends in a slash does not
    // get a second one.
    selection = !is_folder ? entry : folder.ends_with('/') ? folder : folder + '/';
    return is_folder;
}

// A control that cannot be used any more must not keep the keyboard.
void pass_focus_from(HWND dialog, HWND control)
{
    // The focus may be in a child of the control, such as the edit of a combo box. The search
    // starts after the control and comes round to it last, so if it is the only tab stop it keeps
    // the focus.
    if (control && (GetFocus() == control || IsChild(control, GetFocus())))
        move_dialog_focus(dialog, GetNextDlgTabItem(dialog, control));
}

} // namespace

LRESULT SendDlgItemMessage(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void SetDlgItemText(HWND dialog, int id, std::string_view text)
{
    SetWindowText(GetDlgItem(dialog, id), text);
}

std::string GetDlgItemText(HWND dialog, int id)
{
    return GetWindowText(GetDlgItem(dialog, id));
}

void SetDlgItemInt(HWND dialog, int id, int value)
{
    SetDlgItemText(dialog, id, std::to_string(value));
}

std::optional<int> GetDlgItemInt(HWND dialog, int id, bool is_signed)
{
    const std::string text(trim(GetDlgItemText(dialog, id)));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Signed values run from -32768 to 32767, unsigned ones from 0 to 65535: "40000" is accepted
    // only as unsigned, "-1" only as signed.
    const bool fits = is_signed ? std::in_range<int16_t>(value) : std::in_range<uint16_t>(value);
    // The number must reach the end of the text, where a std::string has a readable zero. "12a"
    // stops at the letter and gives nothing, as does an empty text.
    return error == std::errc() && *end == '\0' && fits ? std::optional(value) : std::nullopt;
}

void CheckDlgButton(HWND dialog, int id, int state)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(state));
}

int IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessage(dialog, id, BM_GETCHECK));
}

void CheckRadioButton(HWND dialog, int first_id, int last_id, int checked_id)
{
    // Sets each button in the range, so the others are cleared. A checked_id outside the range
    // leaves none checked.
    for (int id = first_id; id <= last_id; ++id)
        CheckDlgButton(dialog, id, id == checked_id);
}

int checked_radio_button(HWND dialog, int first_id, int last_id)
{
    for (int id = first_id; id <= last_id; ++id) {
        if (IsDlgButtonChecked(dialog, id))
            return id;
    }
    return 0;
}

void enable_dialog_item(HWND dialog, int id, bool enable)
{
    // Done first, while the control is still usable and its hold on the focus can be seen.
    if (!enable)
        pass_focus_from(dialog, GetDlgItem(dialog, id));
    EnableWindow(GetDlgItem(dialog, id), enable);
}

void show_dialog_item(HWND dialog, int id, bool show)
{
    if (!show)
        pass_focus_from(dialog, GetDlgItem(dialog, id));
    // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
    ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOWNA : SW_HIDE);
}

void focus_dialog_item(HWND dialog, int id)
{
    move_dialog_focus(dialog, GetDlgItem(dialog, id));
}

bool DlgDirList(HWND dialog, std::string_view specification, int list_id, int static_id, unsigned attributes)
{
    return list_folder_into(dialog, specification, list_id, static_id, attributes, {LB_RESETCONTENT, LB_DIR});
}

bool DlgDirListComboBox(HWND dialog, std::string_view specification, int combo_id, int static_id, unsigned attributes)
{
    return list_folder_into(dialog, specification, combo_id, static_id, attributes, {CB_RESETCONTENT, CB_DIR});
}

bool DlgDirSelect(HWND dialog, std::string& selection, int list_id)
{
    const HWND list = GetDlgItem(dialog, list_id);
    // In a list with multiple selection only the first selected entry is read.
    const int selected = first_selected_item(list);
    return read_listed_name(selected == LB_ERR ? "" : item_text(list, selected, LB_GETTEXTLEN, LB_GETTEXT), selection);
}

bool DlgDirSelectComboBox(HWND dialog, std::string& selection, int combo_id)
{
    const HWND combo = GetDlgItem(dialog, combo_id);
    const auto selected = static_cast<int>(SendMessage(combo, CB_GETCURSEL));
    return read_listed_name(
        selected == CB_ERR ? "" : item_text(combo, selected, CB_GETLBTEXTLEN, CB_GETLBTEXT), selection);
}

} // namespace kv
