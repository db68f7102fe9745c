// Save asks for a name through the environment's Save dialog when the object has none, and saves a named
// object under its name without asking.
#include "frame/objects/dialog_fixture.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/entries/object_dialogs.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "sample_gridform.h"

namespace kv::test {
namespace {

class GridformSave : public DialogFixture {
protected:
    GridformSave()
    {
        library = make_library("orders.kvl", {});
        set_search_path({library});
        std::string error;
        const GfHandle compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        painter.model = dav_load_definition(*compiled);
        painter.model.modified = true;
    }

    std::string library;
    DavPainterContext painter;
};

TEST_F(GridformSave, AnUntitledObjectIsNamedInTheSaveDialog)
{
    bool saved = false;
    ui.start([&] { saved = dav_save(painter, context, false); });
    ASSERT_TRUE(wait_for("Save Gridform"));
    ui.type("d_orders");
    ui.press('L', with_alt);
    ui.type(library);
    ui.screenshot("gridform_save_dialog", GetActiveWindow());
    if (ui.is_running())
        ui.click(item(IDOK));
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(saved);
    ASSERT_TRUE(painter.object_name);
    EXPECT_EQ(painter.object_name->text(), library + "(d_orders)");
    EXPECT_TRUE(has_entry(library, "d_orders.srd"));
    EXPECT_TRUE(has_entry(library, "d_orders.gfo"));
    EXPECT_FALSE(painter.model.modified);
    EXPECT_EQ(dav_sheet_title(painter), "Gridform - d_orders");

    // Named, it is saved again without a dialog.
    painter.model.modified = true;
    EXPECT_TRUE(dav_save(painter, context, false));
    EXPECT_FALSE(painter.model.modified);
}

} // namespace
} // namespace kv::test
