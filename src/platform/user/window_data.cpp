// What a window carries (longs, properties, records, text), and sending it messages.

#include "platform/user/window_dc.h"

#include <algorithm>
#include <utility>

namespace kv {

using namespace user;

// A null procedure answers 0, the same as a message that nobody handled.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // child_windows hands out a copy of the handles, so a handler may destroy or restack windows
    // during the broadcast. A window that is gone when its turn comes is not found and is skipped.
    if (handle == HWND_BROADCAST) {
        for (const HWND top_level : child_windows({}))
            SendMessage(top_level, message, wParam, lParam);
        return 0;
    }
    // Holding the reference keeps the Window object alive until the call returns, even if a
    // handler destroys the window.
    const WindowRef window = find_window(handle);
    return window ? send(*window, message, wParam, lParam) : 0;
}

LRESULT notify_parent(HWND control, int code)
{
    return SendMessage(GetParent(control), WM_COMMAND, GetDlgCtrlID(control), MAKELONG(control.value, code));
}

LPARAM GetWindowLong(HWND handle, int index)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LPARAM>(window->procedure);
    case GWW_HINSTANCE:
        return window->instance.value;
    case GWW_HWNDPARENT:
        return (window->is_nested() ? window->parent->handle : window->owner).value;
    case GWW_ID:
        return window->id;
    case GWL_STYLE:
        return window->style;
    case GWL_EXSTYLE:
        return window->ex_style;
    default:
        // Any other index is looked up as a key, not as a byte offset, so values at 0 and 2 never
        // overlap. One that was never set reads as 0.
        const auto found = window->extra.find(index);
        return found == window->extra.end() ? 0 : found->second;
    }
}

LPARAM SetWindowLong(HWND handle, int index, LPARAM value)
{
    const WindowRef window = find_window(handle);
    // A window without a parent, as the desktop is, takes no changes.
    if (!window || !window->parent)
        return 0;
    const LPARAM before = GetWindowLong(handle, index);
    // A nested window ignores GWW_HWNDPARENT here, because its parent can only be changed together
    // with the parents' child lists, which SetParent does. Negative indices not named in this
    // chain store nothing.
    if (index == GWL_WNDPROC)
        window->procedure = reinterpret_cast<WNDPROC>(value);
    else if (index == GWW_HINSTANCE)
        window->instance = HINSTANCE{LOWORD(value)};
    else if (index == GWW_HWNDPARENT && !window->is_nested())
        window->owner = HWND{LOWORD(value)};
    else if (index == GWW_ID)
        window->id = LOWORD(value);
    else if (index == GWL_STYLE)
        window->style = static_cast<uint32_t>(value);
    else if (index == GWL_EXSTYLE)
        window->ex_style = static_cast<uint32_t>(value);
    else if (index >= 0)
        window->extra[index] = value;
    // The style decides visibility and clipping, so living DCs have to work out their target
    // again.
    if (index == GWL_STYLE)
        note_layout_changed();
    return before;
}

uint16_t GetWindowWord(HWND window, int index)
{
    return LOWORD(GetWindowLong(window, index));
}

uint16_t SetWindowWord(HWND window, int index, uint16_t value)
{
    // The word replaces the whole stored value: after SetWindowLong put 0x20001 at index 0,
    // writing 5 returns 1 and leaves 5, not 0x20005.
    return LOWORD(SetWindowLong(window, index, value));
}

int GetDlgCtrlID(HWND window)
{
    return GetWindowWord(window, GWW_ID);
}

uint32_t window_style(HWND window)
{
    return static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE));
}

WNDPROC subclass_window(HWND window, WNDPROC procedure)
{
    // The result is the procedure that was in place before. The new one passes on through
    // CallWindowProc what it does not handle itself.
    return reinterpret_cast<WNDPROC>(SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LPARAM>(procedure)));
}

bool SetProp(HWND handle, std::string_view name, LPARAM value)
{
    const WindowRef window = find_window(handle);
    if (window)
        window->properties.insert_or_assign(std::string(name), value);
    return window != nullptr;
}

LPARAM GetProp(HWND handle, std::string_view name)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return 0;
    const auto found = window->properties.find(name);
    return found == window->properties.end() ? 0 : found->second;
}

LPARAM RemoveProp(HWND handle, std::string_view name)
{
    // Read before the entry goes. The result 0 can mean either a missing property or one stored as
    // 0.
    const LPARAM value = GetProp(handle, name);
    if (const WindowRef window = find_window(handle))
        window->properties.erase(std::string(name));
    return value;
}

void set_window_record(HWND handle, const std::type_info& type, std::shared_ptr<void> record)
{
    // The swap leaves the old record in the parameter, so it is let go only after the map holds
    // the new one. A destructor that looks the record up again finds the new state.
    if (const WindowRef window = find_window(handle))
        window->records[type].swap(record);
}

std::shared_ptr<void> window_record(HWND handle, const std::type_info& type)
{
    const WindowRef window = find_window(handle);
    if (!window)
        return nullptr;
    const auto found = window->records.find(type);
    return found == window->records.end() ? nullptr : found->second;
}

void SetWindowText(HWND window, std::string_view text)
{
    // A string_view need not end in a zero. The temporary copy does, and it lives until
    // SendMessage has returned.
    SendMessage(window, WM_SETTEXT, 0, to_lparam(std::string(text).c_str()));
}

int GetWindowTextLength(HWND window)
{
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH));
}

std::string GetWindowText(HWND window)
{
    const int length = GetWindowTextLength(window);
    if (length <= 0)
        return {};
    // One character more than the length, for the terminating zero that WM_GETTEXT writes. The
    // resize below drops it again.
    std::string text(length + 1, '\0');
    const WPARAM room = std::min<size_t>(text.size(), room_for_whole_text);
    // The window's own procedure gives this count, so it is held between 0 and the length asked
    // for before.
    text.resize(std::clamp<LRESULT>(SendMessage(window, WM_GETTEXT, room, to_lparam(text.data())), 0, length));
    return text;
}

LRESULT answer_get_text(std::string_view text, WPARAM room, LPARAM buffer)
{
    if (room == 0 || !buffer)
        return 0;
    char* const characters = from_lparam<char>(buffer);
    // The room includes the terminating zero: with room 4, "hello" is cut to "hel" and the answer
    // is 3. With room_for_whole_text nothing is cut, and the caller's buffer must hold the text
    // and its zero.
    const size_t count = text.copy(characters, room == room_for_whole_text ? text.size() : room - 1);
    characters[count] = '\0';
    return static_cast<LRESULT>(count);
}

} // namespace kv
