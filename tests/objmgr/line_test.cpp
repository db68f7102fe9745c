// A trunk of lines keeps every class where it was put, across its blocks, and a line reads its stretch of the
// trunk nearest first, whatever is added after it.
#include "objmgr/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <span>
#include <vector>

namespace kv {
namespace {

// Every length is checked against a plain vector built in the expected order, so size, indexing,
// reversal, subspan and first have one reference to agree with.
TEST(LineTrunk, LinesReadTheirStretchNearestFirstAcrossBlocksAsTheTrunkGrows)
{
    // Sized once and never resized, so the address of each element stays valid and identifies one
    // place in the trunk.
    std::vector<ObTypeDesc> descs(300);
    const auto generation = [&](std::size_t place) { return ObClass{nullptr, &descs[place]}; };
    auto trunk = std::make_shared<ObLineTrunk>();
    trunk->push_back(generation(0));
    const ObLine root(trunk, 1);
    // Taken while the trunk holds a single class. The 299 additions that follow must leave this
    // reference pointing at the same object.
    const ObClass& held = root.front();
    for (std::size_t place = 1; place < descs.size(); ++place)
        trunk->push_back(generation(place));
    EXPECT_EQ(&held, &root.front()) << "a class moved as the trunk grew";

    // Length 1 halves to 0, so it also covers a subspan that drops nothing and a first that takes
    // nothing.
    for (const std::size_t length : {1, 7, 8, 9, 23, 24, 25, 120, 300}) {
        const ObLine line(trunk, length);
        ASSERT_EQ(line.size(), length);
        std::vector<ObClass> expected;
        // Testing before decrementing lets an unsigned place reach 0 without wrapping: length 7
        // gives places 6 down to 0.
        for (std::size_t place = length; place-- > 0;)
            expected.push_back(generation(place));
        EXPECT_TRUE(std::ranges::equal(line, expected)) << length;
        EXPECT_TRUE(std::ranges::equal(line | std::views::reverse, expected | std::views::reverse)) << length;
        EXPECT_EQ(line.back(), generation(0));
        EXPECT_EQ(line[length - 1], generation(0));
        EXPECT_TRUE(std::ranges::equal(line.subspan(length / 2), std::span(expected).subspan(length / 2))) << length;
        EXPECT_TRUE(std::ranges::equal(line.first(length / 2), std::span(expected).first(length / 2))) << length;
    }
    // Dropping the nearest 20 of 120 leaves places 99 down to 0, which is the line of length 100.
    EXPECT_EQ(ObLine(trunk, 120).subspan(20), ObLine(trunk, 100).view());
    const ObLine copied(trunk->copy_of_start(100, 0), 100);
    EXPECT_TRUE(std::ranges::equal(copied, ObLine(trunk, 100)));
    // The classes were just found equal, so view equality depends on which trunk is viewed as well
    // as on the contents.
    EXPECT_NE(copied.view(), ObLine(trunk, 100).view()) << "a copy is a line of its own";
}

TEST(LineTrunk, ACopyOfTheStartTakesItsClassesAndGroupsAndNoMore)
{
    std::vector<ObTypeDesc> descs(20);
    ObLineTrunk trunk;
    for (std::size_t place = 0; place < descs.size(); ++place) {
        trunk.push_back({nullptr, &descs[place]});
        // Twenty additions cycle through 0 to 6, so thirteen are repeats and seven groups remain.
        trunk.add_group(static_cast<ObGroupIndex>(place % 7));
    }
    ASSERT_EQ(trunk.groups().size(), 7U);
    const std::shared_ptr<ObLineTrunk> copy = trunk.copy_of_start(12, 4);
    ASSERT_EQ(copy->size(), 12U);
    EXPECT_TRUE(std::ranges::equal(ObLine(copy, 12), ObLineView(&trunk, 0, 12)));
    EXPECT_EQ(copy->groups().size(), 4U);
    EXPECT_TRUE(copy->groups().has(3, 0, 4));
    EXPECT_FALSE(copy->groups().has(4, 0, 4));
    // Ranges exclude their end: group 3 sits at place 3, so 0 to 4 finds it while 0 to 3 and 4 to
    // 7 do not.
    EXPECT_FALSE(trunk.groups().has(3, 0, 3));
    EXPECT_FALSE(trunk.groups().has(3, 4, 7));
    // This lands at place 7, after the seven groups, so only a range reaching past 7 sees it, and
    // the empty range 8 to 8 sees nothing.
    trunk.add_group(no_group);
    EXPECT_FALSE(trunk.groups().has_invalid(0, 7));
    EXPECT_TRUE(trunk.groups().has_invalid(5, 8));
    EXPECT_FALSE(trunk.groups().has_invalid(8, 8));
}

// A list keeps each group once at the place it was first added, whether it is short and searched or long and
// looked up.
TEST(LineTrunk, AGroupListFindsEachGroupAtItsFirstPlace)
{
    ObGroupList groups;
    std::vector<ObGroupIndex> first_added;
    for (int step = 0; step < 60; ++step) {
        // 7 and 31 share no factor, so steps 0 to 30 add 31 different groups and steps 31 to 59
        // only repeat them. 31 itself never occurs, which makes it a sure miss below.
        const auto index = static_cast<ObGroupIndex>((step * 7) % 31);
        groups.add(index);
        if (std::ranges::find(first_added, index) == first_added.end())
            first_added.push_back(index);
        ASSERT_EQ(groups.size(), first_added.size()) << step;
        for (std::size_t place = 0; place < first_added.size(); ++place) {
            EXPECT_EQ(groups[place], first_added[place]);
            EXPECT_TRUE(groups.has(first_added[place], place, place + 1)) << step << " " << place;
            EXPECT_FALSE(groups.has(first_added[place], place + 1, groups.size())) << step << " " << place;
        }
        EXPECT_FALSE(groups.has(31, 0, groups.size()));
    }
}

} // namespace
} // namespace kv
