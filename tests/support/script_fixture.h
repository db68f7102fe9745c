// Compiles object sources given as strings, and runs them.
//
//     ScriptFixture app;
//     ASSERT_TRUE(app.compile({application("total = twice(21)", "long total"),
//         global_function("long twice (long n)", "return 2 * n")})) << app.errors();
//     ASSERT_TRUE(app.run());
//     EXPECT_EQ(app.global_text("total"), "42");
//
// Built-ins and windows are there when the test program has registered them with the interpreter.
#pragma once

#include "compiler/compiler.h"
#include "interp/runtime.h"
#include "objmgr/context.h"

namespace kv::test {

struct ObjectSource {
    std::string entry; // "w_main.srw"
    std::string text;
};

// The application "app" with the standard globals (sqlca, sqlda, sqlsa, error, message). `globals` are
// declarations, one a line; `blocks` are further sections, functions and events of the object.
ObjectSource application(std::string_view open_script, std::string_view globals = {}, std::string_view blocks = {});
// `head` is like "long twice (long n)", or without a type for a subroutine.
ObjectSource global_function(std::string_view head, std::string_view body);
// A structure, from the declarations of its fields.
ObjectSource structure(std::string_view name, std::string_view fields);
// A user object without a window, from its further sections, functions and events.
ObjectSource user_object(std::string_view name, std::string_view ancestor, std::string_view blocks);
// Global functions over values of one type, named after `name`: `pass_dec (decimal v)` returns v, `put_dec
// (ref decimal v, decimal w)` stores w into v, and `long low_dec (decimal v, long n)` returns n when it is
// under 2 and n + n otherwise, two returns that write their number into the call's cell while that still
// holds v.
std::vector<ObjectSource> value_kind_functions(std::string_view type, std::string_view name);

// "null", "true", "1.5", "1996-02-29", "{1, 2}"; an enumerated value as its number, and an object as
// "object" or "invalid".
std::string value_text(ObContext& context, const OtValue& value);

class ScriptFixture {
public:
    // Embedded SQL needs options that lend a session.
    explicit ScriptFixture(CmOptions options = {});
    ~ScriptFixture();

    // The order does not matter, and a later call adds or replaces objects. A ".sra" entry becomes the
    // application. The groups stay in memory until they are saved.
    bool compile(const std::vector<ObjectSource>& sources);
    // The messages of the last compile, one a line: "app.sra:41: C0015: Undefined variable: x".
    const std::string& errors() const { return errors_; }
    // Writes every group to the library and forgets it, so that what follows works on the stored form.
    bool save_and_reload();

    // Starts a run and creates the application object.
    bool start();
    // Fires the application's open event, after start() unless that was called. False when a runtime
    // error or a failed statement stopped it. The run lasts until stop(), so its globals can be read.
    bool run();
    void stop();

    // Null when there is no such global variable.
    OtValue* global(std::string_view name);
    std::string global_text(std::string_view name);

    ObContext& context() { return *context_; }
    CmContext& compiler() { return *compiler_; }
    RtContext& runtime() { return *run_; }
    const std::string& library() const { return library_; }
    // Of a compiled source entry, or null.
    ObGroup* group(std::string_view entry);

private:
    void open_context();
    bool declare_types(const ObjectSource& source);
    void compile_one(const ObjectSource& source, CmCompilePass pass);

    CmOptions options_;
    std::string library_;
    std::string application_name_;
    std::vector<std::string> entries_;
    std::string errors_;
    std::unique_ptr<ObContext> context_;
    CmContextPtr compiler_;
    std::unique_ptr<RtContext> run_;
    bool running_ = false;
};

// Runs a script as the application's open event and answers the text of its global `result`, which has
// the given type; or else the compiler's messages, or "stopped".
std::string script_result(std::string_view type, std::string_view script, std::vector<ObjectSource> others = {});

} // namespace kv::test
