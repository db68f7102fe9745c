// The frame's menus: its own bar while no sheet is open, and the Window and Help menus that every
// sheet's bar gets as well. The painters' items come from the registry.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"

#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"

#include <algorithm>

namespace kv {
namespace {

std::vector<MenuTemplate> window_items()
{
    return {{"&Tile", sys_command_tile}, {"&Layer", sys_command_layer}, {"&Cascade", sys_command_cascade},
        {"&Arrange Icons", sys_command_arrange_icons}, {},
        {"Tool&bars", 0, 0,
            {{"&Painter Bar", sys_command_painter_bar}, {"Painter &Toolbar", sys_command_painter_toolbar}, {},
                {"Style Bar on &Frame", sys_command_stylebar_frame},
                {"Style Bar in P&ainter", sys_command_stylebar_painter},
                {"Style Bar &Hidden", sys_command_stylebar_hidden}, {},
                {"Color Bar on F&rame", sys_command_colorbar_frame},
                {"Color Bar in Pai&nter", sys_command_colorbar_painter},
                {"Color Bar Hi&dden", sys_command_colorbar_hidden}}},
        {}, {"Close A&ll", sys_command_close_all}};
}

std::vector<MenuTemplate> help_items()
{
    return {{"&Contents\tF1", sys_command_help_contents}, {}, {"&About Korvane...", sys_command_help_about}};
}

HMENU popup_of(const std::vector<MenuTemplate>& items)
{
    const HMENU holder = LoadMenuIndirect({{"", 0, 0, items}});
    const HMENU popup = GetSubMenu(holder, 0);
    RemoveMenu(holder, 0, MF_BYPOSITION);
    DestroyMenu(holder);
    return popup;
}

} // namespace

HMENU sys_make_frame_bar(HMENU& window_menu)
{
    const HMENU file = CreatePopupMenu();
    for (const SysPainterButton& button : sys_painter_buttons())
        AppendMenu(file, MF_STRING, button.command, "&" + button.label + "...");
    if (GetMenuItemCount(file) > 0)
        AppendMenu(file, MF_SEPARATOR);
    AppendMenu(file, MF_STRING, sys_command_run, "&Run\tCtrl+R");
    AppendMenu(file, MF_STRING, sys_command_debug, "&Debug\tCtrl+D");
    AppendMenu(file, MF_STRING, sys_command_vigor_panel, "&Vigor Panel...\tCtrl+P");
    AppendMenu(file, MF_SEPARATOR);
    AppendMenu(file, MF_STRING, sys_command_printer_setup, "Pr&inter Setup...");
    AppendMenu(file, MF_SEPARATOR);
    AppendMenu(file, MF_STRING, sys_command_exit, "E&xit Korvane");

    const HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    window_menu = popup_of(window_items());
    AppendMenu(bar, MF_POPUP, window_menu, "&Window");
    AppendMenu(bar, MF_POPUP, popup_of(help_items()), "&Help");
    return bar;
}

HMENU sys_merge_frame_menus(HMENU bar, int position)
{
    const int count = GetMenuItemCount(bar);
    int help_at = count;
    for (int item = 0; item < count; ++item) {
        if (without_prefix(GetMenuString(bar, item, MF_BYPOSITION)) == "Help")
            help_at = item;
    }
    const int window_at = std::clamp(position, 0, help_at);
    const HMENU window_menu = popup_of(window_items());
    InsertMenu(bar, window_at, MF_BYPOSITION | MF_POPUP, window_menu, "&Window");
    if (help_at == count)
        AppendMenu(bar, MF_POPUP, popup_of(help_items()), "&Help");
    return window_menu;
}

} // namespace kv
