// Scripts run without built-ins, with their error boxes caught.
#pragma once

#include "support/script_fixture.h"

namespace kv::test {

class ScriptRun : public ScriptFixture {
public:
    explicit ScriptRun(CmOptions options = {});
    ~ScriptRun();

    // Compiles the script as the open event of an application with these globals, stores and reloads
    // everything, and starts the run. The globals null_int, null_long, null_double, null_dec,
    // null_string, null_bool and null_blob are null. Throws the compiler's messages.
    void load(std::string_view script, std::string_view globals, std::vector<ObjectSource> others = {},
        std::string_view blocks = {});
    // Runs it and answers the text of the global `result`, or the number of the error that ended the run.
    std::string outcome();

    // "caption: text"
    std::vector<std::string> boxes;
};

struct ScriptCase {
    std::string_view result; // its declaration, such as "int result[]"
    std::string_view script;
    std::string_view expected;
};

void expect_outcomes(
    std::span<const ScriptCase> cases, const std::vector<ObjectSource>& others = {}, std::string_view blocks = {});

} // namespace kv::test
