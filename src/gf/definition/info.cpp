// Copies a definition into the painters' records.
#include "gf/definition/info.h"

#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "gf/definition/source_writer.h"

namespace kv {
namespace {

// Flattens a live instance into records of texts and plain values. GFINFOBEGIN lays the bands out
// as a list of regions, and the cursors in GfInfo then step through the regions, the objects of
// the region given last, and the table's columns. The other functions turn one object, the table
// or the whole Gridform into a record. Regions point to the instance's bands and the object calls
// give pointers into it, so both are valid only while the instance keeps them.
constexpr int default_tab_step = 10;

// An attribute that is not set gives nothing, which stays distinct from one that is set to an
// empty text.
GfText text_of(const GfAttrRef& attribute)
{
    return attribute ? GfText(attribute->text) : std::nullopt;
}

// Each attribute holds either an expression or a plain text, reached through a pointer. The
// pointer is tested first and then what it points to, so an attribute that is not set leaves no
// entry. If a name came twice, emplace would keep the first.
GfInfoTexts texts_of(const GfAttributes& attributes)
{
    GfInfoTexts texts;
    for (const GfAttribute& attribute : attributes) {
        if (attribute.value() && *attribute.value())
            texts.emplace(attribute.name(), (*attribute.value())->text);
        else if (attribute.text() && *attribute.text())
            texts.emplace(attribute.name(), **attribute.text());
    }
    return texts;
}

GfInfoRegion region_of(const GfBand& band, GfRegionKind kind)
{
    return {.band = &band,
        .kind = kind,
        .height = band.height,
        .pointer = text_of(band.pointer),
        .color = text_of(band.color),
        .autosize = band.height_autosize};
}

// Takes the header or the trailer band of the group. The page settings belong to the group but are
// reported on its header alone, so a trailer has both flags false.
GfInfoRegion region_of(const GfGroup& group, GfRegionKind kind, int number)
{
    const bool is_header = kind == GfRegionKind::GroupHeader;
    GfInfoRegion region = region_of(is_header ? group.header_band : group.trailer_band, kind);
    region.group_number = number;
    region.new_page = is_header && group.new_page;
    region.reset_page_count = is_header && group.reset_page_count;
    // A missing key becomes an empty text and is not skipped, so by_texts keeps the same positions
    // as by_exprs.
    for (const GfAttrRef& key : group.by_exprs)
        region.by_texts.push_back(text_of(key).value_or(""));
    return region;
}

// Any type that is not a number, a date or a time is passed as a string.
DbiArgumentType argument_type(const GfArgument& argument)
{
    using enum DbiArgumentType;
    switch (argument.type) {
    case GfType::Number:
        return argument.is_list ? NumberList : Number;
    case GfType::DateTime:
        return argument.is_list ? DateTimeList : DateTime;
    case GfType::Date:
        return argument.is_list ? DateList : Date;
    case GfType::Time:
        return argument.is_list ? TimeList : Time;
    default:
        return argument.is_list ? StringList : String;
    }
}

} // namespace

// The order of the pushes is the order in which the painters get the regions. The background and
// foreground are left out when the instance has none; the other bands are there even if they hold
// no objects.
GfInfo GFINFOBEGIN(GfInstance& instance)
{
    using enum GfRegionKind;
    std::vector<GfInfoRegion> regions;
    if (instance.background_band)
        regions.push_back(region_of(*instance.background_band, Background));
    regions.push_back(region_of(instance.header_band, Header));
    for (const auto& group : instance.groups)
        regions.push_back(region_of(*group, GroupHeader, group->level + 1));
    regions.push_back(region_of(instance.detail_band, Detail));
    // Trailers run from the innermost group outwards. With three groups, index 2 comes first and
    // gets number 3 - 2 = 1, and index 0 comes last with 3 - 0 = 3.
    for (int level = instance.group_count() - 1; level >= 0; --level)
        regions.push_back(region_of(*instance.groups[level], GroupTrailer, instance.group_count() - level));
    regions.push_back(region_of(instance.summary_band, Summary));
    regions.push_back(region_of(instance.footer_band, Footer));
    if (instance.foreground_band)
        regions.push_back(region_of(*instance.foreground_band, Foreground));
    return {&instance, std::move(regions)};
}

const GfInfoRegion* GFINFOREGIONFIRST(GfInfo& info)
{
    info.next_region = 0;
    return GFINFOREGIONNEXT(info);
}

// The cursor is left one past the region that is returned, so zero means that none was given yet.
// Each new region also rewinds the object cursor. At the end nothing changes, so the last region
// stays the current one for the object calls.
const GfInfoRegion* GFINFOREGIONNEXT(GfInfo& info)
{
    if (info.next_region == info.regions.size())
        return nullptr;
    info.next_object = 0;
    return &info.regions[info.next_region++];
}

GfObject* GFINFOGETFIRSTOBJECT(GfInfo& info)
{
    info.next_object = 0;
    return GFINFOGETNEXTOBJECT(info);
}

// Gives null before the first region was asked for. The cursor moves on before the label_copy
// test, so a copy that was skipped is not looked at again.
GfObject* GFINFOGETNEXTOBJECT(GfInfo& info)
{
    if (info.next_region == 0)
        return nullptr;
    const std::vector<GfObjectRef>& objects = info.regions[info.next_region - 1].band->objects;
    while (info.next_object < objects.size()) {
        if (const GfObjectRef& object = objects[info.next_object++]; !object->label_copy)
            return object.get();
    }
    return nullptr;
}

GfInfoObject gf_info_object(GfObject& object)
{
    return {object.name, texts_of(gf_object_attributes(object)), object.resizeable, object.moveable,
        object.height_autosize};
}

GfInfoColumnObject GFINFOCOLUMN(GfObject& object)
{
    GfInfoColumnObject record{gf_info_object(object)};
    record.column = object.column_id;
    // The offset counts from zero and the record from one: an object with offset 0 is in row 1.
    record.row_in_detail = object.row_offset + 1;
    // Zero means that no sequence was set. Column 3 then gets 3 * 10 = 30, while a sequence of 5
    // stays 5.
    record.tab_sequence = object.tab_sequence != 0 ? object.tab_sequence : object.column_id * default_tab_step;
    record.style = object.edit_style;
    record.style_word = gf_edit_style_word(object.edit_style);
    // An edit mask keeps its number in the style itself; the other kinds keep it in edit_limit.
    record.limit =
        object.edit_style.kind == GfEditKind::EditMask ? object.edit_style.spin_increment : object.edit_limit;
    record.edit_name = object.edit_name;
    record.accelerator = object.accelerator;
    record.bitmap_name = object.show_as_bitmap;
    record.criteria_required = object.criteria_required;
    record.criteria_override_edit = object.criteria_override_edit;
    return record;
}

// The database name comes from the table, not the object, so column_id must be the number of a
// column in the same instance.
GfInfoBlob GFINFOBLOB(const GfInfo& info, GfObject& object)
{
    return {gf_info_object(object), info.instance->table.column(object.column_id).db_name};
}

// Only for an object that has a graph, since the pointer is followed without a test.
GfInfoGraph GFINFOGRAPH(GfObject& object)
{
    return {gf_info_object(object), object.graph->range, object.size_to_display};
}

// Only for an object that has a crosstab. The record's columns follow the order of its entries,
// and GFINFOCROSSTABCOLNUM gives their count without building the texts.
GfInfoCrosstab GFINFOCROSSTAB(GfObject& object)
{
    GfCrosstab& crosstab = *object.crosstab;
    GfInfoCrosstab record{
        gf_info_object(object), {}, crosstab.crosstab_only, crosstab.ignore_data, crosstab.ignore_new};
    for (GfCrossColumn& entry : crosstab.entries) {
        record.columns.push_back(
            {entry.width, texts_of(gf_cross_column_attributes(entry)), texts_of(gf_cross_header_attributes(entry))});
    }
    return record;
}

int GFINFOCROSSTABCOLNUM(const GfObject& object)
{
    return static_cast<int>(object.crosstab->entries.size());
}

// Outside the label style the label settings are replaced by defaults; within it rows_across is
// reported as 1, whatever the instance holds.
GfInfoGridform GFINFOGRIDFORM(const GfInfo& info)
{
    const GfInstance& instance = *info.instance;
    const bool is_label = instance.style == GfStyle::Label;
    return {.timer_interval = instance.timer_interval,
        .color = instance.background_color,
        .rows_across = is_label ? 1 : instance.rows_across,
        .units = instance.units,
        .processing = instance.style,
        .grid_lines = instance.grid_lines,
        .print = instance.print,
        .label = is_label ? instance.label : GfLabelSettings{},
        .ole_client_class = instance.ole_client_class,
        .ole_client_name = instance.ole_client_name};
}

DbiArgumentList gf_argument_list(const GfTable& table)
{
    DbiArgumentList arguments;
    for (const GfArgument& argument : table.arg_decls)
        arguments.push_back({argument.name, argument_type(argument)});
    return arguments;
}

GfInfoTable GFINFOTABLE(const GfInfo& info)
{
    GfInstance& instance = *info.instance;
    const GfTable& table = instance.table;
    // An update table alone is not enough: without a key column the table counts as read-only, and
    // its name is left out of the record too.
    const bool updatable = table.update_table && !table.key_columns().empty();
    // Rows may be stored with the definition or present in the primary buffer; either is enough
    // for a data clause.
    const bool has_rows = !instance.data->stored_rows.empty() || instance.data->primary_count() > 0;
    GfInfoTable record{.arguments = gf_argument_list(table),
        .update_table = updatable ? table.update_table : std::nullopt,
        .filter = text_of(table.filter_expr),
        .statement = gf_get_select_text(instance, false),
        .data = has_rows ? GfText(gf_write_data_clause(instance)) : std::nullopt,
        .crosstab_data = table.crosstab_data,
        .column_count = table.last_column(),
        .source_kind = table.source_kind,
        .update_where = table.update_where,
        .update_key_in_place = table.update_key_in_place,
        .updatable = updatable,
        .retrieve_as_needed = table.retrieve_as_needed};
    for (const GfSortKey& key : table.sort_keys)
        record.sort_keys.push_back({key.key->text, key.descending});
    return record;
}

GfText GFINFOSPARSE(const GfInfo& info)
{
    return info.instance->sparse_text;
}

std::optional<GfInfoColumn> GFINFOGETFIRSTCOLUMN(GfInfo& info)
{
    info.next_column = 1;
    return GFINFOGETNEXTCOLUMN(info);
}

// The cursor stays put when there is nothing to give, so further calls give nothing again. Columns
// behind a blob are not reached, even if they are not blobs themselves.
std::optional<GfInfoColumn> GFINFOGETNEXTCOLUMN(GfInfo& info)
{
    const GfTable& table = info.instance->table;
    if (!table.has_column(info.next_column) || gf_is_blob(table.column(info.next_column).type))
        return std::nullopt;
    const int number = info.next_column++;
    const GfColumn& column = table.column(number);
    return GfInfoColumn{.name = column.name,
        .db_name = column.db_name,
        .validation = text_of(column.validation),
        .validation_message = text_of(column.validation_msg),
        .values = column.code_table,
        .compute = text_of(column.compute_expr),
        .initial = column.initial_value,
        .length = column.type == GfType::String ? column.length - 1 : column.length,
        .number = number,
        .type = column.type,
        .decimals = column.decimals,
        .key = column.key,
        .updatable = column.updatable,
        .criteria_dialog = column.criteria_dialog};
}

} // namespace kv
