// Customizing the painter bar: a dialog with the buttons that the bar could have on the left and those
// it has on the right. It works on a copy, which OK hands back; the bar is rebuilt from it and the
// arrangement kept in the profile. Buttons of the user's own are made with the Gridform painter's
// dialogs, reached through the registry: the Function for Toolbar dialog and the display-format dialog.
#include "frame/frame_state.h"
#include "frame/painter_bar.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Runs a modal dialog over two lists, moving toolbar items between a working copy of the bar and
// the set still on offer. Each handler that edits the copy changes the vector first, then calls
// show, which recomputes the offered set, refills both list boxes and sets the buttons' enabled
// state. List rows and vector indexes are taken to be the same thing, so neither may change
// without the other. The frame's own record changes only after the dialog returns with OK.
enum CustomizeControl : int {
    available_list = 110,
    current_list = 111,
    add_button = 120,
    remove_button = 121,
    up_button = 122,
    down_button = 123,
    format_button = 124,
    function_button = 125,
    reset_button = 126,
    help_button = 127,
};

// Names looked up with sys_find_text_picker. While one is not found, its button stays disabled and
// make_custom does nothing.
constexpr std::string_view function_picker = "PGFTOOLFUNCTIONDLG";
constexpr std::string_view format_picker = "SHFORMATDLG";
constexpr std::string_view help_keyword = "Customizing the painter bar";
constexpr std::string_view state_property = "KVBARCUSTOM";

// Lives on the stack of sys_customize_bar_dialog for as long as the modal dialog runs; the window
// holds just a pointer to it.
struct Customizing {
    SysPainterContext* context = nullptr;
    std::vector<SysBarItem> current;
    std::vector<SysBarItem> available; // the last is always a gap
};

// Gives null before WM_INITDIALOG has set the property and after WM_DESTROY has removed it, so the
// caller has to test the result.
Customizing* state_of(HWND dialog)
{
    return from_lparam<Customizing>(GetProp(dialog, state_property));
}

std::string list_label(const SysBarItem& item)
{
    if (item.command == sys_bar_gap)
        return "(Gap)";
    // A custom button is shown by its own text plus its kind: a Function item with the text
    // "Total" reads "Total (function)".
    if (item.is_custom())
        return item.text + (item.kind == SysCustomButton::Function ? " (function)" : " (format)");
    return sys_bar_item_label(item);
}

// What the bar could have and does not, then a gap, which it may have any number of.
std::vector<SysBarItem> not_on_bar(const std::vector<SysBarItem>& current)
{
    // Only default items are offered, in their default order. A custom button taken off the bar
    // whose command is not among the defaults therefore appears in neither list and has to be made
    // again.
    std::vector<SysBarItem> available;
    for (const SysBarItem& item : sys_default_bar_items()) {
        if (item.command != sys_bar_gap
            && std::ranges::find(current, item.command, &SysBarItem::command) == current.end())
            available.push_back(item);
    }
    available.push_back({sys_bar_gap});
    return available;
}

// Returns the row index, or -1 (LB_ERR) when nothing is selected.
int selected(HWND dialog, int list)
{
    return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCURSEL));
}

void fill(HWND dialog, int list, const std::vector<SysBarItem>& items, int selection)
{
    SendDlgItemMessage(dialog, list, LB_RESETCONTENT);
    for (const SysBarItem& item : items)
        SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, to_lparam(list_label(item).c_str()));
    // An empty list is skipped because the upper bound would be -1, below the lower bound of 0,
    // which std::clamp does not allow. Otherwise a selection past the end falls on the last row,
    // and -1 falls on the first.
    if (!items.empty())
        SendDlgItemMessage(dialog, list, LB_SETCURSEL, std::clamp(selection, 0, static_cast<int>(items.size()) - 1));
}

void enable_buttons(HWND dialog, const Customizing& state)
{
    const int chosen = selected(dialog, current_list);
    const int count = static_cast<int>(state.current.size());
    // A custom button needs a command number that the working copy does not use yet; with none
    // left, both buttons that make one are disabled.
    const bool free = sys_free_custom_command(state.current).has_value();
    EnableWindow(GetDlgItem(dialog, remove_button), chosen >= 0);
    EnableWindow(GetDlgItem(dialog, up_button), chosen > 0);
    // With three items, rows 0 and 1 can move down and row 2 cannot.
    EnableWindow(GetDlgItem(dialog, down_button), chosen >= 0 && chosen + 1 < count);
    EnableWindow(GetDlgItem(dialog, function_button), free && sys_find_text_picker(function_picker));
    EnableWindow(GetDlgItem(dialog, format_button), free && sys_find_text_picker(format_picker));
}

void show(HWND dialog, Customizing& state, int current_selection, int available_selection)
{
    state.available = not_on_bar(state.current);
    fill(dialog, available_list, state.available, available_selection);
    fill(dialog, current_list, state.current, current_selection);
    // Has to come after the lists are filled, since it reads the new selection. LB_SETCURSEL sends
    // no LBN_SELCHANGE, so nothing else would update the buttons.
    enable_buttons(dialog, state);
}

// A new button goes after the chosen one, or at the end.
int insert_place(HWND dialog, const Customizing& state)
{
    const int chosen = selected(dialog, current_list);
    return chosen < 0 ? static_cast<int>(state.current.size()) : chosen + 1;
}

void add_chosen(HWND dialog, Customizing& state)
{
    const int chosen = selected(dialog, available_list);
    if (chosen < 0 || chosen >= static_cast<int>(state.available.size()))
        return;
    const int place = insert_place(dialog, state);
    state.current.insert(state.current.begin() + place, state.available[chosen]);
    // The added item becomes the chosen one, so a run of additions lands in the order it was made.
    // On the other side the same row now holds the next item, or still the gap if a gap was added.
    show(dialog, state, place, chosen);
}

void remove_chosen(HWND dialog, Customizing& state)
{
    const int chosen = selected(dialog, current_list);
    if (chosen < 0 || chosen >= static_cast<int>(state.current.size()))
        return;
    state.current.erase(state.current.begin() + chosen);
    // The item that followed takes over the selection. Removing row 3 of four asks for row 3
    // again, which fill lowers to row 2.
    show(dialog, state, chosen, selected(dialog, available_list));
}

void move_chosen(HWND dialog, Customizing& state, int by)
{
    const int chosen = selected(dialog, current_list);
    const int to = chosen + by;
    // Testing the target alone is not enough: with nothing chosen, a move down gives -1 + 1 = 0,
    // which looks like a valid row.
    if (chosen < 0 || to < 0 || to >= static_cast<int>(state.current.size()))
        return;
    std::swap(state.current[chosen], state.current[to]);
    show(dialog, state, to, selected(dialog, available_list));
}

void make_custom(HWND dialog, Customizing& state, SysCustomButton kind)
{
    const SysTextPicker picker =
        sys_find_text_picker(kind == SysCustomButton::Function ? function_picker : format_picker);
    const std::optional<int> command = sys_free_custom_command(state.current);
    if (!picker || !command)
        return;
    // The picker returns the text for the button. No text or an empty one leaves the working copy
    // as it was, and the command number found above stays free.
    const std::optional<std::string> text = picker(dialog, *state.context);
    if (!text || text->empty())
        return;
    const int place = insert_place(dialog, state);
    state.current.insert(state.current.begin() + place, SysBarItem{*command, kind, *text});
    show(dialog, state, place, selected(dialog, available_list));
}

bool on_command(HWND dialog, Customizing& state, int control, int notice)
{
    switch (control) {
    case add_button:
        add_chosen(dialog, state);
        return true;
    case available_list:
        if (notice == LBN_DBLCLK)
            add_chosen(dialog, state);
        return true;
    case remove_button:
        remove_chosen(dialog, state);
        return true;
    case current_list:
        // A double click acts as the Remove button; a mere change of selection alters no list, so
        // refreshing the buttons is enough.
        if (notice == LBN_DBLCLK)
            remove_chosen(dialog, state);
        else if (notice == LBN_SELCHANGE)
            enable_buttons(dialog, state);
        return true;
    case up_button:
    case down_button:
        move_chosen(dialog, state, control == up_button ? -1 : 1);
        return true;
    case function_button:
    case format_button:
        make_custom(dialog, state, control == function_button ? SysCustomButton::Function : SysCustomButton::Format);
        return true;
    case reset_button:
        // Replaces the whole working copy, custom buttons included. Cancel still brings back the
        // former arrangement, as the frame has not been touched.
        state.current = sys_default_bar_items();
        show(dialog, state, 0, 0);
        return true;
    case help_button:
        SYS_HELP_COMMAND(state.context, HELP_KEY, help_keyword);
        return true;
    case IDOK:
    case IDCANCEL:
        // The control's identifier becomes the result of the dialog, which
        // sys_customize_bar_dialog compares with IDOK.
        EndDialog(dialog, control);
        return true;
    default:
        return false;
    }
}

LRESULT customize_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Set before the lists are filled, so that a WM_COMMAND arriving from then on finds the
        // state.
        SetProp(dialog, state_property, lParam);
        Customizing& state = *from_lparam<Customizing>(lParam);
        show(dialog, state, 0, 0);
        SYS_INIT_DIALOG(state.context, dialog);
        return 1;
    }
    case WM_COMMAND:
        if (Customizing* state = state_of(dialog))
            return on_command(dialog, *state, LOWORD(wParam), HIWORD(lParam)) ? 1 : 0;
        return 0;
    case WM_DESTROY:
        // Window properties have to be removed before the window is gone; the state itself belongs
        // to the caller and is not freed here.
        RemoveProp(dialog, state_property);
        return 0;
    default:
        return 0;
    }
}

// The identifiers given here are the ones on_command and enable_buttons work with; a new button
// also needs a case in on_command, which otherwise returns false for it.
DialogTemplate customize_template()
{
    using namespace dlg;
    const DialogItem moves = column({space(), button(add_button, "&Add >"), button(remove_button, "< &Remove"),
        space().fixed(), button(up_button, "Move &Up"), button(down_button, "Move &Down"), space()});
    const DialogItem lists = row({captioned("A&vailable buttons:", list(available_list).width(24).lines(12)), moves,
        captioned("&Current buttons:", list(current_list).width(24).lines(12))});
    return {"Customize Painter Bar",
        with_buttons(lists,
            {ok(), cancel(), button(reset_button, "R&eset"), space().fixed(), button(format_button, "&Format..."),
                button(function_button, "Functio&n..."), space().fixed(), button(help_button, "&Help")})};
}

} // namespace

std::optional<std::vector<SysBarItem>> sys_customize_bar_dialog(
    SysPainterContext& context, HWND owner, std::vector<SysBarItem> items)
{
    Customizing state{&context, std::move(items), {}};
    // Anything other than IDOK, a dialog that could not be created included, counts as no change.
    if (DialogBoxIndirectParam(customize_template(), owner, customize_procedure, to_lparam(&state)) != IDOK)
        return std::nullopt;
    // The explicit move is needed because a member of a local is not moved from implicitly on
    // return.
    return std::move(state.current);
}

void sys_customize_painter_bar(SysPainterContext& context)
{
    const auto frame = sys_frame_record(context);
    if (!frame)
        return;
    // The items are passed by value, so the dialog edits a copy and the record keeps its own until
    // the result is in.
    std::optional<std::vector<SysBarItem>> chosen = sys_customize_bar_dialog(context, context.frame, frame->bar_items);
    // The dialog may have outlived the frame.
    const auto still = sys_frame_record(context);
    if (!chosen || !still)
        return;
    // The order matters: the items are stored before they are moved from, and the record is
    // updated before the refill, which builds the buttons from its bar_items.
    sys_store_bar_items(context, *chosen);
    still->bar_items = std::move(*chosen);
    sys_refill_painter_bar(context, *still);
}

} // namespace kv
