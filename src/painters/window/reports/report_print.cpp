// The print primitives: the page header, the page check, lines with column stops, wrapping and
// text blocks, and the status and error messages of a run.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// Page layout and lines

void page_header()
{
    if (PRP_PRINTY(state.job) > 0) {
        PRP_NEWPAGE(state.job);
        ++state.page;
    }
    const int kept = PRP_GETVALUE(state.job, PrpValue::current_font);
    PRP_SETFONT(state.job, state.font);
    PRP_PRINTSTRING(state.job, state.title);
    const std::string page = fmt::format("Page:  {}", state.page);
    const int width = PRP_GETSTRINGWIDTH(state.job, page);
    PRP_DRAWTEXT(state.job, page, std::max(0, state.page_width - width), 0, 0);
    PRP_PRINTSTRING(state.job, fmt::format("\r\nLibrary: {}\r\n", state.library));
    PRP_PRINTSTRING(state.job,
        state.directory ? fmt::format("Date:  {}    Time:  {}\r\n\r\n", state.date, state.time)
                        : fmt::format("Date: {}    Time: {}\r\n\r\n", state.date, state.time));
    PRP_SETFONT(state.job, kept);
}

// The next page, with the report's header.
void next_page()
{
    if (state.kind == Kind::none) {
        PRP_NEWPAGE(state.job);
        ++state.page;
        return;
    }
    page_header();
}

// Flowing text as the print services print it, except that a line move which would carry the cursor
// past the page's end starts the next page with the header instead: every page of a report begins with
// its header and is counted, however the text reaches it.
void flow(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\n\v\f");
        if (end == std::string_view::npos) {
            PRP_PRINTSTRING(state.job, text);
            return;
        }
        if (end > 0)
            PRP_PRINTSTRING(state.job, text.substr(0, end));
        const char control = text[end];
        text.remove_prefix(end + 1);
        const int height = PRP_GETSTRINGHEIGHT(state.job);
        const int lines = control == '\n' ? 1 : control == '\v' ? vtab_lines : 0;
        const long advance = long{lines} * (height / 10) * PRP_GETVALUE(state.job, PrpValue::line_space);
        if (lines > 0 && PRP_PRINTY(state.job) + advance + height <= PRP_GETVALUE(state.job, PrpValue::page_height))
            PRP_PRINTSTRING(state.job, std::string_view(&control, 1));
        else
            next_page();
    }
}

// Text between two columns; a negative `after` starts a line, through the report's page flow.
void flow_text(int before, std::string_view text, int after)
{
    PRP_PRINTTEXT(state.job, before, text, std::max(after, 0));
    if (after < 0)
        flow("\r\n");
}

// Starts a page with the report's header when `lines` lines do not fit; true when it did.
bool check_page(int lines)
{
    const long left = state.page_height - PRP_PRINTY(state.job);
    const long needed = long{state.line_spacing} * PRP_GETSTRINGHEIGHT(state.job) * lines / 10;
    if (needed <= left)
        return false;
    next_page();
    return true;
}

// Prints the text up to its first carriage return, broken once where it reaches the page width.
void wrap_line(std::string_view text)
{
    const std::size_t end = std::min(text.find('\r'), text.size());
    const int start = PRP_PRINTX(state.job);
    // Widths are summed per character, so a long line costs no more than its length.
    int width = 0;
    for (std::size_t i = 0; i < end; ++i) {
        width += text[i] == '\t' ? tab_width : PRP_GETSTRINGWIDTH(state.job, text.substr(i, 1));
        if (start + width >= state.page_width && i + 1 < text.size()) {
            flow(text.substr(0, i + 1));
            flow("\r\n");
            flow(text.substr(i + 1));
            return;
        }
    }
    flow(text);
}

void line(std::string text)
{
    if (!state.columns) {
        if (PRP_PRINTX(state.job) != 0)
            flow("\r\n");
        wrap_line(text);
        return;
    }
    for (int i = 0; i < 2 && text.size() > 2 && (text.back() == '\n' || text.back() == '\r'); ++i)
        text.pop_back();
    const int x = PRP_PRINTX(state.job);
    if (x == 0) {
        flow(text);
        return;
    }
    const auto stop = std::ranges::find_if(state.stops, [x](int s) { return s > x; });
    if (stop == state.stops.end() || *stop + PRP_GETSTRINGWIDTH(state.job, text) > state.page_width) {
        flow("\r\n");
        flow(text);
        return;
    }
    PRP_TAB(state.job, *stop);
    flow(text);
}

// Prints a multi-line text line by line. Stored source ends its lines with CR LF, or with LF alone.
void text_block(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && !state.cancelled) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        wrap_line(text.substr(at, end - at));
        flow("\r\n");
        check_page(3);
        at = end;
        if (at < text.size() && text[at] == '\r')
            ++at;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
}

// The number of blanks skipped before the keyword, or -1 when the text does not start with it.
int match_word(std::string_view text, std::string_view keyword)
{
    int skipped = 0;
    if (!text.empty() && text[0] == ' ' && !keyword.starts_with(' '))
        while (static_cast<std::size_t>(skipped) < text.size() && text[skipped] == ' ')
            ++skipped;
    return text.substr(skipped).starts_with(keyword) ? skipped : -1;
}

void status(std::string_view text)
{
    if (state.cancel_window)
        SetWindowText(state.cancel_window, fmt::format("Printing {}", text));
}

void error_box()
{
    MessageBox(state.owner, print_failed, print_error, MB_OK | MB_ICONSTOP);
}

void begin_report(Kind kind, std::string title)
{
    state.kind = kind;
    state.title = std::move(title);
    page_header();
}

} // namespace kv::reports_detail
