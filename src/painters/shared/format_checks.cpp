/*
 * Compiles format and pattern text, condenses syntax text and creates a font. Both compile
 * functions fill a local object and return it only on success; on an error they show a message box
 * and return nothing. The format path first picks a compiler by type code, while the condensing is
 * a single pass over the characters that shows no message. The functions share no state.
 */
#include "painters/shared/format_checks.h"

#include "painters/shared/dts_strings.h"
#include "platform/gdi/font.h"
#include "platform/user/message_box.h"

namespace kv {
namespace {

using FormatCompiler = FormatError (*)(DisplayFormat&, std::string_view);

// Dates, times and datetimes share one compiler. A code outside the enum leaves the switch and
// gives null, which the caller must test before calling through it.
FormatCompiler compiler_for(int type)
{
    switch (static_cast<PdxFormatType>(type)) {
    case PdxFormatType::string:
        return SHR_FMT_COMPILE_STRING;
    case PdxFormatType::number:
        return SHR_FMT_COMPILE_NUMBER;
    case PdxFormatType::date:
    case PdxFormatType::datetime:
    case PdxFormatType::time:
        return SHR_FMT_COMPILE_DATETIME;
    }
    return nullptr;
}

enum class Squish { normal, single_quoted, double_quoted, blanks };

} // namespace

std::optional<DisplayFormat> PDX_COMPILEFORMAT(std::string_view text, int type, HWND owner, std::string_view caption)
{
    const FormatCompiler compile = compiler_for(type);
    if (!compile) {
        MessageBox(owner, dts_text(dts_unsupported_type), caption, MB_OK | MB_ICONHAND);
        return std::nullopt;
    }
    DisplayFormat format;
    if (const FormatError error = compile(format, text); error != FormatError::none) {
        MessageBox(owner, SHR_FMT_ERROR_TEXT(error), caption, MB_OK | MB_ICONHAND);
        return std::nullopt;
    }
    return format;
}

std::optional<MatchPattern> PDX_COMPILEPATTERN(std::string_view pattern, HWND owner, std::string_view caption)
{
    MatchPattern compiled;
    if (const PatternError error = SHR_PATTERN_COMPILE(compiled, pattern); error != PatternError::none) {
        // The message id is the base plus the error's value, so the strings from
        // dts_pattern_errors on must follow the order of PatternError.
        dts_stop(owner, dts_pattern_errors + static_cast<int>(error), caption);
        return std::nullopt;
    }
    return compiled;
}

std::optional<std::string> PDX_SQUISHSYNTAX(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    const std::string_view in = *text;
    std::string out;
    out.reserve(in.size());
    Squish state = Squish::normal;
    for (std::size_t at = 0; at < in.size(); ++at) {
        const char c = in[at];
        const char next = at + 1 < in.size() ? in[at + 1] : '\0';
        switch (state) {
        case Squish::normal:
        case Squish::single_quoted:
        case Squish::double_quoted: {
            const char quote = state == Squish::double_quoted ? '"' : '\'';
            // A doubled quote inside quoted text does not end it: both characters are copied and
            // the second is skipped, so 'it''s  x' stays quoted to its last quote and keeps both
            // blanks.
            if (state != Squish::normal && c == quote && next == quote) {
                out += {c, next};
                ++at;
            } else if (state != Squish::normal) {
                out += c;
                if (c == quote)
                    state = Squish::normal;
            } else if (c == '\'' && next == '\'') {
                out += {c, next};
                ++at;
            } else {
                out += c;
                if (c == '\'')
                    state = Squish::single_quoted;
                else if (c == '"')
                    state = Squish::double_quoted;
                else if (c == ' ' && next == ' ')
                    state = Squish::blanks;
            }
            break;
        }
        // The first blank was copied on entering this state, so the rest are dropped. In "a   b"
        // the second blank sees another and stays here, the third sees b and returns to normal,
        // giving "a b". A trailing run also leaves one blank.
        case Squish::blanks:
            if (next != ' ')
                state = Squish::normal;
            break;
        }
    }
    return out;
}

HFONT PDX_CREATETABLEFONT()
{
    LOGFONT font;
    font.lfHeight = 13;
    font.lfWeight = FW_BOLD;
    font.lfQuality = 2; // proof
    font.lfPitchAndFamily = VARIABLE_PITCH;
    font.lfFaceName = "Helv";
    return CreateFontIndirect(font);
}

} // namespace kv
