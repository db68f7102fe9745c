// A live definition as source text of release 3.
//
// Values are written from the texts they were compiled from. Scripts pick this text apart, so its order and its
// blanks are fixed, and so is what it leaves out: rows per detail, label settings, autosizing and a few more go
// back to their defaults when the text is compiled. Destroyed columns are left out and the others renumbered.
#include "gf/definition/source_writer.h"

#include "gf/definition/attribute_tables.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/definition/query_services.h"
#include "gf/definition/syntax.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

#include <fmt/core.h>

namespace kv {

namespace {

using Kind = GfObjectKind;

constexpr std::string_view line_end = "\r\n";

// Keywords in the order written, separated by blanks.
constexpr std::string_view font = "font.charset font.face font.family font.height font.italic font.pitch "
                                  "font.strikethrough font.weight font.width font.underline";
constexpr std::string_view background = "background.mode background.color";
constexpr std::string_view brush = "brush.hatch brush.color";
constexpr std::string_view pen = "pen.style pen.width pen.color";
constexpr std::string_view box = "x y height width";
constexpr std::string_view axis = "autoscale droplines frame label majordivisions majorgridline majortic maximumvalue "
                                  "minimumvalue minordivisions minorgridline minortic originline primaryline roundto "
                                  "scaletype scalevalue secondaryline shadebackedge";

// Whether the text can stand in the source without quotes. The first token must be a word and
// equal the whole text, so a word followed by anything else fails.
bool is_word(std::string_view text)
{
    const Tokenizer tokens(text);
    return gf_next_is(tokens, TokenKind::word) && tokens.peek().text == text;
}

// Builds the text in out_, record by record. A record first selects its attribute list with
// use_attributes() or use_attributes_of(), then names the keywords it wants through write(), which
// looks each up with find(). Selecting another list ends access to the one before, so a record
// must write all of its own attributes before it starts a nested one.
class SourceWriter {
public:
    explicit SourceWriter(GfInstance& instance);
    std::string write();

private:
    using Keywords = std::initializer_list<std::string_view>;

    std::string quoted(const GfAttr& value, GfForm form) const;
    void write_quoted(const GfAttr& value, GfForm form);
    void write_attribute(const GfAttribute& attribute);
    const GfAttribute* find(std::string_view name);
    void use_attributes(GfAttributes attributes);
    void use_attributes_of(GfObject& object);
    void write(Keywords groups, std::string_view prefix = {}); // of attributes_

    void write_gridform();
    void write_band(GfBand& band);
    void write_table();
    void write_table_column(GfColumn& column);
    void write_arguments();
    void write_group(const GfGroup& group);
    void write_objects(const GfBand* band);
    void write_common(const GfObject& object);
    void write_own(GfObject& object);
    void write_column(const GfObject& object);
    void write_edit_style(const GfEditStyle& style);
    void write_graph(const GfGraph& graph);
    void write_display(std::string_view prefix, std::string_view part);
    void write_crosstab(GfCrosstab& crosstab);

    GfInstance& instance_;
    // The 0 it starts with fills the place of column 0, as columns count from 1.
    std::vector<int> output_ids_{0}; // by column number; 0 for a destroyed column
    // Whether a column was destroyed. Without gaps the numbers inside expressions are right as
    // they stand, and the work of renumbering them is skipped.
    bool has_gaps_ = false;
    GfAttributes attributes_; // of the record being written
    // For an object and the Gridform, a blank record's list, which is not copied, and each attribute found in it moved
    // onto the record.
    GfObject* object_ = nullptr;
    // Null when find() is to read attributes_ instead.
    const GfAttributes* blank_attributes_ = nullptr;
    // Overwritten by the next find(), so a pointer to it is good only until then.
    GfAttribute object_attribute_;
    size_t hint_ = 0;            // where in the list the next attribute is likely to be
    std::string name_;           // of the attribute being looked for, kept to save making it for each
    std::string display_prefix_; // of the graph text being written
    std::string out_;
};

SourceWriter::SourceWriter(GfInstance& instance)
    : instance_(instance)
{
    int last_id = 0;
    // With four columns of which the second is destroyed, output_ids_ becomes 0, 1, 0, 2, 3;
    // last_id ends at 3 instead of 4, which sets has_gaps_.
    for (int number = 1; number <= instance.table.last_column(); ++number)
        output_ids_.push_back(instance.table.column(number).destroyed ? 0 : ++last_id);
    has_gaps_ = last_id != instance.table.last_column();
}

// Bands, table and groups come first, and the objects that lie in them after. The background and
// foreground get no band record, only their objects, and either band may be absent, as
// write_objects() accepts null.
std::string SourceWriter::write()
{
    out_ = "release 3;\r\n";
    write_gridform();
    const auto fixed_bands = {
        &instance_.header_band, &instance_.summary_band, &instance_.footer_band, &instance_.detail_band};
    for (GfBand* band : fixed_bands)
        write_band(*band);
    write_table();
    for (const auto& group : instance_.groups)
        write_group(*group);

    write_objects(instance_.background_band.get());
    for (const GfBand* band : fixed_bands)
        write_objects(band);
    write_objects(instance_.foreground_band.get());
    for (const auto& group : instance_.groups) {
        write_objects(&group->header_band);
        write_objects(&group->trailer_band);
    }
    if (instance_.sparse_text)
        out_ += fmt::format("sparse(names={})\r\n", gf_quote(*instance_.sparse_text));
    // A member is not moved by a plain return, so without std::move the whole text would be
    // copied.
    return std::move(out_);
}

// Renumbers columns only from where the expression begins, which depends on the form; what stands
// before it is kept as it is. With columns 1, 3 and 4 left, a reference to column 3 has to become
// one to column 2, or the compiled source would read another column.
std::string SourceWriter::quoted(const GfAttr& value, GfForm form) const
{
    if (!has_gaps_)
        return gf_quote(value.text);
    const size_t start = gf_expression_start(value.text, form);
    return gf_quote(value.text.substr(0, start) + gf_renumber_columns(value.text.substr(start), output_ids_));
}

// Gives the same text as quoted(), but without gaps it is appended directly, with no temporary
// string.
void SourceWriter::write_quoted(const GfAttr& value, GfForm form)
{
    if (has_gaps_)
        out_ += quoted(value, form);
    else
        gf_append_quoted(out_, value.text);
}

// What is not set is not written, unless source requires it.
bool is_left_out(const GfAttribute& attribute)
{
    if (const GfAttrRef* value = attribute.value())
        return !*value && !attribute.is_required;
    if (const GfText* text = attribute.text())
        return !*text && !attribute.is_required;
    // Other plain values have no unset state, so numbers and flags are written even when they are
    // zero.
    return attribute.form == GfForm::Case && attribute.integer() == static_cast<int32_t>(GfCase::Any);
}

// The writer makes most of the text here, so it adds each piece to the text in place.
void SourceWriter::write_attribute(const GfAttribute& attribute)
{
    // Nothing at all is added in this case, not even the blank.
    if (is_left_out(attribute))
        return;
    out_.append(attribute.prefix).append(attribute.keyword) += '=';
    if (const GfAttrRef* value = attribute.value()) {
        if (*value)
            write_quoted(**value, attribute.form);
        else
            gf_append_quoted(out_, "");
    } else if (const GfText* text = attribute.text()) {
        const std::string_view written = *text ? std::string_view(**text) : std::string_view();
        // A name goes without quotes only if it reads back as one word; an empty or composite one
        // is quoted like other texts.
        if (attribute.form == GfForm::Name && is_word(written))
            out_ += written;
        else
            gf_append_quoted(out_, written);
    } else {
        out_ += gf_plain_attribute_text(attribute);
    }
    // Each attribute ends in a blank, and write_gridform() counts on that when it replaces the
    // last character.
    out_ += ' ';
}

// Attributes are written mostly near the one before in their list, and no list names one twice, so the search starts
// where the last one was found and goes both ways.
const GfAttribute* SourceWriter::find(std::string_view name)
{
    const GfAttributes& list = blank_attributes_ ? *blank_attributes_ : attributes_;
    const GfAttribute* const first = list.data();
    const GfAttribute* const end = first + list.size();
    // The hint is kept from one record to the next and may lie beyond the end of a shorter list,
    // hence the limit.
    const GfAttribute* ahead = first + std::min(hint_, list.size());
    const GfAttribute* behind = ahead;
    const GfAttribute* found = nullptr;
    // Widens by one place each way per turn. With a hint of 5 in a list of 8, the places are tried
    // in the order 5, 4, 6, 3, 7, 2, 1, 0. It ends without a result only when both ends were
    // reached.
    while (!found && (ahead != end || behind != first)) {
        if (ahead != end && gf_attribute_is_named(*ahead, name, gf_in_source))
            found = ahead;
        else if (behind != first && gf_attribute_is_named(*(behind - 1), name, gf_in_source))
            found = behind - 1;
        // Adds 1 until the end is reached and 0 from then on, so neither pointer leaves the list.
        ahead += ahead != end;
        behind -= behind != first;
    }
    if (!found)
        return nullptr;
    // One past the match, so that keywords written in the order of the list are found at the first
    // comparison.
    hint_ = static_cast<size_t>(found - first) + 1;
    if (!blank_attributes_)
        return found;
    // The entry found in the blank list only tells which attribute is meant; its value has to come
    // from the object, or from the instance when no object is set.
    object_attribute_ =
        object_ ? gf_object_attribute_of(*object_, *found) : gf_gridform_attribute_of(instance_, *found);
    return &object_attribute_;
}

// Clearing blank_attributes_ is what makes find() read the new list; otherwise it would go on
// searching that of the last object.
void SourceWriter::use_attributes(GfAttributes attributes)
{
    attributes_ = std::move(attributes);
    blank_attributes_ = nullptr;
    object_ = nullptr;
}

void SourceWriter::use_attributes_of(GfObject& object)
{
    blank_attributes_ = gf_blank_object_attributes(object);
    object_ = &object;
    // Only an object without a blank list pays for a list of its own. find() then returns entries
    // of that list directly and does not use object_.
    if (!blank_attributes_)
        attributes_ = gf_object_attributes(object);
}

// Looks up each keyword of each group, with the prefix put before it: "paper.size" under "print."
// is sought as "print.paper.size". Each name must be in the selected list, set or not, because the
// result of find() is used without a test for null.
void SourceWriter::write(Keywords groups, std::string_view prefix)
{
    for (std::string_view group : groups) {
        while (!group.empty()) {
            // The last word has no blank after it, and the limit turns "not found" into the length
            // of the rest. For "height color" the first turn takes 6 characters and removes 7; the
            // second takes 5 and removes 5, which ends the loop.
            const size_t blank = std::min(group.find(' '), group.size());
            name_.assign(prefix).append(group.substr(0, blank));
            write_attribute(*find(name_));
            group.remove_prefix(std::min(blank + 1, group.size()));
        }
    }
}

void SourceWriter::write_gridform()
{
    // With object_ null, find() takes the values from the instance.
    blank_attributes_ = &gf_blank_gridform_attributes();
    object_ = nullptr;
    out_ += "gridform(";
    write({"units timer_interval color processing"});
    write({"documentname orientation margin.left margin.right margin.top margin.bottom paper.size paper.source"},
        "print.");
    // Written only when it is on, like the grid lines below, which are written only for a
    // definition that has a grid.
    if (instance_.print.prompt)
        write({"print.prompt"});
    if (instance_.has_grid())
        write({"grid.lines"});
    // Replaces the blank that the last attribute left, so the parenthesis follows the value
    // directly. Anything added before this line must end in a blank too, or its last character is
    // lost.
    out_.back() = ')';
    out_ += line_end;
}

void SourceWriter::write_band(GfBand& band)
{
    use_attributes(gf_band_attributes(band));
    out_ += gf_band_name(instance_, &band) + "(";
    write({"height color pointer"});
    out_ += ")\r\n";
}

void SourceWriter::write_table()
{
    GfTable& table = instance_.table;
    out_ += "table(";
    for (int number = 1; number <= table.last_column(); ++number) {
        // A destroyed column has output number 0 and gets no record; the order of the others gives
        // them their new numbers.
        if (output_ids_[number] != 0)
            write_table_column(table.column(number));
    }
    // Not merged, so the source holds the definition's own statement without what query mode would
    // add. Without a data source there is no statement and the clause is missing.
    if (const GfText statement = gf_get_select_text(instance_, false)) {
        const std::string_view keyword = table.source_kind == GfSourceKind::Select ? "retrieve" : "procedure";
        out_ += fmt::format(" {}={}\r\n ", keyword, gf_quote(*statement));
    }
    if (table.update_table) {
        out_ += fmt::format(" update={} updatewhere={} updatekeyinplace={}\r\n ", gf_quote(*table.update_table),
            static_cast<int>(table.update_where), gf_yes_no(table.update_key_in_place));
    }
    if (table.retrieve_as_needed)
        out_ += " retrieve.asneeded=yes\r\n ";
    if (!table.arg_refs.empty())
        write_arguments();
    // The joined keys are wrapped in a temporary attribute so that quoted() can renumber the
    // columns in them, as it does for the filter.
    if (!table.sort_keys.empty())
        out_ += fmt::format(" sort={}\r\n", quoted({.text = gf_sort_text(table.sort_keys)}, GfForm::List));
    if (table.filter_expr)
        out_ += fmt::format(" filter={}\r\n ", quoted(*table.filter_expr, GfForm::Rule));
    out_ += ")\r\n";
}

// The order here is part of the format: expression or type, flags, validation, name, database
// name, then the code table.
void SourceWriter::write_table_column(GfColumn& column)
{
    use_attributes(gf_column_attributes(column));
    out_ += "column=(";
    // A computed column has its expression in place of a type. A stored one whose type text is
    // empty gets neither.
    if (column.compute_expr)
        write({"compute"});
    else if (const std::string type = gf_column_type_text(column); !type.empty())
        out_ += "type=" + type + " ";
    // A flag that is off is left out, not written as "no".
    for (const auto& [flag, keyword] :
        {std::pair{column.key, "key"}, {column.updatable, "update"}, {column.criteria_dialog, "criteria.dialog"}}) {
        if (flag)
            write({keyword});
    }
    write({"validation validationmsg initial"});
    if (!column.name.empty())
        out_ += "name=" + column.name + " ";
    write({"dbname"});
    // A check box is left out because its edit style writes its own on, off and other values. A
    // column without an object still writes its table.
    if (column.code_hash && (!column.object || column.object->edit_style.kind != GfEditKind::CheckBox))
        out_ += fmt::format("\r\n values={} ", gf_quote(column.code_hash->text()));
    out_ += " )\r\n";
}

void SourceWriter::write_arguments()
{
    out_ += " arguments=(";
    std::string_view separator;
    // The separator is empty for the first argument only, so two arguments give the form (("a",
    // type), ("b", type)) with no comma at the end.
    for (const GfArgument& argument : instance_.table.arg_decls) {
        out_ += fmt::format("{}({}, {})", separator, gf_quote(argument.name), gf_argument_type_word(argument));
        separator = ", ";
    }
    out_ += ")\r\n";
}

void SourceWriter::write_group(const GfGroup& group)
{
    // Levels count from 0 in the instance and from 1 in the source. The heights of both bands are
    // written here, since write_objects() later adds only the objects in them.
    out_ += fmt::format("group(level={} header.height={} trailer.height={} by=(", group.level + 1,
        group.header_band.height, group.trailer_band.height);
    for (const GfAttrRef& item : group.by_exprs)
        out_ += quoted(*item, GfForm::Computed) + " ";
    out_ += ") ";
    if (group.new_page)
        out_ += "newpage=yes ";
    if (group.reset_page_count)
        out_ += "resetpagecount=yes ";
    out_ += ")\r\n";
}

void SourceWriter::write_objects(const GfBand* band)
{
    if (!band)
        return;
    // Copies of labels are passed over and leave no trace in the source.
    for (const GfObjectRef& object : band->objects) {
        if (object->label_copy)
            continue;
        // Must come before any write() below, which would otherwise search the list of the object
        // before.
        use_attributes_of(*object);
        out_.append(gf_object_kind_name(object->kind)) += '(';
        // Such an object has a short record of its own, without the name and the other common
        // attributes.
        if (object->is_crosstab_only()) {
            out_.append("band=").append(gf_band_name(instance_, band)) += ' ';
            write({"crosstabonly columns rows values"});
        } else {
            write_common(*object);
            write_own(*object);
        }
        out_ += ")\r\n";
    }
}

// The part that kinds of objects share. Flags such as moveable and resizeable appear only when
// they are on, and sizetodisplay only for a graph.
void SourceWriter::write_common(const GfObject& object)
{
    if (!object.name.empty())
        out_.append("name=").append(object.name) += ' ';
    write({"visible pointer tag"});
    if (object.moveable)
        write({"moveable"});
    if (object.graph && object.size_to_display)
        write({"sizetodisplay"});
    if (object.resizeable)
        write({"resizeable"});
    out_.append("band=").append(gf_band_name(instance_, object.band)) += ' ';
    // The id is the column's number in the source, not in the instance: once column 2 is
    // destroyed, the object of column 3 gets id=2, in step with the records that write_table()
    // wrote.
    if (object.kind == Kind::Column || object.kind == Kind::TableBlob)
        out_.append("id=").append(std::to_string(output_ids_[object.column_id])) += ' ';
}

// The order of the groups differs from kind to kind and belongs to the fixed text: a rectangle has
// its pen before its background, a line has it after. The last two cases need the graph or
// crosstab that goes with the kind to be present.
void SourceWriter::write_own(GfObject& object)
{
    switch (object.kind) {
    case Kind::Bitmap:
        return write({"filename", box, "stretch border"});
    case Kind::Column:
        return write_column(object);
    case Kind::Compute:
        return write({font, background, "color", box, "format expression alignment border"});
    case Kind::Ellipse:
    case Kind::Rectangle:
        return write({pen, brush, background, box});
    case Kind::Line:
        return write({background, pen, "x1 y1 x2 y2"});
    case Kind::RoundRectangle:
        return write({pen, brush, background, box, "ellipseheight ellipsewidth"});
    case Kind::Text:
        return write({font, background, "color alignment border", box, "text"});
    case Kind::TableBlob:
        return write({box, "table keyclause template oleclass clientname"});
    case Kind::Graph:
        return write_graph(*object.graph);
    case Kind::Crosstab:
        return write_crosstab(*object.crosstab);
    }
}

void SourceWriter::write_column(const GfObject& object)
{
    write({box, "color border alignment format"});
    if (object.show_as_bitmap)
        write({"bitmapname"});
    // Zero means no accelerator. The single character is passed as a text of length one, as it has
    // no terminator of its own.
    if (object.accelerator != 0)
        out_ += fmt::format("accelerator={} ", gf_quote({&object.accelerator, 1}));
    write({"edit.name"});
    write_edit_style(object.edit_style);
    write({"criteria.required criteria.override_edit", background, font});
    // The source has 0 for a column outside the tab order, where the instance has gf_no_tab_stop.
    out_ += fmt::format("tabsequence={} ", object.tab_sequence == gf_no_tab_stop ? 0 : object.tab_sequence);
}

// Writes only the attributes of the style in use, under that style's prefix.
void SourceWriter::write_edit_style(const GfEditStyle& style)
{
    switch (style.kind) {
    case GfEditKind::Edit:
        // The focus rectangle is written only when it is off, the reverse of most flags here, so a
        // source without the keyword means that it is on.
        write({style.focus_rectangle ? "format" : "format focusrectangle",
                  "autohscroll autoselect autovscroll case codetable hscrollbar limit password vscrollbar",
                  "validatecode nilisnull required"},
            "edit.");
        break;
    case GfEditKind::DropDownList:
        write({"allowedit autohscroll limit showlist sorted useasborder vscrollbar case nilisnull required"}, "ddlb.");
        break;
    case GfEditKind::CheckBox:
        // The value for the third state is written only if the box has one.
        write({"lefttext scale 3d text on", style.three_state ? "off other" : "off"}, "checkbox.");
        break;
    case GfEditKind::RadioButtons:
        write({"columns lefttext scale 3d"}, "radiobuttons.");
        break;
    case GfEditKind::DropDownGridform:
        write({"allowedit autohscroll useasborder case datacolumn displaycolumn hscrollbar hsplitscroll limit name",
                  "nilisnull percentwidth required showlist vscrollbar"},
            "ddgf.");
        break;
    case GfEditKind::EditMask:
        // The increment and range go out only for a mask with spin buttons; the spin keyword
        // itself is written either way.
        write({"focusrectangle autoskip required readonly codetable", style.spin ? "spin spinincr spinrange" : "spin",
                  "mask"},
            "editmask.");
        break;
    }
}

void SourceWriter::write_graph(const GfGraph& graph)
{
    write({box, "graphtype title"});
    write_display("title.", "dispattr.");
    write({"backcolor border color depth elevation legend"});
    write_display("legend.", "dispattr.");
    write({"overlappercent perspective rotation shadecolor spacing series category values"});
    // Each axis writes its own keywords and then two text styles, so the series gives names such
    // as "series.autoscale", "series.dispattr.alignment" and "series.labeldispattr.alignment", in
    // that order.
    for (const std::string_view prefix : {"series.", "category.", "values."}) {
        write({axis}, prefix);
        write_display(prefix, "dispattr.");
        write_display(prefix, "labeldispattr.");
    }
    out_ += fmt::format(" range={}", graph.range);
}

void SourceWriter::write_display(std::string_view prefix, std::string_view part)
{
    // Kept apart from name_, which write() rebuilds for each keyword while it still reads this
    // prefix.
    display_prefix_.assign(prefix).append(part);
    write({"alignment autosize backcolor", font, "format textcolor"}, display_prefix_);
}

void SourceWriter::write_crosstab(GfCrosstab& crosstab)
{
    // Has to precede the loop, where use_attributes() replaces the crosstab's own list with those
    // of its columns.
    write({box, "columns rows values color title border", background, font});
    for (GfCrossColumn& entry : crosstab.entries) {
        use_attributes(gf_cross_column_attributes(entry));
        out_ += "crosscol=(";
        write({"width border", background, font, "color cursor format summaries"});
        // The header record lies inside that of its column, whose attributes are all written by
        // now. The two parentheses at the end of the line below close both, and write_objects()
        // closes the crosstab.
        use_attributes(gf_cross_header_attributes(entry));
        out_ += "crosshdr=(";
        write({"border", background, font, "color cursor"});
        out_ += fmt::format("header1={} header2={} ))\r\n", gf_quote(entry.header1.value_or("?")),
            gf_quote(entry.header2.value_or("?")));
    }
}

// Numbers, decimals, dates and times go without quotes; any other type is read as text and quoted.
// Nulls are dealt with by the caller.
std::string item_literal(const GfItem& item, GfType type)
{
    switch (type) {
    case GfType::Number:
        return double_to_text(item.number());
    case GfType::Decimal:
        return DEC_TO_STRING(item.decimal());
    case GfType::DateTime:
        return date_time_plain_text(item.datetime(), DateTimeKind::datetime);
    case GfType::Date:
        return date_time_plain_text(item.datetime(), DateTimeKind::date);
    case GfType::Time:
        return date_time_plain_text(item.datetime(), DateTimeKind::time);
    default:
        return gf_quote(item.text());
    }
}

} // namespace

std::string gf_write_source(GfInstance& instance)
{
    return SourceWriter(instance).write();
}

GfText gf_get_select_text(GfInstance& instance, bool merge)
{
    if (instance.table.source_kind == GfSourceKind::None)
        return std::nullopt;
    // A copy, so merging changes nothing in the definition.
    std::string statement = instance.table.select_text;
    // The conditions go in first, and the order is then applied to the statement that results.
    // Without a window the statement stays unmerged even when merging is asked for.
    if (merge && instance.window) {
        const GfQueryServices& query = gf_query_services();
        statement = query.apply_query_order(instance, query.apply_query_where(instance, statement));
    }
    // Comes last, so that it works on the merged statement.
    return gf_restore_host_variables(instance.table, statement);
}

std::string gf_sort_text(const GfSortKeys& keys)
{
    std::string text;
    for (const GfSortKey& key : keys)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", key.key->text, key.descending ? 'D' : 'A');
    return text;
}

std::string gf_write_data_clause(const GfInstance& instance)
{
    const GfData& data = *instance.data;
    const std::vector<int> columns = instance.table.stored_columns();
    std::string clause = "data(";
    // Rows stored with the definition take precedence; the primary buffer is used only when there
    // are none. Deleted and filtered rows are not written in either case.
    for (const GfRow& row : data.stored_rows.empty() ? data.rows->primary : data.stored_rows) {
        for (int column : columns) {
            // A column that the row does not have reads as null, so a short row still gives one
            // entry for each stored column.
            const GfItem& item = row.item(column);
            // Nothing marks where a row ends; a reader has to count the stored columns. A value is
            // followed by a comma and a null by a blank, so x, null and y come out as "x,null y,".
            clause += item.is_null() ? "null " : item_literal(item, instance.table.column(column).type) + ",";
        }
    }
    return clause + ") ";
}

} // namespace kv
