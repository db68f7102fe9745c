/*
 * Turns a Gridform model into a readable text listing and prints it after the pages of the painted
 * surface. dav_listing_text builds the whole listing as one string, from the retrieval settings
 * down to the columns, computed fields and graphs; dav_print_text_pages then cuts that string into
 * lines and pages. The printing functions share a DavPrintJob, which carries the printer, the
 * measured line height and the running page number. dav_start_print_job must succeed first,
 * because the page header and the text pages position their lines with what it measures.
 */
#include "painters/gridform/entries/definition_listing.h"

#include "painters/canvas/canvas.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/text_out.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view indent = "    ";
constexpr std::string_view none = "None";

// Border 0 and unlisted numbers are both shown as None.
std::string border_name(std::int32_t border)
{
    switch (border) {
    case 1:
        return "Shadow Box";
    case 2:
        return "Box";
    case 3:
        return "Resize";
    case 4:
        return "Under line";
    case 5:
        return "3D Lowered";
    case 6:
        return "3D Raised";
    default:
        return std::string(none);
    }
}

// Tries the styles in the order of the table and takes the first that dav_style_is accepts for the
// word; a word that matches none gives None.
std::string style_name(std::uint32_t word)
{
    constexpr std::pair<DavStyleKind, std::string_view> names[] = {{DavStyleKind::Edit, "Edit"},
        {DavStyleKind::DropDownListBox, "DropDownList"}, {DavStyleKind::RadioButtons, "Radio Buttons"},
        {DavStyleKind::CheckBox, "Check Box"}, {DavStyleKind::DropDownGridform, "DropDownGridform"},
        {DavStyleKind::EditMask, "Edit Mask"}};
    for (const auto& [kind, name] : names)
        if (dav_style_is(word, kind))
            return std::string(name);
    return std::string(none);
}

// The quotes make blanks at either end of a format or value visible, and they tell the text "None"
// from a missing one. Quotes inside the text are not escaped.
std::string quoted_or_none(std::string_view text)
{
    return text.empty() ? std::string(none) : fmt::format("\"{}\"", text);
}

std::string or_none(std::string_view text)
{
    return text.empty() ? std::string(none) : std::string(text);
}

// Entries are separated by "/" ("//" stands for a "/" in a value; one leading "/" is skipped); within an entry
// a tab separates the display value from the data value.
std::vector<std::string> code_entries(std::string_view values)
{
    std::vector<std::string> entries;
    std::string current;
    // With the leading "/" skipped, "/Yes/No" gives the same two entries as "Yes/No" and no empty
    // one in front.
    std::size_t i = values.starts_with('/') ? 1 : 0;
    for (; i < values.size(); ++i) {
        // The doubled "/" must be tested before the single one, or it would be taken for two
        // separators. Pairs are read from the left: "a///b" gives the entries "a/" and "b".
        if (values[i] == '/' && i + 1 < values.size() && values[i + 1] == '/') {
            current += '/';
            ++i;
        } else if (values[i] == '/') {
            entries.push_back(std::exchange(current, {}));
        } else {
            current += values[i];
        }
    }
    // Adds the last entry, which has no separator after it. When the text ends with a single "/",
    // nothing is left over and no empty entry is added.
    if (!current.empty())
        entries.push_back(current);
    return entries;
}

// For a check box the position of an entry decides its meaning: the first is the on value and also
// gives the box its text, the second is the off value, the third the other value. "Active", tab,
// "1" as the first entry prints Text: "Active" and then On value maps to "1".
void code_table(std::string& out, std::string_view values, bool check_box)
{
    const std::string two(std::string(indent) + std::string(indent));
    int number = 0;
    for (const std::string& entry : code_entries(values)) {
        ++number;
        const std::size_t tab = entry.find('\t');
        // An entry without a tab has no data value and is printed whole. It still counts as a
        // position, so a check box entry after it keeps its meaning.
        if (tab == std::string::npos) {
            out += two + fmt::format("\"{}\"\n", entry);
            continue;
        }
        const std::string display = entry.substr(0, tab), data = entry.substr(tab + 1);
        if (!check_box) {
            out += two + fmt::format("\"{}\"", display);
        } else if (number == 1) {
            out += two + fmt::format("Text: \"{}\"\n", display) + two + "On value maps";
        } else if (number == 2) {
            out += two + "Off value maps";
        } else if (number == 3) {
            out += two + "Other value maps ";
        }
        out += fmt::format(" to \"{}\"\n", data);
    }
}

// Combines two sources: the design object gives format, border and edit style, the table column
// gives validation, initial value and coded values. For a report, the lines about updating and
// data entry are left out.
void column_section(std::string& out, const DavGridformModel& model, const DavDesignObject& object, bool report)
{
    const DavTableDesc& table = model.table;
    const auto number = static_cast<std::size_t>(object.column.column_number);
    // A column number of -1 becomes a huge value in the cast and fails this range test, like any
    // number past the end. The pointer is then null, so each use below has to check it.
    const DavTableColumn* column = number < table.columns.size() ? &table.columns[number] : nullptr;
    const std::string name = !object.name.empty() ? object.name : column ? column->name : std::string();
    const std::uint32_t word = object.column.style_word;
    const auto line = [&](std::string_view label, std::string_view value) {
        out += fmt::format("{}{}{}\n", indent, label, value);
    };
    out += fmt::format("Column: {}\n", or_none(name));
    // The update lines need an update table and a column with a database name, since a column
    // without one, such as a computed one, has nothing to be written to.
    if (!report && !table.update_table.empty() && column && !column->db_name.empty()) {
        line("Updateable: ", column->update ? " Yes " : " No ");
        line("Key: ", column->key ? " Yes " : " No ");
    }
    line("Format: ", quoted_or_none(object.column.format));
    line("Border style: ", border_name(object.border));
    if (!report) {
        line("Validation: ", or_none(column ? column->validation : ""));
        line("Validation Message: ", or_none(column ? column->validation_message : ""));
        // The marker for a column outside the tab order is shown as 0.
        const std::int32_t tab = object.column.tab_sequence == dav_no_tab_sequence ? 0 : object.column.tab_sequence;
        line("Tab Sequence: ", std::to_string(tab));
        line("Initial Value: ", quoted_or_none(column ? column->initial : ""));
    }
    line("Edit Style: ", style_name(word));
    // The last of these fields holds a display column only in styles other than the edit mask,
    // where it holds the spin range, so it is printed under this test.
    if (dav_style_is(word, DavStyleKind::DropDownGridform)) {
        out += fmt::format("{}  Name:{}{}\n", indent, indent, object.column.drop_down_name);
        out += fmt::format("{}  Data Column:{}{}\n", indent, indent, object.column.data_column);
        out += fmt::format("{}  Display Column:{}{}\n", indent, indent, object.column.display_column_or_spin_range);
    }
    // A limit is shown only where the user can type freely: in an Edit, or in a drop-down list
    // that has allow_edit set. The edit mask must stay out, because its limit field holds the spin
    // increment.
    const bool edits = dav_style_is(word, DavStyleKind::Edit)
        || (dav_style_is(word, DavStyleKind::DropDownListBox) && (word & dav_list::allow_edit));
    if (!report && edits)
        line("Edit limit: ", std::to_string(object.column.limit));
    if (column && !column->values.empty()) {
        const bool check_box = dav_style_is(word, DavStyleKind::CheckBox);
        if (!check_box)
            out += fmt::format("{}Coded Values: \n", indent);
        code_table(out, column->values, check_box);
    }
    out += "\n";
}

// The names of the suppress-repeating list; a number stands for the column of that number.
std::string sparse_list(const DavGridformModel& model)
{
    // Names are separated by tabs. With "city" as the second column, "region", tab, "2" becomes
    // "region, city".
    std::string out;
    std::size_t start = 0;
    const std::string_view names = model.sparse_names;
    while (start <= names.size() && !names.empty()) {
        const std::size_t tab = names.find('\t', start);
        std::string item(names.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (!item.empty() && item[0] >= '0' && item[0] <= '9') {
            const std::size_t column = static_cast<std::size_t>(std::stoi(item));
            // Numbers count from 1. One outside the column list is not replaced and appears in the
            // listing as the number itself.
            if (column >= 1 && column <= model.table.columns.size())
                item = model.table.columns[column - 1].name;
        }
        // Empty items, as left by a doubled or final tab, are dropped, so no stray comma appears.
        if (!item.empty())
            out += (out.empty() ? "" : ", ") + item;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return out;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string dav_listing_text(const DavGridformModel& model, bool report)
{
    const DavTableDesc& table = model.table;
    std::string out = "Retrieve: ";
    if (static_cast<int>(table.source_kind) == 1)
        out += "Script";
    else if (table.source_kind == DavSourceKind::select || table.source_kind == DavSourceKind::procedure)
        out += table.statement;
    out += "\n\nArguments: ";
    if (!table.arguments || table.arguments->empty())
        out += none;
    else
        for (const DavArgument& argument : *table.arguments)
            out += argument.name + " ";
    if (!report)
        out += "\n\nUpdate Table: " + (table.update_table.empty() ? std::string("Not Allowed") : table.update_table);
    out += "\n\nFilter: " + or_none(table.filter);
    out += "\n\nSort: ";
    if (!table.sort || table.sort->empty())
        out += none;
    else
        for (const DavSortItem& item : *table.sort)
            out += item.expression + (item.order == 'd' || item.order == 'D' ? " Descending " : " Ascending ");
    out += "\n\nSparse: " + or_none(sparse_list(model)) + "\n\n";
    // Three separate passes over the objects group the output by kind: columns first, then
    // computed fields, then graphs, each in the order of the model. Objects of other kinds are not
    // listed.
    for (const DavDesignObject& object : model.objects)
        if (object.kind == DavObjectKind::Column)
            column_section(out, model, object, report);
    for (const DavDesignObject& object : model.objects)
        if (object.kind == DavObjectKind::Compute)
            out += fmt::format("Computed Field: {}\n{}Format: {}\n{}Border style: {}\n\n", object.expression, indent,
                quoted_or_none(object.column.format), indent, border_name(object.border));
    for (const DavDesignObject& object : model.objects)
        if (object.kind == DavObjectKind::Graph)
            out += fmt::format("Graph: {}\n{}Series: {}\n{}Category: {}\n{}Values: {}\n", object.name, indent,
                object.graph.series, indent, object.graph.category, indent, object.graph.values);
    return out;
}

bool dav_start_print_job(DavPrintJob& job)
{
    job.page_width = GetDeviceCaps(job.printer, HORZRES);
    job.page_height = GetDeviceCaps(job.printer, VERTRES);
    // Measures the font that is selected in the printer at this moment. A different font selected
    // later would no longer fit the line height stored in the job.
    const TEXTMETRIC metrics = GetTextMetrics(job.printer);
    const int h = metrics.tmHeight + metrics.tmExternalLeading;
    // A third of the font height is added as spacing: a height of 30 gives lines of 30 + 10 = 40.
    // On a page 3300 high that makes 3300 / 40 = 82 lines.
    job.line_height = h + h / 3;
    // Guards the division below, which would fail with a line height of 0 when the metrics could
    // not be read.
    if (job.line_height <= 0 || job.page_height <= 0)
        return false;
    job.lines_per_page = job.page_height / job.line_height;
    return true;
}

// Draws three lines at the top of the page and returns the position just below them, which
// gfd_print receives through the callback in dav_print_definition.
int dav_print_page_header(DavPrintJob& job)
{
    const int line = job.line_height;
    TextOut(job.printer, 0, 0, (job.report ? "Report: " : "Gridform: ") + job.object);
    const std::string page = fmt::format("Page: {}", job.page);
    // Aligned to the right edge by subtracting the text's width; the lower bound of 0 keeps the
    // start on the page when the text is wider than the page.
    TextOut(job.printer, std::max(0, job.page_width - static_cast<int>(GetTextExtent(job.printer, page).cx)), 0, page);
    TextOut(job.printer, 0, line, fmt::format("Library: {}", job.library));
    TextOut(job.printer, 0, 2 * line, fmt::format("Date: {}   Time: {}", job.date, job.time));
    return 3 * line;
}

// Returns how many characters of the line to draw. It shortens the line from the end until it
// fits, then goes back to a blank. With room for 7 characters, "alpha beta" is cut at position 5,
// after "alpha", and the rest starts with the blank.
std::size_t dav_fitting_length(std::string_view line, const std::function<int(std::string_view)>& width, int room)
{
    if (width(line) <= room)
        return line.size();
    std::size_t fits = line.size();
    while (fits > 1 && width(line.substr(0, fits)) > room)
        --fits;
    // A blank at position 0 is no place to cut: the line would never advance.
    std::size_t cut = fits;
    while (cut > 0 && !is_blank(line[cut]))
        --cut;
    // Without a usable blank the word is split where the room ends. At least 1 is returned even if
    // no character fits, so that a caller looping over the text moves on.
    return cut > 0 ? cut : std::max<std::size_t>(fits, 1);
}

bool dav_print_text_pages(DavPrintJob& job, std::string_view text)
{
    const auto width = [&](std::string_view part) { return static_cast<int>(GetTextExtent(job.printer, part).cx); };
    std::size_t at = 0;
    // Skips whole runs of line ends, so the empty lines of the listing are not printed. It also
    // ensures that the next line has at least one character, without which the loop below would
    // not advance.
    const auto skip_line_ends = [&] {
        while (at < text.size() && (text[at] == '\n' || text[at] == '\r'))
            ++at;
    };
    skip_line_ends();
    while (at < text.size()) {
        // Asked once per page, before anything is drawn on it; the callback is optional.
        if (job.cancelled && job.cancelled())
            return false;
        dav_print_page_header(job);
        int y = 4 * job.line_height;
        // Four lines are taken off: three for the header and one left empty below it, which is why
        // y starts at four line heights. With 82 lines per page, 78 are left for text.
        for (int left = job.lines_per_page - 4; left > 0 && at < text.size(); --left) {
            const std::size_t end = text.find('\n', at);
            const std::string_view line = text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
            const std::size_t drawn = dav_fitting_length(line, width, job.page_width);
            TextOut(job.printer, 0, y, line.substr(0, drawn));
            y += job.line_height;
            // Advances only by what was drawn, so the rest of a line that was too long becomes the
            // next printed line, on the next page if this one is full.
            at += drawn;
            skip_line_ends();
        }
        // Ends the page just drawn, the last one included. The page number is raised only after
        // this succeeded.
        if (NewFrame(job.printer) < 0)
            return false;
        ++job.page;
    }
    return true;
}

// Returns 0 when everything was printed and 1 when the job could not start, no surface page was
// printed, the user cancelled or a page failed.
int dav_print_definition(DavPrintJob& job, HWND surface, const DavGridformModel& model)
{
    if (!dav_start_print_job(job))
        return 1;
    gfd_select(surface, {});
    const int pages = gfd_print(surface, job.printer, [&](HDC, int page, const RECT&) {
        job.page = page;
        return dav_print_page_header(job);
    });
    if (pages == 0 || (job.cancelled && job.cancelled()))
        return 1;
    // The listing continues the numbering of the surface pages: after 2 of them it starts at page
    // 3.
    job.page = pages + 1;
    return dav_print_text_pages(job, dav_listing_text(model, job.report)) ? 0 : 1;
}

} // namespace kv
