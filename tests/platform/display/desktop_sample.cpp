// The window that desktop_test.sh works from outside. It prints what happens to it, a line each,
// and where on the screen its parts are.

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <cstdio>
#include <fmt/core.h>
#include <unistd.h>

using namespace kv;

namespace {

// Control ids and menu commands share one sequence because on_command tells them apart by id in a
// single chain.
enum Id {
    edit_id = 1,
    combo_id,
    locate_command,
    copy_command,
    paste_command,
    maximize_command,
    popup_command,
    box_command,
    dialog_command,
    busy_dialog_command,
    moved_command,
    name_id,
};

// Assumed height of a row in the drop-down list. If the list draws rows of another height, the
// point reported for "blue" is off.
constexpr int list_row_height = 16;

void report(std::string_view line)
{
    // Output to a pipe is held back in a buffer, so without the flush a script waiting for a line
    // would not see it in time.
    fmt::print("{}\n", to_utf8(line));
    std::fflush(stdout);
}

void report_place(std::string_view name, POINT point)
{
    report(fmt::format("{} at {} {}", name, point.x, point.y));
}

void on_create(HWND window)
{
    constexpr uint32_t style = WS_CHILD | WS_VISIBLE;
    CreateWindow("edit", "", style | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 260, 24, window, child_id(edit_id));
    // The height of 120 includes the dropped list, not just the closed box.
    const HWND combo =
        CreateWindow("combobox", "", style | CBS_DROPDOWNLIST, 10, 44, 160, 120, window, child_id(combo_id));
    for (const char* item : {"red", "green", "blue"})
        SendMessage(combo, CB_ADDSTRING, 0, to_lparam(item));
}

void report_places(HWND window)
{
    const RECT combo = GetWindowRect(GetDlgItem(window, combo_id));
    // Needs a window whose menu bar has "Edit"; the command that leads here comes from that same
    // bar.
    const RECT title = *find_menu_item(window, "Edit");
    report_place("combo", combo.center());
    // "blue" is the third row, so its middle lies two and a half rows below the closed box: 2 * 16
    // + 8 = 40 pixels.
    report_place("blue", {combo.center().x, combo.bottom + 2 * list_row_height + list_row_height / 2});
    // Aims into the open menu below the title. For a title 20 high the point is 23 below its
    // middle, which is 13 below its lower edge.
    report_place("first item", title.center() + POINT{10, title.height() + 3});
    report_place("menu", title.center());
}

// Reports what was typed into it.
class NameDialog : public DialogHandler {
    // Reads the edit while it still exists and accepts any text, even none. Cancelling prints
    // nothing.
    bool on_ok() override
    {
        report("named " + GetWindowText(item(name_id)));
        return true;
    }
};

void ask_for_name(HWND window)
{
    using namespace dlg;
    NameDialog().run(
        {"Name", with_buttons(row({label("&Name:"), edit(name_id).width(20)}), {ok(), cancel("&Cancel")})}, window);
}

void on_command(HWND window, int id, int code)
{
    const HWND edit = GetDlgItem(window, edit_id);
    if (id == edit_id && code == EN_CHANGE) {
        report("text " + GetWindowText(edit));
    } else if (id == combo_id && code == CBN_SELCHANGE) {
        report(fmt::format("choice {}", SendMessage(GetDlgItem(window, combo_id), CB_GETCURSEL)));
    } else if (id == locate_command) {
        report_places(window);
    } else if (id == copy_command || id == paste_command) {
        // Selects from 0 to 32767, the whole text, so that copy takes all of it and paste replaces
        // it.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, INT16_MAX));
        SendMessage(edit, id == copy_command ? WM_COPY : WM_PASTE);
        report(id == copy_command ? "copied" : "pasted");
    } else if (id == maximize_command) {
        ShowWindow(window, IsZoomed(window) ? SW_RESTORE : SW_MAXIMIZE);
    } else if (id == popup_command) {
        // Uses the same class, so this window has its own edit and list and reports its own focus,
        // size and closing.
        CreateWindow("sample", "Owned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 300, 300, 120, window);
    } else if (id == moved_command) {
        // Moved as soon as it is on the desktop, and shown there moved as the box comes up, before the
        // desktop has said anything more of its frame.
        const HWND moved = CreateWindow("plain", "Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 308, 127, window);
        // Paints at once instead of waiting for the message loop, so the window is moved before
        // any further message is fetched.
        UpdateWindow(moved);
        MoveWindow(moved, 400, 300, 308, 127);
        report(fmt::format("moved box {}", MessageBox(moved, "Moved.", "Box", MB_OK)));
        DestroyWindow(moved);
    } else if (id == box_command) {
        report(fmt::format("box {}", MessageBox(window, "Saved.", "Box", MB_OK | MB_ICONINFORMATION)));
    } else if (id == dialog_command) {
        ask_for_name(window);
    } else if (id == busy_dialog_command) {
        // A program that gets to work as soon as it has its answer, and looks for input meanwhile.
        ask_for_name(window);
        MSG message;
        // Looks at the queue without taking anything out; a waiting message stays for the main
        // loop.
        PeekMessage(message, {}, 0, 0, PM_NOREMOVE);
        report("working");
    }
}

LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        on_create(window);
        return 0;
    case WM_SETFOCUS:
        // Passes the focus on to the edit, so that typed keys reach it. The title in the report
        // tells which window was meant.
        SetFocus(GetDlgItem(window, edit_id));
        report("focus " + GetWindowText(window));
        return 0;
    case WM_SIZE:
        report(fmt::format("size {} {} {}", wParam, LOWORD(lParam), HIWORD(lParam)));
        return 0;
    case WM_COMMAND:
        // The id comes in wParam and the notification code in the high half of lParam.
        on_command(window, wParam, HIWORD(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system, so they are masked off. A
        // zero lParam means Alt alone, without a menu letter.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0)
            report("menu bar by Alt");
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        report("closed " + GetWindowText(window));
        // For a popup GetParent gives the owner, so closing "Owned" leaves the program running,
        // while closing the main window ends it.
        if (!GetParent(window))
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void on_standard_input()
{
    char byte = 0;
    // Takes one byte per call. At end of input the descriptor stays readable for good, so the
    // watch is dropped to keep this from being called endlessly.
    if (read(STDIN_FILENO, &byte, 1) == 1)
        report("woken");
    else
        unwatch_descriptor(STDIN_FILENO);
}

} // namespace

int main()
{
    // A system colour used as a brush is given as its index plus one, since zero means no brush.
    RegisterClass({.lpfnWndProc = procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_BTNFACE + 1},
        .lpszClassName = "sample"});
    RegisterClass({.lpfnWndProc = DefWindowProc, .hbrBackground = HBRUSH{COLOR_WINDOW + 1}, .lpszClassName = "plain"});
    const HMENU bar = LoadMenuIndirect({
        {"&View", 0, 0,
            {{"&Locate", locate_command}, {"&Maximize", maximize_command}, {"&Owned", popup_command},
                {"&Box", box_command}, {"&Dialog", dialog_command}, {"Dialog, then &work", busy_dialog_command},
                {"Mo&ved", moved_command}}},
        {"&Edit", 0, 0, {{"&Copy", copy_command}, {"&Paste", paste_command}}},
    });
    // Busy from the start, as a program that connects before its first window: the display is still making
    // the busy pointer.
    SetCursor(LoadCursor({}, IDC_WAIT));
    // Printed while the busy pointer is set, so that whoever reads the output can tell this moment
    // from the next.
    report("busy");
    SetCursor(LoadCursor({}, IDC_ARROW));
    // Before any other window, so that it has no owner.
    report(fmt::format("welcome {}", MessageBox({}, "Ready.", "Welcome", MB_OKCANCEL)));
    // So low that the drop-down list reaches beyond it.
    CreateWindow("sample", "Sample", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 308, 127, {}, bar);
    // Set up only after the welcome box is answered, so bytes sent earlier are reported no sooner
    // than that.
    watch_descriptor(STDIN_FILENO, on_standard_input);
    for (MSG message; GetMessage(message);) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
}
