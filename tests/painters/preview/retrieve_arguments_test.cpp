/*
 * Checks how one line of typed text becomes typed retrieval arguments, and how tildes and quotes
 * are escaped in quoted text.
 */
#include "gf/definition/item.h"
#include "painters/preview/preview_sheet.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(RetrieveArguments, TakeStringsNumbersAndDatesOrNothingAtAll)
{
    const std::optional<GfRetrievalArguments> arguments =
        pgft_parse_retrieve_arguments("'north' 42.5 10:30 1994-02-04 11:00 1994-02-03");
    // Six words give five arguments, because 1994-02-04 and the 11:00 after it join into one
    // DateTime.
    ASSERT_TRUE(arguments);
    ASSERT_EQ(arguments->size(), 5u);
    const GfType kinds[] = {GfType::String, GfType::Number, GfType::Time, GfType::DateTime, GfType::Date};
    for (std::size_t index = 0; index < arguments->size(); ++index)
        EXPECT_EQ((*arguments)[index].type, kinds[index]) << index;

    for (const std::string_view refused : {"'a' name", "1994-02-30", "'a', 'b'", "-1"})
        EXPECT_FALSE(pgft_parse_retrieve_arguments(refused)) << refused;
    EXPECT_FALSE(pgft_parse_retrieve_arguments(std::nullopt));
    // Empty text is a valid list of no arguments, unlike nullopt, which gives no list.
    EXPECT_EQ(pgft_parse_retrieve_arguments("")->size(), 0u);
}

TEST(ModifyTexts, QuoteTildesAndQuotes)
{
    EXPECT_EQ(pgft_quoted(R"(a "b" ~c)"), R"(a ~"b~" ~~c)");
}

} // namespace
} // namespace kv::test
