// The interpreter against Lua 5.4 on the same two programs.
#include "support/processes.h"
#include "support/ratio.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"

#include <stdexcept>

namespace kv::bench {
namespace {

// Runs each program as script in the interpreter and as Lua through a command, and reports the
// ratio of the two times against this limit. Both sides must give the program's known answer, or
// the benchmark stops with an exception.
constexpr double limit = 3;

struct Program {
    std::string_view title;
    std::string_view script;
    std::string_view lua;
    std::string_view answer;
};

// The first answer can be checked by hand: the numbers up to 20,000,000 add up to
// 200,000,010,000,000, and taking off 1,000,000,000 whenever the total passes it leaves
// 10,000,000. The total never goes above 1,020,000,000, so it fits 32 bits.
constexpr Program programs[] = {
    {"20 million long additions and comparisons, against Lua", R"(long i, total
for i = 1 to 20000000
    total = total + i
    if total > 1000000000 then total = total - 1000000000
next
result = total)",
        R"(local total = 0
for i = 1, 20000000 do
    total = total + i
    if total > 1000000000 then total = total - 1000000000 end
end
io.write(total))",
        "10000000"},
    {"recursive fib(32), against Lua", "result = fib(32)",
        R"(function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end
io.write(fib(32)))",
        "2178309"},
};

void require_answer(const Program& program, const std::string& answer)
{
    if (answer != program.answer)
        throw std::runtime_error(std::string(program.title) + ": wrong answer " + answer);
}

double script_seconds(const Program& program)
{
    test::ScriptFixture app;
    // Compiling stays outside the timing. Both programs get fib, though only the second calls it.
    if (!app.compile({test::application(program.script, "long result"),
            test::global_function("long fib (long n)", "if n < 2 then return n\nreturn fib(n - 1) + fib(n - 2)")}))
        throw std::runtime_error(app.errors());
    return seconds([&] {
        app.run();
        require_answer(program, app.global_text("result"));
    });
}

double lua_seconds(const Program& program)
{
    const std::string file = test::scratch_path("program.lua");
    test::write_file(file, program.lua);
    // This time takes in starting the command and loading the file, while script_seconds times the
    // run alone.
    return seconds([&] { require_answer(program, test::run_command("lua5.4 '" + file + "'").output); });
}

} // namespace

void run_benchmarks()
{
    // Without Lua there is no baseline, so each program is reported as not measured.
    if (!is_installed("lua5.4")) {
        for (const Program& program : programs)
            report_not_measured(program.title, limit, lua_is_missing);
        return;
    }
    for (const Program& program : programs)
        report_ratio(program.title, script_seconds(program), lua_seconds(program), limit);
}

} // namespace kv::bench
