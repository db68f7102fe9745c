// The style string of the generators, and the measures that follow from it.
#pragma once

#include "gf/definition/definition.h"
#include "platform/gdi/font.h"

namespace kv {

// Converts between pixels of the screen and one kind of units.
struct GfScreenUnits {
    GfUnits units = GfUnits::Characters;

    int32_t x(int64_t pixels) const;
    int32_t y(int64_t pixels) const;
    int32_t x_pixels(int64_t value) const;
    int32_t y_pixels(int64_t value) const;
};

enum class GfLayout { Tabular, Form, Label, Graph, Crosstab, Group };

// How the columns, or the texts, look.
struct GfGenLook {
    LOGFONT font;
    int32_t color = 0;
    int32_t background_color = 0;
    int16_t background_mode = 1;
    int16_t border = 0;
};

struct GfGenStyle {
    GfLayout layout = GfLayout::Tabular;
    bool query = false;
    bool report = false;
    bool qualify_names = false;

    GfScreenUnits to;
    int32_t left_margin = 0;
    int32_t header_top_margin = 0;
    int32_t header_bottom_margin = 0;
    int32_t detail_top_margin = 0;
    int32_t detail_bottom_margin = 0;
    int32_t horizontal_spread = 0;
    int32_t vertical_spread = 0;
    int32_t vertical_size = 0; // of a form's newspaper columns; 0 for no limit

    GfStyle processing = GfStyle::Default;
    int32_t color = gf_window_color;
    int32_t timer_interval = 0;
    int16_t rows_per_detail = 1;
    GfText message_title;
    GfPrintSettings print; // the margins
    GfLabelSettings label;

    GfGenLook column, text;
    int16_t text_alignment = 2;
    bool auto_select = true;
    bool auto_hscroll = true;
    bool auto_vscroll = false;
    bool focus_rectangle = false;

    std::vector<int32_t> group_columns; // positions from 1
    bool new_page = false;
    bool reset_page_count = false;
    GfText title;

    GfText crosstab_columns, crosstab_rows, crosstab_values;
    bool crosstab_only = false;
};

// Throws GfSyntaxError for a bad one.
GfGenStyle gf_read_style_string(std::string_view text);

// A height as fonts are described, negative in points and otherwise in units, as the height of a LOGFONT.
int gf_font_height_in_pixels(int32_t height, GfScreenUnits units);

} // namespace kv
