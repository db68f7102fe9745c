#include "platform/display/desktop_keyboard.h"

#include "platform/display/keys.h"
#include "platform/kernel/text.h"

namespace kv {

namespace {

using Kind = DisplayEvent::Kind;

struct Modifier {
    unsigned mask;
    int key;
};

// The right Alt key is left to the keyboard layout, where it often chooses characters.
constexpr Modifier modifier_keys[] = {{KMOD_SHIFT, VK_SHIFT}, {KMOD_CTRL, VK_CONTROL}, {KMOD_LALT, VK_MENU}};

struct NamedKey {
    SDL_Keycode code;
    int key;
};

constexpr NamedKey named_keys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_SEMICOLON},
    {SDLK_EQUALS, VK_EQUAL},
    {SDLK_COMMA, VK_COMMA},
    {SDLK_MINUS, VK_DASH},
    {SDLK_PERIOD, VK_PERIOD},
    {SDLK_SLASH, VK_SLASH},
    {SDLK_BACKQUOTE, VK_BACKQUOTE},
    {SDLK_LEFTBRACKET, VK_LEFTBRACKET},
    {SDLK_BACKSLASH, VK_BACKSLASH},
    {SDLK_RIGHTBRACKET, VK_RIGHTBRACKET},
    {SDLK_QUOTE, VK_QUOTE},
};

struct KeypadKey {
    SDL_Keycode code;
    int locked;
    int unlocked;
};

constexpr KeypadKey keypad_keys[] = {
    {SDLK_KP_0, VK_NUMPAD0, VK_INSERT},
    {SDLK_KP_1, VK_NUMPAD1, VK_END},
    {SDLK_KP_2, VK_NUMPAD2, VK_DOWN},
    {SDLK_KP_3, VK_NUMPAD3, VK_NEXT},
    {SDLK_KP_4, VK_NUMPAD4, VK_LEFT},
    {SDLK_KP_5, VK_NUMPAD5, VK_CLEAR},
    {SDLK_KP_6, VK_NUMPAD6, VK_RIGHT},
    {SDLK_KP_7, VK_NUMPAD7, VK_HOME},
    {SDLK_KP_8, VK_NUMPAD8, VK_UP},
    {SDLK_KP_9, VK_NUMPAD9, VK_PRIOR},
    {SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE},
};

int virtual_key(const SDL_Keysym& symbol)
{
    const SDL_Keycode code = symbol.sym;
    if (code >= SDLK_a && code <= SDLK_z)
        return 'A' + (code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9)
        return code;
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return VK_F1 + (code - SDLK_F1);
    for (const NamedKey& named : named_keys) {
        if (named.code == code)
            return named.key;
    }
    for (const KeypadKey& keypad : keypad_keys) {
        if (keypad.code == code)
            return symbol.mod & KMOD_NUM ? keypad.locked : keypad.unlocked;
    }
    return 0;
}

} // namespace

void DesktopKeyboard::match_modifiers(unsigned sdl_modifiers, HWND window, std::vector<DisplayEvent>& events)
{
    for (const auto [mask, key] : modifier_keys) {
        const bool is_down = sdl_modifiers & mask;
        if (is_down != bool(modifiers_ & mask))
            events.push_back({.kind = is_down ? Kind::key_down : Kind::key_up, .window = window, .key = key});
    }
    modifiers_ = sdl_modifiers;
}

// A window that is destroyed while it has the keyboard has every key released, though the user may
// still be holding them, and they go down again as soon as another window takes the keyboard. Were the
// modifiers to follow that, a dialog closed by Alt and a letter would leave a lone Alt press behind, and
// its release would enter the menu bar. So the modifiers follow only windows that are still there; the
// next key in one of them brings them up to date.
void DesktopKeyboard::on_key(const SDL_KeyboardEvent& key, HWND window, std::vector<DisplayEvent>& events)
{
    if (window)
        match_modifiers(key.keysym.mod, window, events);
    const Kind kind = key.type == SDL_KEYDOWN ? Kind::key_down : Kind::key_up;
    if (const int code = virtual_key(key.keysym))
        events.push_back({.kind = kind, .window = window, .key = code});
}

void DesktopKeyboard::on_text(std::string_view utf8, HWND window, std::vector<DisplayEvent>& events)
{
    for (const char character : from_utf8(utf8)) {
        DisplayEvent* last = events.empty() ? nullptr : &events.back();
        if (last && last->kind == Kind::key_down && !last->character && is_character_key(last->key)) {
            last->character = character;
            continue;
        }
        events.push_back({.kind = Kind::key_down, .window = window, .key = VK_CHARACTER, .character = character});
        events.push_back({.kind = Kind::key_up, .window = window, .key = VK_CHARACTER});
    }
}

} // namespace kv
