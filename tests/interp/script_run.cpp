/*
 * Compiles a script into an application, runs it and reduces the run to one string, which can be
 * checked against a table of cases. The constructor diverts message boxes into `boxes`, and
 * outcome() looks there first to tell a run ended by an error from one that finished. load() has
 * to succeed before outcome() is called.
 */
#include "interp/script_run.h"

#include "platform/user/message_box.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kv::test {
namespace {

constexpr std::pair<std::string_view, std::string_view> null_globals[] = {{"int", "null_int"}, {"long", "null_long"},
    {"double", "null_double"}, {"decimal", "null_dec"}, {"string", "null_string"}, {"boolean", "null_bool"},
    {"blob", "null_blob"}};

} // namespace

ScriptRun::ScriptRun(CmOptions options)
    : ScriptFixture(std::move(options))
{
    set_message_box_hook([this](std::string_view text, std::string_view caption, unsigned) {
        boxes.push_back(std::string(caption).append(": ").append(text));
        return IDOK;
    });
}

ScriptRun::~ScriptRun()
{
    // The hook holds this object's address, so it has to be gone before the object is.
    set_message_box_hook({});
}

void ScriptRun::load(
    std::string_view script, std::string_view globals, std::vector<ObjectSource> others, std::string_view blocks)
{
    std::string declarations(globals);
    for (const auto& [type, name] : null_globals)
        declarations.append("\n").append(type).append(" ").append(name);
    others.push_back(application(script, declarations, blocks));
    // Each step runs only if the one before it succeeded.
    if (!compile(others) || !save_and_reload() || !start())
        throw std::runtime_error("cannot load the application\n" + errors());
    for (const auto& [type, name] : null_globals)
        global(name)->set_null();
}

std::string ScriptRun::outcome()
{
    const bool finished = run();
    if (boxes.empty())
        return finished ? global_text("result") : "stopped";
    // Only the first box counts: a text with "(R0002)" in it gives "R0002", and one without a
    // number is returned whole.
    const std::size_t number = boxes.front().find("(R");
    return number == std::string::npos ? boxes.front() : boxes.front().substr(number + 1, 5);
}

void expect_outcomes(
    std::span<const ScriptCase> cases, const std::vector<ObjectSource>& others, std::string_view blocks)
{
    for (const ScriptCase& test : cases) {
        SCOPED_TRACE(test.script);
        // A new application for each case keeps globals and boxes apart; a failed load is recorded
        // and the next case still runs.
        ScriptRun app;
        try {
            app.load(test.script, test.result, others, blocks);
            EXPECT_EQ(app.outcome(), test.expected);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

} // namespace kv::test
