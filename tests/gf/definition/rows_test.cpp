// Items and rows.
#include "gf/definition/row_store.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace kv {
namespace {

TEST(GridformRow, KeepsTheFirstOriginalOfEachColumn)
{
    // The texts have 40, 14 and 15 characters, so the item is replaced by shorter and then
    // slightly longer ones while the first original has to stay readable.
    const std::string long_text(40, 'x');
    GfRow row(2);
    row.put(1, GfItem(long_text));
    row.edit(1, GfItem("fourteen chars"), false);
    row.edit(1, GfItem("fifteen chars.."), false);
    EXPECT_EQ(row.original(1).text(), long_text);
    EXPECT_EQ(row.item(1).text(), "fifteen chars..");
    // The last argument of edit says whether the column is a key; it was false so far, so
    // key_changed is still unset.
    EXPECT_FALSE(row.key_changed || row.is_item_modified(2));

    // Column 2 was never given a value, so its original is null, yet the column counts as
    // modified.
    row.edit(2, GfItem(2.5), true);
    EXPECT_TRUE(row.key_changed && row.is_item_modified(2) && row.original(2).is_null());
    // Reading past the row's two columns gives a null item.
    EXPECT_TRUE(row.item(3).is_null());
}

TEST(GridformRow, KeepsNoOriginalsWhileNew)
{
    GfRow row(1);
    row.is_new = true;
    // The edit names a key column, but for a new row only modified is set: there is no earlier
    // value to keep or key to compare.
    row.edit(1, GfItem(1.0), true);
    EXPECT_TRUE(row.modified);
    EXPECT_FALSE(row.key_changed || row.is_item_modified(1));
}

// A store hands out its rows' items from blocks; rows that leave it, in any order, keep theirs.
TEST(GridformRowStore, RowsKeepTheirItemsAfterTheStoreThatMadeThemIsGone)
{
    constexpr int rows = 20'000; // some blocks' worth
    GfRows kept;
    {
        GfRowStore store;
        for (int number = 0; number < rows; ++number) {
            GfRow row = store.make_row(3);
            row.put(1, GfItem(static_cast<double>(number)));
            row.put(2, GfItem("a text longer than an item holds, " + std::to_string(number)));
            (number % 2 == 0 ? store.primary : kept).push_back(std::move(row));
        }
        // The fixed seed makes every run shuffle alike. The store then drops half of its rows
        // while still alive, and the rest when its scope ends.
        std::ranges::shuffle(kept, std::mt19937(7));
        store.primary.resize(rows / 4);
    }
    std::ranges::sort(kept, {}, [](const GfRow& row) { return row.item(1).number(); });
    for (int index = 0; index < rows / 2; ++index) {
        // Once sorted, the kept rows are the odd numbers in order: index 3 holds 7.
        const int number = 2 * index + 1;
        ASSERT_EQ(kept[index].item(1).number(), number);
        ASSERT_EQ(kept[index].item(2).text(), "a text longer than an item holds, " + std::to_string(number));
        // Column 3 was never written, so a row from the store has to start with null items.
        ASSERT_TRUE(kept[index].item(3).is_null());
    }
    kept.erase(kept.begin(), kept.begin() + rows / 4);
    // With the first 5000 rows gone, the front is the one at index 5000, which holds 10001.
    EXPECT_EQ(kept.front().item(1).number(), rows / 2 + 1);
}

// Long texts that a store places in its blocks live as long as whatever item holds them, wherever it went: rows
// kept after the store, items copied out of rows, and texts replaced by edits.
TEST(GridformRowStore, TextsInItsBlocksOutliveTheStoreAndTheirRows)
{
    constexpr int rows = 30'000; // some blocks' worth of texts
    const auto text_of = [](int number) {
        // The length includes the stem: number 8 takes 16 and gives "8:" followed by 14 times the
        // letter i. The longest stem, "29999:", has 6 characters, so the subtraction cannot go
        // below zero.
        constexpr int lengths[] = {15, 16, 17, 31, 1024, 1025, 5000};
        const std::string stem = std::to_string(number) + ':';
        return stem
            + std::string(lengths[number % std::size(lengths)] - stem.size(), static_cast<char>('a' + number % 26));
    };
    GfRows kept;
    std::vector<GfItem> copies;
    {
        GfRowStore store;
        for (int number = 0; number < rows; ++number) {
            GfRow row = store.make_row(2);
            row.put(1, GfItem(static_cast<double>(number)));
            row.put(2, store.make_text(text_of(number)));
            // A copied item shares no row with its source afterwards. Copies are taken before the
            // edit below, so they must go on showing the first text even where the row's is
            // replaced.
            if (number % 3 == 0)
                copies.push_back(row.item(2));
            if (number % 5 == 0)
                row.edit(2, store.make_text("replaced " + text_of(number)), false);
            (number % 2 == 0 ? store.primary : kept).push_back(std::move(row));
        }
        std::ranges::shuffle(kept, std::mt19937(11));
        store.primary.resize(rows / 8);
    }
    std::ranges::sort(kept, {}, [](const GfRow& row) { return row.item(1).number(); });
    for (int index = 0; index < rows / 2; ++index) {
        const int number = 2 * index + 1;
        const GfRow& row = kept[index];
        ASSERT_EQ(row.item(2).text(), (number % 5 == 0 ? "replaced " : "") + text_of(number)) << number;
        // original answers with the current item where nothing was edited, so one expectation
        // covers both kinds of rows.
        ASSERT_EQ(row.original(2).text(), text_of(number)) << number;
    }
    // Now the store and all its rows are gone, and the copies alone keep their texts alive. Copy
    // number index was taken from row 3 * index.
    kept.clear();
    for (size_t index = 0; index < copies.size(); ++index)
        ASSERT_EQ(copies[index].text(), text_of(static_cast<int>(index) * 3));
    EXPECT_EQ(GfRowStore().make_text("short").text(), "short");
}

// A buffer of some megabytes has storage of its own; its rows survive growing, inserting near the top, moving the
// buffer and shrinking it back into the heap.
TEST(GridformRowStore, ALargeBufferKeepsItsRowsAsItGrowsAndShrinks)
{
    constexpr int rows = 200'000;
    GfRowStore store;
    for (int number = 0; number < rows; ++number)
        store.append_row(2).put(1, GfItem(static_cast<double>(number)));
    store.primary.insert(store.primary.begin(), store.make_row(2));
    store.primary.front().put(1, GfItem(-1.0));
    GfRows moved = std::move(store.primary);
    ASSERT_EQ(moved.size(), rows + 1u);
    // The row inserted in front holds -1, so each number sits one place later: index 0 has -1 and
    // index 200000 has 199999.
    for (int index = 0; index <= rows; ++index)
        ASSERT_EQ(moved[index].item(1).number(), index - 1);
    // Ten rows remain, holding -1 to 8, which is few enough to leave the large storage when the
    // buffer shrinks.
    moved.erase(moved.begin() + 10, moved.end());
    moved.shrink_to_fit();
    EXPECT_EQ(moved.back().item(1).number(), 8);
    store.primary.swap(moved);
    store.clear();
    EXPECT_TRUE(store.primary.empty());
}

// Whatever a store's rows came to hold, clearing it frees them, and a row that has left it keeps its items; a store
// whose rows all stayed lets their blocks go whole, mapped regions too.
TEST(GridformRowStore, ClearingFreesWhatItsRowsHoldAndSparesRowsThatLeft)
{
    constexpr int rows = 60'000; // past the blocks taken from the heap
    const auto text_of = [](int number) { return "a text longer than an item, " + std::to_string(number); };
    enum class Change { none, kept_out, given_heap_text, given_long_text, given_original, made_apart };
    for (const Change change : {Change::none, Change::kept_out, Change::given_heap_text, Change::given_long_text,
             Change::given_original, Change::made_apart}) {
        // Measured anew for each change, so that storage left over by one case is not counted
        // against the next.
        const size_t mapped_before = mapped_row_storage();
        std::optional<GfRow> kept;
        {
            GfRowStore store;
            // The second round fills a store that has been cleared, so clearing must leave it fit
            // for use and not only empty.
            for (int round = 0; round < 2; ++round) {
                for (int number = 0; number < rows; ++number) {
                    GfRow& row = store.append_row(3);
                    row.emplace(1, static_cast<double>(number));
                    store.put_text(row, 2, text_of(number));
                }
                GfRow& middle = store.primary[rows / 2];
                if (change == Change::kept_out) {
                    // The row is moved out before its emptied place is erased. In the second
                    // round, emplace first destroys the row kept from the first, whose store has
                    // been cleared since.
                    kept.emplace(std::move(middle));
                    store.primary.erase(store.primary.begin() + rows / 2);
                } else if (change == Change::given_heap_text) {
                    middle.put(3, GfItem(std::string(40, 'h')));
                } else if (change == Change::given_long_text) {
                    store.put_text(middle, 3, std::string(5000, 'l')); // too long for a block
                    EXPECT_EQ(middle.item(3).text(), std::string(5000, 'l'));
                } else if (change == Change::given_original) {
                    // Column 2 becomes a number, but its text lives on as the original and has to
                    // be freed with the row.
                    middle.edit(2, GfItem(1.0), false);
                } else if (change == Change::made_apart) {
                    // This row comes from the store but never enters its buffer, so clear does not
                    // see it and must not take its items.
                    kept.emplace(store.make_row(3));
                    store.put_text(*kept, 2, text_of(-1));
                }
                EXPECT_GT(mapped_row_storage(), mapped_before);
                store.clear();
                EXPECT_TRUE(store.primary.empty());
                // Only here can all mapped storage be expected back at once; in the other cases
                // the count is checked when both the store and the kept row are gone.
                if (change == Change::none)
                    EXPECT_EQ(mapped_row_storage(), mapped_before);
            }
            GfRow& last = store.append_row(3);
            store.put_text(last, 2, text_of(7));
            EXPECT_EQ(store.primary.back().item(2).text(), text_of(7));
        }
        if (kept) {
            const int number = change == Change::made_apart ? -1 : rows / 2;
            EXPECT_EQ(kept->item(2).text(), text_of(number)) << static_cast<int>(change);
        }
        // The kept row may be the last to hold on to a block, so it has to go before the storage
        // is counted.
        kept.reset();
        EXPECT_EQ(mapped_row_storage(), mapped_before) << static_cast<int>(change);
    }
}

TEST(GridformRowStore, ARowWiderThanABlockHasItsOwnItems)
{
    GfRowStore store;
    GfRow narrow = store.make_row(1);
    GfRow wide = store.make_row(10'000);
    // Columns count from 1, so this is the wide row's last item. The narrow row is written
    // afterwards and both are read back, which would show items that overlap.
    wide.put(10'000, GfItem(std::string(100, 'w')));
    narrow.put(1, GfItem(1.0));
    EXPECT_EQ(wide.item(10'000).text(), std::string(100, 'w'));
    EXPECT_EQ(narrow.item(1).number(), 1.0);
    EXPECT_EQ(store.make_row(0).column_count(), 0);
}

} // namespace
} // namespace kv
