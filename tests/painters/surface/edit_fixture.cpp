/*
 * Builds a main window, a painter window and a surface by hand, without the environment's frame,
 * and works them through the UI driver. The constructor fills the sheet and attaches it to the
 * main window before the surface exists. Commands are posted to that window, whose procedure looks
 * the sheet up and passes them to the dispatcher; placing a control takes the same path and then
 * clicks the surface. The pixel methods read the surface back from its window DC, so that what
 * stands on screen can be compared with a full repaint.
 */
#include "edit_fixture.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/sheet/surface_window.h"
#include "painters/surface/style/style_dialogs.h"

#include "frame/services.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/window_context.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr std::string_view main_class = "SurfaceTestMain";
constexpr std::string_view painter_class = "SurfaceTestPainter";

// What the sheet's main procedure does with commands: the dispatcher first.
LRESULT main_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        // A command that arrives before a sheet is attached is dropped, yet still counts as
        // handled. The low word of lParam is the sending control's window, the high word its
        // notification code.
        if (KvwsSheet* sheet = kvws_find_sheet(window))
            kvws_sheet_command(*sheet, wParam, HWND{LOWORD(lParam)}, HIWORD(lParam));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void register_classes()
{
    static bool done = false;
    // The exchange sets the flag and hands back its old value: the first fixture gets false and
    // registers, later ones in the same process get true and return.
    if (std::exchange(done, true))
        return;
    kvws_register_surface_classes({});
    // The style dialogs and popups come with the surface's module in the environment.
    kvws_register_style_dialogs();
    WNDCLASS main{};
    main.lpfnWndProc = main_procedure;
    main.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    main.lpszClassName = std::string(main_class);
    RegisterClass(main);
    WNDCLASS painter{};
    painter.lpfnWndProc = DefWindowProc;
    painter.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    painter.lpszClassName = std::string(painter_class);
    RegisterClass(painter);
}

} // namespace

EditedSurface::EditedSurface(SIZE surface_size, SIZE main_size, std::string library)
    : painted(KvwsPainterKind::Window, std::move(library))
{
    register_classes();
    main = CreateWindow(
        main_class, "Window - (Untitled)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, main_size.cx, main_size.cy, {});
    const RECT client = GetClientRect(main);
    painter = CreateWindow(painter_class, {}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        client.width(), client.height(), main);
    sheet.main_window = main;
    sheet.painter_window = painter;
    sheet.surface_origin = {8, 8};
    // Integer division comes first: a caption button 18 wide with a border of 1 gives 18 / 5 + 1 =
    // 4.
    sheet.handle_size = {GetSystemMetrics(SM_CXSIZE) / 5 + GetSystemMetrics(SM_CXBORDER),
        GetSystemMetrics(SM_CYSIZE) / 5 + GetSystemMetrics(SM_CYBORDER)};
    sheet.tracking_pen = kvws_create_tracking_pen();
    sheet.cross_cursor = LoadCursor({}, IDC_CROSS);
    sheet.sheet_font = SYS_GET_FONT(painted.context, static_cast<int>(SysFontNumber::Sheet));
    sheet.grid_on = true;
    sheet.grid_show = true;
    kvws_attach_sheet(main, &sheet);
    surface =
        CreateWindow(kvws_surface_class, {}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 8,
            8, surface_size.cx, surface_size.cy, painter, child_id(kvws_surface_id));
    sheet.surface = surface;
    ui.settle();
}

EditedSurface::~EditedSurface()
{
    // This takes the painter and the surface along as child windows. The messages it causes are
    // settled while the control records still exist; the pen goes last, when no window is left to
    // draw with it.
    DestroyWindow(main);
    ui.settle();
    sheet.controls.clear();
    sheet.selection.clear();
    DeleteObject(sheet.tracking_pen);
}

void EditedSurface::command(int id)
{
    PostMessage(main, WM_COMMAND, static_cast<WPARAM>(id));
    ui.settle();
}

KvwsControl& EditedSurface::place(int tool, POINT at, unsigned modifiers)
{
    const std::size_t before = sheet.controls.size();
    if (sheet.current_tool != tool)
        command(tool);
    ui.click(surface, at, modifiers);
    // An EXPECT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(sheet.controls.size(), before + 1) << "tool " << tool;
    return *sheet.selection.back();
}

RECT EditedSurface::rect_of(const KvwsControl& control) const
{
    return map_rect(GetParent(control.window()), surface, window_rect_in_parent(control.window()));
}

std::vector<COLORREF> EditedSurface::pixels()
{
    ui.settle();
    // The window rectangle, not the client area, so that the surface's border is read too; a
    // window DC has its origin at that same corner.
    const RECT whole = GetWindowRect(surface);
    std::vector<COLORREF> all;
    all.reserve(static_cast<std::size_t>(whole.width() * whole.height()));
    const HDC dc = GetWindowDC(surface);
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x)
            all.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(surface, dc);
    return all;
}

void EditedSurface::expect_no_stray_pixels(std::string_view when)
{
    const std::vector<COLORREF> shown = pixels();
    RedrawWindow(surface, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    const std::vector<COLORREF> repainted = pixels();
    ASSERT_EQ(shown.size(), repainted.size());
    const int width = GetWindowRect(surface).width();
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The counter is raised only for a differing pair, so the first such index is kept. On a
        // surface 560 wide, index 1130 is reported as (10, 2).
        if (shown[i] != repainted[i] && differing++ == 0)
            first = i;
    }
    EXPECT_EQ(differing, 0u) << when << ": first at (" << first % width << ", " << first / width << ")";
}

} // namespace kv::test
