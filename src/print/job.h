// The record behind a print job's handle. A page break dispatches messages, which may end the job:
// whoever holds the record keeps it alive, and its DC is then none and draws nothing.
#pragma once

#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "print/print.h"

#include <array>
#include <memory>

namespace kv {

struct PrpJob {
    static constexpr int font_count = 8;
    static constexpr int tab_count = 32;
    static constexpr int default_line_space = 12;
    static constexpr int vtab_lines = 4;
    static constexpr int map_mode = MM_HIENGLISH;

    std::array<Owned<HFONT>, font_count> fonts;
    OwnedDC dc;
    HWND owner_window;
    int tab_width = 300;
    int page_width = 0;
    int page_height = 0;
    int line_space = default_line_space;
    int current_font = 0;
    TEXTMETRIC metrics; // of the selected font

    // The cursor, from the top left. Scripts see it wrap as an integer does.
    int16_t x = 0;
    int16_t y = 0;

    // None for a number that is neither 0 nor defined.
    HFONT font(int number) const;
    void select_font(int number);
    int line_height() const { return metrics.tmHeight / 10 * line_space; }
};

inline constexpr int thousandths_per_inch = 1000;

std::shared_ptr<PrpJob> find_print_job(PrpJobHandle handle);

} // namespace kv
