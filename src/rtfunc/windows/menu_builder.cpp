#include "rtfunc/windows/menu_builder.h"

#include "interp/runtime.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view separator_text = "-";

// A shortcut is a virtual key plus any of these.
constexpr std::uint16_t shortcut_key_mask = 0x00FF;
constexpr std::pair<std::uint16_t, std::uint8_t> shortcut_modifiers[] = {{256, FCONTROL}, {512, FALT}, {1024, FSHIFT}};

class MenuBuilder {
public:
    MenuBuilder(ObContext& context, FnBuiltMenu& built, int first_command)
        : context_(context)
        , built_(built)
        , next_command_(first_command)
    {
    }

    // With no menu the items only get their entries.
    void add_items(HMENU menu, const std::vector<ObInstanceRef>& items)
    {
        for (const ObInstanceRef item : items) {
            // A script can put an item among its own sub-items.
            if (std::ranges::count(ancestors_, item) == 0)
                add_item(menu, item);
        }
    }

private:
    void add_item(HMENU menu, ObInstanceRef item)
    {
        FnMenuEntry entry{.item = item,
            .window = built_.window,
            .menu = menu,
            .top_level = !built_.is_pop_up && ancestors_.empty(),
            .info = FN_FIELDGETMN(context_, item)};
        const FnMenuItemInfo& info = entry.info;
        const HMENU shown_in = info.visible ? menu : HMENU{};
        if (!info.sub_items.empty()) {
            entry.drop_down = shown_in ? CreatePopupMenu() : HMENU{};
            ancestors_.push_back(item);
            add_items(entry.drop_down, info.sub_items);
            ancestors_.pop_back();
            AppendMenu(shown_in, fn_menu_flags(info), entry.drop_down, info.text);
        } else if (!entry.top_level && info.text == separator_text) {
            AppendMenu(shown_in, MF_SEPARATOR);
        } else {
            entry.command = next_command_++;
            AppendMenu(shown_in, fn_menu_flags(info), entry.command, info.text);
        }
        built_.entries.push_back(std::make_shared<FnMenuEntry>(std::move(entry)));
    }

    ObContext& context_;
    FnBuiltMenu& built_;
    int next_command_;
    std::vector<ObInstanceRef> ancestors_;
};

FnBuiltMenuRef build(RtContext& run, ObInstanceRef root, FnBuiltMenu menu, int first_command)
{
    if (!menu.handle)
        return nullptr;
    MenuBuilder(run.ob_context, menu, first_command)
        .add_items(menu.handle, ObjectFields(run.ob_context, root).objects(sys::menu::Item));
    auto built = std::make_shared<FnBuiltMenu>(std::move(menu));
    if (built->window)
        fn_register_menu(run, built);
    return built;
}

ACCEL accelerator_of(const FnMenuEntry& entry)
{
    ACCEL accelerator{FVIRTKEY | FNOINVERT, LOWORD(entry.info.shortcut & shortcut_key_mask), LOWORD(entry.command)};
    for (const auto& [bit, modifier] : shortcut_modifiers) {
        if (entry.info.shortcut & bit)
            accelerator.fVirt |= modifier;
    }
    return accelerator;
}

} // namespace

FnMenuItemInfo FN_FIELDGETMN(ObContext& context, ObInstanceRef item)
{
    const ObjectFields fields(context, item);
    return {
        .text = fields.text(sys::menu::Text),
        .visible = fields.flag(sys::menu::Visible),
        .enabled = fields.flag(sys::menu::Enabled),
        .checked = fields.flag(sys::menu::Checked),
        .shortcut = LOWORD(fields.number(sys::menu::Shortcut)),
        .sub_items = fields.objects(sys::menu::Item),
    };
}

unsigned fn_menu_flags(const FnMenuItemInfo& info)
{
    return (info.enabled ? MF_ENABLED : MF_GRAYED) | (info.checked ? MF_CHECKED : MF_UNCHECKED)
        | (info.sub_items.empty() ? MF_STRING : MF_POPUP);
}

HMENU FN_MENUBARCREATE(RtContext& run, ObInstanceRef menu, HWND window)
{
    const int first_command = run.window_context ? fn_first_bar_command(run) : fn_lowest_menu_command;
    const FnBuiltMenuRef bar = build(run, menu, {.window = window, .handle = CreateMenu()}, first_command);
    return bar ? bar->handle : HMENU{};
}

FnBuiltMenuRef fn_build_pop_up_menu(RtContext& run, ObInstanceRef item, HWND window)
{
    if (!ObjectFields(run.ob_context, item).flag(sys::menu::Visible))
        return nullptr;
    return build(
        run, item, {.window = window, .handle = CreatePopupMenu(), .is_pop_up = true}, fn_first_pop_up_command(run));
}

HACCEL fn_build_accelerators(const FnBuiltMenu& bar)
{
    std::vector<ACCEL> table;
    for (const FnMenuEntryRef& entry : bar.entries) {
        if (entry->command != 0 && (entry->info.shortcut & shortcut_key_mask) != 0)
            table.push_back(accelerator_of(*entry));
    }
    return table.empty() ? HACCEL{} : CreateAcceleratorTable(table);
}

} // namespace kv
