// The selection of a surface and its marks: which click selects what, the handles of the selected
// controls, the arrow keys and Tab, and selecting all or those in a rectangle.
//
// The selection list keeps the order in which the controls were chosen; its first control is the
// reference of alignment. A control being sized draws no handles, so its outline alone shows.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// Appends the control to the selection (`add`), removes it, or with neither only has the bars follow
// the selection. `forced` shows a single control in the bars even while the selection is rebuilt.
void KVWS_UTILSELECTOBJECT(KvwsSheet& sheet, KvwsControl* control, bool add, bool forced = false, bool refresh = true);

// A drop-down shows its whole stored height, its list's place included, while it is selected on the surface,
// and its closed box otherwise: the shape it has at run time, which the preview shows whatever is selected.
void kvws_show_drop_down_shape(KvwsSheet& sheet, KvwsControl& control);

// Empties the selection, last selected first, erasing the handles.
void kvws_clear_selection(KvwsSheet& sheet, bool refresh = true);
// After the selection became empty: the style bar's text boxes are hidden and emptied.
void kvws_selection_emptied(KvwsSheet& sheet);
// The sheet became the active one: the frame's bars, which every sheet shares, show its selection again.
void kvws_show_selection_on_bars(KvwsSheet& sheet);
// The click selection of a control: the control to drag, or null (a Ctrl-click never drags).
KvwsControl* kvws_select_on_click(KvwsSheet& sheet, HWND window, unsigned message, unsigned key_flags, POINT point);
// Selects every control, or with a rectangle those that meet it.
void kvws_select_in_rect(KvwsSheet& sheet, const RECT* rect);

// How a control is repainted with its handles.
struct KvwsRepaint {
    bool erase = true;
    bool handle_margin_only = false;
    bool hide_selection = false; // repaint as though not selected, so the handles go
    bool update_now = true;
};
void kvws_invalidate_control(KvwsSheet& sheet, KvwsControl& control, KvwsRepaint how = {});
// The four corner squares of a selected control, in its own window or around a drawn one.
void kvws_draw_handles(KvwsSheet& sheet, KvwsControl& control);
void kvws_draw_selection_handles(KvwsSheet& sheet);
// The handles that belong to a control window, again after it painted.
void kvws_redraw_handles_of(KvwsSheet& sheet, HWND control_window);

// A left button press on the surface with the Select Control tool.
void kvws_begin_handle_drag(KvwsSheet& sheet, POINT point);
void kvws_nudge_selection(KvwsSheet& sheet, int key);
void kvws_select_next_control(KvwsSheet& sheet, bool backward);
// Shows the controls that are not visible, or hides them again (command Show Invisibles).
void kvws_toggle_invisibles(KvwsSheet& sheet);
// Every control window repaints with its frame, then the surface.
void kvws_refresh_control_frames(KvwsSheet& sheet);

} // namespace kv
