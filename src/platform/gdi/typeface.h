// Finding the font file that serves a face name. Typefaces are loaded once and kept.
#pragma once

#include "platform/gdi/font.h"

#include <array>

struct _cairo_font_face;

namespace kv {

// Measures are fractions of the em and come from the design, unhinted, so that they are the same
// on every machine that has the font.
struct Typeface {
    std::string name;
    _cairo_font_face* cairo_face = nullptr;
    std::array<unsigned, 256> glyphs{};
    std::array<double, 256> advances{};
    double ascent = 0;
    double descent = 0;
    double line_gap = 0;
    double average_width = 0;
    double usual_size = 0;       // in inches, for a request without a height
    int characters_per_inch = 0; // of a printer face such as "Courier 17cpi", at its usual size
    bool bold = false;
    bool italic = false;
    uint8_t pitch_and_family = DEFAULT_PITCH;
    uint8_t charset = ANSI_CHARSET;
};

// Never fails: an unknown name is served by its pitch and family.
const Typeface& find_typeface(const LOGFONT& request);

// Reads the font configuration, lists the installed faces and opens the commonest on a thread of their
// own, once, so that a program need not wait for them after it opens its display. A typeface that
// needs them waits for them.
void start_reading_fonts();

} // namespace kv
