// The activity log's window and commands. The log is a file of 120-byte lines, so a line's place in the file is its
// number times 120: the window reads only the lines of the area it repaints, however long the log grows. Saved, the
// log becomes a text file of one line per log line, trailing blanks removed.
#include "painters/table/sheet/log_commands.h"

#include "frame/services.h"
#include "painters/shared/activity_log.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/window_routines.h"
#include "painters/table/sheet/workspace.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Lines are stored back to back, so whole lines are counted by dividing the file length by this. A
// length of 250 bytes counts as 2 lines, and the 10 bytes left over are not shown.
constexpr std::int32_t line_bytes = 120;
constexpr std::string_view log_class = "Log";
constexpr std::string_view log_caption = "Activity Log";

// Gives null before WM_CREATE has stored the property and again after WM_DESTROY has removed it.
// The window procedure relies on this to leave such messages to the default handling.
PdtSheet* sheet_of(HWND window)
{
    return from_lparam<PdtSheet>(GetProp(window, "KVLOG30"));
}

// Zero stands for no log file, for one that cannot be opened and for an empty one alike; callers
// cannot tell these apart.
std::int32_t log_lines(const PdtSheet& sheet)
{
    if (sheet.log_file_name.empty())
        return 0;
    File file = PDX_OPENLOGFILE(sheet.log_file_name);
    return file ? PDX_FILELENGTH(file) / line_bytes : 0;
}

// BeginPaint and EndPaint run even when there is no file to show. Without them the area would stay
// invalid and WM_PAINT would keep coming.
void paint_log(PdtSheet& sheet, HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    const SIZE cell = sheet.context->system_font_cell;
    const std::int32_t first = std::max<std::int32_t>(0, paint.rcPaint.top / cell.cy + sheet.log_top_line - 1);
    File file = sheet.log_file_name.empty() ? File{} : PDX_OPENLOGFILE(sheet.log_file_name);
    if (file) {
        const std::int32_t count = PDX_FILELENGTH(file) / line_bytes;
        const std::int32_t last = std::min(paint.rcPaint.bottom / cell.cy + sheet.log_top_line + 1, count);
        if (last > first) {
            file.seek(first * line_bytes, SeekFrom::start);
            // A failed read becomes an empty string and a short one a shorter string; the loop
            // below stops at the first line that starts beyond what was read.
            const std::string lines =
                file.read(static_cast<std::size_t>((last - first) * line_bytes)).value_or(std::string());
            // Declared in this inner block so that it goes out of scope before EndPaint gives the
            // device context back.
            const Selected use_font(dc, GetStockObject(SYSTEM_FIXED_FONT));
            for (std::int32_t line = first; line < last; ++line) {
                const std::size_t at = static_cast<std::size_t>((line - first) * line_bytes);
                if (at >= lines.size())
                    break;
                // Text starts one cell in from the left edge when nothing is scrolled. With cells
                // 8 pixels wide, log_left_column 0 draws at x = 8 and log_left_column 3 at x =
                // -16, where the window clips the start of the line.
                TextOut(dc, cell.cx * (1 - sheet.log_left_column), (line - sheet.log_top_line) * cell.cy,
                    std::string_view(lines).substr(at, line_bytes));
            }
        }
    }
    EndPaint(window, paint);
}

// Turns the scroll code into a step in columns, limits it, then moves both the picture and the
// scroll bar by it. Codes not listed, thumb tracking among them, give a step of 0, so dragging the
// thumb moves the text only when it is let go.
void scroll_horizontally(PdtSheet& sheet, HWND window, int code, int position)
{
    int step = 0;
    switch (code) {
    case SB_LINELEFT:
        step = -1;
        break;
    case SB_LINERIGHT:
        step = 1;
        break;
    case SB_PAGELEFT:
        step = -8;
        break;
    case SB_PAGERIGHT:
        step = 8;
        break;
    case SB_THUMBPOSITION:
        step = position - sheet.log_left_column;
        break;
    default:
        break;
    }
    // Keeps the new column between 0 and log_h_max: at column 3 a page left of -8 becomes -3. The
    // two bounds are in order as long as log_h_max is not negative, which std::clamp requires.
    step = std::clamp(step, -sheet.log_left_column, sheet.log_h_max - sheet.log_left_column);
    if (step == 0)
        return;
    // The column must change before the window is updated, because paint_log reads it to place the
    // text of the uncovered strip.
    sheet.log_left_column += step;
    // The contents move against the step: going to a higher column shifts the picture to the left.
    // Only the strip this uncovers needs painting, and UpdateWindow below has that done at once.
    ScrollWindow(window, -step * sheet.context->system_font_cell.cx, 0, nullptr, nullptr);
    SetScrollPos(window, SB_HORZ, sheet.log_left_column, true);
    UpdateWindow(window);
}

// The vertical scroll bar works in percent of log_v_max, while log_top_line counts lines, so
// positions are converted in both directions here.
void scroll_vertically(PdtSheet& sheet, HWND window, int code, int position)
{
    // A page is one line less than the window holds, so a line stays in view from one page to the
    // next: 160 pixels at 16 per line give a page of 9.
    const int page = GetClientRect(window).bottom / sheet.context->system_font_cell.cy - 1;
    std::int32_t step = pdt_line_or_page_step(code, page).value_or(0);
    switch (code) {
    case SB_THUMBTRACK:
        step = static_cast<std::int32_t>(std::trunc(position * 0.01 * sheet.log_v_max - sheet.log_top_line));
        break;
    case SB_TOP:
        step = -sheet.log_top_line;
        break;
    case SB_BOTTOM:
        step = sheet.log_v_max - sheet.log_top_line;
        break;
    default:
        break;
    }
    step = std::clamp(step, -sheet.log_top_line, sheet.log_v_max - sheet.log_top_line);
    if (step == 0)
        return;
    sheet.log_top_line += step;
    // Guards the division below, since log_v_max can be 0.
    if (sheet.log_v_max != 0) {
        ScrollWindow(window, 0, -step * sheet.context->system_font_cell.cy, nullptr, nullptr);
        SetScrollPos(window, SB_VERT, sheet.log_top_line * 100 / sheet.log_v_max, true);
    }
    UpdateWindow(window);
}

// The sheet comes in with WM_CREATE and is kept as a window property, from which later messages
// fetch it. The window holds only a pointer, so the sheet has to outlive it.
LRESULT PDT_LOGPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the lookup below, which cannot find a sheet until this branch has stored
    // it.
    if (message == WM_CREATE) {
        auto* sheet = static_cast<PdtSheet*>(from_lparam<CREATESTRUCT>(lParam)->lpCreateParams);
        SetProp(window, "KVLOG30", to_lparam(sheet));
        sheet->log_window = window;
        return 0;
    }
    PdtSheet* sheet = sheet_of(window);
    if (!sheet)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        RemoveProp(window, "KVLOG30");
        // WM_CLOSE has already cleared the handle by the time it destroys the window, so this
        // matters when the window is destroyed without WM_CLOSE, as happens along with its parent.
        // In that case log_on stays as it was.
        if (sheet->log_window == window)
            sheet->log_window = {};
        return 0;
    // A new size sends the view back to the first line and column before the scroll ranges are
    // worked out again.
    case WM_SIZE:
        sheet->log_window_width = LOWORD(lParam);
        sheet->log_window_height = HIWORD(lParam);
        sheet->log_top_line = 0;
        sheet->log_left_column = 0;
        pdt_update_log_scroll_ranges(*sheet, window);
        break;
    case WM_PAINT:
        paint_log(*sheet, window);
        return 0;
    case WM_CLOSE:
        // Cleared before DestroyWindow, so the sheet already counts as having no log window while
        // the destruction messages run.
        sheet->log_window = {};
        sheet->log_top_line = 0;
        sheet->log_left_column = 0;
        sheet->log_on = false; // closing the log stops logging
        DestroyWindow(window);
        return 0;
    // A click does not give a child window the focus by itself, and without the focus no
    // WM_KEYDOWN would arrive for scrolling by key.
    case WM_MOUSEACTIVATE:
        SetFocus(window);
        return 0;
    case WM_KEYDOWN:
        pdt_scroll_by_key(static_cast<int>(wParam), window);
        return 0;
    case WM_HSCROLL:
        scroll_horizontally(*sheet, window, static_cast<int>(wParam), LOWORD(lParam));
        return 0;
    case WM_VSCROLL:
        scroll_vertically(*sheet, window, static_cast<int>(wParam), LOWORD(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Keeps a file that already exists, so logging that is stopped and started again goes on with the
// same one. On failure the name stays empty, which the rest of the code takes as having no log.
bool create_log_file(PdtSheet& sheet, HWND owner)
{
    if (!sheet.log_file_name.empty())
        return true;
    std::optional<std::string> created = PDX_CREATELOGFILE();
    if (!created) {
        pdt_database_error(owner, "The activity log file could not be created.");
        return false;
    }
    sheet.log_file_name = std::move(*created);
    return true;
}

} // namespace

void pdt_register_log_class()
{
    WNDCLASS window_class;
    // Any change of size repaints the whole window, which suits WM_SIZE moving the view back to
    // its start.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = PDT_LOGPROC;
    window_class.hInstance = pdt_module();
    window_class.hCursor = LoadCursor({}, IDC_ARROW);
    window_class.hIcon = LoadIcon(pdt_module(), "pdtlog");
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszClassName = std::string(log_class);
    RegisterClass(window_class); // already there from an earlier sheet
}

void pdt_show_log_window(PdtSheet& sheet, HWND workspace)
{
    const SIZE cell = sheet.context->system_font_cell;
    const RECT client = GetClientRect(workspace);
    // Wide enough for 61 cells and the borders, but leaving at least 20 cells of the workspace
    // free. With cells of 8 pixels and a workspace 600 wide, the limit is 600 - 160 = 440, less
    // than the 488 that the cells alone would take.
    const int width = std::min(
        61 * cell.cx + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXVSCROLL), client.right - 20 * cell.cx);
    const int height = std::min(
        7 * cell.cy + cell.cx + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYHSCROLL), client.bottom * 4 / 5);
    // The sheet passed last reaches WM_CREATE as lpCreateParams, and that handler sets log_window,
    // so it is not set here. The position puts the window in the lower right corner of the
    // workspace.
    const HWND window = CreateWindow(log_class, log_caption,
        WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VSCROLL | WS_HSCROLL,
        client.right - width, client.bottom - height, width, height, workspace, child_id(0), pdt_module(), &sheet);
    if (!window)
        return;
    ShowWindow(window, SW_SHOWMINIMIZED);
    UpdateWindow(window);
    BringWindowToTop(window);
    // Has the caption drawn as active, which the system does not do by itself for a child window.
    SendMessage(window, WM_NCACTIVATE, 1);
}

void pdt_display_log(PdtSheet& sheet, HWND workspace)
{
    if (sheet.log_window)
        return;
    if (log_lines(sheet) == 0)
        sheet.log_width = 60 * sheet.context->system_font_cell.cx;
    pdt_show_log_window(sheet, workspace);
}

// Starting creates the file if needed and asks for the window by a posted command. Stopping closes
// the window through WM_CLOSE, which also resets the scroll position; without a window only the
// flag changes.
void pdt_start_stop_log(PdtSheet& sheet, HWND workspace)
{
    sheet.log_on = !sheet.log_on;
    if (sheet.log_on) {
        create_log_file(sheet, workspace);
        PostMessage(workspace, WM_COMMAND, pdt_command_display_log);
    } else if (sheet.log_window) {
        PostMessage(sheet.log_window, WM_CLOSE);
    }
}

// With no window open, this asks the workspace to display the log instead, so a refresh can bring
// the window up.
void pdt_refresh_log_window(PdtSheet& sheet, HWND workspace, bool erase)
{
    if (sheet.log_window) {
        pdt_update_log_scroll_ranges(sheet, sheet.log_window);
        InvalidateRect(sheet.log_window, nullptr, erase);
        UpdateWindow(sheet.log_window);
    } else {
        PostMessage(workspace, WM_COMMAND, pdt_command_display_log);
    }
}

// Collects the whole text in memory and writes it once at the end, so every earlier failure
// returns without touching the target file.
bool pdt_write_log_file(PdtSheet& sheet, std::string_view file)
{
    File log = PDX_OPENLOGFILE(sheet.log_file_name);
    if (!log)
        return false;
    const std::int32_t length = PDX_FILELENGTH(log);
    log.seek(0, SeekFrom::start);
    std::string text;
    // Takes whole lines only: a length of 300 gives the lines at 0 and 120 and ignores the last 60
    // bytes.
    for (std::int32_t at = 0; at + line_bytes <= length; at += line_bytes) {
        std::string line = log.read(line_bytes).value_or(std::string());
        // This check also ensures that the line is not empty when its last character is looked at
        // below.
        if (line.size() < static_cast<std::size_t>(line_bytes))
            return false;
        // A line filled to its end goes on in the next: it is not broken there, so that no name or literal is.
        if (line.back() != ' ' && at + 2 * line_bytes <= length) {
            // A full line of 120 characters followed by one of 30 comes out as a single line of
            // 150. The last line of the log has nothing to go on into, so it gets its line end
            // even when it is full.
            text += line;
            continue;
        }
        const std::size_t last = line.find_last_not_of(' ');
        // A line of "abc" and 117 blanks is cut to 3 characters; one made of blanks alone keeps a
        // single blank.
        line.resize(last == std::string::npos ? 1 : last + 1);
        text += line;
        text += "\r\n";
    }
    // Replaced whole, so that a failure leaves the file that was there.
    return write_text_file(file, text);
}

// Returns 1 only when the file was written. A cancelled dialog and a failed write both give 0, and
// only the failure shows a message.
int pdt_save_log_as(PdtSheet& sheet, HWND owner)
{
    OPENFILENAME request;
    request.hwndOwner = owner;
    request.lpstrFilter = {{"*.sql", "*.sql"}};
    request.lpstrTitle = "Save the log";
    request.lpstrDefExt = "SQL";
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT;
    if (!GetSaveFileName(request))
        return 0;
    const WaitCursor waiting;
    if (!pdt_write_log_file(sheet, request.lpstrFile)) {
        pdt_database_error(owner, "The log could not be saved in " + request.lpstrFile + ".");
        return 0;
    }
    return 1;
}

// Empties the log but keeps its name, so it remains the sheet's log. The window is erased as it is
// repainted, because paint_log draws existing lines only and would leave the old text standing.
void pdt_clear_log(PdtSheet& sheet)
{
    if (sheet.log_file_name.empty())
        return;
    PDX_CLEARLOGFILE(sheet.log_file_name);
    if (sheet.log_window) {
        pdt_update_log_scroll_ranges(sheet, sheet.log_window);
        InvalidateRect(sheet.log_window, nullptr, true);
        UpdateWindow(sheet.log_window);
    }
}

// True means that closing may go on. Cancel, a cancelled file dialog and a failed save all return
// false, so the log is not lost by a slip. Answering No lets the close go on and leaves
// log_not_saved set.
bool pdt_log_close_question(PdtSheet& sheet, HWND workspace)
{
    // The file is opened to count its lines only when the two cheaper tests have not settled the
    // matter.
    if (!sheet.log_not_saved || sheet.log_file_name.empty() || log_lines(sheet) == 0)
        return true;
    const int answer =
        MessageBox(sheet.context->frame, "Save activity log?", "Database", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        if (pdt_save_log_as(sheet, workspace) == 0)
            return false;
        sheet.log_not_saved = false;
    }
    return true;
}

} // namespace kv
