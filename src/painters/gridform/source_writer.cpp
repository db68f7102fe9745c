// The source writer. One pass over the model; the text grows geometrically, so a definition of many
// objects costs time in proportion to its length.
#include "painters/gridform/source_writer.h"

#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "painters/shared/edit_styles/edit_style_forms.h"

#include <algorithm>
#include <fmt/core.h>
#include <map>

namespace kv {
namespace {

// The test covers the 26 ASCII letters in both cases by plain comparison, so it does not depend on
// the locale. An empty name is refused before name[0] is read. "dept_id" passes, while "1st", "_x"
// and a name starting with an accented letter do not.
bool begins_with_letter(std::string_view name)
{
    return !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// Flag tests such as `word & dav_edit::auto_select` are passed straight in. Any nonzero result
// converts to true, so the position of the bit does not matter.
const char* yes_no(bool on)
{
    return on ? "yes" : "no";
}

// Gives the word that follows "band=" in an object's clause. Group bands carry their level after a
// dot, so a group_header of level 2 becomes "header.2" and its trailer "trailer.2".
std::string band_name(DavBandRef band)
{
    using enum DavBandRef::Kind;
    switch (band.kind) {
    case background:
        return "background";
    case foreground:
        return "foreground";
    case header:
        return "header";
    case summary:
        return "summary";
    case footer:
        return "footer";
    case group_header:
        return fmt::format("header.{}", band.level);
    case group_trailer:
        return fmt::format("trailer.{}", band.level);
    // Detail leaves the switch instead of returning, so the function still returns a band name
    // after the switch for any value the cases do not list.
    case detail:
        break;
    }
    return "detail";
}

// Builds the whole source in out_ by appending, clause after clause, and reads the model without
// changing it. write() fixes the order of the clauses. The table clause has to come before the
// object clauses, because it hands out the column numbers that the blob clauses look up in
// blob_columns_. The helpers below append fragments that carry their own separating blanks, which
// is why many literals begin or end with a space.
class Writer {
public:
    // Only a reference is kept, so the model must outlive the Writer.
    explicit Writer(const DavGridformModel& model)
        : model_(model)
    {
    }

    // Good for a single call: the text is moved out at the end, and blob_columns_ keeps the
    // numbers of that pass.
    std::string write()
    {
        // An estimate, not a limit: 10 objects reserve 4096 + 4000 = 8096 bytes up front. A longer
        // text still grows as needed.
        out_.reserve(4096 + model_.objects.size() * 400);
        out_ += "release 3;\r\n";
        header_clause();
        band_clauses();
        table_clause();
        // The retained text goes out as it stands, without passing through dav_quote_string, so it
        // must already be valid source.
        if (!model_.table.retained_data.empty())
            out_ += model_.table.retained_data + "\r\n";
        group_clauses();
        // Objects are written in the order of the model's vector, so reordering that vector
        // reorders the clauses.
        for (const DavDesignObject& object : model_.objects)
            object_clause(object);
        if (!model_.sparse_names.empty())
            out_ += "\r\nsparse(names=\"" + model_.sparse_names + "\")";
        out_ += ' ';
        return std::move(out_);
    }

private:
    // The pattern is an fmt::format_string, checked at compile time against the arguments, so it
    // has to be a constant. Text from the model is passed as an argument, never as the pattern.
    // Braces in a name or an expression are therefore copied and not read as placeholders.
    template <typename... Args>
    void put(fmt::format_string<Args...> format, Args&&... args)
    {
        out_ += fmt::format(format, std::forward<Args>(args)...);
    }

    // Writes attribute="value" and a trailing blank. The value is escaped here, so callers pass it
    // raw; escaping it beforehand would double every tilde. The attribute name is copied
    // unchanged.
    void quoted(std::string_view attribute, std::string_view value)
    {
        out_ += attribute;
        out_ += "=\"";
        out_ += dav_quote_string(value);
        out_ += "\" ";
    }

    // Writes the opening gridform(...) clause: general and print settings first, then the part
    // that depends on the processing kind, then the optional attributes. The parenthesis opened in
    // the first put is closed only by the last append, so an early return in between would leave
    // the clause open.
    void header_clause()
    {
        const DavPrintSettings& print = model_.print;
        put("gridform(units={} timer_interval={} color={} processing={} print.documentname=\"{}\" "
            "print.orientation = {} print.margin.left = {} print.margin.right = {} print.margin.top = {} "
            "print.margin.bottom = {} print.paper.source = {} print.paper.size = {} print.prompt={} ",
            model_.units, model_.timer_interval, model_.color, static_cast<int>(model_.processing),
            dav_quote_string(print.document_name), print.orientation, print.margin_left, print.margin_right,
            print.margin_top, print.margin_bottom, print.paper_source, print.paper_size, yes_no(print.prompt));
        // The three branches exclude each other: rows_per_detail is written here only when the
        // processing is neither label nor crosstab, and only when it differs from 1.
        if (model_.processing == DavProcessing::label) {
            const DavLabelSettings& label = model_.label;
            if (!label.name.empty())
                quoted("label.name", label.name);
            put("label.width={} label.height={} label.rows={} label.rows.spacing={} label.columns={} "
                "label.columns.spacing={} label.topdown={} label.sheet={} ",
                label.width, label.height, label.rows, label.rows_spacing, label.columns, label.columns_spacing,
                yes_no(label.top_down), yes_no(label.sheet));
            // Shapes 3 and 5 need just a word. Every other value is written as a round rectangle,
            // the one form that also carries the size of its corner ellipse.
            if (label.shape == 3)
                out_ += "label.shape=oval ";
            else if (label.shape == 5)
                out_ += "label.shape=rectangle ";
            else
                put("label.shape=roundrectangle label.ellipse_height={} label.ellipse_width={} ", label.ellipse_height,
                    label.ellipse_width);
        } else if (model_.processing == DavProcessing::crosstab) {
            // The two ignore settings are stored on the crosstab object but written in the
            // gridform clause. When the model has no such object, nothing is written for them.
            if (const DavDesignObject* crosstab = style_crosstab()) {
                if (crosstab->crosstab.ignore_data)
                    out_ += " crosstab.ignoredata = yes ";
                if (crosstab->crosstab.ignore_new)
                    out_ += " crosstab.ignorenew = yes ";
            }
        } else if (model_.rows_per_detail != 1) {
            put("rows_per_detail = {} ", model_.rows_per_detail);
        }
        if (!model_.pointer.empty())
            quoted("pointer", model_.pointer);
        if (!model_.ole_client_class.empty())
            quoted("ole.client.class", model_.ole_client_class);
        if (!model_.ole_client_name.empty())
            quoted("ole.client.name", model_.ole_client_name);
        if (model_.processing == DavProcessing::grid || model_.processing == DavProcessing::crosstab)
            put("grid.lines={} ", model_.grid_lines);
        // An optional value with three states: unset writes nothing, while a set value is written
        // even when it is false, as selected.mouse=no.
        if (model_.selected_mouse)
            put("selected.mouse={} ", yes_no(*model_.selected_mouse));
        out_ += ")\r\n";
    }

    // Returns the first crosstab object in model order, or null when there is none. The pointer
    // refers into the model's vector, so it stays valid only while that vector is unchanged.
    const DavDesignObject* style_crosstab() const
    {
        for (const DavDesignObject& object : model_.objects) {
            if (object.kind == DavObjectKind::Crosstab)
                return &object;
        }
        return nullptr;
    }

    // The `detail` flag limits height.autosize to the detail band. For the other bands a set
    // height_autosize is ignored.
    void band_clause(std::string_view name, const DavBand& band, bool detail)
    {
        put("{}(height={} color=\"{}\"", name, band.height, band.color);
        if (!band.pointer.empty())
            put(" pointer=\"{}\"", dav_quote_string(band.pointer));
        if (detail && band.height_autosize)
            out_ += " height.autosize=yes";
        out_ += ")\r\n";
    }

    void band_clauses()
    {
        // A header or summary that the source lacked is written once the painter has given it a height.
        const auto written = [](const DavBand& band) { return band.present || band.height != 0; };
        // A label has only its detail band written. For every other kind the footer and the detail
        // are written even at height 0, while header and summary depend on the `written` test.
        if (model_.processing != DavProcessing::label) {
            if (written(model_.header))
                band_clause("header", model_.header, false);
            if (written(model_.summary))
                band_clause("summary", model_.summary, false);
            band_clause("footer", model_.footer, false);
        }
        band_clause("detail", model_.detail, true);
    }

    // Only two types carry a size: code 1 with length 20 gives "type=char(20) ", and code 10 with
    // decimals 2 gives "type=decimal(2) ". The length is not used for a decimal.
    void column_type(const DavTableColumn& column)
    {
        switch (column.type) {
        case 1:
            return put("type=char({}) ", column.length);
        case 2:
            out_ += "type=number ";
            return;
        case 3:
            out_ += "type=datetime ";
            return;
        case 4:
            out_ += "type=date ";
            return;
        case 5:
            out_ += "type=time ";
            return;
        case 6:
            out_ += "type=timestamp ";
            return;
        case 10:
            return put("type=decimal({}) ", column.decimals);
        }
    }

    // Writes the table(...) clause: the ordinary columns, then one column per blob, then the data
    // source, update rules, filter, arguments and sort. The position of a column in this list is
    // its number, counted from 1, and column and blob clauses refer to it by that number. Skipping
    // or reordering an entry here would make those ids point to other columns.
    void table_clause()
    {
        const DavTableDesc& table = model_.table;
        out_ += "table(";
        for (const DavTableColumn& column : table.columns) {
            out_ += "column=(";
            // A column has either an expression or a type: when compute is filled, no type is
            // written for it.
            if (!column.compute.empty())
                quoted("compute", column.compute);
            else
                column_type(column);
            if (column.update)
                out_ += "update=yes ";
            if (column.key)
                out_ += "key=yes ";
            // A name that does not start with a letter is left out and the column is written
            // without one. Its position, and so its number, stays the same.
            if (begins_with_letter(column.name))
                put("name={} ", column.name);
            if (!column.db_name.empty())
                quoted("dbname", column.db_name);
            if (!column.initial.empty())
                quoted("initial", column.initial);
            if (!column.values.empty())
                quoted("values", column.values);
            if (!column.validation.empty())
                quoted("validation", column.validation);
            if (!column.validation_message.empty())
                quoted("validationmsg", column.validation_message);
            if (column.criteria)
                out_ += "criteria.dialog=yes";
            out_ += ")\r\n ";
        }
        // Each blob's column follows the table's own, in the order of the blobs, and the blob's clause names it.
        int blob_column = static_cast<int>(table.columns.size());
        // With 3 table columns the first blob gets number 4 and the second 5, since the counter is
        // raised before it is stored. The numbers are kept by object id, so object_clause finds
        // them again whatever kinds of object lie between the blobs.
        for (const DavDesignObject& object : model_.objects) {
            if (object.kind != DavObjectKind::Blob)
                continue;
            blob_columns_[object.id] = ++blob_column;
            out_ += "column=(type=blob ";
            if (!object.name.empty())
                put("name={} ", object.name);
            quoted("dbname", object.blob.column);
            out_ += ")\r\n ";
        }
        if (!table.crosstab_data.empty())
            quoted("crosstabdata", table.crosstab_data);
        // The same `statement` field holds the SELECT or the procedure call, and source_kind
        // decides the attribute it is written under. Any other source kind writes neither.
        if (table.source_kind == DavSourceKind::select)
            quoted("retrieve", table.statement);
        else if (table.source_kind == DavSourceKind::procedure)
            quoted("procedure", table.statement);
        // The update attributes go together: without permission to update or without a table name,
        // updatewhere and updatekeyinplace are left out as well.
        if (table.updates_allowed && !table.update_table.empty()) {
            quoted("update", table.update_table);
            put("updatewhere={} updatekeyinplace={} ", table.update_where, yes_no(table.key_in_place));
        }
        if (table.retrieve_as_needed)
            out_ += "retrieve.asneeded=yes ";
        if (!table.filter.empty())
            quoted("filter", table.filter);
        if (table.arguments && !table.arguments->empty()) {
            // Indexed by the numeric value of the argument's type, so the order must match that
            // enumeration. Value 1 gives "number" and value 4 "stringlist"; a type added to the
            // enumeration needs its word here at the same position.
            static constexpr const char* words[] = {"", "number", "numberlist", "string", "stringlist", "datetime",
                "datetimelist", "date", "datelist", "time", "timelist"};
            out_ += "arguments=(";
            for (std::size_t index = 0; index < table.arguments->size(); ++index) {
                const DavArgument& argument = (*table.arguments)[index];
                // The comma is put before each item except the first, so a list of two reads
                // arguments=("a", number,"b", string).
                put("{}(\"{}\", {})", index ? "," : "", dav_quote_string(argument.name),
                    words[static_cast<int>(argument.type)]);
            }
            out_ += ") ";
        }
        // An unset sort writes no attribute, while a set but empty one writes sort=" with nothing
        // before the closing quote. Two items give sort="name A dept D ", where any order other
        // than 'd' counts as ascending.
        if (table.sort) {
            out_ += " sort=\"";
            for (const DavSortItem& item : *table.sort)
                put("{} {} ", dav_quote_string(item.expression), item.order == 'd' ? "D" : "A");
            out_ += "\" ";
        }
        out_ += ")\r\n";
    }

    // Level numbers start at 1 in the source, so the group at index 0 is written as level=1.
    void group_clauses()
    {
        const std::vector<DavGroupLevel>& groups = model_.table.groups;
        for (std::size_t index = 0; index < groups.size(); ++index) {
            const DavGroupLevel& level = groups[index];
            // Groups and their bands are held in two lists matched by index. at() throws
            // std::out_of_range if there are fewer band pairs than groups, so both lists must be
            // changed together.
            const auto& [header, trailer] = model_.group_bands.at(index);
            put("group(level={} header.height={} header.color=\"{}\" trailer.height={} trailer.color=\"{}\" by=(",
                index + 1, header.height, header.color, trailer.height, trailer.color);
            for (std::size_t item = 0; item < level.items.size(); ++item)
                put("{}\"{}\" ", item ? ", " : "", dav_quote_string(level.items[item]));
            out_ += ") ";
            if (level.new_page)
                out_ += "newpage=yes ";
            if (level.reset_page_count)
                out_ += "resetpagecount=yes ";
            if (!header.pointer.empty())
                put(" header.pointer=\"{}\"", dav_quote_string(header.pointer));
            if (!trailer.pointer.empty())
                put(" trailer.pointer=\"{}\"", dav_quote_string(trailer.pointer));
            out_ += ")\r\n";
        }
    }

    // Appends the attributes shared by the object kinds, each only when it is set. As in the table
    // clause, a name not starting with a letter is dropped. It closes nothing, so the caller can
    // go on adding attributes.
    void common(const DavDesignObject& object)
    {
        if (begins_with_letter(object.name))
            put(" name={} ", object.name);
        if (!object.tag.empty())
            put(" tag=\"{}\" ", dav_quote_string(object.tag));
        if (!object.pointer.empty())
            put(" pointer=\"{}\" ", dav_quote_string(object.pointer));
        if (object.flags & dav_resizeable)
            out_ += " resizeable=1 ";
        if (object.flags & dav_moveable)
            out_ += " moveable=1 ";
        if (object.flags & dav_size_to_display)
            out_ += " sizetodisplay=1 ";
    }

    void font(const DavFont& font)
    {
        put(" font.face=\"{}\" font.height=\"{}\" font.weight=\"{}\" font.family=\"{}\" font.pitch=\"{}\" "
            "font.charset=\"{}\"",
            dav_quote_string(font.face), font.height, font.weight, font.family, font.pitch, font.charset);
        if (font.italic)
            out_ += " font.italic=\"1\"";
        if (font.underline)
            out_ += " font.underline=\"1\"";
        if (font.strikethrough)
            out_ += " font.strikethrough=\"1\"";
    }

    void background(const DavBackground& background)
    {
        put(" background.mode=\"{}\" background.color=\"{}\"", background.mode, background.color);
    }
    void fill(const DavFill& fill) { put(" brush.hatch=\"{}\" brush.color=\"{}\"", fill.hatch, fill.color); }
    void pen(const DavPen& pen)
    {
        // Only the low 16 bits of the width are written: 0x00010002 gives "2".
        put(" pen.style=\"{}\" pen.width=\"{}\" pen.color=\"{}\"", pen.style, pen.width & 0xFFFF, pen.color);
    }

    // Despite its name it lets 0 through: -12 becomes 0, while 0 and 35 stay as they are.
    static std::int32_t positive(std::int32_t value) { return value < 0 ? 0 : value; }

    // Clamps each value on its own. An object at x = -12 with width 100 is written with x 0 and
    // width still 100, so its right edge moves from 88 to 100.
    void place(const DavDesignObject& object)
    {
        put(" x=\"{}\" y=\"{}\" height=\"{}\" width=\"{}\"", positive(object.x), positive(object.y),
            positive(object.height), positive(object.width));
    }

    // Writes name and value pairs in list order. The names are copied as they stand and only the
    // values are escaped.
    void attributes(const DavAttributeList& list)
    {
        for (const auto& [name, value] : list)
            put(" {}=\"{}\"", name, dav_quote_string(value));
    }

    // Opens the clause for the object's kind, fills it through the helpers and leaves the closing
    // parenthesis to the last line. A `break` therefore means that a clause was opened, and a
    // `return` that nothing was written. Mixing the two up would leave a clause unclosed or add a
    // stray parenthesis.
    void object_clause(const DavDesignObject& object)
    {
        const std::string band = band_name(object.band);
        switch (object.kind) {
        case DavObjectKind::Text:
            put("text(band={} color=\"{}\" alignment=\"{}\" border=\"{}\"", band, object.text_color, object.alignment,
                object.border);
            place(object);
            put(" text=\"{}\"", dav_quote_string(object.text));
            common(object);
            font(object.font);
            background(object.background);
            if (object.flags & dav_height_autosize)
                out_ += " height.autosize=yes";
            break;
        case DavObjectKind::Column:
            column_clause(object, band);
            break;
        case DavObjectKind::Rectangle:
        case DavObjectKind::Oval:
            put("{}(band={}", object.kind == DavObjectKind::Oval ? "ellipse" : "rectangle", band);
            place(object);
            common(object);
            fill(object.fill);
            pen(object.pen);
            background(object.background);
            break;
        case DavObjectKind::RoundRectangle:
            put("roundrectangle(band={}", band);
            place(object);
            put(" ellipseheight=\"{}\" ellipsewidth=\"{}\"", object.ellipse_height, object.ellipse_width);
            common(object);
            fill(object.fill);
            pen(object.pen);
            background(object.background);
            break;
        case DavObjectKind::Line:
            // A line keeps its end point in width and height, so these are written as x2 and y2
            // and not as a size. That is why place() is not used here.
            put("line(band={} x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"", band, positive(object.x), positive(object.y),
                positive(object.width), positive(object.height));
            common(object);
            pen(object.pen);
            background(object.background);
            break;
        case DavObjectKind::Picture:
            // A picture without a file name is dropped from the source altogether. The check comes
            // before the clause is opened, so returning leaves no open parenthesis.
            if (object.text.empty())
                return;
            put("bitmap(band={}", band);
            place(object);
            put(" filename=\"{}\" border=\"{}\"", dav_quote_string(object.text), object.border);
            if (object.invert)
                out_ += " invert=\"1\" ";
            common(object);
            break;
        case DavObjectKind::Compute:
            put("compute(band={} color=\"{}\" alignment=\"{}\" border=\"{}\"", band, object.text_color,
                object.alignment, object.border);
            place(object);
            // A computed field takes its display format from the same column part that a column
            // object uses.
            put(" format=\"{}\" expression=\"{}\"", dav_quote_string(object.column.format),
                dav_quote_string(object.expression));
            common(object);
            font(object.font);
            background(object.background);
            if (object.flags & dav_height_autosize)
                out_ += " height.autosize=yes";
            break;
        case DavObjectKind::Blob:
            put("tableblob (band={}", band);
            place(object);
            // The id is the number that table_clause gave this blob's column. It numbers every
            // blob in the model beforehand, so the lookup finds an existing entry. If this ran
            // first, operator[] would insert 0 and write id=0.
            put(" table=\"{}\" keyclause=\"{}\" template=\"{}\" id={} border=\"{}\" ",
                dav_quote_string(object.blob.table), dav_quote_string(object.blob.key_clause),
                dav_quote_string(object.blob.template_file), blob_columns_[object.id], object.border);
            if (!object.blob.ole_class.empty())
                put(" oleclass=\"{}\"", dav_quote_string(object.blob.ole_class));
            if (!object.blob.client_name.empty())
                put(" clientname=\"{}\"", dav_quote_string(object.blob.client_name));
            common(object);
            break;
        case DavObjectKind::Graph:
            put("graph(band={}", band);
            place(object);
            put(" range= {} border=\"{}\"", object.graph.range, object.border);
            common(object);
            if (!object.graph.series.empty())
                put(" series=\"{}\" ", dav_quote_string(object.graph.series));
            if (!object.graph.category.empty())
                put(" category=\"{}\" ", dav_quote_string(object.graph.category));
            if (!object.graph.values.empty())
                put(" values=\"{}\" ", dav_quote_string(object.graph.values));
            attributes(object.graph.attributes);
            break;
        case DavObjectKind::Crosstab:
            crosstab_clause(object, band);
            break;
        // A selection group has no clause in the source, so it disappears on writing without a
        // trace.
        case DavObjectKind::SelectionGroup:
            return;
        }
        out_ += ")\r\n";
    }

    // Leaves its outermost parenthesis open in both forms, because object_clause closes it after
    // the call.
    void crosstab_clause(const DavDesignObject& object, const std::string& band)
    {
        const DavCrosstabPart& crosstab = object.crosstab;
        // The short form always names the foreground band and carries only the three expressions.
        // Position, border, common attributes and the column entries are not written for it.
        if (crosstab.crosstab_only) {
            out_ += " crosstab(band = foreground  crosstabonly = yes ";
            put(" columns = \"{}\" rows = \"{}\" values = \"{}\"", dav_quote_string(crosstab.columns),
                dav_quote_string(crosstab.rows), dav_quote_string(crosstab.values));
            return;
        }
        put("crosstab (band={} border=\"{}\" ", band, object.border);
        place(object);
        put(" columns=\"{}\" rows=\"{}\" values=\"{}\" ", dav_quote_string(crosstab.columns),
            dav_quote_string(crosstab.rows), dav_quote_string(crosstab.values));
        common(object);
        attributes(crosstab.attributes);
        for (const DavCrosstabColumn& column : crosstab.entries) {
            out_ += " crosscol=(";
            // A column's width is a plain number, never an expression.
            if (const std::optional<std::string> width = dav_attribute(column.cell, "width"))
                put("width={} ", *width);
            // The model is const, so the width is removed from a copy. Without the removal it
            // would be written twice, once plain and once quoted by attributes().
            DavAttributeList cell = column.cell;
            dav_erase_attribute(cell, "width");
            attributes(cell);
            out_ += " crosshdr=(";
            attributes(column.header);
            // Closes two levels: the crosshdr list and then the crosscol entry around it.
            out_ += "))";
        }
    }

    // Writes position and size itself instead of through place(), but with the same clamping to 0.
    // The clause stays open for object_clause to close.
    void column_clause(const DavDesignObject& object, const std::string& band)
    {
        const DavColumnPart& column = object.column;
        // The model counts columns from 0 and the source from 1, so column_number 0 is written as
        // id=1. This agrees with the order in which table_clause lists the columns.
        put("column(band={} id={} border=\"{}\" alignment=\"{}\" color=\"{}\" height=\"{}\" tabsequence={} "
            "width=\"{}\" x=\"{}\" y=\"{}\" ",
            band, column.column_number + 1, object.border, object.alignment, object.text_color, positive(object.height),
            column.tab_sequence, positive(object.width), positive(object.x), positive(object.y));
        if (model_.rows_per_detail != 1)
            put("row_in_detail={} ",
                std::max(column.row_in_detail, 1)); // a column placed by number is in the first row
        common(object);
        if (object.flags & dav_height_autosize)
            out_ += "height.autosize=yes ";
        if (column.bitmap_name)
            out_ += "bitmapname=yes ";
        // The accelerator is a single character, with 0 meaning none. It is turned into a string
        // of length 1 so that quoted() can escape it if it is a quote or a tilde.
        if (column.accelerator)
            quoted("accelerator", std::string(1, column.accelerator));
        if (!column.format.empty())
            quoted("format", column.format);
        if (!column.style_name.empty())
            quoted("edit.name", column.style_name);
        edit_style(object);
        if (column.criteria_required)
            out_ += "criteria.required=yes ";
        if (column.criteria_override_edit)
            out_ += "criteria.override_edit=yes ";
        font(object.font);
        background(object.background);
    }

    void flag(std::uint32_t word, std::uint32_t bit, std::string_view text)
    {
        if (word & bit)
            out_ += text;
    }

    // The low bits of style_word name the edit style, and the other bits are options whose meaning
    // depends on that style. The tests run in order and the first match wins, so a word with both
    // 0x01 and 0x02 set is written as an edit only. When no style bit is set, nothing is written.
    void edit_style(const DavDesignObject& object)
    {
        const DavColumnPart& column = object.column;
        const std::uint32_t word = column.style_word;
        // The masks differ between styles, so the caller passes them in. Upper is tested first and
        // wins if both bits are set; with neither, the case is "any".
        const auto letter_case = [&](std::string_view prefix, std::uint32_t upper, std::uint32_t lower) {
            put("{}.case={} ", prefix, (word & upper) ? "upper" : (word & lower) ? "lower" : "any");
        };
        if (word & 0x01) {
            put("edit.limit={} ", column.limit);
            letter_case("edit", dav_edit::upper, dav_edit::lower);
            if (!column.edit_format.empty())
                quoted("edit.format", column.edit_format);
            // Showing the focus rectangle is the unwritten default, so only its absence appears in
            // the source.
            if (!column.focus_rectangle)
                out_ += "edit.focusrectangle=no ";
            put("edit.autoselect={} ", yes_no(word & dav_edit::auto_select));
            flag(word, dav_edit::password, "edit.password=yes ");
            flag(word, dav_edit::required, "edit.required=yes ");
            flag(word, dav_edit::empty_is_null, "edit.nilisnull=yes ");
            flag(word, dav_edit::auto_hscroll, "edit.autohscroll=yes ");
            flag(word, dav_edit::auto_vscroll, "edit.autovscroll=yes ");
            flag(word, dav_edit::hscroll_bar, "edit.hscrollbar=yes ");
            flag(word, dav_edit::vscroll_bar, "edit.vscrollbar=yes ");
            flag(word, dav_edit::display_only, "edit.displayonly=yes ");
            flag(word, dav_edit::code_table, "edit.codetable=yes ");
            flag(word, dav_edit::validate_code, "edit.validatecode=yes ");
        } else if (word & 0x02) {
            put("ddlb.limit={} ", column.limit);
            flag(word, dav_list::sorted, "ddlb.sorted=yes ");
            put("ddlb.allowedit={} ", yes_no(word & dav_list::allow_edit));
            letter_case("ddlb", dav_list::upper, dav_list::lower);
            flag(word, dav_list::required, "ddlb.required=yes ");
            flag(word, dav_list::empty_is_null, "ddlb.nilisnull=yes ");
            flag(word, dav_list::auto_hscroll, "ddlb.autohscroll=yes ");
            flag(word, dav_list::vscroll_bar, "ddlb.vscrollbar=yes ");
            flag(word, dav_list::show_list, "ddlb.showlist=yes ");
            flag(word, dav_list::show_arrow, "ddlb.useasborder=yes ");
        } else if (word & 0x04) {
            check_box_texts(object);
            flag(word, dav_check::left_text, "checkbox.lefttext=yes ");
            put("checkbox.scale={} checkbox.3d={} ", yes_no(word & dav_check::scale),
                yes_no(word & dav_check::three_d));
        } else if (word & 0x10) {
            // The engine knows the drop-down Gridform's attributes by the prefix "ddgf.".
            if (!column.drop_down_name.empty())
                put("ddgf.name={} ", column.drop_down_name);
            // This field serves two styles: here it is the display column of a drop-down, and in
            // the edit mask branch it holds the spin range. Code that changes a column's style has
            // to account for the old content.
            if (!column.display_column_or_spin_range.empty())
                put("ddgf.displaycolumn={} ", column.display_column_or_spin_range);
            if (!column.data_column.empty())
                put("ddgf.datacolumn={} ", column.data_column);
            put("ddgf.percentwidth={} ddgf.limit={} ddgf.allowedit={} ddgf.useasborder={} ", column.percent_width,
                column.limit, yes_no(word & dav_gridform::allow_edit), yes_no(word & dav_gridform::show_arrow));
            letter_case("ddgf", dav_gridform::upper, dav_gridform::lower);
            flag(word, dav_gridform::required, "ddgf.required=yes ");
            flag(word, dav_gridform::empty_is_null, "ddgf.nilisnull=yes ");
            flag(word, dav_gridform::auto_hscroll, "ddgf.autohscroll=yes ");
            flag(word, dav_gridform::hsplit_scroll, "ddgf.hsplitscroll=yes ");
            flag(word, dav_gridform::hscroll_bar, "ddgf.hscrollbar=yes ");
            flag(word, dav_gridform::vscroll_bar, "ddgf.vscrollbar=yes ");
            flag(word, dav_gridform::show_list, "ddgf.showlist=yes ");
        } else if (word & 0x08) {
            // For radio buttons `limit` holds the number of button columns, not a text length.
            put("radiobuttons.columns={} ", column.limit);
            flag(word, dav_radio::left_text, "radiobuttons.lefttext=yes ");
            put("radiobuttons.scale={} radiobuttons.3d={} ", yes_no(word & dav_radio::scale),
                yes_no(word & dav_radio::three_d));
        } else if (word & 0x20) {
            flag(word, dav_mask::required, "editmask.required=yes ");
            flag(word, dav_mask::auto_skip, "editmask.autoskip=yes ");
            flag(word, dav_mask::read_only, "editmask.readonly=yes ");
            flag(word, dav_mask::code_table, "editmask.codetable=yes ");
            flag(word, dav_mask::spin, "editmask.spin=yes ");
            // The mask attribute is written in either case; an empty mask becomes a single blank.
            if (column.edit_format.empty())
                out_ += "editmask.mask=\" \" ";
            else
                quoted("editmask.mask", column.edit_format);
            if (!column.display_column_or_spin_range.empty())
                quoted("editmask.spinrange", column.display_column_or_spin_range);
            // Here `limit` is the step of the spin control, so it is written only when the spin
            // option is set.
            if (word & dav_mask::spin)
                put("editmask.spinincr={} ", column.limit);
            if (!column.focus_rectangle)
                out_ += "editmask.focusrectangle=no ";
        }
    }

    // A check box keeps its label and its values in the code table of the table column it shows,
    // not in the object, so they are looked up through the column number.
    void check_box_texts(const DavDesignObject& object)
    {
        // column_number counts from 0, so with 3 table columns the number 3 is already out of
        // range. The pointer then stays null and the blank texts below are written.
        const DavTableColumn* table_column = object.column.column_number < std::ssize(model_.table.columns)
            ? &model_.table.columns[static_cast<std::size_t>(object.column.column_number)]
            : nullptr;
        if (!table_column || table_column->values.empty()) {
            out_ += "checkbox.text=\" \" checkbox.on=\" \" checkbox.off=\" \" ";
            return;
        }
        const std::vector<DavCodeEntry> entries = dav_read_code_table(table_column->values);
        // The label comes from the display text of the first entry; the display texts of the later
        // entries are not used.
        quoted("checkbox.text", entries.front().display);
        // The entries are matched to states by position: first on, second off, third other. Two
        // entries therefore write no checkbox.other, and entries after the third are ignored.
        static constexpr const char* names[] = {"checkbox.on", "checkbox.off", "checkbox.other"};
        for (std::size_t index = 0; index < entries.size() && index < 3; ++index)
            quoted(names[index], entries[index].data);
    }

    // Held by reference and const, so writing cannot alter the open definition.
    const DavGridformModel& model_;
    std::map<int, int> blob_columns_; // a blob object's id to the number of its column in the table
    std::string out_;
};

} // namespace

// A control character other than white space has no escape in the source and stands for no text: it is left
// out, so that no stray byte reaches a stored or exported source.
std::string dav_quote_string(std::string_view text)
{
    // The result is the text between the quotes; the caller adds the quotes themselves. For
    // example, `say "hi" ~` becomes `say ~"hi~" ~~`.
    std::string out;
    out.reserve(text.size());
    for (const char character : text) {
        constexpr std::string_view white_space = "\t\n\v\f\r";
        // Where plain char is signed, a byte of 0x80 or above is negative and would count as less
        // than 0x20, so it would be dropped. The conversion keeps accented letters and multi-byte
        // characters whole.
        const auto code = static_cast<unsigned char>(character);
        // Tab, line feed, vertical tab, form feed and carriage return pass through as raw bytes
        // without an escape. A zero byte is dropped like the other control characters.
        if ((code < 0x20 && white_space.find(character) == std::string_view::npos) || code == 0x7F)
            continue;
        // The tilde is the escape character, so it has to be escaped itself; otherwise a text
        // ending in a tilde would swallow the closing quote.
        if (character == '"' || character == '~')
            out += '~';
        out += character;
    }
    return out;
}

// Each call uses a fresh Writer, so the blob numbers and the text of one call never reach another.
std::string dav_gen_syntax(const DavGridformModel& model)
{
    return Writer(model).write();
}

} // namespace kv
