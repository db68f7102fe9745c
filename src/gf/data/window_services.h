// What the rows ask of the window that shows them: telling the parent, laying out and painting again, the current
// cell and its editor, and query mode. The window registers these when the library is loaded; a call before then
// is a fault, and stops the program. Rows are indexes.
#pragma once

#include "gf/data/control_codes.h"
#include "gf/data/window_state.h"
#include "gf/definition/item.h"

#include <string_view>

namespace kv {

struct GfBand;
struct GfEditStyle;

struct GfParsedText {
    bool accepted = true;        // the cell may be left, or the import go on
    std::optional<GfItem> value; // nothing when the text was refused or skipped; a null item for no text
};

struct GfWindowServices {
    // Gives the code that the parent set with GFSETRC, or 0. Throws GfEscape when the parent destroyed the window.
    int32_t (*notify_parent)(GfInstance& instance, GfNotification code) = nullptr;

    // The layout. `dc` is the printer's while printing; while redraw is held it only marks the layout as stale.
    void (*relayout)(GfInstance& instance, HDC dc) = nullptr;
    void (*layout_appended_rows)(GfInstance& instance) = nullptr; // when nothing else changed since the last layout
    // The layout, then the scroll bars and the visible rows: all that follows a change of the rows but repainting.
    void (*update_view)(GfInstance& instance) = nullptr;
    void (*update_scroll_bars)(GfInstance& instance) = nullptr;
    void (*calc_visible_rows)(GfInstance& instance) = nullptr; // and the page aggregates when they changed
    GfPixels (*band_height)(const GfInstance& instance, const GfBand& band) = nullptr;

    // Painting again.
    void (*invalidate_rect)(GfInstance& instance, const RECT* area) = nullptr; // null for all
    void (*invalidate_row)(GfInstance& instance, int32_t row) = nullptr;
    void (*invalidate_from_row)(GfInstance& instance, int32_t row) = nullptr; // down to the bottom of the detail area
    bool (*row_visible)(const GfInstance& instance, int32_t row) = nullptr;
    // An object depends on a row that changed: it is drawn again there, or in every row when it needs to be.
    void (*refresh_dependent_object)(GfInstance& instance, GfObject& object, int32_t row, bool with_border) = nullptr;
    // Drops the graphs and crosstab windows, which are made again from the rows when they are painted.
    void (*destroy_all_graphs)(GfInstance& instance) = nullptr;
    void (*destroy_crosstab_windows)(GfInstance& instance) = nullptr;
    // Fills the primary buffer with the cross table of the rows of `source`, a windowless instance.
    void (*build_crosstab_data)(GfInstance& instance, GfInstance& source) = nullptr;

    // The current cell and its editor.
    GfObject* (*current_column_object)(const GfInstance& instance) = nullptr; // null when no cell is current
    void (*set_current_cell)(GfInstance& instance, int32_t row, int tab_index, bool notify) = nullptr;
    // Moves the indicator and, in a list, the selection; then sends GFN_ROWCHANGE.
    void (*change_current_row)(GfInstance& instance, int32_t row, int32_t old_row) = nullptr;
    bool (*accept_text)(GfInstance& instance) = nullptr;
    void (*restore_edit_text)(GfInstance& instance) = nullptr;
    void (*refill_code_list)(GfInstance& instance, int column) = nullptr;             // its code_hash was replaced
    void (*retrieve_ddgf_children)(GfInstance& instance, GfObject* object) = nullptr; // null for every one
    // Checks type, length and rule, and with an edit style also its code table and `required`.
    GfParsedText (*parse_item_text)(
        GfInstance& instance, const GfText& text, int32_t row, int column, const GfEditStyle* style) = nullptr;

    // Query mode.
    // Takes a text as the criteria of a cell. False when it is refused.
    bool (*set_criteria_from_text)(GfInstance& instance, std::string_view text, int column, int32_t row) = nullptr;
    // The first column, from this one on, that requires criteria and has none that will do; or 0.
    int (*find_required_criteria)(GfInstance& instance, int first_column) = nullptr;
    // Asks the user for criteria, and gives the SQL statement with them merged in; nothing when the user cancels.
    GfText (*criteria_dialog)(GfInstance& instance, std::string_view sql) = nullptr;
    void (*free_criteria_rows)(GfInstance& instance) = nullptr; // leaves query mode, and forgets the criteria
};

void gf_register_window_services(const GfWindowServices& services);
const GfWindowServices& gf_window_services();

} // namespace kv
