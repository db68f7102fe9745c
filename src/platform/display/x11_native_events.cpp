// Kept apart because the X11 headers claim many common names.
//
// The windowing library ignores the focus that a keyboard grab moves, since it comes straight back; but the
// keys pressed meanwhile went to the grabber, and a press of Alt that came before them was no lone press.
// As a window gets the keyboard or the pointer, the library asks the window system which keys are held now,
// which on a busy machine can be well after the event, with keys typed since still unread: it may then
// release an Alt ahead of the letter typed with it, and ignore the Alt's own release, which it thinks has
// already been. Each key event and each report of the whole keyboard says what was held at its own time.
// It gives pointer events only their place within the window, counted from where the window was as the
// event happened, which lags behind a window that is moving with the pointer; the X server gives their place
// on the screen as well.

#include "platform/display/x11_native_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

namespace kv {

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
const XEvent* x11_event(const SDL_Event& event)
{
    const SDL_SysWMmsg* message = event.type == SDL_SYSWMEVENT ? event.syswm.msg : nullptr;
    return message && message->subsystem == SDL_SYSWM_X11 ? &message->msg.x11.event : nullptr;
}

// The library is reached through the copy that SDL has already loaded, so that nothing links against it.
template <typename Call>
Call x11_call(const char* name)
{
    void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library ? reinterpret_cast<Call>(dlsym(library, name)) : nullptr;
}

decltype(&XkbKeycodeToKeysym) keycode_to_keysym()
{
    static const auto call = x11_call<decltype(&XkbKeycodeToKeysym)>("XkbKeycodeToKeysym");
    return call;
}

// The modifier that Num Lock sets while it is on, or while its key is held.
unsigned num_lock_mask(::Display* display)
{
    static const auto call = x11_call<decltype(&XkbKeysymToModifiers)>("XkbKeysymToModifiers");
    const unsigned mask = call ? call(display, XK_Num_Lock) : 0;
    return mask ? mask : Mod2Mask;
}

KeySym key_symbol(::Display* display, unsigned code)
{
    return keycode_to_keysym() && code <= UINT8_MAX ? keycode_to_keysym()(display, code, 0, 0) : NoSymbol;
}

struct ModifierSymbol {
    KeySym symbol;
    unsigned modifier;
};

constexpr ModifierSymbol modifier_symbols[] = {
    {XK_Shift_L, KMOD_LSHIFT},
    {XK_Shift_R, KMOD_RSHIFT},
    {XK_Control_L, KMOD_LCTRL},
    {XK_Control_R, KMOD_RCTRL},
    {XK_Alt_L, KMOD_LALT},
    {XK_Meta_L, KMOD_LALT},
    {XK_Alt_R, KMOD_RALT},
    {XK_Meta_R, KMOD_RALT},
};

unsigned modifier_of(::Display* display, unsigned code)
{
    const KeySym symbol = key_symbol(display, code);
    for (const auto& [modifier_symbol, modifier] : modifier_symbols) {
        if (modifier_symbol == symbol)
            return modifier;
    }
    return 0;
}

unsigned modifiers_in_state(unsigned state)
{
    return (state & ShiftMask ? KMOD_SHIFT : 0) | (state & ControlMask ? KMOD_CTRL : 0)
        | (state & Mod1Mask ? KMOD_ALT : 0);
}

unsigned modifiers_in_keymap(const XKeymapEvent& keymap)
{
    constexpr unsigned bits_per_entry = 8;
    unsigned held = 0;
    for (unsigned code = 0; code < sizeof keymap.key_vector * bits_per_entry; ++code) {
        if (keymap.key_vector[code / bits_per_entry] & (1 << (code % bits_per_entry)))
            held |= modifier_of(keymap.display, code);
    }
    return held;
}
#endif

} // namespace

void pass_on_window_system_events()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool is_keyboard_taken_by_desktop(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const XEvent* native = x11_event(event);
    return native && native->type == FocusOut && native->xfocus.mode == NotifyGrab;
#else
    return false;
#endif
}

bool reports_modifiers()
{
#ifdef SDL_VIDEO_DRIVER_X11
    return keycode_to_keysym() != nullptr;
#else
    return false;
#endif
}

std::optional<ModifierReport> modifier_report(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    using Kind = ModifierReport::Kind;
    const XEvent* native = x11_event(event);
    if (!native)
        return std::nullopt;
    switch (native->type) {
    case KeyPress:
    case KeyRelease:
        return ModifierReport{.kind = native->type == KeyPress ? Kind::key_down : Kind::key_up,
            .key = modifier_of(native->xkey.display, native->xkey.keycode),
            .held = modifiers_in_state(native->xkey.state),
            .window = native->xkey.window,
            .is_line_feed = key_symbol(native->xkey.display, native->xkey.keycode) == XK_Linefeed,
            .num_locked = (native->xkey.state & num_lock_mask(native->xkey.display)) != 0};
    case KeymapNotify:
        return ModifierReport{.kind = Kind::keyboard, .held = modifiers_in_keymap(native->xkeymap)};
    default:
        return std::nullopt;
    }
#else
    (void)event;
    return std::nullopt;
#endif
}

unsigned long window_system_id(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    if (window && SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11)
        return system.info.x11.window;
#else
    (void)window;
#endif
    return 0;
}

std::optional<POINT> pointer_on_screen(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const XEvent* native = x11_event(event);
    if (!native)
        return std::nullopt;
    switch (native->type) {
    case MotionNotify:
        return POINT{native->xmotion.x_root, native->xmotion.y_root};
    case ButtonPress:
    case ButtonRelease:
        return POINT{native->xbutton.x_root, native->xbutton.y_root};
    case EnterNotify:
    case LeaveNotify:
        return POINT{native->xcrossing.x_root, native->xcrossing.y_root};
    default:
        return std::nullopt;
    }
#else
    return std::nullopt;
#endif
}

} // namespace kv
