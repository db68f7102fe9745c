// A sample external user object: a bar that shows a percentage, with the object's Text on it.
//
// LibraryName is "kvmeter.dll" and ClassName "KvMeter". Send(Handle(uo), 1024, percent, 0) sets the
// bar and Send(Handle(uo), 1025, 0, 0) reads it. A click sets it too, and fires kvm_uonexternal01.

#include "korvane/user_object.h"

#include <algorithm>

namespace {

constexpr unsigned meter_set = KV_WM_USER;
constexpr unsigned meter_get = KV_WM_USER + 1;
constexpr int changed_by_user = 0;
constexpr int full = 100;
constexpr int longest_text = 255;
constexpr KvColor bar_color = 0xF0C080;
constexpr KvColor text_color = 0x000000;

const KvUserObjectHost* host;

void paint_meter(KvWindow window, KvCanvas canvas)
{
    const KvRect whole = host->client_rect(window);
    const int filled = whole.right * static_cast<int>(host->get_data(window)) / full;
    host->fill_rect(canvas, {0, 0, filled, whole.bottom}, bar_color);
    char text[longest_text + 1];
    host->get_text(window, text, sizeof text);
    host->draw_text(canvas, text, whole, text_color, KV_TEXT_CENTER | KV_TEXT_MIDDLE);
}

void set_percent(KvWindow window, int percent)
{
    host->set_data(window, std::clamp(percent, 0, full));
    host->invalidate(window);
}

intptr_t meter_procedure(KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    switch (message) {
    case meter_set:
        set_percent(window, word);
        return 0;
    case meter_get:
        return host->get_data(window);
    case KV_WM_LBUTTONDOWN:
        set_percent(window, KV_POINT_X(detail) * full / std::max(host->client_rect(window).right, 1));
        host->notify_parent(window, changed_by_user);
        return 0;
    case KV_WM_PAINT:
        host->paint(window, paint_meter);
        return 0;
    case KV_WM_SETTEXT:
        host->invalidate(window);
        [[fallthrough]];
    default:
        return host->default_procedure(window, message, word, detail);
    }
}

} // namespace

int kv_user_object_init(const KvUserObjectHost* given_host)
{
    host = given_host;
    return host->register_class("KvMeter", meter_procedure);
}
