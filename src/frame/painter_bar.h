// The buttons of the painter bar, as the user has arranged them. By default there is one for each
// painter, then Run and Debug, then Exit; the user may take buttons away, put them back in another
// order, add gaps, and make buttons of their own that hand the active Gridform painter a typed display
// format or an aggregate function (message sysm_custom_button).
//
// The arrangement is kept in the profile: [kv] PainterBarItems lists the commands, 0 for a gap, and a
// button of the user's has its own key, Button1150 = "2,sum" (its kind, then its text).
#pragma once

#include "frame/context.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// What a button of the user's hands the Gridform painter: the word of sysm_custom_button.
enum class SysCustomButton : int { Format = 1, Function = 2 };

inline constexpr int sys_first_custom_command = 1150;
inline constexpr int sys_last_custom_command = 1189;
inline constexpr int sys_bar_gap = 0;

struct SysBarItem {
    int command = sys_bar_gap;                      // a painter command, Run, Debug, Exit, a gap, or a custom command
    SysCustomButton kind = SysCustomButton::Format; // of a custom button
    std::string text;                               // of a custom button: "n,#,##0", "sum"

    bool is_custom() const { return command >= sys_first_custom_command && command <= sys_last_custom_command; }
    bool operator==(const SysBarItem&) const = default;
};

// Every painter that is registered, a gap, Run and Debug, a gap, Exit.
std::vector<SysBarItem> sys_default_bar_items();
// As stored; the default when nothing is. A painter that is no longer registered is left out.
std::vector<SysBarItem> sys_stored_bar_items(const SysPainterContext& context);
void sys_store_bar_items(const SysPainterContext& context, const std::vector<SysBarItem>& items);

// What the bar and the customising dialog call a button, its picture and its status text.
std::string sys_bar_item_label(const SysBarItem& item);
std::string_view sys_bar_item_picture(const SysBarItem& item);
std::string sys_bar_item_help(const SysBarItem& item);
// The status text of a button of the text style bar; empty for any other command.
std::string_view sys_style_button_help(int command);

// The first custom command that none of the items has; none when all are taken.
std::optional<int> sys_free_custom_command(const std::vector<SysBarItem>& items);

// The customising dialog: the arrangement after OK, nothing after Cancel.
std::optional<std::vector<SysBarItem>> sys_customize_bar_dialog(
    SysPainterContext& context, HWND owner, std::vector<SysBarItem> items);
// Customising, from the bar's popup menu or a double click on it: the dialog, then the bar as chosen.
void sys_customize_painter_bar(SysPainterContext& context);

// Whether the active sheet takes what the user's buttons hand it.
bool sys_custom_buttons_apply(const SysPainterContext& context);
// A custom button was pressed: hands the active Gridform painter its format or function.
void sys_press_custom_button(SysPainterContext& context, int command);

} // namespace kv
