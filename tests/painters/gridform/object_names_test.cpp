// Object names: the rules for a valid name, and renaming that keeps names unique.
#include "painters/gridform/object_names.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Checks the rules for object names against a model that holds one or two text objects: which
// spellings are valid, when a name counts as taken, and how a rename stores its result. Validity
// and use are separate questions, and the last argument of dav_name_is_valid adds the second. A
// further test covers which strings count as a bare comment.
TEST(ObjectNames, FollowTheIdentifierRules)
{
    DavGridformModel model;
    model.add({.kind = DavObjectKind::Text, .name = "t_title"});
    struct Case {
        std::string text;
        bool valid;
    };
    for (const Case& c : std::initializer_list<Case>{{"amount", true}, {"Amount_2$", true}, {"2amount", false},
             {"_amount", false}, {"am-ount", false}, {"Column", false}, {"GRIDFORM", false},
             {std::string(40, 'a'), true}, {std::string(41, 'a'), false}, {"", false}}) {
        EXPECT_EQ(dav_name_is_valid(model, c.text, false), c.valid) << c.text;
    }
    EXPECT_TRUE(dav_name_is_valid(model, "T_Title", false));
    // The model holds "t_title", so the same spelling passes with the flag off and fails with it
    // on.
    EXPECT_FALSE(dav_name_is_valid(model, "T_Title", true)); // in use, whatever the case
}

TEST(ObjectNames, ARenameToAnotherObjectsNameFails)
{
    DavGridformModel model;
    const int first = model.add({.kind = DavObjectKind::Text, .name = "t_one"}).id;
    const int second = model.add({.kind = DavObjectKind::Text, .name = "t_two"}).id;
    EXPECT_FALSE(dav_name_set(model, *model.find(second), "T_ONE"));
    EXPECT_EQ(model.find(first)->name, "t_one");
    EXPECT_EQ(model.find(second)->name, "t_two");
    // Setting the name an object already has reports false and leaves the model unmodified.
    EXPECT_FALSE(dav_name_set(model, *model.find(second), "T_Two")); // the same name in other case
    EXPECT_FALSE(model.modified);
    EXPECT_TRUE(dav_name_set(model, *model.find(second), "T_Three"));
    EXPECT_EQ(model.find(second)->name, "t_three");
    // An empty name clears the old one here, although dav_name_is_valid refuses "".
    EXPECT_TRUE(dav_name_set(model, *model.find(second), ""));
    EXPECT_EQ(model.find(second)->name, "");
    EXPECT_TRUE(model.modified);
}

TEST(ObjectNames, AloneACommentIsNoExpression)
{
    EXPECT_TRUE(dav_is_comment("/* amount */"));
    EXPECT_TRUE(dav_is_comment("/* */"));
    EXPECT_FALSE(dav_is_comment("/**/"));
    EXPECT_FALSE(dav_is_comment("amount /* x */ + 1"));
}

} // namespace
} // namespace kv
