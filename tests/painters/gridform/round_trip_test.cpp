// A definition read into the painter's model and written back compiles, and reads and writes again to the same
// source: every kind of object, every edit style, groups, a graph, a crosstab and retained rows.
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/source_writer.h"
#include "sample_gridform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv {
namespace {

// Compiles a source, loads it into the painter's model and writes it back, and the tests compare
// the result of doing this once with that of doing it twice. The first pass may change the layout
// of hand-written source, so the comparison is between the first and second outputs, which must be
// equal. Since a value lost in the first pass would not show there, the tests also look for
// particular values in the model or in the text. The last test starts from a model built in code
// instead of a source.
std::string written(std::string_view source)
{
    std::string error;
    const GfHandle definition = GFCOMPILE(source, &error);
    EXPECT_TRUE(definition) << error << "\n" << source;
    // The expectation above does not end the function, so an empty string stands for failure.
    // Callers check the first result for it, as two failed passes would otherwise compare equal.
    if (!definition)
        return {};
    return dav_gen_syntax(dav_load_definition(*definition));
}

TEST(GridformRoundTrip, WritesWhatItReadsAndReadsWhatItWrote)
{
    const std::string first = written(everything);
    ASSERT_FALSE(first.empty());
    const std::string second = written(first);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.ends_with(")\r\n ")) << first.substr(first.size() - 20);

    // Quotes and tildes in what the user typed come back as they were.
    std::string error;
    // Reads the output of the second pass, so the values below have been through writing and
    // reading twice.
    const GfHandle reread = GFCOMPILE(second, &error);
    ASSERT_TRUE(reread) << error;
    const DavGridformModel model = dav_load_definition(*reread);
    EXPECT_EQ(model.print.document_name, "Orders \"all\"");
    EXPECT_EQ(model.find_name("scan")->blob.key_clause, "code = :code");
    EXPECT_EQ(model.table.columns[0].initial, "A\"1");
    // Takes the first text object in the model, found by its kind and not by a name.
    const auto text = std::ranges::find(model.objects, DavObjectKind::Text, &DavDesignObject::kind);
    EXPECT_EQ(text->text, "Orders \"today\" ~");
    // Graph attributes are pairs of name and value. The search compares both, so a right name with
    // a wrong value counts as missing.
    const DavAttributeList& graph = model.find_name("gr_amounts")->graph.attributes;
    for (const std::pair<std::string, std::string>& attribute :
        {std::pair<std::string, std::string>{"title", "By \"customer\""}, {"category.label", "Customer"},
            {"values.autoscale", "1"}, {"title.dispattr.font.face", "Arial"}, {"legend", "2"}})
        EXPECT_NE(std::ranges::find(graph, attribute), graph.end()) << attribute.first;
    EXPECT_EQ(model.table.groups.size(), 2U);
    EXPECT_EQ(model.table.groups[1].items, (std::vector<std::string>{"paid", "size"}));

    // A crosstab keeps its border and each of its columns its width, border, summaries and headings.
    const DavDesignObject& crosstab = *model.find_name("ct_sizes");
    EXPECT_EQ(crosstab.border, 2);
    ASSERT_EQ(crosstab.crosstab.entries.size(), 2U);
    // The second entry is the values column with settings of its own. The first entry has no
    // width, which must stay absent and not turn into a default.
    const DavCrosstabColumn& values = crosstab.crosstab.entries[1];
    for (const auto& [name, value] : {std::pair{"width", "60"}, {"border", "1"}, {"summaries", "sum(@col for all)"}})
        EXPECT_EQ(dav_attribute(values.cell, name), value) << name;
    // The heading keeps its quotes as part of the value, unlike the plain width and border above.
    EXPECT_EQ(dav_attribute(values.header, "header2"), "\"sum\"");
    EXPECT_EQ(dav_attribute(crosstab.crosstab.entries[0].cell, "width"), std::nullopt) << "none of its own";
    EXPECT_EQ(dav_attribute(crosstab.crosstab.entries[0].cell, "cursor"), "HyperLink!");
}

// The settings that only some presentation styles have.
TEST(GridformRoundTrip, KeepsTheSettingsOfEachPresentationStyle)
{
    constexpr std::string_view table = "table(column=(type=char(10) name=a dbname=\"a\") "
                                       "column=(type=number name=b dbname=\"b\"))\n";
    struct Case {
        std::string header;
        std::string objects;
        std::string expected; // in what is written
    };
    // Each expected text is in the form the writer uses, which need not be that of the header:
    // "crosstab.ignorenew=yes" is read without blanks and written with blanks around the equals
    // sign.
    const Case cases[] = {
        {"gridform(units=1 processing=2 label.name=\"Avery ~\"5160~\"\" label.width=200 label.height=100 "
         "label.rows=10 label.columns=3 label.columns.spacing=12 label.topdown=yes label.shape=oval)",
            "column(band=detail id=1 x=\"2\" y=\"2\" width=\"80\" height=\"16\")",
            "label.name=\"Avery ~\"5160~\"\" label.width=200 label.height=100 label.rows=10"},
        {"gridform(units=1 processing=1 grid.lines=2)",
            "column(band=detail id=2 x=\"2\" y=\"2\" width=\"80\" height=\"16\")", "grid.lines=2 "},
        {"gridform(units=1 processing=1 selected.mouse=no)",
            "column(band=detail id=2 x=\"2\" y=\"2\" width=\"80\" height=\"16\")", "selected.mouse=no "},
        {"gridform(units=1 rows_per_detail=2)",
            "column(band=detail id=1 name=a_1 x=\"2\" y=\"2\" width=\"80\" height=\"16\" row_in_detail=1)\n"
            "column(band=detail id=1 name=a_2 x=\"90\" y=\"2\" width=\"80\" height=\"16\" row_in_detail=2)",
            "row_in_detail=2 "},
        {"gridform(units=1 processing=4 crosstab.ignorenew=yes)",
            "crosstab(band=foreground crosstabonly=yes columns=\"a\" rows=\"b\" values=\"count(a for crosstab)\")",
            " crosstab.ignorenew = yes "},
    };
    for (const Case& c : cases) {
        // The cases share the detail band and the table with columns a and b, so they differ in
        // the header and the objects alone.
        const std::string source = "release 3;\n" + c.header + "\ndetail(height=24)\n" + std::string(table) + c.objects;
        const std::string first = written(source);
        ASSERT_FALSE(first.empty()) << source;
        EXPECT_EQ(written(first), first);
        // Equal passes do not show that a setting was read at all: one dropped in the first pass
        // is missing from both outputs. Hence the search for its text.
        EXPECT_NE(first.find(c.expected), std::string::npos) << first;
    }
}

TEST(GridformRoundTrip, ThousandColumnsSaveAndReadBack)
{
    std::string source = "release 3; gridform(units=1) detail(height=24)\ntable(";
    std::string objects;
    for (int column = 1; column <= 1000; ++column) {
        source +=
            "column=(type=char(10) name=c" + std::to_string(column) + " dbname=\"t.c" + std::to_string(column) + "\") ";
        // Positions and tab order grow with the column number: column 1000 gets x 60000 and tab
        // sequence 10000.
        objects += "column(band=detail id=" + std::to_string(column) + " x=\"" + std::to_string(column * 60)
            + "\" y=\"2\" width=\"56\" height=\"18\" tabsequence=" + std::to_string(column * 10) + ")\n";
    }
    source += ")\n" + objects;
    const std::string first = written(source);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(written(first), first);
    // The last column's position is beyond the range of a signed 16-bit number, so this shows that
    // it was neither cut off nor wrapped.
    EXPECT_NE(first.find("x=\"60000\""), std::string::npos);
}

TEST(GridformRoundTrip, EscapesEveryQuotedValue)
{
    // A tilde goes before each quote and each tilde. Escaping the quotes alone would leave a tilde
    // in the text to be read as the start of an escape.
    EXPECT_EQ(dav_quote_string("a\"b~c"), "a~\"b~~c");
    DavGridformModel model;
    model.detail.height = 40;
    // The quotes and tildes are set directly in the model, so the writer alone is responsible for
    // escaping them in each place: database name, initial value, update table, sort expression,
    // font face, accelerator.
    model.table.columns.push_back({.length = 10, .name = "n", .db_name = "t.\"n\"", .initial = "~"});
    model.table.update_table = "o~wner.t\"";
    model.table.updates_allowed = true;
    model.table.sort = std::vector<DavSortItem>{{"n + \"!\"", 'd'}};
    DavDesignObject column{.kind = DavObjectKind::Column};
    column.font.face = "Odd \"Face\"";
    column.column.accelerator = '"';
    column.column.style_word = 1;
    // The column is added before the text, and the checks below rely on that order when they take
    // the first and last object read back.
    model.add(column);
    // Line breaks and the tab are kept, while the characters 0x13, 0x7F and 0x07 are dropped
    // without a replacement, so "and", " no" and " bell" close up to "and no bell".
    model.add({.kind = DavObjectKind::Text, .text = "Two\r\nlines\tand\x13 no\x7F bell\x07"});
    std::string error;
    // Compiling is a check in itself: one unescaped quote would end its value early and break the
    // source.
    const GfHandle compiled = GFCOMPILE(dav_gen_syntax(model), &error);
    ASSERT_TRUE(compiled) << error << "\n" << dav_gen_syntax(model);
    const DavGridformModel back = dav_load_definition(*compiled);
    EXPECT_EQ(back.table.columns[0].db_name, "t.\"n\"");
    EXPECT_EQ(back.table.columns[0].initial, "~");
    EXPECT_EQ(back.table.update_table, "o~wner.t\"");
    ASSERT_EQ(back.table.sort->size(), 1U);
    EXPECT_EQ(back.table.sort->front().expression, "n + \"!\"");
    EXPECT_EQ(back.objects.front().font.face, "Odd \"Face\"");
    EXPECT_EQ(back.objects.front().column.accelerator, '"');
    EXPECT_EQ(back.objects.back().text, "Two\r\nlines\tand no bell") << "characters that are no text are left out";
}

} // namespace
} // namespace kv
