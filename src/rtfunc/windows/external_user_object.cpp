// The host's side of korvane/user_object.h. Window classes belong to the process, as the platform's
// do, and a library's code stays mapped after it is freed, so a class is never taken back.

#include "korvane/user_object.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/hosted_controls.h"
#include "shared/strings.h"

namespace kv {
namespace {

constexpr int host_version = 1;
constexpr unsigned timer_id = 1;
constexpr std::string_view data_property = "EXTERNALDATA";

// By class name, in lower case.
std::map<std::string, KvWindowProcedure*>& external_classes()
{
    // Built on first use and kept for the life of the process. Readers and writers must put the
    // name through ascii_lower, or the lookup misses.
    static std::map<std::string, KvWindowProcedure*> classes;
    return classes;
}

// The platform calls this one procedure for every class registered here. The window's class name
// picks the library's own procedure anew for each message.
LRESULT external_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto found = external_classes().find(ascii_lower(GetClassName(window)));
    return found == external_classes().end() ? 0 : found->second(window.value, message, wParam, lParam);
}

int register_class(const char* name, KvWindowProcedure* procedure)
{
    if (!name || !procedure)
        return false;
    // The map gets its entry only if the platform accepted the class, so a later registration of
    // the same name cannot replace the procedure that existing windows use.
    const bool is_new = RegisterClass({
        .style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
        .lpfnWndProc = external_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = name,
    });
    const std::string key = ascii_lower(std::string_view(name));
    if (is_new)
        external_classes()[key] = procedure;
    // The answer rests on the map and not on is_new. A library that registers the same name and
    // procedure again succeeds, while a name held by another procedure, or by a class that was not
    // registered here, fails.
    const auto found = external_classes().find(key);
    return found != external_classes().end() && found->second == procedure;
}

// Wraps a procedure that takes an HWND into one that takes the plain handle of the C interface.
// The word parameter is 16 bits wide on this side.
template <LRESULT (*procedure)(HWND, unsigned, WPARAM, LPARAM)>
intptr_t with_c_handle(KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    return procedure(HWND{window}, message, word, detail);
}

// Returns the full length even when the buffer is too short, so the caller can tell that text was
// cut. "Printer" with a size of 4 stores "Pri" and a terminator and returns 7. A null buffer just
// asks for the length.
int get_text(KvWindow window, char* buffer, int size)
{
    const std::string text = GetWindowText(HWND{window});
    if (buffer && size > 0)
        buffer[text.copy(buffer, size - 1)] = '\0';
    return static_cast<int>(text.size());
}

KvRect client_rect(KvWindow window)
{
    const auto [left, top, right, bottom] = GetClientRect(HWND{window});
    return {left, top, right, bottom};
}

void set_capture(KvWindow window)
{
    if (window)
        SetCapture(HWND{window});
    else
        ReleaseCapture();
}

// The identifier is fixed, so a window has one such timer: a new period replaces the old one, and
// zero stops it.
void set_timer(KvWindow window, unsigned milliseconds)
{
    if (milliseconds != 0)
        SetTimer(HWND{window}, timer_id, milliseconds);
    else
        KillTimer(HWND{window}, timer_id);
}

void paint(KvWindow window, KvPainter* painter)
{
    // The canvas belongs to this local object, so the painter may use it only until it returns.
    const PaintDC dc(HWND{window});
    painter(window, HDC(dc).value);
}

RECT rect_of(KvRect rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void draw_line(KvCanvas canvas, int from_x, int from_y, int to_x, int to_y, KvColor color)
{
    const HDC dc{canvas};
    const Owned pen{CreatePen(PS_SOLID, 1, color)};
    // Declared after the pen and therefore destroyed before it: a pen must be out of the device
    // context when it is deleted.
    const Selected use_pen{dc, pen};
    MoveTo(dc, from_x, from_y);
    // The platform leaves out the end point: a line from 0 to 10 colours the pixels 0 to 9.
    LineTo(dc, to_x, to_y);
}

void draw_text(KvCanvas canvas, const char* text, KvRect rect, KvColor color, unsigned format)
{
    const HDC dc{canvas};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // DT_NOPREFIX is added to whatever format the library asks for, so an ampersand is drawn as
    // itself and does not underline the next letter.
    DrawText(dc, text ? text : "", rect_of(rect), format | DT_NOPREFIX);
}

// The table has static lifetime, so a library may keep the pointer that its init function
// receives.
constexpr KvUserObjectHost host{
    .version = host_version,
    .register_class = register_class,
    .default_procedure = with_c_handle<DefWindowProc>,
    .send_message = with_c_handle<SendMessage>,
    .notify_parent = [](KvWindow window, int code) { notify_parent(HWND{window}, code); },
    .get_data = [](KvWindow window) { return GetProp(HWND{window}, data_property); },
    .set_data = [](KvWindow window, intptr_t data) { SetProp(HWND{window}, data_property, data); },
    .get_text = get_text,
    .get_style = [](KvWindow window) { return window_style(HWND{window}); },
    .client_rect = client_rect,
    .set_focus = [](KvWindow window) { SetFocus(HWND{window}); },
    .set_capture = set_capture,
    .set_timer = set_timer,
    .invalidate = [](KvWindow window) { InvalidateRect(HWND{window}, nullptr, true); },
    .paint = paint,
    .fill_rect = [](KvCanvas canvas, KvRect rect, KvColor color) { fill_color(HDC{canvas}, rect_of(rect), color); },
    .draw_line = draw_line,
    .draw_text = draw_text,
};

// None unless the library loads and has registered the class.
Cached<HINSTANCE> load_class(const FnUserObjectData& data)
{
    const HINSTANCE module = data.library_name.empty() ? HINSTANCE{} : load_external_library(data.library_name);
    if (!module)
        return {};
    const auto release = [](const HINSTANCE* loaded) {
        FreeLibrary(*loaded);
        delete loaded;
    };
    // The module gets its owner before init is called, so each failure below frees the library on
    // return.
    const Cached<HINSTANCE> library({new HINSTANCE(module), release});
    auto* init = find_entry<KvUserObjectInit>(module, "kv_user_object_init");
    // The order matters: init is what registers the class, so the map can be asked only
    // afterwards.
    const bool has_class = init && init(&host) && external_classes().contains(ascii_lower(data.class_name));
    return has_class ? library : Cached<HINSTANCE>{};
}

} // namespace

const KvUserObjectHost& fn_user_object_host()
{
    return host;
}

std::uint32_t fn_prepare_external_uo(RtContext&, FnControlRecord& record, HWND)
{
    const auto& data = record.data<FnUserObjectData>();
    // The record holds on to the library, whose code must stay loaded while the window uses it.
    record.library = load_class(data);
    record.window_class = record.library ? data.class_name : "static";
    // Without a library the control becomes an empty black frame. Of the record's style only
    // WS_VISIBLE is kept, since the low style bits would mean something else to a static control.
    return WS_CHILD | (record.library ? record.style : (record.style & WS_VISIBLE) | SS_BLACKFRAME);
}

} // namespace kv
