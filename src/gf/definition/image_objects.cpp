// The layouts of the object blocks: a head of 32 bytes, then the fields of the kind. Offsets are in bytes, and the
// order of the calls is the order in which blocks are numbered.
#include "gf/definition/image_layout.h"

#include <algorithm>

namespace kv {

namespace {

using Block = GfImageBlock;
using Kind = GfObjectKind;
using Values = GfImageValues;

// By kind; a crosstab adds its column entries.
constexpr size_t object_sizes[] = {82, 104, 82, 88, 74, 88, 96, 76, 74, 1064, 107};
// The layout in cross_column adds up to this: width at 0, a 24-byte cell at 4, format at 28,
// summaries at 32, a header cell at 36, and the last header text at 68, which ends at 72.
constexpr size_t cross_column_size = 72;
constexpr size_t cross_column_step = 25;

// The word at 84 has to go first, because on load it fills in the style that the kind test and the
// switch below rely on. A word that gf_set_edit_style_word turns down fails the load. Drop-down
// lists and radio buttons leave the reference at 92 alone; the other kinds must have a block
// there, whose length depends on the kind.
void edit_style(Values& values, const Block& object, GfEditStyle& style)
{
    uint32_t word = gf_edit_style_word(style);
    object.plain(84, word);
    gf_image_check(!object.loading() || gf_set_edit_style_word(style, word));
    if (style.kind == GfEditKind::DropDownList || style.kind == GfEditKind::RadioButtons)
        return;

    const Block block = object.required_child(92);
    switch (style.kind) {
    case GfEditKind::DropDownGridform:
        block.length(14);
        block.text(0, style.gridform_name);
        block.text(4, style.display_column);
        block.text(8, style.data_column);
        return block.plain(12, style.percent_width);
    case GfEditKind::EditMask:
        block.length(12);
        values.attribute(block, 0, style.mask);
        block.plain<int16_t>(4, style.focus_rectangle);
        block.text(6, style.spin_range);
        return block.plain(10, style.spin_increment);
    case GfEditKind::CheckBox:
        block.length(16);
        block.text(0, style.text);
        block.text(4, style.on_value);
        block.text(8, style.off_value);
        return block.text(12, style.other_value);
    default:
        block.length(6);
        values.attribute(block, 0, style.format);
        return block.plain<int16_t>(4, style.focus_rectangle);
    }
}

// Columns, computes and texts share this part: the font at 32 and three references from 36 up to
// 48, where their own fields begin.
void text_look(Values& values, const Block& block, GfObject& o)
{
    values.font(block, 32, o.font);
    values.attributes(block, 36, {&o.background.mode, &o.background.color, &o.color});
}

// The gaps at 84 and 92 belong to edit_style, and the two criteria flags share the byte at 103.
void column(Values& values, const Block& block, GfObject& o)
{
    text_look(values, block, o);
    values.attributes(block, 48, {&o.x, &o.y, &o.height, &o.width, &o.alignment, &o.border, &o.format});
    block.plain(76, o.row_offset);
    block.plain(80, o.column_id);
    block.plain(82, o.tab_sequence);
    block.text(88, o.edit_name);
    edit_style(values, block, o.edit_style);
    block.plain(96, o.edit_limit);
    block.plain<int16_t>(100, o.show_as_bitmap);
    block.plain(102, o.accelerator);
    block.bit(103, 0x01, o.criteria_required);
    block.bit(103, 0x02, o.criteria_override_edit);
}

void shape(Values& values, const Block& block, GfObject& o)
{
    values.attributes(block, 32, {&o.pen.style, &o.pen.width, &o.pen.color});
    values.attributes(block, 50, {&o.brush.hatch, &o.brush.color});
    values.attributes(block, 64, {&o.background.mode, &o.background.color, &o.x, &o.y, &o.height, &o.width});
    // These two references end at 96, the size of a round rectangle. Ellipses and rectangles end
    // at 88 and have no room for them.
    if (o.kind == Kind::RoundRectangle)
        values.attributes(block, 88, {&o.ellipse_height, &o.ellipse_width});
}

void table_blob(Values& values, const Block& block, GfObject& o)
{
    values.attributes(block, 32, {&o.x, &o.y, &o.height, &o.width});
    values.attributes(block, 56, {&o.ole_template, &o.ole_class, &o.client_name, &o.border});
    block.text(48, o.blob_table);
    block.text(52, o.key_clause);
    block.plain(72, o.column_id);
}

// A display takes 88 bytes: 68 for a font held in place, then five references. That font has no
// block of its own, so it cannot be shared as a whole, but each of its values still can.
void display(Values& values, const Block& block, GfDisplayAttr& d)
{
    values.embedded_font(block, d.font);
    values.attributes(block, 68, {&d.back_color, &d.text_color, &d.alignment, &d.format, &d.autosize});
}

// An axis takes 252 bytes: 19 references fill the first 76, then come two displays of 88 bytes at
// 76 and 164. Offsets follow from the position in the list, so adding or moving a member shifts
// those after it.
void axis(Values& values, const Block& block, GfAxis& a)
{
    values.attributes(block, 0,
        {&a.autoscale, &a.drop_lines, &a.frame, &a.label, &a.major_divisions, &a.major_grid_line, &a.major_tic,
            &a.maximum_value, &a.minimum_value, &a.minor_divisions, &a.minor_grid_line, &a.minor_tic, &a.origin_line,
            &a.primary_line, &a.round_to, &a.scale_type, &a.scale_value, &a.secondary_line, &a.shade_back_edge});
    display(values, block.at(76), a.text_display);
    display(values, block.at(164), a.label_display);
}

// The parts join without gaps from 32 to 1052. For example, the title display runs from 80 to 168,
// the border takes 4 bytes, and the axes start at 172, 424 and 676, so the third ends at 928.
void graph(Values& values, const Block& block, GfObject& o)
{
    GfGraph& g = *o.graph;
    values.attributes(block, 32,
        {&g.graph_type, &o.x, &o.y, &o.height, &o.width, &o.color, &g.back_color, &g.shade_color, &g.series,
            &g.category, &g.values, &g.title});
    values.attribute(block, 168, o.border);
    // These references go before the displays and axes although their offset is higher. Sorting
    // the calls by offset would number the blocks differently.
    values.attributes(
        block, 928, {&g.perspective, &g.rotation, &g.elevation, &g.depth, &g.spacing, &g.overlap_percent, &g.legend});
    display(values, block.at(80), g.title_display);
    display(values, block.at(956), g.legend_display);
    axis(values, block.at(172), g.category_axis);
    axis(values, block.at(424), g.series_axis);
    axis(values, block.at(676), g.values_axis);
    block.plain(1044, o.agg_first);
    block.plain(1048, o.agg_end);
    block.plain(1060, g.range);
}

void cross_cell(Values& values, const Block& block, GfCrossCell& cell)
{
    values.attribute(block, 0, cell.border);
    values.font(block, 4, cell.font);
    values.attributes(block, 8, {&cell.background.mode, &cell.background.color, &cell.color, &cell.cursor});
}

void cross_column(Values& values, const Block& block, GfCrossColumn& entry)
{
    block.plain(0, entry.width);
    cross_cell(values, block.at(4), entry.cell);
    values.attribute(block, 28, entry.format);
    block.text(32, entry.summaries);
    cross_cell(values, block.at(36), entry.header);
    block.text(64, entry.header1);
    block.text(68, entry.header2);
}

// The block has room for a multiple of 25 entries.
void size_crosstab(const Block& block, std::vector<GfCrossColumn>& entries)
{
    // On save, 0 and 25 entries both give a capacity of 25, and 26 give 50. On load the vector
    // starts out empty, and the words at 98 and 100 replace both numbers.
    size_t count = entries.size();
    size_t capacity = std::max<size_t>((count + cross_column_step - 1) / cross_column_step, 1) * cross_column_step;
    block.plain<uint16_t>(98, capacity);
    block.plain<uint16_t>(100, count);
    // With a capacity of 50 the block is 107 + 72 * 50 = 3707 bytes long, however many entries are
    // in use.
    block.length(object_sizes[static_cast<size_t>(Kind::Crosstab)] + cross_column_size * capacity);
    // This has to hold before the loop in crosstab runs, since entries past the capacity would lie
    // outside the length just given.
    gf_image_check(count <= capacity);
    entries.resize(count);
}

void crosstab(Values& values, const Block& block, GfObject& o)
{
    GfCrosstab& c = *o.crosstab;
    values.attributes(
        block, 32, {&o.x, &o.y, &o.height, &o.width, &c.columns, &c.rows, &c.values, &c.title, &o.border});
    values.font(block, 68, o.font);
    values.attributes(block, 72, {&o.background.mode, &o.background.color, &o.color});
    block.plain(84, o.agg_first);
    block.plain(88, o.agg_end);
    block.bit(106, 0x01, c.crosstab_only);
    block.bit(106, 0x02, c.ignore_data);
    block.bit(106, 0x04, c.ignore_new);
    // Only entries in use are transferred, the second of them at 107 + 72 = 179. The vector
    // already has its size from size_crosstab, which head calls.
    for (size_t index = 0; index < c.entries.size(); ++index)
        cross_column(values, block.at(107 + cross_column_size * index), c.entries[index]);
}

// The kind goes first because the rest depends on it. Its range check protects the index into
// object_sizes, and the length must be settled by kind before the other fields are transferred.
void head(Values& values, const Block& block, GfObject& o)
{
    block.plain(28, o.kind);
    gf_image_check(o.kind <= Kind::Crosstab);
    // A newly loaded object has neither part yet, and graph() and crosstab() dereference these
    // pointers without a test.
    if (o.kind == Kind::Graph && !o.graph)
        o.graph = std::make_shared<GfGraph>();
    if (o.kind == Kind::Crosstab && !o.crosstab)
        o.crosstab = std::make_shared<GfCrosstab>();
    if (o.crosstab)
        size_crosstab(block, o.crosstab->entries);
    else
        block.length(object_sizes[static_cast<size_t>(o.kind)]);

    block.name(8, o.name);
    values.attribute(block, 12, o.visible);
    values.attributes(block, 20, {&o.tag, &o.pointer});
    block.bit(31, 0x04, o.size_to_display);
    block.bit(31, 0x08, o.height_autosize);
    block.bit(31, 0x20, o.moveable);
    block.bit(31, 0x40, o.resizeable);
}

} // namespace

// The same calls serve loading and saving, since the block knows its direction. head must come
// first: on load it sets the kind that the switch tests. It has also refused kinds above Crosstab,
// so the switch needs no default.
void gf_transfer_object(GfImageValues& values, const GfImageBlock& block, GfObject& o)
{
    head(values, block, o);
    switch (o.kind) {
    case Kind::Bitmap:
        return values.attributes(
            block, 32, {&o.filename, &o.x, &o.y, &o.height, &o.width, &o.stretch, &o.invert, &o.border});
    case Kind::Column:
        return column(values, block, o);
    case Kind::Compute:
        text_look(values, block, o);
        values.attributes(
            block, 48, {&o.x, &o.y, &o.height, &o.width, &o.format, &o.compute_expr, &o.alignment, &o.border});
        return block.plain(80, o.object_id);
    case Kind::Ellipse:
    case Kind::Rectangle:
    case Kind::RoundRectangle:
        return shape(values, block, o);
    case Kind::Line:
        values.attributes(
            block, 32, {&o.background.mode, &o.background.color, &o.pen.style, &o.pen.width, &o.pen.color});
        return values.attributes(block, 58, {&o.x1, &o.y1, &o.x2, &o.y2});
    case Kind::Text:
        text_look(values, block, o);
        return values.attributes(block, 48, {&o.alignment, &o.border, &o.x, &o.y, &o.height, &o.width, &o.text});
    case Kind::TableBlob:
        return table_blob(values, block, o);
    case Kind::Graph:
        return graph(values, block, o);
    case Kind::Crosstab:
        return crosstab(values, block, o);
    }
}

} // namespace kv
