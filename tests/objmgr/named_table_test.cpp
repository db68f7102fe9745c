// The named table: indexes, addresses and the order of names stay as declared, however the table grows
// and whenever it is first searched.
#include "objmgr/named_table.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv {
namespace {

using Table = ObNamedTable<std::string>;

// Every entry of every name, in chain order, as reference and next_reference give them.
std::vector<std::vector<int>> chains(const Table& table, const std::vector<std::string>& names)
{
    std::vector<std::vector<int>> result;
    for (const std::string& name : names) {
        std::vector<int>& chain = result.emplace_back();
        for (int index = table.reference(name); index != not_found; index = table.next_reference(index))
            chain.push_back(index);
    }
    return result;
}

enum class Step { Declare, DupDeclare, Remove, Rename };

struct Edit {
    Step step;
    std::string name;
    int index = 0;
};

// A table searched after every step and one searched only at the end answer alike.
TEST(NamedTable, NamesFoundAlikeWhetherSearchedEarlyOrLate)
{
    // Declaring and renaming search the table, so they come after the steps that only add and remove.
    const std::vector<Edit> edits = {
        {Step::DupDeclare, "a"},
        {Step::DupDeclare, "b"},
        {Step::DupDeclare, "a"},
        {Step::DupDeclare, "c"},
        {Step::Remove, "", 0},
        {Step::DupDeclare, "a"},
        {Step::DupDeclare, "b"},
        {Step::Remove, "", 2},
        {Step::Declare, "b"},
        {Step::Declare, "d"},
        {Step::Rename, "a", 1},
        {Step::Rename, "c", 3},
        {Step::DupDeclare, "a"},
    };
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    for (std::size_t searched_from = 0; searched_from <= edits.size(); ++searched_from) {
        Table early;
        Table late;
        for (std::size_t step = 0; step < edits.size(); ++step) {
            for (Table* table : {&early, &late}) {
                const Edit& edit = edits[step];
                if (edit.step == Step::DupDeclare)
                    (*table)[table->dup_declare(edit.name)] = edit.name;
                else if (edit.step == Step::Declare)
                    table->declare(edit.name);
                else if (edit.step == Step::Remove)
                    table->remove(edit.index);
                else if (edit.step == Step::Rename)
                    table->rename(edit.index, edit.name);
            }
            if (step >= searched_from)
                chains(early, names);
        }
        EXPECT_EQ(chains(early, names), chains(late, names)) << "searched from step " << searched_from;
    }
    // Renaming puts an entry last among its new namesakes, and removing takes it out of the chains.
    Table table;
    table.dup_declare("x");
    table.dup_declare("y");
    table.dup_declare("x");
    table.rename(0, "y");
    table.remove(2);
    EXPECT_EQ(chains(table, {"x", "y"}), (std::vector<std::vector<int>>{{}, {1, 0}}));
    EXPECT_FALSE(table.in_use(2));
    EXPECT_EQ(table.size(), 3);
}

TEST(NamedTable, EntriesKeepTheirPlacesAsTheTableGrows)
{
    for (const std::size_t reserved : {0, 1, 5, 8, 100}) {
        Table table;
        table.reserve(reserved);
        std::vector<const std::string*> places;
        for (int index = 0; index < 300; ++index) {
            const int made = table.dup_declare("n" + std::to_string(index % 7));
            ASSERT_EQ(made, index);
            table[made] = std::to_string(index);
            places.push_back(&table[made]);
        }
        for (int index = 0; index < 300; ++index) {
            EXPECT_EQ(&table[index], places[static_cast<std::size_t>(index)]);
            EXPECT_EQ(table[index], std::to_string(index));
        }
        EXPECT_EQ(std::ranges::count_if(table, [](const Table::Entry& entry) { return entry.name == "n3"; }), 43);
        const auto last = std::ranges::find(table, 299, &Table::Entry::index);
        EXPECT_EQ(last - table.begin(), 299) << reserved;
    }
}

TEST(NamedTable, CopiesAndMovesKeyTheirOwnNames)
{
    Table original;
    original.dup_declare("one");
    original.dup_declare("two");
    original.dup_declare("one");
    EXPECT_EQ(original.reference("one"), 0);

    Table copy = original;
    original.rename(0, "zero");
    EXPECT_EQ(copy.reference("one"), 0);
    EXPECT_EQ(copy.next_reference(0), 2);
    EXPECT_EQ(original.reference("one"), 2);

    Table unsearched;
    unsearched.dup_declare("p");
    unsearched.dup_declare("p");
    Table moved = std::move(unsearched);
    Table copied = moved;
    moved.clear();
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(moved.reference("p"), not_found);
    EXPECT_EQ(chains(copied, {"p"}), (std::vector<std::vector<int>>{{0, 1}}));
}

} // namespace
} // namespace kv
