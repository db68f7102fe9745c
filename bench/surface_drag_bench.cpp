// A drag on the painting surface draws only the outlines of what moves, so a step costs the same
// however many controls the surface holds. The step includes the outlines' erasing and drawing and
// the status window's refresh.
#include "compiler/compiler.h"
#include "frame/context.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/sheet.h"
#include "painters/surface/sheet/surface_window.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/window_context.h"
#include "support/ratio.h"
#include "support/sandbox.h"

namespace kv::bench {
namespace {

constexpr int steps = 400;

// The sheet points to the context, and the main window is given the sheet's address, so a Surface
// must stay where it was built.
struct Surface {
    SysPainterContext context;
    KvwsSheet sheet;
    HWND main;

    explicit Surface(int controls)
    {
        context.ob_context = OB_MGR_INIT();
        context.ob_context->typedef_library_path = test::build_path("lib/kvtyp030.dll");
        // The compiler and the runtime are built on the object manager's context, and the window
        // context on the runtime, which fixes this order.
        context.compiler = CM_INIT_SCRIPT_COMPILER(*context.ob_context);
        context.runtime = RT_INIT(*context.ob_context);
        context.window_context = &FN_INIT(*context.runtime);
        sheet.painter_context = &context;
        kvws_register_surface_classes({});
        main = CreateWindow("static", "Window", WS_POPUP | WS_VISIBLE, 0, 0, 1040, 840, {});
        kvws_attach_sheet(main, &sheet);
        sheet.main_window = main;
        sheet.painter_window = main;
        sheet.handle_size = {GetSystemMetrics(SM_CXSIZE) / 5 + 1, GetSystemMetrics(SM_CYSIZE) / 5 + 1};
        sheet.tracking_pen = CreatePen(PS_INSIDEFRAME, 1, RGB(128, 128, 128));
        sheet.cross_cursor = LoadCursor({}, IDC_CROSS);
        sheet.grid_show = true;
        sheet.surface = CreateWindow(kvws_surface_class, {},
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 8, 8, 1000, 800, main);
        for (int i = 0; i < controls; ++i) {
            // Fifteen to a row, 64 by 36 apart: control 17 is in column 2 of row 1, at (144, 52).
            // With 300 controls the last row starts at y = 700, still within the height of 800.
            const RECT place = RECT::at({16 + i % 15 * 64, 16 + i / 15 * 36}, {56, 24});
            kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), place));
        }
        // Paints now, so that the first painting is not left to the timed drag.
        UpdateWindow(main);
    }
    ~Surface()
    {
        // The windows go first, while the sheet's controls and its pen still exist.
        DestroyWindow(main);
        sheet.controls.clear();
        sheet.selection.clear();
        DeleteObject(sheet.tracking_pen);
    }

    // Drags the first control about and back.
    void drag()
    {
        const HWND button = sheet.controls.front()->window();
        SendMessage(button, WM_LBUTTONDOWN, 0, MAKELONG(20, 10));
        for (int step = 0; step < steps; ++step) {
            // Rises from 0 to 50 and falls back to 1 over each 100 steps (49 at step 49, 50 at
            // step 50, 1 at step 99). Every step after the first thus moves the pointer by 3
            // across and 1 up or down, and the release comes at the point of the press.
            const int offset = step % 100 < 50 ? step % 50 : 50 - step % 50;
            SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(20 + 3 * offset, 10 + offset));
        }
        SendMessage(button, WM_LBUTTONUP, 0, MAKELONG(20, 10));
    }
};

double drag_seconds(int controls)
{
    // Built outside the timed work; all the runs drag on this same surface.
    Surface surface(controls);
    return seconds([&] { surface.drag(); });
}

} // namespace

void run_benchmarks()
{
    // Each surface is destroyed before the other is built, so the two never share the screen.
    report_ratio(
        "dragging a control over the surface, 300 controls against 10", drag_seconds(300), drag_seconds(10), 1.5);
}

} // namespace kv::bench
