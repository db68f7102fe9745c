// Code tables as text, and each kind of style as catalog rows that the catalog's reader turns back into the
// same style.
#include "dbi/edit_style.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "painters/shared/edit_styles/edit_style_forms.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Each entry is written as display, tab, data and a closing slash, so a slash inside either part
// is doubled to tell it from a separator: "a/b" with "1" becomes "a//b", tab, "1/". The reader
// must undo the doubling, or one entry would come back as two.
TEST(CodeTableText, ReadsWhatItWrites)
{
    const std::vector<DavCodeEntry> entries{{"a/b", "1"}, {"c", "x/y"}, {"plain", "plain"}};
    const std::string text = dav_code_table_text(entries);
    EXPECT_EQ(text, "a//b\t1/c\tx//y/plain\tplain/");
    const std::vector<DavCodeEntry> back = dav_read_code_table(text);
    ASSERT_EQ(back.size(), 3U);
    EXPECT_EQ(back[0].display, "a/b");
    EXPECT_EQ(back[1].data, "x/y");

    struct Case {
        std::string_view text;
        std::vector<std::string> displays;
    };
    // A last entry without its closing slash still counts, an entry without a tab still gives its
    // display value, and empty text gives no entries rather than one empty entry.
    for (const Case& c : std::initializer_list<Case>{
             {"/one\t1/two\t2", {"one", "two"}}, // a slash at the very start is skipped
             {"only", {"only"}},
             {"", {}},
         }) {
        std::vector<std::string> displays;
        for (const DavCodeEntry& entry : dav_read_code_table(c.text))
            displays.push_back(entry.display);
        EXPECT_EQ(displays, c.displays) << c.text;
    }
}

TEST(CheckBoxText, KeepsALeadingSlashOfItsLabel)
{
    // The label is repeated before each value, and unlike a code table the text has no slash after
    // the last one.
    EXPECT_EQ(dav_check_box_text("Paid", {"Y", "N"}), "Paid\tY/Paid\tN");
    // The reader skips a slash at the very start, so a label that begins with one gets a blank put
    // before it. The blank stays when the text is read back, which is why the display is " /x" and
    // not "/x".
    const std::string text = dav_check_box_text("/x", {"1", "0"});
    EXPECT_EQ(dav_read_code_table(text).front().display, " /x");
}

// Each kind through the catalog's own reader. The reader's view of an unset field is the empty one.
TEST(CatalogRows, DecodeToTheSameStyle)
{
    // One style for each kind bit from 0x1 to 0x20. Fields a style leaves out keep their defaults
    // and are compared as well, so a value that strays from one kind's fields into another's shows
    // up.
    const DavEditStyleBlock styles[] = {
        {.flags = 0x1 | dav_edit::upper | dav_edit::code_table,
            .values = "Yes\tY/No\tN/",
            .format = "!!",
            .focus_rectangle = true,
            .limit = 12,
            .accelerator = 'q'},
        {.flags = 0x2 | dav_list::sorted, .values = "Red\tR/Blue\tB/", .limit = 4, .accelerator = 'c'},
        {.flags = 0x4 | dav_check::three_states, .values = "Paid\tY/Paid\tN/Paid\t?"},
        {.flags = 0x8 | dav_radio::three_d, .values = "One\t1/Two\t2/", .limit = 2},
        {.flags = 0x10 | dav_gridform::allow_edit,
            .drop_down_name = "d_states",
            .display_column = "name",
            .data_column = "code",
            .drop_down_width = 150,
            .limit = 3,
            .accelerator = 's'},
        {.flags = 0x20 | dav_mask::spin | dav_mask::code_table,
            .values = "Low\tL/High\tH/",
            .spin_range = "1~9",
            .format = "XX",
            .focus_rectangle = true,
            .limit = 2,
            .accelerator = 'm',
            .data_type = DavMaskType::Number},
    };
    for (const DavEditStyleBlock& style : styles) {
        DbiSession session;
        // This session is not connected to a database, so the rows must be in its hash before the
        // reader asks for the style.
        session.editstyle_hash.emplace();
        for (DbiAttrEntry& row : dav_catalog_rows(style, "s", true))
            session.editstyle_hash->emplace(row.name, row);
        const std::optional<DavEditStyleBlock> back = DBI_EDITSTYLEINFO(session, "s");
        // Stops here when the reader finds no style, since the lines below dereference the result.
        // The flags in the message tell which kind failed.
        ASSERT_TRUE(back) << style.flags;
        EXPECT_EQ(back->flags, style.flags);
        EXPECT_EQ(back->values, style.values) << style.flags;
        EXPECT_EQ(back->format, style.format) << style.flags;
        EXPECT_EQ(back->limit, style.limit) << style.flags;
        EXPECT_EQ(back->accelerator, style.accelerator) << style.flags;
        EXPECT_EQ(back->drop_down_name, style.drop_down_name);
        EXPECT_EQ(back->display_column, style.display_column);
        EXPECT_EQ(back->data_column, style.data_column);
        EXPECT_EQ(back->drop_down_width, style.drop_down_width);
        EXPECT_EQ(back->spin_range, style.spin_range);
    }
}

} // namespace
} // namespace kv
