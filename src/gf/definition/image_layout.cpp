// The layouts of the instance, band, group and data blocks, and of the stored rows. Offsets are in bytes, and the
// order of the calls is the order in which blocks are numbered. Bytes that no call names belong to a running
// Gridform and are saved as zeros; the dependency lists are among them, since the window makes them anew.
#include "gf/definition/image_layout.h"

#include "gf/definition/data.h"

#include <algorithm>
#include <map>
#include <memory_resource>

namespace kv {

namespace {

using Block = GfImageBlock;
using Flag = GfImageFlag;

constexpr size_t ref_size = 4; // a block number
// Keeps the array of row references within one block: 16000 rows take 64000 bytes, below the limit
// of 65535.
constexpr size_t max_stored_rows = 16000;
// Integers are stored lowest byte first, so the block begins with the bytes 64 61 76 00 in
// hexadecimal, which read as "dav" and a zero.
constexpr uint32_t instance_tag = 0x00766164; // "dav"
constexpr size_t object_memory_start = 2048;

// A list block: a 16-bit count, then its entries.
constexpr size_t list_count = 0;
constexpr size_t list_head_size = 2;

// The instance block, the first of the image.
namespace instance_field {
// Set at the start of a transfer. Fields and flags must lie below it, because a loaded block of
// another size is refused.
constexpr size_t size = 680;
constexpr size_t tag = 0;
constexpr size_t data = 24;
constexpr size_t header_band = 28;
constexpr size_t footer_band = 32;
constexpr size_t detail_band = 36;
constexpr size_t summary_band = 40;
constexpr size_t background_band = 44;
constexpr size_t foreground_band = 48;
constexpr size_t first_group = 52;
constexpr size_t group_headers_height = 56;
constexpr size_t group_count = 96;
constexpr size_t units = 146;
constexpr size_t background_color = 148;
constexpr size_t content_width = 188;
constexpr size_t editor_in_use = 238;
constexpr size_t evaluated_row = 256;
constexpr size_t object_aggregates = 282;
constexpr size_t object_results = 286;
constexpr size_t page_aggregates = 290;
constexpr size_t page_results = 294;
constexpr size_t timer_interval = 310;
constexpr size_t named_objects = 326;
constexpr size_t sparse_text = 346;
constexpr size_t style = 356;
constexpr size_t grid_lines = 360;
constexpr size_t grid_color = 366;
constexpr size_t document_name = 374;
constexpr size_t label_name = 460;
constexpr size_t rows_across = 486;
constexpr size_t pointer = 490;
constexpr size_t zoom = 494;
constexpr size_t last_object_id = 528;
constexpr size_t message_title = 536;
constexpr size_t help_command = 594;
constexpr size_t font_bias = 604;
} // namespace instance_field

namespace instance_flag {
// The flags share a few bytes near the end of the block. Two flags in one byte need different
// masks, since saving only ever sets bits.
constexpr Flag pointer_lookup{621, 0x40};
constexpr Flag has_graphs{622, 0x02};
constexpr Flag syntax_modified{622, 0x04};
constexpr Flag preview{622, 0x08};
constexpr Flag selected_mouse{622, 0x80};
constexpr Flag has_placed_crosstab{623, 0x01};
constexpr Flag show_definition{623, 0x04};
constexpr Flag read_only{623, 0x08};
constexpr Flag zoom_to_fit{623, 0x10};
constexpr Flag preview_rulers{623, 0x20};
constexpr Flag prompt{624, 0x08};
} // namespace instance_flag

// The print settings within the instance block.
namespace print_field {
// These offsets count from the start of the instance block, not from a record of their own, and
// print_settings() is given that whole block.
constexpr size_t margin_left = 378;
constexpr size_t margin_right = 382;
constexpr size_t margin_top = 386;
constexpr size_t margin_bottom = 390;
constexpr size_t orientation = 394;
constexpr size_t paper_size = 396;
constexpr size_t paper_source = 398;
constexpr size_t copies = 400;
constexpr size_t quality = 402;
constexpr size_t color = 404;
constexpr size_t duplex = 406;
constexpr size_t scale = 408;
constexpr size_t preview_zoom = 520;
} // namespace print_field

// The label settings within the instance block.
namespace label_field {
constexpr size_t width = 464;
constexpr size_t height = 466;
constexpr size_t rows = 468;
constexpr size_t rows_spacing = 470;
constexpr size_t columns = 472;
constexpr size_t columns_spacing = 474;
constexpr size_t topdown = 476;
constexpr size_t sheet = 478;
constexpr size_t shape = 480;
constexpr size_t ellipse_height = 482;
constexpr size_t ellipse_width = 484;
} // namespace label_field

namespace band_field {
constexpr size_t size = 38;
constexpr size_t height = 0;
constexpr size_t color = 4;
// Both ends of the chain are stored: the first is followed, and the last is compared with where
// the chain ended. A band without objects has 0 in both.
constexpr size_t first_object = 8;
constexpr size_t last_object = 12;
constexpr size_t pointer = 16;
constexpr size_t scrolls = 28;
constexpr size_t not_of_group = 30;
constexpr size_t height_autosize = 32;
} // namespace band_field

// The links of an object block; its fields are the object's own layout.
namespace object_link {
constexpr size_t next = 0;
constexpr size_t previous = 4;
constexpr size_t band = 16;
} // namespace object_link

// A group block: its head, then a reference for each expression that it groups by.
namespace group_field {
// The grouping expressions start here, 4 bytes each. A group by two expressions has references at
// 30 and 34 and a block of 38 bytes.
constexpr size_t head_size = 30;
constexpr size_t next = 0;
constexpr size_t previous = 4;
constexpr size_t header_band = 8;
constexpr size_t trailer_band = 12;
constexpr size_t aggregates = 16;
constexpr size_t level = 24;
constexpr size_t by_count = 26;
} // namespace group_field

namespace group_flag {
constexpr Flag new_page{28, 0x01};
constexpr Flag reset_page_count{28, 0x02};
} // namespace group_flag

// The data block: its head, then an entry for each column, column 0 included.
namespace data_field {
// Column entries of 58 bytes follow: column 0 at 239, column 1 at 297, column 2 at 355. With
// blocks limited to 65535 bytes, 1125 entries fit, and a table with more cannot be saved.
constexpr size_t head_size = 239;
constexpr size_t sort_keys = 4;
constexpr size_t argument_refs = 8;
constexpr size_t argument_decls = 12;
constexpr size_t key_columns = 16;
constexpr size_t update_table = 20;
constexpr size_t filter = 72;
constexpr size_t select_text = 92;
constexpr size_t total_aggregates = 136;
constexpr size_t total_results = 140;
constexpr size_t sort_sequence = 148;
constexpr size_t ole_client_class = 152;
constexpr size_t ole_client_name = 156;
constexpr size_t stored_row_count = 180;
constexpr size_t stored_rows = 184;
constexpr size_t windows = 196;
constexpr size_t column_count = 206;
constexpr size_t computed_count = 208;
constexpr size_t blob_count = 210;
constexpr size_t destroyed_count = 212;
constexpr size_t entry_count = 214;
constexpr size_t update_where = 218;
constexpr size_t source_kind = 222;
constexpr size_t crosstab_data = 223;
} // namespace data_field

namespace data_flag {
constexpr Flag update_key_in_place{220, 0x02};
constexpr Flag retrieve_as_needed{220, 0x10};
} // namespace data_flag

namespace column_field {
constexpr size_t size = 58;
constexpr size_t object = 8;
constexpr size_t number = 12;
constexpr size_t name = 16;
constexpr size_t db_name = 20;
constexpr size_t compute = 24;
constexpr size_t initial_value = 28;
constexpr size_t code_table = 32;
constexpr size_t length = 40;
// The pair is transferred in one call, the expression at 44 and the message at 48, right before
// the type at 52.
constexpr size_t validation = 44; // and its message after it
constexpr size_t type = 52;
constexpr size_t decimals = 53;
constexpr size_t crosstab_value = 54;
} // namespace column_field

namespace column_flag {
constexpr Flag key{56, 0x01};
constexpr Flag updatable{56, 0x02};
constexpr Flag destroyed{56, 0x04};
constexpr Flag criteria_dialog{56, 0x20};
} // namespace column_flag

// The entries of the argument lists: references to the statement's arguments, and their declarations.
namespace argument_ref {
// The field offsets in these three list layouts already include the 2 bytes of the count, so they
// are those of the first entry, and a later one adds its index times the size. The second
// reference has its name at 10 and its argument at 14.
constexpr size_t size = 8;
constexpr size_t name = 2;
constexpr size_t argument = 6;
} // namespace argument_ref

namespace argument_decl {
constexpr size_t size = 8;
constexpr size_t name = 2;
constexpr size_t type = 6;
constexpr size_t is_list = 8;
} // namespace argument_decl

namespace sort_key {
// Five bytes, so entries are not aligned: the second key is at 7 and its direction at 11, and a
// list of two takes 12 bytes.
constexpr size_t size = 5;
constexpr size_t key = 2;
constexpr size_t descending = 6;
} // namespace sort_key

constexpr size_t key_column_size = 2;

// A stored item has a block of its own, which holds the value alone.
constexpr size_t item_value = 0;

// Decides the two derived fields of a band block, scrolls and not_of_group: Fixed gives 0 and 1,
// FixedAndScrolling 1 and 1, OfGroup 0 and 0.
enum class BandRole { Fixed, FixedAndScrolling, OfGroup };

void print_settings(const Block& block, GfPrintSettings& print)
{
    block.plain(print_field::margin_left, print.margin_left);
    block.plain(print_field::margin_right, print.margin_right);
    block.plain(print_field::margin_top, print.margin_top);
    block.plain(print_field::margin_bottom, print.margin_bottom);
    block.plain(print_field::orientation, print.orientation);
    block.plain(print_field::paper_size, print.paper_size);
    block.plain(print_field::paper_source, print.paper_source);
    block.plain(print_field::copies, print.copies);
    block.plain(print_field::quality, print.quality);
    block.plain(print_field::color, print.color);
    block.plain(print_field::duplex, print.duplex);
    block.plain(print_field::scale, print.scale);
    block.plain(print_field::preview_zoom, print.preview_zoom);
    block.bit(instance_flag::preview, print.preview);
    block.bit(instance_flag::preview_rulers, print.preview_rulers);
    block.bit(instance_flag::prompt, print.prompt);
    // A negative preview_zoom means zoom to fit, so the flag merely repeats it. While loading, the
    // bit lands in this local and is dropped, and preview_zoom alone counts.
    bool zoom_to_fit = print.preview_zoom < 0;
    block.bit(instance_flag::zoom_to_fit, zoom_to_fit);
}

void label_settings(const Block& block, GfLabelSettings& label)
{
    block.plain(label_field::width, label.width);
    block.plain(label_field::height, label.height);
    block.plain(label_field::rows, label.rows);
    block.plain(label_field::rows_spacing, label.rows_spacing);
    block.plain(label_field::columns, label.columns);
    block.plain(label_field::columns_spacing, label.columns_spacing);
    // Stored in 16 bits whatever the width of the member, as is the sheet setting below. The
    // template argument is part of the format.
    block.plain<int16_t>(label_field::topdown, label.topdown);
    block.plain<int16_t>(label_field::sheet, label.sheet);
    block.plain(label_field::shape, label.shape);
    block.plain(label_field::ellipse_height, label.ellipse_height);
    block.plain(label_field::ellipse_width, label.ellipse_width);
}

// Makes no blocks, so its place in transfer() does not affect the numbering. The block must have
// its full length by then, because bit() does not extend it.
void settings(const Block& block, GfDefinition& definition)
{
    block.plain(instance_field::units, definition.units);
    block.plain(instance_field::background_color, definition.background_color);
    block.plain(instance_field::content_width, definition.content_width);
    block.plain(instance_field::timer_interval, definition.timer_interval);
    block.plain(instance_field::style, definition.style);
    block.plain(instance_field::grid_lines, definition.grid_lines);
    block.plain(instance_field::grid_color, definition.grid_color);
    block.plain(instance_field::rows_across, definition.rows_across);
    block.plain(instance_field::zoom, definition.zoom);
    block.plain(instance_field::last_object_id, definition.last_object_id);
    block.plain(instance_field::help_command, definition.help.command);
    block.plain(instance_field::font_bias, definition.font_bias);
    block.bit(instance_flag::pointer_lookup, definition.pointer_lookup);
    block.bit(instance_flag::has_graphs, definition.has_graphs);
    block.bit(instance_flag::syntax_modified, definition.syntax_modified);
    block.bit(instance_flag::selected_mouse, definition.selected_mouse);
    block.bit(instance_flag::has_placed_crosstab, definition.has_placed_crosstab);
    block.bit(instance_flag::show_definition, definition.show_definition);
    block.bit(instance_flag::read_only, definition.read_only);
    print_settings(block, definition.print);
    label_settings(block, definition.label);
}

// Where the results of a list's aggregates go at run time.
void results(const Block& block, size_t offset, const GfAggList& list)
{
    // While loading, the reference is not followed and its block stays unentered, which is no
    // error.
    if (block.loading() || list.empty())
        return;
    // Only the size of this vector is used: items() stores the count and sets the length, and the
    // entries stay zero. Three aggregates give a block of 2 + 3 * 4 = 14 bytes.
    std::vector<uint32_t> zeros(list.size());
    block.required_child(offset).items(list_count, zeros, list_head_size, ref_size);
}

void statement_lists(const Block& block, GfTable& table)
{
    if (const auto list = block.child(data_field::argument_refs, !table.arg_refs.empty())) {
        // Must precede the loop: while loading it gives the vector its size, and in both
        // directions it fixes the length of the list block before entries are transferred.
        list->items(list_count, table.arg_refs, list_head_size, argument_ref::size);
        for (size_t index = 0; index < table.arg_refs.size(); ++index) {
            list->required_text(argument_ref::name + argument_ref::size * index, table.arg_refs[index].name);
            list->plain(argument_ref::argument + argument_ref::size * index, table.arg_refs[index].argument);
        }
    }
    if (const auto list = block.child(data_field::argument_decls, !table.arg_decls.empty())) {
        list->items(list_count, table.arg_decls, list_head_size, argument_decl::size);
        for (size_t index = 0; index < table.arg_decls.size(); ++index) {
            // Each name gets a string block as its entry is reached, so the order of the entries
            // is also the order of these blocks.
            list->required_text(argument_decl::name + argument_decl::size * index, table.arg_decls[index].name);
            list->plain<int16_t>(argument_decl::type + argument_decl::size * index, table.arg_decls[index].type);
            list->plain<int16_t>(argument_decl::is_list + argument_decl::size * index, table.arg_decls[index].is_list);
        }
    }
}

// The list follows from the table, so it is written and not read back. It is taken by value
// because plain() needs a variable it could fill. Keys 1 and 3 give a block of 6 bytes: the count
// 2, then 1 and 3.
void key_list(const Block& block, std::vector<int16_t> keys)
{
    if (block.loading() || keys.empty())
        return;
    const Block list = block.required_child(data_field::key_columns);
    list.items(list_count, keys, list_head_size, key_column_size);
    for (size_t index = 0; index < keys.size(); ++index)
        list.plain(list_head_size + key_column_size * index, keys[index]);
}

// Saving stores `item` and returns an equal value; loading returns what the block holds. The
// column's type alone picks the form, as the block has no mark of its own, so the types must be
// known before rows are read.
GfItem stored_item(const Block& block, GfType type, const GfItem& item)
{
    if (type == GfType::Number) {
        double number = item.number();
        block.length(gf_number_length);
        block.real(item_value, number);
        return GfItem(number);
    }
    if (type == GfType::Decimal) {
        Decimal decimal = item.decimal();
        block.length(gf_decimal_length);
        block.raw(item_value, decimal.stored);
        // The bytes are copied as they are, so this is where a pattern that is no decimal is
        // refused.
        gf_image_check(decimal_from_stored(decimal.stored).has_value());
        return GfItem(decimal);
    }
    if (type == GfType::String || type == GfType::Timestamp) {
        std::string text(item.text());
        // Needs no call to length(), because characters() sets or checks it from the text and its
        // terminating zero.
        block.characters(item_value, text);
        return GfItem(text);
    }
    // What is left is taken as a date, a time or both, in one form of fixed length.
    ShrDateTime datetime = item.datetime();
    block.length(gf_datetime_length);
    block.datetime(item_value, datetime);
    return GfItem(datetime);
}

void stored_rows(const Block& block, const GfTable& table, GfData& data)
{
    size_t count = data.stored_rows.size();
    block.plain<uint32_t>(data_field::stored_row_count, count);
    // Tested before any row is made, so a damaged count cannot cause a large allocation.
    gf_image_check(count <= max_stored_rows);
    if (count == 0)
        return;
    const Block array = block.required_child(data_field::stored_rows);
    array.length(ref_size * count);
    const std::vector<int> columns = table.stored_columns();
    for (size_t index = 0; index < count; ++index) {
        const Block items = array.required_child(ref_size * index);
        // One reference for each column, with column 0 included so that a column's number is its
        // index. With three entries in the table the block has 12 bytes, and column 2 is at 8.
        // Columns outside stored_columns() keep a zero.
        items.length(ref_size * table.columns.size());
        if (block.loading())
            data.stored_rows.push_back(data.rows->make_row(table.last_column()));
        GfRow& row = data.stored_rows[index];
        for (int column : columns) {
            // A null item has no block, only the reference 0, and while loading it stays as
            // make_row() left it. While saving, put() writes back an equal value.
            if (const auto item = items.child(ref_size * column, !row.item(column).is_null()))
                row.put(column, stored_item(*item, table.column(column).type, row.item(column)));
        }
    }
}

// Carries one instance through one transfer, in either direction. transfer() walks the blocks from
// the top, bands and groups note their objects in the maps, and data() uses those notes to tie
// columns to objects. The maps and the count start empty, so each transfer needs a new one.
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
    // Also gathers the values read from the image, whose trees are checked at the end.
    GfImageValues values_;
    // Either way each object's block is noted, for as long as the image is read or written.
    std::pmr::monotonic_buffer_resource object_memory_{object_memory_start};
    // Loading looks up an object by its block number, and the other map gives a number for an
    // object while saving. The pointers stay valid as band.objects grows, because each object is
    // allocated on its own.
    std::pmr::map<uint32_t, GfObject*> objects_by_block_{&object_memory_};
    std::pmr::map<const GfObject*, uint32_t> blocks_by_object_{&object_memory_};
    // Counted by objects() in the bands and groups, so it is complete only after both.
    int named_objects_ = 0;
};

void InstanceLayout::transfer(const Block& block)
{
    // First, so that the flag bytes exist and bytes without a field are zero.
    block.length(instance_field::size);
    // Written while saving and compared while loading, so a first block of another sort is refused
    // before anything is read from it.
    block.link(instance_field::tag, instance_tag);
    bands(block);
    groups(block);
    // Must follow the bands and groups, since a column refers to its object by a block number that
    // they noted.
    data(block.required_child(instance_field::data));
    values_.attribute(block, instance_field::pointer, instance_.pointer);
    values_.aggregates(block, instance_field::page_aggregates, instance_.page_aggs);
    results(block, instance_field::page_results, instance_.page_aggs);
    values_.aggregates(block, instance_field::object_aggregates, instance_.object_aggs);
    results(block, instance_field::object_results, instance_.object_aggs);
    block.text(instance_field::sparse_text, instance_.sparse_text);
    block.text(instance_field::document_name, instance_.print.document_name);
    block.text(instance_field::label_name, instance_.label.name);
    block.text(instance_field::message_title, instance_.message_title);
    settings(block, instance_);

    // From here on fields are derived: saved for the format, and ignored on loading. The number of
    // named objects has to wait for the bands and groups above.
    block.derived<int32_t>(instance_field::group_headers_height, instance_.group_headers_height());
    block.derived<int16_t>(instance_field::group_count, instance_.group_count());
    block.derived<int16_t>(instance_field::editor_in_use, -1); // none
    block.derived<int32_t>(instance_field::evaluated_row, -1); // none
    block.derived<int32_t>(instance_field::named_objects, named_objects_);
    // Saving skips this.
    if (block.loading())
        gf_check_loaded_definition(instance_, values_);
}

void InstanceLayout::bands(const Block& block)
{
    // These two layers may be absent, and while loading a band is made only if its reference is
    // not 0. The four bands below are part of the instance and must have a block. Without the
    // layers, the header band is block 2.
    for (const auto& [offset, layer] : {std::pair{instance_field::background_band, &instance_.background_band},
             {instance_field::foreground_band, &instance_.foreground_band}}) {
        const auto child = block.child(offset, *layer != nullptr);
        if (child && block.loading())
            *layer = std::make_unique<GfBand>();
        if (child)
            band(*child, **layer, BandRole::Fixed);
    }
    band(block.required_child(instance_field::header_band), instance_.header_band, BandRole::Fixed);
    band(block.required_child(instance_field::footer_band), instance_.footer_band, BandRole::Fixed);
    band(block.required_child(instance_field::detail_band), instance_.detail_band, BandRole::FixedAndScrolling);
    band(block.required_child(instance_field::summary_band), instance_.summary_band, BandRole::FixedAndScrolling);
}

void InstanceLayout::band(const Block& block, GfBand& band, BandRole role)
{
    block.length(band_field::size);
    // Before the band's own values, so the first object takes the number right after its band: a
    // header in block 2 has its first object in block 3.
    objects(block, band);
    values_.attribute(block, band_field::pointer, band.pointer);
    values_.attribute(block, band_field::color, band.color);
    block.plain(band_field::height, band.height);
    block.derived<int16_t>(band_field::scrolls, role == BandRole::FixedAndScrolling);
    block.derived<int16_t>(band_field::not_of_group, role != BandRole::OfGroup);
    block.plain<int16_t>(band_field::height_autosize, band.height_autosize);
}

// A chain, linked both ways. The copies that the label layout appends are no part of it.
void InstanceLayout::objects(const Block& band_block, GfBand& band)
{
    // Matters for saving only. The label copies stand at the end of the list, so the chain can
    // stop at the first one.
    const auto has_object = [&](size_t index) {
        return index < band.objects.size() && !band.objects[index]->label_copy;
    };
    uint32_t previous = 0;
    std::optional<Block> block = band_block.child(band_field::first_object, has_object(0));
    // The advance stores or follows the `next` reference of the block just done. While loading,
    // the stored number alone decides whether there is another.
    for (size_t index = 0; block; block = block->child(object_link::next, has_object(++index))) {
        // The object must exist before its fields can be filled, and it points back to its band,
        // which therefore must not move. Groups are held by pointer for that reason too, as their
        // list grows while they load.
        if (block->loading()) {
            band.objects.push_back(std::make_shared<GfObject>());
            band.objects.back()->band = &band;
        }
        GfObject& object = *band.objects[index];
        gf_transfer_object(values_, *block, object);
        // Compared while loading, so a chain whose links disagree is refused. With objects in
        // blocks 3 and 7, block 3 has next 7 and previous 0, and block 7 has next 0 and previous
        // 3.
        block->link(object_link::previous, previous);
        block->link(object_link::band, band_block.number());

        previous = block->number();
        objects_by_block_[previous] = &object;
        blocks_by_object_[&object] = previous;
        named_objects_ += !object.name.empty();
        if (block->loading() && !object.name.empty())
            instance_.object_names.emplace(object.name, &object);
    }
    // After the loop `previous` is the last object's block, or 0 for an empty band.
    band_block.link(band_field::last_object, previous);
}

void InstanceLayout::groups(const Block& instance_block)
{
    uint32_t previous = 0;
    std::optional<Block> block = instance_block.child(instance_field::first_group, !instance_.groups.empty());
    // Works like the chain of objects: the level is advanced before the test for a next group, and
    // loading goes by the stored reference.
    for (int level = 0; block; block = block->child(group_field::next, ++level < instance_.group_count())) {
        if (block->loading())
            instance_.groups.push_back(std::make_unique<GfGroup>());
        GfGroup& group = *instance_.groups[level];
        // Sets the length before the bands are transferred and sizes by_exprs for the loop below.
        // A group without expressions still gets through here and is refused by the final check.
        block->items(group_field::by_count, group.by_exprs, group_field::head_size, ref_size);
        band(block->required_child(group_field::header_band), group.header_band, BandRole::OfGroup);
        band(block->required_child(group_field::trailer_band), group.trailer_band, BandRole::OfGroup);
        for (size_t index = 0; index < group.by_exprs.size(); ++index)
            values_.attribute(*block, group_field::head_size + ref_size * index, group.by_exprs[index]);
        values_.aggregates(*block, group_field::aggregates, group.aggs);
        block->plain<int16_t>(group_field::level, group.level);
        block->bit(group_flag::new_page, group.new_page);
        block->bit(group_flag::reset_page_count, group.reset_page_count);
        block->link(group_field::previous, previous);
        // The stored level must equal the place in the chain, which counts from 0, because groups
        // are reached by level as an index.
        gf_image_check(group.level == level);
        previous = block->number();
    }
}

void InstanceLayout::sort_keys(const Block& block)
{
    GfSortKeys& keys = instance_.table.sort_keys;
    const auto list = block.child(data_field::sort_keys, !keys.empty());
    if (!list)
        return;
    // Sizes the vector while loading, so the loop can fill each key in place.
    list->items(list_count, keys, list_head_size, sort_key::size);
    for (size_t index = 0; index < keys.size(); ++index) {
        values_.attribute(*list, sort_key::key + sort_key::size * index, keys[index].key);
        list->plain<uint8_t>(sort_key::descending + sort_key::size * index, keys[index].descending);
    }
}

void InstanceLayout::data(const Block& block)
{
    GfTable& table = instance_.table;
    // The length covers the head and the column entries, so it is set before anything else is
    // stored. More than 65535 columns would already fail on the count.
    block.items(data_field::column_count, table.columns, data_field::head_size, column_field::size);
    // Column 0 is part of every table, and column() is called for it below.
    gf_image_check(!table.columns.empty());
    sort_keys(block);
    statement_lists(block, table);
    values_.aggregates(block, data_field::total_aggregates, instance_.total_aggs);
    results(block, data_field::total_results, instance_.total_aggs);
    block.text(data_field::update_table, table.update_table);
    // While loading, the columns are still blank at this point, which does no harm as key_list()
    // ignores its argument then.
    key_list(block, table.key_columns());
    values_.attribute(block, data_field::filter, table.filter_expr);
    // The column entries lie inside this block, so at() shifts the offsets instead of entering
    // another block. The strings and values of a column do get blocks of their own.
    for (int number = 0; number <= table.last_column(); ++number)
        column(block.at(data_field::head_size + column_field::size * number), number);

    // Read before the test, so that loading decides by the stored kind. Any kind but None must
    // come with a statement.
    block.plain(data_field::source_kind, table.source_kind);
    if (table.source_kind != GfSourceKind::None)
        block.required_text(data_field::select_text, table.select_text);
    block.text(data_field::sort_sequence, table.sort_sequence);
    block.text(data_field::ole_client_class, instance_.ole_client_class);
    block.text(data_field::ole_client_name, instance_.ole_client_name);
    block.text(data_field::crosstab_data, table.crosstab_data);
    // After the columns, because their types decide how the items are read.
    stored_rows(block, table, *instance_.data);

    block.plain(data_field::update_where, table.update_where);
    block.bit(data_flag::update_key_in_place, table.update_key_in_place);
    block.bit(data_flag::retrieve_as_needed, table.retrieve_as_needed);
    block.derived<int16_t>(data_field::windows, 1); // that show the rows
    block.derived<int16_t>(data_field::computed_count, table.computed_count());
    block.derived<int16_t>(data_field::blob_count, table.blob_count());
    block.derived<int16_t>(data_field::destroyed_count, std::ranges::count_if(table.columns, &GfColumn::destroyed));
    // Counts column 0 as well, like the count at the head of the entries, which is the one that
    // loading uses.
    block.derived<int16_t>(data_field::entry_count, std::ssize(table.columns));
}

void InstanceLayout::column(const Block& entry, int number)
{
    GfColumn& column = instance_.table.column(number);
    // Column 0 stands for the row as a whole here: its few fields are derived, and the flag tells
    // whether any column is in the criteria dialog. Loading leaves the entry as it was made.
    if (number == 0) {
        entry.derived<int32_t>(column_field::length, column.length);
        entry.derived<uint8_t>(column_field::type, static_cast<int>(column.type));
        bool any_in_dialog = instance_.table.criteria_dialog();
        return entry.bit(column_flag::criteria_dialog, any_in_dialog);
    }
    entry.name(column_field::name, column.name);
    entry.text(column_field::db_name, column.db_name);
    column_object(entry, number);
    values_.attribute(entry, column_field::compute, column.compute_expr);
    entry.text(column_field::initial_value, column.initial_value);
    entry.text(column_field::code_table, column.code_table);
    values_.attributes(entry, column_field::validation, {&column.validation, &column.validation_msg});
    entry.derived<int32_t>(column_field::number, number);
    entry.plain(column_field::length, column.length);
    entry.plain(column_field::type, column.type);
    entry.plain(column_field::decimals, column.decimals);
    entry.plain(column_field::crosstab_value, column.crosstab_value);
    entry.bit(column_flag::key, column.key);
    entry.bit(column_flag::updatable, column.updatable);
    entry.bit(column_flag::destroyed, column.destroyed);
    entry.bit(column_flag::criteria_dialog, column.criteria_dialog);
    // Last, when the code_table text and the column's type have been read. The built table is not
    // in the image.
    if (entry.loading())
        gf_build_code_table(column);
}

void InstanceLayout::column_object(const Block& entry, int number)
{
    GfObject*& object = instance_.table.column(number).object;
    // While saving, an object that is in no chain, so that it has no block, gives 0 and is saved
    // as none.
    uint32_t block = object ? blocks_by_object_[object] : 0;
    entry.plain(column_field::object, block);
    if (block == 0)
        return;
    // An unknown number gives a null pointer, which the check below refuses. While saving, this
    // finds the same object again.
    object = objects_by_block_[block];
    // The two must agree: an object tied to column 3 must itself name column 3.
    gf_image_check(object && object->column_id == number);
}

} // namespace

// Serves both directions, as the image knows whether it is loading. For loading, pass a newly made
// instance, since bands, groups and rows are appended to what is there. A GfImageError leaves it
// half filled, so the caller has to drop it.
void gf_transfer_instance(GfImage& image, GfInstance& instance)
{
    InstanceLayout(instance).transfer(image.first_block());
}

} // namespace kv
