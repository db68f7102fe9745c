/*
 * Scans source text into blocks and compares a one-line summary of the result with the expected
 * kinds and line ranges. The scanner tests go through outline, which folds success and failure
 * into one string, so a table of cases can hold both. The last test leaves the scanner aside and
 * pins the table sizes and dump text of the block and script grammars.
 */
#include "compiler/block_grammar.h"
#include "compiler/block_scanner.h"
#include "compiler/script_grammar.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

// "kind:first-last" for each block, or "failed@line", with "long@line" for a word too long to scan.
std::string outline(std::string_view source)
{
    // Read only when SCN_SOURCE returns no blocks; on success its contents do not matter.
    ScnFailure failure;
    auto blocks = SCN_SOURCE(nullptr, source, &failure);
    if (!blocks)
        return fmt::format("{}@{}", failure.cause == ScnFailure::Cause::TokenTooLong ? "long" : "failed", failure.line);
    std::string text;
    for (const ScnBlock& block : *blocks)
        text += fmt::format("{}:{}-{} ", static_cast<int>(block.kind), block.first_line, block.last_line);
    return text;
}

TEST(BlockScanner, FindsEveryKindOfBlock)
{
    EXPECT_EQ(outline(R"(forward
global type w_main from window
end type
end forward

shared variables
int i
end variables
global type w_main from window
end type
global w_main w_main
type prototypes
end prototypes
type variables
end variables
forward prototypes
public function int f ()
end prototypes
public function int f ();if a then
end if
return 1
end function
private subroutine g ();end subroutine
on open;// end on
s = "end on" /* end on
*/
END ON)"),
        "0:1-4 1:6-8 3:9-10 2:11-11 7:12-13 8:14-15 9:16-18 5:19-22 6:23-23 4:24-27 ");
}

TEST(BlockScanner, KeepsCountOfLinesAndSaysWhereItFailed)
{
    const std::pair<std::string, std::string_view> cases[] = {
        {"on a;s = 'x&\r\ny' &\r\n+ 'z\xff'\r\nend on\r\n", "4:1-4 "},
        {"on a;s = 'unclosed\nend on\non b\nend on\n", "4:1-2 4:3-4 "},
        {"", "failed@1"},
        {"on a\nend on\n\non b\nx = 1\n", "failed@4"},
        {"on a\nend on x\n", "failed@2"},
        {"on a\nend on\n" + std::string(100, 'x') + " y\non b\nend on\n", "long@3"},
        {"on a\nx = 1\n\nint " + std::string(100, 'x') + "\nend on\n", "long@4"},
        {"on a\nx = '" + std::string(1000, 'x') + "'\nend on\n", "4:1-3 "},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(outline(source), expected) << source;
}

// The scanner's memory does not grow with the lines of a block, however many END they hold.
TEST(BlockScanner, TakesABlockOfAnyLength)
{
    std::string nested;
    for (int n = 0; n < 40000; ++n)
        nested += "if a then\n";
    for (int n = 0; n < 40000; ++n)
        nested += "end if\n";
    // The function takes 1 + 80000 + 1 lines and ends at 80002; the event starts on the next line
    // and ends at 80003 + 80000 + 1 = 160004.
    EXPECT_EQ(outline("function int f ();\n" + nested + "end function\non a\n" + nested + "end on\n"),
        "5:1-80002 4:80003-160004 ");
}

TEST(ParseTables, DumpShowsTheSizeOfEachGrammar)
{
    // In yacc-style tables yypact has one entry per parser state, so a grammar change that alters
    // the number of states shows up here.
    EXPECT_EQ(script_grammar.yypact.size(), 958U);
    EXPECT_EQ(block_grammar.yypact.size(), 122U);
    EXPECT_TRUE(gr_dump_tables(script_grammar).starts_with("yynprod     = 601\r\n"));
    EXPECT_TRUE(gr_dump_tables(block_grammar).ends_with("IDENTIFIER      \r\nMISC_TOKEN      \r\n"));
}

} // namespace
} // namespace kv
