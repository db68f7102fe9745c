// Compiling source, of this release and the first, and writing it again.
#include "definition_fixture.h"
#include "gf/definition/data.h"
#include "gf/definition/dialog_library.h"
#include "gf/definition/release1.h"
#include "support/script_fixture.h"

namespace kv::test {
namespace {

const std::string table =
    "release 3;\ntable(column=(type=number name=n dbname=\"n\") column=(type=char(5) name=s dbname=\"s\"))\n";
// Begins and ends with a blank, so it can directly follow an attribute's value and precede the
// closing parenthesis. Its 34 characters count in expected error positions: after the 11 of
// "column(id=3" the parenthesis falls on column 46.
const std::string box = R"( x="0" y="0" height="9" width="9" )";

TEST(GridformCompile, BuildsWhatTheSourceSays)
{
    const GfHandle gf = every_clause();
    // One request may hold several names, and their answers are joined by newlines. "?" stands for
    // an attribute without a value. An unknown attribute ends the whole answer with "!": title.x
    // gives 10, title.bogus gives the "!", and title.y is not reached. In code table values a
    // single slash separates entries, so a slash inside a display value is doubled.
    expect_answers(*gf,
        {
            {"gridform.bands",
                "background\theader\tdetail\tsummary\tfooter\theader.1\ttrailer.1\theader.2\ttrailer.2\tforeground"},
            {"dept.band share.band gridform.header.1.height gridform.header.1.color", "header.1\ntrailer.2\n70\n255"},
            {"id.edit.style dept.edit.style active.edit.style shift.edit.style boss.edit.style salary.edit.style",
                "edit\nddlb\ncheckbox\nradiobuttons\nddgf\neditmask"},
            {"id.edit.limit id.edit.codetable id.edit.focusrectangle name.edit.focusrectangle", "32000\nyes\nyes\nno"},
            {"active.values", "On//off\tY/On//off\tN/On//off\t?"},
            {"#2.name #2.coltype #7.coltype hired.x hired.visible", "name\nchar(20)\ndecimal(2)\n?\n0"},
            {"name.format subtitle.text name.color", "[general]\n\"Today?\"\n\"0\tif(salary > 1000, 255, 0)\""},
            {"chart.title.dispattr.font.face matrix.1.column.summary", "Arial\nsum(@col)"},
            {"gridform.table.sort", "dept A, len(name + \"x\") D"},
            {"gridform.table.procedure gridform.column.count", "!\n12"},
            {"title.x title.bogus title.y", "10!"},
        });

    // Each retrieval argument becomes the character \x01 in the stored statement, while the cast
    // id::int and the quoted ':no' keep their colons. In this literal a blank or parenthesis must
    // follow \x01, because a hex escape takes in any hex digits after it.
    EXPECT_EQ(gf->table.select_text, "select id::int, ':no' from emp where dept = \x01 and id in (\x01)");
    EXPECT_EQ(gf->table.arg_refs.at(1).argument, 1);
    EXPECT_EQ(gf->table.column(3).code_hash->find_data("R")->display, "R/D");
    EXPECT_TRUE(gf->header_band.color->expr);
    EXPECT_EQ(gf->groups[1]->aggs.size(), 1u);
    EXPECT_EQ(gf->total_aggs.size(), 2u);
    // The two fields bound a half-open range of aggregates, so their difference is the number that
    // belongs to the chart.
    EXPECT_EQ(gf_find_object(*gf, "chart")->agg_end - gf_find_object(*gf, "chart")->agg_first, 2);
    EXPECT_EQ(gf_find_object(*gf, "title")->font.face, gf_find_object(*gf, "subtitle")->font.face);
}

TEST(GridformCompile, ReportsWhereTheSourceGoesWrong)
{
    // An error is placed at the token where the compiler gives up, which may come after the cause.
    // A wrong id or a missing attribute shows at the clause's closing parenthesis: text(x="1")
    // fails at column 11. A bad value can be reported at the value itself, as with ddlb.sorted=yes
    // after edit.limit, column 33. The number 4294967306 is 2 to the 32nd plus 10 and would wrap
    // to 10; -2147483649 is one below the smallest 32-bit integer. Changing any text before the
    // error moves the expected column.
    const std::pair<std::string, std::string_view> cases[] = {
        {"release 4;", "Gridform syntax has incorrect release number."},
        {"release 3;\ngridform(units=4 )", "Line 2  Column 18: incorrect syntax."},
        {"release 3;\nheader(height=1)", "Line 2  Column 17: incorrect syntax."},
        // A number that does not fit is refused rather than wrapped.
        {table + "column(id=1 x=\"0\" y=\"0\" height=\"9\" width=\"9\" tabsequence=4294967306)",
            "Line 3  Column 68: incorrect syntax."},
        {table + "column(id=1 x=\"0\" y=\"0\" height=\"9\" width=\"9\" tabsequence=-2147483649)",
            "Line 3  Column 69: incorrect syntax."},
        {"release 3;\ntext(text=\"a\")", "Line 2  Column 6: incorrect syntax."},
        {"release 3;\ntable(retrieve=\"select :a\")", "Line 2  Column 27: incorrect syntax."},
        {"release 3;\ntable(retrieve=\"\x01\")", "Line 2  Column 19: incorrect syntax."},
        {table + "text(x=\"1\")", "Line 3  Column 11: incorrect syntax."},
        {table + "column(edit.limit=1 ddlb.sorted=yes)", "Line 3  Column 33: incorrect syntax."},
        {table + "column(id=3" + box + ")", "Line 3  Column 46: incorrect syntax."},
        {table + "line(band=header.1)", "Line 3  Column 19: incorrect syntax."},
        {table + "group(level=1 by=(1,))", "Line 3  Column 21: incorrect syntax."},
        {table + "data(\"a\")", "Line 3  Column 6: incorrect syntax."},
        // A computed column cannot name another; such a column would read null in every row.
        {"release 3;\ntable(column=(compute=\"a * 2\" name=b) column=(compute=\"n + 1\" name=a)"
         " column=(type=number name=n dbname=\"n\"))",
            "Line 2  Column 23: incorrect syntax."},
        {"release 3;\ntable(column=(type=number name=n dbname=\"n\") column=(compute=\"n\" name=a)\n"
         "  column=(name=b compute=\"#2 + 1\"))",
            "Line 3  Column 26: incorrect syntax."},
        {"release 3;\ntable(column=(type=number name=n dbname=\"n\") column=(compute=\"n +\" name=c))",
            "Line 2  Column 62: incorrect syntax."},
        {"release 1;\nf: afont;\nf: apen;\ntable \"a\" as double data none$;", "Line 3  Column 8: incorrect syntax."},
    };
    for (const auto& [source, message] : cases) {
        // Declared inside the loop, so a message left by an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(GFCOMPILE(source, &error)) << source;
        EXPECT_EQ(error, message) << source;
    }
}

TEST(GridformCompile, BuildsTheDialogsGridforms)
{
    const GfHandle keys = gf_load_dialog_gridform("sort_expr");
    ASSERT_TRUE(keys);
    // The initial direction "a" is the code that the sort dialog shows for an ascending key.
    expect_answers(*keys, {{"#1.name #2.name #2.initial", "expression\ndirection\na"}});
}

TEST(GridformCompile, KeepsTheTextOfAnExpressionThatDoesNotCompile)
{
    // A failing expression in an object's attribute does not stop the compilation, unlike one in a
    // computed table column. The attribute keeps its full text, default and tab included, and only
    // its compiled expression is left empty, so Describe can give the text back unchanged.
    const GfHandle gf = compile_gridform(table + "text(name=t text=\"a\" color=\"5\tnonsense +\"" + box + ")");
    EXPECT_FALSE(gf_find_object(*gf, "t")->color->expr);
    EXPECT_EQ(gf_describe(*gf, "t.color"), "\"5\tnonsense +\"");
}

TEST(GridformCompile, TurnsComputedColumnsIntoFieldsWhereverTheyStand)
{
    // The computed column stands first on purpose: taking it out of the table moves a from 2 to 1
    // and b from 3 to 2, so references by number have to be rewritten. The data clause has two
    // values because only a and b are left to fill.
    const GfHandle gf = compile_gridform(R"(release 3;
        table(column=(compute="#3 + '#3'" name=c) column=(type=number name=a dbname="a" key=yes)
              column=(type=char(5) name=b dbname="b" validation="#2 > 0") sort="3D 2A")
        data(1, "x") sparse(names="3") group(level=1 by=(3))
        column(id=1)"
        + box + ") column(id=1 name=again" + box + ") column(id=3" + box + ")");
    // Numbers in expressions follow their columns: "#2 > 0" becomes "#1 > 0", and "#3 + '#3'"
    // becomes "#2 + '#3'", as a quoted text is no reference. The sort "3D 2A" comes out by name.
    // Both objects that showed column 1 have become computed fields with the same expression.
    expect_answers(*gf,
        {
            {"gridform.column.count b.id b.validation gridform.sparse", "2\n2\n#1 > 0\n2"},
            {"c.type again.type again.expression", "compute\ncompute\n#2 + '#3'"},
            {"gridform.table.sort gridform.syntax.data", "b D, a A\ndata(1,\"x\",) "},
        });
    EXPECT_EQ(gf->groups[0]->by_exprs[0]->expr->column, 2);
    EXPECT_EQ(gf->table.sort_keys[0].key->expr->column, 2);
}

TEST(GridformCompile, TakesWhatThePainterWrites)
{
    // The answers are spread over print settings, edit styles, a graph and a crosstab, so that a
    // clause dropped from any of these areas shows up as a wrong answer.
    const GfHandle gf = compile_gridform(read_file(source_path("tests/gf/definition/painted.srd")));
    expect_answers(*gf,
        {
            {"gridform.print.margin.left gridform.label.shape gridform.column.count", "107\nroundrectangle\n4"},
            {"twice.expression photo.id pay.editmask.spinincr dept.ddgf.name", "pay * 2\n4\n5\nd_dept"},
            {"gr_1.values.minimumvalue gr_1.range gridform.crosstab.rows", "-0.5\n-1\ndept"},
        });
    EXPECT_TRUE(gf_style_crosstab(*gf)->crosstab->ignore_new);
    EXPECT_EQ(gf->data->stored_rows.size(), 2u);
}

TEST(GridformCompile, CallsScriptFunctionsOnlyWithAContext)
{
    ScriptFixture app;
    ASSERT_TRUE(app.compile({application(""), global_function("string f_stars (double n)", "return '*'")}))
        << app.errors();
    ASSERT_TRUE(app.start());
    // The call is written F_Stars although the function is f_stars; the compiled call below
    // carries the lower-case name.
    const std::string source = table + "compute(name=c expression='F_Stars(n)'" + box + ")";
    const GfHandle gf = GFCOMPILE(source, nullptr, &app.context());
    const std::optional<GfExpr>& call = gf_find_object(*gf, "c")->compute_expr->expr;
    ASSERT_TRUE(call);
    // The opcode depends on the function's return type, which the compiler can learn only from the
    // script context: f_stars returns a string, hence CallString.
    EXPECT_EQ(std::pair(call->opcode, call->text), std::pair(GfOp::CallString, std::string("f_stars")));
    // The image is loaded back without a context, so a compiled call must not need one for
    // loading.
    EXPECT_TRUE(GFLOADMEMORY(gf_write_image(*gf).value()));

    GfExprSymbols symbols = gf_build_expr_symbols(*gf);
    // Column s is a string but f_stars takes a double. This message shows that the function is
    // known; the unknown f_none below leaves the message empty.
    EXPECT_EQ(gf_parse_expr(symbols, "f_stars(s)", GfAttrKind::Any, GfTextForm::Expression).error,
        "Invalid argument to function.");
    EXPECT_EQ(gf_parse_expr(symbols, "f_none(s)", GfAttrKind::Any, GfTextForm::Expression).error, "");
    // Without a context the Gridform still compiles, but the field's expression stays empty. The
    // temporary Gridform lives until the end of the statement, which is long enough for the object
    // found in it.
    EXPECT_FALSE(gf_find_object(*compile_gridform(source), "c")->compute_expr->expr);
}

TEST(GridformSource, HasAFixedForm)
{
    const GfHandle gf = compile_gridform(table + "column(id=2 tabsequence=10" + box + ")");
    // The comparison is exact, including the CRLF line ends and the blanks before closing
    // parentheses. The input gives only an id, a box and a tab sequence; the four bands, the name
    // taken from the table column, the detail band and the edit settings are filled in by the
    // compiler and writer.
    EXPECT_EQ(gf_write_source(*gf),
        "release 3;\r\n"
        "gridform(units=0 timer_interval=0 color=1073741824 processing=0 print.orientation=0 print.margin.left=0 "
        "print.margin.right=0 print.margin.top=0 print.margin.bottom=0 print.paper.size=0 print.paper.source=0)\r\n"
        "header(height=0 )\r\nsummary(height=0 )\r\nfooter(height=0 )\r\ndetail(height=0 )\r\n"
        "table(column=(type=number name=n dbname=\"n\"  )\r\ncolumn=(type=char(5) name=s dbname=\"s\"  )\r\n)\r\n"
        "column(name=s band=detail id=2 x=\"0\" y=\"0\" height=\"9\" width=\"9\" format=\"[general]\" "
        "edit.autohscroll=no edit.autoselect=no edit.autovscroll=no edit.codetable=no edit.hscrollbar=no edit.limit=0 "
        "edit.password=no edit.vscrollbar=no edit.validatecode=no edit.nilisnull=no edit.required=no "
        "criteria.required=no criteria.override_edit=no tabsequence=10 )\r\n");
}

TEST(GridformSource, RecompilesToItself)
{
    const GfHandle gf = every_clause();
    const std::string source = gf_write_source(*gf);
    // Written source leaves the rows out, so they are fetched separately and appended for the
    // second compilation. A null is followed by a blank instead of a comma, and quotes inside a
    // string are escaped with a tilde.
    const std::string rows = gf_describe(*gf, "gridform.syntax.data");
    EXPECT_EQ(rows,
        "data(1,\"Ann\",\"S\",\"Y\",\"D\",null 1200.50,1990-01-31,08:30:00:000000,1994-02-03 13:05:00:000250,\"0x01\","
        "2,\"A name that is ~\"rather~\" long\",\"R\",\"N\",\"N\",1,-0.25,null null null null ) ");
    const GfHandle again = compile_gridform(source + rows);
    EXPECT_EQ(gf_write_source(*again), source);
    EXPECT_EQ(gf_describe(*again, "gridform.syntax.data"), rows);

    for (const char* file : {"tests/gf/definition/painted.srd", "tests/gf/definition/first_release.srd"}) {
        const GfHandle other = compile_gridform(read_file(source_path(file)));
        gf_describe(*other, "gridform.objects"); // names the objects that have none
        const std::string written = gf_write_source(*other) + gf_describe(*other, "gridform.syntax.data");
        // The original files are laid out differently from written source, so the comparison is
        // between two written forms, before and after another compilation.
        EXPECT_EQ(gf_write_source(*compile_gridform(written)), gf_write_source(*other)) << file;
    }
}

TEST(GridformSource, KeepsTheCrosstabOfTheCrosstabStyle)
{
    const GfHandle gf = compile_gridform(
        table + "crosstab(crosstabonly=yes band=foreground columns=\"s\" rows=\"n\" values=\"sum(n for crosstab)\")");
    expect_answers(*compile_gridform(gf_write_source(*gf)), {{"gridform.crosstab.values", "sum(n for crosstab)"}});
}

TEST(GridformFirstRelease, IsConvertedAndCompiled)
{
    const GfHandle gf = compile_gridform(read_file(source_path("tests/gf/definition/first_release.srd")));
    expect_answers(*gf,
        {
            {"gridform.header.height gridform.column.count gridform.table.sort", "120\n3\n#2 D, #1 A"},
            {"#1.key #1.update #1.dbname #2.update gridform.table.updatetable", "yes\nno\nemp.id\nyes\ndbo.emp"},
            {"#2.edit.limit #2.edit.autoselect #2.alignment #2.font.height #2.background.mode", "20\nyes\n1\n-10\n1"},
            {"#3.checkbox.text #3.checkbox.on #3.checkbox.off", "Paid\nyes/no\nnever"},
            {"gridform.table.filter", "#2 <> ~\"~\""},
        });
    // Fatal on a wrong count, so that the test stops before it indexes into the header band's
    // objects.
    ASSERT_EQ(gf_objects(*gf).size(), 10u);
    const GfObject& title = *gf->header_band.objects[0];
    EXPECT_EQ(title.text->text, "A \"title\"");
    EXPECT_EQ(std::tuple(title.width->units, title.height->units, title.border->units, title.alignment->units),
        std::tuple(101, 201, 1, 2));
}

TEST(GridformFirstRelease, ConvertsATableWithoutDatabaseNames)
{
    std::string error;
    // Calls the converter directly to see its intermediate text, which is release 2 source. The
    // type "text 20" becomes char(20), and with no database names given the column gets neither a
    // name nor a dbname.
    EXPECT_EQ(gf_convert_release1("release 1; t: table \"a\" as text 20 data none$; true", error),
        "release 2;\r\ntable(\r\n column=(type=char(20) )\r\n)\r\n ");
}

} // namespace
} // namespace kv::test
