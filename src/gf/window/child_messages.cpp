// What the window's editors, lists and bars send to it.
#include "edit/masked_edit.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/current_row.h"
#include "gf/window/dropdown_list.h"
#include "gf/window/editing.h"
#include "gf/window/input.h"
#include "gf/window/notify.h"
#include "gf/window/scrolling.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/text.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

// Window class names do not depend on case, so neither does this comparison. The masked edit
// counts as an edit control too.
bool is_edit_control(HWND window)
{
    const std::string name = GetClassName(window);
    return equals_ignoring_case(name, "edit") || equals_ignoring_case(name, kve_class_name);
}

LRESULT on_text_changed(GfInstance& instance, HWND editor)
{
    // While ignore_editor_changes is set, a change neither marks the editor as changed nor reaches
    // the parent.
    if (instance.view->ignore_editor_changes || !is_edit_control(editor))
        return 0;
    // Set before the parent is told, so that its handler already finds the text marked as changed.
    instance.view->editor_text_changed = true;
    const int32_t code = gf_notify_parent(instance, GFN_CHANGING);
    // The style is looked up after the parent has answered, so a current column that its handler
    // changed is the one that counts. The list follows the text only for a style that drops down.
    if (const GfEditStyle* style = gf_current_edit_style(instance); style && gf_drops_down(*style))
        gf_dropdown_follow_text(instance);
    return code;
}

LRESULT on_tab_out(GfInstance& instance, GfMove move)
{
    if (!gf_scroll(instance, move) && instance.data->primary_count() > 0)
        return 0;
    gf_notify_parent(instance, GFN_TABOUT);
    return 1;
}

} // namespace

LRESULT gf_on_child_notification(GfInstance& instance, HWND child, int id, int code)
{
    // In query mode the sort and criteria editors are let through by their own ids, which the
    // lower limit for editor ids would otherwise be able to turn away.
    const bool from_criteria = instance.data->query_mode && (id == gf_sort_editor_id || id == gf_criteria_editor_id);
    if (id < gf_first_editor_id && !from_criteria)
        return 0;
    // A placed crosstab is a Gridform too, and its codes overlap an edit's.
    if (gf_instance_of(child) && !gf_instance_of(child)->view->has_style(GFS_DROPDOWN))
        return 0;
    switch (code) {
    case EN_CHANGE:
        return on_text_changed(instance, child);
    case GFN_TABDOWNOUT: // also a masked edit that skips on
        return on_tab_out(instance, GfMove::NextColumn);
    case GFN_TABUPOUT:
        return on_tab_out(instance, GfMove::PriorColumn);
    case GFLBN_PICKED:
    case GFN_DROPDOWNROWCHANGE:
        // Both list notifications end in the same step. Without a current column object there is
        // no cell to receive the choice, and it is dropped.
        if (gf_current_column_object(instance))
            gf_take_dropdown_choice(instance, child);
        return 0;
    default:
        return 0;
    }
}

HBRUSH gf_on_control_color(GfInstance& instance, HDC dc, HWND child, int type)
{
    // The corner between the panes is a static control that should look like part of the scroll
    // bars. Text and background get the same colour, and the system's brush must not be deleted.
    if (type == CTLCOLOR_STATIC && child == instance.view->pane_corner) {
        SetTextColor(dc, GetSysColor(COLOR_SCROLLBAR));
        SetBkColor(dc, GetSysColor(COLOR_SCROLLBAR));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    }
    const GfObject* object = gf_current_column_object(instance);
    // A null brush leaves the child to its default colours. List boxes pass although they are not
    // the editor itself.
    if (!object || (child != instance.view->editor && type != CTLCOLOR_LISTBOX))
        return {};
    // The colours can be expressions, so the row they are evaluated for must be set first. The
    // object's offset is added to the current row.
    instance.data->eval_row = instance.data->current_row + object->row_offset;
    const bool has_spin = object->edit_style.spin && child == instance.view->editor;
    const COLORREF background =
        gf_object_background(instance, *object).value_or(gf_resolve_color(instance.background_color));
    SetTextColor(dc, gf_resolve_color(gf_eval_attr_number(instance, object->color)));
    SetBkColor(dc, background);
    // The spin buttons are coloured by a message of their own, since the brush returned here is
    // for the edit's background.
    if (has_spin)
        KVE_SETSPINBKCOLOR(child, background);
    // The brush has the colour given to SetBkColor, so the area behind the text and the rest of
    // the control match.
    return gf_solid_brush(instance, background);
}

} // namespace kv
