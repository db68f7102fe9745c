// The painters' texts are formatted as printf would, and never read past their arguments.
#include "frame/services.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Where printf itself would be undefined, the table fixes the result: a %s with no argument left
// gives nothing, a %d given text gives 0, and a lone % at the end is dropped, so "100%" becomes
// "100".
TEST(TextFormat, FormatsAsPrintfWould)
{
    struct Case {
        std::string_view pattern;
        std::string expected;
        std::vector<SysTextArg> arguments;
    };
    const Case cases[] = {
        {"'%s' is an invalid object name.", "'w 1' is an invalid object name.", {"w 1"}},
        {"Open of %s %s failed.", "Open of Window w_main failed.", {"Window", "w_main"}},
        {"%d rows, %ld bytes, %u%%", "-3 rows, 70000 bytes, 5%", {-3, 70000L, 5}},
        {"[%5s][%-4d][%03i][%x]", "[   ab][7   ][009][ff]", {"ab", 7, 9, 255}},
        {"%.3s", "abc", {"abcdef"}},
        {"%s and %s", "one and ", {"one"}},
        {"%d", "0", {"text"}},
        {"100%", "100", {}},
    };
    for (const Case& c : cases) {
        std::string text;
        // A braced argument list has its length fixed in the source, so each count needs a call of
        // its own. The default branch passes four arguments; a case with five would need another
        // branch, or its last argument would be left out.
        switch (c.arguments.size()) {
        case 0:
            text = sys_format_text(c.pattern);
            break;
        case 1:
            text = sys_format_text(c.pattern, {c.arguments[0]});
            break;
        case 2:
            text = sys_format_text(c.pattern, {c.arguments[0], c.arguments[1]});
            break;
        case 3:
            text = sys_format_text(c.pattern, {c.arguments[0], c.arguments[1], c.arguments[2]});
            break;
        default:
            text = sys_format_text(c.pattern, {c.arguments[0], c.arguments[1], c.arguments[2], c.arguments[3]});
        }
        EXPECT_EQ(text, c.expected) << c.pattern;
    }
}

} // namespace
} // namespace kv
