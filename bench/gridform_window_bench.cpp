// A scroll step must cost what shows, not what the Gridform holds. Painting is included.
#include "gf/data/window_state.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/sample_forms.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "support/ratio.h"

namespace kv::bench {
namespace {

// Times a thousand one-line scroll steps on a form with a million rows and on one with a hundred,
// first plain and then grouped by region, and reports each pair's ratio against this limit. Rows
// go straight into the form's stored rows, so no database takes part, and only the scrolling and
// painting are timed.
constexpr double limit = 1.5;

double scrolling_seconds(int32_t rows, std::string_view groups)
{
    const GfHandle instance = GFCOMPILE(test::staff_list(0, groups), nullptr);
    GfData& data = *instance->data;
    for (int32_t index = 0; index < rows; ++index) {
        GfRow row = data.rows->make_row(instance->table.last_column());
        row.put(1, GfItem(1000.0 + index % 9000));
        row.put(2, GfItem("Ada Brook"));
        // The region changes every four rows: 0 to 3 are East, 4 to 7 West.
        row.put(3, GfItem(index / 4 % 2 == 0 ? "East" : "West"));
        data.stored_rows.push_back(std::move(row));
    }
    const HWND window = GFCREATEWINDOW("", WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 600, 400}, {}, 0, instance);
    SendMessage(window, WM_VSCROLL, SB_THUMBPOSITION, 50);
    const double taken = seconds([&] {
        for (int step = 0; step < 1000; ++step) {
            // Steps 0 and 1 go down, 2 and 3 up, so the view returns every four steps.
            SendMessage(window, WM_VSCROLL, step / 2 % 2 == 0 ? SB_LINEDOWN : SB_LINEUP);
            // Paints now; otherwise several steps could be merged into one paint.
            UpdateWindow(window);
        }
    });
    DestroyWindow(window);
    return taken;
}

} // namespace

void run_benchmarks()
{
    constexpr std::string_view by_region = R"(group(level=1 header.height=20 trailer.height=20 by=("region")) )";
    report_ratio("Gridform scroll step, 1,000,000 rows against 100", scrolling_seconds(1'000'000, ""),
        scrolling_seconds(100, ""), limit);
    report_ratio("Grouped Gridform scroll step, 1,000,000 rows against 100", scrolling_seconds(1'000'000, by_region),
        scrolling_seconds(100, by_region), limit);
}

} // namespace kv::bench
