// The object reports and the directory report, printed to the PDF printer and read back.
#include "painters/window/reports/reports.h"

#include "frame/frame.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "painters/gridform/sheet/painter.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <regex>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// A window with a long script, so that its report runs over several pages.
std::string long_window()
{
    // The source stops after the "on clicked" line of cb_go, so the lines appended below become
    // the body of the button's script and not of the window's.
    std::string text = "forward\nglobal type w_long from window\nend type\n"
                       "type cb_go from commandbutton within w_long\nend type\nend forward\n\n"
                       "global type w_long from window\nint X=10\nint Y=20\nint Width=1500\nint Height=900\n"
                       "boolean TitleBar=true\nstring Title=\"Long One\"\nboolean Resizable=true\ncb_go cb_go\n"
                       "end type\nglobal w_long w_long\n\n"
                       "on w_long.create\nthis.cb_go=create cb_go\nthis.Control[]={cb_go}\nend on\n\n"
                       "on w_long.destroy\ndestroy(this.cb_go)\nend on\n\n"
                       "on open\nthis.title = \"Opened\"\nend on\n\n"
                       "type cb_go from commandbutton within w_long\nint X=100\nint Y=100\nint Width=400\n"
                       "int Height=100\nstring Text=\"Go Ahead\"\nend type\n\n"
                       "on clicked\n";
    // Numbered lines make the end of the script recognisable: the last one reads "integer line_199
    // = 199", and the tests look for it to show that the report reached the end of the script.
    for (int i = 0; i < 200; ++i)
        text += fmt::format("integer line_{} = {}\n", i, i);
    // Closes the clicked script opened in the literal above. The source needs this line, while the
    // report is expected to leave it out.
    text += "end on\n";
    return text;
}

// A window with one control of each kind whose listing has a rule of its own.
std::string kinds_window()
{
    // The attributes are raw source lines joined by newlines. They are pasted unchanged before the
    // control's "end type", so each must be valid source by itself.
    struct Control {
        const char* name;
        const char* kind;
        const char* attributes;
    };
    // Several values are here to be suppressed: a text size of 0, a title on a control without a
    // title bar, a border that is switched off. The expectations in
    // EachControlKindListsTheLinesOfItsClass depend on them, so change both together.
    const Control controls[] = {
        {"cbx_a", "checkbox", "boolean ThirdState=true\nboolean LeftText=true\nint TextSize=0\nstring Text=\"Both\""},
        {"rb_a", "radiobutton", "boolean Checked=true\nint TextSize=9\nint Weight=700\nstring FaceName=\"Arial\""},
        {"gr_a", "graph", "long TextColor=255\nlong ShadeColor=8421504\nboolean Border=false"},
        {"lb_a", "listbox", "string Item[]={\"one\", \"two\"}"},
        {"gf_a", "gridform",
            "boolean Resizable=true\nboolean Border=true\nboolean TitleBar=false\nstring Title=\"Hidden\""},
        {"st_a", "statictext", "boolean Border=true\nlong BorderColor=255\nstring Text=\"Framed\""},
    };
    // Each string collects one part of the source in a single pass over the controls. The create
    // script starts with its opening line and stays open until the final format call adds the
    // control list and "end on".
    std::string forward, types, create = "on w_kinds.create\n", members, list;
    for (const Control& control : controls) {
        forward += fmt::format("type {} from {} within w_kinds\nend type\n", control.name, control.kind);
        members += fmt::format("{0} {0}\n", control.name);
        create += fmt::format("this.{0}=create {0}\n", control.name);
        // The comma goes before each name except the first, so the list has no comma at either
        // end.
        list += std::string(list.empty() ? "" : ",") + control.name;
        // Side by side, two rows of three.
        const auto place = static_cast<int>(&control - controls);
        // The index gives the cell: control 4 has column 4 % 3 = 1 and row 4 / 3 = 1, so X = 10 +
        // 450 = 460 and Y = 10 + 350 = 360. At 400 by 300 the cells do not overlap, and the last
        // one ends at 1310 by 660, inside the window's 1500 by 900.
        types += fmt::format(
            "type {} from {} within w_kinds\nint X={}\nint Y={}\nint Width=400\nint Height=300\n{}\nend type\n\n",
            control.name, control.kind, 10 + place % 3 * 450, 10 + place / 3 * 350, control.attributes);
    }
    // Doubled braces print as single ones, so "{{{}}}" becomes the control list inside one pair of
    // braces. The arguments fill the places in order: forward types, members, create script, list,
    // control types.
    return fmt::format(
        "forward\nglobal type w_kinds from window\nend type\n{}end forward\n\n"
        "global type w_kinds from window\nint Width=1500\nint Height=900\n{}end type\nglobal w_kinds w_kinds\n\n"
        "{}this.Control[]={{{}}}\nend on\n\n{}",
        forward, members, create, list, types);
}

// Gives each test a freshly built library and its own environment. Tests print through the helpers
// and then examine the document printed last, so a second print must come after the checks on the
// first.
class ObjectReports : public testing::Test {
protected:
    // The order matters: the profile is removed before the environment opens, and the library is
    // built before it goes into the library list.
    void SetUp() override
    {
        // Without this, a profile left by an earlier test could still be there when the
        // environment opens.
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        std::vector<SourceFile> files;
        // The ".sr" prefix accepts suffixes such as .sra, .srw and .srd, and passes over
        // orders.sql in the same folder, which build() runs separately.
        for (const FileInfo& file : list_folder(source_path("samples/orders")))
            if (path_extension(file.name).starts_with(".sr"))
                files.push_back(
                    parse_source_file(file.name, read_file(join_path(source_path("samples/orders"), file.name))));
        // Adds the generated windows and one small function, structure and user object, so that
        // the tests have an entry of each kind they ask for by name.
        for (const auto& [name, text] :
            std::initializer_list<std::pair<std::string, std::string>>{{"w_long.srw", long_window()},
                {"w_kinds.srw", kinds_window()},
                {"f_double.srf",
                    "global type f_double from function_object\nend type\nglobal function integer f_double (integer a);return a * 2\nend function\n"},
                {"s_point.srs", "global type s_point from structure\ninteger px\ninteger py\nend type\n"},
                {"u_panel.sru",
                    "global type u_panel from userobject\nint width = 500\nint height = 300\n"
                    "end type\nglobal u_panel u_panel\n"
                    "on u_panel.constructor\nthis.visible = true\nend on\n"}})
            files.push_back(parse_source_file(name, text));
        // Kept in the fixture so that a test can append more sources and call build() again.
        sources = files;
        build();
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        // Clearing first gives the registrations below an empty registry, whatever ran before in
        // the same process.
        sys_clear_painter_registry();
        pw_register_reports();
        dav_register_painter();
    }

    // Builds the library from whatever sources holds now. It can be called again: the old file is
    // deleted first, so the result does not depend on the previous build.
    void build()
    {
        delete_file(library);
        // Embedded SQL compiles against the sample's tables.
        TestDatabase database;
        // The tables must exist before the builder runs, and the database object stays in scope
        // until the build is over because the builder gets its connect string.
        database.run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
        ProjectBuilder builder(library, database.connect_string());
        // The message shows the first build error, or nothing if the builder failed without
        // recording one.
        ASSERT_TRUE(builder.build_library(sources)) << (builder.errors().empty() ? "" : builder.errors().front());
    }

    // Googletest calls this even after a fatal failure in SetUp, so the context may still be null
    // here.
    void TearDown() override
    {
        sys_clear_painter_registry();
        if (context)
            sys_close_environment(*context);
    }

    // Prints the entries of the test library in the given order and returns the text of the whole
    // document. The -layout switch keeps text that shares a printed line on one line, which the
    // header checks need, and "-" sends the text to standard output.
    std::string print(std::vector<std::string> entries, int copies = 1)
    {
        std::vector<PwReportEntry> list;
        // Names are passed on as given, with duplicates, so listing an entry twice prints it
        // twice.
        for (const std::string& entry : entries)
            list.push_back({library, entry});
        // EXPECT is used because googletest's ASSERT macros need a function that returns void.
        EXPECT_EQ(PW_PRINT(*context, context->frame, list, copies), 1);
        return on_printed_file("pdftotext -layout", "-");
    }

    // Takes effect for reports printed afterwards in the same test; text that was already read
    // back is unchanged.
    void set_option(std::string_view key, std::string_view value)
    {
        SYS_PROFILE_SET_STRING(context.get(), "library", key, value);
    }

    // Page headers: the title and the page number on one line.
    static int headers(const std::string& text, const std::string& title, int page)
    {
        // The title becomes part of the pattern, so a caller must escape characters that are
        // special in a regex. The newline after the number keeps page 1 from matching "Page: 10".
        const std::regex header(title + " +Page: +" + std::to_string(page) + "\n");
        return static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), header), std::sregex_iterator()));
    }

    // Counts by moving one character past each hit, so overlapping occurrences count too: "aa"
    // occurs twice in "aaa".
    static int count(const std::string& text, std::string_view what)
    {
        int found = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++found;
        return found;
    }

    // Every page of the document printed last starts with the title and its own number, 1 to n.
    static void expect_a_header_on_every_page(const std::string& title, int at_least)
    {
        std::smatch found;
        const std::string info = on_printed_file("pdfinfo");
        // The match refers to characters inside info, so info has to be a named string that is
        // still alive when found[1] is read.
        ASSERT_TRUE(std::regex_search(info, found, std::regex("Pages: +([0-9]+)"))) << info;
        const int pages = std::stoi(found[1]);
        EXPECT_GE(pages, at_least);
        for (int page = 1; page <= pages; ++page) {
            // Extracts one page at a time, for page 3 with "-f 3 -l 3". The text then begins where
            // the page begins, and the anchored pattern below fails if anything is printed above
            // the header.
            const std::string text = on_printed_file(fmt::format("pdftotext -layout -f {0} -l {0}", page), "-");
            EXPECT_THAT(text, testing::ContainsRegex("^ *" + title + " +Page: +" + std::to_string(page) + "\n"))
                << "page " << page << ":\n"
                << text.substr(0, 200);
        }
    }

    UiDriver ui;
    std::vector<SourceFile> sources;
    // The path stays the same across rebuilds, so the library list set in SetUp remains correct
    // after another build().
    std::string library = scratch_path("orders.kvl");
    std::unique_ptr<SysPainterContext> context;
};

// One job with seven entries, each of a different kind. Each must show its own title with page 1,
// so the numbering restarts at every entry.
TEST_F(ObjectReports, EachEntryKindPrintsItsReport)
{
    const std::string text = print(
        {"orders.sra", "w_orders.srw", "m_main.srm", "u_panel.sru", "s_point.srs", "f_double.srf", "d_order.srd"});
    for (const char* header : {"Application: +orders", "Window: +w_orders", "Menu: +m_main", "User Object: +u_panel",
             "Structure: +s_point", "Function: +f_double", "Gridform: +d_order"})
        EXPECT_THAT(text, testing::ContainsRegex(std::string(header) + " +Page: +1"));
    EXPECT_THAT(text, HasSubstr("Library: " + library));
    EXPECT_THAT(text, HasSubstr("Width = "));
    EXPECT_THAT(text, HasSubstr("public function boolean has_changes ()")) << "the window's functions";
    EXPECT_THAT(text, HasSubstr("Script for: "));
    EXPECT_THAT(text, HasSubstr("return a * 2"));
    EXPECT_THAT(text, HasSubstr("integer px"));
    EXPECT_THAT(text, HasSubstr("Retrieve: ")) << "a Gridform prints its design and listing";
    // The pdftoppm tool takes a prefix and adds the page number and extension itself, so the last
    // four characters, the length of ".png", are cut from the path. The pictures are for looking
    // at; no check reads them.
    on_printed_file("pdftoppm -r 60 -png",
        screenshot_path("object_reports").substr(0, screenshot_path("object_reports").size() - 4));
}

// The same window is printed twice in one job. If the numbering ran on from the first entry to the
// second, pages 1 to 3 would each appear once and not twice.
TEST_F(ObjectReports, LongReportsNumberTheirPagesAndEachEntryStartsAtOne)
{
    const std::string text = print({"w_long.srw", "w_long.srw"});
    EXPECT_EQ(headers(text, "Window: w_long", 1), 2);
    EXPECT_EQ(headers(text, "Window: w_long", 2), 2) << "every page carries the header";
    EXPECT_EQ(headers(text, "Window: w_long", 3), 2);
    EXPECT_THAT(text, HasSubstr("integer line_199 = 199"));
    EXPECT_THAT(text, testing::ContainsRegex("Script for: clicked +event"));
    EXPECT_THAT(text, Not(HasSubstr("end on")));
    EXPECT_THAT(text, HasSubstr("Resizable = true"));
    EXPECT_THAT(text, Not(HasSubstr("Border = true")));
    // The four position values share one printed line, directly below the control's heading.
    EXPECT_THAT(text, testing::ContainsRegex("CommandButton: cb_go\n+X = 100 +Y = 100 +Width = 400 +Height = 100"));
    EXPECT_THAT(text, HasSubstr("Text = \"Go Ahead\""));
    EXPECT_THAT(text, Not(HasSubstr("Tag = "))) << "an empty string is left out";
    on_printed_file("pdftoppm -r 60 -f 1 -l 1 -png",
        screenshot_path("window_report").substr(0, screenshot_path("window_report").size() - 4));
}

// The section of the report that lists one control, from its heading to the next one.
std::string listing_of(const std::string& text, const std::string& heading)
{
    // An unknown heading yields an empty string, which the caller tests for before it checks any
    // line.
    const std::size_t start = text.find(heading);
    if (start == std::string::npos)
        return {};
    // The search starts after the heading's own line because the heading contains ": " itself. In
    // "CheckBox: cbx_a", "X = 10", "RadioButton: rb_a" it finds the colon of RadioButton, then
    // steps back to the line break before it. An attribute value containing ": " would therefore
    // cut the section short.
    const std::size_t end = text.find(": ", text.find('\n', start));
    // With no later heading the section runs to the end of the text.
    const std::size_t line_start = end == std::string::npos ? text.size() : text.rfind('\n', end);
    return text.substr(start, line_start - start);
}

TEST_F(ObjectReports, EachControlKindListsTheLinesOfItsClass)
{
    const std::string text = print({"w_kinds.srw"});
    on_printed_file("pdftoppm -r 80 -f 1 -l 1 -png",
        screenshot_path("window_report_kinds").substr(0, screenshot_path("window_report_kinds").size() - 4));
    // Lines in present must occur in the control's own section, and fragments in absent must not.
    // Fragments such as "TextSize" carry no value, so the attribute may not appear there at all.
    struct Case {
        const char* heading;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The gridform sets Border and a title in its source, yet neither may be listed. BorderStyle
    // is set for no control: it must appear for the static text, which has a border, and stay away
    // for the graph, whose border is false. The list box items break over two lines with a
    // continuation "&".
    const Case cases[] = {
        {"CheckBox: cbx_a", {"LefText = true", "Text = \"Both\""}, {"ThirdState", "TextSize", "FaceName"}},
        {"RadioButton: rb_a", {"Checked = true", "TextSize = 9", "Weight = 700", "FaceName = \"Arial\""}, {}},
        {"Graph: gr_a", {"TextColor = 255", "ShadeColor = 8421504"}, {"BorderStyle"}},
        {"ListBox: lb_a", {"Item = { \"one\", &\n         \"two\" }"}, {}},
        {"Gridform: gf_a", {"Resizable = true"}, {"Border = true", "Title ="}},
        {"StaticText: st_a", {"Border = true", "BorderColor = 255", "BorderStyle = "}, {}},
    };
    for (const Case& c : cases) {
        const std::string listing = listing_of(text, c.heading);
        // An empty section would satisfy all the absent checks, so a missing heading has to stop
        // the test here.
        ASSERT_FALSE(listing.empty()) << c.heading;
        EXPECT_THAT(listing, testing::StartsWith(std::string(c.heading) + "\nX = ")) << listing;
        for (const char* line : c.present)
            EXPECT_THAT(listing, HasSubstr(line)) << c.heading;
        for (const char* line : c.absent)
            EXPECT_THAT(listing, Not(HasSubstr(line))) << c.heading;
    }
    // With attributes off, nothing may stand between one control's heading and the next.
    set_option("WindowObjectsAttributes", "0");
    const std::string headings = print({"w_kinds.srw"});
    EXPECT_THAT(headings, testing::ContainsRegex("CheckBox: cbx_a\n+RadioButton: rb_a")) << "only the headings";
}

// Each option is tried in three states: unset, "0" and "5". The section must show in the first and
// last and be missing only for "0".
TEST_F(ObjectReports, EachOptionRemovesItsSection)
{
    struct Case {
        const char* key;
        const char* gone;
    };
    // The marker texts belong to one section each: "Script for: open" is the window's own script,
    // while line_199 occurs only in the button's. A marker found in two sections would still be
    // printed after its option is off.
    for (const Case& c : {Case{"WindowScripts", "Script for: open"}, Case{"WindowAttributes", "Width = 1500"},
             Case{"WindowObjectsScripts", "line_199"}, Case{"WindowObjects", "CommandButton: cb_go"},
             Case{"WindowObjectsAttributes", "Text = \"Go Ahead\""}}) {
        EXPECT_THAT(print({"w_long.srw"}), HasSubstr(c.gone)) << c.key;
        set_option(c.key, "0");
        EXPECT_THAT(print({"w_long.srw"}), Not(HasSubstr(c.gone))) << c.key;
        // Also restores the section for the next round. WindowObjects left at "0" would hide the
        // button that the WindowObjectsAttributes round needs to see.
        set_option(c.key, "5");
        EXPECT_THAT(print({"w_long.srw"}), HasSubstr(c.gone)) << c.key << " = 5 keeps it";
    }
    // The picture draws the title and the button's text unquoted; the attribute lines quote them.
    EXPECT_EQ(count(print({"w_long.srw"}), "Long One"), 2);
    // Without the picture, only the quoted title among the attribute lines is left, so the count
    // drops from 2 to 1.
    set_option("WindowPicture", "0");
    EXPECT_EQ(count(print({"w_long.srw"}), "Long One"), 1);
}

// The second name has no suffix, so each copy stops there and w_sheet is not reached. The next
// copy still starts from the top, which gives two first pages of w_about for two copies, and the
// job still returns 1.
TEST_F(ObjectReports, AnEntryWithoutSuffixEndsTheCopy)
{
    const std::string text = print({"w_about.srw", "w_about", "w_sheet.srw"}, 2);
    EXPECT_EQ(headers(text, "Window: w_about", 1), 2);
    EXPECT_THAT(text, Not(HasSubstr("Window: w_sheet")));
}

TEST_F(ObjectReports, TheDirectoryListsEveryEntryWithItsCommentAndDate)
{
    {
        // The library is closed again at the end of this block, before the report reads it.
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        ASSERT_TRUE(handle);
        // The comment is 73 characters long. The report is checked for 60 of them after the label
        // and for the last ten c's with END, so a long comment must not lose its tail.
        ASSERT_EQ(LMI_SET_ENTRY_COMMENTS(*handle, "w_orders.srw", std::string(70, 'c') + "END"), LmiResult::ok);
        LMI_CLOSE_LIBRARY(handle);
    }
    ASSERT_EQ(PW_PRINTLIBRARY(*context, context->frame, library), 1);
    const std::string text = on_printed_file("pdftotext -layout", "-");
    EXPECT_THAT(text, HasSubstr("Directory Report."));
    for (const char* kind : {"Application entries.", "Gridform entries.", "Function entries.", "Menu entries.",
             "Structure entries.", "UserObject entries.", "Window entries."})
        EXPECT_THAT(text, HasSubstr(kind));
    for (const char* name : {"orders", "d_crosstab", "d_sales_graph", "f_double", "m_main", "s_point", "u_panel",
             "w_about", "w_sheet", "w_long"})
        EXPECT_THAT(text, HasSubstr(name));
    EXPECT_THAT(text, HasSubstr("Comments: " + std::string(60, 'c')));
    EXPECT_THAT(text, HasSubstr(std::string(10, 'c') + "END"));
    // The entry's line holds its name, date, time and a number in parentheses. The pattern checks
    // only the shape, because the values change with each build.
    EXPECT_THAT(text, testing::ContainsRegex("w_orders +[0-9]+/[0-9]+/[0-9]+ +[0-9]+:[0-9]+:[0-9]+ +\\([0-9]+\\)"));
    on_printed_file("pdftoppm -r 60 -f 1 -l 1 -png",
        screenshot_path("directory_report").substr(0, screenshot_path("directory_report").size() - 4));
}

// Covers two long documents: a directory of more than 320 entries and the report of a single
// window.
TEST_F(ObjectReports, EveryPageOfALongReportStartsWithItsHeader)
{
    // The three-digit padding keeps names in numeric order when sorted as text: s_g007 comes
    // before s_g010. Each structure carries its own comment, "bulk 007" for the seventh.
    for (int i = 1; i <= 320; ++i)
        sources.push_back(parse_source_file(fmt::format("s_g{:03}.srs", i),
            fmt::format("$KVExportHeader$s_g{0:03}.srs\r\n$KVExportComments$bulk {0:03}\r\n"
                        "global type s_g{0:03} from structure\r\nstring name\r\ninteger n{0:03}\r\nend type\r\n",
                i)));
    // The new sources join those from SetUp, and the library is replaced under the same path.
    build();
    const std::string file = library;
    ASSERT_NE(SYS_OPEN_PAINTER(*context, "PW_PRINTLIBRARY", context->frame, 0, 0, &file), HWND{});
    // The dot is escaped because the title is used as a pattern.
    expect_a_header_on_every_page("Directory Report\\.", 10);
    EXPECT_THAT(on_printed_file("pdftotext -layout", "-"), HasSubstr("Comments: bulk 320"));

    on_printed_file("pdftoppm -r 60 -f 3 -l 3 -png",
        screenshot_path("directory_report_page_3").substr(0, screenshot_path("directory_report_page_3").size() - 4));

    // The returned text is not needed. The call replaces the last printed document, which is the
    // one the next check reads.
    print({"w_sheet.srw"});
    expect_a_header_on_every_page("Window: w_sheet", 3);
    on_printed_file("pdftoppm -r 60 -f 3 -l 3 -png",
        screenshot_path("window_report_page_3").substr(0, screenshot_path("window_report_page_3").size() - 4));
}

// Presses Cancel Print as soon as the job dispatches messages.
constexpr unsigned press_cancel = WM_USER + 7;
// The message does nothing unless the cancel window exists at the moment it is dispatched, and it
// is not repeated. Sending the command, not posting it, means it has been handled before this
// procedure returns.
LRESULT owner_proc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == press_cancel && pw_report_cancel_window())
        SendMessage(pw_report_cancel_window(), WM_COMMAND, 2, 0);
    return DefWindowProc(window, message, wParam, lParam);
}

// The job is cancelled from inside its own message dispatch, since PW_PRINT does not return to the
// test until the job is over.
TEST_F(ObjectReports, CancelAbortsTheJobAndLeavesNoFile)
{
    RegisterClass(WNDCLASS{.lpfnWndProc = owner_proc, .lpszClassName = "ReportOwner"});
    // The test needs an owner with its own window procedure to receive press_cancel, so the frame
    // used elsewhere will not do.
    const HWND owner = CreateWindow("ReportOwner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, {});
    const auto printed = [] {
        return std::ranges::count_if(
            list_folder(scratch_path("")), [](const FileInfo& file) { return path_extension(file.name) == ".pdf"; });
    };
    // Compared as a difference, so PDF files already in the scratch folder do not matter.
    const auto before = printed();
    // Posted before printing starts, so it waits in the queue until the job dispatches messages. A
    // sent message would arrive at once, with no cancel window to press.
    PostMessage(owner, press_cancel, 0, 0);
    const std::vector<PwReportEntry> list{{library, "w_long.srw"}, {library, "w_orders.srw"}};
    // One cancel ends the whole job, all entries and all three copies, and the result is 0 where a
    // finished job gives 1.
    EXPECT_EQ(PW_PRINT(*context, owner, list, 3), 0);
    EXPECT_EQ(pw_report_cancel_window(), HWND{});
    EXPECT_EQ(printed(), before) << "no half file";
    // The owner must be usable again after a cancelled job, just as the cancel window must be
    // gone.
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// Opens both reports by their registered names and not by direct calls. The last argument points
// to a different type for each: a library path for PW_PRINTLIBRARY, a vector of entries for
// PW_PRINT.
TEST_F(ObjectReports, TheLibraryPainterReachesTheEntries)
{
    const std::string file = library;
    EXPECT_NE(SYS_OPEN_PAINTER(*context, "PW_PRINTLIBRARY", context->frame, 0, 0, &file), HWND{});
    EXPECT_THAT(on_printed_file("pdftotext", "-"), HasSubstr("Directory Report."));
    const std::vector<PwReportEntry> list{{library, "m_main.srm"}};
    EXPECT_NE(SYS_OPEN_PAINTER(*context, "PW_PRINT", context->frame, 1, 0, &list), HWND{});
    EXPECT_THAT(on_printed_file("pdftotext", "-"), HasSubstr("Menu: m_main"));
}

TEST_F(ObjectReports, TheApplicationReportListsItsBlocksAndItsOptionsRemoveThem)
{
    std::string text = print({"orders.sra"});
    // The newline directly after the name singles out the heading line, because the page title has
    // the page number behind it.
    EXPECT_THAT(text, HasSubstr("Application: orders\n"));
    EXPECT_THAT(text, testing::ContainsRegex("Script for: open +event"));
    EXPECT_THAT(text, HasSubstr("OpenSheet(w_orders, w_frame, 0, SheetLayered!)"));
    EXPECT_THAT(text, Not(HasSubstr("end on")));
    set_option("ApplicationScripts", "0");
    // Must be off as well for the count below: only the title and the heading may still name the
    // application.
    set_option("ApplicationExplosion", "0");
    text = print({"orders.sra"});
    EXPECT_THAT(text, Not(HasSubstr("Script for:")));
    EXPECT_THAT(text, Not(HasSubstr("Application References")));
    EXPECT_EQ(count(text, "Application: orders"), 2) << "the title and the heading line only";
}

TEST_F(ObjectReports, TheMenuReportListsItsItemsLevelByLevel)
{
    std::string text = print({"m_main.srm"});
    EXPECT_THAT(
        text, testing::ContainsRegex("Menu = m_main\nMenuItem = m_file +\"&File\"\nVisible = true +Enabled = true"))
        << "the bar's items follow the heading at once";
    // Items of a submenu come under a heading of their own, while the items of the bar get none,
    // as the check for m_main below confirms.
    EXPECT_THAT(text, HasSubstr("MenuItems for m_file"));
    EXPECT_THAT(text, testing::ContainsRegex("MenuItem = m_exit +\"E&xit\""));
    EXPECT_THAT(text, testing::ContainsRegex("\"&Save +Ctrl\\+S\"")) << "the tab before a shortcut is four blanks";
    EXPECT_THAT(text,
        testing::ContainsRegex("ToolBarItemName = \"Update!\" +ToolBarItemVisible = true\n"
                               "ToolBarItemText = \"Save\" +ToolBarItemSpace = 1\nTag = \"save\" +Shortcut = 339"));
    EXPECT_THAT(text, Not(HasSubstr("MenuItems for m_main")));
    EXPECT_THAT(text, testing::ContainsRegex("Script for: clicked +event\nClose\\(w_frame\\)"));
    // Removes the attributes but keeps the item lines: m_exit is still listed by name, while its
    // quoted text "E&xit" disappears.
    set_option("MenuAttributes", "0");
    set_option("MenuScripts", "0");
    text = print({"m_main.srm"});
    EXPECT_THAT(text, HasSubstr("MenuItem = m_exit"));
    EXPECT_THAT(text, Not(HasSubstr("E&xit")));
    EXPECT_THAT(text, Not(HasSubstr("Script for:")));
}

// The prototype is split into labelled lines. Each argument stands indented on a line of its own
// between "Arguments" and "End of Arguments", and the script body is printed as well.
TEST_F(ObjectReports, AFunctionPrototypeIsLaidOut)
{
    const std::string text = print({"f_double.srf"});
    EXPECT_THAT(text, testing::ContainsRegex("Function +: +f_double"));
    EXPECT_THAT(text, testing::ContainsRegex("Return Type : +integer"));
    EXPECT_THAT(text, testing::ContainsRegex("Arguments +:\n +integer a\nEnd of Arguments"));
    EXPECT_THAT(text, HasSubstr("return a * 2"));
}

} // namespace
} // namespace kv::test
