// A new Gridform from a SELECT: the engine's source in the profile's look, loaded into the model, which then
// writes source that reads back to itself.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/source/new_source.h"
#include "painters/gridform/source_writer.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::test {
namespace {

// Builds models straight from a SELECT or a list of columns, without the New dialog, and checks
// the model, the style string and the source written from it. Every test gets its own context, and
// a session on a people table of three columns. The driver collects the message boxes that a
// failing build raises, which the tests either print or compare.
class NewSource : public testing::Test {
protected:
    // The members are initialised before this body runs, so the session is already open when the
    // table is made.
    NewSource() { database.run("create table people (id integer primary key, name varchar(20), born date)"); }

    TestDatabase database;
    DbiSessionPtr session = database.connect();
    DavPainterContext context;
    UiDriver ui;
};

TEST_F(NewSource, EachStyleBuildsAModelThatWritesItselfBack)
{
    struct Case {
        DavPresentation style;
        DavProcessing processing;
    };
    // All three builds go into the same context, so the count of 3 columns also shows that a build
    // replaces the earlier model: adding to it would give 6 the second time.
    for (const Case& c : {Case{DavPresentation::tabular, DavProcessing::form},
             Case{DavPresentation::freeform, DavProcessing::form}, Case{DavPresentation::grid, DavProcessing::grid}}) {
        ASSERT_TRUE(
            dav_new_from_sql(context, *session, "SELECT id, name,\nborn FROM people", static_cast<int>(c.style), {}))
            << static_cast<int>(c.style) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        EXPECT_EQ(context.model.processing, c.processing);
        EXPECT_EQ(context.model.table.columns.size(), 3U);
        // Only column objects are counted, as the list also holds other kinds, such as text.
        EXPECT_EQ(std::ranges::count(context.model.objects, DavObjectKind::Column, &DavDesignObject::kind), 3);
        EXPECT_TRUE(context.untitled());
        EXPECT_TRUE(context.model.modified);

        const std::string first = dav_gen_syntax(context.model);
        std::string error;
        const GfHandle compiled = GFCOMPILE(first, &error);
        ASSERT_TRUE(compiled) << error << "\n" << first;
        // Comparing the two texts catches a property that is written but lost when the source is
        // loaded again.
        EXPECT_EQ(dav_gen_syntax(dav_load_definition(*compiled)), first);
    }
}

TEST_F(NewSource, ALineCommentEndsAtItsLineAndNotAtTheStatementsEnd)
{
    // The first comment goes but its \r\n stays; the dashes within single or double quotes are
    // kept; the last comment runs to the end of the text.
    EXPECT_EQ(dav_without_line_comments("a -- one\r\nb '--' \"x--\" -- two"), "a \r\nb '--' \"x--\" ");
    // Cutting from the first -- to the end of the statement would lose name and the FROM clause,
    // so two columns show that the second line survived.
    ASSERT_TRUE(dav_new_from_sql(context, *session, "SELECT id, -- the key\nname FROM people -- all of them", 1, {}))
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(context.model.table.columns.size(), 2U);
}

TEST_F(NewSource, TheStyleStringCarriesTheLookAndAReportsUnits)
{
    const std::optional<std::string> tabular = PGFPREVIEWSTYLE(nullptr, 1, {});
    ASSERT_TRUE(tabular);
    EXPECT_TRUE(tabular->starts_with("style(type=tabular) text(color="));
    EXPECT_TRUE(tabular->ends_with("gridform(units=0 color=1073741824)"));
    // A negative number asks for the report form of a style: -3 gives the grid with report=yes,
    // and its units are 2 where the tabular form above has 0.
    const std::optional<std::string> report = PGFPREVIEWSTYLE(nullptr, -3, {});
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("style(type=grid report=yes)"), std::string::npos);
    EXPECT_NE(report->find("gridform(units=2 "), std::string::npos); // inches, as iMeasure defaults to
    EXPECT_NE(PGFPREVIEWSTYLE(nullptr, 2, {})->find("column(color="), std::string::npos);
}

TEST_F(NewSource, ADescribedSourceBuildsItsColumns)
{
    const std::vector<GfColumnDescription> columns{
        {.name = "code", .type = GfType::String, .length = 4}, {.name = "total", .type = GfType::Number}};
    // No session is passed: the names and types come from the list alone, hence a source kind of
    // none.
    ASSERT_TRUE(dav_new_from_desc(context, columns, 2, "", {}));
    ASSERT_EQ(context.model.table.columns.size(), 2U);
    EXPECT_EQ(context.model.table.columns[1].name, "total");
    EXPECT_EQ(context.model.table.source_kind, DavSourceKind::none);
}

TEST_F(NewSource, ABadStatementSaysSoAndLeavesTheModel)
{
    // A mark in the old model: had the failing build replaced the model, the mark would be gone.
    context.model.sparse_names = "kept";
    EXPECT_FALSE(dav_new_from_sql(context, *session, "SELECT nothing FROM nowhere", 1, {}));
    ASSERT_FALSE(ui.boxes().empty());
    // Only the fixed beginning is compared, as the quoted text after it is not the same on every
    // database.
    EXPECT_TRUE(ui.boxes().back().text.starts_with("Cannot create Gridform.\r\n\r\n'"));
    EXPECT_EQ(context.model.sparse_names, "kept");
}

} // namespace
} // namespace kv::test
