// The in-place editors and their drop-downs, as the files that implement editing.h share them.
//
// A Gridform edits one cell at a time, in a child window that lies over it. Plain edits that look alike share one
// window; check boxes and radio buttons have none. Anything that notifies the parent may replace any editor, so
// they are held by shared pointer, and the current one is looked up again afterwards.
#pragma once

#include "gf/definition/data.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/notify.h"
#include "platform/user/window.h"

#include <utility>

namespace kv {

struct GfDropDownIndex;

struct GfObjectEditor {
    GfEditStyle style;
    uint32_t window_style = 0;
    HWND window;
    HWND dropdown; // a list or a Gridform; none when the Gridform's definition cannot be had
    int users = 0; // column objects
    std::shared_ptr<GfDropDownIndex> index;

    bool is(GfEditKind kind) const { return style.kind == kind; }
    bool drops_down() const { return gf_drops_down(style); }
};
using GfEditorRef = std::shared_ptr<GfObjectEditor>;

struct GfEditing {
    std::vector<GfEditorRef> editors; // by control id, from gf_first_editor_id; null for a free id
    GfEditorRef criteria_editor;      // these two are made when query mode first needs them
    GfEditorRef sort_editor;

    GfEditorRef current;
    std::optional<RECT> placed_over; // the cell, while the editor is shown
    bool focus_notice_pending = false;
    bool accepting = false;
    bool enter_kept = false; // the editor takes the Enter that is down as a line break
};

// Gives a variable another value while it lives.
template <typename T>
class GfScopedValue {
public:
    GfScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable)
        , outer_(std::exchange(variable, std::move(value)))
    {
    }
    ~GfScopedValue() { variable_ = std::move(outer_); }
    GfScopedValue(const GfScopedValue&) = delete;
    GfScopedValue& operator=(const GfScopedValue&) = delete;

private:
    T& variable_;
    T outer_;
};

// The current cell, when there is one and its row exists.
struct GfCurrentCell {
    GfObject& object;
    GfEditorRef editor;
    int32_t row; // of the item: the object's row offset is added
};
std::optional<GfCurrentCell> gf_current_cell(GfInstance& instance);
GfEditorRef gf_current_editor(const GfInstance& instance);
// Whether the user may change the current cell by a click or a key.
bool gf_takes_input(const GfInstance& instance);

// The editor for an object in a row, which in query mode may not be the object's own.
GfEditorRef gf_editor_for(GfInstance& instance, int32_t row, GfObject& object);
bool gf_is_sort_row(const GfInstance& instance, int32_t row);
LRESULT GFWINPROCEDIT(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void gf_subclass_editor(HWND window);
// To the editor, or to the Gridform when the cell has none.
void gf_focus_editor(GfInstance& instance);

// In the active pane, as far as that and the foreground leave it; nothing when its row is not visible.
std::optional<RECT> gf_get_cell_rect(GfInstance& instance, int32_t row, int tab_index);
std::optional<RECT> gf_current_cell_rect(GfInstance& instance);
// gf_move_current_cell for a text that has been accepted.
void gf_enter_cell(GfInstance& instance, int32_t row, int tab_index);

// Texts here are data values in their editing form; the editor may show a display value for them. None is null.
GfText gf_format_item_for_edit(GfInstance& instance, int32_t row, const GfObject& object);
void gf_set_editor_text(GfInstance& instance, const GfText& text);
void gf_editor_select_text(const GfObjectEditor& editor);
// Accepts a check box's or radio button's value as if it had been typed.
bool gf_accept_value(GfInstance& instance, GfText text);

// The label of the check box, or of the chosen radio button; nothing without one.
std::optional<RECT> gf_button_focus_rect(GfInstance& instance, int32_t row, GfObject& object, const RECT& cell);

} // namespace kv
