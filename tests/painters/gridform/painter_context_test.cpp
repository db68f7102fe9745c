// The sheet's title, and the question whether to save before the sheet closes.
#include "painters/gridform/painter_context.h"
#include "platform/user/message_box.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Checks the sheet title made from mode and object name, and the question put before closing.
// dav_ask_to_save returns true when the close must stop, and it calls the save function when the
// answer is Yes.
TEST(PainterContext, TitlesTheSheetByTheEntry)
{
    DavPainterContext context;
    EXPECT_EQ(dav_sheet_title(context), "Gridform - (untitled)");
    context.object_name = dav_split_object_name("/apps/app.kvl(D_Emp_List)");
    EXPECT_EQ(dav_sheet_title(context), "Gridform - d_emp_list");
    context.mode = DavPainterMode::report;
    EXPECT_EQ(dav_sheet_title(context), "Report - d_emp_list");
    // Without the closing parenthesis the split yields no name.
    EXPECT_FALSE(dav_split_object_name("/apps/app.kvl(d_emp"));
}

TEST(PainterContext, AsksToSaveOnlyWhatChangedOrWasNeverSaved)
{
    UiDriver ui;
    DavPainterContext context;
    context.object_name = DavObjectName{"app.kvl", "d_emp"};
    int saves = 0;
    // Succeeds on the first call and fails on later ones, so the two IDYES cases differ: the first
    // saves and lets the close go on, the second fails to save and stops it.
    const auto save = [&] { return ++saves == 1; };
    EXPECT_FALSE(dav_ask_to_save(context, save));
    EXPECT_TRUE(ui.boxes().empty());

    context.model.modified = true;
    struct Case {
        int answer;
        bool stops;
        int saves;
    };
    for (const Case& c : {Case{IDNO, false, 0}, Case{IDCANCEL, true, 0}, Case{IDYES, false, 1}, Case{IDYES, true, 2}}) {
        ui.answer_box(c.answer);
        EXPECT_EQ(dav_ask_to_save(context, save), c.stops) << c.answer;
        EXPECT_EQ(saves, c.saves);
    }
    EXPECT_EQ(ui.boxes().back().text, "Save changes to\r\napp.kvl(d_emp)?");

    // An object without a name is asked about even when nothing is modified.
    context.model.modified = false;
    context.object_name.reset();
    ui.answer_box(IDNO);
    EXPECT_FALSE(dav_ask_to_save(context, save));
    EXPECT_EQ(ui.boxes().back().text, "Save changes to\r\n(untitled)?");
}

} // namespace
} // namespace kv::test
