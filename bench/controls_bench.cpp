// Typing and scrolling must cost what shows, not what the control holds. Painting is included.
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "support/ratio.h"

namespace kv::bench {
namespace {

// Times keys typed into an edit and line steps in a list box, each on a control that holds little
// and on one that holds much. Both functions fill a window of their own, go to its middle, time a
// fixed number of messages and destroy it. UpdateWindow follows each message, so that the painting
// it causes falls inside the timing.
constexpr uint32_t framed = WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL;

double typing_seconds(int lines)
{
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += "total = total + price * quantity\r\n";
    const HWND edit = CreateWindow("edit", text, framed | WS_HSCROLL | ES_MULTILINE, 0, 0, 600, 400, {});
    SetFocus(edit);
    // An empty selection at the start of the middle line puts the caret there, with as much text
    // after it as before.
    const int middle = static_cast<int>(SendMessage(edit, EM_LINEINDEX, lines / 2));
    edit_select(edit, middle, middle);
    const double taken = seconds([&] {
        for (int round = 0; round < 100; ++round) {
            // Nine characters and a return are taken back by ten backspaces, so the text does not
            // grow from round to round. The return makes a line split and join again.
            for (char key : std::string_view("n = n + 1\r\b\b\b\b\b\b\b\b\b\b")) {
                SendMessage(edit, WM_CHAR, key);
                UpdateWindow(edit);
            }
        }
    });
    DestroyWindow(edit);
    return taken;
}

double scrolling_seconds(int items)
{
    const HWND list = CreateWindow("listbox", "", framed, 0, 0, 300, 400, {});
    // Counting from 100000 keeps the labels equally long, whatever the number of items.
    for (int item = 0; item < items; ++item)
        list_add(list, "Item " + std::to_string(100000 + item));
    SendMessage(list, LB_SETTOPINDEX, items / 2);
    const double taken = seconds([&] {
        for (int step = 0; step < 1000; ++step) {
            // Steps 0 to 19 go down and 20 to 39 come back up, so the list stays near its middle
            // and does not run into an end.
            SendMessage(list, WM_VSCROLL, step / 20 % 2 == 0 ? SB_LINEDOWN : SB_LINEUP);
            UpdateWindow(list);
        }
    });
    DestroyWindow(list);
    return taken;
}

} // namespace

void run_benchmarks()
{
    report_ratio("typing into an edit, 10,000 lines against 100", typing_seconds(10000), typing_seconds(100), 2);
    report_ratio("scrolling a list, 30,000 items against 100", scrolling_seconds(30000), scrolling_seconds(100), 2);
}

} // namespace kv::bench
