// The state of the keys, key messages and the characters they type.
//
// The desktop's keyboard layout decides what a key types. That character rides in the key-down
// message where the scan code would be, so TranslateMessage needs no state of its own. A key
// message that a program made up has none, and is translated as a US keyboard would.

#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/input_queue.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

#include <bitset>

namespace kv {

using namespace user;

namespace {

using Kind = DisplayEvent::Kind;

constexpr int key_count = 256;
// In the high word of lParam: the key is a real one, and the low byte is the character it types.
constexpr unsigned from_keyboard = 0x0200;
constexpr char control_mask = 0x1F;

struct KeyStates {
    std::bitset<key_count> down;
    std::bitset<key_count> toggled;

    void note(const DisplayEvent& event)
    {
        const bool goes_down = event.kind == Kind::key_down || event.kind == Kind::button_down;
        if (!goes_down && event.kind != Kind::key_up && event.kind != Kind::button_up)
            return;
        const size_t key = static_cast<uint8_t>(event.key);
        if (goes_down && !down[key])
            toggled.flip(key);
        down[key] = goes_down;
    }

    int state_of(int key) const
    {
        const size_t index = static_cast<uint8_t>(key);
        return (down[index] ? INT8_MIN : 0) | toggled[index];
    }
};

constinit KeyStates arrived;
constinit KeyStates taken;
constinit int last_key_down = 0;
constinit HWND last_press_window{};
// Whether Shift or Ctrl was held as that key went down: Shift+F10 is no lone F10, though Shift may come up first.
constinit bool last_press_modified = false;

struct KeyCharacters {
    int key;
    char plain;
    char shifted;
};

constexpr KeyCharacters us_layout[] = {
    {'0', '0', ')'},
    {'1', '1', '!'},
    {'2', '2', '@'},
    {'3', '3', '#'},
    {'4', '4', '$'},
    {'5', '5', '%'},
    {'6', '6', '^'},
    {'7', '7', '&'},
    {'8', '8', '*'},
    {'9', '9', '('},
    {VK_SPACE, ' ', ' '},
    {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
    {VK_SEMICOLON, ';', ':'},
    {VK_EQUAL, '=', '+'},
    {VK_COMMA, ',', '<'},
    {VK_DASH, '-', '_'},
    {VK_PERIOD, '.', '>'},
    {VK_SLASH, '/', '?'},
    {VK_BACKQUOTE, '`', '~'},
    {VK_LEFTBRACKET, '[', '{'},
    {VK_BACKSLASH, '\\', '|'},
    {VK_RIGHTBRACKET, ']', '}'},
    {VK_QUOTE, '\'', '"'},
};

bool is_letter_key(int key)
{
    return key >= 'A' && key <= 'Z';
}

char control_character(int key)
{
    if (is_letter_key(key))
        return static_cast<char>(key & control_mask);
    if (key == VK_RETURN)
        return '\n';
    return key == VK_SPACE ? ' ' : 0;
}

char typed_character(const MSG& message)
{
    const int key = message.wParam;
    const unsigned details = HIWORD(message.lParam);
    const char carried = details & from_keyboard ? static_cast<char>(details) : 0;
    if (is_key_down(VK_CONTROL))
        return is_key_down(VK_MENU) ? 0 : control_character(key);
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        return static_cast<char>(key);
    // A real key that brought no character is a dead key, unless Alt kept it from typing.
    if (carried || ((details & from_keyboard) && !is_key_down(VK_MENU)))
        return carried;
    return us_character(key, is_key_down(VK_SHIFT));
}

} // namespace

char us_character(int key, bool shifted)
{
    if (is_letter_key(key))
        return shifted ? static_cast<char>(key) : AnsiLower(static_cast<char>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>('0' + key - VK_NUMPAD0);
    for (const KeyCharacters& entry : us_layout) {
        if (entry.key == key)
            return shifted ? entry.shifted : entry.plain;
    }
    return 0;
}

void user::note_key_arrived(const DisplayEvent& event)
{
    arrived.note(event);
}

void user::note_key_taken(const DisplayEvent& event)
{
    const bool is_new_press = event.kind == Kind::key_down && !is_key_down(event.key);
    if (is_new_press || event.kind == Kind::button_down) {
        last_key_down = event.key;
        last_press_window = event.window;
        last_press_modified = is_key_down(VK_SHIFT) || is_key_down(VK_CONTROL);
    } else if (event.kind == Kind::key_up && event.window && last_press_window && event.window != last_press_window) {
        // Released over another window than it went down in: the window manager took the keys between,
        // as with Alt+F4, or the window closed under it. That is no lone press of Alt or F10.
        last_key_down = 0;
    } else if (event.kind == Kind::keyboard_taken) {
        // The window manager took the keys between, and the window it may close with them is still here.
        last_key_down = 0;
    }
    taken.note(event);
}

void user::forget_menu_key_press()
{
    last_key_down = 0;
}

bool user::is_menu_key_released(int key)
{
    return (key == VK_MENU || key == VK_F10) && last_key_down == key && !last_press_modified && !is_key_down(VK_SHIFT)
        && !is_key_down(VK_CONTROL);
}

MSG user::key_message(const DisplayEvent& event)
{
    const bool goes_down = event.kind == Kind::key_down;
    const bool with_alt = (event.key == VK_MENU || is_key_down(VK_MENU)) && !is_key_down(VK_CONTROL);
    const bool is_system = with_alt || event.key == VK_F10 || event.key == VK_APPS || !GetFocus();

    unsigned details = from_keyboard | static_cast<uint8_t>(event.character);
    if (with_alt && (goes_down || event.key != VK_MENU))
        details |= KF_ALTDOWN;
    if (is_key_down(event.key))
        details |= KF_REPEAT;
    if (!goes_down)
        details |= KF_UP;

    HWND window = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!IsWindowEnabled(top_level_window(window)))
        window = {};
    const unsigned down_message = is_system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const unsigned up_message = is_system ? WM_SYSKEYUP : WM_KEYUP;
    return {window, goes_down ? down_message : up_message, LOWORD(event.key), MAKELONG(1, details), event.time,
        event.position};
}

bool TranslateMessage(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    const char character = typed_character(message);
    const unsigned typed = message.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    return character && PostMessage(message.hwnd, typed, static_cast<uint8_t>(character), message.lParam);
}

int GetKeyState(int key)
{
    return taken.state_of(key);
}

int GetAsyncKeyState(int key)
{
    return arrived.state_of(key);
}

bool is_popup_key(WPARAM key)
{
    return key == VK_APPS || (key == VK_F10 && is_key_down(VK_SHIFT));
}

bool is_key_down(int key)
{
    return GetKeyState(key) < 0;
}

} // namespace kv
