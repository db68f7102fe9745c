// Describe of the Gridform's own attributes, and of the Gridform as a whole: its source, rows, objects and bands.
#include "gf/data/definition_services.h"
#include "gf/definition/attribute_path.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/source_writer.h"
#include "gf/definition/syntax.h"
#include "gf/window/definition_services.h"
#include "gf/window/describe_answers.h"
#include "platform/kernel/clock.h"

#include <algorithm>

namespace kv {

namespace {

// Answers the items that address the Gridform itself. gf_describe_gridform tries a path first as a
// group band, then in the table of computed answers, then as a style or crosstab attribute, and
// last among the Gridform's attribute records. The functions in the table share one signature and
// read the instance, its row data and, where there is one, its window. An answer without a value
// gives no line, while an unknown keyword fails the item. Asking for the objects also changes the
// instance, because it names what has no name.
const std::string unset(gf_unset_answer);

// The answer for a statement of the wrong kind. Unlike a failure, it does not end the request.
const std::string no_such_source = "!";

void append_field(std::string& list, std::string_view field)
{
    // An empty list is taken to mean that no field has been added yet.
    if (!list.empty())
        list += '\t';
    list += field;
}

GfText describe_data(GfInstance& instance)
{
    // No rows means no line at all, rather than an empty one.
    if (instance.data->primary_count() == 0)
        return std::nullopt;
    std::string text;
    // A format may call a script, so the rows and columns are asked for anew each time.
    for (int32_t row = 0; row < instance.data->primary_count(); ++row) {
        text += row == 0 ? "" : "\r\n";
        std::string_view separator;
        // The row is checked for each cell too, because a script called for one cell may remove
        // the row before the next is read.
        for (int number = 1; number <= instance.table.last_column() && row < instance.data->primary_count(); ++number) {
            const GfColumn& column = instance.table.column(number);
            // A skipped column leaves no empty field. With a blob as column 2 of 3, a row gives
            // two fields and one tab, so the position of a field is not always its column number.
            if (column.destroyed || gf_is_blob(column.type))
                continue;
            const GfItem item = instance.data->rows->primary[row].item(number);
            text += separator;
            text += gf_format_item_text(instance, item, column.type, column.object).value_or("");
            separator = "\t";
        }
    }
    return text;
}

// Whatever has no name gets one here, for good.
GfText describe_objects(GfInstance& instance)
{
    uint32_t seed = GetTickCount();
    std::string names;
    for (int number = 1; number <= instance.table.last_column(); ++number) {
        GfColumn& column = instance.table.column(number);
        if (column.destroyed)
            continue;
        if (column.name.empty())
            column.name = gf_make_unique_object_name(instance, seed);
        // A column whose object has the same name is left to the loop over the objects; listed
        // here as well, it would appear twice.
        if (!column.object || column.object->name != column.name)
            append_field(names, column.name);
    }
    for (const GfObjectRef& object : gf_objects(instance)) {
        const GfBand* band = object->band;
        // Label copies and the objects of the background and foreground bands are neither listed
        // nor given a name.
        if (object->label_copy || band == instance.background_band.get() || band == instance.foreground_band.get())
            continue;
        if (object->name.empty()) {
            object->name = gf_make_unique_object_name(instance, seed);
            // The name is entered in object_names as well, so that the index and the object agree.
            instance.object_names.emplace(object->name, object.get());
        }
        append_field(names, object->name);
    }
    return names;
}

GfText describe_bands(GfInstance& instance)
{
    // The order here is the order of the answer: background, header, detail, summary and footer,
    // then a header and trailer for each group, and the foreground last. Background and foreground
    // may be null and are then skipped below.
    std::vector<const GfBand*> bands{instance.background_band.get(), &instance.header_band, &instance.detail_band,
        &instance.summary_band, &instance.footer_band};
    for (const auto& group : instance.groups)
        bands.insert(bands.end(), {&group->header_band, &group->trailer_band});
    bands.push_back(instance.foreground_band.get());

    std::string names;
    for (const GfBand* band : bands) {
        if (band)
            append_field(names, gf_band_name(instance, band));
    }
    return names;
}

GfText describe_grid_columns(GfInstance& instance)
{
    if (!instance.window || !instance.has_grid())
        return unset;
    std::string numbers;
    for (const std::vector<GfObject*>& members : gf_grid_column_objects(instance)) {
        // The first object of a grid column stands for the whole column, so no member list may be
        // empty.
        const GfObject& leader = *members.front();
        // A computed object has no table column to name, so its object id is given instead.
        append_field(numbers, std::to_string(leader.compute_expr ? leader.object_id : leader.column_id));
    }
    return numbers;
}

// The bytes that the records and rows take, long texts aside.
GfText describe_storage(GfInstance& instance)
{
    const GfRowStore& store = *instance.data->rows;
    const size_t rows = store.primary.size() + store.deleted.size() + store.filtered.size();
    const size_t columns = instance.table.columns.size();
    const size_t bytes = sizeof(GfInstance) + columns * sizeof(GfColumn)
        + gf_objects(instance).size() * sizeof(GfObject) + rows * (sizeof(GfRow) + columns * sizeof(GfItem));
    // Capped at the largest 32-bit signed integer.
    return std::to_string(std::min<size_t>(bytes, std::numeric_limits<int32_t>::max()));
}

GfText describe_sql_select(GfInstance& instance)
{
    if (instance.table.source_kind != GfSourceKind::Select)
        return no_such_source;
    // With a window the statement comes from gf_get_sql_select, otherwise from the select text. If
    // neither yields a text, the answer is the same mark as for a wrong kind of source.
    const GfText sql = instance.window ? gf_get_sql_select(instance) : gf_get_select_text(instance, true);
    return sql ? gf_escape_text(*sql) : no_such_source;
}

GfText describe_select_text(GfInstance& instance)
{
    return instance.table.source_kind == GfSourceKind::Select ? gf_get_select_text(instance, true) : no_such_source;
}

GfText describe_procedure(GfInstance& instance)
{
    if (instance.table.source_kind != GfSourceKind::Procedure)
        return no_such_source;
    return gf_escape_text(*gf_get_select_text(instance, true));
}

GfText describe_filter(GfInstance& instance)
{
    return instance.table.filter_expr ? gf_escape_text(instance.table.filter_expr->text) : unset;
}

GfText describe_sort(GfInstance& instance)
{
    return instance.table.sort_keys.empty() ? unset : gf_sort_text(instance.table.sort_keys);
}

GfText describe_query_sort(GfInstance& instance)
{
    // Sorting by name takes precedence over the plain yes or no.
    return std::string(instance.data->query_sort_by_name ? "name" : gf_yes_no(instance.data->query_sort));
}

// The scroll value is a template argument so that each instantiation is a plain function that fits
// the answers table. Without a window there is nothing to scroll, and the answer is 0.
template <GfScrollValue which>
GfText describe_scroll(GfInstance& instance)
{
    return std::to_string(instance.window ? gf_get_scroll_value(instance, which) : 0);
}

template <int32_t GfData::* row>
GfText describe_visible_row(GfInstance& instance)
{
    // The dereference binds before the member pointer, so this reads the chosen field of
    // *instance.data. The index becomes a row number and is capped at the row count: index 9 of 10
    // rows gives 10, and index 0 without rows gives 0.
    return std::to_string(std::min(*instance.data.*row + 1, instance.data->primary_count()));
}

GfText zoom_answer(int percent)
{
    constexpr int full_size = 100;
    // A stored 0 stands for no zoom set and is answered as 100.
    return std::to_string(percent == 0 ? full_size : percent);
}

// Declared ahead because the table refers to this function and the function walks the table.
GfText describe_keywords(GfInstance& instance);

struct Answer {
    std::string_view keyword;
    GfText (*answer)(GfInstance&);
};

// An entry here wins over an attribute record with the same keyword, since the table is searched
// first. Its keyword also appears in the "attributes" answer without further work.
constexpr Answer answers[] = {
    {"attributes", describe_keywords},
    {"bands", describe_bands},
    {"column.count", [](GfInstance& gf) -> GfText { return std::to_string(gf.table.last_column()); }},
    {"data", describe_data},
    {"firstrowonpage", describe_visible_row<&GfData::first_visible_row>},
    {"horizontalscrollmaximum", describe_scroll<GfScrollValue::LeftMaximum>},
    {"horizontalscrollmaximum2", describe_scroll<GfScrollValue::RightMaximum>},
    {"horizontalscrollposition", describe_scroll<GfScrollValue::Left>},
    {"horizontalscrollposition2", describe_scroll<GfScrollValue::Right>},
    {"horizontalscrollsplit", describe_scroll<GfScrollValue::Split>},
    {"lastrowonpage", describe_visible_row<&GfData::last_visible_row>},
    {"objects", describe_objects},
    {"print.preview.zoom", [](GfInstance& gf) { return zoom_answer(gf.print.preview_zoom); }},
    {"querymode", [](GfInstance& gf) { return GfText(gf_yes_no(gf.data->query_mode)); }},
    {"querysort", describe_query_sort},
    {"selected", [](GfInstance& gf) -> GfText { return gf.window ? gf_get_selection_text(gf) : ""; }},
    {"selected.data", [](GfInstance& gf) -> GfText { return gf.window ? gf_get_selected_data_text(gf) : ""; }},
    {"storage", describe_storage},
    {"syntax", [](GfInstance& gf) -> GfText { return gf_write_source(gf); }},
    {"syntax.data", [](GfInstance& gf) -> GfText { return gf_write_data_clause(gf); }},
    {"table.filter", describe_filter},
    {"table.gridcolumns", describe_grid_columns},
    {"table.procedure", describe_procedure},
    {"table.select", describe_sql_select},
    {"table.select.attribute", describe_select_text},
    {"table.sort", describe_sort},
    {"table.sqlselect", describe_sql_select},
    {"verticalscrollmaximum", describe_scroll<GfScrollValue::VerticalMaximum>},
    {"verticalscrollposition", describe_scroll<GfScrollValue::Vertical>},
    {"zoom", [](GfInstance& gf) { return zoom_answer(gf.zoom); }},
};

GfText describe_keywords(GfInstance& instance)
{
    // These keywords have no entry in the table, so they are added by hand.
    std::vector<std::string> keywords{"crosstab.columns", "crosstab.rows", "crosstab.values", "header", "trailer"};
    for (const Answer& entry : answers)
        keywords.emplace_back(entry.keyword);
    return gf_keyword_list(gf_gridform_attributes(instance), std::move(keywords));
}

} // namespace

GfText gf_describe_gridform(GfInstance& instance, std::string_view whole_path)
{
    const GfGridformPath path(whole_path);
    if (path.names_group_band())
        return gf_attribute_answer(gf_group_band_attribute(instance, path));
    // Group bands are done with by now; of the other keywords only syntax and sparse may carry a
    // suffix, and any other path with one fails.
    gf_require(path.suffix.empty() || path.keyword == "syntax" || path.keyword == "sparse");

    if (const Answer* entry = std::ranges::find(answers, path.keyword, &Answer::keyword); entry != std::end(answers))
        return entry->answer(instance);
    if (const auto attribute = gf_style_crosstab_attribute(instance, path.keyword))
        return gf_attribute_answer(*attribute);

    // Kept in a local because the pointer found in it is used until the end of the function.
    const GfAttributes attributes = gf_gridform_attributes(instance);
    const GfAttribute* attribute = gf_find_attribute(attributes, path.keyword, gf_in_describe);
    gf_require(attribute);
    return gf_attribute_answer(*attribute);
}

} // namespace kv
