/*
 * Decodes tilde escapes, compiles display formats, and keeps the font, colours and format of a
 * text together. set_format replaces the compiled format, its kind and its source text as one, so
 * that they stay in agreement. attributes and set_attributes work as a pair in which a height of 0
 * stands for an automatic one.
 */
#include "bgraph/model/text_style.h"

#include "bgraph/model/colors.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {

namespace {

constexpr char escape_mark = '~';

// Takes up to `most` digits off the front of the text. Hexadecimal digits are upper case.
char take_character_code(std::string_view& text, std::size_t base, int most)
{
    // Cutting the alphabet to the base makes an 8 end an octal code and a G end a hexadecimal one.
    const std::string_view digits = std::string_view("0123456789ABCDEF").substr(0, base);
    std::size_t code = 0;
    // For "41" in base 16 the code goes from 4 to 4 * 16 + 1 = 65. With no digit at all it stays
    // 0, which ends the decoding in bgr_text_decode.
    for (; most > 0 && !text.empty() && digits.find(text.front()) != std::string_view::npos; --most) {
        code = code * base + digits.find(text.front());
        text.remove_prefix(1);
    }
    // Only the low byte is kept: 321 becomes 65.
    return static_cast<char>(code);
}

char take_escape(std::string_view& text)
{
    // The text must not be empty here. A digit is left in place, since it is already part of the
    // code, while a letter is taken off first.
    if (is_digit(text.front()))
        return take_character_code(text, 10, 3);
    const char letter = text.front();
    text.remove_prefix(1);
    switch (AnsiLower(letter)) {
    case 'h':
        return take_character_code(text, 16, 2);
    case 'o':
        return take_character_code(text, 8, 3);
    case 'b':
        return '\b';
    case 'f':
    case 'v':
        return '\v';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        // Any other character stands for itself, in its own case, so a doubled tilde gives one
        // tilde.
        return letter;
    }
}

} // namespace

std::string bgr_text_decode(std::string_view text)
{
    std::string decoded;
    while (!text.empty()) {
        char character = text.front();
        text.remove_prefix(1);
        if (character == escape_mark)
            character = text.empty() ? '\0' : take_escape(text);
        // A zero character ends the text, and what follows it is dropped. It comes from a tilde at
        // the very end or from a code of 0.
        if (character == '\0')
            break;
        decoded += character;
    }
    return decoded;
}

std::optional<DisplayFormat> bgr_compile_format(std::string_view text, BgrFormatKind kind)
{
    const auto compile = kind == BgrFormatKind::number ? SHR_FMT_COMPILE_NUMBER : SHR_FMT_COMPILE_STRING;
    DisplayFormat format;
    if (compile(format, text) != FormatError::none)
        return std::nullopt;
    return format;
}

LOGFONT bgr_default_font()
{
    constexpr uint8_t true_type_only = 7;
    constexpr uint8_t rotating_clip = 0x30;
    constexpr uint8_t proof_quality = 2;
    // The height is not set and so is 0, until set_automatic_height or set_attributes supplies
    // one.
    return {.lfWeight = FW_NORMAL,
        .lfOutPrecision = true_type_only,
        .lfClipPrecision = rotating_clip,
        .lfQuality = proof_quality,
        .lfPitchAndFamily = FF_SWISS | TMPF_TRUETYPE | VARIABLE_PITCH,
        .lfFaceName = "Arial"};
}

BgrDisplayAttributes BgrTextStyle::attributes() const
{
    BgrDisplayAttributes result{
        bgr_resolve_color(color), bgr_resolve_color(background), fill, autosize, alignment, font, format_text_};
    // The height worked out for the present size is not reported, so passing the result back does
    // not fix it.
    if (autosize)
        result.font.lfHeight = 0;
    return result;
}

void BgrTextStyle::set_attributes(const BgrDisplayAttributes& attributes)
{
    // The height must be saved before the font is replaced, because an automatic 0 then brings it
    // back below.
    const int height_before = font.lfHeight;
    // Any alignment other than these two, unknown values included, becomes left.
    const bool aligned = attributes.alignment == BgrAlignment::center || attributes.alignment == BgrAlignment::right;
    alignment = aligned ? attributes.alignment : BgrAlignment::left;
    autosize = attributes.autosize;
    font = attributes.font;
    if (autosize && font.lfHeight == 0)
        font.lfHeight = height_before;
    color = attributes.text_color;
    background = attributes.background_color;
    fill = attributes.fill;
    // A format that does not compile leaves the former one in place, though the other attributes
    // have already changed. The kind stays the same.
    set_format(attributes.format, format_kind_);
}

// A height of 0 would ask for the default font, which is far too large for so small a graph.
void BgrTextStyle::set_automatic_height(int height)
{
    if (autosize)
        font.lfHeight = std::max(height, 1);
}

bool BgrTextStyle::set_format(std::string_view text, BgrFormatKind kind)
{
    // Compiling into a separate value first is what keeps a failure from touching the members.
    const auto compiled = bgr_compile_format(text, kind);
    if (!compiled)
        return false;
    format_ = *compiled;
    format_kind_ = kind;
    format_text_ = text;
    return true;
}

FormattedText BgrTextStyle::formatted(std::string_view text) const
{
    // An empty text stays empty whatever the format would add to it.
    return text.empty() ? FormattedText{} : SHR_FMT_STRING(format_, text);
}

} // namespace kv
