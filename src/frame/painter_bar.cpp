// The painter bar's arrangement: its default, how it is kept in the profile, what its buttons are
// called, and what a button of the user's does when it is pressed.
#include "frame/painter_bar.h"

#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kv {
namespace {

constexpr std::string_view items_key = "PainterBarItems";

struct FrameButton {
    int command;
    std::string_view label;
    std::string_view picture;
    std::string_view help;
};

constexpr FrameButton frame_buttons[] = {
    {sys_command_run, "Run", "Run!", "Run the current application"},
    {sys_command_debug, "Debug", "Debug!", "Debug the current application"},
    {sys_command_exit, "Exit", "Exit!", "Exit Korvane"},
};

const FrameButton* frame_button(int command)
{
    const auto found = std::ranges::find(frame_buttons, command, &FrameButton::command);
    return found == std::end(frame_buttons) ? nullptr : found;
}

std::string custom_key(int command)
{
    return "Button" + std::to_string(command);
}

std::optional<int> number_of(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// "2,sum": the kind, then the text, which may hold commas of its own.
std::optional<SysBarItem> stored_custom(const SysPainterContext& context, int command)
{
    const std::string stored = sys_profile_string(&context, "kv", custom_key(command));
    const auto comma = stored.find(',');
    if (comma == std::string::npos || comma + 1 == stored.size())
        return std::nullopt;
    const auto kind = number_of(std::string_view(stored).substr(0, comma));
    if (kind != static_cast<int>(SysCustomButton::Format) && kind != static_cast<int>(SysCustomButton::Function))
        return std::nullopt;
    return SysBarItem{command, static_cast<SysCustomButton>(*kind), stored.substr(comma + 1)};
}

std::optional<SysBarItem> stored_item(const SysPainterContext& context, int command)
{
    if (command == sys_bar_gap || frame_button(command) || sys_find_painter_button(command))
        return SysBarItem{command};
    if (SysBarItem{command}.is_custom())
        return stored_custom(context, command);
    return std::nullopt;
}

} // namespace

std::vector<SysBarItem> sys_default_bar_items()
{
    std::vector<SysBarItem> items;
    for (const SysPainterButton& button : sys_painter_buttons())
        items.push_back({button.command});
    items.push_back({sys_bar_gap});
    items.push_back({sys_command_run});
    items.push_back({sys_command_debug});
    items.push_back({sys_bar_gap});
    items.push_back({sys_command_exit});
    return items;
}

std::vector<SysBarItem> sys_stored_bar_items(const SysPainterContext& context)
{
    const std::string stored = sys_profile_string(&context, "kv", items_key);
    if (stored.empty())
        return sys_default_bar_items();
    std::vector<SysBarItem> items;
    std::istringstream words(stored);
    for (std::string word; words >> word;) {
        const auto command = number_of(word);
        if (!command)
            continue;
        if (auto item = stored_item(context, *command))
            items.push_back(std::move(*item));
    }
    return items;
}

void sys_store_bar_items(const SysPainterContext& context, const std::vector<SysBarItem>& items)
{
    std::string commands;
    for (int command = sys_first_custom_command; command <= sys_last_custom_command; ++command)
        SYS_PROFILE_SET_STRING(&context, "kv", custom_key(command), std::nullopt);
    for (const SysBarItem& item : items) {
        if (!commands.empty())
            commands += ' ';
        commands += std::to_string(item.command);
        if (item.is_custom())
            SYS_PROFILE_SET_STRING(&context, "kv", custom_key(item.command),
                std::to_string(static_cast<int>(item.kind)) + "," + item.text);
    }
    // An empty bar is kept as a single gap, since an empty value means "the default".
    SYS_PROFILE_SET_STRING(&context, "kv", items_key, commands.empty() ? "0" : commands);
}

std::string sys_bar_item_label(const SysBarItem& item)
{
    if (item.is_custom())
        return item.text;
    if (const FrameButton* button = frame_button(item.command))
        return std::string(button->label);
    if (const SysPainterButton* painter = sys_find_painter_button(item.command))
        return painter->label;
    return {};
}

std::string_view sys_bar_item_picture(const SysBarItem& item)
{
    if (item.is_custom())
        return item.kind == SysCustomButton::Function ? "ComputeSum!" : "FormatDollar!";
    if (const FrameButton* button = frame_button(item.command))
        return button->picture;
    if (const SysPainterButton* painter = sys_find_painter_button(item.command))
        return painter->picture;
    return {};
}

std::string sys_bar_item_help(const SysBarItem& item)
{
    if (item.is_custom()) {
        return item.kind == SysCustomButton::Function
            ? sys_format_text("Make %s computed fields of the selected columns", {item.text})
            : sys_format_text("Give the selected columns the format %s", {item.text});
    }
    if (const FrameButton* button = frame_button(item.command))
        return std::string(button->help);
    if (const SysPainterButton* painter = sys_find_painter_button(item.command))
        return painter->help.empty() ? painter->label : painter->help;
    return {};
}

std::optional<int> sys_free_custom_command(const std::vector<SysBarItem>& items)
{
    for (int command = sys_first_custom_command; command <= sys_last_custom_command; ++command) {
        if (std::ranges::find(items, command, &SysBarItem::command) == items.end())
            return command;
    }
    return std::nullopt;
}

bool sys_custom_buttons_apply(const SysPainterContext& context)
{
    const int painter = sys_sheet_painter_id(sys_active_sheet(context));
    return painter == sys_painter_gridform || painter == sys_painter_report;
}

void sys_press_custom_button(SysPainterContext& context, int command)
{
    const auto frame = sys_frame_record(context);
    if (!frame)
        return;
    const auto item = std::ranges::find(frame->bar_items, command, &SysBarItem::command);
    if (item == frame->bar_items.end())
        return;
    if (!sys_custom_buttons_apply(context)) {
        MessageBox(context.frame, "This button works on the selection of the Gridform painter.", "Korvane",
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The text is copied: the sheet may run a dialog, and the bar may change under it.
    const std::string text = item->text;
    SendMessage(
        sys_active_sheet(context), sysm_custom_button, static_cast<WPARAM>(item->kind), to_lparam(text.c_str()));
}

} // namespace kv
