// The two controls the key and index dialogs choose columns with. The column picker shows the table's columns, one
// a row, and a click marks or unmarks one, inverting its row; from the keyboard the arrows, Home, End and the page
// keys move a dotted caret along the rows and Space marks or unmarks the caret's row; the key column strip shows the
// marked columns as boxes in key order, and dragging a box moves its column to where it is dropped. Both read the
// dialog's PdtKeyPicking.
#pragma once

#include "painters/table/model.h"

#include <functional>
#include <vector>

namespace kv {

inline constexpr std::string_view pdt_picker_class = "PdtKey";
inline constexpr std::string_view pdt_strip_class = "PdtKeyStrip";

struct PdtKeyPicking {
    PdtColumnList* rows = nullptr;
    std::vector<int> keys; // the strip's boxes: indexes into `rows`, in key order
    bool read_only = false;
    int picker_top = 0; // the first row shown
    int caret = 0;      // the row that the keys move and that Space marks or unmarks
    int strip_left = 0; // pixels the strip is scrolled by
    // Called after a click changed a row's mark; it may refuse by clearing the mark again.
    std::function<void(int row)> toggled;

    // Dragging in the strip
    int dragged = -1; // its place in `keys`
    POINT drag_from{};
    RECT drag_box{};
    int drag_dx = 0;
};

void pdt_register_key_controls();
// A picking state of the dialog, shown by its picker and strip of these ids (a strip may be shown without a picker:
// id 0). Set before the controls are created.
void pdt_set_key_picking(HWND dialog, std::shared_ptr<PdtKeyPicking> picking, int picker_id, int strip_id);
PdtKeyPicking* pdt_key_picking(HWND dialog, int control_id);

// Marks the row and appends its box, as a click does, or unmarks it and removes its box. False when the key has
// the most columns it can have (with a message); the row is then left unmarked.
bool pdt_pick_key_column(HWND dialog, PdtKeyPicking& picking, int row, bool checked);
// Unmarks every row and empties the strip.
void pdt_clear_key_picking(PdtKeyPicking& picking);
void pdt_refresh_key_controls(HWND dialog, int picker_id, int strip_id);
// Fits the strip's scroll range to its boxes.
void pdt_update_strip_scroll(HWND strip, PdtKeyPicking& picking);

// Where a row of the picker is shown, in its client coordinates; empty when it is scrolled out of view.
RECT pdt_picker_row_place(HWND picker, const PdtKeyPicking& picking, int row);
// Where the boxes are, in the strip's client coordinates, as it is scrolled.
std::vector<RECT> pdt_key_box_places(HWND strip, const PdtKeyPicking& picking);

} // namespace kv
