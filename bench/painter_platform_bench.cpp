// What the painters lean on must cost what is on show, not how much there is: a drag outline, undone
// and drawn again in XOR on every mouse move, over the surface's controls or around them, and find
// and replace in a long script.
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/ratio.h"

#include <string>

namespace kv::bench {
namespace {

constexpr int surface_width = 800;
constexpr int surface_height = 600;

// The surface undoes the outline where it was and draws it where the pointer is, as a painter's
// drag does, through a window DC fetched for each move.
struct Drag {
    POINT at{20, 20};
    bool shown = false;
    bool over_controls = true; // through the window DC; otherwise the client DC, which leaves them out
};

Drag drag;

void draw_outline(HWND surface)
{
    const HDC dc = drag.over_controls ? GetWindowDC(surface) : GetDC(surface);
    SetROP2(dc, R2_XORPEN);
    const HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, drag.at.x, drag.at.y, drag.at.x + 240, drag.at.y + 160);
    ReleaseDC(surface, dc);
    DeleteObject(pen);
}

LRESULT surface_procedure(HWND surface, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEMOVE)
        return DefWindowProc(surface, message, wParam, lParam);
    if (drag.shown)
        draw_outline(surface);
    drag.at = MAKEPOINT(lParam);
    draw_outline(surface);
    drag.shown = true;
    return 0;
}

HWND surface_with_controls(int count)
{
    RegisterClass(
        {.lpfnWndProc = surface_procedure, .hbrBackground = HBRUSH{COLOR_WINDOW + 1}, .lpszClassName = "drag surface"});
    const HWND surface = CreateWindow(
        "drag surface", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, surface_width, surface_height, {});
    constexpr int columns = 20;
    for (int index = 0; index < count; ++index) {
        const int x = 10 + index % columns * 38;
        const int y = 10 + index / columns * 36;
        CreateWindow(index % 2 ? "button" : "edit", "c" + std::to_string(index), WS_CHILD | WS_VISIBLE | WS_BORDER, x,
            y, 34, 24, surface, child_id(100 + index));
    }
    UpdateWindow(surface);
    return surface;
}

double dragging_seconds(int controls, bool over_controls = true)
{
    drag = {.over_controls = over_controls};
    const HWND surface = surface_with_controls(controls);
    const double taken = seconds(
        [&] {
            for (int move = 0; move < 400; ++move) {
                PostMessage(surface, WM_MOUSEMOVE, 0, MAKELONG(20 + move % 300, 20 + move % 200));
                MSG message;
                while (PeekMessage(message, {}, 0, 0, PM_REMOVE))
                    DispatchMessage(message);
            }
        },
        9);
    DestroyWindow(surface);
    return taken;
}

// Replaces one word in each hundred lines, by finding it in the text and replacing the selection,
// undoing and redoing each change as a user trying it out would.
double replacing_seconds(int lines)
{
    std::string script;
    for (int line = 0; line < lines; ++line)
        script += line % 100 == 0 ? "total = total + price * quantity\r\n" : "n = n + 1 // counting lines\r\n";
    const HWND edit = CreateWindow(
        "edit", script, WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 600, 400, {});
    const double taken = seconds(
        [&] {
            const std::string text = GetWindowText(edit);
            int shift = 0;
            for (std::size_t at = text.find("price"); at != std::string::npos; at = text.find("price", at + 1)) {
                const int start = static_cast<int>(at) + shift;
                edit_select(edit, start, start + 5);
                edit_replace_selection(edit, "cost");
                SendMessage(edit, EM_UNDO);
                SendMessage(edit, EM_UNDO);
                UpdateWindow(edit);
                shift -= 1;
            }
        },
        1);
    DestroyWindow(edit);
    return taken;
}

} // namespace

void run_benchmarks()
{
    report_ratio("an XOR drag outline redrawn on each move, over 300 controls against 10", dragging_seconds(300),
        dragging_seconds(10), 1.5);
    report_ratio("the same through the client DC, around the controls", dragging_seconds(300, false),
        dragging_seconds(10, false), 1.5);
    report_ratio("find and replace through the selection, per change, 20,000 lines against 200",
        replacing_seconds(20000) / 200, replacing_seconds(200) / 2, 2);
}

} // namespace kv::bench
