// What the tree lists of a library: objects by kind and name, each with its own source's comment.
#include "library/library.h"
#include "painters/library/entry_listing.h"
#include "platform/kernel/file.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct Stored {
    std::string entry;
    std::string comment;
};

// Makes a library holding just the given entries. Each has a single byte as its content, since the
// listing is tested on names and comments.
std::string make_library(std::string_view name, const std::vector<Stored>& stored)
{
    const std::string path = scratch_path(name);
    // Entries from an earlier run must not mix with the new ones.
    delete_file(path);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(LMI_CREATE_LIBRARY(path), LmiResult::ok);
    LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read_write);
    for (const Stored& entry : stored)
        EXPECT_EQ(lmi_store_entry(*library, entry.entry, Bytes{'x'}, entry.comment), LmiResult::ok);
    // Closed before the path is handed out, because the listing opens the file for itself.
    LMI_CLOSE_LIBRARY(library);
    return path;
}

// Makes a line such as "d_emp.gfo|employees" of each entry, or "d_emp.gfo" without comments. The
// suffix is the one shown, which can differ from the stored one.
std::vector<std::string> shown(const std::vector<PlListedEntry>& listed, bool with_comments = true)
{
    std::vector<std::string> lines;
    for (const PlListedEntry& entry : listed)
        lines.push_back(entry.name + "." + entry.shown_suffix + (with_comments ? "|" + entry.comment : ""));
    return lines;
}

// Fourteen entries that list as eight lines. A source gives its comment to the object of the same
// name and has no line of its own, but q_x, which is a source alone, shows as q_x.qry. The name
// w_ab begins with w_a, so a search by prefix would give w_a the wrong comment. Of the
// application's entries, app.apl is the one listed.
const std::vector<Stored> mixed = {
    {"w_main.win", ""},
    {"w_main.srw", "main window"},
    {"d_emp.gfo", ""},
    {"d_emp.srd", "employees"},
    {"q_x.srq", "query x"},
    {"w_a.win", ""}, // its source is gone
    {"w_ab.win", ""},
    {"w_ab.srw", "not w_a's"},
    {"s_rec.str", ""},
    {"s_rec.srs", "record"},
    {"app.pra", ""},
    {"app.apl", ""},
    {"app.sra", "the application"},
    {"logo.bmp", "a picture"},
};

TEST(LibraryListing, ShowsObjectsByKindWithTheCommentOfTheirOwnSource)
{
    // The first letters of the suffixes run a, b, g, q, s, w, and names are in order within one
    // letter. The picture's own comment is not shown.
    const auto listed = pl_list_library(make_library("listing_mixed.kvl", mixed), {});
    ASSERT_TRUE(listed);
    // Entries of other kinds are ordered by the first letter of their suffix too, and have no source.
    EXPECT_EQ(shown(*listed),
        (std::vector<std::string>{"app.apl|the application", "logo.bmp|", "d_emp.gfo|employees", "q_x.qry|query x",
            "s_rec.str|record", "w_a.win|", "w_ab.win|not w_a's", "w_main.win|main window"}));
}

TEST(LibraryListing, OrdersNamesIgnoringCaseAndFindsSourcesInAnyCase)
{
    // By plain character codes W_b would come before w_a. W_A.SRW serves w_a.WIN, and each name
    // keeps its stored spelling. As a signed character \xE9 is -23, below the 98 of the b in bmp.
    const auto listed = pl_list_library(make_library("listing_case.kvl",
                                            {{"W_b.win", ""}, {"w_C.win", ""}, {"w_a.WIN", ""}, {"W_A.SRW", "a"},
                                                {"w_c.srw", "c"}, {"pic.bmp", ""}, {"odd.\xE9t", ""}}),
        {});
    ASSERT_TRUE(listed);
    // A suffix's first letter orders as a signed character: one outside ASCII comes before all others.
    EXPECT_EQ(
        shown(*listed), (std::vector<std::string>{"odd.\xE9t|", "pic.bmp|", "w_a.WIN|a", "W_b.win|", "w_C.win|c"}));
}

TEST(LibraryListing, FiltersByKindAndByIncludeName)
{
    const std::string library = make_library("listing_filter.kvl", mixed);
    struct Case {
        PlIncludeFilter filter;
        std::vector<std::string> names;
    };
    // A new filter lets all the sample's kinds through; each flag turned off removes one, here q_x
    // and app.
    PlIncludeFilter no_queries;
    no_queries.queries = false;
    no_queries.applications = false;
    PlIncludeFilter windows_only;
    windows_only.name = "w_a*";
    PlIncludeFilter one_letter;
    // The question mark stands for exactly one character, so w_a fits and w_ab does not.
    one_letter.name = "w_?";
    const Case cases[] = {
        {no_queries, {"logo.bmp", "d_emp.gfo", "s_rec.str", "w_a.win", "w_ab.win", "w_main.win"}},
        {windows_only, {"w_a.win", "w_ab.win"}},
        {one_letter, {"w_a.win"}},
    };
    for (const Case& c : cases) {
        const auto listed = pl_list_library(library, c.filter);
        ASSERT_TRUE(listed);
        EXPECT_EQ(shown(*listed, false), c.names) << c.filter.name;
    }
}

TEST(LibraryListing, TakesAnIncludeNameLiterallyApartFromItsWildcards)
{
    // The dollar sign is escaped, or it would mean the end of the text in the pattern. The star
    // becomes ".*", and the closing part accepts any suffix.
    EXPECT_EQ(pl_include_pattern("w_$x*"), "^w_\\$x.*\\..*$");
    const auto listed = pl_list_library(
        make_library("listing_dollar.kvl", {{"w_$x.win", ""}, {"w_ax.win", ""}}), PlIncludeFilter{.name = "w_$x"});
    ASSERT_TRUE(listed);
    EXPECT_EQ(shown(*listed, false), std::vector<std::string>{"w_$x.win"});
}

TEST(LibraryListing, FailsForAFileThatIsNoLibrary)
{
    const std::string path = scratch_path("listing_not_a_library.kvl");
    // The file exists, so it is its content that makes the listing fail. Failure is a result
    // without a value, not an empty list.
    write_whole_file(path, "plain text");
    EXPECT_FALSE(pl_list_library(path, {}));
}

} // namespace
} // namespace kv::test
