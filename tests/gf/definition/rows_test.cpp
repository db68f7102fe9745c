// Items and rows.
#include "gf/definition/row_store.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(GridformRow, KeepsTheFirstOriginalOfEachColumn)
{
    const std::string long_text(40, 'x');
    GfRow row(2);
    row.put(1, GfItem(long_text));
    row.edit(1, GfItem("fourteen chars"), false);
    row.edit(1, GfItem("fifteen chars.."), false);
    EXPECT_EQ(row.original(1).text(), long_text);
    EXPECT_EQ(row.item(1).text(), "fifteen chars..");
    EXPECT_FALSE(row.key_changed || row.is_item_modified(2));

    row.edit(2, GfItem(2.5), true);
    EXPECT_TRUE(row.key_changed && row.is_item_modified(2) && row.original(2).is_null());
    EXPECT_TRUE(row.item(3).is_null());
}

TEST(GridformRow, KeepsNoOriginalsWhileNew)
{
    GfRow row(1);
    row.is_new = true;
    row.edit(1, GfItem(1.0), true);
    EXPECT_TRUE(row.modified);
    EXPECT_FALSE(row.key_changed || row.is_item_modified(1));
}

} // namespace
} // namespace kv
