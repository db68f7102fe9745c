// The object reports and the library directory report, printed on the default printer.
//
// One run at a time: the state below is set up when a job starts and holds until it ends. Every
// report body prints through the few routines of the first half of this file, which keep the page
// header, the page number and the column layout of attribute lines.
#include "painters/window/reports/reports.h"

#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/ids.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/reports.h"
#include "objmgr/source_entry.h"
#include "objmgr/value_queries.h"
#include "platform/controls/button.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "print/print.h"
#include "shared/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <optional>
#include <span>

namespace kv {
namespace {

// Runs a print job from start to end: PW_PRINT and PW_PRINTLIBRARY call start_run, which resets
// the shared state, opens the job and puts up the cancel window, then print the entries or the
// directory, and finish with end_run. An entry's suffix decides whether the object is loaded and
// its fields are walked, or its stored source is printed. The report bodies write straight to the
// job or through line, text_block and check_page, which take column mode, page size and title from
// the state, so these must be set first. Cancelling sets a flag in the window procedure; the
// listing loops test it, and end_run then drops the job.
constexpr std::string_view print_error = "Print error";
constexpr std::string_view start_failed = "Start print failed - check the printer";
constexpr std::string_view print_failed = "Print failed report terminated";
// The class is registered by start_run and removed by end_run under this one name, and the cancel
// window is created from it.
constexpr std::string_view quit_class = "WPrtQuit";
// The button's child id, which comes back in the low word of WM_COMMAND's wParam.
constexpr int cancel_button = 2;
// The job's default tab and the width that wrap_line counts for a tab character both come from
// here, so that measuring and printing stay in step.
constexpr int tab_width = 300;
constexpr int menu_item_field = 6; // the Item array of a menu

// Fields of the system window class.
enum WindowField {
    // The values are the field numbers handed to the field getters. They count up from 1, so the
    // order carries meaning, and an entry put in the middle would shift those that follow it.
    wf_visible = 1,
    wf_x,
    wf_y,
    wf_width,
    wf_height,
    wf_enabled,
    wf_title_bar,
    wf_title,
    wf_menu_name,
    // Number 10 is left out, so the count is set anew here. From this point wf_control comes to 20
    // and wf_columns_per_page to 27.
    wf_control_menu = 11,
    wf_min_box,
    wf_max_box,
    wf_hscroll,
    wf_vscroll,
    wf_resizable,
    wf_border,
    wf_window_type,
    wf_window_state,
    wf_control,
    wf_back_color,
    wf_icon,
    wf_pointer,
    wf_units_per_line,
    wf_lines_per_page,
    wf_units_per_column,
    wf_columns_per_page,
};

// The page header that a page break prints.
enum class Kind { none = 0, window, menu, application, function, user_object, structure, query };

// The state of the one run in progress. start_run replaces it as a whole, so the defaults here are
// what a run begins with, and nothing carries over from the run before.
struct ReportState {
    // Indexed by Option, and filled by read_options in the same order.
    std::array<bool, 8> first{};
    // Index 0 turns on the application's scripts and declarations, index 1 its reference list.
    std::array<bool, 2> second{};
    // Taken once when the run starts, so that the pages of a long report carry the same date and
    // time.
    std::string date, time;
    std::string entry;   // without suffix
    std::string library; // file name
    // The line spacing is in tenths of the font height: 12 stands for 1.2 times the height.
    int page_width = 0, page_height = 0, line_spacing = 12;
    // Counted per report and not per job: PW_PRINT sets it back to 1 for every entry.
    int page = 1;
    // While set, line places texts side by side at the stops; while clear, it gives each text a
    // line of its own.
    bool columns = false;
    // Cell positions in column mode. The search takes a stop greater than the cursor's position,
    // so the 0 is never chosen; a row's first cell is printed without a tab.
    std::array<int, 4> stops{0, 2000, 4000, 6000};
    // Set by PW_PRTQUITPROC. The loops stop on it, and end_run reads it to choose between ending
    // and cancelling the job.
    bool cancelled = false;
    // Emptied as soon as the user cancels, so that status and end_run leave the window alone from
    // then on.
    HWND cancel_window{};
    HWND owner{};
    PrpJobHandle job{};
    int font = 0; // the body font that headers and listings return to
    // Only none is told apart here: check_page then breaks the page without a header, while the
    // other kinds get the same header.
    Kind kind = Kind::none;
    std::string title; // of the current report's page headers
};

ReportState state;

// The order is that of the setting names in read_options, and the values index ReportState::first,
// so the two lists have to change together.
enum Option {
    window_picture,
    window_attributes,
    window_scripts,
    window_objects,
    window_objects_attributes,
    window_objects_scripts,
    menu_attributes,
    menu_scripts
};

bool option(Option which)
{
    return state.first[which];
}

// Page layout and lines

void page_header()
{
    // A header belongs at the top, so a page that has been printed on is left first and the count
    // goes up. With the cursor at 0 the page is fresh already and keeps its number.
    if (PRP_PRINTY(state.job) > 0) {
        PRP_NEWPAGE(state.job);
        ++state.page;
    }
    // A page can break in the middle of a listing set in another font, so the current font is kept
    // and put back after the header.
    const int kept = PRP_GETVALUE(state.job, PrpValue::current_font);
    PRP_SETFONT(state.job, state.font);
    PRP_PRINTSTRING(state.job, state.title);
    const std::string page = fmt::format("Page:  {}", state.page);
    const int width = PRP_GETSTRINGWIDTH(state.job, page);
    // The page number is drawn flush right on the title's line. With a page width of 8000 and a
    // text 500 wide it starts at 7500; the lower bound of 0 holds it on the page when the text is
    // wider than that.
    PRP_DRAWTEXT(state.job, page, std::max(0, state.page_width - width), 0, 0);
    PRP_PRINTSTRING(state.job, fmt::format("\r\nLibrary: {}\r\n", state.library));
    PRP_PRINTSTRING(state.job, fmt::format("Date: {}    Time: {}\r\n\r\n", state.date, state.time));
    PRP_SETFONT(state.job, kept);
}

// Starts a page with the report's header when `lines` lines do not fit; true when it did.
bool check_page(int lines)
{
    // The font height is multiplied before the division by 10, so the tenths in the spacing are
    // not lost. With a spacing of 12, a height of 160 and 5 lines, 960 units are needed; with 900
    // left a new page starts, with 960 left it does not.
    const long left = state.page_height - PRP_PRINTY(state.job);
    const long needed = long{state.line_spacing} * PRP_GETSTRINGHEIGHT(state.job) * lines / 10;
    if (needed <= left)
        return false;
    // Without a report kind there is no title to repeat, so the page is changed and counted here.
    // In the other case page_header does both.
    if (state.kind == Kind::none) {
        PRP_NEWPAGE(state.job);
        ++state.page;
        return true;
    }
    page_header();
    return true;
}

// Prints the text up to its first carriage return, broken once where it reaches the page width.
void wrap_line(std::string_view text)
{
    // The limit bounds the measuring, not the printing: whatever follows the carriage return still
    // goes out. A heading that begins with a line break therefore has a limit of 0, skips the loop
    // and is printed in one call.
    const std::size_t end = std::min(text.find('\r'), text.size());
    const int start = PRP_PRINTX(state.job);
    // Widths are summed per character, so a long line costs no more than its length.
    int width = 0;
    for (std::size_t i = 0; i < end; ++i) {
        width += text[i] == '\t' ? tab_width : PRP_GETSTRINGWIDTH(state.job, text.substr(i, 1));
        // The character that reaches the page width stays on the first line and the rest goes on
        // the second, which is not measured again. When that character is the last of the text
        // there is nothing to carry over, and no break is made.
        if (start + width >= state.page_width && i + 1 < text.size()) {
            PRP_PRINTSTRING(state.job, text.substr(0, i + 1));
            PRP_PRINTSTRING(state.job, "\r\n");
            PRP_PRINTSTRING(state.job, text.substr(i + 1));
            return;
        }
    }
    PRP_PRINTSTRING(state.job, text);
}

// Prints one attribute or heading. Outside column mode it begins a new line if the cursor is not
// at the left edge. In column mode it puts the text in the next free cell and leaves the line open
// for the one after it, so the caller has to end the last row.
void line(std::string text)
{
    if (!state.columns) {
        if (PRP_PRINTX(state.job) != 0)
            PRP_PRINTSTRING(state.job, "\r\n");
        wrap_line(text);
        return;
    }
    // Takes off at most two characters, one CR LF pair, because a line break inside a cell would
    // end the row. Texts of two characters or fewer are left as they are.
    for (int i = 0; i < 2 && text.size() > 2 && (text.back() == '\n' || text.back() == '\r'); ++i)
        text.pop_back();
    const int x = PRP_PRINTX(state.job);
    if (x == 0) {
        PRP_PRINTSTRING(state.job, text);
        return;
    }
    // The next stop to the right of the cursor. From 2600 that is 4000, and a text 900 wide ends
    // at 4900, which fits a page of 8000. From 6100 no stop is left, so the text begins a new row.
    const auto stop = std::ranges::find_if(state.stops, [x](int s) { return s > x; });
    if (stop == state.stops.end() || *stop + PRP_GETSTRINGWIDTH(state.job, text) > state.page_width) {
        PRP_PRINTSTRING(state.job, "\r\n");
        PRP_PRINTSTRING(state.job, text);
        return;
    }
    PRP_TAB(state.job, *stop);
    PRP_PRINTSTRING(state.job, text);
}

// Prints a multi-line text line by line. Stored source ends its lines with CR LF, or with LF alone.
void text_block(std::string_view text)
{
    // The check for three lines comes after each printed line, so a page break falls between lines
    // of source. A cancelled run stops at the next line.
    std::size_t at = 0;
    while (at < text.size() && !state.cancelled) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        wrap_line(text.substr(at, end - at));
        PRP_PRINTSTRING(state.job, "\r\n");
        check_page(3);
        at = end;
        // One CR and one LF are skipped at most, so blank lines survive: of "a", LF, LF, "b" the
        // block prints "a", an empty line and "b". Since a line end found at the start position is
        // stepped over, the loop moves on every time.
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
}

// The number of blanks skipped before the keyword, or -1 when the text does not start with it.
int match_word(std::string_view text, std::string_view keyword)
{
    // Blanks are skipped unless the keyword itself begins with one, which then has to match in
    // place. Two blanks and "end" against "end" give 2; "x end" against "end" gives -1. Callers
    // compare with 0, because a match without blanks returns 0.
    int skipped = 0;
    if (!text.empty() && text[0] == ' ' && !keyword.starts_with(' '))
        while (static_cast<std::size_t>(skipped) < text.size() && text[skipped] == ' ')
            ++skipped;
    return text.substr(skipped).starts_with(keyword) ? skipped : -1;
}

// Shows in the cancel window's caption what is being printed. It does nothing when the window
// could not be created or the user has cancelled.
void status(std::string_view text)
{
    if (state.cancel_window)
        SetWindowText(state.cancel_window, fmt::format("Printing {}", text));
}

// Tells the user that an object could not be loaded; print_object calls it before it gives the
// entry up.
void error_box()
{
    MessageBox(state.owner, print_failed, print_error, MB_OK | MB_ICONSTOP);
}

// Kind and title have to be in the state before the header is printed, since page_header reads the
// title and later page breaks repeat it.
void begin_report(Kind kind, std::string title)
{
    state.kind = kind;
    state.title = std::move(title);
    page_header();
}

// Listings of declarations, scripts, functions and structures

// The text between "... variables" and "end variables".
std::string_view declaration_body(std::string_view text)
{
    // The keyword is looked for at the first 16 positions, enough for a leading word such as
    // "global" or "shared" while leaving the declarations themselves unsearched. It is 10
    // characters long and one more is cut for the line end: with "global variables" and CR LF the
    // match is at 6, 17 characters go, and the text goes on at the LF.
    for (std::size_t place = 0; place < 16 && place < text.size(); ++place)
        if (const int skip = match_word(text.substr(place), " variables"); skip >= 0) {
            text.remove_prefix(std::min(text.size(), place + skip + 11));
            break;
        }
    constexpr std::string_view end_keyword = "end variables";
    // Searches backwards from the end, with up to 15 characters allowed after the closing words.
    // For "end variables" followed by CR LF the match comes at a back of 2. The size tests keep
    // the subtraction below from going under zero.
    if (text.size() > end_keyword.size())
        for (std::size_t back = 0; back < 16 && back + end_keyword.size() <= text.size(); ++back) {
            const std::size_t place = text.size() - end_keyword.size() - back;
            if (match_word(text.substr(place), end_keyword) >= 0) {
                text = text.substr(0, place);
                break;
            }
        }
    return text;
}

// Prints one group of variable declarations between its heading and its end line. An empty source
// prints nothing, not even the heading.
void list_declarations(std::string_view heading, const std::string& source)
{
    state.columns = false;
    if (source.empty())
        return;
    // Room for four lines keeps the heading together with the start of its declarations.
    check_page(4);
    PRP_PRINTSTRING(state.job, fmt::format("\r\n\n{}\r\n", heading));
    text_block(declaration_body(source));
    PRP_PRINTSTRING(state.job, fmt::format("\r\nEnd of {}\r\n", heading));
}

// Splits one script into event name and body and prints them between a heading and an end line.
// "on clicked;x = 1" gives the name "clicked" and the body "x = 1"; "on w_main.open" with its body
// on the next lines gives "open".
void list_script(std::string_view source)
{
    // "on name;body" or, as stored, "on name.event\r\nbody\r\nend on".
    std::string_view rest = source;
    if (rest.starts_with("on "))
        rest.remove_prefix(3);
    std::size_t cut = rest.find(';');
    const std::size_t eol = rest.find_first_of("\r\n");
    // Whichever comes first ends the name. A semicolon that stands after the first line end
    // belongs to the body, so the line end is used instead. If there is neither, the whole text is
    // the name and the body stays empty.
    if (cut == std::string_view::npos || (eol != std::string_view::npos && eol < cut))
        cut = eol;
    std::string_view name = rest.substr(0, cut);
    if (const std::size_t point = name.rfind('.'); point != std::string_view::npos)
        name.remove_prefix(point + 1);
    std::string_view body = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    while (!body.empty() && (body.front() == '\n' || body.front() == '\r'))
        body.remove_prefix(1);
    // Trailing white space goes first, since "end on" is recognised only at the very end of the
    // body. The cast is needed because isspace is undefined for negative values, which a plain
    // char can hold.
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.remove_suffix(1);
    if (body.ends_with("end on"))
        body.remove_suffix(6);
    check_page(5);
    PRP_PRINTSTRING(state.job, fmt::format("\r\n\nScript for: {}  event\r\n", name));
    text_block(body);
    PRP_PRINTSTRING(state.job, "\r\nEnd of Script\r\n\n");
}

// Lists an object's event scripts by index. The names serve for their count; the heading's name is
// read out of the source by list_script. A routine without source is passed over.
void list_scripts(ObContext& objects, ObClassId id)
{
    state.columns = false;
    const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(objects, id);
    for (std::size_t i = 0; i < names.size() && !state.cancelled; ++i) {
        const std::string source = OB_GET_ROUTINE_SRC(objects, id, static_cast<int>(i));
        if (!source.empty())
            list_script(source);
    }
}

// A plain value as an attribute line shows it: numbers in decimal, everything else as text.
std::string value_text(const OtValue& value, std::string_view type)
{
    // A boolean comes out as 0 or 1. A type that is not listed here gives an empty text, which
    // list_attributes treats as not set for the lines written only when set.
    if (type == "integer" || type == "int" || type == "boolean" || type == "char")
        return fmt::format("{}", value.as_int());
    if (type == "unsignedinteger" || type == "uint")
        return fmt::format("{}", value.as_uint());
    if (type == "long")
        return fmt::format("{}", value.as_long());
    if (type == "unsignedlong" || type == "ulong")
        return fmt::format("{}", value.as_ulong());
    if (type == "real")
        return fmt::format("{}", value.as_real());
    if (type == "double")
        return fmt::format("{}", value.as_double());
    if (type == "string")
        return value.text();
    return {};
}

// The object's functions: each prototype, then its body.
void list_object_functions(ObContext& objects, ObClassId id)
{
    state.columns = false;
    const std::vector<std::string> names = OB_GET_FUNCTION_NAMES(objects, id);
    for (std::size_t i = 0; i < names.size() && !state.cancelled; ++i) {
        const std::string source = OB_GET_FUNCTION_SRC(objects, id, static_cast<int>(i));
        if (source.empty())
            continue;
        // Checked before and after the blank lines, because these may use up the room that the
        // prototype needs.
        check_page(5);
        PRP_PRINTSTRING(state.job, "\r\n\n");
        check_page(5);
        std::string_view text = source;
        // The first semicolon ends the prototype. "integer f (integer a);return a" prints the part
        // before it, a line break, and then "return a". Source without a semicolon is printed as
        // one block.
        if (const std::size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
            text_block(text.substr(0, semicolon));
            PRP_PRINTSTRING(state.job, "\r\n");
            text.remove_prefix(semicolon + 1);
        }
        text_block(text);
        PRP_PRINTSTRING(state.job, "\r\n");
    }
}

// The structures declared within the object's group, one line per field.
void list_object_structures(ObContext& objects, ObGroupIndex group)
{
    for (const ObClassEntry& structure : OB_GET_CLASSES_WITHIN_GROUP(objects, group, class_structure)) {
        const std::vector<ObVarInfo> fields = OB_GET_CLASS_FIELD_INFO(objects, structure.class_id);
        // A structure without fields gets no heading. After a cancel the remaining structures are
        // passed over in the same way.
        if (fields.empty() || state.cancelled)
            continue;
        PRP_PRINTSTRING(state.job, fmt::format("\r\n\nStructure  {}\r\n", structure.name));
        for (const ObVarInfo& field : fields)
            PRP_PRINTSTRING(state.job, fmt::format("   {}  {}\r\n", field.type_name, field.name));
        PRP_PRINTSTRING(state.job, "End of Structure\r\n");
    }
}

// How an attribute's line is written, by the attribute's name.
enum class LineKind { number, number_when_set, colour, flag, string, enumerated, character, font_size, font_face };

// The label is a view of a string literal, so it stays valid for the life of the program.
struct AttributeLine {
    std::string_view label;
    LineKind kind;
};

// Looks up how a field is printed, or gives null for a field that the report leaves out. The table
// is built on the first call and kept, so the returned pointer stays valid. Keys are in lower case
// and the comparison is exact, so the field name must come in lower case.
const AttributeLine* attribute_line(std::string_view field)
{
    static const std::vector<std::pair<std::string, AttributeLine>> lines = [] {
        std::vector<std::pair<std::string, AttributeLine>> table;
        const auto add = [&](LineKind kind, std::initializer_list<std::string_view> labels) {
            for (const std::string_view label : labels) {
                std::string key(label);
                for (char& c : key)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                table.push_back({key, {label, kind}});
            }
        };
        add(LineKind::number,
            {"X", "Y", "Width", "Height", "TabOrder", "Limit", "MinPosition", "MaxPosition", "Position", "BeginX",
                "BeginY", "EndX", "EndY", "CornerWidth", "CornerHeight", "LineThickness", "Weight"});
        // Printed when the number is neither empty nor 0.
        add(LineKind::number_when_set,
            {"OverLapPercent", "Spacing", "Elevation", "Rotation", "Perspective", "UnitsPerLine", "LinesPerPage",
                "UnitsPerColumn", "ColumnsPerPage", "Style"});
        add(LineKind::colour, {"TextColor", "BackColor", "LineColor", "FillColor", "BorderColor", "ShadeColor"});
        add(LineKind::flag,
            {"Visible", "Enabled", "DragAuto", "Automatic", "Border", "Checked", "StdHeight", "StdWidth", "HScrollBar",
                "VScrollBar", "Edit", "AutoHScroll", "ShowList", "MultiSelect", "Sorted", "TabStop", "ThreeState",
                "ThirdState", "Cancel", "Default", "TitleBar", "ControlMenu", "MinBox", "MaxBox", "Resizable",
                "HSplitScroll", "LiveScroll", "FocusRectangle", "DisplayOnly", "AutoSkip", "Spin", "UseCodeTable",
                "OriginalSize", "Invert", "Password", "Italic", "Underline"});
        // Entered by hand because the key differs from the label in lower case, which is how add
        // would build it.
        table.push_back({"lefttext", {"LefText", LineKind::flag}});
        add(LineKind::string,
            {"Text", "DragIcon", "Pointer", "Tag", "DataObject", "Title", "Icon", "PictureName", "DisabledName", "Mask",
                "DisplayData", "MinMax", "ClassName", "LibraryName"});
        add(LineKind::enumerated,
            {"BorderStyle", "FillPattern", "LineStyle", "Alignment", "TextCase", "FontCharset", "FontPitch",
                "FontFamily", "GraphType", "Legend", "HTextAlign", "VTextAlign", "ObjectType", "MaskDataType"});
        add(LineKind::character, {"Accelerator"});
        add(LineKind::font_size, {"TextSize"});
        add(LineKind::font_face, {"FaceName"});
        return table;
    }();
    const auto found = std::ranges::find(lines, field, &std::pair<std::string, AttributeLine>::first);
    return found == lines.end() ? nullptr : &found->second;
}

// The fields that list_attributes holds back together when the font has no size. The text colour
// is not among them and is listed in any case.
bool is_font_field(std::string_view field)
{
    return field == "textsize" || field == "weight" || field == "fontcharset" || field == "fontpitch"
        || field == "fontfamily" || field == "facename" || field == "italic" || field == "underline";
}

// Declared ahead because list_attributes hands item arrays to it.
void list_items(ObContext& objects, ObInstanceRef instance, int field);

// Attribute lines of an instance, in field order, each written as its kind asks.
void list_attributes(ObContext& objects, ObInstanceRef instance)
{
    state.columns = true;
    std::vector<ObVarInfo> fields = OB_GET_OBINST_FIELD_INFO(objects, instance);
    // The position and the size lead, as in the object's painter.
    const auto rank = [](const ObVarInfo& field) {
        static constexpr std::array<std::string_view, 4> lead{"x", "y", "width", "height"};
        // A name outside the list ranks 4, after the four that lead. As the sort is stable, those
        // keep their field order: tag, width, x becomes x, width, tag.
        return static_cast<int>(std::ranges::find(lead, field.name) - lead.begin());
    };
    std::ranges::stable_sort(fields, {}, rank);
    // The font's lines go together, and only for a font with a size.
    bool font = true;
    // An object without a text size keeps its font lines, since the flag starts as true; a size
    // below 1 turns them off.
    for (const ObVarInfo& field : fields)
        if (field.name == "textsize" && field.value)
            font = field.value->as_int() >= 1;
    for (const ObVarInfo& field : fields) {
        if (state.cancelled)
            break;
        if (!field.value || field.is_hidden())
            continue;
        // An item array has a layout of its own and leaves column mode off, so the attributes
        // after it are printed one to a line.
        if (field.name == "item" && field.value->is_array()) {
            list_items(objects, instance, field.number);
            continue;
        }
        const AttributeLine* form = attribute_line(field.name);
        // Left out here are fields without a form, values that are objects, and the font's fields
        // when the font has no size.
        if (!form || field.value->is_object() || (is_font_field(field.name) && !font))
            continue;
        const OtValue& value = *field.value;
        std::string text;
        switch (form->kind) {
        case LineKind::number:
        case LineKind::font_size:
            text = fmt::format("{} = {}", form->label, value_text(value, field.type_name));
            break;
        case LineKind::number_when_set:
            if (const std::string number = value_text(value, field.type_name); !number.empty() && number != "0")
                text = fmt::format("{} = {}", form->label, number);
            break;
        case LineKind::colour:
            text = fmt::format("{} = {}", form->label, value.as_ulong());
            break;
        // Flags are listed when they are on, so an attribute missing from the report is off.
        case LineKind::flag:
            if (value.as_int() != 0)
                text = fmt::format("{} = true", form->label);
            break;
        case LineKind::string:
            // Null is tested before the text is read; a null or empty string gets no line.
            if (!value.is_null() && !value.text().empty())
                text = fmt::format("{} = \"{}\"", form->label, value.text());
            break;
        case LineKind::font_face:
            text = fmt::format("{} = \"{}\"", form->label, value.is_null() ? std::string() : value.text());
            break;
        // Enumerated values are shown by name with the closing exclamation mark, as in "Alignment
        // = center!". A value without a name is left out.
        case LineKind::enumerated:
            if (!field.value_name.empty())
                text = fmt::format("{} = {}!", form->label, field.value_name);
            break;
        case LineKind::character:
            if (value.as_int() != 0)
                text = fmt::format("{} = {}", form->label, static_cast<char>(value.as_int()));
            break;
        }
        // An empty text is the sign, set by the cases above, that the attribute has nothing to
        // show.
        if (text.empty())
            continue;
        line(text);
        if (PRP_PRINTX(state.job) == 0)
            check_page(2);
    }
    // Column mode goes off and the open row is ended, so that whatever follows starts at the left
    // edge.
    state.columns = false;
    PRP_PRINTSTRING(state.job, "\r\n");
}

// Finds a field's value by name in either case, and returns it as text. Fields without a value,
// nulls and objects do not match, so the result is empty for them just as for an unknown name.
std::string field_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name)
{
    for (const ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(objects, instance))
        if (field.value && !field.value->is_null() && !field.value->is_object()
            && std::ranges::equal(field.name, name, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return value_text(*field.value, field.type_name);
    return {};
}

// Gives 0 for a missing or empty field. atoi stops at the first character that is not part of a
// whole number, so "12.5" counts as 12.
int int_by_name(ObContext& objects, ObInstanceRef instance, std::string_view name)
{
    const std::string text = field_by_name(objects, instance, name);
    return text.empty() ? 0 : std::atoi(text.c_str());
}

// Collects the object references held in an array field. Nulls, plain values and references that
// are no longer valid are dropped, so callers can use the result without testing it again.
std::vector<ObInstanceRef> controls_of(ObContext& objects, ObInstanceRef instance, int field)
{
    std::vector<ObInstanceRef> controls;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(objects, instance, field))
        if (!element.is_null() && element.is_object() && ob_is_valid_instance(objects, element.instance_ref()))
            controls.push_back(element.instance_ref());
    return controls;
}

// "Item = { "first", &" and each further element under it, the last closed with " }".
void list_items(ObContext& objects, ObInstanceRef instance, int field)
{
    // All texts are collected first, because an empty list must print nothing, not even the
    // opening brace.
    std::vector<std::string> items;
    for (const OtValue& element : OB_GET_ARRAY_FIELD(objects, instance, field))
        items.push_back(element.is_null() ? std::string() : element.text());
    if (items.empty())
        return;
    check_page(3);
    state.columns = false;
    // The cursor stays behind the brace and the first item follows on the same line. Later items
    // are indented by nine blanks, the length of this text. "Red" and "Blue" give "Red" with a
    // comma and an ampersand, then "Blue" and the closing brace on the next line.
    line("Item = { ");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].empty())
            continue;
        check_page(3);
        PRP_PRINTSTRING(state.job,
            fmt::format("{}\"{}\"{}", i ? "         " : "", items[i], i + 1 < items.size() ? ", &\r\n" : " }"));
    }
    // The rest of the control's lines stay out of columns.
}

// Lists the controls held in the given array field of a window or user object. It returns at once
// when none of the three control options is on; otherwise heading, attributes and scripts are
// switched separately for every control.
void list_controls(ObContext& objects, ObInstanceRef owner, int field)
{
    if (!option(window_objects) && !option(window_objects_attributes) && !option(window_objects_scripts))
        return;
    for (const ObInstanceRef control : controls_of(objects, owner, field)) {
        if (state.cancelled)
            return;
        // Keeps a control's heading together with its first lines.
        check_page(5);
        state.columns = false;
        const std::string name = OB_GET_OBINST_CLASS_NAME(objects, control);
        const ObClassId id = ob_get_obinst_class(objects, control);
        if (option(window_objects)) {
            PRP_SETFONT(state.job, 3);
            line(fmt::format("\r\n\nControl: {}\r\n", name));
            // Back to the body font before the attributes, which would otherwise be printed in the
            // heading's font.
            PRP_SETFONT(state.job, state.font);
        }
        if (option(window_objects_attributes))
            list_attributes(objects, control);
        if (option(window_objects_scripts))
            list_scripts(objects, id);
    }
}

// The picture of a window: its frame, title and menu bars and each control's box and text, at the
// window's own proportions, scaled down when it is wider than the page.
void print_picture(ObContext& objects, ObInstanceRef window)
{
    const int kvu_width = OB_GET_INT_FIELD(objects, window, wf_width);
    const int kvu_height = OB_GET_INT_FIELD(objects, window, wf_height);
    int width = PRP_CONVERTKVU(state.job, kvu_width, PrpAxis::horizontal);
    int height = PRP_CONVERTKVU(state.job, kvu_height, PrpAxis::vertical);
    // A size of 0 or less leaves nothing to draw, and the scale below divides by both numbers.
    if (width <= 0 || height <= 0)
        return;
    // The width sets the scale first. A window 10000 wide and 6000 high on a page 8000 wide gets
    // 0.8, which makes it 8000 by 4800. A window that fits keeps its size, as the scale does not
    // go above 1.
    double scale = 1.0;
    if (width > state.page_width)
        scale = double(state.page_width) / width;
    // The height may shrink the picture further, but not below a third of the page height. With a
    // page height of 10500 and the cursor at 9000 the space is 1300, so 3500 is used instead; the
    // picture then does not fit under the cursor and goes on a new page.
    const int space = state.page_height - PRP_PRINTY(state.job) - 200;
    if (height * scale > space)
        scale = std::min(scale, double(std::max(space, state.page_height / 3)) / height);
    width = int(width * scale);
    height = int(height * scale);
    if (PRP_PRINTY(state.job) + height > state.page_height)
        page_header();
    // Read after the possible page break, since everything below is placed relative to it.
    const int top = PRP_PRINTY(state.job);
    const int kept = PRP_GETVALUE(state.job, PrpValue::current_font);
    // The small font is set before the bar height is measured, as the bar is its text height plus
    // 20 units above and below.
    PRP_SETFONT(state.job, 2);
    const int bar = PRP_GETSTRINGHEIGHT(state.job) + 40;
    PRP_DRAWRECT(state.job, {0, top, width, height}, 10);
    // The top of the area that the controls are placed in. The title bar and the menu bar each
    // move it down by one bar height.
    int client = top;
    if (OB_GET_INT_FIELD(objects, window, wf_title_bar)) {
        PRP_DRAWRECT(state.job, {0, top, width, bar}, 10);
        int left = 60;
        if (OB_GET_INT_FIELD(objects, window, wf_control_menu)) {
            PRP_DRAWRECT(state.job, {0, top, bar, bar}, 5);
            left += bar;
        }
        // The title is centred in the bar, as the window shows it.
        const std::string title = OB_GET_PTR_FIELD(objects, window, wf_title);
        const int title_width = PRP_GETSTRINGWIDTH(state.job, title);
        // The title is centred, but does not start left of the control menu's box and its margin.
        PRP_DRAWTEXT(state.job, title, std::max(left, (width - title_width) / 2), top + 20, 2);
        int right = width;
        // The boxes are placed from the right edge inwards. With a width of 5000 and a bar of 150,
        // the maximize box stands at 4850 and the minimize box at 4700; if there is no maximize
        // box, the minimize box takes 4850.
        for (const int box : {wf_max_box, wf_min_box})
            if (OB_GET_INT_FIELD(objects, window, box)) {
                right -= bar;
                PRP_DRAWRECT(state.job, {right, top, bar, bar}, 5);
            }
        client += bar;
    }
    if (const std::string menu = OB_GET_PTR_FIELD(objects, window, wf_menu_name); !menu.empty()) {
        PRP_DRAWLINE(state.job, {0, client + bar}, {width, client + bar}, 5);
        PRP_DRAWTEXT(state.job, menu, 60, client + 20, 2);
        client += bar;
    }
    // Turn a control's units into print units at the picture's scale, separately for each axis.
    const auto sx = [&](int kvu) { return int(PRP_CONVERTKVU(state.job, kvu, PrpAxis::horizontal) * scale); };
    const auto sy = [&](int kvu) { return int(PRP_CONVERTKVU(state.job, kvu, PrpAxis::vertical) * scale); };
    for (const ObInstanceRef control : controls_of(objects, window, wf_control)) {
        const int x = sx(int_by_name(objects, control, "x"));
        const int y = client + sy(int_by_name(objects, control, "y"));
        const int w = sx(int_by_name(objects, control, "width"));
        const int h = sy(int_by_name(objects, control, "height"));
        // Controls without a size, and those that begin beyond the right or lower edge of the
        // frame, are left out.
        if (w <= 0 || h <= 0 || x >= width || y >= top + height)
            continue;
        // A control that reaches over the frame's edge is cut off there, so the drawing stays
        // within the picture on these two sides.
        const int cw = std::min(w, width - x);
        const int ch = std::min(h, top + height - y);
        PRP_DRAWRECT(state.job, {x, y, cw, ch}, 5);
        std::string text = field_by_name(objects, control, "text");
        if (text.empty()) // a Gridform control shows the name of its object
            text = field_by_name(objects, control, "dataobject");
        std::erase(text, '&'); // the mnemonic's mark is not drawn
        if (text.empty())
            text = OB_GET_OBINST_CLASS_NAME(objects, control);
        // Characters are taken off the end until the text fits with a margin of 20 on either side.
        // The loop ends at the latest with an empty text.
        while (!text.empty() && PRP_GETSTRINGWIDTH(state.job, text) > cw - 40)
            text.pop_back();
        // The text is centred in the box's height, and left out when the box is no higher than the
        // text.
        if (!text.empty() && ch > PRP_GETSTRINGHEIGHT(state.job))
            PRP_DRAWTEXT(state.job, text, x + 20, y + (ch - PRP_GETSTRINGHEIGHT(state.job)) / 2, 2);
    }
    // The font goes back first, so that the blank lines below are as high as body lines. The
    // loop's second test stops it once the cursor is above the picture's top, as it is after a
    // line has moved to a new page.
    PRP_SETFONT(state.job, kept);
    // Move the print position below the picture.
    while (PRP_PRINTY(state.job) < top + height + 100 && PRP_PRINTY(state.job) >= top)
        PRP_PRINTSTRING(state.job, "\r\n");
}

// Sets up the report's fonts: 1 for the body if a face is configured, 2 for window pictures and 3
// for headings. It has to run before print_picture and the headings select theirs. The first page
// header is printed before this, so it appears in font 0.
void body_fonts(SysPainterContext& context)
{
    state.font = 0;
    PRP_SETFONT(state.job, 0);
    const std::string face = sys_profile_string(&context, "library", "NormalFont");
    if (!face.empty()) {
        // The face name is cut to 32 characters.
        PRP_DEFINEFONT(state.job, 1, face.substr(0, 32), 0, 0, 0, 0, false, false);
        PRP_SETFONT(state.job, 1);
        state.font = 1;
    }
    // Weight 700 makes this the bold font of the headings; the empty face name leaves the face
    // open.
    PRP_DEFINEFONT(state.job, 3, {}, 0, 700, 0, 0, false, false);
    std::string condensed = sys_profile_string(&context, "library", "CondensedFont");
    // The condensed face of window pictures: a fixed pitch of 17 characters an inch.
    if (condensed.empty() || condensed == "Courier 17cpi")
        condensed = "DejaVu Sans Mono";
    PRP_DEFINEFONT(state.job, 2, condensed, -7, 400, 1, 0, false, false);
    // Defining the others is done, so the job returns to the body font: 1 when a face was
    // configured, otherwise 0.
    PRP_SETFONT(state.job, state.font);
}

// Object reports

struct LoadedObject {
    // An object made ready for a report. Each member keeps its "none" value when the step that
    // fills it was not reached, so a test of the instance covers every failure. print_object
    // destroys the instance.
    ObGroupIndex group = no_group;
    ObClassId id;
    ObInstanceRef instance = no_instance;
};

// The object class for an entry's suffix, or no_type for a suffix that is not reported from a
// loaded object.
ObTypeWord class_of_suffix(std::string_view suffix)
{
    if (suffix == ".srw")
        return class_window;
    if (suffix == ".srm")
        return class_menu;
    if (suffix == ".sru")
        return class_user_object;
    return no_type;
}

// Loads in three steps: the group, the class within the library, then an instance of that class.
// Each step needs the one before it, and a failure returns what has been reached so far with the
// instance still empty.
LoadedObject load_object(ObContext& objects, std::string_view library, std::string_view name, ObTypeWord type)
{
    LoadedObject loaded;
    loaded.group = OB_GROUP_REFERENCE(objects, library, name, type);
    if (loaded.group == no_group)
        return loaded;
    loaded.id = OB_GLOBAL_REFERENCE_IN_LIB(objects, name, library, type);
    if (!loaded.id.is_none())
        loaded.instance = OB_CREATE_OBINST(objects, loaded.id);
    return loaded;
}

// Builds the heading of a window or user object, such as "Window: w_child inherited from w_base".
// If no parent class is found, the short form is used. The text brings its own line breaks before
// and after.
std::string heading_of(ObContext& objects, std::string_view kind, const std::string& name, ObClassId id)
{
    if (OB_IS_CLASS_INHERITED(objects, id))
        if (const ObClassId parent = OB_GET_PARENT_CLASS(objects, id); !parent.is_none())
            return fmt::format("\r\n\n{}: {} inherited from {}\r\n", kind, name, OB_CLASS_NAME(objects, parent));
    return fmt::format("\r\n\n{}: {}\r\n", kind, name);
}

// Lists a window's own attributes in a fixed order, read by field number, unlike list_attributes,
// which follows the field info. Column mode is on for the length of this call.
void window_attribute_lines(ObContext& objects, ObInstanceRef w)
{
    state.columns = true;
    const auto flag = [&](int field, std::string_view label) {
        if (OB_GET_INT_FIELD(objects, w, field))
            line(fmt::format("{} = true", label));
    };
    const auto text = [&](int field, std::string_view label) {
        if (const std::string value = OB_GET_PTR_FIELD(objects, w, field); !value.empty())
            line(fmt::format("{} = \"{}\"", label, value));
    };
    line(fmt::format("X = {}", OB_GET_INT_FIELD(objects, w, wf_x)));
    line(fmt::format("Y = {}", OB_GET_INT_FIELD(objects, w, wf_y)));
    line(fmt::format("Width = {}", OB_GET_INT_FIELD(objects, w, wf_width)));
    line(fmt::format("Height = {}", OB_GET_INT_FIELD(objects, w, wf_height)));
    // Listed when they are not 0.
    for (const auto& [field, label] :
        {std::pair{wf_units_per_line, "UnitsPerLine"}, {wf_lines_per_page, "LinesPerPage"},
            {wf_units_per_column, "UnitsPerColumn"}, {wf_columns_per_page, "ColumnsPerPage"}})
        if (const int value = OB_GET_INT_FIELD(objects, w, field))
            line(fmt::format("{} = {}", label, value));
    flag(wf_visible, "Visible");
    flag(wf_enabled, "Enabled");
    // The title is listed together with the title bar, so a window without a bar shows neither.
    if (OB_GET_INT_FIELD(objects, w, wf_title_bar)) {
        line("TitleBar = true");
        text(wf_title, "Title");
    }
    text(wf_menu_name, "MenuName");
    flag(wf_control_menu, "ControlMenu");
    flag(wf_min_box, "MinBox");
    flag(wf_max_box, "MaxBox");
    flag(wf_hscroll, "HScrollBar");
    flag(wf_vscroll, "VScrollBar");
    // The border flag is looked at only when the window is not resizable.
    if (OB_GET_INT_FIELD(objects, w, wf_resizable))
        line("Resizable = true");
    else
        flag(wf_border, "Border");
    // The field info supplies the names of enumerated values, which the getters above do not give.
    // An entry that is missing or has no name is passed over.
    const std::vector<ObVarInfo> info = OB_GET_OBINST_FIELD_INFO(objects, w);
    for (const auto& [index, label] : {std::pair{wf_window_type, "WindowType"}, {wf_window_state, "WindowState"}})
        if (const auto found = std::ranges::find(info, index, &ObVarInfo::number);
            found != info.end() && !found->value_name.empty())
            line(fmt::format("{} = {}!", label, found->value_name));
    line(fmt::format("BackColor = {}", OB_GET_ULONG_FIELD(objects, w, wf_back_color)));
    text(wf_icon, "Icon");
    text(wf_pointer, "Pointer");
    state.columns = false;
    PRP_PRINTSTRING(state.job, "\r\n");
}

// Prints a loaded window: header, picture, heading, attributes, scripts and declarations, then the
// controls. The parts follow the window options, and a cancel during the first steps returns
// early; print_object still destroys the instance.
void report_window(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    begin_report(Kind::window, fmt::format("Window: {}", name));
    if (state.cancelled)
        return;
    // Comes before the picture, which is drawn in font 2, and before the heading in font 3,
    // because both are defined in this call.
    body_fonts(context);
    if (option(window_picture))
        print_picture(objects, loaded.instance);
    if (state.cancelled)
        return;
    check_page(5);
    // The heading is also printed when just the controls are asked for, so that their list has a
    // title.
    if (option(window_attributes) || option(window_objects)) {
        PRP_SETFONT(state.job, 3);
        state.columns = false;
        line(heading_of(objects, "Window", name, loaded.id));
        PRP_SETFONT(state.job, state.font);
    }
    if (option(window_attributes))
        window_attribute_lines(objects, loaded.instance);
    if (option(window_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_scripts(objects, loaded.id);
        check_page(5);
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    list_controls(objects, loaded.instance, wf_control);
}

// The items of one level, each with its attributes and scripts, then the drop-down of each item.
void list_drop_down(ObContext& objects, const std::string& owner, ObInstanceRef instance)
{
    // Prints one level completely before it goes deeper. For a menu with File and Edit, where File
    // holds Open, the order is File, Edit, then a new heading for File with Open. Edit's own call
    // finds no items and returns at once, which is also how the recursion ends.
    const std::vector<ObInstanceRef> items = controls_of(objects, instance, menu_item_field);
    if (items.empty() || state.cancelled)
        return;
    check_page(5);
    state.columns = false;
    PRP_SETFONT(state.job, 3);
    line(fmt::format("\r\n\nMenuItems for {}\r\n", owner));
    PRP_SETFONT(state.job, state.font);
    for (const ObInstanceRef item : items) {
        if (state.cancelled)
            return;
        check_page(4);
        state.columns = false;
        line(fmt::format("\r\nMenuItem = {}\r\n", OB_GET_OBINST_CLASS_NAME(objects, item)));
        if (option(menu_attributes))
            list_attributes(objects, item);
        if (option(menu_scripts))
            list_scripts(objects, ob_get_obinst_class(objects, item));
    }
    // The calls after a cancel return at the test on entry, so this loop needs none.
    for (const ObInstanceRef item : items)
        list_drop_down(objects, OB_GET_OBINST_CLASS_NAME(objects, item), item);
}

// Prints a loaded menu: its heading with the parent class if there is one, the declarations,
// functions and structures when menu scripts are asked for, and then the items level by level.
void report_menu(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    begin_report(Kind::menu, fmt::format("Menu: {}", name));
    body_fonts(context);
    PRP_SETFONT(state.job, 3);
    line(OB_IS_CLASS_INHERITED(objects, loaded.id)
            ? fmt::format("\r\n\nMenu = {} inherited from {}\r\n", name,
                  OB_CLASS_NAME(objects, OB_GET_PARENT_CLASS(objects, loaded.id)))
            : fmt::format("\r\n\nMenu = {}\r\n", name));
    PRP_SETFONT(state.job, state.font);
    if (option(menu_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    // Runs whatever the options are, so the item names are listed even when attributes and scripts
    // are off.
    list_drop_down(objects, name, loaded.instance);
}

// Prints a loaded user object in the order of the window report, without a picture. The attributes
// come from list_attributes, by name, since the fields depend on the class it derives from.
void report_user_object(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    begin_report(Kind::user_object, fmt::format("User Object: {}", name));
    body_fonts(context);
    PRP_SETFONT(state.job, 3);
    line(heading_of(objects, "User Object", name, loaded.id));
    PRP_SETFONT(state.job, state.font);
    if (option(window_attributes))
        list_attributes(objects, loaded.instance);
    if (option(window_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_scripts(objects, loaded.id);
        check_page(5);
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    // The number is the field that holds this object's controls, in the place where the window
    // report passes wf_control.
    list_controls(objects, loaded.instance, 15);
}

// Loads the object behind an entry, prints the report for its suffix and destroys the instance.
// The entry must end in a suffix of four characters, which print_entry has checked. Returns 0 when
// the object could not be loaded or the run was cancelled.
int print_object(SysPainterContext& context, std::string_view entry, std::string_view suffix)
{
    ObContext& objects = *context.ob_context;
    const std::string name(entry.substr(0, entry.size() - 4));
    const LoadedObject loaded = load_object(objects, state.library, name, class_of_suffix(suffix));
    // Covers a missing group and a missing class as well, because load_object creates the instance
    // last.
    if (loaded.instance.is_none()) {
        error_box();
        return 0;
    }
    if (suffix == ".srw") {
        status(fmt::format("Window: {}", name));
        report_window(context, loaded);
    } else if (suffix == ".sru") {
        status(fmt::format("User Object: {}", name));
        report_user_object(context, loaded);
    } else {
        status(fmt::format("Menu: {}", name));
        report_menu(context, loaded);
    }
    // Reached from every path of the three reports, including those that return early on a cancel.
    OB_DESTROY_OBINST(objects, loaded.instance);
    return state.cancelled ? 0 : 1;
}

// A source entry printed as it is stored: the application, function, query and structure reports.
void print_source(Kind kind, std::string_view title, std::string_view entry)
{
    state.page = 1;
    state.font = 0;
    // The title uses state.entry, so print_entry has to set the name without its suffix first.
    begin_report(kind, fmt::format("{}{}", title, state.entry));
    std::string source;
    LibraryHandle library = LMI_OPEN_LIBRARY(state.library, LibraryMode::read);
    if (!library || lmi_load_entry(*library, entry, source) != LmiResult{}) {
        // The header is out by now, so a failure leaves a page that says so instead of an empty
        // one.
        PRP_PRINTSTRING(state.job, "\r\n(The entry could not be read.)\r\n");
        return;
    }
    LMI_CLOSE_LIBRARY(library);
    PRP_PRINTSTRING(state.job, "\r\n");
    text_block(source);
}

// The stored source of an entry; nothing when it cannot be read.
std::optional<std::string> read_entry_source(std::string_view entry)
{
    // The source is copied into a string of its own, so the library can be closed before anything
    // is printed. The callers test the result before they start a page.
    LibraryHandle library = LMI_OPEN_LIBRARY(state.library, LibraryMode::read);
    std::string source;
    if (!library || lmi_load_entry(*library, entry, source) != LmiResult::ok)
        return std::nullopt;
    LMI_CLOSE_LIBRARY(library);
    return source;
}

// "global type s from structure ... end type" blocks that are not the object's own type.
void list_structure_blocks(std::span<const ObSourceBlock> blocks)
{
    check_page(5);
    PRP_PRINTSTRING(state.job, "\r\n");
    for (const ObSourceBlock& block : blocks) {
        // Blocks that begin with "global " are the object's own type. After a cancel the remaining
        // blocks are passed over here too.
        if (state.cancelled || block.kind != CmBlockKind::Type || block.text.starts_with("global "))
            continue;
        std::string_view text = block.text;
        if (!text.starts_with("type "))
            continue;
        check_page(5);
        // Cuts "type " and takes the name up to the next blank or line end. From "type s_item from
        // structure", a line "long id" and "end type", the heading gets "s_item" and the block
        // prints the line "long id".
        text.remove_prefix(5);
        const std::size_t blank = std::min(text.find_first_of(" \r\n"), text.size());
        PRP_PRINTSTRING(state.job, fmt::format("\r\n\nStructure  {}", text.substr(0, blank)));
        const std::size_t eol = text.find_first_of("\r\n", blank);
        // Drops the rest of the first line, here "from structure"; if there is no further line,
        // nothing is left to print.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol);
        // Searched from the back, so that the last "end type" is the one taken as the closing
        // line.
        if (const std::size_t end = text.rfind("end type"); end != std::string_view::npos)
            text = text.substr(0, end);
        text_block(text);
        PRP_PRINTSTRING(state.job, "End of Structure\r\n");
    }
}

// "function integer f (integer a, string b)": the name, the return type and one line per argument.
void list_function_block(std::string_view text)
{
    check_page(5);
    // The prototype ends at the first semicolon or line end, whichever comes first. Without
    // either, the whole text is prototype and the body is empty.
    const std::size_t split = text.find_first_of(";\r\n");
    std::string_view prototype = text.substr(0, split);
    std::string_view body = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    if (prototype.starts_with("global "))
        prototype.remove_prefix(7);
    while (prototype.starts_with(' '))
        prototype.remove_prefix(1);
    const std::size_t open = prototype.find('(');
    if (prototype.starts_with("function ") && open != std::string_view::npos) {
        // The 9 is the length of "function ". From "function integer f (integer a, string b)" the
        // head is "integer f": the return type runs to the first blank, and the name is the rest
        // without its outer blanks.
        std::string_view head = prototype.substr(9, open - 9);
        while (head.starts_with(' '))
            head.remove_prefix(1);
        const std::size_t blank = std::min(head.find(' '), head.size());
        std::string_view name = head.substr(blank);
        while (name.starts_with(' '))
            name.remove_prefix(1);
        while (name.ends_with(' '))
            name.remove_suffix(1);
        PRP_PRINTSTRING(state.job,
            fmt::format(
                "\r\n\nFunction    :  {}\r\nReturn Type :  {}\r\nArguments   :\r\n", name, head.substr(0, blank)));
        std::string_view arguments = prototype.substr(open + 1);
        // Cuts at the closing parenthesis, or keeps everything when there is none.
        arguments = arguments.substr(0, std::min(arguments.find(')'), arguments.size()));
        // Prints one line per comma-separated argument: "integer a" and then "string b". With no
        // comma left the remaining text is the last argument, so an empty list prints one blank
        // line.
        for (;;) {
            const std::size_t comma = arguments.find(',');
            std::string_view argument = arguments.substr(0, comma);
            while (argument.starts_with(' '))
                argument.remove_prefix(1);
            check_page(4);
            PRP_PRINTSTRING(state.job, fmt::format("    {}\r\n", argument));
            if (comma == std::string_view::npos)
                break;
            arguments.remove_prefix(comma + 1);
        }
        PRP_PRINTSTRING(state.job, "End of Arguments\r\n\n");
    } else {
        // Subroutines, and functions without a parenthesis, are printed with their prototype as it
        // stands.
        PRP_PRINTSTRING(state.job, "\r\n");
        PRP_PRINTSTRING(state.job, prototype);
        PRP_PRINTSTRING(state.job, "\r\n");
    }
    while (body.starts_with('\n') || body.starts_with('\r'))
        body.remove_prefix(1);
    text_block(body);
    PRP_PRINTSTRING(state.job, "\r\n");
}

// Prints one object of the reference tree with its direct children below it, then goes on to those
// children that have children of their own. Such a child therefore appears twice: in its parent's
// list and as the head of its own.
void print_reference_node(const ObReportNode& node, int indent)
{
    const auto label = [](ObTypeWord type) -> std::string_view {
        switch (type) {
        case class_function:
            return "Function";
        case class_window:
            return "Window";
        case class_gridform:
            return "Gridform";
        case class_menu:
            return "Menu";
        case class_user_object:
            return "User Object";
        case class_structure:
            return "Structure";
        case class_application:
            return "Application";
        // A node without a type stands for a name that is referred to but not declared.
        case no_type:
            return "** Undeclared **";
        default:
            return "Object";
        }
    };
    check_page(6);
    PRP_PRINTSTRING(state.job, "\r\n");
    PRP_PRINTTEXT(state.job, indent, label(node.system_class), indent + 2200);
    PRP_PRINTTEXT(state.job, indent + 2200, node.name, -1);
    if (!node.library.empty())
        PRP_PRINTTEXT(state.job, indent + 2200, node.library, -1);
    for (const ObReportNode& child : node.children) {
        check_page(3);
        // The child columns are fixed, with the same distance of 2200 between label and name as in
        // the line above them.
        PRP_PRINTTEXT(state.job, 600, label(child.system_class), 2800);
        PRP_PRINTTEXT(state.job, 2800, child.name, -1);
        if (!child.library.empty())
            PRP_PRINTTEXT(state.job, 2800, child.library, -1);
    }
    // Deeper nodes are printed at an indent of 300 whatever their depth, so a deep tree does not
    // run off the page.
    for (const ObReportNode& child : node.children)
        if (!child.children.empty() && !state.cancelled)
            print_reference_node(child, 300);
}

// The declarations, scripts, functions and structures found in the application's source, and the
// objects that it refers to.
void report_application(SysPainterContext& context, std::string_view entry)
{
    const std::optional<std::string> source = read_entry_source(entry);
    if (!source)
        return;
    // Comes after the source has been read: an entry that cannot be read gets no page.
    begin_report(Kind::application, fmt::format("Application: {}", state.entry));
    if (state.cancelled)
        return;
    PRP_PRINTSTRING(state.job, fmt::format("\r\nApplication: {}\r\n", state.entry));
    if (state.second[0]) {
        const auto blocks = OB_SCAN_SOURCE_BLOCKS(*context.ob_context, *source);
        if (!blocks) {
            // Not object source: listed as it stands, line by line.
            text_block(*source);
        } else {
            // The blocks are gone through once per kind, so the report has the order variables,
            // scripts, functions, structures, however they are mixed in the source.
            for (const ObSourceBlock& block : *blocks) {
                if (block.kind != CmBlockKind::Variables && block.kind != CmBlockKind::InstanceVariables)
                    continue;
                std::string_view heading;
                // The first word decides the heading. Blanks before it are skipped, and the blank
                // at the keyword's end makes sure that a whole word is matched. Blocks that start
                // otherwise are left out.
                if (match_word(block.text, "global ") >= 0)
                    heading = "Global";
                else if (match_word(block.text, "shared ") >= 0)
                    heading = "Shared";
                else if (match_word(block.text, "type ") >= 0)
                    heading = "Instance";
                else
                    continue;
                check_page(4);
                PRP_PRINTSTRING(state.job, fmt::format("\r\n\n{} Variables\r\n", heading));
                text_block(declaration_body(block.text));
                PRP_PRINTSTRING(state.job, fmt::format("\r\nEnd of {} Variables\r\n\n", heading));
            }
            for (const ObSourceBlock& block : *blocks)
                if (block.kind == CmBlockKind::Event && !state.cancelled)
                    list_script(block.text);
            check_page(6);
            PRP_PRINTSTRING(state.job, "\r\n");
            for (const ObSourceBlock& block : *blocks)
                if ((block.kind == CmBlockKind::Function || block.kind == CmBlockKind::Subroutine) && !state.cancelled)
                    list_function_block(block.text);
            list_structure_blocks(*blocks);
        }
    }
    // The references are built from the object context, not from the source read above, so they
    // are printed even if that source could not be split into blocks.
    if (state.second[1] && !state.cancelled)
        if (const std::optional<ObReportNode> tree = OB_CREATE_APPL_REPORT(*context.ob_context)) {
            check_page(10);
            PRP_PRINTSTRING(state.job, "\r\n\nApplication References\r\n");
            // A root without a name but with children is just a holder, and its children are
            // printed as the top nodes. In every other case the root itself is printed.
            if (tree->children.empty() || !tree->name.empty())
                print_reference_node(*tree, 0);
            else
                for (const ObReportNode& top : tree->children)
                    print_reference_node(top, 0);
            check_page(2);
            PRP_PRINTSTRING(state.job, "\r\nEnd of Application References\r\n");
        }
}

// A global function: its prototype laid out, then its body.
void report_function(SysPainterContext& context, std::string_view entry)
{
    const std::optional<std::string> source = read_entry_source(entry);
    if (!source)
        return;
    begin_report(Kind::function, fmt::format("Function:  {}", state.entry));
    const auto blocks = OB_SCAN_SOURCE_BLOCKS(*context.ob_context, *source);
    if (!blocks) {
        // Source that cannot be split into blocks is printed as it is stored.
        text_block(*source);
        return;
    }
    list_structure_blocks(*blocks);
    // The first function or subroutine block is the entry's own; structures declared with it have
    // been listed before.
    const auto function = std::ranges::find_if(*blocks, [](const ObSourceBlock& block) {
        return block.kind == CmBlockKind::Function || block.kind == CmBlockKind::Subroutine;
    });
    if (function != blocks->end())
        list_function_block(function->text);
}

// Chooses the report by the entry's suffix. "w_main.srw" becomes the name "w_main" in the state
// and goes to print_object. Returns 0 for a name without a point, for an object that could not be
// loaded and for a cancelled run.
int print_entry(SysPainterContext& context, std::string_view entry)
{
    std::string cut(entry);
    if (cut.size() > 4 && cut[cut.size() - 4] == '.')
        cut.resize(cut.size() - 4);
    // Set before any report starts, because the titles are made from it.
    state.entry = cut;
    const std::size_t point = entry.find('.');
    if (point == std::string_view::npos)
        return 0;
    // Taken from the first point on, so a name with a second point in it does not match a known
    // suffix.
    const std::string_view suffix = entry.substr(point);
    if (suffix == ".srd") {
        status(fmt::format("Gridform:  {}", cut));
        print_source(Kind::query, "Gridform:  ", entry);
        return 1;
    }
    if (suffix == ".srw" || suffix == ".sru" || suffix == ".srm") {
        // Makes sure there is a name in front of the suffix, as print_object cuts four characters
        // off the end.
        if (entry.size() <= 4 || entry[entry.size() - 4] != '.')
            return 0;
        return print_object(context, entry, suffix);
    }
    static constexpr std::array<std::tuple<std::string_view, std::string_view, Kind>, 4> sources{{
        {".sra", "Application: ", Kind::application},
        {".srf", "Function:  ", Kind::function},
        {".srq", "Query:  ", Kind::query},
        {".srs", "Structure:  ", Kind::structure},
    }};
    for (const auto& [known, title, kind] : sources)
        if (suffix == known) {
            status(fmt::format("{}{}", title, cut));
            // Set here because report_application and report_function do not set page and font
            // themselves.
            state.page = 1;
            state.font = 0;
            if (kind == Kind::application)
                report_application(context, entry);
            else if (kind == Kind::function)
                report_function(context, entry);
            else
                print_source(kind, title, entry);
        }
    return state.cancelled ? 0 : 1;
}

// The print run

void read_options(SysPainterContext& context)
{
    // The names stand in the order of Option, since the position is used as the index.
    static constexpr std::array<std::string_view, 8> first{"WindowPicture", "WindowAttributes", "WindowScripts",
        "WindowObjects", "WindowObjectsAttributes", "WindowObjectsScripts", "MenuAttributes", "MenuScripts"};
    static constexpr std::array<std::string_view, 2> second{"ApplicationScripts", "ApplicationExplosion"};
    for (std::size_t i = 0; i < first.size(); ++i)
        state.first[i] = SYS_PROFILE_GET_INT(&context, "library", first[i], -1) != 0;
    for (std::size_t i = 0; i < second.size(); ++i)
        state.second[i] = SYS_PROFILE_GET_INT(&context, "library", second[i], -1) != 0;
}

// Prepares the state, opens the print job and shows the cancel window. When it returns false no
// job is open, and the caller must not go on to end_run.
bool start_run(SysPainterContext& context, HWND owner)
{
    const DateAndTimeText now = SHR_DATETIME_NOW_TEXT();
    // Replaced before anything else is stored, so that nothing of the last run, such as its cancel
    // flag, is left.
    state = ReportState{};
    state.date = now.date;
    state.time = now.time;
    state.owner = owner;
    read_options(context);
    state.job = PRP_STARTPRINT(owner, "Korvane Report");
    if (!state.job) {
        MessageBox(owner, start_failed, print_error, MB_OK | MB_ICONSTOP);
        return false;
    }
    PRP_SETDEFAULTTAB(state.job, tab_width);
    // Page size and spacing come from the job, so they can be read only after it has started.
    state.page_width = PRP_GETVALUE(state.job, PrpValue::page_width);
    state.page_height = PRP_GETVALUE(state.job, PrpValue::page_height);
    state.line_spacing = PRP_GETVALUE(state.job, PrpValue::line_space);
    RegisterClass(WNDCLASS{.lpfnWndProc = PW_PRTQUITPROC,
        .hInstance = context.module,
        .hbrBackground = HBRUSH(std::uintptr_t{6 + 1}),
        .lpszClassName = std::string(quit_class)});
    state.cancel_window = CreateWindow(quit_class, "Printing", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 100,
        120, 440, 100, owner, {}, context.module);
    // Without the window the run goes on; it just cannot be cancelled from there.
    if (state.cancel_window) {
        CreateWindow("BUTTON", "Cancel Print", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 170, 34, 100, 32,
            state.cancel_window, HMENU(std::uintptr_t{cancel_button}), context.module);
        // Paints the window at once, since the printing that follows would otherwise keep its
        // paint message waiting.
        UpdateWindow(state.cancel_window);
    }
    return true;
}

// Ends or cancels the job and takes the cancel window down. Returns 1 unless the user cancelled,
// so an entry that could not be printed does not change the result.
int end_run(SysPainterContext& context)
{
    const bool cancelled = state.cancelled;
    if (cancelled)
        PRP_CANCELPRINT(state.job);
    else
        PRP_ENDPRINT(state.job);
    // After a cancel the handle is already empty. IsWindow covers a window that has gone in
    // another way.
    if (state.cancel_window && IsWindow(state.cancel_window))
        DestroyWindow(state.cancel_window);
    state.cancel_window = {};
    // Comes after the window is destroyed, because a class cannot be unregistered while one of its
    // windows exists.
    UnregisterClass(quit_class, context.module);
    state.job = {};
    return cancelled ? 0 : 1;
}

// The directory report

constexpr std::array<std::tuple<std::string_view, std::string_view, ObTypeWord>, 7> directory_kinds{{
    {"Application", ".sra", class_application},
    {"Gridform", ".srd", class_gridform},
    {"Function", ".srf", class_function},
    {"Menu", ".srm", class_menu},
    {"Structure", ".srs", class_structure},
    {"UserObject", ".sru", class_user_object},
    {"Window", ".srw", class_window},
}};

// Prints the library's entries grouped by kind, sorted by name, with date, time, size and comment.
// Title and kind go into the state directly instead of through begin_report, so that the header is
// printed after the library has been opened; a library that does not open prints nothing and
// returns 0.
int print_directory(SysPainterContext& context, const std::string& file)
{
    state.library = file;
    state.page = 1;
    state.font = 0;
    state.title = "Directory Report.";
    state.kind = Kind::application; // any kind with a header: page breaks repeat it
    if (PRP_PRINTY(state.job) > 0)
        PRP_NEWPAGE(state.job);
    LibraryHandle library = LMI_OPEN_LIBRARY(file, LibraryMode::read);
    if (!library)
        return 0;
    page_header();
    // The name column is as wide as 40 letters W, a wide letter, so that ordinary names end before
    // the date.
    const int date_column = PRP_GETSTRINGWIDTH(state.job, std::string(40, 'W'));
    for (const auto& [kind_name, suffix, type] : directory_kinds) {
        if (state.cancelled)
            break;
        std::vector<std::string> names = OB_GET_OBJNAMES_OF_CLASS_IN_LIB(*context.ob_context, type, file);
        // Kinds without entries get no heading.
        if (names.empty())
            continue;
        std::ranges::sort(names);
        check_page(6);
        PRP_PRINTSTRING(state.job,
            fmt::format(
                "\r\n\n*{}*\r\n{} entries.\r\n*{}*\r\n", std::string(34, '-'), kind_name, std::string(34, '-')));
        PRP_PRINTTEXT(state.job, 0, "Name", date_column);
        PRP_PRINTTEXT(state.job, date_column, "Date", date_column + 1000);
        PRP_PRINTTEXT(state.job, date_column + 1000, "Time", date_column + 2000);
        PRP_PRINTTEXT(state.job, date_column + 2000, "Size", -1);
        for (const std::string& name : names) {
            if (state.cancelled)
                break;
            check_page(2);
            PRP_PRINTSTRING(state.job, name);
            const std::string entry = name + std::string(suffix);
            LmiEntryInfo found;
            std::string comment;
            // Both queries have to succeed; otherwise the line shows the name alone.
            if (LMI_GET_ENTRY_INFO(*library, entry, found) == LmiResult::ok
                && LMI_GET_ENTRY_COMMENTS(*library, entry, comment) == LmiResult::ok) {
                const LmiEntryInfo* info = &found;
                const std::time_t stamp = info->time_stamp;
                std::tm local{};
                // The stamp is shown in local time.
                localtime_r(&stamp, &local);
                char date[32], clock[32];
                std::strftime(date, sizeof date, "%m/%d/%y", &local);
                std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
                PRP_TAB(state.job, date_column);
                PRP_PRINTSTRING(state.job, date);
                PRP_TAB(state.job, date_column + 1000);
                PRP_PRINTSTRING(state.job, clock);
                PRP_TAB(state.job, date_column + 2000);
                PRP_PRINTSTRING(state.job, fmt::format("({})", info->size));
                // Trailing blanks are dropped first, so a comment made of blanks counts as none
                // and prints no label.
                while (!comment.empty() && comment.back() == ' ')
                    comment.pop_back();
                if (!comment.empty()) {
                    PRP_PRINTSTRING(state.job, "\r\n    Comments: ");
                    // The comment is printed in pieces of 60 characters: one of 130 gives lines of
                    // 60, 60 and 10. Lines after the first are indented to stand under the text
                    // behind the label.
                    for (std::size_t at = 0; at < comment.size(); at += 60) {
                        if (at)
                            PRP_PRINTSTRING(state.job, "\r\n              ");
                        PRP_PRINTSTRING(state.job, std::string_view(comment).substr(at, 60));
                    }
                }
            }
            PRP_PRINTSTRING(state.job, "\r\n");
        }
    }
    LMI_CLOSE_LIBRARY(library);
    return 1;
}

// Adapts PW_PRINT to the form of the registered entry points. The request must point to a vector
// of PwReportEntry, which the cast cannot check, and mode is the number of copies, with at least
// 1. The result is the owner window, or none on a cancel or failure.
HWND print_entry_point(HWND caller, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    const auto& entries = *static_cast<const std::vector<PwReportEntry>*>(request);
    return PW_PRINT(context, caller ? caller : context.frame, entries, std::max(mode, 1))
        ? (caller ? caller : context.frame)
        : HWND{};
}

// The same for the directory report, where the request must point to a string with the library's
// file name.
HWND print_library_entry_point(HWND caller, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    const HWND owner = caller ? caller : context.frame;
    return PW_PRINTLIBRARY(context, owner, *static_cast<const std::string*>(request)) ? owner : HWND{};
}

} // namespace

// Prints the entries in order as one job and repeats the whole set for each copy, so the copies
// come out collated. Returns 0 if the job could not be started or was cancelled.
int PW_PRINT(SysPainterContext& context, HWND owner, const std::vector<PwReportEntry>& entries, int copies)
{
    if (!start_run(context, owner))
        return 0;
    for (int copy = 0; copy < copies && !state.cancelled; ++copy)
        for (const PwReportEntry& entry : entries) {
            if (state.cancelled)
                break;
            // Every entry begins on a fresh page, but a page that is still empty is used as it is,
            // so no blank sheet comes out.
            if (PRP_PRINTY(state.job) != 0)
                PRP_NEWPAGE(state.job);
            state.page = 1;
            // Set before print_entry, as the header shows the library and the loading routines
            // open it.
            state.library = entry.library;
            state.columns = false;
            // A failed entry ends this copy; the next copy is tried if the run was not cancelled.
            if (!print_entry(context, entry.entry))
                break;
        }
    return end_run(context);
}

// Prints the directory of one library as a job of its own. The result tells whether the run was
// cancelled, not whether the library could be opened.
int PW_PRINTLIBRARY(SysPainterContext& context, HWND owner, const std::string& library)
{
    if (!start_run(context, owner))
        return 0;
    status(fmt::format("Directory:  {}", library));
    print_directory(context, library);
    return end_run(context);
}

// Prints a single object given by name and kind: 1 adds ".srw", 2 ".srm" and 3 ".sru", so "w_main"
// with kind 1 becomes "w_main.srw". For other kinds nothing is added and the name must bring its
// own suffix.
int PW_DOPRINTREPORT(
    SysPainterContext& context, const std::string& object, const std::string& library, int kind, int copies)
{
    static constexpr std::array<std::string_view, 4> suffixes{"", ".srw", ".srm", ".sru"};
    // The range test comes before the array is indexed, so an unknown kind cannot read outside it.
    const std::string_view suffix = kind >= 1 && kind <= 3 ? suffixes[kind] : "";
    return PW_PRINT(context, context.frame, {{library, object + std::string(suffix)}}, copies);
}

// The procedure of the cancel window. It does not touch the print job: it sets the flag, the
// listing loops stop on it, and end_run cancels the job.
LRESULT PW_PRTQUITPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        state.cancelled = false;
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == cancel_button) {
            // Emptied before the window is destroyed, so that status and end_run do not use a dead
            // handle.
            state.cancel_window = {};
            state.cancelled = true;
            // Enabled while the cancel window still exists, so that the owner can take the
            // activation when it goes.
            EnableWindow(state.owner, true);
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // the comparison. The message then goes on to DefWindowProc, which closes the window.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            state.cancel_window = {};
            state.cancelled = true;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives the cancel window of the current run, or an empty handle when there is no run or it has
// been cancelled.
HWND pw_report_cancel_window()
{
    return state.cancel_window;
}

// Makes the two reports available under these names to callers that look up an entry point.
void pw_register_reports()
{
    sys_register_painter_entry({"PW_PRINT", print_entry_point});
    sys_register_painter_entry({"PW_PRINTLIBRARY", print_library_entry_point});
}

} // namespace kv
