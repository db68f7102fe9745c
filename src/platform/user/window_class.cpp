// The table of window classes. The system's own are registered when it is first used.

#include "platform/user/mdi_client.h"
#include "platform/user/menu_popup.h"
#include "platform/user/scroll_tracking.h"
#include "platform/user/window_tree.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kv {

using namespace user;

namespace {

using ClassTable = std::map<std::string, std::shared_ptr<WindowClass>, LessIgnoringCase>;

// Must be set before any class is looked up or registered, because the first use of the table
// calls it and aborts without it.
constinit void (*standard_controls_registration)() = nullptr;

ClassTable& classes()
{
    static ClassTable* table = nullptr;
    // A plain pointer instead of a static object with an initialiser: a registration that calls
    // RegisterClass enters this function again, and must find the pointer already set. For that
    // reason the table is stored before the first class is registered.
    if (!table) {
        table = new ClassTable;
        register_scroll_bar_class();
        register_menu_popup_class();
        register_mdi_client_class();
        if (!standard_controls_registration) {
            std::fputs("The standard controls are not registered with the window manager.\n", stderr);
            std::abort();
        }
        standard_controls_registration();
    }
    return *table;
}

} // namespace

void set_standard_controls_registration(void (*register_controls)())
{
    standard_controls_registration = register_controls;
}

// The shared pointer keeps the class alive for its holder even after it has been unregistered.
std::shared_ptr<WindowClass> user::find_class(std::string_view name)
{
    const auto found = classes().find(name);
    return found == classes().end() ? nullptr : found->second;
}

// Fails without a name or a procedure, and also if the name is taken, since emplace leaves an
// existing entry untouched. The system's classes are in the table first, so a program cannot
// replace them this way.
bool RegisterClass(const WNDCLASS& window_class)
{
    if (window_class.lpszClassName.empty() || !window_class.lpfnWndProc)
        return false;
    return classes()
        .emplace(window_class.lpszClassName, std::make_shared<WindowClass>(WindowClass{window_class}))
        .second;
}

bool UnregisterClass(std::string_view name, HINSTANCE)
{
    const auto found = classes().find(name);
    // A class that still has windows stays registered. The instance is not compared.
    if (found == classes().end() || found->second->window_count > 0)
        return false;
    classes().erase(found);
    return true;
}

// Gives a copy, so changing it does not affect the class.
std::optional<WNDCLASS> GetClassInfo(HINSTANCE, std::string_view name)
{
    const auto found = find_class(name);
    return found ? std::optional(found->info) : std::nullopt;
}

std::string GetClassName(HWND handle)
{
    const WindowRef window = find_window(handle);
    return window ? window->window_class->info.lpszClassName : "";
}

uint16_t GetClassWord(HWND handle, int index)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return 0;
    const WNDCLASS& info = window->window_class->info;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return info.hbrBackground.value;
    case GCW_HCURSOR:
        return info.hCursor.value;
    case GCW_HICON:
        return info.hIcon.value;
    case GCW_HMODULE:
        return info.hInstance.value;
    case GCW_CBWNDEXTRA:
        return LOWORD(info.cbWndExtra);
    case GCW_STYLE:
        return LOWORD(info.style);
    default:
        // Any other index selects one of the class's extra words.
        return window->window_class->extra[index];
    }
}

// The class is shared, so a change shows in all of its windows. Gives the previous value, or 0 for
// a stale handle.
uint16_t SetClassWord(HWND handle, int index, uint16_t value)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return 0;
    // Must be read before the assignments below. A negative index without a branch there changes
    // nothing and still gives its value.
    const uint16_t before = GetClassWord(handle, index);
    WNDCLASS& info = window->window_class->info;
    if (index == GCW_HBRBACKGROUND)
        info.hbrBackground = HBRUSH{value};
    else if (index == GCW_HCURSOR)
        info.hCursor = HCURSOR{value};
    else if (index == GCW_HICON)
        info.hIcon = HICON{value};
    else if (index == GCW_STYLE)
        info.style = value;
    else if (index >= 0)
        window->window_class->extra[index] = value;
    return before;
}

} // namespace kv
