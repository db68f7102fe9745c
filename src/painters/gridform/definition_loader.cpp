// Reading the definition back. Every value is taken from the source text that the compiler kept, so what the
// writer emits for an untouched object is what was read.
#include "painters/gridform/definition_loader.h"

#include "gf/definition/attribute_tables.h"
#include "gf/definition/definition.h"
#include "gf/definition/instance.h"
#include "gf/definition/source_writer.h"
#include "shared/number_text.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// An absent attribute gives an empty string, so a caller cannot tell it from one whose text is
// empty.
std::string text_of(const GfAttrRef& attribute)
{
    return attribute ? attribute->text : std::string();
}

// Gives the attribute's own number when it is a plain integer without an expression. In the other
// cases, such as an integer that also carries an expression, the number comes from the source text
// through leading_integer. The fallback counts only for an absent attribute, never for text that
// does not start with a number.
std::int32_t number_of(const GfAttrRef& attribute, std::int32_t fallback = 0)
{
    if (!attribute)
        return fallback;
    if (attribute->kind == GfAttrKind::Integer && !attribute->expr)
        return attribute->units;
    return static_cast<std::int32_t>(leading_integer(attribute->text));
}

// An absent attribute reads as false, because number_of falls back to 0; each nonzero number is
// true.
bool flag_of(const GfAttrRef& attribute)
{
    return number_of(attribute) != 0;
}

// The overload for plain optional text, which has no expression or number beside it. Unset and
// empty both come out as an empty string, so where the difference matters the caller has to test
// the optional itself, as load_table does for the update table.
std::string text_of(const GfText& text)
{
    return text.value_or("");
}

// Unset parts become 0, false or empty, except the weight: 400 is the normal weight in GDI, while
// 0 would leave the choice to the font mapper.
DavFont font_of(const GfFont& font)
{
    return {.face = text_of(font.face),
        .height = number_of(font.height),
        .weight = number_of(font.weight, 400),
        .family = number_of(font.family),
        .pitch = number_of(font.pitch),
        .charset = number_of(font.charset),
        .italic = flag_of(font.italic),
        .underline = flag_of(font.underline),
        .strikethrough = flag_of(font.strikethrough)};
}

// An object without background attributes gets mode 1 and dav_transparent_bit rather than zeros,
// since a color of 0 would be read as black.
DavBackground background_of(const GfBackground& background)
{
    return {.mode = number_of(background.mode, 1), .color = number_of(background.color, dav_transparent_bit)};
}

// Whether the band is present is the caller's decision. The height and its autosize flag are
// copied directly, while color and pointer are attributes that may be unset and then take their
// defaults.
DavBand band_of(const GfBand& band, bool present = true)
{
    return {.present = present,
        .height = band.height,
        .color = number_of(band.color, dav_transparent_bit),
        .pointer = text_of(band.pointer),
        .height_autosize = band.height_autosize};
}

// Finds the band by its address, not its content, so the pointer must point into this same
// definition; a pointer to a copy of a band would fall through to detail.
DavBandRef band_ref(const GfDefinition& definition, const GfBand* band)
{
    using enum DavBandRef::Kind;
    if (band == definition.background_band.get())
        return {background};
    if (band == definition.foreground_band.get())
        return {foreground};
    if (band == &definition.header_band)
        return {header};
    if (band == &definition.summary_band)
        return {summary};
    if (band == &definition.footer_band)
        return {footer};
    // The group number in the result is one above the level in the definition: the bands of the
    // group with level 0 are returned with number 1.
    for (const auto& group : definition.groups) {
        if (band == &group->header_band)
            return {group_header, group->level + 1};
        if (band == &group->trailer_band)
            return {group_trailer, group->level + 1};
    }
    // The detail band is not compared at all. It is what remains when no other band matched, so a
    // band kind added to the definition needs its own test above, or its objects land in detail.
    return {detail};
}

// Most kinds keep their name; Bitmap becomes Picture, Ellipse becomes Oval and TableBlob becomes
// Blob.
DavObjectKind kind_of(GfObjectKind kind)
{
    switch (kind) {
    case GfObjectKind::Bitmap:
        return DavObjectKind::Picture;
    case GfObjectKind::Column:
        return DavObjectKind::Column;
    case GfObjectKind::Compute:
        return DavObjectKind::Compute;
    case GfObjectKind::Ellipse:
        return DavObjectKind::Oval;
    case GfObjectKind::Line:
        return DavObjectKind::Line;
    case GfObjectKind::Rectangle:
        return DavObjectKind::Rectangle;
    case GfObjectKind::RoundRectangle:
        return DavObjectKind::RoundRectangle;
    case GfObjectKind::Text:
        return DavObjectKind::Text;
    case GfObjectKind::TableBlob:
        return DavObjectKind::Blob;
    case GfObjectKind::Graph:
        return DavObjectKind::Graph;
    case GfObjectKind::Crosstab:
        return DavObjectKind::Crosstab;
    }
    // Reached only by a value outside the listed kinds. There is no default label, so a compiler
    // that warns about unhandled enumerators can point out a new kind here.
    return DavObjectKind::Text;
}

// The codes are not consecutive: Decimal is 10, after 6 for Timestamp. A type without a case
// shares code 1 with String. Blob does not get here, because load_table skips such columns before
// it asks for a code.
std::uint8_t type_code(GfType type)
{
    switch (type) {
    case GfType::String:
        return 1;
    case GfType::Number:
        return 2;
    case GfType::DateTime:
        return 3;
    case GfType::Date:
        return 4;
    case GfType::Time:
        return 5;
    case GfType::Timestamp:
        return 6;
    case GfType::Decimal:
        return 10;
    default:
        return 1;
    }
}

// Each scalar type has an odd code and its list form the next even one. A Date argument gives 7
// and a list of dates 7 + 1 = 8; a String has no case, keeps the initial 3, and as a list gives 4.
// The cast relies on DavArgumentType having these same values.
DavArgumentType argument_type(const GfArgument& argument)
{
    int code = 3;
    switch (argument.type) {
    case GfType::Number:
    case GfType::Decimal:
        code = 1;
        break;
    case GfType::DateTime:
        code = 5;
        break;
    case GfType::Date:
        code = 7;
        break;
    case GfType::Time:
        code = 9;
        break;
    default:
        break;
    }
    return static_cast<DavArgumentType>(code + (argument.is_list ? 1 : 0));
}

// Fills the table part of the model, apart from the groups, which dav_load_definition adds itself
// together with their bands.
void load_table(GfInstance& definition, DavGridformModel& model)
{
    const GfTable& table = definition.table;
    DavTableDesc& desc = model.table;
    // Columns are numbered from 1 up to and including last_column(), so the bound must stay
    // inclusive or the last column is lost.
    for (int number = 1; number <= table.last_column(); ++number) {
        const GfColumn& column = table.column(number);
        if (column.type == GfType::Blob)
            continue; // written from the blob objects
        // A string's length is one less in the model than in the definition, so 41 becomes 40;
        // other types keep theirs. The position in this list matters: column number 1 goes to
        // index 0, and load_column computes the same index from the object's column id.
        desc.columns.push_back({.length = column.type == GfType::String ? column.length - 1 : column.length,
            .name = column.name,
            .db_name = text_of(column.db_name),
            .validation = text_of(column.validation),
            .validation_message = text_of(column.validation_msg),
            .values = text_of(column.code_table),
            .compute = text_of(column.compute_expr),
            .initial = text_of(column.initial_value),
            .type = type_code(column.type),
            .decimals = column.decimals,
            .update = column.updatable,
            .key = column.key,
            .criteria = column.criteria_dialog});
    }
    // Any source kind other than a select or a procedure becomes none, and the statement then
    // stays empty.
    desc.source_kind = table.source_kind == GfSourceKind::Select ? DavSourceKind::select
        : table.source_kind == GfSourceKind::Procedure           ? DavSourceKind::procedure
                                                                 : DavSourceKind::none;
    if (desc.source_kind != DavSourceKind::none)
        desc.statement = text_of(gf_get_select_text(definition, false));
    desc.update_table = text_of(table.update_table);
    // The flag records whether an update table was given at all. The text alone cannot, as text_of
    // turns an unset name and an empty one into the same string.
    desc.updates_allowed = table.update_table.has_value();
    desc.update_where = static_cast<std::int16_t>(table.update_where);
    desc.key_in_place = table.update_key_in_place;
    desc.retrieve_as_needed = table.retrieve_as_needed;
    desc.filter = text_of(table.filter_expr);
    desc.crosstab_data = text_of(table.crosstab_data);
    // The list is created when there are sort keys or when sort_sequence is set. It can therefore
    // exist and be empty, which differs from having no list; code that reads it must check for
    // both.
    if (!table.sort_keys.empty() || table.sort_sequence) {
        desc.sort.emplace();
        for (const GfSortKey& key : table.sort_keys)
            desc.sort->push_back({text_of(key.key), key.descending ? 'd' : 'a'});
    }
    // Unlike the sort list, this one exists only with at least one argument in it.
    if (!table.arg_decls.empty()) {
        desc.arguments.emplace();
        for (const GfArgument& argument : table.arg_decls)
            desc.arguments->push_back({argument.name, argument_type(argument)});
    }
    desc.retained_data = gf_write_data_clause(definition);
    // Only trailing blanks are removed. A clause made of blanks alone ends up empty, and the loop
    // then stops because an empty string does not end with a blank.
    while (desc.retained_data.ends_with(' '))
        desc.retained_data.pop_back();
}

// Fills the column part of a design object. Three of its fields have two meanings, chosen by the
// edit style: for an edit mask, limit holds the spin increment, display_column_or_spin_range the
// spin range and edit_format the mask. Code that reads them must look at the style first.
void load_column(const GfObject& object, DavDesignObject& design)
{
    DavColumnPart& column = design.column;
    const GfEditStyle& style = object.edit_style;
    column.format = text_of(object.format);
    column.style_word = gf_edit_style_word(style);
    column.style_name = text_of(object.edit_name);
    column.limit = style.kind == GfEditKind::EditMask ? style.spin_increment : object.edit_limit;
    column.percent_width = style.percent_width;
    column.drop_down_name = text_of(style.gridform_name);
    column.display_column_or_spin_range =
        style.kind == GfEditKind::EditMask ? text_of(style.spin_range) : text_of(style.display_column);
    column.data_column = text_of(style.data_column);
    column.edit_format = style.kind == GfEditKind::EditMask ? text_of(style.mask) : text_of(style.format);
    // A format of exactly one blank counts as no format. Two blanks, or a blank followed by other
    // characters, are kept as they are.
    if (column.edit_format == " ")
        column.edit_format.clear();
    column.row_in_detail = object.row_offset + 1; // rows in detail count from 1
    column.tab_sequence = object.tab_sequence;
    // Turns the column id, which counts from 1, into an index into the model's column list: id 3
    // becomes 2. An id of 0 gives -1, which readers have to treat as no column.
    column.column_number = object.column_id - 1;
    column.bitmap_name = object.show_as_bitmap;
    // Only the Edit and EditMask styles keep the flag; a column of another style has it as a new column has, so
    // that either style given to it later starts with the focus rectangle shown.
    if (style.kind == GfEditKind::Edit || style.kind == GfEditKind::EditMask)
        column.focus_rectangle = style.focus_rectangle;
    column.accelerator = object.accelerator;
    column.criteria_required = object.criteria_required;
    column.criteria_override_edit = object.criteria_override_edit;
}

// What the writer writes itself, and what the painter does not keep.
bool written_apart(std::string_view name)
{
    // Names must match exactly and in full. The graph and crosstab entries, such as series,
    // category and rows, are here because load_graph and load_crosstab copy them into fields of
    // their own; without them the same value would be in the model twice.
    static constexpr std::string_view names[] = {"x", "y", "width", "height", "x1", "y1", "x2", "y2", "band", "name",
        "tag", "pointer", "visible", "moveable", "resizeable", "sizetodisplay", "height.autosize", "border", "range",
        "series", "category", "values", "columns", "rows", "crosstabonly", "id"};
    return std::ranges::find(names, name) != std::end(names);
}

// Every attribute of the table that source can hold and that is set, as its source text. An object's place,
// band and flags are the writer's own; a crosstab column has none of them, so it keeps all of its attributes.
enum class Collect : std::uint8_t { object, crosstab_column };

// An attribute comes in one of three shapes: a value that may hold an expression, an optional
// text, or a plain member. with_plain decides about the last shape only. A plain member has no
// unset state, so it is added even when it holds its default.
void collect(DavAttributeList& list, const GfAttributes& attributes, bool with_plain, Collect what = Collect::object)
{
    for (const GfAttribute& attribute : attributes) {
        // The name filter applies to objects only; for a crosstab column, names such as width and
        // height pass through.
        if (!(attribute.uses & gf_in_source) || (what == Collect::object && written_apart(attribute.name())))
            continue;
        // Two tests are needed: the outer pointer tells whether the attribute has this shape, the
        // inner one whether it is set. An unset attribute is left out of the list instead of being
        // added with empty text, and it does not fall through to the plain branch.
        if (const GfAttrRef* value = attribute.value()) {
            if (*value)
                list.emplace_back(attribute.name(), (*value)->text);
        } else if (const GfText* text = attribute.text()) {
            if (*text)
                list.emplace_back(attribute.name(), **text);
        } else if (with_plain) {
            // A crosstab column without a width of its own is as wide as its values need.
            std::string text = gf_plain_attribute_text(attribute);
            if (!(what == Collect::crosstab_column && attribute.name() == "width" && text == "0"))
                list.emplace_back(attribute.name(), std::move(text));
        }
    }
}

// Requires object.graph to be set, which design_object checks before the call. Plain members are
// not collected.
void load_graph(GfObject& object, DavDesignObject& design)
{
    const GfGraph& graph = *object.graph;
    DavGraphPart& part = design.graph;
    part.range = graph.range;
    part.series = text_of(graph.series);
    part.category = text_of(graph.category);
    part.values = text_of(graph.values);
    collect(part.attributes, gf_object_attributes(object), false);
}

// Requires object.crosstab to be set. The crosstab's own attributes are collected without plain
// members, like those of a graph, but its entries are collected with them.
void load_crosstab(GfObject& object, DavDesignObject& design)
{
    GfCrosstab& crosstab = *object.crosstab;
    DavCrosstabPart& part = design.crosstab;
    part.columns = text_of(crosstab.columns);
    part.rows = text_of(crosstab.rows);
    part.values = text_of(crosstab.values);
    part.crosstab_only = crosstab.crosstab_only;
    part.ignore_data = crosstab.ignore_data;
    part.ignore_new = crosstab.ignore_new;
    collect(part.attributes, gf_object_attributes(object), false);
    // Each entry gives one model column with two separate lists, one for the cell and one for its
    // header, and the order of the entries is kept.
    for (GfCrossColumn& entry : crosstab.entries) {
        DavCrosstabColumn column;
        collect(column.cell, gf_cross_column_attributes(entry), true, Collect::crosstab_column);
        collect(column.header, gf_cross_header_attributes(entry), true, Collect::crosstab_column);
        part.entries.push_back(std::move(column));
    }
}

// First copies what all kinds share, then the part that belongs to the object's kind. Shared
// attributes the object does not have come out as defaults, and the parts of other kinds stay as
// DavDesignObject initializes them.
DavDesignObject design_object(const GfDefinition& definition, GfObject& object)
{
    DavDesignObject design;
    design.kind = kind_of(object.kind);
    design.name = object.name;
    design.tag = text_of(object.tag);
    design.pointer = text_of(object.pointer);
    design.flags =
        static_cast<std::uint16_t>((object.resizeable ? dav_resizeable : 0) | (object.moveable ? dav_moveable : 0)
            | (object.height_autosize ? dav_height_autosize : 0) | (object.size_to_display ? dav_size_to_display : 0));
    design.band = band_ref(definition, object.band);
    // For a line, width and height hold the second end point, not an extent. A line from x1 = 10
    // to x2 = 200 gets x = 10 and width = 200, not 190, so code that moves or measures objects
    // must treat lines separately.
    if (object.kind == GfObjectKind::Line) {
        design.x = number_of(object.x1);
        design.y = number_of(object.y1);
        design.width = number_of(object.x2);
        design.height = number_of(object.y2);
    } else {
        design.x = number_of(object.x);
        design.y = number_of(object.y);
        design.width = number_of(object.width);
        design.height = number_of(object.height);
    }
    design.text_color = number_of(object.color);
    design.alignment = number_of(object.alignment);
    design.border = number_of(object.border);
    // A picture keeps its file name in the text field; other kinds keep their text there.
    design.text = object.kind == GfObjectKind::Bitmap ? text_of(object.filename) : text_of(object.text);
    design.invert = flag_of(object.invert);
    design.ellipse_height = number_of(object.ellipse_height);
    design.ellipse_width = number_of(object.ellipse_width);
    design.font = font_of(object.font);
    design.background = background_of(object.background);
    // A pen without a width is 1 wide; style and color fall back to 0.
    design.pen = {number_of(object.pen.style), number_of(object.pen.width, 1), number_of(object.pen.color)};
    design.fill = {number_of(object.brush.hatch), number_of(object.brush.color)};
    switch (object.kind) {
    case GfObjectKind::Column:
        load_column(object, design);
        break;
    case GfObjectKind::Compute:
        design.expression = text_of(object.compute_expr);
        design.column.format = text_of(object.format);
        break;
    case GfObjectKind::TableBlob:
        // The column is looked up in the definition, not in the model, because load_table leaves
        // blob columns out of the model's list. Its database name is kept here instead.
        design.blob = {.table = text_of(object.blob_table),
            .column = text_of(definition.table.column(object.column_id).db_name),
            .key_clause = text_of(object.key_clause),
            .template_file = text_of(object.ole_template),
            .client_name = text_of(object.client_name),
            .ole_class = text_of(object.ole_class)};
        break;
    case GfObjectKind::Graph:
        // An object of this kind without graph data is still loaded, with its graph part left
        // empty, so it does not vanish from the design.
        if (object.graph)
            load_graph(object, design);
        break;
    case GfObjectKind::Crosstab:
        if (object.crosstab)
            load_crosstab(object, design);
        break;
    default:
        break;
    }
    return design;
}

// Both enumerations must give the same number to the same style. A value inserted into one of them
// alone would silently turn one style into another here.
DavProcessing processing_of(GfStyle style)
{
    return static_cast<DavProcessing>(style);
}

} // namespace

// Builds the model in one pass and returns it by value. The processing style has to be set before
// the detail band is loaded, because a label overrides that band's height.
DavGridformModel dav_load_definition(GfInstance& definition)
{
    DavGridformModel model;
    model.units = static_cast<std::int16_t>(definition.units);
    model.timer_interval = definition.timer_interval;
    model.color = definition.background_color;
    model.processing = processing_of(definition.style);
    const GfPrintSettings& print = definition.print;
    model.print = {text_of(print.document_name), print.orientation, print.margin_left, print.margin_right,
        print.margin_top, print.margin_bottom, print.paper_source, print.paper_size, print.prompt};
    const GfLabelSettings& label = definition.label;
    // The shape is stored as a number: 3 for an ellipse, 5 for a rectangle and 6 for anything
    // else. The initializer is positional, so its order must follow the fields of the label
    // struct.
    model.label = {text_of(label.name), label.width, label.height, label.rows, label.rows_spacing, label.columns,
        label.columns_spacing, label.topdown, label.sheet,
        label.shape == GfObjectKind::Ellipse         ? 3
            : label.shape == GfObjectKind::Rectangle ? 5
                                                     : 6,
        label.ellipse_height, label.ellipse_width};
    model.rows_per_detail = definition.rows_across;
    model.pointer = text_of(definition.pointer);
    model.ole_client_class = text_of(definition.ole_client_class);
    model.ole_client_name = text_of(definition.ole_client_name);
    model.grid_lines = static_cast<std::int32_t>(definition.grid_lines);
    // Stored only when it differs from what the presence of a grid implies: true with a grid,
    // false without one. Otherwise the model's field keeps its initial state.
    if (definition.selected_mouse != definition.has_grid())
        model.selected_mouse = definition.selected_mouse;

    // Header and summary count as present only with a height other than 0. Detail, footer and
    // group bands are marked present even at height 0.
    model.header = band_of(definition.header_band, definition.header_band.height != 0);
    model.detail = band_of(definition.detail_band);
    // A label is designed in the detail band, which holds its whole outline.
    if (model.processing == DavProcessing::label)
        model.detail.height = label.height + 1;
    model.footer = band_of(definition.footer_band);
    model.summary = band_of(definition.summary_band, definition.summary_band.height != 0);
    for (const auto& group : definition.groups) {
        // Each group adds one pair of bands here and one level to table.groups below, in the same
        // order, so the same index refers to the same group in both lists.
        model.group_bands.emplace_back(band_of(group->header_band), band_of(group->trailer_band));
        DavGroupLevel level{.new_page = group->new_page, .reset_page_count = group->reset_page_count};
        for (const GfAttrRef& item : group->by_exprs)
            level.items.push_back(text_of(item));
        model.table.groups.push_back(std::move(level));
    }
    load_table(definition, model);
    // Objects marked as label copies are skipped, so they do not become design objects of their
    // own. The others are added in the order in which gf_objects returns them.
    for (const GfObjectRef& object : gf_objects(definition)) {
        if (!object->label_copy)
            model.add(design_object(definition, *object));
    }
    model.sparse_names = text_of(definition.sparse_text);
    return model;
}

} // namespace kv
