// The painter's preview runs the current source after a change, or the stored image, in place of its
// sheet; what it cannot run it names.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/registry.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/entries/preview_entry.h"
#include "painters/gridform/library_entries.h"
#include "painters/preview/preview.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "sample_gridform.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct Opened {
    int mode = 0;
    PgftPreviewRequest request;
};
Opened opened;

// The signature must match what the registry calls. The request arrives as an untyped pointer and
// is copied, so the tests can look at it after the call has returned.
HWND record_preview(HWND, int mode, LPARAM, const void* request, SysPainterContext&)
{
    opened = {mode, *static_cast<const PgftPreviewRequest*>(request)};
    return {};
}

class PreviewEntry : public testing::Test {
protected:
    PreviewEntry()
    {
        sys_register_painter_entry({"PGFT_CREATETOGGLE", record_preview});
        environment.connection = std::make_unique<DbiSession>();
        std::string error;
        const GfHandle compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        context.model = dav_load_definition(*compiled);
        // The record is shared by the tests, so it is emptied here. A request left from an earlier
        // test could otherwise satisfy a check when no preview was started.
        opened = {};
    }
    // The registry outlives the fixture, so the recording entry has to be taken out again.
    ~PreviewEntry() override { sys_clear_painter_registry(); }

    UiDriver ui;
    SysPainterContext environment;
    DavPainterContext context;
};

TEST_F(PreviewEntry, AnUntitledDefinitionRunsFromItsSource)
{
    dav_preview_definition(context, environment);
    EXPECT_EQ(opened.mode, static_cast<int>(PgftPreviewMode::in_place));
    EXPECT_EQ(opened.request.flags, dav_preview_flags | dav_preview_retrieves);
    EXPECT_EQ(opened.request.title, "(untitled)");
    ASSERT_TRUE(opened.request.definition);
    EXPECT_EQ(opened.request.definition->table.last_column(), 10);
}

TEST_F(PreviewEntry, ASavedUnchangedObjectRunsItsImageAndAReportSaysSo)
{
    const DavObjectName name{scratch_path("app.kvl"), "d_orders"};
    LMI_CREATE_LIBRARY(name.library);
    ASSERT_TRUE(dav_save_definition(context.model, name, {}));
    // The context must carry the name as well: saving alone does not tell the preview which stored
    // entry to run.
    context.object_name = name;
    context.mode = DavPainterMode::report;
    dav_preview_definition(context, environment);
    EXPECT_EQ(opened.request.title, "d_orders");
    EXPECT_EQ(opened.request.flags, dav_report_preview_flags | dav_preview_retrieves);
    EXPECT_TRUE(opened.request.definition);

    // A change moves the preview from the stored image to the current source, and the title shows
    // which one ran: "d_orders" before, "d_orders.srd" after.
    context.model.modified = true;
    dav_preview_definition(context, environment);
    EXPECT_EQ(opened.request.title, "d_orders.srd");
}

TEST_F(PreviewEntry, WhatDoesNotCompileIsNamed)
{
    // The spaces make the name unfit for the written source, so compiling fails. The box then
    // names the object by its title, and the recorded definition stays empty as the constructor
    // left it.
    context.model.objects.front().name = "not a name";
    dav_preview_definition(context, environment);
    EXPECT_FALSE(opened.request.definition);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Unable to run '(untitled)'.");
}

TEST(PreviewObjects, ListsTheGridformAndItsNamedObjects)
{
    UiDriver ui;
    const std::string library = scratch_path("objects.kvl");
    LMI_CREATE_LIBRARY(library);
    std::string error;
    // The three text names differ in form: obj_1 is the prefix with a number and is left out of
    // the list, while obj_a and object1 are listed.
    const GfHandle compiled = GFCOMPILE(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(10) name=a dbname="a"))
text(band=detail name=obj_1 text="x" x="1" y="1" width="10" height="10")
text(band=detail name=obj_a text="y" x="1" y="1" width="10" height="10")
text(band=detail name=object1 text="z" x="1" y="1" width="10" height="10"))",
        &error);
    ASSERT_TRUE(compiled) << error;
    ASSERT_TRUE(GFSAVELIBRARY(*compiled, library, "d_list.gfo"));
    RegisterClass({.lpfnWndProc = DefWindowProc, .lpszClassName = "objects_parent"});
    const HWND parent = CreateWindow("objects_parent", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, {});
    const std::string libraries[] = {library};
    const std::optional<std::string> text = PGFPREVIEWOBJECTS(parent, libraries, "d_list");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("gridform\t"));
    // The line break before and the tab after tie the search to a whole name at the start of a
    // line.
    EXPECT_EQ(text->find("\nobj_1\t"), std::string::npos);
    EXPECT_NE(text->find("\nobj_a\t"), std::string::npos);
    EXPECT_NE(text->find("\nobject1\t"), std::string::npos);
    EXPECT_FALSE(PGFPREVIEWOBJECTS(parent, libraries, "d_missing"));
    DestroyWindow(parent);
}

} // namespace
} // namespace kv::test
