#include "support/keyboard_reach.h"

#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/look.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv::test {

namespace {

// Repeated letters that the system's own templates give: two texts of one dialog or menu, in either
// order. Nothing else may share a letter.
constexpr std::pair<std::string_view, std::string_view> given_repeats[] = {
    // Object Browser
    {"&Gridform", "&Global Variables"},
    {"&Help", "S&hared Variables"},
    // Import File Into Library Entry: its own list beside the file dialog's folders
    {"&Directories:", "&Destination Library:"},
    // Graph
    {"&Spacing (% of width):", "&Series..."},
    // The script painter's Edit menu
    {"&Select All", "Pa&ste From..."},
    // The Gridform painter's Edit and Design menus
    {"&Select All", "Object &Style..."},
    {"&Copy", "Select &Columns"},
    {"&Copy", "&Currency"},
    {"Select &Left", "&Layer"},
    {"Select &Left", "A&lign Objects"},
    {"Select &Below", "Send to &Back"},
    {"Bring to &Front", "&Font..."},
    {"Bring to &Front", "&Format..."},
    {"S&pace Objects", "&Pointer..."},
    {"S&pace Objects", "&Percent"},
    {"Cu&t", "Select &Text"},
    {"&Gridform Style...", "&Grid/Ruler..."},
    // Specify Update Characteristics
    {"&Key Columns", "Primary &Key"},
    // Edit Style
    {"Auto &H Scroll", "&Help"},
    // Edit Style and its kinds
    {"A&uto Selection", "&Use code table"},
    {"&Display Only", "&Delete"},
    {"&Accelerator:", "&Add"},
    {"&3 State", "&3D"},
    {"Ot&her:", "&Help"},
    {"Al&ways Show List", "&Width of Drop Down:"},
    {"&Required Field", "Always Show A&rrow"},
    // External User Object Style
    {"&Class Name:", "&Change..."},
    // Align Selected Objects
    {"&Horizontally", "&Height"},
    // The Gridform painter's File menu in report mode, with the environment's Debug
    {"&Delete...", "&Debug"},
    // The SQL painter's File and Options menus, with the environment's Run and Debug
    {"&Return to *", "&Run"},
    {"&Design", "&Debug"},
    {"&Design", "&Delete Query..."},
    {"Pre&view", "Con&vert To Syntax"},
};

// A text that ends in '*' stands for every text that begins with what comes before it.
bool matches(std::string_view given, std::string_view text)
{
    return given.ends_with('*') ? text.starts_with(given.substr(0, given.size() - 1)) : given == text;
}

bool is_given(std::string_view first, std::string_view second)
{
    return std::ranges::any_of(given_repeats, [&](const auto& pair) {
        return (matches(pair.first, first) && matches(pair.second, second))
            || (matches(pair.first, second) && matches(pair.second, first));
    });
}

class Letters {
public:
    explicit Letters(std::string where)
        : where_(std::move(where))
    {
    }

    void add(const std::string& text, std::vector<std::string>& clashes)
    {
        const char letter = mnemonic_of(text);
        if (!letter)
            return;
        const auto [at, fresh] = owners_.emplace(letter, text);
        if (!fresh && !is_given(at->second, text))
            clashes.push_back(where_ + ": \"" + at->second + "\" and \"" + text + "\" share " + letter);
    }

private:
    std::string where_;
    std::map<char, std::string> owners_;
};

// As the dialog's keys see it: a static's text unless it shows '&' as it is, and a button's.
bool shows_mnemonic(HWND control)
{
    const auto code = static_cast<unsigned>(SendMessage(control, WM_GETDLGCODE));
    if (code & DLGC_STATIC)
        return !(window_style(control) & SS_NOPREFIX);
    return (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

unsigned code_of(HWND control)
{
    return static_cast<unsigned>(SendMessage(control, WM_GETDLGCODE));
}

bool is_available(HWND control)
{
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

bool takes_input(HWND control)
{
    const unsigned code = code_of(control);
    // A dialog's scroll bar turns a value typed beside it, or rows that the keys walk themselves.
    if ((code & DLGC_STATIC) || equals_ignoring_case(GetClassName(control), "scrollbar"))
        return false;
    if ((code & DLGC_HASSETSEL) || equals_ignoring_case(GetClassName(control), "edit"))
        return !(window_style(control) & ES_READONLY);
    return (code & (DLGC_BUTTON | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
}

// The controls from the last one with WS_GROUP before it, up to the next.
std::vector<HWND> group_of(const std::vector<HWND>& controls, std::size_t at)
{
    std::size_t first = at;
    while (first > 0 && !(window_style(controls[first]) & WS_GROUP))
        --first;
    std::size_t end = at + 1;
    while (end < controls.size() && !(window_style(controls[end]) & WS_GROUP))
        ++end;
    return {controls.begin() + static_cast<std::ptrdiff_t>(first), controls.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The controls of one kind side by side with it, across the boxes and labels between them, such as
// the sets of picture buttons that the arrows walk.
std::vector<HWND> same_kind_around(const std::vector<HWND>& controls, std::size_t at)
{
    const std::string kind = GetClassName(controls[at]);
    const auto belongs = [&](HWND control) {
        return GetClassName(control) == kind || (code_of(control) & DLGC_STATIC);
    };
    std::size_t first = at;
    while (first > 0 && belongs(controls[first - 1]))
        --first;
    std::size_t end = at + 1;
    while (end < controls.size() && belongs(controls[end]))
        ++end;
    return {controls.begin() + static_cast<std::ptrdiff_t>(first), controls.begin() + static_cast<std::ptrdiff_t>(end)};
}

bool is_stop(HWND control)
{
    return is_available(control) && (window_style(control) & WS_TABSTOP);
}

// From a tab stop of its group that leaves the arrows to the dialog, or from one of its own kind
// beside it that walks the set by them itself.
bool is_walked_to(const std::vector<HWND>& controls, std::size_t at)
{
    const bool by_group = std::ranges::any_of(
        group_of(controls, at), [](HWND member) { return is_stop(member) && !(code_of(member) & DLGC_WANTARROWS); });
    const auto is_own_stop = [&](HWND member) {
        return is_stop(member) && GetClassName(member) == GetClassName(controls[at]);
    };
    return by_group
        || ((code_of(controls[at]) & DLGC_WANTARROWS)
            && std::ranges::any_of(same_kind_around(controls, at), is_own_stop));
}

// The control after a label, and those of its kind that follow it: a set that the label leads into.
std::vector<HWND> captioned_set(const std::vector<HWND>& controls, std::size_t first)
{
    std::vector<HWND> set{controls[first]};
    for (std::size_t at = first + 1; at < controls.size() && GetClassName(controls[at]) == GetClassName(set[0]); ++at)
        set.push_back(controls[at]);
    return set;
}

std::string name_of(HWND control)
{
    const std::string text = GetWindowText(control);
    return text.empty() ? GetClassName(control) + " " + std::to_string(GetDlgCtrlID(control)) : "\"" + text + "\"";
}

} // namespace

std::vector<std::string> dialog_unreachable_controls(HWND dialog)
{
    std::vector<std::string> faults;
    const std::string where = "dialog \"" + GetWindowText(dialog) + "\": ";
    const std::vector<HWND> controls = child_windows(dialog);
    for (std::size_t at = 0; at < controls.size(); ++at) {
        const HWND control = controls[at];
        if (!is_available(control))
            continue;
        if (takes_input(control) && !(window_style(control) & WS_TABSTOP) && !is_walked_to(controls, at)
            && !(shows_mnemonic(control) && mnemonic_of(GetWindowText(control))))
            faults.push_back(where + name_of(control) + " is reached by no key");
        if (!(code_of(control) & DLGC_STATIC) || !shows_mnemonic(control) || !mnemonic_of(GetWindowText(control)))
            continue;
        const auto captioned = std::find_if(controls.begin() + static_cast<std::ptrdiff_t>(at) + 1, controls.end(),
            [](HWND next) { return IsWindowVisible(next); });
        if (captioned == controls.end() || !is_available(*captioned) || !takes_input(*captioned))
            continue;
        const HWND reached = GetNextDlgTabItem(dialog, control);
        const auto first = static_cast<std::size_t>(captioned - controls.begin());
        const std::vector<HWND> group = group_of(controls, first);
        const std::vector<HWND> set = captioned_set(controls, first);
        if (std::ranges::find(group, reached) == group.end() && std::ranges::find(set, reached) == set.end())
            faults.push_back(where + "the letter of " + name_of(control) + " goes to " + name_of(reached) + ", not to "
                + name_of(*captioned));
    }
    return faults;
}

std::vector<std::string> shown_unreachable_controls()
{
    std::vector<std::string> faults;
    for (const HWND top : child_windows({})) {
        if (!IsWindowVisible(top))
            continue;
        std::vector<HWND> dialogs = descendant_windows(top);
        dialogs.insert(dialogs.begin(), top);
        for (const HWND window : dialogs) {
            if (GetClassName(window) == dialog_class_name && IsWindowVisible(window))
                std::ranges::move(dialog_unreachable_controls(window), std::back_inserter(faults));
        }
    }
    return faults;
}

std::vector<std::string> dialog_mnemonic_clashes(HWND dialog)
{
    std::vector<std::string> clashes;
    Letters letters("dialog \"" + GetWindowText(dialog) + "\"");
    for (const HWND control : child_windows(dialog)) {
        if (IsWindowVisible(control) && shows_mnemonic(control))
            letters.add(GetWindowText(control), clashes);
    }
    return clashes;
}

std::vector<std::string> menu_mnemonic_clashes(HMENU menu, const std::string& where)
{
    std::vector<std::string> clashes;
    Letters letters("menu " + where);
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        const std::string text = GetMenuString(menu, index, MF_BYPOSITION);
        const std::string label = text.substr(0, text.find('\t'));
        letters.add(label, clashes);
        if (const HMENU submenu = GetSubMenu(menu, index)) {
            for (std::string& clash : menu_mnemonic_clashes(submenu, where + " > " + label))
                clashes.push_back(std::move(clash));
        }
    }
    return clashes;
}

std::vector<std::string> shown_mnemonic_clashes()
{
    std::vector<std::string> clashes;
    const auto take = [&clashes](
                          std::vector<std::string> found) { std::ranges::move(found, std::back_inserter(clashes)); };
    for (const HWND top : child_windows({})) {
        if (!IsWindowVisible(top))
            continue;
        if (const HMENU bar = GetMenu(top))
            take(menu_mnemonic_clashes(bar, "of \"" + GetWindowText(top) + "\""));
        for (const HWND window : descendant_windows(top)) {
            if (GetClassName(window) == dialog_class_name && IsWindowVisible(window))
                take(dialog_mnemonic_clashes(window));
        }
        if (GetClassName(top) == dialog_class_name)
            take(dialog_mnemonic_clashes(top));
    }
    for (const HMENU popup : open_popup_menus())
        take(menu_mnemonic_clashes(popup, "pop-up \"" + GetMenuString(popup, 0, MF_BYPOSITION) + "...\""));
    return clashes;
}

} // namespace kv::test
