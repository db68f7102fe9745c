// Opening and closing a window ten thousand times, once the handle tables have turned over: each opening costs
// what one of the first did, and keeps no heap beyond what the tables' slots take.
#include "platform/gdi/device_context.h"
#include "platform/user/window.h"
#include "rtfunc/windows/window_context.h"
#include "support/app_fixture.h"
#include "support/ratio.h"

#include <fmt/core.h>
#include <malloc.h>
#include <stdexcept>

namespace kv::bench {
namespace {

// More than the handle tables hold, for the window and its three controls: the indexes have turned over.
constexpr int turn_over = 11000;
constexpr int measured = 10000;
constexpr int first = 1000;

std::size_t drawing_objects()
{
    const ObjectTables& tables = object_tables();
    return tables.pens.size() + tables.brushes.size() + tables.fonts.size() + tables.bitmaps.size();
}

} // namespace

void run_benchmarks()
{
    test::AppFixture app;
    app.start("Open(w_main)",
        {test::window_source("w_main", test::main_window),
            test::window_source("w_busy",
                test::at(100, 100, 240, 160) + "boolean TitleBar=true\nWindowType WindowType=Popup!\n",
                {{"cb", "commandbutton", test::at(10, 10, 90, 24) + "int TextSize=-9"},
                    {"sle", "singlelineedit", test::at(10, 50, 80, 24) + "long BackColor=255"},
                    {"r", "rectangle", test::at(100, 10, 40, 20) + "long FillColor=65535"}},
                {{"open", "PostEvent('close')"}})});
    const auto cycle = [&](int times) {
        app.run(fmt::format("long i\nfor i = 1 to {}\nOpen(w_busy)\nClose(w_busy)\nnext", times));
    };
    const double first_seconds = seconds([&] { cycle(first); }, 1);
    cycle(turn_over);
    const auto windows = descendant_windows(GetDesktopWindow()).size();
    const auto objects = drawing_objects();
    const auto heap = mallinfo2().uordblks;
    const double later_seconds = seconds([&] { cycle(measured); }, 1);
    if (descendant_windows(GetDesktopWindow()).size() != windows || drawing_objects() != objects)
        throw std::runtime_error("windows or drawing objects were left behind");
    const double grown = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heap);
    report_ratio("an opening past the turn of the handle tables, against one of the first thousand",
        later_seconds / measured, first_seconds / first, 1.5);
    report_figure("heap bytes kept an opening, past the turn of the handle tables", grown / measured, 100);
}

} // namespace kv::bench
