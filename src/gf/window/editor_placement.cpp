// Where the current cell lies, and keeping its editor over it. The editor is shown only from the paint handler,
// when scrolling and layout have settled.
#include "edit/masked_edit.h"
#include "gf/expr/evaluate.h"
#include "gf/window/dropdown.h"
#include "gf/window/layout.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int frame_reach = 3; // of a focus frame or a drop-down's, beyond its cell

void clip_by_foreground(GfInstance& instance, RECT& cell)
{
    if (!instance.foreground_band)
        return;
    for (const GfObjectRef& object : std::vector(instance.foreground_band->objects)) {
        if (object->kind == GfObjectKind::Line || !object->band || !gf_object_visible(instance, *object))
            continue;
        const RECT cover = object->size_to_display
            ? cell
            : gf_object_client_rect(instance, *object, instance.data->current_row, instance.view->active_pane);
        if (cover.intersected(cell).empty())
            continue;
        if (cover.left > cell.left)
            cell.right = cover.left;
        else
            cell.left = std::min(cover.right, cell.right);
    }
}

std::optional<RECT> cell_rect_in(GfInstance& instance, int32_t row, int tab_index, GfPane pane)
{
    const GfWindowState& view = *instance.view;
    if (tab_index < 0 || tab_index >= std::ssize(view.tab_order) || !instance.data->has_row(row))
        return std::nullopt;
    GfObject& object = *view.tab_order[tab_index];
    if (!gf_row_visible(instance, row) || !instance.data->has_row(row + object.row_offset))
        return std::nullopt;

    const GfEvalRowScope scope(instance, row);
    RECT cell = gf_object_client_rect(instance, object, row, pane);
    if (view.hsplit_x != 0) {
        const RECT area = gf_pane_area(instance, pane);
        cell.right = std::min(cell.right, area.right);
        cell.left = pane == GfPane::Right ? std::max(cell.left, area.left) : cell.left;
    }
    clip_by_foreground(instance, cell);
    return cell;
}

// The cell that the editor should lie over now, if any.
std::optional<RECT> wanted_place(GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    if ((!view.has_focus && !view.editor_text_changed) || view.selection || !gf_takes_input(instance))
        return std::nullopt;
    const std::optional<RECT> cell = gf_current_cell_rect(instance);
    if (!cell || cell->intersected(gf_band_area(instance, instance.detail_band)).empty())
        return std::nullopt;
    return cell;
}

RECT editor_rect(GfInstance& instance, const GfObjectEditor& editor, RECT rect, int line_height)
{
    rect.bottom = std::max(rect.bottom, rect.top + line_height);
    if (editor.is(GfEditKind::EditMask))
        rect.right = std::max(rect.right, rect.left + KVE_UTILEDITWIDTH(editor.window, rect.height()));
    if (editor.drops_down())
        rect.right -= gf_dropdown_button_room(instance, editor.style);
    // Only so much may cover the footer as one line needs.
    const int limit = gf_band_area(instance, instance.detail_band).bottom;
    rect.bottom = std::min(rect.bottom, std::max(limit, rect.top + line_height));
    return rect;
}

void set_font(HWND window, HFONT font)
{
    if (window && SendMessage(window, WM_GETFONT) != font.value)
        SendMessage(window, WM_SETFONT, font.value, true);
}

void lay_editor_over(GfInstance& instance, const GfCurrentCell& current, const RECT& cell)
{
    GfWindowState& view = *instance.view;
    const GfObjectEditor& editor = *current.editor;
    const GfEvalRowScope scope(instance, current.row);
    const GfDeviceFont font = gf_object_font(instance, current.object);
    set_font(editor.window, font.handle);
    if (editor.is(GfEditKind::DropDownList))
        set_font(editor.dropdown, font.handle);
    if (editor.drops_down())
        gf_place_dropdown(instance, editor, cell, font.line_height);
    if (view.editing->placed_over == cell && !view.editor_hidden)
        return;

    view.editing->placed_over = cell;
    const RECT rect = editor_rect(instance, editor, cell, font.line_height);
    MoveWindow(editor.window, rect.left, rect.top, rect.width(), rect.height());
    RedrawWindow(editor.window, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (!view.editor_hidden || !IsWindowVisible(instance.window))
        return;
    view.editor_hidden = false;
    ShowWindow(editor.window, SW_SHOWNA);
    if (view.has_focus)
        gf_focus_editor(instance);
    if (editor.style.show_list)
        gf_show_dropdown(instance, true);
}

} // namespace

std::optional<RECT> gf_get_cell_rect(GfInstance& instance, int32_t row, int tab_index)
{
    return cell_rect_in(instance, row, tab_index, instance.view->active_pane);
}

std::optional<RECT> gf_current_cell_rect(GfInstance& instance)
{
    return gf_get_cell_rect(instance, instance.data->current_row, instance.view->current_column);
}

std::optional<GfCell> gf_cell_at_point(GfInstance& instance, POINT point)
{
    const int32_t row_under = gf_row_at_y(instance, point);
    if (row_under < 0 || !gf_band_area(instance, instance.detail_band).contains(point))
        return std::nullopt;
    const int32_t row = gf_row_at_position(instance, gf_row_place(instance, row_under).y);
    for (int stop = 0; stop < instance.view->tab_stop_count; ++stop) {
        const std::optional<RECT> cell = cell_rect_in(instance, row, stop, gf_pane_at(instance, point.x));
        if (!cell || !cell->inflated(1, 1).contains(point))
            continue;
        const GfObject& object = *instance.view->tab_order[stop];
        const GfEvalRowScope scope(instance, row + object.row_offset);
        if (gf_object_visible(instance, object))
            return GfCell{row, stop};
    }
    return std::nullopt;
}

void gf_invalidate_cell_frame(GfInstance& instance, int32_t row, int tab_index)
{
    const std::optional<RECT> cell = gf_get_cell_rect(instance, row, tab_index);
    if (!cell)
        return;
    RECT area = *cell;
    area.bottom =
        std::max(area.bottom, area.top + gf_object_font(instance, *instance.view->tab_order[tab_index]).line_height);
    area = area.inflated(frame_reach, frame_reach);
    gf_invalidate_rect(instance, &area);
}

void gf_place_cell_editor(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    if (view.captured() || view.printing)
        return;
    if (view.editing->focus_notice_pending && wanted_place(instance)) {
        view.editing->focus_notice_pending = false;
        gf_notify_parent(instance, GFN_ITEMCHANGEFOCUS);
    }
    const std::optional<RECT> cell = wanted_place(instance);
    const std::optional<GfCurrentCell> current = gf_current_cell(instance);
    if (cell && current && current->editor->window)
        lay_editor_over(instance, *current, *cell);
    else
        gf_hide_cell_editor(instance);
}

void gf_hide_cell_editor(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    const GfEditorRef editor = gf_current_editor(instance);
    const bool was_shown = !std::exchange(view.editor_hidden, true);
    if (!editor || !was_shown)
        return;
    view.editing->placed_over.reset();
    const RECT area = window_rect_in_parent(editor->window).inflated(frame_reach, frame_reach);
    gf_invalidate_rect(instance, &area);
    ShowWindow(editor->dropdown, SW_HIDE);
    ShowWindow(editor->window, SW_HIDE);
}

void gf_draw_current_cell_focus(GfInstance& instance, HDC dc)
{
    const GfWindowState& view = *instance.view;
    if (!view.has_focus || view.printing || gf_in_preview(instance) || instance.has_grid())
        return;
    std::optional<RECT> rect = gf_current_cell_rect(instance);
    const std::optional<GfCurrentCell> current = gf_current_cell(instance);
    if (!rect || !current || rect->empty())
        return;
    const GfEvalRowScope scope(instance, current->row);
    const GfObjectEditor& editor = *current->editor;
    if (!editor.window)
        rect = gf_button_focus_rect(instance, current->row, current->object, *rect);
    else if (editor.drops_down() || editor.style.focus_rectangle)
        rect = editor_rect(instance, editor, *rect, gf_object_font(instance, current->object).line_height);
    else
        return;
    if (rect)
        gf_draw_focus_rect(instance, dc, rect->inflated(1, 1));
}

} // namespace kv
