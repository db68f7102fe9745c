// The stored p-code, where its exact form matters.
#include "compiler_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(Code, IsTypedAndConstantsAreFolded)
{
    // The locals i, n and r take slots 0, 1 and 2. Jump targets are byte offsets, two bytes to a
    // code word: in the for loop the setup takes 8 words, so the step starts at 16, the test at 28
    // and the code after the loop at 48. The operand of a CNV instruction is the depth of the
    // value it converts, 1 being the top of the stack. "i += r" cannot use an ADDASSIGN on the
    // int, since the sum is made as a float and narrowed afterwards.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"n = i + i",
            "PUSH_LOCAL_VAR 1; PUSH_LOCAL_VAR 0; PUSH_LOCAL_VAR 0; CNV_INT_TO_LONG 1; CNV_INT_TO_LONG 2; ADD_LONG; "
            "ASSIGN_LONG"},
        {"i = -5", "PUSH_LOCAL_VAR 0; PUSH_CONST_LONG -5 -1; CNV_LONG_TO_INT 1; ASSIGN_INT"},
        {"r = 1 + -2e0",
            "PUSH_LOCAL_VAR 2; PUSH_CONST_FLOAT 16256 0; PUSH_CONST_FLOAT -16384 0; ADD_FLOAT; ASSIGN_FLOAT"},
        {"n += i", "PUSH_LOCAL_VAR 1; PUSH_LOCAL_VAR 0; CNV_INT_TO_LONG 1; ADDASSIGN_LONG"},
        {"i += r",
            "PUSH_LOCAL_VAR 0; PUSH_LOCAL_VAR 2; DUP_STACKED_LVALUE 2; CNV_INT_TO_FLOAT 2; ADD_FLOAT; "
            "CNV_FLOAT_TO_INT 1; ASSIGN_INT"},
        {"total++; total--", "PUSH_LOCAL_GLOBREF 3; INCR_LONG; PUSH_LOCAL_GLOBREF 3; DECR_LONG"},
        {"by_ref(i)", "PUSH_LOCAL_VAR 0; PUSH_THIS; DOTFUNCCALL 7 -32767; LVALUE_EXPR"},
        {"window w; w_test t; w = t; t = w",
            "PUSH_LOCAL_VAR 3; PUSH_LOCAL_VAR 4; ASSIGN_OBJECT; PUSH_LOCAL_VAR 4; PUSH_LOCAL_VAR 3; ASSIGN_ANCESTOR"},
        {"for n = 9 to 1 step -1; next",
            "PUSH_LOCAL_VAR 1; PUSH_CONST_LONG 9 0; ASSIGN_LONG; JUMP 28; PUSH_LOCAL_VAR 1; PUSH_CONST_LONG -1 -1; "
            "ADDASSIGN_LONG; PUSH_CONST_LONG 1 0; PUSH_LOCAL_VAR 1; LE_LONG; JUMPFALSE 48; JUMP 16"},
    };
    WindowScripts scripts;
    for (const auto& [body, expected] : cases) {
        ASSERT_EQ(scripts.compile_body("int i; long n; real r; " + std::string(body)), "") << body;
        EXPECT_EQ(scripts.listing(), expected) << body;
    }
}

TEST(Code, LinesPointAtTheirFirstInstruction)
{
    WindowScripts scripts;
    // Folding shortens the push of 1 after the line of 2 has been entered.
    ASSERT_EQ(scripts.compile_body("double d = 5 / 2\nd = 1 / &\n2\n\nd++; for d = 1 to 2\nnext"), "");
    std::vector<std::pair<int, int>> lines;
    for (const ObLineEntry& entry : scripts.open_event().pcode.lines)
        lines.emplace_back(entry.line, entry.offset);
    EXPECT_EQ(lines, (decltype(lines){{2, 0}, {3, 8}, {5, 16}, {6, 62}}));
}

} // namespace
} // namespace kv::test
