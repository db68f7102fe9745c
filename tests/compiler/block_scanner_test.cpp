#include "compiler/block_grammar.h"
#include "compiler/block_scanner.h"
#include "compiler/script_grammar.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv {
namespace {

// "kind:first-last" for each block, or "failed@line".
std::string outline(std::string_view source)
{
    int failed_line = 0;
    auto blocks = SCN_SOURCE(nullptr, source, &failed_line);
    if (!blocks)
        return fmt::format("failed@{}", failed_line);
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
        {"on a\nend on\n" + std::string(100, 'x') + " y\non b\nend on\n", "failed@3"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(outline(source), expected) << source;
}

TEST(ParseTables, DumpShowsTheSizeOfEachGrammar)
{
    EXPECT_EQ(script_grammar.yypact.size(), 955U);
    EXPECT_EQ(block_grammar.yypact.size(), 147U);
    EXPECT_TRUE(gr_dump_tables(script_grammar).starts_with("yynprod     = 599\r\n"));
    EXPECT_TRUE(gr_dump_tables(block_grammar).ends_with("IDENTIFIER      \r\nMISC_TOKEN      \r\n"));
}

} // namespace
} // namespace kv
