// The columns and the table clause of a Gridform generated from a caller's list of columns, and the crosstab
// clause, which only such a list can give.
#include "gf/definition/generator.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {

namespace {

// The decimals count just for the types passed to gf_column_type_text. Of the rest, blobs are
// written without a length, and other types as characters: a string of length 20 is "char(20)".
std::string type_text(const GfColumnDescription& entry)
{
    switch (entry.type) {
    case GfType::Number:
    case GfType::DateTime:
    case GfType::Date:
    case GfType::Time:
    case GfType::Decimal:
        return gf_column_type_text({.type = entry.type, .decimals = static_cast<uint8_t>(entry.decimals)});
    default:
        return gf_is_blob(entry.type) ? "blob" : fmt::format("char({})", entry.length);
    }
}

// The position is the current count plus one, so each column must be added to the context before
// the next is made. The fonts must be measured by then, as the size and look come from them. A
// given width is already in the definition's units; otherwise it is derived from the length, with
// 8 characters for a length of 0. The caller's text serves as both heading and label, and without
// it the label is the heading with a colon.
GfGenColumn make_column(const GfGenContext& context, const GfColumnDescription& entry)
{
    constexpr int unknown_length = 8;
    GfGenColumn column{static_cast<int>(context.columns.size()) + 1};
    column.name = gf_make_identifier(entry.name);
    column.numeric = entry.type == GfType::Number || entry.type == GfType::Decimal;
    column.heading = entry.text.value_or(SHR_STR_MAKE_LABEL(entry.name));
    column.label = entry.text.value_or(column.heading + ":");
    column.alignment = column.numeric;
    column.heading_alignment = context.style.text_alignment;
    column.size.width =
        entry.width != 0 ? entry.width : context.width_of(entry.length != 0 ? entry.length : unknown_length);
    column.size.height = context.default_height();
    column.look = context.column_font.attributes() + context.edit_flags();
    return column;
}

// The key of each column but the first: what follows " for " in its expression. Quotes and tildes are escaped once
// more, since the keys are kept that way.
std::string crosstab_data(const std::vector<GfColumnDescription>& description)
{
    constexpr std::string_view marker = " for ";
    std::string keys;
    // Starts at 1 because the first column has no key. "amount for year" gives "year", and a text
    // without the marker is taken whole; tabs separate the keys.
    for (size_t index = 1; index < description.size(); ++index) {
        const std::string text = description[index].text.value_or("");
        const size_t found = find_ignoring_case(text, marker);
        keys += (index > 1 ? "\t" : "") + text.substr(found == std::string::npos ? 0 : found + marker.size());
    }
    // Tildes are doubled first, or those put before the quotes would be doubled too. The caller
    // quotes the result again, so a"b ends up as a~~~"b in the source.
    return replace_all(replace_all(keys, "~", "~~"), "\"", "~\"");
}

} // namespace

// The fonts are measured before the loop because make_column uses them, and the null table entry
// means that no catalog fonts take part.
void gf_generate_table(GfGenContext& context, const std::vector<GfColumnDescription>& description)
{
    const GfGenStyle& style = context.style;
    gf_check_column_count(description.size());
    context.has_tab_order = !style.report && style.layout != GfLayout::Crosstab;
    context.measure_fonts(nullptr);

    context.out += "\r\ntable(";
    for (const GfColumnDescription& entry : description) {
        context.columns.push_back(make_column(context, entry));
        context.out += fmt::format("\r\n\tcolumn=(type={} name={} dbname={})", type_text(entry),
            context.columns.back().name, gf_generated_text(entry.name));
    }
    if (style.crosstab_only)
        context.out += "\r\n\tcrosstabdata=" + gf_generated_text(crosstab_data(description));
    // Leading blanks are ignored in choosing the keyword, but the statement is written with them.
    // Anything that does not begin with KVSELECT or SELECT counts as a procedure call, and a blank
    // statement writes neither keyword.
    if (const std::string_view statement = trim_left(context.statement); !statement.empty()) {
        const bool is_select = ascii_istarts_with(statement, "KVSELECT") || ascii_istarts_with(statement, "SELECT");
        context.out +=
            fmt::format("\r\n\t{}={}", is_select ? "retrieve" : "procedure", gf_generated_text(context.statement));
    }
    gf_generate_table_end(context);

    // The crosstab clause stands beside the table clause, so it is written after
    // gf_generate_table_end has closed that one. Settings missing from the style become empty
    // strings.
    if (!style.crosstab_only)
        return;
    context.out += fmt::format("\r\ncrosstab(crosstabonly = yes band = foreground columns = {} rows = {} values = {})",
        gf_generated_text(style.crosstab_columns.value_or("")), gf_generated_text(style.crosstab_rows.value_or("")),
        gf_generated_text(style.crosstab_values.value_or("")));
}

} // namespace kv
