// The stored form of an embedded object, and its picture.
#include "platform/ole/ole.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"

#include <optional>

namespace kv {
namespace {

// Turns stored bytes into an object and back, and paints the object. Loading tries the embedded
// layout first and a bare picture second; saving chooses between the two by whether the class name
// is empty. The reading helpers each take their part off the front of a shared view and give null
// when it runs short, so the calls must follow the order of the stored fields. Painting applies
// the same picture test to the native bytes and falls back to a labelled frame.
constexpr uint32_t stream_version = 0x0501;
constexpr uint32_t embedded_format = 2;
constexpr uint32_t no_presentation = 0;
constexpr std::size_t number_size = 4;

void put_number(std::string& stream, std::size_t number)
{
    // Lowest byte first: 300 is stored as 2C 01 00 00.
    for (std::size_t i = 0; i < number_size; ++i)
        stream += static_cast<char>(number >> 8 * i);
}

void put_block(std::string& stream, std::string_view bytes)
{
    put_number(stream, bytes.size());
    stream += bytes;
}

std::optional<uint32_t> take_number(std::string_view& stream)
{
    if (stream.size() < number_size)
        return std::nullopt;
    uint32_t number = 0;
    // The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes.
    for (std::size_t i = 0; i < number_size; ++i)
        number |= uint32_t{static_cast<uint8_t>(stream[i])} << 8 * i;
    stream.remove_prefix(number_size);
    return number;
}

std::optional<std::string_view> take_block(std::string_view& stream)
{
    const auto size = take_number(stream);
    // A stored length is checked against what is left before it is used, so a block claiming more
    // than the stream holds gives null.
    if (!size || *size > stream.size())
        return std::nullopt;
    const std::string_view block = stream.substr(0, *size);
    stream.remove_prefix(*size);
    return block;
}

// Version, format, class, topic, item and native data. The presentation that follows is not used.
std::optional<OleObject> read_embedded(std::string_view stream)
{
    // The first number only has to be present; its value is not compared. A missing second number
    // also counts as different from the format.
    if (!take_number(stream) || take_number(stream) != embedded_format)
        return std::nullopt;
    const auto class_name = take_block(stream);
    // The && chain reads topic and item in order and drops them. A block of length 0 is still a
    // value, so blank ones do not stop the reading.
    const auto native = class_name && take_block(stream) && take_block(stream) ? take_block(stream) : std::nullopt;
    if (!native)
        return std::nullopt;
    // The stored name includes its final zero byte, which is cut here; without one the whole block
    // is the name. Both parts are copied because the views point into the caller's stream.
    return OleObject{std::string{class_name->substr(0, class_name->find('\0'))}, std::string{*native}};
}

// A text that starts with a line break would pass for text art.
std::optional<Surface> picture_in(std::string_view bytes)
{
    return bytes.starts_with("BM") || bytes.starts_with(png_signature) ? decode_picture(bytes) : std::nullopt;
}

} // namespace

OLESTATUS OleLoadFromStream(std::string_view stream, OleObject& object)
{
    // `object` is assigned only on success and keeps its old content on OLE_ERROR_STREAM.
    if (auto embedded = read_embedded(stream))
        object = std::move(*embedded);
    else if (picture_in(stream))
        object = {{}, std::string{stream}};
    else
        return OLE_ERROR_STREAM;
    return OLE_OK;
}

std::string OleSaveToStream(const OleObject& object)
{
    if (object.class_name.empty())
        return object.native;
    std::string stream;
    put_number(stream, stream_version);
    put_number(stream, embedded_format);
    // The zero byte counts in the length: a three-letter class is stored as length 4.
    // read_embedded cuts it off again.
    put_block(stream, object.class_name + '\0');
    // Topic and item, both empty. They must be written, because the reader expects two blocks
    // between class and native data.
    put_block(stream, {});
    put_block(stream, {});
    put_block(stream, object.native);
    put_number(stream, stream_version);
    put_number(stream, no_presentation);
    return stream;
}

void OleDraw(const OleObject& object, HDC dc, const RECT& bounds, std::string_view label)
{
    if (auto picture = picture_in(object.native)) {
        draw_bitmap(dc, bounds, Owned{create_bitmap(std::move(*picture), RGB(255, 255, 255))}, SRCCOPY);
        return;
    }
    const SavedDC saved{dc};
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, bounds);
    // The label area is one unit smaller on each side, so bounds of 0, 0, 100, 40 give 1, 1, 99,
    // 39 and the text keeps off the frame.
    DrawText(dc, label, bounds.inflated(-1, -1), DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

} // namespace kv
