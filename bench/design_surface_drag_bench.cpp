// A drag on the Gridform painter's design surface draws only the outlines of what moves, so a step costs the
// same however many objects the surface holds.
#include "gf/definition/language.h"
#include "painters/canvas/canvas.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/surface/design_view.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "support/ratio.h"

#include <fmt/format.h>

namespace kv::bench {
namespace {

constexpr int steps = 400;

// A tabular Gridform of `columns` columns, fifteen to a line.
std::string source(int columns)
{
    std::string table = "table(", objects;
    for (int i = 1; i <= columns; ++i) {
        table += fmt::format("column=(type=char(10) name=c{} dbname=\"t.c{}\") ", i, i);
        objects += fmt::format("column(band=detail id={} x=\"{}\" y=\"{}\" width=\"56\" height=\"16\" "
                               "font.face=\"Arial\" font.height=\"-8\")\n",
            i, 8 + (i - 1) % 15 * 64, 4 + (i - 1) / 15 * 20, i);
    }
    return fmt::format("release 3;\ngridform(units=1)\nheader(height=20)\ndetail(height={})\n{})\n{}",
        8 + (columns + 14) / 15 * 20, table, objects);
}

struct Design {
    HWND main, surface;
    DavGridformModel model;
    DavDesignView view;

    explicit Design(int columns)
    {
        main = CreateWindow("static", "Gridform", WS_POPUP | WS_VISIBLE, 0, 0, 1040, 840, {});
        surface = gfd_create(main, 1, RECT{0, 0, 1040, 840});
        std::string error;
        model = dav_load_definition(*GFCOMPILE(source(columns), &error));
        dav_show_model(view, surface, model);
        UpdateWindow(main);
    }
    ~Design() { DestroyWindow(main); }

    // Drags the first column about and lets it go where it was.
    void drag()
    {
        const LPARAM at = MAKELONG(20, 20 + 16 + 8);
        SendMessage(surface, WM_LBUTTONDOWN, 0, at);
        for (int step = 0; step < steps; ++step) {
            const int offset = step % 100 < 50 ? step % 50 : 50 - step % 50;
            SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(20 + 3 * offset, 44 + offset));
        }
        SendMessage(surface, WM_LBUTTONUP, 0, at);
    }
};

double drag_seconds(int columns)
{
    Design design(columns);
    return seconds([&] { design.drag(); });
}

} // namespace

void run_benchmarks()
{
    report_ratio("dragging a column over the design surface, 1000 columns against 50", drag_seconds(1000),
        drag_seconds(50), 2.0);
}

} // namespace kv::bench
