// The layouts of the instance, band, group and data blocks, and of the stored rows. Offsets are in bytes, and the
// order of the calls is the order in which blocks are numbered. Bytes that no call names belong to a running
// Gridform and are saved as zeros; the dependency lists are among them, since the window makes them anew.
#include "gf/definition/image_layout.h"

#include "gf/definition/data.h"

#include <algorithm>

namespace kv {

namespace {

using Block = GfImageBlock;

constexpr size_t ref_size = 4;
constexpr size_t instance_size = 680;
constexpr size_t band_size = 38;
constexpr size_t group_head_size = 30;
constexpr size_t data_head_size = 239;
constexpr size_t column_size = 58;
constexpr size_t max_stored_rows = 16000;
constexpr uint32_t instance_tag = 0x00766164; // "dav"

enum class BandRole { Fixed, FixedAndScrolling, OfGroup };

void print_settings(const Block& block, GfPrintSettings& print)
{
    block.plain(378, print.margin_left);
    block.plain(382, print.margin_right);
    block.plain(386, print.margin_top);
    block.plain(390, print.margin_bottom);
    block.plain(394, print.orientation);
    block.plain(396, print.paper_size);
    block.plain(398, print.paper_source);
    block.plain(400, print.copies);
    block.plain(402, print.quality);
    block.plain(404, print.color);
    block.plain(406, print.duplex);
    block.plain(408, print.scale);
    block.plain(520, print.preview_zoom);
    block.bit(622, 0x08, print.preview);
    block.bit(623, 0x20, print.preview_rulers);
    block.bit(624, 0x08, print.prompt);
    bool zoom_to_fit = print.preview_zoom < 0;
    block.bit(623, 0x10, zoom_to_fit);
}

void label_settings(const Block& block, GfLabelSettings& label)
{
    block.plain(464, label.width);
    block.plain(466, label.height);
    block.plain(468, label.rows);
    block.plain(470, label.rows_spacing);
    block.plain(472, label.columns);
    block.plain(474, label.columns_spacing);
    block.plain<int16_t>(476, label.topdown);
    block.plain<int16_t>(478, label.sheet);
    block.plain(480, label.shape);
    block.plain(482, label.ellipse_height);
    block.plain(484, label.ellipse_width);
}

void settings(const Block& block, GfDefinition& definition)
{
    block.plain(146, definition.units);
    block.plain(148, definition.background_color);
    block.plain(188, definition.content_width);
    block.plain(310, definition.timer_interval);
    block.plain(356, definition.style);
    block.plain(360, definition.grid_lines);
    block.plain(366, definition.grid_color);
    block.plain(486, definition.rows_across);
    block.plain(494, definition.zoom);
    block.plain(528, definition.last_object_id);
    block.plain(594, definition.help.command);
    block.plain(604, definition.font_bias);
    block.bit(621, 0x40, definition.pointer_lookup);
    block.bit(622, 0x02, definition.has_graphs);
    block.bit(622, 0x04, definition.syntax_modified);
    block.bit(622, 0x80, definition.selected_mouse);
    block.bit(623, 0x01, definition.has_placed_crosstab);
    block.bit(623, 0x04, definition.show_definition);
    block.bit(623, 0x08, definition.read_only);
    print_settings(block, definition.print);
    label_settings(block, definition.label);
}

// Where the results of a list's aggregates go at run time.
void results(const Block& block, size_t offset, const GfAggList& list)
{
    if (block.loading() || list.empty())
        return;
    std::vector<uint32_t> zeros(list.size());
    block.required_child(offset).items(0, zeros, 2, ref_size);
}

void statement_lists(const Block& block, GfTable& table)
{
    if (const auto list = block.child(8, !table.arg_refs.empty())) {
        list->items(0, table.arg_refs, 2, 8);
        for (size_t index = 0; index < table.arg_refs.size(); ++index) {
            list->required_text(2 + 8 * index, table.arg_refs[index].name);
            list->plain(6 + 8 * index, table.arg_refs[index].argument);
        }
    }
    if (const auto list = block.child(12, !table.arg_decls.empty())) {
        list->items(0, table.arg_decls, 2, 8);
        for (size_t index = 0; index < table.arg_decls.size(); ++index) {
            list->required_text(2 + 8 * index, table.arg_decls[index].name);
            list->plain<int16_t>(6 + 8 * index, table.arg_decls[index].type);
            list->plain<int16_t>(8 + 8 * index, table.arg_decls[index].is_list);
        }
    }
}

void key_list(const Block& block, std::vector<int16_t> keys)
{
    if (block.loading() || keys.empty())
        return;
    const Block list = block.required_child(16);
    list.items(0, keys, 2, 2);
    for (size_t index = 0; index < keys.size(); ++index)
        list.plain(2 + 2 * index, keys[index]);
}

GfItem stored_item(const Block& block, GfType type, const GfItem& item)
{
    if (type == GfType::Number) {
        double number = item.number();
        block.length(gf_number_length);
        block.real(0, number);
        return GfItem(number);
    }
    if (type == GfType::Decimal) {
        Decimal decimal = item.decimal();
        block.length(gf_decimal_length);
        block.raw(0, decimal.stored);
        gf_image_check(decimal_from_stored(decimal.stored).has_value());
        return GfItem(decimal);
    }
    if (type == GfType::String || type == GfType::Timestamp) {
        std::string text(item.text());
        block.characters(0, text);
        return GfItem(text);
    }
    ShrDateTime datetime = item.datetime();
    block.length(gf_datetime_length);
    block.datetime(0, datetime);
    return GfItem(datetime);
}

void stored_rows(const Block& block, const GfTable& table, GfData& data)
{
    size_t count = data.stored_rows.size();
    block.plain<uint32_t>(180, count);
    gf_image_check(count <= max_stored_rows);
    if (count == 0)
        return;
    const Block array = block.required_child(184);
    array.length(ref_size * count);
    const std::vector<int> columns = table.stored_columns();
    for (size_t index = 0; index < count; ++index) {
        const Block items = array.required_child(ref_size * index);
        items.length(ref_size * table.columns.size());
        if (block.loading())
            data.stored_rows.push_back(data.rows->make_row(table.last_column()));
        GfRow& row = data.stored_rows[index];
        for (int column : columns) {
            if (const auto item = items.child(ref_size * column, !row.item(column).is_null()))
                row.put(column, stored_item(*item, table.column(column).type, row.item(column)));
        }
    }
}

class InstanceLayout {
public:
    explicit InstanceLayout(GfInstance& instance)
        : instance_(instance)
    {
    }

    void transfer(const Block& block);

private:
    void bands(const Block& block);
    void band(const Block& block, GfBand& band, BandRole role);
    void objects(const Block& band_block, GfBand& band);
    void groups(const Block& block);
    void sort_keys(const Block& block);
    void data(const Block& block);
    void column(const Block& entry, int number);
    void column_object(const Block& entry, int number);

    GfInstance& instance_;
    GfImageValues values_;
    std::map<uint32_t, GfObject*> objects_by_block_;
    std::map<const GfObject*, uint32_t> blocks_by_object_;
    int named_objects_ = 0;
};

void InstanceLayout::transfer(const Block& block)
{
    block.length(instance_size);
    block.link(0, instance_tag);
    bands(block);
    groups(block);
    data(block.required_child(24));
    values_.attribute(block, 490, instance_.pointer);
    values_.aggregates(block, 290, instance_.page_aggs);
    results(block, 294, instance_.page_aggs);
    values_.aggregates(block, 282, instance_.object_aggs);
    results(block, 286, instance_.object_aggs);
    block.text(346, instance_.sparse_text);
    block.text(374, instance_.print.document_name);
    block.text(460, instance_.label.name);
    block.text(536, instance_.message_title);
    settings(block, instance_);

    block.derived<int32_t>(56, instance_.group_headers_height());
    block.derived<int16_t>(96, instance_.group_count());
    block.derived<int16_t>(238, -1); // no editor in use
    block.derived<int32_t>(256, -1); // no row being evaluated
    block.derived<int32_t>(326, named_objects_);
    if (block.loading())
        gf_check_loaded_definition(instance_, values_);
}

void InstanceLayout::bands(const Block& block)
{
    for (const auto& [offset, layer] : {std::pair{44, &instance_.background_band}, {48, &instance_.foreground_band}}) {
        const auto child = block.child(offset, *layer != nullptr);
        if (child && block.loading())
            *layer = std::make_unique<GfBand>();
        if (child)
            band(*child, **layer, BandRole::Fixed);
    }
    band(block.required_child(28), instance_.header_band, BandRole::Fixed);
    band(block.required_child(32), instance_.footer_band, BandRole::Fixed);
    band(block.required_child(36), instance_.detail_band, BandRole::FixedAndScrolling);
    band(block.required_child(40), instance_.summary_band, BandRole::FixedAndScrolling);
}

void InstanceLayout::band(const Block& block, GfBand& band, BandRole role)
{
    block.length(band_size);
    objects(block, band);
    values_.attribute(block, 16, band.pointer);
    values_.attribute(block, 4, band.color);
    block.plain(0, band.height);
    block.derived<int16_t>(28, role == BandRole::FixedAndScrolling);
    block.derived<int16_t>(30, role != BandRole::OfGroup);
    block.plain<int16_t>(32, band.height_autosize);
}

// A chain, linked both ways. The copies that the label layout appends are no part of it.
void InstanceLayout::objects(const Block& band_block, GfBand& band)
{
    const auto has_object = [&](size_t index) {
        return index < band.objects.size() && !band.objects[index]->label_copy;
    };
    uint32_t previous = 0;
    std::optional<Block> block = band_block.child(8, has_object(0));
    for (size_t index = 0; block; block = block->child(0, has_object(++index))) {
        if (block->loading())
            band.objects.push_back(std::make_shared<GfObject>(GfObject{.band = &band}));
        GfObject& object = *band.objects[index];
        gf_transfer_object(values_, *block, object);
        block->link(4, previous);
        block->link(16, band_block.number());

        previous = block->number();
        objects_by_block_[previous] = &object;
        blocks_by_object_[&object] = previous;
        named_objects_ += !object.name.empty();
        if (block->loading() && !object.name.empty())
            instance_.object_names.emplace(object.name, &object);
    }
    band_block.link(12, previous);
}

void InstanceLayout::groups(const Block& instance_block)
{
    uint32_t previous = 0;
    std::optional<Block> block = instance_block.child(52, !instance_.groups.empty());
    for (int level = 0; block; block = block->child(0, ++level < instance_.group_count())) {
        if (block->loading())
            instance_.groups.push_back(std::make_unique<GfGroup>());
        GfGroup& group = *instance_.groups[level];
        block->items(26, group.by_exprs, group_head_size, ref_size);
        band(block->required_child(8), group.header_band, BandRole::OfGroup);
        band(block->required_child(12), group.trailer_band, BandRole::OfGroup);
        for (size_t index = 0; index < group.by_exprs.size(); ++index)
            values_.attribute(*block, group_head_size + ref_size * index, group.by_exprs[index]);
        values_.aggregates(*block, 16, group.aggs);
        block->plain<int16_t>(24, group.level);
        block->bit(28, 0x01, group.new_page);
        block->bit(28, 0x02, group.reset_page_count);
        block->link(4, previous);
        gf_image_check(group.level == level);
        previous = block->number();
    }
}

void InstanceLayout::sort_keys(const Block& block)
{
    GfSortKeys& keys = instance_.table.sort_keys;
    const auto list = block.child(4, !keys.empty());
    if (!list)
        return;
    list->items(0, keys, 2, 5);
    for (size_t index = 0; index < keys.size(); ++index) {
        values_.attribute(*list, 2 + 5 * index, keys[index].key);
        list->plain<uint8_t>(6 + 5 * index, keys[index].descending);
    }
}

void InstanceLayout::data(const Block& block)
{
    GfTable& table = instance_.table;
    block.items(206, table.columns, data_head_size, column_size);
    gf_image_check(!table.columns.empty());
    sort_keys(block);
    statement_lists(block, table);
    values_.aggregates(block, 136, instance_.total_aggs);
    results(block, 140, instance_.total_aggs);
    block.text(20, table.update_table);
    key_list(block, table.key_columns());
    values_.attribute(block, 72, table.filter_expr);
    for (int number = 0; number <= table.last_column(); ++number)
        column(block.at(data_head_size + column_size * number), number);

    block.plain(222, table.source_kind);
    if (table.source_kind != GfSourceKind::None)
        block.required_text(92, table.select_text);
    block.text(148, table.sort_sequence);
    block.text(152, instance_.ole_client_class);
    block.text(156, instance_.ole_client_name);
    block.text(223, table.crosstab_data);
    stored_rows(block, table, *instance_.data);

    block.plain(218, table.update_where);
    block.bit(220, 0x02, table.update_key_in_place);
    block.bit(220, 0x10, table.retrieve_as_needed);
    block.derived<int16_t>(196, 1); // one window shows the rows
    block.derived<int16_t>(208, table.computed_count());
    block.derived<int16_t>(210, table.blob_count());
    block.derived<int16_t>(212, std::ranges::count_if(table.columns, &GfColumn::destroyed));
    block.derived<int16_t>(214, std::ssize(table.columns));
}

void InstanceLayout::column(const Block& entry, int number)
{
    GfColumn& column = instance_.table.column(number);
    if (number == 0) {
        entry.derived<int32_t>(40, column.length);
        entry.derived<uint8_t>(52, static_cast<int>(column.type));
        bool any_in_dialog = instance_.table.criteria_dialog();
        return entry.bit(56, 0x20, any_in_dialog);
    }
    entry.name(16, column.name);
    entry.text(20, column.db_name);
    column_object(entry, number);
    values_.attribute(entry, 24, column.compute_expr);
    entry.text(28, column.initial_value);
    entry.text(32, column.code_table);
    values_.attributes(entry, 44, {&column.validation, &column.validation_msg});
    entry.derived<int32_t>(12, number);
    entry.plain(40, column.length);
    entry.plain(52, column.type);
    entry.plain(53, column.decimals);
    entry.plain(54, column.crosstab_value);
    entry.bit(56, 0x01, column.key);
    entry.bit(56, 0x02, column.updatable);
    entry.bit(56, 0x04, column.destroyed);
    entry.bit(56, 0x20, column.criteria_dialog);
    if (entry.loading())
        gf_build_code_table(column);
}

void InstanceLayout::column_object(const Block& entry, int number)
{
    GfObject*& object = instance_.table.column(number).object;
    uint32_t block = object ? blocks_by_object_[object] : 0;
    entry.plain(8, block);
    if (block == 0)
        return;
    object = objects_by_block_[block];
    gf_image_check(object && object->column_id == number);
}

} // namespace

void gf_transfer_instance(GfImage& image, GfInstance& instance)
{
    InstanceLayout(instance).transfer(image.first_block());
}

} // namespace kv
