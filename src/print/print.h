// Print jobs on the default printer: numbered fonts, flowing text, shapes and bitmaps.
//
// Positions and sizes are thousandths of an inch from the top left corner of the printable area,
// with y growing downward. Unless it says otherwise, a function answers 0, or -1 when the job is
// not open or an argument is refused.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace kv {

using PrpJobHandle = Handle<struct PrpJobKind>;

inline constexpr int prp_failed = -1;

// Jobs. The owner is disabled while its job is open, and messages are dispatched after each page.

// No handle without a default printer.
PrpJobHandle PRP_STARTPRINT(HWND owner_window, std::string_view document_name);
// Always ejects the last page, even an empty one, but for the empty page that follows a Gridform, which
// ended its own last page.
int PRP_ENDPRINT(PrpJobHandle job);
int PRP_CANCELPRINT(PrpJobHandle job);
// Ends, as PRP_ENDPRINT does, the jobs that the window still has open when it goes, so that what they
// printed is written.
void prp_end_jobs_of(HWND owner_window);
bool PRP_ABORTPROC(HDC dc, int code);
// In MM_HIENGLISH, where y grows upward. None when the job is not open.
HDC PRP_GETDC(PrpJobHandle job);

enum class PrpValue { page_width = 0, page_height = 1, line_space = 2, current_font = 3 };
int PRP_GETVALUE(PrpJobHandle job, PrpValue kind);

// Korvane units to thousandths of an inch.
enum class PrpAxis { horizontal = 1, vertical = 2 };
int PRP_CONVERTKVU(PrpJobHandle job, int value, PrpAxis kind);

// Lets the user choose the default printer and set it up. Always 0.
int PRP_PRINTERSETUP(HWND owner_window);
LRESULT PRP_PRTSETDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

// Fonts. Number 0 is the printer's own, and 1 to 8 are the caller's.

// A negative height is in points. Other zero or empty arguments keep what the font that had the
// number, or else the current one, has. Answers the number.
int PRP_DEFINEFONT(PrpJobHandle job, int number, std::string_view face, int height, int weight, int pitch, int family,
    bool italic, bool underline);
// An undefined number means 0. Answers the font's height.
int PRP_SETFONT(PrpJobHandle job, int number);
// Tenths of the font's height. Refused, and reset to 12, when two lines would not fit on a page.
int PRP_SETLINESPACE(PrpJobHandle job, int tenths);
int PRP_GETSTRINGWIDTH(PrpJobHandle job, std::string_view text);
int PRP_GETSTRINGHEIGHT(PrpJobHandle job);

// Text and the print cursor

// Obeys tab, carriage return, line feed, vertical tab and form feed.
int PRP_PRINTSTRING(PrpJobHandle job, std::string_view text);
// Tabs to `before`, draws the text as it is, and tabs to `after` or, if that is negative, starts a line.
int PRP_PRINTTEXT(PrpJobHandle job, int before, std::string_view text, int after);
// Font -1 is the current one. Answers the cursor's new x.
int PRP_DRAWTEXT(PrpJobHandle job, std::string_view text, int x, int y, int font);
// Printer control codes. A PDF has no use for them, so only their length is checked.
int PRP_SENDTOPRINTER(PrpJobHandle job, std::string_view data, int zero_char);
// Answers how far beyond the column the cursor already was.
int PRP_TAB(PrpJobHandle job, int column);
// Answers the number of tab stops.
int PRP_SETDEFAULTTAB(PrpJobHandle job, int width);
int PRP_NEWPAGE(PrpJobHandle job);
int PRP_PRINTX(PrpJobHandle job);
int PRP_PRINTY(PrpJobHandle job);

// Shapes, which leave the cursor alone. A thickness up to 1 is the printer's thinnest line.

struct PrpPoint {
    int x = 0;
    int y = 0;
};

struct PrpRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

int PRP_DRAWLINE(PrpJobHandle job, const PrpPoint& from, const PrpPoint& to, int thickness);
int PRP_DRAWRECT(PrpJobHandle job, const PrpRect& rect, int thickness);
int PRP_DRAWROUNDRECT(PrpJobHandle job, const PrpRect& rect, int corner_width, int corner_height, int thickness);
int PRP_DRAWELLIPSE(PrpJobHandle job, const PrpRect& rect, int thickness);
// A bitmap file of 1, 4 or 8 bits a pixel, as a black silhouette. With a width or height of 0 it has
// the size that it has on the screen.
int PRP_DRAWBITMAP(PrpJobHandle job, std::string_view file_name, int x, int y, int width, int height);

} // namespace kv
