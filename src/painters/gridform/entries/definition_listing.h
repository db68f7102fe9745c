// Printing a Gridform definition: the design surface as a picture, page after page, each under a header that
// names the object, its library, the page, the date and the time; then a text listing of its data source,
// columns, computed fields and graphs. The listing's text pages break over-wide lines at a blank.
#pragma once

#include "painters/gridform/model.h"
#include "platform/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

// The listing of a definition; Report mode leaves out what only a Gridform that updates has.
std::string dav_listing_text(const DavGridformModel& model, bool report);

struct DavPrintJob {
    HDC printer;
    bool report = false;
    std::string object, library, date, time;
    int page = 1;
    int page_width = 0, page_height = 0, line_height = 0, lines_per_page = 0;
    std::function<bool()> cancelled; // the user closed the abort dialog or the running report's
};

// Fills the page measures from the printer; false when it has no page.
bool dav_start_print_job(DavPrintJob& job);
// The header at the top of the current page; answers where the content starts.
int dav_print_page_header(DavPrintJob& job);
// Prints the text on pages of its own, each under the header; false when printing failed or was cancelled.
bool dav_print_text_pages(DavPrintJob& job, std::string_view text);
// How much of a line fits a width: the whole line, or up to the last blank before the first character that
// does not fit; a line with no such blank is cut where it stops fitting, so that every line advances.
std::size_t dav_fitting_length(std::string_view line, const std::function<int(std::string_view)>& width, int room);

// The design on the printer under the header, then the listing. 0 when all was printed.
int dav_print_definition(DavPrintJob& job, HWND surface, const DavGridformModel& model);

} // namespace kv
