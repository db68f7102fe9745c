// Source of Gridforms for the tests of the window, measured in pixels.
#pragma once

#include <fmt/core.h>
#include <string>

namespace kv::test {

// The attributes that every object with text has.
inline std::string placed(int x, int y, int width, int height = 16)
{
    // The trailing space lets callers append further attributes. Nothing closes the object here,
    // so they add the parenthesis themselves.
    return fmt::format(
        R"(x="{}" y="{}" width="{}" height="{}" font.face="Arial" font.height="-9" )", x, y, width, height);
}

// Numbered rows in regions of four.
inline std::string staff_table(int rows)
{
    // Names repeat after seven rows. Rows 1 to 4 are East, 5 to 8 North, and row 17 is East again.
    constexpr const char* names[] = {
        "Ada Brook", "Ben Carver", "Cleo Dunn", "Dev Ellis", "Eva Frost", "Finn Gale", "Gus Hale"};
    constexpr const char* regions[] = {"East", "North", "South", "West"};
    std::string source =
        R"(table(column=(type=number name=id dbname="id") column=(type=char(200) name=name dbname="name")
        column=(type=char(10) name=region dbname="region") column=(type=decimal(2) name=pay dbname="pay")) )";
    // Without rows the table stands alone, with no data clause.
    if (rows == 0)
        return source;
    source += "data(";
    // The first row is 1, "Ada Brook", "East", 1000.50, and pay rises by 135 a row.
    for (int row = 0; row < rows; ++row)
        source +=
            fmt::format(R"({}, "{}", "{}", {}.50, )", row + 1, names[row % 7], regions[row / 4 % 4], 1000 + row * 135);
    // The list keeps the comma after its last value, so the form's reader has to accept one there.
    return source + ") ";
}

// Column ids follow the order in which staff_table declares the columns. The 16 pixel objects
// start at y = 2 and so fit rows of 20.
inline std::string staff_columns()
{
    return "column(band=detail id=1 name=id alignment=\"1\" color=\"0\" " + placed(10, 2, 50) + ")"
        + "column(band=detail id=2 name=name color=\"0\" " + placed(80, 2, 150) + ")"
        + "column(band=detail id=3 name=region color=\"0\" " + placed(240, 2, 80) + ")"
        + "column(band=detail id=4 name=pay alignment=\"1\" color=\"0\" format=\"$#,##0.00\" " + placed(330, 2, 90)
        + ")";
}

// A header of 30, rows of 20, a footer of 20; 420 wide. It has nothing to edit.
inline std::string staff_list(int rows, std::string_view extra = "", std::string_view detail = "")
{
    // The detail argument goes into the band's brackets as it is, so it must be a list of
    // attributes.
    std::string source = fmt::format(R"(release 3; gridform(units=1 color=16777215) header(height=30 color="12632256")
        detail(height=20 {}) footer(height=20 color="12632256") summary(height=24) )",
        detail);
    // Whatever is in extra comes after the table and before the columns, so groups and further
    // bands can be declared there.
    source += staff_table(rows) + std::string(extra) + staff_columns();
    // The text also becomes the object's name with _t added, so it has to be a valid name.
    const auto heading = [&](const char* text, int x, int width, int alignment) {
        source += fmt::format(
            R"(text(band=header name={0}_t text="{0}" color="0" border="6" alignment="{1}" font.weight="700" {2}))",
            text, alignment, placed(x, 7, width));
    };
    heading("No", 10, 50, 1);
    heading("Name", 80, 150, 0);
    heading("Region", 240, 80, 0);
    heading("Pay", 330, 90, 1);
    return source
        + R"x(compute(band=footer name=shown color="0" expression="'Rows ' + string(first(id for page)) + ' to ' + string(last(id for page))" )x"
        + placed(10, 2, 200) + ")";
}

} // namespace kv::test
