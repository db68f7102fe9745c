/*
 * Answers queries about the look of the system and passes help requests on. Colours live in one
 * table that is shared by the whole program: a change is stored there, broadcast to the windows
 * and followed by repainting, while the matching brush is renewed only when somebody next asks for
 * it. Metrics come from the display if they concern the screen and from a constant table
 * otherwise. A help request goes first to the server that the program may have installed, and then
 * to the desktop's opener as a plain file.
 */
#include "platform/user/system.h"

#include "platform/display/display.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"
#include "platform/user/metrics.h"
#include "platform/user/update.h"

#include <filesystem>

namespace kv {

using namespace user;

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF silver = RGB(192, 192, 192);
constexpr COLORREF grey = RGB(128, 128, 128);
constexpr COLORREF navy = RGB(0, 0, 128);

struct SystemColor {
    COLORREF color;
    HBRUSH brush = {};
};

// The position of an entry is its COLOR_ constant, so the order must follow the header: index 5 is
// COLOR_WINDOW, white. The table is writable because SetSysColor changes entries in place.
constinit SystemColor system_colors[] = {
    {RGB(224, 224, 224)}, // COLOR_SCROLLBAR
    {RGB(0, 128, 128)},   // COLOR_BACKGROUND
    {navy},               // COLOR_ACTIVECAPTION
    {grey},               // COLOR_INACTIVECAPTION
    {silver},             // COLOR_MENU
    {white},              // COLOR_WINDOW
    {black},              // COLOR_WINDOWFRAME
    {black},              // COLOR_MENUTEXT
    {black},              // COLOR_WINDOWTEXT
    {white},              // COLOR_CAPTIONTEXT
    {silver},             // COLOR_ACTIVEBORDER
    {silver},             // COLOR_INACTIVEBORDER
    {grey},               // COLOR_APPWORKSPACE
    {navy},               // COLOR_HIGHLIGHT
    {white},              // COLOR_HIGHLIGHTTEXT
    {silver},             // COLOR_BTNFACE
    {grey},               // COLOR_BTNSHADOW
    {grey},               // COLOR_GRAYTEXT
    {black},              // COLOR_BTNTEXT
    {RGB(224, 224, 224)}, // COLOR_INACTIVECAPTIONTEXT
    {white},              // COLOR_BTNHIGHLIGHT
};

// Room for the frame on both sides and for five caption buttons between them.
constexpr int least_window_width = 2 * frame_width + 5 * caption_button_size;
constexpr int least_window_height = 2 * frame_width + caption_height;

// Pairs of index and value, searched in order, so a metric that is missing here reads as 0.
constexpr std::pair<int, int> fixed_metrics[] = {
    {SM_CXVSCROLL, scroll_bar_width},
    {SM_CYHSCROLL, scroll_bar_width},
    {SM_CYVSCROLL, scroll_bar_width},
    {SM_CXHSCROLL, scroll_bar_width},
    {SM_CYVTHUMB, scroll_bar_width},
    {SM_CXHTHUMB, scroll_bar_width},
    {SM_CYCAPTION, caption_height + line_width},
    {SM_CXBORDER, line_width},
    {SM_CYBORDER, line_width},
    {SM_CXDLGFRAME, frame_width},
    {SM_CYDLGFRAME, frame_width},
    {SM_CXFRAME, frame_width},
    {SM_CYFRAME, frame_width},
    {SM_CXICON, icon_size},
    {SM_CYICON, icon_size},
    {SM_CXCURSOR, icon_size},
    {SM_CYCURSOR, icon_size},
    {SM_CYMENU, menu_row_height},
    {SM_MOUSEPRESENT, 1},
    {SM_CXSIZE, caption_button_size},
    {SM_CYSIZE, caption_button_size},
    {SM_CXMIN, least_window_width},
    {SM_CYMIN, least_window_height},
    {SM_CXMINTRACK, least_window_width},
    {SM_CYMINTRACK, least_window_height},
    {SM_CXDOUBLECLK, 8},
    {SM_CYDOUBLECLK, 8},
    {SM_CXICONSPACING, 96},
    {SM_CYICONSPACING, 56},
};

// Gives null for an index outside 0 to 20, which callers must check. The pointer goes into the
// static table and stays valid.
SystemColor* find_color(int index)
{
    return index >= 0 && index < std::ssize(system_colors) ? &system_colors[index] : nullptr;
}

} // namespace

COLORREF GetSysColor(int index)
{
    const SystemColor* entry = find_color(index);
    return entry ? entry->color : black;
}

// The brush is cached in the entry, so repeated calls give the same handle until the colour
// changes. An unknown index gives an empty handle.
HBRUSH GetSysColorBrush(int index)
{
    SystemColor* entry = find_color(index);
    if (!entry)
        return {};
    // SetSysColor leaves the brush alone; the comparison of colours notices the change here. A new
    // brush is also made if GetObject cannot describe the stored one.
    if (LOGBRUSH existing; !GetObject(entry->brush, existing) || existing.lbColor != entry->color)
        entry->brush = CreateSolidBrush(entry->color);
    return entry->brush;
}

void SetSysColor(int index, COLORREF color)
{
    SystemColor* entry = find_color(index);
    if (!entry)
        return;
    // The colour must be stored before the broadcast, so that a window that handles
    // WM_SYSCOLORCHANGE by calling GetSysColor reads the new value.
    entry->color = color;
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE);
    for (const WindowRef& window : desktop().children)
        invalidate_whole(*window);
}

int GetSystemMetrics(int index)
{
    if (index == SM_CXSCREEN || index == SM_CXFULLSCREEN)
        return display().screen_size().cx;
    // The full-screen height leaves out one caption: on a screen 480 high with a caption of 18 it
    // would be 462. The width loses nothing.
    if (index == SM_CYSCREEN || index == SM_CYFULLSCREEN)
        return display().screen_size().cy - (index == SM_CYFULLSCREEN ? caption_height : 0);
    for (const auto& [metric, value] : fixed_metrics) {
        if (metric == index)
            return value;
    }
    return 0;
}

// The type is ignored, so every kind of beep sounds the same.
void MessageBeep(unsigned)
{
    display().beep();
}

namespace {
WinHelpServer& help_server()
{
    // Made on first use, so a server can be installed even while other static objects are still
    // being initialised.
    static WinHelpServer server;
    return server;
}
} // namespace

void set_winhelp_server(WinHelpServer server)
{
    help_server() = std::move(server);
}

bool WinHelp(HWND window, std::string_view file, unsigned command, LPARAM data)
{
    // The server is asked before anything else, HELP_QUIT included, and may decline by returning
    // false.
    if (const WinHelpServer& server = help_server(); server && server(window, file, command, data))
        return true;
    if (command == HELP_QUIT)
        return true; // the viewer is the desktop's, and the user closes it
    // An absolute path cannot be mistaken for an option or an address.
    const std::string arguments[] = {"xdg-open", native_path(full_path(file))};
    std::error_code error;
    // With an error code, a missing or unreadable path gives false instead of an exception, and
    // nothing is started.
    return std::filesystem::is_regular_file(arguments[1], error) && start_program(arguments) >= exec_started;
}

} // namespace kv
