// A sample VBX control: a gauge that fills a bar to show a value out of a maximum.
//
// LibraryName is "kvgauge.vbx" and ClassName "KvGauge". It has a property of each type: Caption
// (text), Value (short, 0 to Maximum, any other value is refused), Maximum (long), BarColor (colour),
// ShowValue (boolean), Direction (enumeration), the read-only Ratio (real) and Picture, drawn at the
// gauge's left end, besides the standard Back Color. A click or an arrow key changes the value and fires Change with
// the new value, the ratio and the caption.

#include "korvane/vbx.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The data block of each control. It starts zeroed, so a new gauge has Maximum 0, an empty bar and
// no caption. The host reads and writes the fields directly at the offsets given in the properties
// below, so a field's type must agree with its property's data type.
struct GaugeData {
    KvVbxHsz caption;
    int16_t value;
    int16_t show_value;
    int16_t direction;
    int32_t maximum;
    uint32_t bar_color;
    KvVbxPic picture;
};

// The numbers must match those in Direction's enumeration list.
enum Direction : int16_t { left_to_right = 0, bottom_to_top = 1 };

// The host stores the new value itself and then sends KV_VBXM_SETPROPERTY, which is where the
// gauge repaints.
constexpr uint32_t stored = KV_VBX_PF_SET_DATA | KV_VBX_PF_GET_DATA | KV_VBX_PF_SAVE_DATA | KV_VBX_PF_SET_MSG;
constexpr int refused = 380;
constexpr int key_left = 0x25;
constexpr int key_up = 0x26;
constexpr int key_right = 0x27;
constexpr int key_down = 0x28;
constexpr KvColor text_color = 0x000000;
constexpr KvColor white = 0xFFFFFF;
constexpr KvColor frame_color = 0x808080;
constexpr uint32_t system_color_bits = 0xFF000000;

const KvVbxProperty caption{"Caption", KV_VBX_DT_HSZ | stored, offsetof(GaugeData, caption), 0, 0, nullptr};
// The check flag makes the host offer a new value to gauge_procedure before storing it.
const KvVbxProperty value{
    "Value", KV_VBX_DT_SHORT | stored | KV_VBX_PF_SET_CHECK, offsetof(GaugeData, value), 0, 0, nullptr};
// Set before the window exists, because Value is checked against it: while Maximum is still 0, any
// Value but 0 is refused.
const KvVbxProperty maximum{
    "Maximum", KV_VBX_DT_LONG | stored | KV_VBX_PF_PRE_HWND, offsetof(GaugeData, maximum), 0, 0, nullptr};
const KvVbxProperty bar_color{"BarColor", KV_VBX_DT_COLOR | stored, offsetof(GaugeData, bar_color), 0, 0, nullptr};
const KvVbxProperty show_value{"ShowValue", KV_VBX_DT_BOOL | stored, offsetof(GaugeData, show_value), 0, 0, nullptr};
// Each item ends with a zero, and the literal's own ending zero supplies the empty string that
// closes the list.
const KvVbxProperty direction{"Direction", KV_VBX_DT_ENUM | stored, offsetof(GaugeData, direction), 0, 0,
    "0 - Left to right\0"
    "1 - Bottom to top\0"};
// Computed on request by ratio_of, so it has no field and its offset of 0 is not used.
const KvVbxProperty ratio{"Ratio", KV_VBX_DT_REAL | KV_VBX_PF_GET_MSG | KV_VBX_PF_NO_RUNTIME_WRITE, 0, 0, 0, nullptr};
const KvVbxProperty picture{"Picture", KV_VBX_DT_PICTURE | stored, offsetof(GaugeData, picture), 0, 0, nullptr};

// Positions in the properties array below, which the host passes as the message's word. Reordering
// one without the other would send checks and reads to the wrong property.
enum PropertyIndex {
    caption_index,
    value_index,
    maximum_index,
    bar_color_index,
    show_value_index,
    direction_index,
    ratio_index,
    picture_index,
    back_color_index
};

const KvVbxProperty* const properties[] = {&caption, &value, &maximum, &bar_color, &show_value, &direction, &ratio,
    &picture, KV_VBX_STD_PROPERTY(KV_VBX_PROP_BACK_COLOR), KV_VBX_STD_PROPERTY(KV_VBX_PROP_X),
    KV_VBX_STD_PROPERTY(KV_VBX_PROP_Y), KV_VBX_STD_PROPERTY(KV_VBX_PROP_WIDTH), KV_VBX_STD_PROPERTY(KV_VBX_PROP_HEIGHT),
    nullptr};

// New value, ratio, caption.
const uint16_t change_types[] = {KV_VBX_EP_SHORT, KV_VBX_EP_DOUBLE, KV_VBX_EP_HLSTR};
// The count must equal the number of entries in change_types.
const KvVbxEvent change{"Change", 3, change_types, 0};

// Positions in the events array, to be kept in the same order.
enum EventIndex { click_index, change_index, mouse_down_index, mouse_up_index, got_focus_index };

const KvVbxEvent* const events[] = {KV_VBX_STD_EVENT(KV_VBX_EVENT_CLICK), &change,
    KV_VBX_STD_EVENT(KV_VBX_EVENT_MOUSE_DOWN), KV_VBX_STD_EVENT(KV_VBX_EVENT_MOUSE_UP),
    KV_VBX_STD_EVENT(KV_VBX_EVENT_GOT_FOCUS), nullptr};

// Set by VBINITCC before the model is registered, so the procedures below can rely on it.
const KvVbxHost* host;

GaugeData& data_of(KvVbxControl control)
{
    return *static_cast<GaugeData*>(host->vb->control_data(control));
}

// Value 30 of Maximum 120 gives 0.25; a Maximum of 0 or less gives 0 and avoids the division.
float ratio_of(const GaugeData& data)
{
    return data.maximum > 0 ? static_cast<float>(data.value) / static_cast<float>(data.maximum) : 0.0F;
}

KvColor background(KvVbxControl control)
{
    intptr_t color = white;
    // A failed read, or a colour with any bit set in its top byte, which is no plain RGB value,
    // falls back to white.
    if (host->vb->get_control_property(control, back_color_index, &color) != 0 || (color & system_color_bits))
        return white;
    return static_cast<KvColor>(color);
}

// Called back by the host's paint service with the window alone, so the control is looked up from
// it. Later steps draw over earlier ones: background, bar, picture, text, then the frame.
void paint_gauge(KvWindow window, KvCanvas canvas)
{
    const KvVbxControl control = host->vb->window_control(window);
    const GaugeData& data = data_of(control);
    const KvRect whole = host->windows->client_rect(window);
    host->windows->fill_rect(canvas, whole, background(control));
    // The client area starts at 0, 0, so right and bottom serve as width and height. At ratio
    // 0.25, a width of 200 gives a bar from 0 to 50; bottom to top, a height of 40 puts the bar's
    // top at 30.
    KvRect bar = whole;
    if (data.direction == bottom_to_top)
        bar.top = whole.bottom - static_cast<int>(static_cast<float>(whole.bottom) * ratio_of(data));
    else
        bar.right = static_cast<int>(static_cast<float>(whole.right) * ratio_of(data));
    host->windows->fill_rect(canvas, bar, data.bar_color);
    host->draw_picture(canvas, data.picture, {1, 1, whole.right - 1, whole.bottom - 1});

    const char* text = host->vb->deref_hsz(data.caption);
    // snprintf cuts a long caption to fit and always ends it with a zero. With ShowValue on, the
    // result is like "Load 30/120".
    char shown[300];
    if (data.show_value)
        std::snprintf(shown, sizeof shown, "%s %d/%ld", text ? text : "", data.value, static_cast<long>(data.maximum));
    else
        std::snprintf(shown, sizeof shown, "%s", text ? text : "");
    host->windows->draw_text(canvas, shown, whole, text_color, KV_TEXT_CENTER | KV_TEXT_MIDDLE);

    // The rectangle's right and bottom lie just outside it: a width of 200 has its last column at
    // 199.
    const int right = whole.right - 1;
    const int bottom = whole.bottom - 1;
    host->windows->draw_line(canvas, 0, 0, right, 0, frame_color);
    host->windows->draw_line(canvas, right, 0, right, bottom, frame_color);
    host->windows->draw_line(canvas, right, bottom, 0, bottom, frame_color);
    host->windows->draw_line(canvas, 0, bottom, 0, 0, frame_color);
}

// Passes copies of the current state, so it must run after the new value is stored. The caption's
// counted string belongs to this function and is destroyed once the event's script has run.
void fire_change(KvVbxControl control)
{
    const GaugeData& data = data_of(control);
    int16_t new_value = data.value;
    double new_ratio = data.maximum > 0 ? static_cast<double>(data.value) / data.maximum : 0.0;
    const char* text = host->vb->deref_hsz(data.caption);
    KvVbxHlstr caption_text = host->vb->create_hlstr(text ? text : "", text ? std::strlen(text) : 0);
    // Last parameter first, as custom events require: the reverse of change_types.
    void* slots[] = {&caption_text, &new_ratio, &new_value};
    host->vb->fire_event(control, change_index, slots);
    host->vb->destroy_hlstr(caption_text);
}

// Through the host, so that the value is checked and the script's variable follows.
void change_to(KvVbxControl control, long wanted)
{
    const GaugeData& data = data_of(control);
    // With Maximum 120, -1 becomes 0 and 121 becomes 120, so the host's check is not asked to
    // refuse a click or key at either end. An unchanged value then returns without firing Change.
    const long clamped = wanted < 0 ? 0 : wanted > data.maximum ? data.maximum : wanted;
    if (clamped == data.value)
        return;
    // This re-enters gauge_procedure for the check and the repaint. Only this path fires Change; a
    // Value set by the script does not.
    host->vb->set_control_property(control, value_index, clamped);
    fire_change(control);
}

// Cases that return have dealt with the message completely; those that break pass it on to the
// host's default processing as well.
intptr_t gauge_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    switch (message) {
    case KV_VBXM_CHECKPROPERTY:
        if (word == value_index && (detail < 0 || detail > data_of(control).maximum))
            return refused;
        return 0;
    case KV_VBXM_GETPROPERTY:
        if (word == ratio_index) {
            const float number = ratio_of(data_of(control));
            uint32_t bits = 0;
            // The answer is the float's bits, not a converted number: 0.25 is passed as
            // 0x3E800000.
            std::memcpy(&bits, &number, sizeof bits);
            *reinterpret_cast<intptr_t*>(detail) = bits;
            return 0;
        }
        // The other properties are left to the default processing, which has their fields in the
        // data block.
        break;
    case KV_VBXM_SETPROPERTY:
        // The properties that are set before the window exists are painted with it.
        if (window)
            host->windows->invalidate(window);
        break;
    case KV_WM_PAINT:
        host->windows->paint(window, paint_gauge);
        return 0;
    case KV_WM_LBUTTONDOWN: {
        const KvRect whole = host->windows->client_rect(window);
        // Takes the focus so that the arrow keys reach this gauge after a click.
        host->windows->set_focus(window);
        // Guards the division by the width. Multiplying first keeps the fraction: x 50 of width
        // 200 with Maximum 120 gives 50 * 120 / 200 = 30.
        if (whole.right > 0)
            change_to(control, KV_POINT_X(detail) * static_cast<long>(data_of(control).maximum) / whole.right);
        break;
    }
    case KV_WM_KEYDOWN:
        if (word == key_right || word == key_up)
            change_to(control, data_of(control).value + 1);
        else if (word == key_left || word == key_down)
            change_to(control, data_of(control).value - 1);
        break;
    default:
        break;
    }
    return host->vb->default_procedure(control, window, message, word, detail);
}

// Static, like everything it points at, since the host uses it for as long as the library is
// loaded. The default property and event are indexes into the two arrays above.
const KvVbxModel model{
    .version = 0x0100,
    .flags = KV_VBX_MODEL_FOCUS_OK | KV_VBX_MODEL_ARROWS,
    .procedure = gauge_procedure,
    .class_style = 0,
    .window_style = 0,
    .extra_bytes = sizeof(GaugeData),
    .palette_id = 0,
    .default_name = "Gauge",
    .class_name = "KvGauge",
    .parent_class_name = nullptr,
    .properties = properties,
    .events = events,
    .default_property = value_index,
    .default_event = change_index,
};

} // namespace

int VBINITCC(unsigned, int, const KvVbxHost* given_host)
{
    if (!given_host || !given_host->windows || !given_host->draw_picture)
        return 0;
    // Stored before registering, so it is in place for any call the host makes from then on. A
    // registration answered with 0 refuses the load too.
    host = given_host;
    return host->vb->register_model(nullptr, &model);
}
