// Compile time grows in proportion to the source, whichever way the source grows.
#include "support/ratio.h"
#include "support/script_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/core.h>
#include <limits>
#include <optional>
#include <vector>

namespace kv::bench {
namespace {

using test::ObjectSource;

// Generates source text that grows in one direction at a time, compiles it at a size and at ten
// times that size, and compares the times. A generator takes a size and returns the sources.
// report_scaling calls it once for each of the two sizes and hands the results to compile_seconds
// again and again, so that making the text is not timed.
constexpr int growth = 10;
// Ten times the source in proportion gives at most about 10, as fixed costs only lower the ratio.
// Quadratic time would come near 100.
constexpr double limit = 12;

// Each count gives a declaration and an if with a call, on a variable of its own, so the number of
// local names grows with the script too.
std::string statements(int count)
{
    std::string text;
    for (int n = 0; n < count; ++n)
        text += fmt::format("long v{0}\nif v{0} > {0} then v{0} = len('text {0}') + 1\n", n);
    return text;
}

std::vector<ObjectSource> one_long_script(int size)
{
    return {test::application(statements(size))};
}

std::vector<ObjectSource> many_functions(int size)
{
    std::string variables;
    std::string prototypes;
    std::string functions;
    for (int n = 0; n < size; ++n) {
        // The same head serves the prototype and the definition, so the two cannot differ.
        const std::string head = fmt::format("public function long f{} (long n)", n);
        variables += fmt::format("long field{}\n", n);
        prototypes += head + "\n";
        // Function n calls the one as far from the end as n is from the start: of 60, f0 calls f59
        // and f59 calls f0. The first half thus calls functions defined further down, which the
        // prototypes declare.
        functions += fmt::format("{};{}return f{}(field{})\nend function\n", head, statements(3), size - 1 - n, n);
    }
    return {test::user_object("u_many", "nonvisualobject",
        fmt::format("type variables\n{}end variables\nforward prototypes\n{}end prototypes\n{}", variables, prototypes,
            functions))};
}

std::vector<ObjectSource> many_controls(int size)
{
    std::string forward;
    std::string fields;
    std::string creations;
    std::string controls;
    for (int n = 0; n < size; ++n) {
        // The head appears twice for each control, once in the forward block and once before its
        // properties and script.
        const std::string head = fmt::format("type cb_{} from commandbutton within w\n", n);
        forward += head + "end type\n";
        fields += fmt::format("cb_{0} cb_{0}\n", n);
        creations += fmt::format("this.cb_{0} = create cb_{0}\n", n);
        controls +=
            fmt::format("{0}int x = {1}\nstring text = 'b{1}'\nend type\non clicked;title = text\nend on\n", head, n);
    }
    return {{"w.srw",
        fmt::format("forward\n{0}end type\n{1}end forward\n{0}{2}end type\non w.create\n{3}end on\n{4}",
            "global type w from window\n", forward, fields, creations, controls)}};
}

std::vector<ObjectSource> many_objects(int size)
{
    std::vector<ObjectSource> sources;
    // Each function calls the one with half its number, so f5 calls f2, and calls cross from
    // object to object. f0 calls itself.
    for (int n = 0; n < size; ++n)
        sources.push_back(
            test::global_function(fmt::format("long f{} ()", n), fmt::format("{}return f{}()", statements(5), n / 2)));
    return sources;
}

// One compile of `sources` into a project of its own.
double compile_seconds(const std::vector<ObjectSource>& sources)
{
    std::optional<test::ScriptFixture> project;
    // Dereferences the project, so the preparation that creates it has to run first.
    auto compile = [&] {
        if (project->compile(sources))
            return;
        // A failed compile ends the benchmark, since its time would say nothing about a whole one.
        fmt::print(stderr, "{}", project->errors());
        std::exit(EXIT_FAILURE);
    };
    // A new project is made as untimed preparation, so that no compile finds the results of an
    // earlier one.
    return seconds(compile, 1, [&] { project.emplace(); });
}

// The shortest of nine compiles of each size. The sizes take turns, so that a change in the machine's load
// falls on both.
void report_scaling(std::string_view what, std::vector<ObjectSource> (*make)(int), int size)
{
    constexpr int runs = 9;
    const std::vector<ObjectSource> large = make(size * growth);
    const std::vector<ObjectSource> small = make(size);
    // Infinity lets the first run's time replace it.
    double shortest_large = std::numeric_limits<double>::infinity();
    double shortest_small = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        shortest_large = std::min(shortest_large, compile_seconds(large));
        shortest_small = std::min(shortest_small, compile_seconds(small));
    }
    report_ratio(fmt::format("compile ten times the {}", what), shortest_large, shortest_small, limit);
}

} // namespace

void run_benchmarks()
{
    report_scaling("statements of a script", one_long_script, 100);
    report_scaling("functions of an object", many_functions, 60);
    report_scaling("controls of a window", many_controls, 50);
    report_scaling("objects", many_objects, 100);
}

} // namespace kv::bench
