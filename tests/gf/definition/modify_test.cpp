// Modify, read back through Describe.
#include "definition_fixture.h"
#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "platform/kernel/text.h"

#include <set>

namespace kv::test {
namespace {

// gf_modify answers nothing on success and a message on failure. The expectation does not stop the
// test, so one run reports every statement that fails.
void modify(GfInstance& gf, const std::string& text)
{
    EXPECT_EQ(gf_modify(gf, text), std::nullopt) << text;
}

// A value as Modify takes it, and as Describe then answers.
std::pair<std::string, std::string> sample_value(const GfAttribute& attribute)
{
    // Texts and expressions go into the statement in single quotes and come back without them. The
    // expressions use id, so they suit only a Gridform that has such a column.
    switch (attribute.form) {
    case GfForm::Number:
    case GfForm::Horizontal:
    case GfForm::Vertical:
        return {"-21", "-21"};
    case GfForm::Real:
        return {"2.5", "2.5"};
    case GfForm::Rule:
        return {"'id > 7'", "id > 7"};
    case GfForm::Computed:
    case GfForm::List:
        return {"'max(id)'", "max(id)"};
    case GfForm::Integer:
    case GfForm::Switch:
        return {"1", "1"};
    case GfForm::Flag:
        // Flags are set by one spelling and answered by another: false reads back as no, TRUE as
        // yes. Building both arms with std::pair gives them the same type, although the literals
        // differ in length.
        return attribute.integer() ? std::pair("false", "no") : std::pair("TRUE", "yes");
    case GfForm::Case:
        return {"lower", "lower"};
    case GfForm::Shape:
        return {"rectangle", "rectangle"};
    default:
        return {"'q'", "q"};
    }
}

void expect_all_read_back(GfInstance& gf, const std::string& target, const GfAttributes& attributes)
{
    for (const GfAttribute& attribute : attributes) {
        // Attributes that Modify does not take are left out, and so are stretch and accent.
        if (!(attribute.uses & gf_in_modify) || attribute.keyword == "stretch" || attribute.keyword == "accent")
            continue;
        const std::string item = target + "." + attribute.name();
        const auto [value, answer] = sample_value(attribute);
        // Each value is read back before the next is set, since a later attribute may clear an
        // earlier one, as a change of edit style does.
        modify(gf, item + " = " + value);
        // A code table given as the single text q answers with two fields, q and q, separated by a
        // tab. It is recognised by where the attribute keeps its value, which works for column 2
        // only.
        EXPECT_EQ(gf_describe(gf, item), attribute.holds(&gf.table.column(2).code_table) ? "q\tq" : answer) << item;
    }
}

TEST(GridformModify, EveryAttributeReadsBack)
{
    const GfHandle gf = every_clause();
    for (const char* name :
        {"title", "name", "total", "rule", "paper", "badge", "dot", "logo", "portrait", "chart", "matrix"})
        expect_all_read_back(*gf, name, gf_object_attributes(*gf_find_object(*gf, name)));
    // Names in requests count from 1 and the vectors from 0: matrix.1 is entries[0], and trailer.2
    // below is the band of groups[1].
    GfCrossColumn& entry = gf_find_object(*gf, "matrix")->crosstab->entries[0];
    expect_all_read_back(*gf, "matrix.1.column", gf_cross_column_attributes(entry));
    expect_all_read_back(*gf, "matrix.1.header", gf_cross_header_attributes(entry));
    expect_all_read_back(*gf, "#2", gf_column_attributes(gf->table.column(2)));
    expect_all_read_back(*gf, "gridform.trailer.2", gf_band_attributes(gf->groups[1]->trailer_band));
    expect_all_read_back(*gf, "gridform", gf_gridform_attributes(*gf));

    // Several statements in one text run in order. The sort given by number, 2D, reads back by
    // name as name D; the emptied filter answers with a question mark; and #1 is the column that
    // the request calls id.
    modify(
        *gf, "gridform.table.select='select :ids' gridform.table.sort='2D' gridform.table.filter='' #1.tabsequence=7");
    expect_answers(*gf,
        {{"gridform.table.select gridform.table.sort gridform.table.filter id.tabsequence",
            "select :ids\nname D\n?\n7"}});
    // After all these changes the Gridform must still make an image that the loader's checks
    // accept.
    EXPECT_TRUE(GFLOADMEMORY(gf_write_image(*gf).value()));
}

// The source writer looks each name up from where it found the last one, which finds the same attribute only
// because no list names one twice in a language.
TEST(GridformAttributes, NoListNamesAnAttributeTwiceInALanguage)
{
    const GfHandle gf = every_clause();
    std::vector<std::pair<std::string, GfAttributes>> lists = {
        {"#2", gf_column_attributes(gf->table.column(2))},
        {"trailer.2", gf_band_attributes(gf->groups[1]->trailer_band)},
        {"gridform", gf_gridform_attributes(*gf)},
        {"table", gf_table_attributes(gf->table)},
    };
    for (const GfObjectRef& object : gf_objects(*gf)) {
        lists.emplace_back(object->name, gf_object_attributes(*object));
        if (object->crosstab && !object->crosstab->entries.empty()) {
            lists.emplace_back(object->name + ".column", gf_cross_column_attributes(object->crosstab->entries[0]));
            lists.emplace_back(object->name + ".header", gf_cross_header_attributes(object->crosstab->entries[0]));
        }
    }
    for (const auto& [owner, list] : lists) {
        // Each language gets a set of its own, because one name may stand twice in a list as long
        // as the two entries serve different languages.
        for (const GfUse language : {gf_in_source, gf_in_modify, gf_in_describe}) {
            std::set<std::string> names;
            for (const GfAttribute& attribute : list) {
                if (attribute.uses & language)
                    EXPECT_TRUE(names.insert(attribute.name()).second) << owner << "." << attribute.name();
            }
        }
    }
}

TEST(GridformDescribe, ListsAttributes)
{
    const GfHandle gf = every_clause();
    const auto count = [&](const char* request) { return split(gf_describe(*gf, request), '\t').size(); };
    EXPECT_EQ(count("gridform.attributes"), 105u);
    EXPECT_EQ(count("name.attributes"), 96u + 2 + 12);
    EXPECT_EQ(count("chart.attributes"), 87u + 8 * 17);
    // The order is part of the answer: plain keywords come first, then the dotted ones, each part
    // sorted by name. The keyword attributes is itself listed.
    EXPECT_EQ(gf_describe(*gf, "dot.attributes"),
        "attributes\tband\theight\tmoveable\tpointer\tresizeable\ttag\ttype\tvisible\twidth\tx\ty\t"
        "background.color\tbackground.mode\tbrush.color\tbrush.hatch\tpen.color\tpen.style\tpen.width");
}

TEST(GridformModify, LeavesAnObjectThatSharedTheValue)
{
    const GfHandle gf = every_clause();
    // Setting a value through title must not reach subtitle, which still answers 0 and Arial. In
    // the same way name keeps its pointer when that of id is changed and id is then destroyed.
    modify(*gf, "title.color=255 title.font.face='Times' id.pointer='Size!' destroy id");
    expect_answers(*gf, {{"subtitle.color subtitle.font.face name.pointer", "0\nArial\n\"IBeam!\""}});
}

TEST(GridformModify, StopsAtTheFirstBadStatement)
{
    const GfHandle gf = every_clause();
    // In the second line the blank is column 1 and nobody.x fills columns 2 to 9, so column 10 is
    // the equals sign: the error is placed just after the name that was not found.
    EXPECT_EQ(gf_modify(*gf, "title.x=1\n nobody.x=2 title.y=3"), "Line 2  Column 10: incorrect syntax.");
    // Statements take effect one by one and are not undone: title.x keeps its new 1, while
    // title.y, behind the error, still has its old 4.
    expect_answers(*gf, {{"title.x title.y gridform.syntax.modified", "1\n4\nyes"}});

    const std::string before = gf_write_source(*gf);
    // Each text holds one bad statement, so a failure must leave the source as it was, and all of
    // them can share one Gridform. The columns are numbered 1 to 12, which puts #0 and #13 just
    // outside; the last text lacks its closing parenthesis.
    for (const char* text :
        {"title.color='0\t1 +'", "title.moveable=yes", "rule.brush.color=1", "hired.x=1", "#0.key=yes", "#13.key=yes",
            "name.validation='1'", "name.ddlb.sorted=perhaps", "gridform.zoom=0", "gridform.units=1",
            "gridform.header.3.height=1", "gridform.table.select='select :other'", "gridform.table.sort='bogus'",
            "matrix.2.column.width=1", "matrix.tag='a'", "destroy nobody", "create group(level=1 by=(1))",
            "create column(band=foreground id=8 x='0' y='0' height='1' width='1' checkbox.text='a')",
            "table(column=(type=number dbname='a')"}) {
        EXPECT_NE(gf_modify(*gf, text), std::nullopt) << text;
        EXPECT_EQ(gf_write_source(*gf), before) << text;
    }
}

TEST(GridformModify, SwitchingTheEditStyleClearsTheOldOne)
{
    const GfHandle gf = every_clause();
    // The editmask statement comes after the ddlb one and replaces it, and required does not carry
    // over: it reads no under editmask and has no answer under ddlb. The ddlb.limit of id does not
    // switch the style; it reads back as edit.limit.
    modify(*gf, "salary.ddlb.required=yes salary.editmask.autoskip=yes id.ddlb.limit=5");
    expect_answers(*gf,
        {{"salary.editmask.required salary.editmask.mask salary.ddlb.required id.edit.style id.edit.limit",
            "no\n?\n?\nedit\n5"}});
}

TEST(GridformModify, DestroysAColumnWithAllThatShowsIt)
{
    const GfHandle gf = every_clause();
    // twin shows column 1 as well, so destroying the column has to take it along; an object that
    // is gone answers with an exclamation mark.
    modify(*gf, "create column(name=twin id=1 band=header.2 x='0' y='0' height='1' width='1') destroy column id");
    // Destroying a column that is already gone, or was never there, counts as success.
    modify(*gf, "destroy column #1 destroy column nobody");
    // The other columns keep their numbers: name is still 2 and the count still 12, with the
    // destroyed column's place left empty.
    expect_answers(*gf, {{"twin.x", "!"}, {"name.id gridform.column.count", "2\n12"}});
    EXPECT_TRUE(gf->table.key_columns().empty());
    EXPECT_TRUE(gf->data->stored_rows[0].item(1).is_null());
    EXPECT_EQ(gf_describe(*gf, "gridform.objects").find("obj_"), std::string::npos);

    // Writing the source closes the gap. Compiled again, name moves from 2 to 1 and portrait from
    // 12 to 11, and the column reference inside the share expression has to fit the new numbers.
    expect_answers(*compile_gridform(gf_write_source(*gf)),
        {{"name.id portrait.id share.expression", "1\n11\npercent(salary for group 2) + cumsum(#6[-1])"}});
}

TEST(GridformModify, CarriesObjectsOverToANewTable)
{
    const GfHandle gf = every_clause();
    // Objects find their column by name whatever its case, so name goes on with the new NAME. The
    // colour statement runs after the new table is in place and can therefore use twice.
    modify(*gf,
        "table(column=(type=number name=salary dbname='s') column=(type=char(9) name=NAME dbname='n') "
        "column=(compute='salary * 2' name=twice)) name.color='0\tif(twice > salary, 1, 0)'");
    // salary is now column 1 but keeps its edit mask's increment of 50, while total, boss and
    // portrait are gone.
    expect_answers(*gf,
        {
            {"salary.id salary.editmask.spinincr twice.coltype twice.compute", "1\n50\nnumber\nsalary * 2"},
            {"note.type chart.category", "compute\n?"},
            {"total.type", "!"},
            {"boss.x", "!"},
            {"portrait.x", "!"},
        });
    EXPECT_EQ(gf->object_aggs.size(), 2u);
    EXPECT_TRUE(GFLOADMEMORY(gf_write_image(*gf).value()));
}

// Within the table, a computed column cannot name another: the command fails there and changes nothing.
TEST(GridformModify, RefusesATableWhoseComputedColumnNamesAnother)
{
    const GfHandle gf = every_clause();
    const std::string before = gf_describe(*gf, "gridform.column.count salary.id");
    // Column 19 of the second line is the quote that opens 'twice + 1', so the error points at the
    // expression and not at the name within it.
    EXPECT_EQ(gf_modify(*gf,
                  "table(column=(type=number name=salary dbname='s') column=(compute='salary * 2' name=twice)\n"
                  "  column=(compute='twice + 1' name=more))"),
        "Line 2  Column 19: incorrect syntax.");
    EXPECT_EQ(gf_describe(*gf, "gridform.column.count salary.id"), before);
}

} // namespace
} // namespace kv::test
