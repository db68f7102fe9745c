// The Gridforms that the painters' dialogs embed each compile, with the columns that the dialogs address.
#include "frame/services.h"
#include "gf/definition/dialog_library.h"
#include "gf/definition/instance.h"
#include "painters/shared/edit_styles/edit_style_texts.h"

#include <map>

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(DialogGridforms, EachCompilesWithTheColumnsItsDialogReads)
{
    const std::map<std::string_view, int> columns{
        {"codetbl", 2}, {"column_fields", 6}, {"modify_result_set", 5}, {"sort_expr", 2}, {"groupby_expr", 1}};
    ASSERT_EQ(gf_dialog_gridform_names().size(), columns.size());
    for (const auto& [name, count] : columns) {
        const GfHandle definition = gf_load_dialog_gridform(name);
        ASSERT_TRUE(definition) << name << ": " << gf_dialog_gridform_error(name);
        EXPECT_EQ(definition->table.last_column(), count) << name;
    }
    EXPECT_FALSE(gf_load_dialog_gridform("no_such_object"));
}

// Each dialog's Help finds its section of the reference.
TEST(StyleDialogHelp, EveryKeywordHasAPage)
{
    for (const std::string_view keyword :
        {dav_text::help_check_box, dav_text::help_radio_buttons, dav_text::help_list_box,
            dav_text::help_drop_down_gridform, dav_text::help_edit, dav_text::help_edit_mask}) {
        EXPECT_NE(sys_help_page(keyword).find("edit-styles.md#"), std::string::npos) << keyword;
    }
}

} // namespace
} // namespace kv
