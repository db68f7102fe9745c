// Every kind of style goes into the catalog table and comes back as it was, on each DBMS; storing a changed
// style replaces its rows.
#include "dbi/edit_style.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "painters/shared/edit_styles/edit_style_forms.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Runs once per DBMS, on a database and a session of its own. The database is declared first
// because the session is opened from it.
class CatalogStore : public testing::TestWithParam<Dbms> {
protected:
    TestDatabase database{GetParam()};
    DbiSessionPtr session = database.dialog_connect();
};

TEST_P(CatalogStore, EachKindReadsBackAsItWasStored)
{
    // Each entry sets a different kind bit, from 0x1 to 0x20, and most add an option bit of that
    // kind. In values a tab parts the shown text from the stored one and "/" parts the pairs; the
    // check style has no closing "/", and must come back without one.
    const DavEditStyleBlock styles[] = {
        {.flags = 0x1 | dav_edit::lower | dav_edit::code_table,
            .values = "Yes\tY/No\tN/",
            .format = "!!",
            .focus_rectangle = true,
            .limit = 12,
            .accelerator = 'q'},
        {.flags = 0x2 | dav_list::sorted, .values = "Red\tR/Blue\tB/", .limit = 4},
        {.flags = 0x4 | dav_check::three_states, .values = "Paid\tY/Paid\tN/Paid\t?"},
        {.flags = 0x8 | dav_radio::three_d, .values = "One\t1/Two\t2/", .limit = 2},
        {.flags = 0x10 | dav_gridform::allow_edit,
            .drop_down_name = "d_states",
            .display_column = "name",
            .data_column = "code",
            .drop_down_width = 150,
            .limit = 3},
        {.flags = 0x20 | dav_mask::spin,
            .spin_range = "1~9",
            .format = "##",
            .limit = 2,
            .data_type = DavMaskType::Number},
    };
    int number = 0;
    for (const DavEditStyleBlock& style : styles) {
        // Names run from style_1 in the order of the table, so style_2, which is replaced below,
        // is the list style with two pairs.
        const std::string name = "style_" + std::to_string(++number);
        // The last argument is true for a name that is not stored yet and false below, where
        // style_2 already has rows.
        std::vector<DbiAttrEntry> rows = dav_catalog_rows(style, name, true);
        DBI_EDITUPDATE(*session, rows);
        // Stops here on a failed store, so that the database's error text is reported instead of a
        // missing style.
        ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
        const std::optional<DavEditStyleBlock> back = DBI_EDITSTYLEINFO(*session, name);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->flags, style.flags) << name;
        EXPECT_EQ(back->values, style.values) << name;
        EXPECT_EQ(back->format, style.format) << name;
        EXPECT_EQ(back->limit, style.limit) << name;
        EXPECT_EQ(back->spin_range, style.spin_range) << name;
        EXPECT_EQ(back->display_column, style.display_column) << name;
    }

    // A changed style with fewer rows leaves none of its old ones behind.
    DavEditStyleBlock shorter{.flags = 0x2, .values = "Only\tO/"};
    std::vector<DbiAttrEntry> rows = dav_catalog_rows(shorter, "style_2", false);
    DBI_EDITUPDATE(*session, rows);
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    EXPECT_EQ(DBI_EDITSTYLEINFO(*session, "style_2")->values, "Only\tO/");
    // The rows are counted in the table itself, since a leftover row might not show in the style
    // read back.
    EXPECT_EQ(database.rows("select count(*) from kvcatedt where kve_name = 'style_2'"), std::vector<std::string>{"3"});
}

// The empty first argument leaves the test names without a prefix; the DBMS becomes their ending.
INSTANTIATE_TEST_SUITE_P(, CatalogStore, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
