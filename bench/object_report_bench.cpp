// Printing a window's report must cost in proportion to the window: its controls and its script lines.
#include "frame/frame.h"
#include "objmgr/library_list.h"
#include "painters/window/reports/reports.h"
#include "platform/kernel/file.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/ratio.h"
#include "support/sandbox.h"

#include <fmt/format.h>

#include <stdexcept>

namespace kv::bench {
namespace {

// Prints the report of a generated window at two sizes, ten times apart in controls and script
// lines, and reports the ratio of the times. The window is written as source text, built into a
// library and printed through a painter environment opened for that run; only the printing is
// timed. Cost in proportion gives about 10 and cost with the square about 100, so 15 separates
// them.
constexpr double limit = 15;

// A window of `controls` buttons, each with a script, and `lines` script lines in all.
std::string window_source(int controls, int lines)
{
    std::string text = "forward\nglobal type w_big from window\nend type\n";
    for (int i = 0; i < controls; ++i)
        text += fmt::format("type cb_{0} from commandbutton within w_big\nend type\n", i);
    text += "end forward\n\nglobal type w_big from window\nint X=0\nint Y=0\nint Width=3000\nint Height=2000\n"
            "boolean TitleBar=true\nstring Title=\"Big\"\n";
    for (int i = 0; i < controls; ++i)
        text += fmt::format("cb_{0} cb_{0}\n", i);
    text += "end type\nglobal w_big w_big\n\non w_big.create\n";
    std::string members;
    for (int i = 0; i < controls; ++i) {
        text += fmt::format("this.cb_{0}=create cb_{0}\n", i);
        // The comma goes before each name but the first: "cb_0, cb_1".
        members += fmt::format("{}cb_{}", i ? ", " : "", i);
    }
    text += "this.Control[]={" + members + "}\nend on\n\n";
    for (int i = 0; i < controls; ++i) {
        // Buttons stand twelve to a row: number 13 gets X=250 and Y=100.
        text += fmt::format("type cb_{0} from commandbutton within w_big\nint X={1}\nint Y={2}\nint Width=200\n"
                            "int Height=80\nstring Text=\"Button {0}\"\nend type\n\non clicked\n",
            i, 10 + i % 12 * 240, 10 + i / 12 * 90);
        // Whole division gives 16 lines a control at both sizes, 4,800 and 480 in all, so the
        // tenfold step holds.
        for (int line = 0; line < lines / controls; ++line)
            text += fmt::format("integer v_{0} = {0}\n", line);
        text += "end on\n\n";
    }
    return text;
}

double report_seconds(int controls, int lines)
{
    // Named by the number of controls, so the two sizes never share a library.
    const std::string library = test::scratch_path(fmt::format("big_{}.kvl", controls));
    delete_file(library);
    ProjectBuilder builder(library);
    if (!builder.build_library(
            {parse_source_file("big.sra", "global type big from application\nend type\nglobal big big\n"),
                parse_source_file("w_big.srw", window_source(controls, lines))}))
        throw std::runtime_error(builder.errors().empty() ? "no library" : builder.errors().front());
    // Must come before the environment is opened, so that it does not start with settings left in
    // the profile.
    delete_file(environment_profile_path());
    std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    const std::string libraries[] = {library};
    OB_SET_LIBLIST(*context->ob_context, libraries);
    const std::vector<PwReportEntry> list{{library, "w_big.srw"}};
    const double taken = seconds([&] {
        // The call is given one entry and must answer 1; anything else stops the benchmark rather
        // than timing a failed print.
        if (PW_PRINT(*context, context->frame, list, 1) != 1)
            throw std::runtime_error("the report did not print");
    });
    sys_close_environment(*context);
    return taken;
}

} // namespace

void run_benchmarks()
{
    report_ratio("Window report, 300 controls and 5,000 script lines against 30 and 500", report_seconds(300, 5000),
        report_seconds(30, 500), limit);
}

} // namespace kv::bench
