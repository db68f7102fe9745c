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

#include <algorithm>
#include <string>
#include <vector>

namespace kv::bench {
namespace {

constexpr int surface_width = 800;
constexpr int surface_height = 600;

// The surface undoes the outline where it was and draws it where the pointer is, as a painter's
// drag does, through a window DC fetched for each move.
struct Drag {
    HWND surface;
    POINT at{20, 20};
    bool shown = false;
    bool over_controls = true; // through the window DC; otherwise the client DC, which leaves them out
};

std::vector<Drag> drags; // one for each surface

// Nothing for a surface that is not being dragged over, such as one whose drag has ended.
Drag* drag_on(HWND surface)
{
    const auto found = std::ranges::find(drags, surface, &Drag::surface);
    return found == drags.end() ? nullptr : &*found;
}

void draw_outline(const Drag& drag)
{
    const HDC dc = drag.over_controls ? GetWindowDC(drag.surface) : GetDC(drag.surface);
    SetROP2(dc, R2_XORPEN);
    const HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, drag.at.x, drag.at.y, drag.at.x + 240, drag.at.y + 160);
    ReleaseDC(drag.surface, dc);
    DeleteObject(pen);
}

LRESULT surface_procedure(HWND surface, unsigned message, WPARAM wParam, LPARAM lParam)
{
    Drag* const found = message == WM_MOUSEMOVE ? drag_on(surface) : nullptr;
    if (!found)
        return DefWindowProc(surface, message, wParam, lParam);
    Drag& drag = *found;
    if (drag.shown)
        draw_outline(drag);
    drag.at = MAKEPOINT(lParam);
    draw_outline(drag);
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

// Drags over a surface with many controls and one with few, which take turns, nine runs each, so that both meet the
// same load; each side gives its shortest. Each top-level window draws on a surface of its own, so neither is in the
// other's way.
MedianPair dragging_seconds(int controls, int fewer, bool over_controls = true)
{
    const HWND many = surface_with_controls(controls);
    const HWND few = surface_with_controls(fewer);
    drags = {{.surface = many, .over_controls = over_controls}, {.surface = few, .over_controls = over_controls}};
    const auto moves_over = [](HWND surface) {
        return [surface] {
            for (int move = 0; move < 400; ++move) {
                PostMessage(surface, WM_MOUSEMOVE, 0, MAKELONG(20 + move % 300, 20 + move % 200));
                MSG message;
                while (PeekMessage(message, {}, 0, 0, PM_REMOVE))
                    DispatchMessage(message);
            }
        };
    };
    const MedianPair taken = side_by_side_shortest(moves_over(many), moves_over(few), 9);
    DestroyWindow(many);
    DestroyWindow(few);
    drags.clear();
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
    const MedianPair over = dragging_seconds(300, 10);
    report_ratio(
        "an XOR drag outline redrawn on each move, over 300 controls against 10", over.measured, over.baseline, 1.5);
    const MedianPair around = dragging_seconds(300, 10, false);
    report_ratio("the same through the client DC, around the controls", around.measured, around.baseline, 1.5);
    report_ratio("find and replace through the selection, per change, 20,000 lines against 200",
        replacing_seconds(20000) / 200, replacing_seconds(200) / 2, 2);
}

} // namespace kv::bench
