// The selected font as the DC's device and mapping make it, and measures taken with it.
#include "platform/gdi/font.h"

#include "platform/gdi/device_context.h"

#include <cmath>

namespace kv {

// Turns the selected font into one sized in device pixels and answers text measurements from it.
// Each query finds its DC, gets the scaled font from scaled_font(), sums or reads whole device
// pixels, and converts to logical units as the last step. A DC that cannot be found gives an empty
// result or false.
std::shared_ptr<const ScaledFont> DeviceContext::scaled_font() const
{
    Font& font = *state.font.object;
    const LOGFONT& request = font.description;
    // Looked up once and kept in the Font, which is shared by the DCs that select it.
    if (!font.typeface)
        font.typeface = &find_typeface(request);

    const int dpi = device->metrics().dpi;
    // A stock height is in screen pixels and bypasses the mapping: 16 becomes 32 on a device with
    // twice the screen's dpi.
    int height =
        font.stock ? MulDiv(request.lfHeight, dpi, screen_dpi) : state.mapping.y.device_length(request.lfHeight);
    int width = std::abs(state.mapping.x.device_length(request.lfWidth));
    if (request.lfHeight == 0) {
        height = -static_cast<int>(std::lround(font.typeface->usual_size * dpi));
        // The pitch that the name promises, to the nearest pixel, rather than what the rounded
        // height happens to give.
        if (const int pitch = font.typeface->characters_per_inch; pitch > 0 && width == 0)
            width = static_cast<int>(std::lround(static_cast<double>(dpi) / pitch));
    }
    // A small height can round to 0 device pixels, so -1 is passed in its place.
    return ScaledFont::get(*font.typeface, height == 0 ? -1 : height, width);
}

TEXTMETRIC GetTextMetrics(HDC dc)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return {};
    const Mapping& mapping = context->state.mapping;
    TEXTMETRIC metrics = context->scaled_font()->metrics();
    for (int* height : {&metrics.tmHeight, &metrics.tmAscent, &metrics.tmInternalLeading, &metrics.tmExternalLeading})
        *height = mapping.y.logical_length(*height);
    for (int* width : {&metrics.tmAveCharWidth, &metrics.tmMaxCharWidth})
        *width = mapping.x.logical_length(*width);
    // Taken as a difference, since rounding the two parts separately could leave them a unit off
    // tmHeight.
    metrics.tmDescent = metrics.tmHeight - metrics.tmAscent;
    metrics.tmUnderlined = context->state.font->description.lfUnderline;
    metrics.tmStruckOut = context->state.font->description.lfStrikeOut;
    return metrics;
}

std::string GetTextFace(HDC dc)
{
    const DeviceContext* context = find_dc(dc);
    return context ? context->scaled_font()->typeface().name : std::string();
}

SIZE GetTextExtent(HDC dc, std::string_view text)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return {};
    const Mapping& mapping = context->state.mapping;
    const auto font = context->scaled_font();
    // Summed in device pixels and converted once, so that rounding does not build up with each
    // character.
    int64_t width = std::ssize(text) * mapping.x.device_length(context->state.character_extra);
    for (char c : text)
        width += font->width(c);
    return {mapping.x.logical_length(width), mapping.y.logical_length(font->metrics().tmHeight)};
}

bool GetCharWidth(HDC dc, unsigned first, unsigned last, std::span<int> widths)
{
    const DeviceContext* context = find_dc(dc);
    // The order matters: last < first is ruled out before the unsigned subtraction can wrap.
    // Characters 0 to 255 need 256 widths, since a difference of 255 must be below the size.
    if (!context || last < first || last - first >= widths.size())
        return false;
    const auto font = context->scaled_font();
    for (unsigned i = 0; i <= last - first; ++i)
        widths[i] = context->state.mapping.x.logical_length(font->width(static_cast<char>(first + i)));
    return true;
}

} // namespace kv
