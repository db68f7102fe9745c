// Object reports: the printed report of a window, menu, user object, application, function, query,
// structure or Gridform entry, and the directory report of a library.
#pragma once

#include "frame/context.h"
#include "frame/painter_requests.h"

#include <string>
#include <vector>

namespace kv {

// Prints the reports of all entries, the whole list `copies` times. 0 when the job could not start
// or was cancelled, else 1.
int PW_PRINT(SysPainterContext& context, HWND owner, const std::vector<PwReportEntry>& entries, int copies);
// The directory report of a library. 1 when completed, else 0.
int PW_PRINTLIBRARY(SysPainterContext& context, HWND owner, const std::string& library);
// Kind 1 window, 2 menu, 3 user object; any other kind names the entry without a suffix.
int PW_DOPRINTREPORT(
    SysPainterContext& context, const std::string& object, const std::string& library, int kind, int copies);
LRESULT PW_PRTQUITPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// The Cancel window of the run in progress, or none.
HWND pw_report_cancel_window();

// Registers PW_PRINT and PW_PRINTLIBRARY with the frame's painter registry. PW_PRINT takes a
// std::vector<PwReportEntry> as its request and the number of copies as its mode; PW_PRINTLIBRARY
// takes the library's file name as a std::string. Both answer the owner window when they completed.
void pw_register_reports();

} // namespace kv
