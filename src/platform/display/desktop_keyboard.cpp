#include "platform/display/desktop_keyboard.h"

#include "platform/display/keys.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <utility>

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
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_MENU, VK_APPS},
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

bool is_keypad_key(SDL_Keycode code)
{
    return std::ranges::any_of(keypad_keys, [code](const KeypadKey& keypad) { return keypad.code == code; });
}

int virtual_key(const SDL_Keysym& symbol, bool num_locked)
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
            return num_locked ? keypad.locked : keypad.unlocked;
    }
    return 0;
}

// Keeps those of the modifiers held that the report says are, and takes the left key for one that is held
// although none of its keys was seen going down.
unsigned agreeing(unsigned held, unsigned said_held)
{
    unsigned agreed = 0;
    for (const auto [both, left] :
        {std::pair{KMOD_SHIFT, KMOD_LSHIFT}, {KMOD_CTRL, KMOD_LCTRL}, {KMOD_ALT, KMOD_LALT}}) {
        if (said_held & both)
            agreed |= held & both ? held & both : left;
    }
    return agreed;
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

// A window that is destroyed while it has the keyboard, or loses it for a moment, has every key released
// by the windowing library, though the user may still be holding them, and they go down again as soon as
// another window takes the keyboard; and what it says is held as a window gets the keyboard or the pointer
// may be later than the keys still to be read. Were the modifiers to follow that, a dialog closed by Alt and
// a letter, or Alt and a letter typed as the pointer comes in, would leave a lone Alt press behind, and its
// release would enter the menu bar. So the modifiers follow the window system's word, where it gives one;
// failing that, only windows that are still there, and the next key in one of them brings them up to date.
void DesktopKeyboard::on_key(const SDL_KeyboardEvent& key, HWND window, std::vector<DisplayEvent>& events)
{
    if (window && source_ == ModifierSource::windowing_library)
        match_modifiers(key.keysym.mod, window, events);
    const Kind kind = key.type == SDL_KEYDOWN ? Kind::key_down : Kind::key_up;
    const bool num_locked = std::exchange(num_locked_, std::nullopt).value_or(key.keysym.mod & KMOD_NUM);
    int code = virtual_key(key.keysym, num_locked);
    if (is_keypad_key(key.keysym.sym))
        code = keypad_key(key.keysym.sym, kind == Kind::key_down, code);
    // The Linefeed key on a key code that the windowing library knows comes as that code's key too.
    if (std::exchange(line_feed_given_, false) && code == VK_RETURN)
        return;
    if (code)
        events.push_back({.kind = kind, .window = window, .key = code});
}

// A keypad key comes up as the key it went down as, though Num Lock changed in between: a key-sending tool that
// holds Num Lock for a digit lets go of it before the digit, which then comes up as a key of the cursor's.
int DesktopKeyboard::keypad_key(SDL_Keycode code, bool goes_down, int key)
{
    if (goes_down)
        return keypad_held_.try_emplace(code, key).first->second;
    if (const auto held = keypad_held_.find(code); held != keypad_held_.end()) {
        key = held->second;
        keypad_held_.erase(held);
    }
    return key;
}

void DesktopKeyboard::on_window_system_report(
    const ModifierReport& report, HWND window, std::vector<DisplayEvent>& events)
{
    using ReportKind = ModifierReport::Kind;
    if (source_ != ModifierSource::window_system)
        return;
    const unsigned said = report.kind == ReportKind::keyboard ? report.held : agreeing(held_, report.held);
    if (said != held_) {
        // They went down or up while another program had the keyboard, so no press among them is a lone one.
        held_ = said;
        const size_t first = events.size();
        match_modifiers(held_, {}, events);
        if (events.size() > first) {
            events.insert(events.begin() + static_cast<ptrdiff_t>(first), {.kind = Kind::keyboard_taken});
            events.push_back({.kind = Kind::keyboard_taken});
        }
    }
    if (report.kind == ReportKind::key_down)
        held_ |= report.key;
    else if (report.kind == ReportKind::key_up)
        held_ &= ~report.key;
    match_modifiers(held_, window, events);
    if (report.kind != ReportKind::keyboard)
        num_locked_ = report.num_locked;
    // A new line sent as the Linefeed key is the Return key to the user, whom the windowing library would leave
    // without one: it knows no key of that symbol, and drops the line feed that it types as a control character.
    line_feed_given_ = report.kind != ReportKind::keyboard && report.is_line_feed;
    if (line_feed_given_) {
        const Kind kind = report.kind == ReportKind::key_down ? Kind::key_down : Kind::key_up;
        events.push_back({.kind = kind, .window = window, .key = VK_RETURN});
    }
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
