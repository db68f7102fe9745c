// Scripts against the same programs in Lua 5.4, each a whole process: a built executable against `lua5.4`.
#include "support/processes.h"
#include "support/ratio.h"
#include "support/sandbox.h"

#include <fmt/core.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::bench {
namespace {

using test::build_path;
using test::run_command;
using test::scratch_path;
using test::write_file;

// The open event computes `result`, which the message box shows on standard error.
constexpr std::string_view application = R"(global type app from application
end type
global app app
on open;string result
{}
MessageBox("result", result)
end on
)";

// Each n of 2 or more makes two further calls, so fib(32), which is 2,178,309, takes 7,049,155
// calls in all.
constexpr std::string_view fib_function = R"(global type fib from function_object
end type
forward prototypes
global function long fib (long n)
end prototypes
global function long fib (long n);if n < 2 then return n
return fib(n - 1) + fib(n - 2)
end function
)";

// The count lives in the object, so each call reads and writes an instance variable. The script
// reads it again at the end, which shows that no call was lost.
constexpr std::string_view counter_object = R"(global type u_counter from nonvisualobject
end type
type variables
long count
end variables
forward prototypes
public function long add (long n)
end prototypes
public function long add (long n);count = count + n
return count
end function
)";

struct Program {
    std::string_view title;
    // Becomes the body of the open event, so it must leave its answer in `result`.
    std::string_view script;
    std::vector<std::pair<std::string_view, std::string_view>> objects;
    // Writes its answer without a newline, because the output is compared whole with `answer`.
    std::string_view lua;
    // When this is empty no fixed answer is demanded, and the two programs are only held against
    // each other.
    std::string_view answer;
    // The highest script time over Lua time that still counts as met: 0.95 asks for at least 5
    // percent less time than Lua.
    double limit;
};

// The array program takes 1,000,000,000 off whenever the total passes it, so no step ends above
// that. Its 20 passes add up to 25,011,000,000, and 25 subtractions leave 11,000,000.
const Program programs[] = {
    {"recursive fib(32) as a global function, against Lua, whole processes", "result = String(fib(32))",
        {{"fib.srf", fib_function}},
        R"(local function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end
io.write(fib(32)))",
        "2178309", 1.0},
    {"a million calls of an object function on an instance variable, against Lua", R"(u_counter c
long i
c = create u_counter
for i = 1 to 1000000
    c.add(1)
next
result = String(c.count))",
        {{"u_counter.sru", counter_object}},
        R"(local Counter = {}
Counter.__index = Counter
function Counter:add(n)
    self.count = self.count + n
    return self.count
end
local c = setmetatable({count = 0}, Counter)
for i = 1, 1000000 do c:add(1) end
io.write(c.count))",
        "1000000", 0.95},
    {"filling and summing an unbounded long array of 50,000, 20 times, against Lua", R"(long a[], i, pass, total
for pass = 1 to 20
    for i = 1 to 50000
        a[i] = i + pass
    next
    for i = 1 to 50000
        total = total + a[i]
        if total > 1000000000 then total = total - 1000000000
    next
next
result = String(total))",
        {},
        R"(local a, total = {}, 0
for pass = 1, 20 do
    for i = 1, 50000 do a[i] = i + pass end
    for i = 1, 50000 do
        total = total + a[i]
        if total > 1000000000 then total = total - 1000000000 end
    end
end
io.write(total))",
        "", 1.0},
    {"a million \"item\" + String(i) + \";\", against Lua", R"(long i
string s
for i = 1 to 1000000
    s = "item" + String(i) + ";"
next
result = s)",
        {},
        R"(local s
for i = 1, 1000000 do s = "item" .. tostring(i) .. ";" end
io.write(s))",
        "item1000000;", 1.3},
};

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// The message box of an unattended run is written as its caption and text.
std::string answer_of(const std::string& command)
{
    const std::string output = run_command(command + " 2>&1").output;
    // Drops whatever precedes the caption. Without a caption the whole output is kept, so that a
    // program that failed shows its own message in the error.
    const std::size_t start = output.find("result");
    return start == std::string::npos ? output : output.substr(start);
}

// The number keeps the programs apart: 1 gives the folder program1 and, beside it, program1.exe.
// The path comes back quoted, ready for a shell command.
std::string build_executable(const Program& program, int number)
{
    const std::string folder = scratch_path(fmt::format("program{}", number));
    write_file(folder + "/app.sra", fmt::format(application, program.script));
    for (const auto& [name, text] : program.objects)
        write_file(folder + "/" + std::string(name), text);
    const std::string executable = folder + ".exe";
    const test::CommandResult built = run_command(
        fmt::format("{} build {} -o {} 2>&1", quoted(build_path("bin/korvane")), quoted(folder), quoted(executable)));
    if (built.status != 0)
        throw std::runtime_error(std::string(program.title) + ": " + built.output);
    return quoted(executable);
}

std::string write_lua(const Program& program, int number)
{
    const std::string file = scratch_path(fmt::format("program{}.lua", number));
    write_file(file, program.lua);
    return "lua5.4 " + quoted(file);
}

void require_same_answers(const Program& program, const std::string& executable, const std::string& lua)
{
    // The executable's text includes the caption, so Lua's output is looked for inside it instead
    // of being compared for equality.
    const std::string ours = answer_of(executable);
    const std::string theirs = run_command(lua).output;
    if (ours.find(theirs) == std::string::npos || (!program.answer.empty() && theirs != program.answer))
        throw std::runtime_error(fmt::format("{}: the answers differ: {} against {}", program.title, ours, theirs));
}

} // namespace

void run_benchmarks()
{
    if (!is_installed("lua5.4")) {
        for (const Program& program : programs)
            report_not_measured(
                program.title, program.limit, "lua5.4 is not installed (scripts/install-packages installs it)");
        return;
    }
    int number = 0;
    for (const Program& program : programs) {
        const std::string executable = build_executable(program, ++number);
        const std::string lua = write_lua(program, number);
        // Comes before the timing, so that a wrong answer ends the benchmark without a row for
        // this program.
        require_same_answers(program, executable, lua);
        // The message box writes to standard error, which side_by_side_commands leaves alone, so
        // it is discarded here. Eleven is odd, so each median is a timing that was really taken.
        const MedianPair taken = side_by_side_commands(executable + " 2>/dev/null", lua, 11);
        report_ratio(program.title, taken.measured, taken.baseline, program.limit);
    }
}

} // namespace kv::bench
