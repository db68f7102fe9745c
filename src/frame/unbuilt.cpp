// The frame's services that this build does not have yet. Each says so on standard error and fails.
#include "frame/frame.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include <cstdio>

namespace kv {
namespace {

template <typename Result = int>
Result unavailable(const char* name, Result failure = {})
{
    std::fprintf(stderr, "korvane: the environment's frame cannot do %s yet\n", name);
    return failure;
}

} // namespace

HWND SYS_CREATE_SHEET(SysPainterContext&, const SysSheetDescription&)
{
    return unavailable<HWND>("SYS_CREATE_SHEET");
}

HWND SYS_CREATE_SHEET_ARGS(SysPainterContext&, std::string_view, int, int, int,
    std::function<std::unique_ptr<SysSheetData>()>, SysSheetProcedure, HINSTANCE)
{
    return unavailable<HWND>("SYS_CREATE_SHEET_ARGS");
}

HWND SYS_CREATE_TOGGLE_SHEET(SysPainterContext&, HWND, const SysSheetDescription&)
{
    return unavailable<HWND>("SYS_CREATE_TOGGLE_SHEET");
}

SysSheetData* SYS_GET_SHEET_DATA(const SysPainterContext*, HWND)
{
    return unavailable<SysSheetData*>("SYS_GET_SHEET_DATA", nullptr);
}

HWND sys_sheet_of(HWND)
{
    return unavailable<HWND>("sys_sheet_of");
}

HMENU SYS_GET_SHEET_MENU(const SysPainterContext&, HWND)
{
    return unavailable<HMENU>("SYS_GET_SHEET_MENU");
}

bool SYS_SET_SHEET_MENU(SysPainterContext&, HWND, HINSTANCE, int)
{
    return unavailable("SYS_SET_SHEET_MENU", false);
}

void SYS_SET_SHEET_PAINTER_ID(SysPainterContext&, HWND, int)
{
    unavailable("SYS_SET_SHEET_PAINTER_ID");
}

int sys_sheet_painter_id(HWND)
{
    return unavailable("sys_sheet_painter_id");
}

bool SYS_IS_SHEET_ACTIVE(HWND)
{
    return unavailable("SYS_IS_SHEET_ACTIVE", false);
}

void SYS_POST_SHEET_COMMAND(SysPainterContext&, HWND, int)
{
    unavailable("SYS_POST_SHEET_COMMAND");
}

LRESULT SYS_SEND_FRAME_MESSAGE(SysPainterContext&, unsigned, WPARAM, LPARAM)
{
    return unavailable<LRESULT>("SYS_SEND_FRAME_MESSAGE");
}

void SYS_LINK_CALLER_SHEET(SysPainterContext&, HWND, HWND)
{
    unavailable("SYS_LINK_CALLER_SHEET");
}

void SYS_RESUME_SHEET(SysPainterContext&, HWND)
{
    unavailable("SYS_RESUME_SHEET");
}

void SYS_RESET_TOOLBAR(SysPainterContext&, HWND)
{
    unavailable("SYS_RESET_TOOLBAR");
}

void SYS_REPLACE_TOOLBAR_COMMAND(SysPainterContext&, HWND, int, int)
{
    unavailable("SYS_REPLACE_TOOLBAR_COMMAND");
}

int SYS_GET_TOOLBAR_BUTTON_STATE(SysPainterContext&, HWND, int)
{
    return unavailable("SYS_GET_TOOLBAR_BUTTON_STATE", -1);
}

void SYS_SET_TOOLBAR_BUTTON_STATE(SysPainterContext&, HWND, int, int)
{
    unavailable("SYS_SET_TOOLBAR_BUTTON_STATE");
}

void sys_refresh_painter_toolbar(SysPainterContext&)
{
    unavailable("sys_refresh_painter_toolbar");
}

HWND SYS_GET_STYLEBAR_CONTROL(SysPainterContext&, HWND, int)
{
    return unavailable<HWND>("SYS_GET_STYLEBAR_CONTROL");
}

int SYS_GET_STYLEBAR_PLACEMENT(SysPainterContext&, HWND, int)
{
    return unavailable("SYS_GET_STYLEBAR_PLACEMENT");
}

void SYS_SET_STYLEBAR_BUTTON(SysPainterContext&, HWND, int, int)
{
    unavailable("SYS_SET_STYLEBAR_BUTTON");
}

HWND SYS_GET_COLORBAR_WINDOW(SysPainterContext&, HWND)
{
    return unavailable<HWND>("SYS_GET_COLORBAR_WINDOW");
}

int SYS_GET_COLORBAR_PLACEMENT(SysPainterContext&, HWND)
{
    return unavailable("SYS_GET_COLORBAR_PLACEMENT", -1);
}

void SYS_SET_COLORBAR_PLACEMENT(SysPainterContext&, HWND, int)
{
    unavailable("SYS_SET_COLORBAR_PLACEMENT");
}

void SYS_INIT_DIALOG(const SysPainterContext*, HWND)
{
    unavailable("SYS_INIT_DIALOG");
}

void SYS_SET_STATUS_TEXT(const SysPainterContext*, HINSTANCE, int, int, SysTextArgs)
{
    unavailable("SYS_SET_STATUS_TEXT");
}

std::string sys_status_text(const SysPainterContext&)
{
    return unavailable<std::string>("sys_status_text");
}

void SYS_SHOW_COMPILE_ERRORS(SysPainterContext&, HWND)
{
    unavailable("SYS_SHOW_COMPILE_ERRORS");
}

void SYS_SHOW_LINK_ERRORS(SysPainterContext&, HWND)
{
    unavailable("SYS_SHOW_LINK_ERRORS");
}

void sys_show_error_list(SysPainterContext&, HWND, std::string_view, const std::vector<std::string>&)
{
    unavailable("sys_show_error_list");
}

int SYS_FILE_OPEN_DIALOG(const SysPainterContext*, HWND, std::string_view, std::string_view, std::string&)
{
    return unavailable("SYS_FILE_OPEN_DIALOG");
}

int SYS_FILE_SAVE_DIALOG(
    const SysPainterContext*, HWND, std::string_view, std::string_view, std::string_view, std::string&)
{
    return unavailable("SYS_FILE_SAVE_DIALOG");
}

HFONT SYS_GET_FONT(const SysPainterContext&, int)
{
    return unavailable<HFONT>("SYS_GET_FONT");
}

HFONT SYS_GET_LIST_FONT(const SysPainterContext&)
{
    return unavailable<HFONT>("SYS_GET_LIST_FONT");
}

void SYS_DRAW_BITMAP(const SysPainterContext*, HWND, int, int, HINSTANCE, std::string_view, HBITMAP, HDC)
{
    unavailable("SYS_DRAW_BITMAP");
}

void SYS_MAP_BITMAP_COLOR(const SysPainterContext*, HBITMAP, int, int)
{
    unavailable("SYS_MAP_BITMAP_COLOR");
}

std::string sys_profile_get_secret(const SysPainterContext*, std::string_view, std::string_view)
{
    return unavailable<std::string>("sys_profile_get_secret");
}

bool sys_profile_set_secret(const SysPainterContext*, std::string_view, std::string_view, std::string_view)
{
    return unavailable("sys_profile_set_secret", false);
}

void KV_HelpForDialog(const SysPainterContext*, HINSTANCE, int)
{
    unavailable("KV_HelpForDialog");
}

void SYS_HELP_COMMAND(const SysPainterContext*, unsigned, std::string_view)
{
    unavailable("SYS_HELP_COMMAND");
}

std::string sys_help_page(std::string_view)
{
    return unavailable<std::string>("sys_help_page");
}

bool SYS_RUN_APPLICATION(SysPainterContext&, SysRunMode)
{
    return unavailable("SYS_RUN_APPLICATION", false);
}

void SYS_SET_CURRENT_APPLICATION(SysPainterContext&, std::string_view, std::string_view)
{
    unavailable("SYS_SET_CURRENT_APPLICATION");
}

std::unique_ptr<SysPainterContext> sys_open_environment(const SysStartOptions&)
{
    return unavailable<std::unique_ptr<SysPainterContext>>("sys_open_environment", nullptr);
}

int sys_run_environment(SysPainterContext&)
{
    return unavailable("sys_run_environment", 1);
}

int sys_start_environment(const SysStartOptions&)
{
    return unavailable("sys_start_environment", 1);
}

} // namespace kv
