// The frame's services to the painters: dialogs, boxes and the status line, the environment's
// profile, help, files, fonts and pictures, and runs of the current application.
//
// Texts are taken by string id from the module that a painter names, and formatted as printf does
// with the arguments given: %s, %c, %d, %i, %u, %x and %ld and their kin, and %%.
#pragma once

#include "frame/context.h"
#include "platform/user/system.h" // the HELP_ commands

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

struct CmErrorEntry;

// The environment's strings.
inline constexpr int sys_string_idle = 150; // the status line's text when nothing is going on
// What the status line says of the bars' pop-up items, one string for each kind of item: a bar, a side to dock
// on, Customize and Show Text, in the order of FnToolbarMenuSelection after None.
inline constexpr int sys_string_bar_popup = 150;

// One argument of a formatted text.
struct SysTextArg {
    SysTextArg(std::string_view text)
        : value(std::string(text))
    {
    }
    SysTextArg(const char* text)
        : value(std::string(text ? text : ""))
    {
    }
    SysTextArg(const std::string& text)
        : value(text)
    {
    }
    SysTextArg(long long number)
        : value(number)
    {
    }
    SysTextArg(long number)
        : value(static_cast<long long>(number))
    {
    }
    SysTextArg(int number)
        : value(static_cast<long long>(number))
    {
    }
    SysTextArg(unsigned number)
        : value(static_cast<long long>(number))
    {
    }

    std::variant<std::string, long long> value;
};
using SysTextArgs = std::initializer_list<SysTextArg>;

// printf's way with a pattern; a conversion without its argument comes out empty.
std::string sys_format_text(std::string_view pattern, SysTextArgs arguments = {});
// The module's string `id`, formatted.
std::string sys_load_text(HINSTANCE module, int id, SysTextArgs arguments = {});

// Dialogs
// At WM_INITDIALOG: places the dialog over its owner, or over the frame, and inside the screen.
void SYS_INIT_DIALOG(const SysPainterContext* context, HWND dialog);
// MessageBox with the module's string `id` formatted with the arguments. An empty caption is the
// frame's title. Answers IDOK, IDYES, IDNO and the like.
int SYS_MESSAGE_BOX(const SysPainterContext* context, HWND owner, std::string_view caption, unsigned style,
    HINSTANCE module, int id, SysTextArgs arguments = {});
// The status line shows the module's string `id`, formatted; id 150 of the environment's module
// brings back the idle text.
void SYS_SET_STATUS_TEXT(
    const SysPainterContext* context, HINSTANCE module, int id, int unused = 0, SysTextArgs arguments = {});
// The text that the status line shows now.
std::string sys_status_text(const SysPainterContext& context);

// Compile and link messages, as a list of "file:line: text" in which choosing a line opens the
// script of that object. They are taken from the context's compiler, before CM_FREE_ERROR_LIST.
void SYS_SHOW_COMPILE_ERRORS(SysPainterContext& context, HWND owner);
// The messages of compiles of library entries rather than of a painter's own text: each under its entry,
// as a build gives them, and Go To opens the entry's object in its painter.
void sys_show_entry_compile_errors(SysPainterContext& context, HWND owner);
void SYS_SHOW_LINK_ERRORS(SysPainterContext& context, HWND owner);
// Link errors that the caller took from a context that is gone, such as that of a run that has ended.
void sys_show_link_errors(SysPainterContext& context, HWND owner, const std::vector<std::string>& errors);
// The same for a list that the caller has.
void sys_show_error_list(
    SysPainterContext& context, HWND owner, std::string_view caption, const std::vector<std::string>& lines);

// Files. Each gives 1 when a file was chosen, and its whole path in `path`. `filter` is pairs of a
// description and a pattern, "Libraries (*.kvl)|*.kvl"; `path` may name the file to start with.
// The save dialog takes a file that exists without asking; each caller asks in its own words.
int SYS_FILE_OPEN_DIALOG(
    const SysPainterContext* context, HWND owner, std::string_view title, std::string_view filter, std::string& path);
int SYS_FILE_SAVE_DIALOG(const SysPainterContext* context, HWND owner, std::string_view title, std::string_view filter,
    std::string_view extension, std::string& path);
// The path of a file in the environment's own folder, where its help and its data lie.
std::string SYS_GET_HOME_PATH(std::string_view file);

// Fonts and pictures
// A new font of the environment's, number 8 or 13, that the caller deletes; none for another number.
HFONT SYS_GET_FONT(const SysPainterContext& context, int number);
// The font of the environment's lists, which the frame keeps and deletes.
HFONT SYS_GET_LIST_FONT(const SysPainterContext& context);
// Draws `bitmap`, or the bitmap resource `resource` of `module`, at x, y in `dc`, or when there is
// no dc in the window's.
void SYS_DRAW_BITMAP(const SysPainterContext* context, HWND window, int x, int y, HINSTANCE module,
    std::string_view resource, HBITMAP bitmap, HDC dc);
// Every pixel of the bitmap in colour `index` of the 16-colour palette takes the system colour.
void SYS_MAP_BITMAP_COLOR(const SysPainterContext* context, HBITMAP bitmap, int index, int system_color);

// The profile, korvane.ini in the settings folder. Another process or a crash sees either the old
// file or the new one.
// A 16-bit number; `fallback` when it is absent.
int SYS_PROFILE_GET_INT(const SysPainterContext* context, std::string_view section, std::string_view key, int fallback);
// The value's length, and the value in `value`. Without a key: the section's key names, each ended by
// a zero byte.
int SYS_PROFILE_GET_STRING(const SysPainterContext* context, std::string_view section,
    std::optional<std::string_view> key, std::string_view fallback, std::string& value);
std::string sys_profile_string(
    const SysPainterContext* context, std::string_view section, std::string_view key, std::string_view fallback = {});
// Without a text the key goes; without a key, the section.
bool SYS_PROFILE_SET_STRING(const SysPainterContext* context, std::string_view section,
    std::optional<std::string_view> key, std::optional<std::string_view> text);
// Help. The pages are docs/reference/, installed with the program, and open in the desktop's viewer.
// The keyword is string `id` of `module`, and names a page or a section of one.
void KV_HelpForDialog(const SysPainterContext* context, HINSTANCE module, int id);
// The same, for modules that bind the frame by name at run time (the runtime's and the graph engine's
// dialogs): the context is the painter context as a pointer-wide number, and 0 shows nothing. Answers
// 1 when help was shown, else 0.
extern "C" int KV_HelpForDialog(std::intptr_t context, HINSTANCE module, int id);
// WinHelp's commands: HELP_CONTENTS shows the index; HELP_KEY and HELP_PARTIALKEY look up the
// keyword in `data`; HELP_QUIT does nothing.
void SYS_HELP_COMMAND(const SysPainterContext* context, unsigned command, std::string_view data);
// The page that a keyword leads to, with "#section" when it is a part of one; empty when none does.
std::string sys_help_page(std::string_view keyword);
// The name under which the environment's help is asked for through WinHelp, as the preview's Gridform
// dialogs ask for it: the profile's [kv] HelpFile, by default KVHLP030.HLP in the environment's data. No
// such file exists: WinHelp on it is answered with the reference's pages, as SYS_HELP_COMMAND answers.
std::string sys_environment_help_file(const SysPainterContext* context);
bool sys_serve_environment_help(
    const SysPainterContext* context, std::string_view file, unsigned command, std::intptr_t data);

// Runs
// Debug is a run that the debugger's sheet, told by sysm_run_started, follows.
enum class SysRunMode : int { Run = 0, Debug = 1 };
// Asks every sheet (WM_COMMAND sys_command_run or sys_command_debug), compiles what is out of date,
// and runs the current application in the environment. False when a sheet refused, nothing compiled
// or nothing linked; the environment goes on after the application ends, however it ended.
bool SYS_RUN_APPLICATION(SysPainterContext& context, SysRunMode mode);
// The Debug command: brings the debugger's sheet forward, opening it when there is none.
bool sys_open_debugger(SysPainterContext& context);
// Makes the application current, shows its name in the frame's title and its icon, and keeps it in
// the profile.
void SYS_SET_CURRENT_APPLICATION(SysPainterContext& context, std::string_view icon, std::string_view name);

} // namespace kv
