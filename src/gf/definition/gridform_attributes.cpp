// The attribute tables of the Gridform as a whole, its bands, its table and its data columns.
#include "gf/definition/attribute_tables.h"

namespace kv {

namespace {

using enum GfForm;
using A = GfAttribute;
using Effect = GfEffect;

// Builds the lists that tie the keywords of a definition to the fields they set, with the range,
// uses and effect of an entry. Entries point straight at fields, so a list is good only while the
// object it was made for exists. The lists for printing, labels, help, run-time settings and bands
// are joined to the Gridform's own, cut down to the uses meant for them. The joined list is built
// once on a blank definition and then shifted onto others, while columns, bands and tables get a
// new list on each call.
constexpr unsigned not_in_modify = gf_in_source | gf_in_describe;
constexpr unsigned not_in_source = gf_in_modify | gf_in_describe;
// The two limits serve for ranges that are open at one end.
constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();

// Can only narrow, since the uses of the attribute and of its part are intersected.
// print.preview.zoom stays with modify although its part is added for everywhere, and
// table.crosstabdata stays with describe.
void append(GfAttributes& list, const GfAttributes& more, unsigned uses = gf_everywhere)
{
    for (const GfAttribute& attribute : more)
        list.push_back(attribute.only(attribute.uses & uses));
}

// The settings that bear on the page carry PrintMetrics. Copies, duplex, quality and the prompt
// name no effect, so they keep the one an attribute starts with.
GfAttributes print_attributes(GfPrintSettings& print)
{
    return {
        A{"print.documentname", Text, &print.document_name}.escaped(),
        A{"print.margin.left", Integer, &print.margin_left}.then(Effect::PrintMetrics),
        A{"print.margin.right", Integer, &print.margin_right}.then(Effect::PrintMetrics),
        A{"print.margin.top", Integer, &print.margin_top}.then(Effect::PrintMetrics),
        A{"print.margin.bottom", Integer, &print.margin_bottom}.then(Effect::PrintMetrics),
        A{"print.orientation", Integer, &print.orientation}.range(0, 3).then(Effect::PrintMetrics),
        A{"print.paper.size", Integer, &print.paper_size}.range(0, gf_max_setting).then(Effect::PrintMetrics),
        A{"print.paper.source", Integer, &print.paper_source}.range(0, gf_max_setting).then(Effect::PrintMetrics),
        A{"print.color", Integer, &print.color}.range(0, 2).then(Effect::PrintMetrics),
        A{"print.scale", Integer, &print.scale}.range(0, highest).then(Effect::PrintMetrics),
        A{"print.copies", Integer, &print.copies}.range(0, highest),
        A{"print.duplex", Integer, &print.duplex}.range(0, 3),
        A{"print.quality", Integer, &print.quality}.range(0, 4),
        A{"print.prompt", Flag, &print.prompt},
        A{"print.preview", Flag, &print.preview}.then(Effect::PageLayout),
        A{"print.preview.rulers", Flag, &print.preview_rulers}.only(not_in_source).then(Effect::Rulers),
        A{"print.preview.zoom", Integer, &print.preview_zoom}
            .only(gf_in_modify)
            .range(lowest, gf_max_setting)
            .then(Effect::PreviewZoom),
    };
}

GfAttributes label_attributes(GfLabelSettings& label)
{
    // The last argument ties the range to modify, unlike the print settings above, whose ranges
    // name no use.
    const auto measure = [](std::string_view keyword, int16_t& field) {
        return A{keyword, Integer, &field}.range(0, gf_max_setting, gf_in_modify);
    };
    GfAttributes list = {
        A{"label.name", Text, &label.name}.escaped(),
        measure("label.width", label.width),
        measure("label.height", label.height),
        measure("label.rows", label.rows),
        measure("label.rows.spacing", label.rows_spacing),
        measure("label.columns", label.columns),
        measure("label.columns.spacing", label.columns_spacing),
        measure("label.ellipse_height", label.ellipse_height),
        measure("label.ellipse_width", label.ellipse_width),
        {"label.shape", Shape, &label.shape},
        {"label.sheet", Flag, &label.sheet},
        {"label.topdown", Flag, &label.topdown},
    };
    // Gives the whole list one effect, and would overwrite an effect named on a single entry
    // above.
    for (GfAttribute& attribute : list)
        attribute.effect = Effect::LabelLayout;
    return list;
}

GfAttributes help_attributes(GfHelpSettings& help)
{
    // Gives a help text that was not set an empty string to stand for it. help.command is a number
    // and has no such substitute.
    const auto topic = [](std::string_view keyword, GfText& field) { return A{keyword, Text, &field}.when_unset(""); };
    return {
        {"help.command", Integer, &help.command},
        topic("help.file", help.file),
        topic("help.typeid", help.type_id),
        topic("help.typeid.setfilter", help.set_filter),
        topic("help.typeid.saveas", help.save_as),
        topic("help.typeid.retrieve.argument", help.retrieve_argument),
        topic("help.typeid.importfile", help.import_file),
        topic("help.typeid.setsort", help.set_sort),
        topic("help.typeid.retrieve.criteria", help.retrieve_criteria),
    };
}

// Some of these fields are also reached by gf_table_attributes under other keywords:
// table.updatetable here and update there both set update_table. A change to the rules of such a
// field has to be weighed in both lists.
GfAttributes run_time_attributes(GfDefinition& definition)
{
    GfTable& table = definition.table;
    return {
        A{"detail.height.autosize", Flag, &definition.detail_band.height_autosize}.then(Effect::RelayoutAtEnd),
        A{"readonly", Flag, &definition.read_only}.then(Effect::Redraw),
        A{"retrieve.asneeded", Flag, &table.retrieve_as_needed}.then(Effect::AsNeeded),
        A{"showdefinition", Flag, &definition.show_definition}.then(Effect::Redraw),
        A{"sparse", Text, &definition.sparse_text}.when_unset("").then(Effect::Sparse),
        A{"syntax.modified", Flag, &definition.syntax_modified},
        A{"table.crosstabdata", Text, &table.crosstab_data}.only(gf_in_describe),
        A{"table.updatekeyinplace", Flag, &table.update_key_in_place},
        A{"table.updatetable", Text, &table.update_table}.escaped(),
        A{"table.updatewhere", Integer, &table.update_where}.range(0, 2),
        A{"zoom", Integer, &definition.zoom}.only(gf_in_modify).range(1, gf_max_setting).then(Effect::Zoom),
    };
}

} // namespace

// compute can be read from source and described but not modified, while values can be set both
// ways but not described. An initial value that is unset stands as the word null.
GfAttributes gf_column_attributes(GfColumn& column)
{
    return {
        A{"compute", Computed, &column.compute_expr}.only(not_in_modify),
        {"criteria.dialog", Flag, &column.criteria_dialog},
        {"dbname", Text, &column.db_name},
        A{"initial", Text, &column.initial_value}.when_unset("null"),
        {"key", Flag, &column.key},
        {"update", Flag, &column.updatable},
        {"validation", Rule, &column.validation},
        {"validationmsg", Message, &column.validation_msg},
        A{"values", Text, &column.code_table}.only(gf_in_source | gf_in_modify),
    };
}

// The prefix lets one list serve several bands: with "detail." the first entry answers to
// detail.height. The similar detail.height.autosize comes from run_time_attributes instead.
GfAttributes gf_band_attributes(GfBand& band, std::string_view prefix)
{
    return {
        A{"height", Integer, &band.height, prefix}.then(Effect::RelayoutNow),
        A{"color", Number, &band.color, prefix}.then(Effect::Redraw),
        A{"pointer", Pointer, &band.pointer, prefix}.then(Effect::Pointer),
    };
}

// The keywords stand without the table prefix. updatewhere has no lower bound, so -1 is within its
// range, while the run-time keyword is limited to 0 to 2.
GfAttributes gf_table_attributes(GfTable& table)
{
    return {
        {"crosstabdata", Text, &table.crosstab_data},
        {"filter", Rule, &table.filter_expr},
        {"retrieve.asneeded", Flag, &table.retrieve_as_needed},
        {"sort.sequence", Text, &table.sort_sequence},
        {"update", Text, &table.update_table},
        {"updatekeyinplace", Flag, &table.update_key_in_place},
        A{"updatewhere", Integer, &table.update_where}.range(lowest, 2),
    };
}

namespace {

// Each slot has to lie inside definition itself, because the finished list is shifted to other
// definitions by distance. A field in memory that definition merely points to would not follow.
GfAttributes gridform_list(GfDefinition& definition)
{
    GfAttributes list = {
        A{"color", Integer, &definition.background_color}.then(Effect::Redraw),
        A{"font.bias", Integer, &definition.font_bias}.then(Effect::FontBias),
        A{"grid.color", Integer, &definition.grid_color}.only(gf_in_source),
        A{"grid.lines", Integer, &definition.grid_lines}.then(Effect::GridLines),
        A{"message.title", Text, &definition.message_title}.escaped(),
        A{"ole.client.class", Text, &definition.ole_client_class}.escaped(),
        A{"ole.client.name", Text, &definition.ole_client_name}.escaped(),
        A{"pointer", Pointer, &definition.pointer}.then(Effect::Pointer),
        A{"processing", Integer, &definition.style}.range(0, 4).then(Effect::Redraw),
        A{"rows_per_detail", Integer, &definition.rows_across}.only(gf_in_source).range(1, highest),
        A{"selected.mouse", Flag, &definition.selected_mouse},
        A{"timer_interval", Integer, &definition.timer_interval}.then(Effect::Timer),
        A{"units", Integer, &definition.units}.only(not_in_modify).range(0, 3),
    };
    // The number beside a part is the widest use its entries can have. Print and label settings
    // can stand in source; help, run-time and band entries are for modify and describe.
    const std::pair<GfAttributes, unsigned> parts[] = {
        {print_attributes(definition.print), gf_everywhere},
        {label_attributes(definition.label), gf_everywhere},
        {help_attributes(definition.help), not_in_source},
        {run_time_attributes(definition), not_in_source},
        {gf_band_attributes(definition.header_band, "header."), not_in_source},
        {gf_band_attributes(definition.detail_band, "detail."), not_in_source},
        {gf_band_attributes(definition.footer_band, "footer."), not_in_source},
        {gf_band_attributes(definition.summary_band, "summary."), not_in_source},
    };
    // The total is counted first, so that the list grows once and its entries aren't moved again
    // as the parts are added.
    size_t length = list.size();
    for (const auto& part : parts)
        length += part.first.size();
    list.reserve(length);
    for (const auto& [part, uses] : parts)
        append(list, part, uses);
    return list;
}

// The list is made for every lookup and holds nothing that differs between definitions but where its fields lie. So it
// is made once, for a blank definition, and moved onto the one asked for.
struct BlankGridform {
    // Built at the first call, and C++ runs the initialisation of a local static once even when
    // several threads arrive together. The object then stays in place, as the pointers in its list
    // require.
    static const BlankGridform& made()
    {
        static const BlankGridform blank;
        return blank;
    }

    BlankGridform()
        : list(gridform_list(definition))
    {
    }

    // Has to be declared before list: members are constructed in this order, and gridform_list
    // takes addresses of fields in definition. A copy of the struct would hold a list that still
    // points into the original.
    GfDefinition definition;
    GfAttributes list;
};

} // namespace

// Slots move by the distance between the two objects: a field 40 bytes into the blank becomes the
// one 40 bytes into definition. The size passed is the extent within which the slots lie. The
// result points into definition and must not outlive it.
GfAttributes gf_gridform_attributes(GfDefinition& definition)
{
    const BlankGridform& blank = BlankGridform::made();
    return gf_rebased_attributes(blank.list, &blank.definition, &definition, sizeof(GfDefinition));
}

// For finding keywords without copying the list. The slots point into the shared blank, which is
// const, so nothing may be written through them. An entry found here has to go through
// gf_gridform_attribute_of before its field is used.
const GfAttributes& gf_blank_gridform_attributes()
{
    return BlankGridform::made().list;
}

// Shifts a single entry, so a lookup in the blank list doesn't pay for copying the others.
// blank_attribute has to come from that list, since its slot is moved by its place in the blank.
GfAttribute gf_gridform_attribute_of(GfDefinition& definition, const GfAttribute& blank_attribute)
{
    const BlankGridform& blank = BlankGridform::made();
    return gf_rebased_attribute(blank_attribute, &blank.definition, &definition, sizeof(GfDefinition));
}

} // namespace kv
