// The interface that controls call: the table of 94 functions that every library receives, and the
// default control procedure to which a control hands what it does not handle itself.
//
// The default procedure answers the property and method messages, turns mouse, keyboard and drag
// messages into the model's standard events and paints the control's colours. Every function may be
// entered again before it returns, since firing an event runs a script.

#include "interp/runtime.h"
#include "objmgr/objects.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "vbx/vbx_host.h"

#include <array>
#include <cstring>

namespace kv {
namespace {

constexpr int host_version = 256;
constexpr int no_such_method = KV_VBX_NO_SUCH_METHOD;
constexpr std::string_view no_method_text = "Control does not support this method.";
constexpr std::string_view untitled = "(Untitled)";
constexpr std::size_t longest_control_name = 40;
// The colour request that the parent passes back to the control; a constant, so that it can be a
// case label.
constexpr unsigned reflected_color = WM_CTLCOLOR + KV_VBXM_REFLECTED;

// The services set by vbx_register_runtime; until then recreate is empty, which
// VBEMRECREATECONTROLHWND allows for.
VbxRuntimeServices& runtime()
{
    static VbxRuntimeServices services;
    return services;
}

HWND window_of(KvVbxControl control)
{
    return control ? control->window : HWND{};
}

// Fires a standard event when the model lists it; nothing otherwise.
std::optional<int> fire_standard(VbxControl* control, int id, void** parameters)
{
    const std::int32_t index = VBX_GETSTDEVENTINDEX(control, id);
    // Nothing, unlike an answer of 0, tells the caller that no event was fired and that default
    // processing should go on.
    if (index < 0)
        return std::nullopt;
    return VBEMFIREEVENT(control, static_cast<unsigned>(index), parameters);
}

// A control built on another window class hands its messages to that class's procedure, any other
// to DefWindowProc.
LRESULT default_processing(VbxControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(control->superclass ? control->superclass : DefWindowProc, window, message, wParam, lParam);
}

// The buttons and shift keys of a mouse event, as its parameters give them.
enum MouseButton : std::int32_t { no_button = 0, left_button = 1, middle_button = 2, right_button = 4 };
enum MouseShift : std::int32_t { shift_key = 1, control_key = 2, alt_key = 4 };

// For key events only the shift key is reported. GetKeyState sets the top bit while a key is down,
// which makes the result negative.
std::int32_t shift_state()
{
    return GetKeyState(VK_SHIFT) < 0 ? shift_key : 0;
}

void fire_key(VbxControl* control, int id, WPARAM key)
{
    std::array<std::int32_t, 2> values{key, shift_state()};
    // The slots point at locals, which is enough because VBEMFIREEVENT returns after the script
    // has ended. Standard events are read in order: slot 0 is the key, slot 1 the shift state.
    std::array<void*, 2> slots{&values[0], &values[1]};
    fire_standard(control, id, slots.data());
}

// A move names no button of its own, so the keys held are looked at, left first: with left and
// right both down it reports 1.
std::int32_t mouse_button(unsigned message, WPARAM keys)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && (keys & MK_LBUTTON)))
        return left_button;
    if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || (keys & MK_MBUTTON))
        return middle_button;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || (keys & MK_RBUTTON))
        return right_button;
    return no_button;
}

// Fires the move, down or up event, and after a left button up also Click. Only that last case
// returns an answer, 0 if the model has no Click, and so ends the message in VBEMDEFCONTROLPROC.
// The other messages return nothing and go on to default processing.
std::optional<int> fire_mouse(VbxControl* control, unsigned message, WPARAM keys, LPARAM where)
{
    const bool is_move = message == WM_MOUSEMOVE;
    const bool is_down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    const int id = is_move ? KV_VBX_EVENT_MOUSE_MOVE : is_down ? KV_VBX_EVENT_MOUSE_DOWN : KV_VBX_EVENT_MOUSE_UP;
    // The keys are added as bits, so shift with control gives 3. The message's own key word has no
    // bit for alt, which is asked for separately.
    const std::int32_t shift = ((keys & MK_SHIFT) ? shift_key : 0) + ((keys & MK_CONTROL) ? control_key : 0)
        + (GetKeyState(VK_MENU) < 0 ? alt_key : 0);
    // The order is the one scripts read them in: button, shift, x, y. The position comes packed, x
    // in the low word and y in the high word.
    std::array<std::int32_t, 4> values{mouse_button(message, keys), shift, LOWORD(where), HIWORD(where)};
    std::array<void*, 4> slots{&values[0], &values[1], &values[2], &values[3]};
    fire_standard(control, id, slots.data());
    if (message == WM_LBUTTONUP)
        return fire_standard(control, KV_VBX_EVENT_CLICK, nullptr).value_or(0);
    return std::nullopt;
}

// The colour of a standard property when the model has it and it can be read.
COLORREF property_color(VbxControl* control, int id, int system_color)
{
    const std::int32_t index = VBX_GETSTDPROPERTYINDEX(control, id);
    intptr_t value = 0;
    // A missing or unreadable property falls back to the system colour, so painting always has
    // one.
    if (index < 0 || VBX_GETPROPERTY(control, index, value) != vbx::ok)
        return GetSysColor(system_color);
    return static_cast<COLORREF>(value);
}

// Answers the colour request: sets the text and background colours on the DC and returns the brush
// for the background.
LRESULT paint_colors(VbxControl* control, HWND window, HDC dc)
{
    const COLORREF text = property_color(control, KV_VBX_PROP_TEXT_COLOR, COLOR_WINDOWTEXT);
    const COLORREF back = property_color(control, KV_VBX_PROP_BACK_COLOR, COLOR_WINDOW);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // The brush is made once and kept on the control, which owns it. A later change of back colour
    // shows in the brush only after the kept one has been dropped.
    if (!control->brush)
        control->brush = CreateSolidBrush(back);
    POINT origin{};
    ClientToScreen(window, origin);
    // Brush patterns are laid out from the DC's origin, so that is set to the window's corner on
    // the screen.
    SetBrushOrg(dc, origin.x, origin.y);
    return control->brush.value;
}

// The host's own answer to a method that the control left to it.
LRESULT run_method(HWND window, WPARAM method)
{
    switch (method) {
    case KV_VBX_METHOD_REFRESH:
        InvalidateRect(window, nullptr, false);
        UpdateWindow(window);
        return 0;
    case KV_VBX_METHOD_MOVE: {
        const RECT place = window_rect_in_parent(window);
        MoveWindow(window, place.left, place.top, place.width(), place.height(), true);
        return 0;
    }
    case KV_VBX_METHOD_DRAG:
        return 0;
    default:
        // The text is stored under the same number that is returned. method() in events.cpp passes
        // that number to VBX_FIRETASKERROR, which then shows this sentence and not a bare number.
        VBX_SETTASKERROR(VBX_GETCURRENTANCHOR(), no_such_method, std::string(no_method_text).c_str());
        return no_such_method;
    }
}

// Writes a new string handle holding the shown text of the property through out. Any failure gives
// -1.
LRESULT property_text(VbxControl* control, WPARAM index, LPARAM out)
{
    constexpr LRESULT failed = -1;
    VbxPropertyInfo info;
    if (VBX_GETPROPERTYINFO(control, index, &info) != vbx::ok)
        return failed;
    const KvVbxHsz hsz = VBEMCREATEHSZ(info.shown.c_str());
    if (!hsz || !out)
        return failed;
    *from_lparam<KvVbxHsz>(out) = hsz;
    return 0;
}

void post_focus(VbxControl* control, int id)
{
    // Posted and not sent, so the focus change is over before the script of the event runs. An
    // event that the model does not list posts nothing.
    if (const std::int32_t index = VBX_GETSTDEVENTINDEX(control, id); index >= 0)
        PostMessage(control->parent, KV_VBXM_FOCUS, static_cast<WPARAM>(index), control->window.value);
}

// Called by a library while it is being loaded; at any other time there is nowhere to put the
// model and the answer is 0.
int register_model(void*, const KvVbxModel* model)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor || !anchor->loading || !model)
        return 0;
    auto& models = anchor->loading->models;
    // Added at the front, so the model registered last comes first.
    models.insert(models.begin(), model);
    return 1;
}

// Writes the control's name into the caller's buffer, which needs 41 bytes: at most 40 characters
// and the closing zero.
char* control_name(KvVbxControl control, char* buffer)
{
    if (!control || !buffer)
        return nullptr;
    const std::string& name = control->default_name.value_or("");
    // A name of u and a digit, such as "u12", counts as generated and is shown as "(Untitled)";
    // "user" is kept.
    const bool is_generated = name.size() > 1 && name[0] == 'u' && name[1] >= '0' && name[1] <= '9';
    const std::string_view shown =
        name.empty() || is_generated ? untitled : std::string_view(name).substr(0, longest_control_name);
    buffer[shown.copy(buffer, shown.size())] = '\0';
    return buffer;
}

intptr_t run_modal(KvVbxModal* modal, intptr_t parameter)
{
    if (!modal)
        return -1;
    const intptr_t result = modal(GetActiveWindow().value, parameter);
    // The anchor is asked for only after the modal call has returned, since the dialog may have
    // come or gone meanwhile. An open properties dialog is told by a posted command that the popup
    // has closed.
    if (const VbxAnchor* anchor = VBX_GETCURRENTANCHOR(); anchor && anchor->properties_dialog)
        PostMessage(anchor->properties_dialog, WM_COMMAND, vbx_popup_closed_command);
    return result;
}

// A null place becomes an empty rectangle, so callers may convert first and test the pointer
// afterwards.
RECT rect_of(const KvRect* place)
{
    return place ? RECT{place->left, place->top, place->right, place->bottom} : RECT{};
}

KvRect kv_rect(RECT rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Fills an entry that the host answers with zero or null without doing anything. The arguments
// given must spell out the entry's signature, or the table does not compile.
template <typename Result, typename... Arguments>
Result answer_zero(Arguments...)
{
    return Result{};
}

template <typename... Arguments>
void do_nothing(Arguments...)
{
}

// The functions as libraries see them, found by their position in the structure, so the order is
// part of the contract. An entry left out here would be null, and the size check below would not
// notice, because it measures the type and not the values.
const KvVbxCallbacks callbacks{
    .register_model = register_model,
    .control_data = [](KvVbxControl control) -> void* {
        // Null for a control that has no data of its own, and not whatever address an empty buffer
        // reports.
        return control && !control->data.empty() ? control->data.data() : nullptr;
    },
    .default_procedure =
        [](KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail) {
            return VBEMDEFCONTROLPROC(control, HWND{window}, message, word, detail);
        },
    .fire_event = [](KvVbxControl control, unsigned event,
                      void** parameters) { return VBEMFIREEVENT(control, event, parameters); },
    .set_control_property = [](KvVbxControl control, unsigned property, intptr_t value) -> intptr_t {
        // Goes through the control's own procedure, so the control sees the change before the
        // default handling does. Without a window the answer is -1.
        return control && control->window ? VBX_CALLVBXPROC(control, {}, KV_VBXM_SETPROPERTY, property, value) : -1;
    },
    .get_control_property = [](KvVbxControl control, unsigned property, void* value) -> intptr_t {
        return control && control->window
            ? VBX_CALLVBXPROC(control, {}, KV_VBXM_GETPROPERTY, property, reinterpret_cast<intptr_t>(value))
            : -1;
    },
    .create_hsz = VBEMCREATEHSZ,
    .destroy_hsz = VBEMDESTROYHSZ,
    .deref_hsz = VBEMDEREFHSZ,
    .lock_hsz = VBEMDEREFHSZ,
    .unlock_hsz = do_nothing<KvVbxHsz>,
    .control_window = [](KvVbxControl control) { return window_of(control).value; },
    .recreate_control_window = [](KvVbxControl control) { return VBEMRECREATECONTROLHWND(control); },
    .control_model = [](KvVbxControl control) { return VBX_GETMODELSTRUCT(control); },
    .send_control_message = [](KvVbxControl control, unsigned message, uint16_t word, intptr_t detail) -> intptr_t {
        return control && control->window ? VBX_CALLVBXPROC(control, {}, message, word, detail) : -1;
    },
    .read_form_file = answer_zero<int, intptr_t, void*, unsigned>,
    .write_form_file = answer_zero<int, intptr_t, const void*, unsigned>,
    .super_procedure = [](KvVbxControl control, unsigned message, uint16_t word, intptr_t detail) -> intptr_t {
        if (!control)
            return -1;
        return control->parent ? SendMessage(control->parent, message, word, detail) : 0;
    },
    .mode =
        [] {
            const VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
            // Without an anchor the host counts as running and not as designing.
            return static_cast<int>(anchor ? anchor->mode : VbxMode::Run);
        },
    .host_instance =
        [] {
            const VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
            return anchor ? anchor->host_instance.value : std::uint16_t{0};
        },
    .create_hlstr = VBEMCREATEHLSTR,
    .set_hlstr = VBEMSETHLSTR,
    .destroy_hlstr = VBEMDESTROYHLSTR,
    .deref_hlstr = VBEMDEREFHLSTR,
    .hlstr_length = VBEMGETHLSTRLEN,
    .window_control = [](KvWindow window) -> KvVbxControl {
        // Starts as null, which is the answer when the window belongs to no control.
        VbxControl* control = nullptr;
        VBX_GETHWNDCONTROL(HWND{window}, control);
        return control;
    },
    // One twip counts as one pixel.
    .x_pixels_to_twips = [](int16_t pixels) { return int32_t{pixels}; },
    .y_pixels_to_twips = [](int16_t pixels) { return int32_t{pixels}; },
    .x_twips_to_pixels = [](int32_t twips) { return static_cast<int16_t>(twips); },
    .y_twips_to_pixels = [](int32_t twips) { return static_cast<int16_t>(twips); },
    .read_basic_file = answer_zero<int, intptr_t, void*, unsigned>,
    .write_basic_file = answer_zero<int, intptr_t, const void*, unsigned>,
    .alloc_pic = VBEMALLOCPIC,
    .free_pic = VBEMFREEPIC,
    .get_pic = VBEMGETPIC,
    .ref_pic = VBEMREFPIC,
    .pic_from_clipboard = [](KvVbxPic*, unsigned, intptr_t, unsigned) { return -1; },
    .set_error_message = VBEMSETERRORMESSAGE,
    .application_title =
        [](char* buffer, unsigned size) {
            // The title is always given as empty, and a buffer of size 0 is not touched.
            if (buffer && size > 0)
                buffer[0] = '\0';
        },
    .run_modal = run_modal,
    .seek_form_file = answer_zero<int, intptr_t, int32_t>,
    .rel_seek_form_file = answer_zero<int, intptr_t, int32_t>,
    .control_name = control_name,
    .reserved0 = do_nothing<>,
    .reserved1 = do_nothing<>,
    .reserved2 = do_nothing<>,
    .reserved3 = do_nothing<>,
    .host_version_old = [] { return host_version; },
    .link_post_advise = answer_zero<int, KvVbxControl>,
    .paste_link_ok = answer_zero<int, intptr_t, KvVbxControl>,
    .dirty_form =
        [](KvVbxControl control) {
            // A control that is not yet fully created is left alone.
            if (control && control->created)
                VBX_REFRESHKVVARIABLES(control);
            return 0;
        },
    .set_control_flags = answer_zero<int, KvVbxControl, uint32_t, uint32_t>,
    .palette_changed = do_nothing<KvVbxControl>,
    .alloc_pic_ex = answer_zero<KvVbxPic, const KvVbxPicture*, unsigned>,
    .get_pic_ex = answer_zero<KvVbxPic, KvVbxPic, KvVbxPicture*, unsigned>,
    .translate_color = [](KvVbxControl, uint32_t color) { return color; },
    .captured_control =
        [] {
            VbxControl* control = nullptr;
            VBX_GETHWNDCONTROL(GetCapture(), control);
            return static_cast<KvVbxControl>(control);
        },
    .set_capture =
        [](KvVbxControl control) {
            if (control && control->window)
                SetCapture(control->window);
        },
    .release_capture = ReleaseCapture,
    .find_control = answer_zero<KvVbxControl, KvVbxControl, const char*>,
    .z_order =
        [](KvVbxControl control, int to_front) {
            // Only the stacking changes; the two flags make the zeros for position and size count
            // for nothing.
            if (control && control->window)
                SetWindowPos(control->window, to_front ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        },
    .move_control =
        [](KvVbxControl control, const KvRect* place, int repaint) {
            // The rectangle is given in the parent's coordinates, as control_rect returns it. A
            // null place moves nothing.
            if (const RECT rect = rect_of(place); control && control->window && place)
                MoveWindow(control->window, rect.left, rect.top, rect.width(), rect.height(), repaint != 0);
        },
    .control_rect =
        [](KvVbxControl control, KvRect* place) {
            if (control && place)
                *place = kv_rect(window_rect_in_parent(control->window));
        },
    .rect_in_container =
        [](KvVbxControl control, KvRect* place) {
            // The container is the parent window, so this gives the same rectangle as
            // control_rect.
            if (control && place)
                *place = kv_rect(window_rect_in_parent(control->window));
        },
    .client_rect =
        [](KvVbxControl control, KvRect* place) {
            if (control && place)
                *place = kv_rect(GetClientRect(control->window));
        },
    .client_to_screen =
        [](KvVbxControl control, int* xy) {
            // xy holds x and then y and is changed in place. The point is built before the tests,
            // so its initialiser has to cope with null itself.
            if (POINT point{xy ? xy[0] : 0, xy ? xy[1] : 0}; control && xy) {
                ClientToScreen(control->window, point);
                xy[0] = point.x;
                xy[1] = point.y;
            }
        },
    .screen_to_client =
        [](KvVbxControl control, int* xy) {
            if (POINT point{xy ? xy[0] : 0, xy ? xy[1] : 0}; control && xy) {
                ScreenToClient(control->window, point);
                xy[0] = point.x;
                xy[1] = point.y;
            }
        },
    .is_control_visible = [](KvVbxControl control) { return control && IsWindowVisible(control->window) ? 1 : 0; },
    .is_control_enabled = [](KvVbxControl control) { return control && IsWindowEnabled(control->window) ? 1 : 0; },
    .invalidate_rect =
        [](KvVbxControl control, const KvRect* place, int erase) {
            const RECT rect = rect_of(place);
            // A null place means the whole window, and so must be passed on as null and not as the
            // empty rectangle that rect_of makes of it.
            if (control && control->window)
                InvalidateRect(control->window, place ? &rect : nullptr, erase != 0);
        },
    .update_control =
        [](KvVbxControl control) {
            if (control && control->window)
                UpdateWindow(control->window);
        },
    .coerce_variant = answer_zero<int, void*, unsigned, void*>,
    .variant_type = answer_zero<int, const void*>,
    .variant_value = answer_zero<int, const void*, void*>,
    .set_variant_value = answer_zero<int, void*, unsigned, const void*>,
    .get_hlstr = answer_zero<int, KvVbxHlstr, void*, unsigned>,
    .resize_hlstr = answer_zero<int, KvVbxHlstr, unsigned>,
    .deref_hlstr_length = answer_zero<char*, KvVbxHlstr, unsigned*>,
    .deref_zero_terminated_hlstr = answer_zero<char*, KvVbxHlstr>,
    .create_temp_hlstr = answer_zero<KvVbxHlstr, const void*, unsigned>,
    .array_element = answer_zero<void*, void*, unsigned, const int16_t*>,
    .array_bounds = answer_zero<int32_t, void*, unsigned>,
    .array_element_size = answer_zero<unsigned, void*>,
    .array_first_element = answer_zero<void*, void*>,
    .array_index_count = answer_zero<unsigned, void*>,
    .runtime_error = do_nothing<int>,
    .format = answer_zero<int, const void*, unsigned, const char*, char*, unsigned>,
    .save_fp_state = answer_zero<int, void*>,
    .restore_fp_state = do_nothing<void*>,
    .link_make_item_name = do_nothing<KvVbxControl, char*>,
    .seek_basic_file = answer_zero<int, intptr_t, int32_t>,
    .rel_seek_basic_file = answer_zero<int, intptr_t, int32_t>,
    .data_source_control = [](intptr_t control, intptr_t) { return control; },
    .host_version = [] { return host_version; },
};

// Stops the build if a field is added or removed, which would shift the entries that existing
// libraries call by position.
static_assert(sizeof(KvVbxCallbacks) == 94 * sizeof(void*), "the interface has 94 functions");

// The one table handed to all libraries, made on first use. It is returned by reference, so the
// window services that vbx_register_runtime fills in later reach a library that already holds it.
KvVbxHost& host()
{
    static KvVbxHost table{.version = 1,
        .vb = &callbacks,
        .windows = nullptr,
        .draw_picture = [](KvCanvas canvas, KvVbxPic picture, KvRect place) {
            vbx_draw_picture(HDC{canvas}, picture, rect_of(&place));
        }};
    return table;
}

} // namespace

// Call this before a library uses the windows entry, which is null until then.
void vbx_register_runtime(const VbxRuntimeServices& services)
{
    runtime() = services;
    host().windows = services.windows;
}

const KvVbxHost& vbx_host_table()
{
    return host();
}

// Handles each message in one of two ways. The property, method and colour messages are answered
// here and return at once. The others fire their events or tidy up, then break out of the switch
// to the window check and the default processing at the end.
intptr_t VBEMDEFCONTROLPROC(VbxControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // A library may pass no control, which is then looked up from the window. A window without
    // one, as may happen early or late in its life, gets plain DefWindowProc.
    if (!control)
        VBX_GETHWNDCONTROL(window, control);
    if (!control)
        return DefWindowProc(window, message, wParam, lParam);
    // A script run below may destroy the control, while the switch and the final call still read
    // it.
    const std::shared_ptr<VbxControl> keep = control->shared_from_this();
    switch (message) {
    case KV_VBXM_GETPROPERTY:
        // lParam is the address that receives the value here; for KV_VBXM_SETPROPERTY it is the
        // value itself.
        return VBX_DEFGETPROPERTY(control, wParam, from_lparam<intptr_t>(lParam), false);
    case KV_VBXM_SETPROPERTY:
        return VBX_DEFSETPROPERTY(control, wParam, lParam, false);
    case KV_VBXM_GETPROPERTYTEXT:
        return property_text(control, wParam, lParam);
    case KV_VBXM_LISTCHOICES:
        // The list box to fill comes as a handle in the low word of lParam.
        return VBX_LOADENUMSINTOLISTBOX(control, wParam, HWND{LOWORD(lParam)});
    case KV_VBXM_DRAGOVER:
    case KV_VBXM_DRAGDROP: {
        const int id = message == KV_VBXM_DRAGDROP ? KV_VBX_EVENT_DRAG_DROP : KV_VBX_EVENT_DRAG_OVER;
        // The parameters lie ready in the control's drag_slots, which must be filled before the
        // message is sent. A model without the event falls through to default processing.
        if (const auto answer = fire_standard(control, id, control->drag_slots.data()))
            return *answer;
        break;
    }
    case KV_VBXM_METHOD:
        return run_method(window, wParam);
    case reflected_color:
        return paint_colors(control, window, HDC{wParam});
    case WM_DESTROY:
        // The exchange leaves the control without a brush, so the deleted one cannot be used or
        // deleted again.
        if (control->brush)
            DeleteObject(std::exchange(control->brush, {}));
        break;
    case WM_SYSCOLORCHANGE:
        // Only a brush that came from the system colour is renewed, that is when the model has no
        // back colour property. Without a brush there is nothing to do, since paint_colors makes
        // one when it is needed.
        if (control->brush && VBX_GETSTDPROPERTYINDEX(control, KV_VBX_PROP_BACK_COLOR) < 0) {
            DeleteObject(control->brush);
            control->brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        }
        break;
    case WM_SETFOCUS:
        // Posting the event does not replace the normal focus handling, which still follows after
        // the switch.
        post_focus(control, KV_VBX_EVENT_GOT_FOCUS);
        break;
    case WM_KILLFOCUS:
        post_focus(control, KV_VBX_EVENT_LOST_FOCUS);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        fire_key(control, KV_VBX_EVENT_KEY_DOWN, wParam);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        fire_key(control, KV_VBX_EVENT_KEY_UP, wParam);
        break;
    case WM_CHAR: {
        std::int32_t character = wParam;
        // Key Press has one parameter, so the address of a single pointer serves as its whole
        // block.
        void* slot = &character;
        fire_standard(control, KV_VBX_EVENT_KEY_PRESS, &slot);
        break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // Only a left button up gives an answer and ends here; moves and the other buttons
        // continue below.
        if (const auto answer = fire_mouse(control, message, wParam, lParam))
            return *answer;
        break;
    default:
        break;
    }
    // The script of an event may have destroyed the window.
    if (!IsWindow(window))
        return 0;
    return default_processing(control, window, message, wParam, lParam);
}

// Works out the window style afresh, stores it in the object and has the runtime make the window
// again. Returns 0, or a negative error cut to 16 bits.
int VBEMRECREATECONTROLHWND(VbxControl* control)
{
    if (!control)
        return -1;
    // The index asked for is one past the last property: with 12 properties, numbered from 0, it
    // is 12. The field found there is where the style is kept.
    const std::int32_t field = VBX_GETPROPFIELDID(control, control->property_count);
    std::uint32_t style = 0;
    // A missing field skips the style and becomes the result itself, so one test covers both
    // failures.
    if (const std::int32_t result = field < 0 ? field : VBX_GETCONTROLWINDOWSTYLE(control, style); result < 0)
        return static_cast<std::int16_t>(result);
    // Without a run there is no object store to write to, and the call ends as a success with the
    // window as it was.
    if (!control->run)
        return 0;
    // Stored before the window is made anew, so the new style is already in the object when
    // recreate runs.
    OT_SET_OBINST_VAR(
        control->run->ob_context, control->object, field, OtValue::of_long(static_cast<std::int32_t>(style)));
    if (runtime().recreate)
        runtime().recreate(*control->run, control->window);
    return 0;
}

} // namespace kv
