// `korvane build` as a user runs it: a whole process on a folder of source.
#include "support/ratio.h"
#include "support/sandbox.h"

#include <fmt/core.h>
#include <string>
#include <unistd.h>

namespace kv::bench {
namespace {

using test::build_path;
using test::scratch_path;
using test::write_file;

// Writes source folders from text templates into the scratch area, then times whole build
// processes on them in two comparisons. The first builds the same folder with TMPDIR on disk and
// in memory, so that the two commands differ in nothing but the temporary folder. The second
// builds a chain of inheriting windows at two lengths, which shows how the time grows with the
// depth of inheritance.
constexpr std::string_view application = R"(global type shop from application
end type
global shop shop
on open
end on
)";

// A window with a button whose script calls a function.
constexpr std::string_view window = R"(forward
global type w_{0} from window
end type
type cb_ok from commandbutton within w_{0}
end type
end forward
global type w_{0} from window
int X=120
int Y=120
int Width=1760
int Height=1040
boolean TitleBar=true
string Title="Window {0}"
cb_ok cb_ok
end type
global w_{0} w_{0}
on w_{0}.create
this.cb_ok=create cb_ok
this.Control[]={{cb_ok}}
end on
on open
long total
total = f_{0}(3)
this.Title = "Window " + String(total)
end on
type cb_ok from commandbutton within w_{0}
int X=40
int Y=40
int Width=320
int Height=100
string Text="OK"
end type
on clicked
Close(parent)
end on
)";

// The number goes into the body as well as the name, so no two functions have the same code. With
// number 3, f_3(3) adds 3, 6 and 9 and gives 18.
constexpr std::string_view function = R"(global type f_{0} from function_object
end type
forward prototypes
global function long f_{0} (long n)
end prototypes
global function long f_{0} (long n);long i, total
for i = 1 to n
    total = total + i * {0}
next
return total
end function
)";

// Each window of the chain adds a field to the one it inherits from.
constexpr std::string_view link = R"(forward
global type w_{0} from w_{1}
end type
end forward
global type w_{0} from w_{1}
int Width={2}
end type
global w_{0} w_{0}
on open
call super::open
end on
)";

// Written as it stands, without fmt::format, so braces in it would not be doubled as they are in
// the window template.
constexpr std::string_view chain_root = R"(forward
global type w_0 from window
end type
end forward
global type w_0 from window
int Width=1000
boolean TitleBar=true
end type
global w_0 w_0
on open
end on
)";

std::string write_windows_and_functions(int count)
{
    const std::string folder = scratch_path("windows");
    write_file(folder + "/shop.sra", application);
    for (int number = 0; number < count; ++number) {
        write_file(fmt::format("{}/w_{}.srw", folder, number), fmt::format(window, number));
        write_file(fmt::format("{}/f_{}.srf", folder, number), fmt::format(function, number));
    }
    return folder;
}

std::string write_chain(int length)
{
    // The length is part of the folder's name because both chains exist at once. In a shared
    // folder the shorter build would take in the longer chain's windows.
    const std::string folder = scratch_path(fmt::format("chain{}", length));
    write_file(folder + "/shop.sra", application);
    write_file(folder + "/w_0.srw", chain_root);
    // Starts at 1 because w_0 is the root, which the length counts: 1,000 gives w_0 to w_999.
    // Number 5 inherits from w_4 and has the width 1005.
    for (int number = 1; number < length; ++number)
        write_file(fmt::format("{}/w_{}.srw", folder, number), fmt::format(link, number, number - 1, 1000 + number));
    return folder;
}

std::string build_command(const std::string& folder, const std::string& scratch_folder)
{
    return fmt::format("TMPDIR='{}' '{}' build '{}' -o '{}/program'", scratch_folder, build_path("bin/korvane"), folder,
        scratch_path(""));
}

} // namespace

void run_benchmarks()
{
    const std::string folder = write_windows_and_functions(200);
    const std::string on_disk = scratch_path("disk");
    // /dev/shm is shared by the whole machine, so the process id keeps two runs at the same time
    // apart.
    const std::string in_memory = fmt::format("/dev/shm/kvbench-{}", getpid());
    // The files matter only for their folders, which must exist before TMPDIR names them.
    write_file(on_disk + "/.keep", "");
    write_file(in_memory + "/.keep", "");
    const MedianPair places =
        side_by_side_commands(build_command(folder, on_disk), build_command(folder, in_memory), 11);
    // This folder lies outside the scratch area, so it is removed here by name.
    test::run_command(fmt::format("rm -rf '{}'", in_memory));
    report_ratio("build 200 windows and 200 functions, scratch library on disk against tmpfs", places.measured,
        places.baseline, 1.2);

    // Both chains are written while the arguments are evaluated, before any build is timed.
    const MedianPair chains =
        side_by_side_commands(build_command(write_chain(2000), on_disk), build_command(write_chain(1000), on_disk), 11);
    // Time in proportion to the chain gives a ratio of 2, and time that grows with its square
    // gives 4.
    report_ratio("build a chain of 2,000 inheriting windows against 1,000", chains.measured, chains.baseline, 2.3);
}

} // namespace kv::bench
