// The attribute combo boxes, and the way to the control kit.
#include "dbi/dialogs.h"

#include "dbi/text.h"
#include "platform/controls/combo_box.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

struct WordRange {
    int first = 0;
    int last = -1;
};

// The control ids of the combo boxes whose words the driver knows, as the painters' dialogs give them.
enum DbiComboId : int {
    // The "null" cell of each of the eight rows of the table dialog's column grid: five cells a row from 6600.
    DBI_COMBO_GRID_NULLS_ROW_1 = 6604,
    DBI_COMBO_GRID_NULLS_ROW_2 = DBI_COMBO_GRID_NULLS_ROW_1 + 5,
    DBI_COMBO_GRID_NULLS_ROW_3 = DBI_COMBO_GRID_NULLS_ROW_2 + 5,
    DBI_COMBO_GRID_NULLS_ROW_4 = DBI_COMBO_GRID_NULLS_ROW_3 + 5,
    DBI_COMBO_GRID_NULLS_ROW_5 = DBI_COMBO_GRID_NULLS_ROW_4 + 5,
    DBI_COMBO_GRID_NULLS_ROW_6 = DBI_COMBO_GRID_NULLS_ROW_5 + 5,
    DBI_COMBO_GRID_NULLS_ROW_7 = DBI_COMBO_GRID_NULLS_ROW_6 + 5,
    DBI_COMBO_GRID_NULLS_ROW_8 = DBI_COMBO_GRID_NULLS_ROW_7 + 5,
    DBI_COMBO_COLUMN_NULLS = 6112,
    DBI_COMBO_LABEL_POSITION = 6109,
    DBI_COMBO_JUSTIFY = 6110,
    DBI_COMBO_CASE = 6113,
    DBI_COMBO_HEADING_POSITION = 6116,
    DBI_COMBO_VALUE_TYPE = 6902,
};

constexpr int yes_no_combos[] = {
    DBI_COMBO_GRID_NULLS_ROW_1,
    DBI_COMBO_GRID_NULLS_ROW_2,
    DBI_COMBO_GRID_NULLS_ROW_3,
    DBI_COMBO_GRID_NULLS_ROW_4,
    DBI_COMBO_GRID_NULLS_ROW_5,
    DBI_COMBO_GRID_NULLS_ROW_6,
    DBI_COMBO_GRID_NULLS_ROW_7,
    DBI_COMBO_GRID_NULLS_ROW_8,
    DBI_COMBO_COLUMN_NULLS,
};

constexpr std::pair<int, WordRange> other_combos[] = {
    {DBI_COMBO_LABEL_POSITION, {DBI_STRING_LEFT, DBI_STRING_RIGHT}},
    {DBI_COMBO_JUSTIFY, {DBI_STRING_LEFT, DBI_STRING_CENTER}},
    {DBI_COMBO_HEADING_POSITION, {DBI_STRING_LEFT, DBI_STRING_CENTER}},
    {DBI_COMBO_CASE, {DBI_STRING_ANY_CASE, DBI_STRING_LOWER}},
    {DBI_COMBO_VALUE_TYPE, {DBI_STRING_STRING, DBI_STRING_DATETIME}},
};

constexpr auto from_the_start = static_cast<WPARAM>(-1);

DbiControlKit control_kit;

// Empty for a control that is not in the tables.
WordRange words_of(int control_id)
{
    if (std::ranges::count(yes_no_combos, control_id))
        return {DBI_STRING_YES, DBI_STRING_NO};
    for (const auto& [id, words] : other_combos) {
        if (id == control_id)
            return words;
    }
    return {};
}

} // namespace

void DBI_COMBOLIST(int control_id, HWND dialog)
{
    const WordRange words = words_of(control_id);
    for (int id = words.first; id <= words.last; ++id)
        combo_add(GetDlgItem(dialog, control_id), DBI_LOADSTRING(id));
}

void DBI_FINDCOMBOSTRING(int control_id, int string_id, HWND dialog)
{
    const WordRange words = words_of(control_id);
    const HWND combo = GetDlgItem(dialog, control_id);
    if (string_id < words.first || string_id > words.last) {
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(CB_ERR), 0);
        return;
    }
    const std::string word(DBI_LOADSTRING(string_id));
    const LRESULT index =
        SendMessage(combo, CB_FINDSTRINGEXACT, from_the_start, reinterpret_cast<LPARAM>(word.c_str()));
    if (index != CB_ERR)
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int DBI_MATCHCOMBO(int control_id, HWND dialog)
{
    const WordRange words = words_of(control_id);
    const HWND combo = GetDlgItem(dialog, control_id);
    const auto selected = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (selected == CB_ERR)
        return 0;
    const std::string text = combo_text(combo, selected);
    int id = words.first;
    while (id <= words.last && DBI_LOADSTRING(id) != text)
        ++id;
    return id;
}

void DBI_DIALOGBOXCENTER(HWND window)
{
    const RECT place = GetWindowRect(window);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
        height, false);
}

void dbi_register_control_kit(const DbiControlKit& kit)
{
    control_kit = kit;
}

int DBI_KVC_DIALOGBOX(const DialogTemplate& dialog, HWND parent, DLGPROC procedure)
{
    return DBI_KVC_DIALOGBOXPARAM(dialog, parent, procedure, 0);
}

int DBI_KVC_DIALOGBOXPARAM(const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM parameter)
{
    const auto run = control_kit.dialog_box_param ? control_kit.dialog_box_param : DialogBoxIndirectParam;
    return run(dialog, parent, procedure, parameter);
}

void DBI_KVC_SHOWWINDOW(HWND window, int command)
{
    if (control_kit.show_window)
        control_kit.show_window(window, command);
    else
        ShowWindow(window, command);
}

} // namespace kv
