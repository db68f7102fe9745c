// The host of a Gridform under test.
#include "support/gridform_host.h"

#include "gf/definition/language.h"
#include "gf/window/geometry.h"
#include "platform/user/input.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <stdexcept>

namespace kv::test {
namespace {

constexpr std::string_view host_class = "gridform_host";
constexpr int control_id = 100;

GfHandle compiled(std::string_view source)
{
    std::string error;
    GfHandle definition = GFCOMPILE(source, &error);
    if (!definition)
        throw std::runtime_error(error + "\n" + std::string(source));
    return definition;
}

} // namespace

GridformHost::GridformHost(std::string_view source, SIZE size, uint32_t style)
    : GridformHost(compiled(source), size, style)
{
}

GridformHost::GridformHost(GfHandle definition, SIZE size, uint32_t style)
    : instance(std::move(definition))
{
    RegisterClass({.lpfnWndProc = procedure, .cbWndExtra = sizeof(LPARAM), .lpszClassName = std::string(host_class)});
    // The client area has to come out at exactly `size`, as the control fills it from its origin,
    // so the call below grows the rectangle by the frame and title.
    RECT frame = RECT::at({20, 40}, size);
    AdjustWindowRect(frame, WS_OVERLAPPEDWINDOW, false);
    window = CreateWindow(host_class, "Gridform", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, frame.left,
        frame.top, frame.width(), frame.height(), {});
    // Stored before the control is made, so that a notification sent during its creation already
    // finds the host. Until then `procedure` reads zero here and leaves the message to
    // DefWindowProc.
    SetWindowLong(window, 0, to_lparam(this));
    control = GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE | style, RECT::at({}, size), window, control_id, instance);
    SetFocus(control);
    ui.settle();
    // Whatever came during creation and focus is dropped, so that a test counts from zero.
    notifications.clear();
}

LRESULT GridformHost::procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* host = from_lparam<GridformHost>(GetWindowLong(window, 0));
    if (message != WM_COMMAND || wParam != control_id || !host)
        return DefWindowProc(window, message, wParam, lParam);
    const auto code = static_cast<GfNotification>(HIWORD(lParam));
    // Recorded before the handler runs, so a handler that calls `count` already sees this one.
    host->notifications.push_back(code);
    // A copy, so that a handler may replace itself through `on` while it runs. A code without a
    // handler gets an empty function, which tests false.
    if (const std::function<void()> handler = host->handlers_[code])
        handler();
    return 0;
}

int GridformHost::count(GfNotification code) const
{
    return static_cast<int>(std::ranges::count(notifications, code));
}

LRESULT GridformHost::send(unsigned message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = SendMessage(control, message, wParam, lParam);
    ui.settle();
    return answer;
}

std::string GridformHost::modify(std::string_view text)
{
    const std::string error = GFMODIFY(control, text).value_or("");
    ui.settle();
    return error;
}

std::string GridformHost::describe(std::string_view request) const
{
    return GFDESCRIBE(control, request).value_or("");
}

RECT GridformHost::rect_of(std::string_view name, int32_t row) const
{
    GfObject* object = gf_find_object(*instance, name);
    if (!object)
        throw std::runtime_error("no object " + std::string(name));
    // Callers count rows from 1, this call from 0: row 2 goes in as 1.
    return gf_object_client_rect(*instance, *object, row - 1, GfPane::Left);
}

std::vector<COLORREF> GridformHost::pixels(const RECT& area)
{
    ui.settle();
    // The area is in the control's client coordinates, the capture in the screen's. Colors come
    // out row by row: in an area 10 wide, x 3, y 2 is at index 2 * 10 + 3 = 23.
    const Surface picture = capture_screen(map_rect(control, {}, area));
    std::vector<COLORREF> colors;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            colors.push_back(to_colorref(picture.row(y)[x]));
    }
    return colors;
}

} // namespace kv::test
