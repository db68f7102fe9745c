// The registry of painters. It is filled at start-up, before any window opens, and read afterwards.
#include "frame/registry.h"

#include "frame/held_objects.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <map>

namespace kv {
namespace {

// Keeps four kinds of registration in one process-wide object: create entries and text pickers by
// capitalised name, buttons by command number, and a single compile sign-on. The register
// functions write to it and the find functions look things up, answering null or an empty function
// on a miss. Opening a command goes from its number to its button, whose entry name and mode are
// then handed to sys_open_object.
struct Registry {
    std::map<std::string, SysCreateEntry, std::less<>> entries; // by the entry's name in capitals
    std::map<int, SysPainterButton> buttons;
    std::map<std::string, SysTextPicker, std::less<>> pickers;
    SysCompileSignon compile_signon;
};

Registry& registry()
{
    // Built on the first call, so a registration made during static initialisation finds it ready
    // whatever the order of the source files.
    static Registry painters;
    return painters;
}

std::string key_of(std::string_view name)
{
    // Storing and finding both pass through here, so "pw_create" and "PW_CREATE" meet at one key.
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    std::string key(name);
    std::ranges::transform(
        key, key.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return key;
}

} // namespace

void sys_register_painter_entry(SysPainterEntry entry)
{
    // A null entry is dropped and leaves an earlier one in place; a second registration of a name
    // replaces the first.
    if (entry.create)
        registry().entries[key_of(entry.name)] = entry.create;
}

void sys_register_painter_button(SysPainterButton button)
{
    // std::move is only a cast here: the members move in the assignment, after the command has
    // been read as the key.
    registry().buttons[button.command] = std::move(button);
}

SysCreateEntry sys_find_painter_entry(std::string_view name)
{
    const auto& entries = registry().entries;
    const auto found = entries.find(key_of(name));
    return found == entries.end() ? nullptr : found->second;
}

const SysPainterButton* sys_find_painter_button(int command)
{
    const auto& buttons = registry().buttons;
    const auto found = buttons.find(command);
    // Points into the map: later registrations of other commands leave it valid, but clearing the
    // registry does not.
    return found == buttons.end() ? nullptr : &found->second;
}

std::vector<SysPainterButton> sys_painter_buttons()
{
    std::vector<SysPainterButton> buttons;
    for (const auto& [command, button] : registry().buttons)
        buttons.push_back(button);
    return buttons;
}

void sys_register_text_picker(std::string name, SysTextPicker picker)
{
    if (picker)
        registry().pickers[key_of(name)] = std::move(picker);
}

SysTextPicker sys_find_text_picker(std::string_view name)
{
    const auto& pickers = registry().pickers;
    const auto found = pickers.find(key_of(name));
    return found == pickers.end() ? SysTextPicker() : found->second;
}

void sys_register_compile_signon(SysCompileSignon signon)
{
    registry().compile_signon = std::move(signon);
}

const SysCompileSignon& sys_compile_signon()
{
    return registry().compile_signon;
}

HWND SYS_OPEN_PAINTER(
    SysPainterContext& context, std::string_view entry, HWND caller, int mode, LPARAM value, const void* request)
{
    if (const SysCreateEntry create = sys_find_painter_entry(entry))
        return create(caller, mode, value, request, context);
    MessageBox(context.frame,
        sys_format_text("This painter is not part of this installation (%s is not registered).", {entry}), "Korvane",
        MB_ICONEXCLAMATION | MB_OK);
    return {};
}

HWND sys_open_painter_command(SysPainterContext& context, int command, const PlObjectRequest* request)
{
    const SysPainterButton* button = sys_find_painter_button(command);
    if (!button) {
        MessageBox(context.frame, sys_format_text("No painter is registered for command %d.", {command}), "Korvane",
            MB_ICONEXCLAMATION | MB_OK);
        return {};
    }
    const std::string source = request ? sys_source_entry_of_command(command, request->name) : std::string();
    return sys_open_object(context, button->entry, context.frame, button->mode, request, source);
}

void sys_clear_painter_registry()
{
    // The sign-on reference handed out earlier stays valid, but its functions are now empty.
    registry() = {};
}

} // namespace kv
