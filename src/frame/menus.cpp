// The frame's menus: its own bar while no sheet is open, and the Window and Help menus that every
// sheet's bar gets as well. The painters' items come from the registry.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"

#include "platform/gdi/text_out.h"
#include "platform/user/menu.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kv {
namespace {

// Builds menus from templates and from the registered painter buttons. One path makes the frame's
// whole bar; the other fits Window and Help into a bar that a sheet already has. Both make new
// popups on each call, so no two bars share one, and both hand the Window popup back to the
// caller, through a reference or as the result.
std::vector<MenuTemplate> window_items()
{
    // The first item of the Toolbars submenu also picks its status text: sys_command_painter_bar
    // is 1105, so the string is 20000 + 1105 = 21105. Putting another item first changes that
    // number.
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
        {}, {"Cl&ose All", sys_command_close_all}};
}

std::vector<MenuTemplate> help_items()
{
    return {{"&Contents\tF1", sys_command_help_contents}, {}, {"&About Korvane...", sys_command_help_about}};
}

// The bar's labels are short ("Appl", "UserObj"); the File menu names these painters in full.
std::string painter_name(const SysPainterButton& button)
{
    static constexpr std::pair<int, std::string_view> full_names[] = {
        {sys_painter_application, "Application"},
        {sys_painter_structure, "Structure"},
        {sys_painter_user_object, "User Object"},
    };
    for (const auto& [command, name] : full_names) {
        if (command == button.command)
            return std::string(name);
    }
    return button.label;
}

// "&Name...", with the first letter of the name that no other item of the menu has taken.
std::string with_own_mnemonic(std::string_view name, std::string& taken)
{
    // With "rdvix" taken, "Report" skips its r and becomes "R&eport...", and e is then taken for
    // the names that follow. The order of the buttons thus decides who gets a letter.
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[at])));
        if (!std::isalpha(static_cast<unsigned char>(letter)) || taken.find(letter) != std::string::npos)
            continue;
        taken += letter;
        return std::string(name.substr(0, at)) + "&" + std::string(name.substr(at)) + "...";
    }
    // Every letter is taken, so the item goes without a mnemonic.
    return std::string(name) + "...";
}

HMENU popup_of(const std::vector<MenuTemplate>& items)
{
    const HMENU holder = LoadMenuIndirect({{"", 0, 0, items}});
    const HMENU popup = GetSubMenu(holder, 0);
    // DestroyMenu also destroys the submenus still attached, so the popup must be detached first
    // or the handle returned would be dead.
    RemoveMenu(holder, 0, MF_BYPOSITION);
    DestroyMenu(holder);
    return popup;
}

} // namespace

HMENU sys_make_frame_bar(HMENU& window_menu)
{
    const HMENU file = CreatePopupMenu();
    // These letters must match the marked ones in the fixed items below; when such a label
    // changes, change this string too.
    std::string taken = "rdvix"; // Run, Debug, Vigor Panel, Printer Setup, Exit
    for (const SysPainterButton& button : sys_painter_buttons())
        AppendMenu(file, MF_STRING, button.command, with_own_mnemonic(painter_name(button), taken));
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
    // From here the bar owns the popup and destroys it with itself; the caller's handle is good
    // only as long as the bar.
    AppendMenu(bar, MF_POPUP, window_menu, "&Window");
    AppendMenu(bar, MF_POPUP, popup_of(help_items()), "&Help");
    return bar;
}

HMENU sys_merge_frame_menus(HMENU bar, int position)
{
    const int count = GetMenuItemCount(bar);
    // A value equal to the count means that the bar has no Help menu.
    int help_at = count;
    for (int item = 0; item < count; ++item) {
        if (without_prefix(GetMenuString(bar, item, MF_BYPOSITION)) == "Help")
            help_at = item;
    }
    // Window never lands behind Help: in a bar of File, Edit and Help, position 5 becomes 2, and a
    // negative one becomes 0.
    const int window_at = std::clamp(position, 0, help_at);
    const HMENU window_menu = popup_of(window_items());
    InsertMenu(bar, window_at, MF_BYPOSITION | MF_POPUP, window_menu, "&Window");
    // The count was taken before Window went in, so this test still tells whether Help was found.
    if (help_at == count)
        AppendMenu(bar, MF_POPUP, popup_of(help_items()), "&Help");
    return window_menu;
}

} // namespace kv
