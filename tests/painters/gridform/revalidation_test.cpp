// When the table's columns change, columns follow their new numbers or go, and expressions that no longer
// verify are commented out or dropped with a warning.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/revalidation.h"
#include "sample_gridform.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::test {
namespace {

TEST(Revalidation, ColumnsFollowAndStaleExpressionsAreCommentedOut)
{
    UiDriver ui;
    std::string error;
    const GfHandle compiled = GFCOMPILE(everything, &error);
    ASSERT_TRUE(compiled) << error;
    DavGridformModel model = dav_load_definition(*compiled);
    // The table loses "amount" (index 6) and gains nothing; the later columns move up.
    model.table.columns.erase(model.table.columns.begin() + 6);
    std::vector<int> new_index{0, 1, 2, 3, 4, 5, -1, 6, 7};
    model.find(model.find_name("grand_total")->id)->expression = "/* sum(amount for all) */";

    dav_revalidate_definition(model, new_index, {}, "Gridform");

    EXPECT_FALSE(model.find_name("amount"));
    EXPECT_EQ(model.find_name("tax")->column.column_number, 7);
    EXPECT_EQ(model.find_name("customer_total")->expression, "/* sum(amount for group 1) */");
    EXPECT_EQ(model.find_name("grand_total")->expression, "/* sum(amount for all) */"); // not wrapped twice
    EXPECT_EQ(model.table.filter, "/* amount > 0 */");
    ASSERT_TRUE(model.table.sort);
    ASSERT_EQ(model.table.sort->size(), 1U);
    EXPECT_EQ(model.table.sort->front().expression, "customer");

    std::vector<std::string> texts;
    for (const ShownBox& box : ui.boxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Compute expression: 'sum(amount for group 1)' is no longer valid.",
            "Filter expression: 'amount > 0' is no longer valid.", "Sort specification has been changed."}));
}

} // namespace
} // namespace kv::test
