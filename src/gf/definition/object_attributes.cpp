// The attribute tables of the eleven kinds of object.
#include "gf/definition/attribute_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace kv {

namespace {

using enum GfForm;
using A = GfAttribute;
using Rows = std::initializer_list<GfAttribute>;

// Masks of the uses in which an attribute is known, each made of the two uses left when one is
// taken away. They go to only(), mostly where one field has a different name in source than in
// Modify and Describe, or may be read but not changed.
constexpr unsigned not_in_describe = gf_in_source | gf_in_modify;
constexpr unsigned not_in_modify = gf_in_source | gf_in_describe;
constexpr unsigned not_in_source = gf_in_modify | gf_in_describe;

// In the order of GfObjectKind.
constexpr std::string_view kind_names[] = {"bitmap", "column", "compute", "ellipse", "line", "rectangle",
    "roundrectangle", "text", "tableblob", "graph", "crosstab"};

// Appends the rows and stamps the same prefix and edit kind on each one. Whatever a row already
// had in those two members is overwritten, so they must come in as arguments, with separate calls
// where they differ.
void add(GfAttributes& list, Rows rows, std::string_view prefix = {}, std::optional<GfEditKind> edit_kind = {})
{
    list.reserve(list.size() + rows.size());
    for (const GfAttribute& row : rows) {
        list.push_back(row);
        list.back().prefix = prefix;
        list.back().edit_kind = edit_kind;
    }
}

// clang-format off
void add_background(GfAttributes& list, GfBackground& background)
{
    // The prefix keeps these apart from the object's own "color", which text, columns and
    // crosstabs list beside them.
    add(list, {{"color", Number, &background.color}, {"mode", Number, &background.mode}}, "background.");
}

void add_brush(GfAttributes& list, GfBrush& brush)
{
    add(list, {{"color", Number, &brush.color}, {"hatch", Number, &brush.hatch}}, "brush.");
}

// The width is entered as Horizontal, like x positions and box widths, while color and style are
// plain numbers.
void add_pen(GfAttributes& list, GfPen& pen)
{
    add(list, {
        {"color", Number, &pen.color},
        {"style", Number, &pen.style},
        {"width", Horizontal, &pen.width},
    }, "pen.");
}

// The names carry "font." themselves, which leaves the prefix free for the place of the font: a
// graph's title passes "title.dispattr.", while a text object passes none.
void add_font(GfAttributes& list, GfFont& font, std::string_view prefix = {})
{
    add(list, {
        {"font.charset", Number, &font.charset},
        {"font.escapement", Number, &font.escapement},
        {"font.face", String, &font.face},
        {"font.family", Number, &font.family},
        {"font.height", Number, &font.height},
        {"font.italic", Number, &font.italic},
        {"font.orientation", Number, &font.orientation},
        {"font.pitch", Number, &font.pitch},
        {"font.strikethrough", Number, &font.strikethrough},
        {"font.underline", Number, &font.underline},
        {"font.weight", Number, &font.weight},
        {"font.width", Horizontal, &font.width},
    }, prefix);
}

void add_common(GfAttributes& list, GfObject& object)
{
    // A crosstab's tag and pointer stay in source and in Describe but cannot be changed by Modify.
    // For the other kinds they are open to all three.
    const unsigned crosstab_limit = object.crosstab ? not_in_modify : unsigned{gf_everywhere};
    add(list, {
        A{"visible", Number, &object.visible}.when_unset("1"),
        A{"tag", String, &object.tag}.only(crosstab_limit),
        A{"pointer", Pointer, &object.pointer}.only(crosstab_limit),
        {"moveable", Switch, &object.moveable},
        {"resizeable", Switch, &object.resizeable},
    });
}

void add_box(GfAttributes& list, GfObject& object)
{
    // The array behind this named list lives until the function returns, so the rows can still be
    // walked below. Each row holds the address of a field in `object`, not its value.
    const Rows box = {
        {"x", Horizontal, &object.x},
        {"y", Vertical, &object.y},
        {"height", Vertical, &object.height},
        {"width", Horizontal, &object.width},
    };
    // A crosstab may be the crosstab style's own, which has no place, so none of its box rows is
    // required. The test is on the crosstab part and not on crosstab_only, because one list serves
    // every crosstab whatever that flag says.
    for (const GfAttribute& row : box)
        list.push_back(object.crosstab ? row : row.required());
}

void add_text_look(GfAttributes& list, GfObject& object)
{
    // "accent" and "border" are two names for the same field, so setting either changes both.
    // Describe knows "accent" for text only; for columns and computed fields it answers to
    // "border" alone. As "accent" stands first, gf_object_values reports a set border under that
    // name.
    add(list, {
        A{"accent", Number, &object.border}.only(object.kind == GfObjectKind::Text ? gf_everywhere : not_in_describe),
        {"alignment", Number, &object.alignment},
        {"border", Number, &object.border},
        {"color", Number, &object.color},
        {"height.autosize", Flag, &object.height_autosize},
    });
    add_background(list, object.background);
    add_font(list, object.font);
}

// Lists the rows of all the edit styles for every column, whichever style it has now, so that the
// list depends on the object's shape alone. The edit kind stamped on each row tells which style it
// belongs to. Many rows share a field: "edit.required", "ddlb.required", "ddgf.required" and
// "editmask.required" all point at the same flag.
void add_edit_styles(GfAttributes& list, GfObject& object)
{
    GfEditStyle& style = object.edit_style;
    add(list, {
        {"autohscroll", Flag, &style.auto_hscroll},
        {"autoselect", Flag, &style.auto_select},
        {"autovscroll", Flag, &style.auto_vscroll},
        {"case", Case, &style.letter_case},
        {"codetable", Flag, &style.code_table},
        {"displayonly", Flag, &style.display_only},
        {"focusrectangle", Flag, &style.focus_rectangle},
        {"format", Format, &style.format},
        {"hscrollbar", Flag, &style.hscroll_bar},
        {"limit", Integer, &object.edit_limit},
        {"nilisnull", Flag, &style.nil_is_null},
        {"password", Flag, &style.password},
        {"required", Flag, &style.required},
        {"validatecode", Flag, &style.validate_code},
        {"vscrollbar", Flag, &style.vscroll_bar},
    }, "edit.", GfEditKind::Edit);

    // The rows that both drop-down styles have. They are added twice, under "ddlb." and under
    // "ddgf.", and each style's extra rows follow in calls of their own.
    const Rows drop_down = {
        {"allowedit", Flag, &style.allow_edit},
        {"autohscroll", Flag, &style.auto_hscroll},
        {"case", Case, &style.letter_case},
        {"limit", Integer, &object.edit_limit},
        {"nilisnull", Flag, &style.nil_is_null},
        {"required", Flag, &style.required},
        {"showlist", Flag, &style.show_list},
        {"useasborder", Flag, &style.use_as_border},
        {"vscrollbar", Flag, &style.vscroll_bar},
    };
    add(list, drop_down, "ddlb.", GfEditKind::DropDownList);
    add(list, {{"sorted", Flag, &style.sorted}}, "ddlb.", GfEditKind::DropDownList);
    add(list, drop_down, "ddgf.", GfEditKind::DropDownGridform);
    add(list, {
        A{"datacolumn", Name, &style.data_column}.required().when_unset(""),
        A{"displaycolumn", Name, &style.display_column}.required().when_unset(""),
        A{"name", Name, &style.gridform_name}.required().when_unset(""),
        {"hscrollbar", Flag, &style.hscroll_bar},
        {"hsplitscroll", Flag, &style.hsplit_scroll},
        {"percentwidth", Integer, &style.percent_width},
    }, "ddgf.", GfEditKind::DropDownGridform);

    // Shared in the same way by radio buttons and check boxes.
    const Rows button = {
        {"3d", Flag, &style.three_d},
        {"lefttext", Flag, &style.left_text},
        {"scale", Flag, &style.scale},
    };
    add(list, button, "radiobuttons.", GfEditKind::RadioButtons);
    // Radio buttons keep their column count in the field that serves the edit and drop-down styles
    // as the character limit.
    add(list, {{"columns", Integer, &object.edit_limit}}, "radiobuttons.", GfEditKind::RadioButtons);
    add(list, button, "checkbox.", GfEditKind::CheckBox);
    add(list, {
        A{"text", Text, &style.text}.required().when_unset(""),
        A{"on", Text, &style.on_value}.required().when_unset(""),
        A{"off", Text, &style.off_value}.required().when_unset(""),
        A{"other", Text, &style.other_value}.when_unset(""),
    }, "checkbox.", GfEditKind::CheckBox);

    add(list, {
        {"autoskip", Flag, &style.auto_skip},
        {"codetable", Flag, &style.code_table},
        {"focusrectangle", Flag, &style.focus_rectangle},
        {"mask", String, &style.mask},
        {"readonly", Flag, &style.read_only},
        {"required", Flag, &style.required},
        {"spin", Flag, &style.spin},
        {"spinincr", Integer, &style.spin_increment},
        A{"spinrange", Text, &style.spin_range}.escaped(),
    }, "editmask.", GfEditKind::EditMask);
}

void add_column(GfAttributes& list, GfObject& object)
{
    // "edit.name" has its prefix written into the name and carries no edit kind, so unlike the
    // rows of add_edit_styles it belongs to the column and not to the plain edit style.
    // "tabsequence" can be met in source only, and "bitmapname" is closed to Modify.
    add(list, {
        {"accelerator", Character, &object.accelerator},
        A{"bitmapname", Flag, &object.show_as_bitmap}.only(not_in_modify),
        {"criteria.override_edit", Flag, &object.criteria_override_edit},
        {"criteria.required", Flag, &object.criteria_required},
        A{"edit.name", Text, &object.edit_name}.when_unset(""),
        {"format", Format, &object.format},
        A{"tabsequence", Integer, &object.tab_sequence}.only(gf_in_source),
    });
    add_edit_styles(list, object);
    add_text_look(list, object);
}

void add_table_blob(GfAttributes& list, GfObject& object)
{
    // The border is listed here directly because a table blob does not take the rest of
    // add_text_look, such as font and background. The column number can be read with Describe as
    // "id" but is neither a source attribute nor open to Modify.
    add(list, {
        {"border", Number, &object.border},
        A{"clientname", Message, &object.client_name}.required(),
        A{"id", Integer, &object.column_id}.only(gf_in_describe),
        A{"keyclause", Text, &object.key_clause}.required().escaped().when_unset(""),
        {"oleclass", String, &object.ole_class},
        A{"table", Text, &object.blob_table}.required().escaped().when_unset(""),
        {"template", String, &object.ole_template},
    });
}

void add_axis(GfAttributes& list, GfAxis& axis, std::string_view prefix)
{
    // The two display looks of the axis are not among these rows; add_graph adds them under longer
    // prefixes such as "category.dispattr.".
    add(list, {
        {"autoscale", Number, &axis.autoscale},
        {"droplines", Number, &axis.drop_lines},
        {"frame", Number, &axis.frame},
        {"label", String, &axis.label},
        {"majordivisions", Number, &axis.major_divisions},
        {"majorgridline", Number, &axis.major_grid_line},
        {"majortic", Number, &axis.major_tic},
        {"maximumvalue", Real, &axis.maximum_value},
        {"minimumvalue", Real, &axis.minimum_value},
        {"minordivisions", Number, &axis.minor_divisions},
        {"minorgridline", Number, &axis.minor_grid_line},
        {"minortic", Number, &axis.minor_tic},
        {"originline", Number, &axis.origin_line},
        {"primaryline", Number, &axis.primary_line},
        {"roundto", Real, &axis.round_to},
        {"scaletype", Number, &axis.scale_type},
        {"scalevalue", Number, &axis.scale_value},
        {"secondaryline", Number, &axis.secondary_line},
        {"shadebackedge", Number, &axis.shade_back_edge},
    }, prefix);
}

void add_display(GfAttributes& list, GfDisplayAttr& display, std::string_view prefix)
{
    // Split into three calls so that the font rows come between "backcolor" and "format", which
    // keeps the names of one display in alphabetical order. A font row gets the display's prefix
    // too, as in "title.dispattr." with "font.face".
    add(list, {
        {"alignment", Number, &display.alignment},
        {"autosize", Number, &display.autosize},
        {"backcolor", Number, &display.back_color},
    }, prefix);
    add_font(list, display.font, prefix);
    add(list, {{"format", String, &display.format}, {"textcolor", Number, &display.text_color}}, prefix);
}

void add_graph(GfAttributes& list, GfObject& object)
{
    // The object must have its graph part, as gf_make_object gives it. Most rows point into that
    // separate record, while border, color and sizetodisplay point into the object itself;
    // records_of therefore needs an entry for both.
    GfGraph& graph = *object.graph;
    add(list, {
        {"backcolor", Number, &graph.back_color},
        {"border", Number, &object.border},
        {"category", List, &graph.category},
        {"color", Number, &object.color},
        {"depth", Number, &graph.depth},
        {"elevation", Number, &graph.elevation},
        {"graphtype", Number, &graph.graph_type},
        {"legend", Number, &graph.legend},
        {"overlappercent", Number, &graph.overlap_percent},
        {"perspective", Number, &graph.perspective},
        {"range", Integer, &graph.range},
        {"rotation", Number, &graph.rotation},
        {"series", List, &graph.series},
        {"shadecolor", Number, &graph.shade_color},
        {"sizetodisplay", Switch, &object.size_to_display},
        {"spacing", Number, &graph.spacing},
        {"title", String, &graph.title},
        {"values", List, &graph.values},
    });
    // The bare names "category", "series" and "values" above are the lists of data; with a period
    // after them they are prefixes for the attributes of the matching axis.
    add_axis(list, graph.category_axis, "category.");
    add_axis(list, graph.series_axis, "series.");
    add_axis(list, graph.values_axis, "values.");
    add_display(list, graph.category_axis.text_display, "category.dispattr.");
    add_display(list, graph.category_axis.label_display, "category.labeldispattr.");
    add_display(list, graph.values_axis.text_display, "values.dispattr.");
    add_display(list, graph.values_axis.label_display, "values.labeldispattr.");
    add_display(list, graph.series_axis.text_display, "series.dispattr.");
    add_display(list, graph.series_axis.label_display, "series.labeldispattr.");
    add_display(list, graph.title_display, "title.dispattr.");
    add_display(list, graph.legend_display, "legend.dispattr.");
}

void add_crosstab(GfAttributes& list, GfObject& object)
{
    // The crosstab part must be set. Its column entries are left out here: their number varies and
    // they lie in the vector's own storage, outside the records that moved() can translate. They
    // have lists of their own in gf_cross_column_attributes and gf_cross_header_attributes.
    GfCrosstab& crosstab = *object.crosstab;
    add(list, {
        A{"border", Number, &object.border}.only(not_in_modify),
        {"color", Number, &object.color},
        {"columns", List, &crosstab.columns},
        A{"crosstabonly", Flag, &crosstab.crosstab_only}.only(gf_in_source),
        {"rows", List, &crosstab.rows},
        {"title", String, &crosstab.title},
        {"values", List, &crosstab.values},
    });
    add_background(list, object.background);
    add_font(list, object.font);
}

GfAttributes cross_cell(GfCrossCell& cell)
{
    // "cursor" and "pointer" are one field: source uses the first name, Modify and Describe the
    // second. No use knows both.
    GfAttributes list = {
        {"border", Number, &cell.border},
        {"color", Number, &cell.color},
        A{"cursor", Pointer, &cell.cursor}.only(gf_in_source),
        A{"pointer", Pointer, &cell.cursor}.only(not_in_source),
    };
    add_background(list, cell.background);
    add_font(list, cell.font);
    return list;
}

void add_own(GfAttributes& list, GfObject& object)
{
    switch (object.kind) {
    case GfObjectKind::Bitmap:
        return add(list, {
            {"border", Number, &object.border},
            {"filename", String, &object.filename},
            {"invert", Number, &object.invert},
            A{"stretch", Number, &object.stretch}.only(not_in_describe),
        });
    case GfObjectKind::Column:
        return add_column(list, object);
    case GfObjectKind::Compute:
        add(list, {A{"expression", Computed, &object.compute_expr}.required(), {"format", Format, &object.format}});
        return add_text_look(list, object);
    case GfObjectKind::Text:
        add(list, {A{"text", String, &object.text}.required()});
        return add_text_look(list, object);
    case GfObjectKind::Line:
        add(list, {
            A{"x1", Horizontal, &object.x1}.required(),
            A{"y1", Vertical, &object.y1}.required(),
            A{"x2", Horizontal, &object.x2}.required(),
            A{"y2", Vertical, &object.y2}.required(),
        });
        add_background(list, object.background);
        return add_pen(list, object.pen);
    case GfObjectKind::RoundRectangle:
        add(list, {
            {"ellipseheight", Vertical, &object.ellipse_height},
            {"ellipsewidth", Horizontal, &object.ellipse_width},
        });
        // A round rectangle has the two corner sizes and then everything an ellipse or a rectangle
        // has.
        [[fallthrough]];
    case GfObjectKind::Ellipse:
    case GfObjectKind::Rectangle:
        add_background(list, object.background);
        add_brush(list, object.brush);
        return add_pen(list, object.pen);
    case GfObjectKind::TableBlob:
        return add_table_blob(list, object);
    case GfObjectKind::Graph:
        return add_graph(list, object);
    case GfObjectKind::Crosstab:
        return add_crosstab(list, object);
    }
}
// clang-format on

GfAttributes build_list(GfObject& object)
{
    GfAttributes list;
    add_common(list, object);
    // A line has no box; add_own gives it the end points x1, y1, x2 and y2 instead.
    if (object.kind != GfObjectKind::Line)
        add_box(list, object);
    add_own(list, object);
    return list;
}

// What an object's list holds follows from its kind and from which of its parts it has. So the list of each such
// shape is built once, for a blank object of its own, and an object's list is a copy of it with every field moved
// from the blank object's record to the same place in the object's.
class ObjectLists {
public:
    static const ObjectLists& lists()
    {
        // Built on the first call and shared from then on. The constructor runs gf_make_object and
        // build_list, and neither may come back here, since entering a static's initialization
        // again from within itself is undefined.
        static const ObjectLists made;
        return made;
    }

    GfAttributes of(GfObject& object) const
    {
        const Shape* shape = shape_of(object);
        if (!shape)
            return build_list(object); // a shape that no object should have
        // A copy, because the shape's list is shared by all objects of that shape and its pointers
        // must go on pointing into the blank.
        GfAttributes list = shape->list;
        const auto records = records_of(*shape, object);
        for (GfAttribute& attribute : list)
            std::visit([&]<typename T>(T*& field) { field = moved(field, records); }, attribute.slot);
        return list;
    }

    std::optional<GfAttribute> find(GfObject& object, std::string_view name, GfUse language) const
    {
        // The name is looked up in the shared list and only the one attribute found is moved,
        // which spares copying the whole list for each lookup.
        const Shape* shape = shape_of(object);
        if (!shape) {
            const GfAttributes list = build_list(object);
            const GfAttribute* found = gf_find_attribute(list, name, language);
            // The attribute is copied out, since `found` points into a list that ends with this
            // block.
            return found ? std::optional(*found) : std::nullopt;
        }
        const GfAttribute* found = gf_find_attribute(shape->list, name, language);
        return found ? std::optional(moved_onto(*shape, object, *found)) : std::nullopt;
    }

    // The pointers in this list lead into the blank object. It serves for names, forms and uses;
    // to reach the object's values, an attribute must first go through moved_onto. Null when the
    // object has no known shape.
    const GfAttributes* blank_list(const GfObject& object) const
    {
        const Shape* shape = shape_of(object);
        return shape ? &shape->list : nullptr;
    }

    // `blank_attribute` is of the list of the object's shape.
    GfAttribute moved_onto(GfObject& object, const GfAttribute& blank_attribute) const
    {
        return moved_onto(*shape_of(object), object, blank_attribute);
    }

    // Calls `take` with each attribute of the list that is held as a GfAttrRef, without making the list.
    template <typename Take>
    void each_value(GfObject& object, Take take) const
    {
        // The attribute handed to `take` may still be the blank's, with a slot that points into
        // the blank object. The second argument is the one that points into the object itself.
        const Shape* shape = shape_of(object);
        if (!shape) {
            for (const GfAttribute& attribute : build_list(object)) {
                if (attribute.value())
                    take(attribute, attribute.value());
            }
            return;
        }
        const auto records = records_of(*shape, object);
        for (const GfAttribute& attribute : shape->list) {
            // Fields of other types, such as flags and integers, are skipped.
            if (GfAttrRef* const* blank_value = std::get_if<GfAttrRef*>(&attribute.slot))
                take(attribute, moved(*blank_value, records));
        }
    }

private:
    struct Shape {
        // Owns the record that the list's pointers lead into, so it must live as long as the list.
        // Null marks a combination of kind and parts that has no shape.
        GfObjectRef blank;
        GfAttributes list;
    };

    // A record of the blank object, and the same record of the object.
    struct Record {
        // Null when the shape lacks this part, such as the graph of a text object; moved() then
        // passes the record over.
        const void* blank;
        void* own;
        size_t size;
    };

    static GfAttribute moved_onto(const Shape& shape, GfObject& object, const GfAttribute& blank_attribute)
    {
        GfAttribute attribute = blank_attribute;
        const auto records = records_of(shape, object);
        std::visit([&]<typename T>(T*& field) { field = moved(field, records); }, attribute.slot);
        return attribute;
    }

    const Shape* shape_of(const GfObject& object) const
    {
        // The parts are taken as they are, not inferred from the kind. A graph object without its
        // graph part lands on an empty slot and gives null.
        const Shape& shape = shapes_[index(object.kind, object.graph != nullptr, object.crosstab != nullptr)];
        return shape.blank ? &shape : nullptr;
    }

    static std::array<Record, 3> records_of(const Shape& shape, GfObject& object)
    {
        // The graph and the crosstab are allocated apart from the object, so each has its own
        // start address. Where the blank has a part the object has it too, because that is how the
        // shape was picked. A label copy shares its master's graph, so a moved graph field leads
        // into the shared record.
        return {{
            {shape.blank.get(), &object, sizeof(GfObject)},
            {shape.blank->graph.get(), object.graph.get(), sizeof(GfGraph)},
            {shape.blank->crosstab.get(), object.crosstab.get(), sizeof(GfCrosstab)},
        }};
    }

    static size_t index(GfObjectKind kind, bool graph, bool crosstab)
    {
        // Four slots for each kind. A column without parts is 1 * 4 = 4, a graph with its graph
        // part 9 * 4 + 2 = 38, a crosstab with its crosstab part 10 * 4 + 1 = 41. The highest
        // possible index is 43, the last of the 44 slots.
        return static_cast<size_t>(kind) * 4 + graph * 2 + crosstab;
    }

    // Finds the blank record that holds the field and returns the address at the same distance in
    // the object's record. A field 48 bytes into the blank GfObject becomes the one 48 bytes into
    // `own`. That works because both are of the same type and so have the same layout. The
    // comparison is made on integers, since ordering pointers into unrelated objects has no
    // defined result.
    template <typename T>
    static T* moved(T* field, std::span<const Record> records)
    {
        const auto address = reinterpret_cast<uintptr_t>(field);
        for (const Record& record : records) {
            const auto start = reinterpret_cast<uintptr_t>(record.blank);
            if (record.blank && address >= start && address - start < record.size)
                return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(record.own) + (address - start));
        }
        std::abort(); // every field of an object's list lies in one of its records
    }

    ObjectLists()
    {
        for (size_t kind = 0; kind < std::size(kind_names); ++kind) {
            for (const bool graph : {false, true}) {
                for (const bool crosstab : {false, true}) {
                    const auto object_kind = static_cast<GfObjectKind>(kind);
                    // Keeps the one combination that fits the kind: a graph part exactly for a
                    // graph, a crosstab part exactly for a crosstab. So eleven slots are filled
                    // and the others keep a null blank.
                    if (graph != (object_kind == GfObjectKind::Graph)
                        || crosstab != (object_kind == GfObjectKind::Crosstab))
                        continue;
                    Shape& shape = shapes_[index(object_kind, graph, crosstab)];
                    shape.blank = gf_make_object(object_kind);
                    // The blank must exist first, as the list takes the addresses of its fields.
                    shape.list = build_list(*shape.blank);
                }
            }
        }
    }

    std::array<Shape, std::size(kind_names) * 4> shapes_;
};

} // namespace

std::string_view gf_object_kind_name(GfObjectKind kind)
{
    // The kind is used as an index without a check, so it must be one of the enumerators, and
    // kind_names must keep their order.
    return kind_names[static_cast<size_t>(kind)];
}

std::optional<GfObjectKind> gf_object_kind_named(std::string_view name)
{
    // "oval" is accepted as a second name for the ellipse, but gf_object_kind_name gives back
    // "ellipse". The comparison is exact, so the name has to be in lower case.
    const auto* found = std::ranges::find(kind_names, name == "oval" ? "ellipse" : name);
    if (found == std::end(kind_names))
        return std::nullopt;
    return static_cast<GfObjectKind>(found - kind_names);
}

GfObjectRef gf_make_object(GfObjectKind kind)
{
    // Creates just the parts that the kind's shape calls for, so the new object is one that
    // ObjectLists can find. All else keeps its defaults; the band is null until a caller sets it.
    auto object = std::make_shared<GfObject>();
    object->kind = kind;
    if (kind == GfObjectKind::Graph)
        object->graph = std::make_shared<GfGraph>();
    if (kind == GfObjectKind::Crosstab)
        object->crosstab = std::make_shared<GfCrosstab>();
    return object;
}

GfAttributes gf_object_attributes(GfObject& object)
{
    // The attributes point into the object and its graph or crosstab part, so they can be used
    // only while those records live and are not replaced.
    return ObjectLists::lists().of(object);
}

std::optional<GfAttribute> gf_find_object_attribute(GfObject& object, std::string_view name, GfUse language)
{
    return ObjectLists::lists().find(object, name, language);
}

const GfAttributes* gf_blank_object_attributes(const GfObject& object)
{
    // Goes together with gf_object_attribute_of: a caller can walk this shared list without a copy
    // and move just the attributes it wants onto the object.
    return ObjectLists::lists().blank_list(object);
}

GfAttribute gf_object_attribute_of(GfObject& object, const GfAttribute& blank_attribute)
{
    // The object must have a known shape, that is, gf_blank_object_attributes did not give null
    // for it.
    return ObjectLists::lists().moved_onto(object, blank_attribute);
}

GfAttributes gf_cross_column_attributes(GfCrossColumn& entry)
{
    // The attributes point into `entry`. If that is an element of GfCrosstab::entries, they are no
    // longer valid once the vector reallocates.
    GfAttributes list = cross_cell(entry.cell);
    list.push_back({"format", Format, &entry.format});
    // One field under two names, "summaries" in source and "summary" in Modify and Describe.
    list.push_back(A{"summaries", Text, &entry.summaries}.only(gf_in_source));
    list.push_back(A{"summary", Text, &entry.summaries}.only(not_in_source));
    list.push_back({"width", Integer, &entry.width});
    return list;
}

GfAttributes gf_cross_header_attributes(GfCrossColumn& entry)
{
    GfAttributes list = cross_cell(entry.header);
    add(list, {{"header1", Text, &entry.header1}, {"header2", Text, &entry.header2}});
    return list;
}

GfAttributes gf_object_values(GfObject& object)
{
    // Few of an object's attributes are set, so the ones already taken are searched in a line. They are counted
    // first, so that the list is made once.
    size_t set_values = 0;
    // This counts by attribute, not by field, so a set border that is listed as "accent" and
    // "border" counts twice. The number serves only to reserve room; the values of crosstab
    // entries are not in it.
    ObjectLists::lists().each_value(
        object, [&](const GfAttribute&, const GfAttrRef* value) { set_values += !!*value; });
    GfAttributes values;
    values.reserve(set_values);
    const auto take = [&](const GfAttribute& attribute, GfAttrRef* value) {
        // Takes a field once even when several attributes lead to it, by comparing the address of
        // the field and not its value. The first name in the list is the one kept.
        if (*value && std::ranges::none_of(values, [&](const GfAttribute& taken) { return taken.value() == value; })) {
            values.push_back(attribute);
            // The copied attribute may still point into the blank object, so its slot is set to
            // the object's own field.
            values.back().slot = value;
        }
    };
    ObjectLists::lists().each_value(object, take);
    if (!object.crosstab)
        return values;
    const auto collect = [&](const GfAttributes& attributes) {
        for (const GfAttribute& attribute : attributes) {
            if (attribute.value())
                take(attribute, attribute.value());
        }
    };
    // Attributes of different entries, and of an entry's cell and header, have the same names,
    // such as "color". In the result only the slot tells them apart.
    for (GfCrossColumn& entry : object.crosstab->entries) {
        collect(gf_cross_column_attributes(entry));
        collect(gf_cross_header_attributes(entry));
    }
    return values;
}

} // namespace kv
