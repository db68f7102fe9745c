#include "support/dialog_geometry.h"

#include "platform/controls/list_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/look.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <optional>

namespace kv::test {

namespace {

constexpr uint32_t owner_draws_variable = 0x0020; // a list whose rows its owner draws and measures one by one

// Labels without a letter, and fields without a label, that the system's own dialogs give: the dialog's caption
// (a '*' standing for any text), and the label's text, or "" for a field that none names.
constexpr std::pair<std::string_view, std::string_view> given_labels[] = {
    // The table dialog: its extended attributes, and the column grid's cells under their headings
    {"Alter Table", "Edit:"},
    {"Alter Table", "Header:"},
    {"Alter Table", "Comment:"},
    {"Alter Table", "Null"},
    {"Alter Table", ""},
    {"Create Table", "Edit:"},
    {"Create Table", "Header:"},
    {"Create Table", "Comment:"},
    {"Create Table", "Null"},
    {"Create Table", ""},
    // The column validation dialog's list of rules
    {"Column Validation for *", "Validation Rule:"},
    // The comment dialogs' prompt
    {"Comments for *", "Enter table comment:"},
    {"Comments for *", "Enter column comment:"},
    // The display formats' list, under the heading of its two columns
    {"Display * Formats", "Name*"},
    // The list of rules as the maintenance of all rules shows it
    {"Validation Rules", "Validation Rule:"},
    // The engine's filter dialog: the expression's edit has no label, its lists are named only by their headings
    {"Specify Filter", "Functions:"},
    {"Specify Filter", "Columns:"},
    {"Specify Filter", ""},
    // The custom magnification's field, which the Custom option before it turns on
    {"Zoom", ""},
    // The declarations' text, under the note on the keys that open a line and add a tab
    {"Declare * Variables", "Use Ctrl+Enter to open a new line.*"},
    {"Declare * External Functions", ""},
    // Lists that fill the dialog under its caption, with no label of their own
    {"Paste Function", ""},
    {"Control List", ""},
    {"Migrate Current Application From 2.0 to 3.0", "Libraries to be migrated:"},
    {"Specify Repeating Value Suppression List", "Current List of Columns/Graphic Objects:"},
    // Grids of rows under headings: each cell is named by its column's heading, or by the row's number or type
    // before it, none with a letter, as the keys move through the cells and not by letters
    {"Edit Tag Values", "Tag Value"},
    {"Edit Tag Values", ""},
    {"Where Criteria", "Logical"},
    {"Where Criteria", ""},
    {"Having Criteria", "Logical"},
    {"Having Criteria", ""},
    {"Specify Retrieval Arguments", "*"},
    {"Specify Retrieval Arguments", ""},
    {"Events - *", ""},
    // The computed column's and the criteria's boxes of functions and tables, which show their names closed
    {"Create Computed Column", ""},
    {"Modify Computed Column", ""},
};

// Steps of a Tab round that go against the eye where the system's own dialog gives them: the dialog's caption, and
// the two stops' texts.
struct GivenTurn {
    std::string_view caption, from, to;
};
constexpr GivenTurn given_turns[] = {
    // The argument grid's Tab leads on to Add and its Shift+Tab back to Cancel, so OK and Cancel, drawn first among
    // the buttons, come after Help in the round.
    {"Specify Retrieval Arguments", "&Help", "OK"},
};

bool matches(std::string_view given, std::string_view text)
{
    const std::size_t star = given.find('*');
    if (star == std::string_view::npos)
        return given == text;
    return text.size() >= given.size() - 1 && text.starts_with(given.substr(0, star))
        && text.ends_with(given.substr(star + 1));
}

bool is_given(HWND dialog, std::string_view label)
{
    const std::string caption = GetWindowText(top_level_window(dialog));
    return std::ranges::any_of(
        given_labels, [&](const auto& given) { return matches(given.first, caption) && matches(given.second, label); });
}

bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right)
        && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::string text_of(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) + ")";
}

std::string name_of(HWND control)
{
    const std::string text = GetWindowText(control);
    return (text.empty() ? GetClassName(control) + " " + std::to_string(GetDlgCtrlID(control)) : "\"" + text + "\"")
        + " " + text_of(GetWindowRect(control));
}

bool is_class(HWND control, std::string_view name)
{
    return equals_ignoring_case(GetClassName(control), name);
}

uint32_t static_type(HWND control)
{
    return window_style(control) & 0x1F;
}

// A box drawn round others: a group box, or a static that only draws a frame or a filled rectangle.
bool holds_others(HWND control)
{
    if (is_class(control, "Button"))
        return (window_style(control) & button_type_mask) == BS_GROUPBOX;
    if (is_class(control, "Static"))
        return static_type(control) >= SS_BLACKRECT && static_type(control) <= SS_WHITEFRAME;
    return false;
}

// What the user types or chooses in, and so looks for the name of.
bool is_field(HWND control)
{
    if (is_class(control, "Edit"))
        return !(window_style(control) & ES_READONLY);
    return is_class(control, "ComboBox") || is_class(control, "ListBox");
}

// A static's text, or a group box's, that names the field after it.
bool is_label(HWND control)
{
    if (GetWindowText(control).empty())
        return false;
    if (is_class(control, "Static"))
        return static_type(control) <= SS_RIGHT || static_type(control) == SS_SIMPLE
            || static_type(control) == SS_LEFTNOWORDWRAP;
    if (!is_class(control, "Button"))
        return false;
    // A check box whose text ends in a colon names the field that it turns on.
    const uint32_t type = window_style(control) & button_type_mask;
    return type == BS_GROUPBOX
        || ((type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) && GetWindowText(control).ends_with(':'));
}

// What the dialog's size leaves out wholly, as a part that shows only while an option is on.
bool put_away(HWND control)
{
    const HWND parent = GetParent(control);
    return !overlap(GetWindowRect(control), map_rect(parent, {}, GetClientRect(parent)));
}

// The dialog's own controls as they are shown, with those of a dialog laid inside it, such as a page.
std::vector<HWND> shown_controls(HWND dialog)
{
    std::vector<HWND> controls;
    for (const HWND control : child_windows(dialog)) {
        if (!IsWindowVisible(control) || put_away(control))
            continue;
        if (GetClassName(control) == dialog_class_name)
            std::ranges::move(shown_controls(control), std::back_inserter(controls));
        else
            controls.push_back(control);
    }
    return controls;
}

// As the dialog's keys see it: a static's text unless it shows '&' as it is.
bool shows_letter(HWND label)
{
    return !(is_class(label, "Static") && (window_style(label) & SS_NOPREFIX)) && mnemonic_of(GetWindowText(label));
}

// The label that names the field at `at`: the one before it, past what Tab does not stop at (a read-only
// edit that shows the folder between the label and its list). A list right below a field that has a label
// offers the choices for that field, and goes by its name.
std::optional<HWND> label_of(const std::vector<HWND>& controls, std::size_t at)
{
    std::optional<HWND> found;
    while (at > 0) {
        const HWND before = controls[--at];
        if (is_label(before)) {
            // A text without a letter right before the field may only show a value, as the library a list
            // lists; the label with the letter above it names both.
            if (shows_letter(before))
                return before;
            found = found.value_or(before);
            continue;
        }
        if (window_style(before) & WS_TABSTOP) {
            if (found)
                return found;
            return is_field(before) && is_class(controls[at + 1], "ListBox") ? label_of(controls, at) : std::nullopt;
        }
    }
    return found;
}

// The text as it is drawn: '&' marks the letter, "&&" draws one.
std::string drawn_text(std::string_view text)
{
    std::string drawn;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '&' && at + 1 < text.size())
            ++at;
        drawn += text[at];
    }
    return drawn;
}

// How wide the control's text is in its own font, and how much room the control leaves it on its one line;
// none for a control whose text may wrap onto more lines, or that shows no text of its own.
std::optional<std::pair<int, int>> text_and_room(HWND control)
{
    const std::string text = drawn_text(GetWindowText(control));
    if (text.empty() || text.find_first_of("\t\n") != std::string::npos)
        return std::nullopt;
    const RECT rect = GetClientRect(control);
    int room = rect.width();
    if (is_class(control, "Button")) {
        switch (window_style(control) & button_type_mask) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            room -= 4;
            break;
        case BS_GROUPBOX:
            room -= 16;
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            room -= 13 + 4; // the mark and the gap after it
            break;
        default: // drawn by its owner
            return std::nullopt;
        }
    } else if (!is_label(control)) {
        return std::nullopt;
    }
    const ClientDC dc(control);
    const HFONT font{LOWORD(SendMessage(control, WM_GETFONT))};
    const HFONT before = SelectObject(dc, font);
    const SIZE size = GetTextExtent(dc, text);
    SelectObject(dc, before);
    // A static of two lines or more wraps its text, which then needs no more width than its longest word.
    if (is_class(control, "Static") && static_type(control) != SS_LEFTNOWORDWRAP && static_type(control) != SS_SIMPLE
        && rect.height() >= 2 * size.cy)
        return std::nullopt;
    return std::pair{size.cx, room};
}

// How wide the widest row of a list is, and how much of it the list shows or lets the user scroll to; none for a
// list that draws its rows itself or lines them up at tab stops.
std::optional<std::pair<int, int>> rows_and_room(HWND list)
{
    if (!is_class(list, "ListBox")
        || (window_style(list) & (LBS_OWNERDRAWFIXED | owner_draws_variable | LBS_USETABSTOPS)))
        return std::nullopt;
    int widest = 0;
    {
        const ClientDC dc(list);
        const HFONT font{LOWORD(SendMessage(list, WM_GETFONT))};
        const HFONT before = SelectObject(dc, font);
        const auto rows = static_cast<int>(SendMessage(list, LB_GETCOUNT));
        for (int row = 0; row < rows; ++row)
            widest = std::max(widest, static_cast<int>(GetTextExtent(dc, list_text(list, row)).cx));
        SelectObject(dc, before);
    }
    constexpr int margins = 4; // a row's text starts this far in, and is given as much again at its end
    int room = GetClientRect(list).width();
    if (window_style(list) & WS_HSCROLL)
        room = std::max(room, static_cast<int>(SendMessage(list, LB_GETHORIZONTALEXTENT)));
    return std::pair{widest + margins, room};
}

} // namespace

std::vector<std::string> dialog_geometry_faults(HWND dialog, SIZE screen)
{
    std::vector<std::string> faults;
    const std::string where = "dialog \"" + GetWindowText(dialog) + "\": ";
    const RECT outer = GetWindowRect(dialog);
    if (!inside(outer, {0, 0, screen.cx, screen.cy}))
        faults.push_back(where + "reaches past the screen of " + std::to_string(screen.cx) + "x"
            + std::to_string(screen.cy) + ": " + text_of(outer));
    const std::vector<HWND> controls = shown_controls(dialog);
    for (std::size_t at = 0; at < controls.size(); ++at) {
        const HWND control = controls[at];
        const HWND parent = GetParent(control);
        const RECT room = map_rect(parent, {}, GetClientRect(parent));
        const RECT rect = GetWindowRect(control);
        if (!inside(rect, room))
            faults.push_back(where + name_of(control) + " is cut off by the edge " + text_of(room));
        if (const auto fit = text_and_room(control); fit && fit->first > fit->second)
            faults.push_back(where + "the text of " + name_of(control) + " is " + std::to_string(fit->first)
                + " pixels wide, its room " + std::to_string(fit->second));
        if (const auto fit = rows_and_room(control); fit && fit->first > fit->second)
            faults.push_back(where + "the rows of " + name_of(control) + " are cut off: the widest is "
                + std::to_string(fit->first) + " pixels wide, the list shows " + std::to_string(fit->second));
        for (std::size_t other = at + 1; other < controls.size(); ++other) {
            const RECT next = GetWindowRect(controls[other]);
            if (!overlap(rect, next))
                continue;
            if ((holds_others(control) && inside(next, rect)) || (holds_others(controls[other]) && inside(rect, next)))
                continue;
            faults.push_back(where + name_of(control) + " and " + name_of(controls[other]) + " overlap");
        }
        if (!is_field(control) || !IsWindowEnabled(control))
            continue;
        const std::optional<HWND> label = label_of(controls, at);
        if (!label && !is_given(dialog, ""))
            faults.push_back(where + name_of(control) + " has no label before it");
        else if (label && !shows_letter(*label) && !is_given(dialog, GetWindowText(*label)))
            faults.push_back(where + "the label " + name_of(*label) + " of " + name_of(control) + " has no letter");
    }
    return faults;
}

std::vector<std::string> dialog_tab_order_turns(HWND dialog)
{
    std::vector<HWND> stops;
    for (const HWND control : shown_controls(dialog))
        if (IsWindowEnabled(control) && (window_style(control) & WS_TABSTOP))
            stops.push_back(control);
    std::vector<std::string> turns;
    for (std::size_t at = 1; at < stops.size(); ++at) {
        const RECT from = GetWindowRect(stops[at - 1]);
        const RECT to = GetWindowRect(stops[at]);
        // Up into a column further left or in the same column, or back along the same row.
        const bool up_left = to.bottom <= from.top && to.left < from.right;
        const bool back_in_row =
            overlap({0, to.top, 1, to.bottom}, {0, from.top, 1, from.bottom}) && to.right <= from.left;
        const auto given = [&](const GivenTurn& turn) {
            return matches(turn.caption, GetWindowText(top_level_window(dialog)))
                && turn.from == GetWindowText(stops[at - 1]) && turn.to == GetWindowText(stops[at]);
        };
        if ((up_left || back_in_row) && !std::ranges::any_of(given_turns, given))
            turns.push_back("dialog \"" + GetWindowText(dialog) + "\": Tab goes from " + name_of(stops[at - 1]) + " to "
                + name_of(stops[at]));
    }
    return turns;
}

} // namespace kv::test
