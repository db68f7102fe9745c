// Query criteria outlive a change of the column list, for the columns whose names stay.
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Criteria are typed into a form in query mode and read back as the where clause of its select,
// before and after gridform.modify-style changes replace the whole table. The new table has other
// column positions, so criteria that went by position would end up in the wrong columns.
constexpr std::string_view people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=char(9) name=name dbname="name")
  column=(type=char(9) name=town dbname="town") retrieve="select id, name, town from people")
column(band=detail id=1 tabsequence=10 x="2" y="2" width="30" height="16")
column(band=detail id=2 tabsequence=20 x="40" y="2" width="60" height="16")
column(band=detail id=3 tabsequence=30 x="110" y="2" width="60" height="16"))";

std::string select_of(GridformHost& form)
{
    std::string select;
    // The answer is written through the pointer, so the string must live until the send returns.
    form.send(GFM_GET_SQL_SELECT, 0, to_lparam(&select));
    return select;
}

TEST(QueryCriteria, OfColumnsThatKeepTheirNamesSurviveANewTable)
{
    GridformHost form{people, {300, 200}};
    ASSERT_EQ(form.modify("gridform.querymode=yes"), "");
    GFSETCURRENTROWCOL(form.control, 1, 1);
    // The tabs move through the columns by tabsequence: id, name, town.
    form.ui.type("> 2\tAnn\tSalem");
    // Takes in "Salem", which is still being edited, before query mode ends.
    ASSERT_EQ(form.send(GFM_ACCEPT_TEXT), 1);
    form.modify("gridform.querymode=no");
    EXPECT_EQ(select_of(form),
        "select id, name, town from people where (((id >  2) and (name = 'Ann') and (town = 'Salem')))");

    // The town column takes another name, and its criterion goes; the others follow their columns.
    ASSERT_EQ(form.modify(R"(table(column=(type=char(9) name=name dbname="name")
        column=(type=number name=id dbname="id") column=(type=char(9) name=city dbname="town")
        retrieve="select name, id, town from people"))"),
        "");
    // The conditions follow the new column order, name before id.
    EXPECT_EQ(select_of(form), "select name, id, town from people where (((name = 'Ann') and (id >  2)))");
}

} // namespace
} // namespace kv::test
