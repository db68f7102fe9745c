/*
 * Compiles scripts against a small window and turns the outcome into short strings that tests can
 * compare. A fake driver answers the compiler's database requests from a FakeDbms, whose options
 * hand out its one session and count connects and releases. The WindowScripts constructor compiles
 * the application, the window and a user object once and resolves the window's class. Each later
 * compile clears the error list, runs the compiler and formats the messages, and listing then
 * decodes the code held by the open event.
 */
#include "compiler_fixture.h"

#include "objmgr/opcodes.h"
#include "objmgr/routines.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {

namespace {

constexpr std::string_view window_source = R"(forward
global type w_test from window
end type
type cb_1 from commandbutton within w_test
end type
end forward
global type w_test from window
end type
forward prototypes
public subroutine nothing ()
public function int by_ref (ref int n)
end prototypes
public subroutine nothing ();
end subroutine
public function int by_ref (ref int n);return n
end function
)";

constexpr std::string_view secret_functions = R"(type variables
private int hidden
end variables
private function int secret ();return 1
end function)";

// Carries a pointer back to the owning FakeDbms, since the driver entry is a plain function that
// receives only the session.
struct FakeDriverBlock final : DbiDriverBlock {
    FakeDbms* dbms = nullptr;
};

// Returns 0 even for a rejected statement; the failure is reported through the session by
// dbi_fail. The result is set to OK first because the answering branches are successes. Requests
// without a branch of their own get 1, or 0 if they are in denied.
int fake_driver(DbiSession* session)
{
    const FakeDbms& dbms = *static_cast<FakeDriverBlock&>(*session->driver_block).dbms;
    session->result = DBI_RESULT_OK;
    if (session->request == DBI_REQ_PARSE && session->sql_text.find("nonsense") != std::string::npos)
        dbi_fail(*session, "near nonsense");
    else if (session->request == DBI_REQ_DATE_STRING)
        dbi_answer<DBI_REQ_DATE_STRING>(*session, "{d}");
    else
        session->answer = DbiNumber{!dbms.denied.contains(session->request)};
    return 0;
}

std::string event_text(std::string_view body)
{
    return fmt::format("on open;{}\r\nend on", body);
}

} // namespace

FakeDbms::FakeDbms()
{
    auto block = std::make_unique<FakeDriverBlock>();
    // The block keeps this object's address, so a FakeDbms must stay where it was built for as
    // long as its session is used.
    block->dbms = this;
    session.driver_block = std::move(block);
    session.driver_entry = fake_driver;
}

CmOptions FakeDbms::options()
{
    // Both callbacks capture this, so the FakeDbms must outlive whatever holds the options; the
    // tests declare it first.
    auto connect = [this] {
        ++connects;
        return &session;
    };
    return {connect, [this] { ++releases; }};
}

WindowScripts::WindowScripts(CmOptions options)
    : fixture(std::move(options))
{
    const bool compiled = fixture.compile({application("", "long total"), {"w_test.srw", std::string(window_source)},
        user_object("u_secret", "nonvisualobject", secret_functions)});
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed
    // compile is recorded and the lookup below still runs.
    EXPECT_TRUE(compiled) << fixture.errors();
    ObGroup* group = fixture.group("w_test.srw");
    window = ob_resolve_class(fixture.context(), group, OB_TYPE_REFERENCE(fixture.context(), group, "w_test"));
}

std::string WindowScripts::messages(bool compiled)
{
    std::string text;
    for (const CmErrorEntry& error : CM_GET_ERROR_LIST(fixture.compiler()))
        text += fmt::format("{}C{:04}@{}", text.empty() ? "" : " ", error.number, error.line);
    // The flag and the list must agree: success with messages left over, or failure without one,
    // fails the test.
    EXPECT_EQ(compiled, text.empty());
    return text;
}

std::string WindowScripts::compile(std::string_view text)
{
    // messages lists whatever the list holds, so errors of an earlier script would otherwise be
    // reported again.
    CM_FREE_ERROR_LIST(fixture.compiler());
    return messages(CM_RUN_SCRIPT_COMPILER(fixture.compiler(), window.type(), window.group->index, text));
}

std::string WindowScripts::compile_body(std::string_view body)
{
    return compile(event_text(body));
}

std::string WindowScripts::check_body(std::string_view body)
{
    // This path also reports what the database rejects: "delete nonsense;" gives C0038 here but no
    // message through compile_body.
    CM_FREE_ERROR_LIST(fixture.compiler());
    return messages(CM_COMPILE_SCRIPT(fixture.compiler(), window.type(), window.group->index, event_text(body)));
}

const ObRoutine& WindowScripts::open_event()
{
    return *ob_get_routine_entry(*window.desc, ob_find_event_routine(*window.desc, "open"));
}

std::string WindowScripts::listing()
{
    const std::vector<std::uint16_t>& code = open_event().pcode.code;
    std::string text;
    // Code is a flat run of words, an opcode followed by its operands, so the inner loop has to
    // consume exactly the operand count or the next operand would be read as an opcode. Operands
    // print as signed: 0xFFFB appears as -5.
    for (std::size_t i = 0; i < code.size();) {
        const int opcode = code[i++];
        text += fmt::format("{}{}", text.empty() ? "" : "; ", RT_PCODE_NAME_INDEX(opcode).substr(3));
        for (int operand = 0; operand < RT_PCODE_ARGS_INDEX(opcode); ++operand)
            text += fmt::format(" {}", static_cast<std::int16_t>(code[i++]));
    }
    // Only the last return is cut. If none is found, rfind gives npos and the text stays whole.
    return text.substr(0, text.rfind("; RETURN 0 0"));
}

} // namespace kv::test
