// The painter-properties entry: the icon name in 161 bytes, four fonts of 42 bytes, and the text and
// background colours, 337 bytes in all. Texts are zero-terminated within their fields.
#include "frame/current_application.h"

namespace kv {

namespace {

constexpr std::size_t icon_name_width = pa_icon_name_limit + 1;
constexpr std::size_t face_width = pa_face_name_limit + 1;

PaFont read_font(ByteReader& reader)
{
    PaFont font;
    font.height = reader.i16();
    font.weight = reader.u16();
    font.italic = reader.u16() != 0;
    font.underline = reader.u16() != 0;
    font.char_set = reader.u8();
    font.pitch_and_family = reader.u8();
    font.face = reader.fixed_string(face_width);
    return font;
}

void write_font(ByteWriter& writer, const PaFont& font)
{
    writer.i16(font.height);
    writer.u16(font.weight);
    writer.u16(font.italic);
    writer.u16(font.underline);
    writer.u8(font.char_set);
    writer.u8(font.pitch_and_family);
    writer.fixed_string(font.face, face_width);
}

} // namespace

std::optional<PaPainterProperties> pa_read_properties(ByteSpan entry)
{
    if (entry.size() != pa_properties_size)
        return std::nullopt;
    ByteReader reader(entry);
    PaPainterProperties properties;
    properties.icon_name = reader.fixed_string(icon_name_width);
    for (PaFont& font : properties.fonts)
        font = read_font(reader);
    properties.text_color = reader.u32();
    properties.background_color = reader.u32();
    if (!reader.ok() || !reader.at_end())
        return std::nullopt;
    return properties;
}

std::optional<Bytes> pa_write_properties(const PaPainterProperties& properties)
{
    if (properties.icon_name.size() > pa_icon_name_limit)
        return std::nullopt;
    for (const PaFont& font : properties.fonts) {
        if (font.face.size() > pa_face_name_limit)
            return std::nullopt;
    }
    ByteWriter writer;
    writer.fixed_string(properties.icon_name, icon_name_width);
    for (const PaFont& font : properties.fonts)
        write_font(writer, font);
    writer.u32(properties.text_color);
    writer.u32(properties.background_color);
    return writer.take();
}

} // namespace kv
