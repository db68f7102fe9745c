// Text on the pages of a print job, the cursor that it moves, and page breaks.
#include "platform/gdi/printer.h"
#include "platform/gdi/text_out.h"
#include "print/job.h"

#include <algorithm>

namespace kv {
namespace {

// Places text at the job's cursor and moves the cursor on, starting a new page when the next line
// would not fit. Strings are split into plain runs, which are drawn, and control characters, which
// move the cursor. The cursor counts y downward and is negated only when drawing. A page break can
// dispatch messages that close the job, so the public functions hold a share of the record while
// they work.
constexpr std::string_view control_characters = "\t\n\v\f\r";
constexpr std::size_t longest_printer_data = 32764;

void draw_at_cursor(PrpJob& job, std::string_view text)
{
    TextOut(job.dc, job.x, -job.y, text);
    // The sum is narrowed to 16 bits, so a cursor pushed past 32767 wraps to negative.
    job.x = static_cast<int16_t>(job.x + GetTextExtent(job.dc, text).cx);
}

// Moves only to the right; a cursor already beyond the column stays.
void move_right_to(PrpJob& job, int column)
{
    job.x = std::max(job.x, static_cast<int16_t>(column));
}

// Leaves x as it is.
void break_page(PrpJob& job)
{
    NewFrame(job.dc);
    // The new page gets the job's map mode again, and the font after it, so that the metrics are
    // measured in that mode.
    SetMapMode(job.dc, PrpJob::map_mode);
    job.select_font(job.current_font);
    job.y = 0;
}

void move_down(PrpJob& job, int lines)
{
    const int y = job.y + lines * job.line_height();
    // The whole next line must fit. With a height of 166 and a line height of 192, y = 10200 on a
    // page of 10500 would need 10558, so the page breaks. Lines left over from a vertical tab are
    // not carried onto the new page.
    if (y + job.metrics.tmHeight > job.page_height)
        break_page(job);
    else
        job.y = static_cast<int16_t>(y);
}

void move_to_next_tab_stop(PrpJob& job)
{
    for (int stop = 1; stop <= PrpJob::tab_count; ++stop) {
        // Strictly greater, so a cursor on a stop goes to the next: with stops 300 apart, 300
        // moves to 600. Beyond the last stop, 9600, a tab does nothing.
        if (stop * job.tab_width > job.x)
            return move_right_to(job, stop * job.tab_width);
    }
}

void obey(PrpJob& job, char control)
{
    switch (control) {
    case '\t':
        return move_to_next_tab_stop(job);
    case '\n':
        // A line feed keeps x; only a carriage return brings it back to the left edge.
        return move_down(job, 1);
    case '\v':
        return move_down(job, PrpJob::vtab_lines);
    case '\f':
        return break_page(job);
    case '\r':
        job.x = 0;
    }
}

} // namespace

int PRP_PRINTSTRING(PrpJobHandle handle, std::string_view text)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    // A script that runs during a page break may change the caller's text.
    const std::string kept{text};
    for (std::string_view rest = kept; !rest.empty();) {
        const std::string_view run = rest.substr(0, rest.find_first_of(control_characters));
        if (run.empty())
            obey(*job, rest.front());
        else
            draw_at_cursor(*job, run);
        // An empty run means that one control character was obeyed, so at least one is removed and
        // the loop ends. "ab\tc" takes three passes.
        rest.remove_prefix(std::max<std::size_t>(run.size(), 1));
    }
    return 0;
}

int PRP_PRINTTEXT(PrpJobHandle handle, int before, std::string_view text, int after)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    move_right_to(*job, before);
    // Control characters are not interpreted here. The text is drawn before any page break, so it
    // needs no copy.
    draw_at_cursor(*job, text);
    if (after >= 0) {
        move_right_to(*job, after);
    } else {
        job->x = 0;
        move_down(*job, 1);
    }
    return 0;
}

int PRP_DRAWTEXT(PrpJobHandle handle, std::string_view text, int x, int y, int font)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    job->x = static_cast<int16_t>(x);
    job->y = static_cast<int16_t>(y);
    // A number without a font, such as -1, leaves the current one selected. The selection is
    // temporary, but the cursor stays after the text.
    job->select_font(font);
    draw_at_cursor(*job, text);
    job->select_font(job->current_font);
    return job->x;
}

int PRP_SENDTOPRINTER(PrpJobHandle handle, std::string_view data, int)
{
    return find_print_job(handle) && !data.empty() && data.size() <= longest_printer_data ? 0 : prp_failed;
}

int PRP_TAB(PrpJobHandle handle, int column)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    move_right_to(*job, column);
    // 0 if the cursor moved to the column; from x = 500, column 300 answers 200.
    return job->x - column;
}

int PRP_SETDEFAULTTAB(PrpJobHandle handle, int width)
{
    const auto job = find_print_job(handle);
    // A width of 0 is accepted and puts every stop at 0, so tabs no longer advance the cursor.
    if (!job || width < 0)
        return prp_failed;
    job->tab_width = width;
    return PrpJob::tab_count;
}

int PRP_NEWPAGE(PrpJobHandle handle)
{
    const auto job = find_print_job(handle);
    if (!job)
        return prp_failed;
    break_page(*job);
    // Unlike a form feed, which keeps x, this also returns to the left edge.
    job->x = 0;
    return 0;
}

int PRP_PRINTX(PrpJobHandle handle)
{
    const auto job = find_print_job(handle);
    return job ? job->x : prp_failed;
}

int PRP_PRINTY(PrpJobHandle handle)
{
    const auto job = find_print_job(handle);
    return job ? job->y : prp_failed;
}

} // namespace kv
