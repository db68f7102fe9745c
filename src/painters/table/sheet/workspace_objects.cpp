// The workspace's drawing objects: key icons and key lines, kept in workspace document coordinates and painted
// behind the table windows at the scroll offset. A request that describes an object as it already is keeps it, so
// recomputing every table's keys repaints only what moved. Changed objects are queued, which makes invalidating
// them cost O(changed objects), and a paint draws only the segments that meet the invalid rectangle.
#include "painters/table/sheet/workspace.h"

#include "frame/services.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int workspace_background = 12; // COLOR_APPWORKSPACE

PdtWorkspaceObject* object_of(PdtWorkspace& workspace, PdtObjectId id)
{
    const auto found = workspace.objects.find(id);
    return found == workspace.objects.end() || found->second.deleted ? nullptr : &found->second;
}

void mark_deleted(PdtWorkspace& workspace, PdtWorkspaceObject& object, PdtObjectId id)
{
    object.changed = true;
    object.deleted = true;
    workspace.dirty.push_back(id);
}

PdtObjectId add_object(PdtWorkspace& workspace, PdtWorkspaceObject object)
{
    object.to_draw = true;
    const PdtObjectId id = ++workspace.last_object;
    workspace.objects.emplace(id, std::move(object));
    workspace.dirty.push_back(id);
    return id;
}

RECT moved(RECT rect, POINT by)
{
    return {rect.left - by.x, rect.top - by.y, rect.right - by.x, rect.bottom - by.y};
}

bool meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Calls `segment` with each segment the line draws, in its mode.
template <typename Segment>
void for_each_segment(const PdtWorkspaceObject& line, Segment segment)
{
    const std::vector<POINT>& points = line.points;
    if (line.mode == PdtLineMode::Polyline) {
        for (std::size_t i = 1; i < points.size(); ++i)
            segment(points[i - 1], points[i]);
    } else if (line.mode == PdtLineMode::Pairs) {
        for (std::size_t i = 1; i < points.size(); i += 2)
            segment(points[i - 1], points[i]);
    }
}

void invalidate_object(PdtWorkspace& workspace, const PdtWorkspaceObject& object)
{
    const POINT offset = workspace.scroll_offset();
    const HWND window = workspace.sheet_window;
    if (object.kind == PdtWorkspaceObject::Kind::Icon) {
        const RECT rect = moved(object.rect, offset);
        InvalidateRect(window, &rect, false);
        return;
    }
    for_each_segment(object, [&](POINT from, POINT to) {
        const RECT rect = moved(pdt_segment_rect(from, to), offset);
        InvalidateRect(window, &rect, false);
    });
}

} // namespace

RECT pdt_segment_rect(POINT from, POINT to)
{
    RECT rect;
    if (from.x == to.x)
        rect = {from.x, std::min(from.y, to.y), from.x + GetSystemMetrics(SM_CXBORDER), std::max(from.y, to.y)};
    else if (from.y == to.y)
        rect = {std::min(from.x, to.x), from.y, std::max(from.x, to.x), from.y + GetSystemMetrics(SM_CYBORDER)};
    else
        rect = {std::min(from.x, to.x) - 5, std::min(from.y, to.y) - 5, std::max(from.x, to.x) + 5,
            std::max(from.y, to.y) + 5};
    return {rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 2};
}

PdtObjectId pdt_put_line(PdtWorkspace& workspace, PdtLineRequest request)
{
    if (PdtWorkspaceObject* existing = object_of(workspace, request.previous)) {
        if (existing->kind == PdtWorkspaceObject::Kind::Line && existing->points == request.points)
            return request.previous;
        mark_deleted(workspace, *existing, request.previous);
    }
    PdtWorkspaceObject line{.kind = PdtWorkspaceObject::Kind::Line,
        .color = request.color,
        .pen_width = request.pen_width,
        .mode = request.mode,
        .points = std::move(request.points)};
    bool first = true;
    for_each_segment(line, [&](POINT from, POINT to) {
        const RECT rect = pdt_segment_rect(from, to);
        line.bounds = first ? rect
                            : RECT{std::min(line.bounds.left, rect.left), std::min(line.bounds.top, rect.top),
                                  std::max(line.bounds.right, rect.right), std::max(line.bounds.bottom, rect.bottom)};
        first = false;
    });
    return add_object(workspace, std::move(line));
}

PdtObjectId pdt_put_icon(PdtWorkspace& workspace, const PdtIconRequest& request)
{
    if (PdtWorkspaceObject* existing = object_of(workspace, request.previous)) {
        if (existing->kind == PdtWorkspaceObject::Kind::Icon && existing->bitmap == request.bitmap
            && existing->rect == request.rect) {
            if (existing->selected != request.selected) {
                existing->selected = request.selected;
                existing->to_draw = true;
                workspace.dirty.push_back(request.previous);
            }
            return request.previous;
        }
        mark_deleted(workspace, *existing, request.previous);
    }
    return add_object(workspace,
        PdtWorkspaceObject{.kind = PdtWorkspaceObject::Kind::Icon,
            .bitmap = request.bitmap,
            .rect = request.rect,
            .selected = request.selected});
}

void pdt_delete_object(PdtWorkspace& workspace, PdtObjectId& object)
{
    if (PdtWorkspaceObject* existing = object_of(workspace, object))
        mark_deleted(workspace, *existing, object);
    object = 0;
}

const PdtWorkspaceObject* pdt_find_object(const PdtWorkspace& workspace, PdtObjectId object)
{
    const auto found = workspace.objects.find(object);
    return found == workspace.objects.end() || found->second.deleted ? nullptr : &found->second;
}

std::optional<RECT> pdt_object_rect(const PdtWorkspace& workspace, PdtObjectId object)
{
    const PdtWorkspaceObject* found = pdt_find_object(workspace, object);
    if (!found || found->kind != PdtWorkspaceObject::Kind::Icon)
        return std::nullopt;
    return found->rect;
}

void pdt_invalidate_changed_objects(PdtWorkspace& workspace)
{
    std::vector<PdtObjectId> dirty = std::exchange(workspace.dirty, {});
    std::ranges::sort(dirty);
    const auto [first, last] = std::ranges::unique(dirty);
    dirty.erase(first, last);
    for (const PdtObjectId id : dirty)
        if (const auto found = workspace.objects.find(id); found != workspace.objects.end())
            invalidate_object(workspace, found->second);
}

void pdt_paint_workspace(PdtWorkspace& workspace, HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    std::erase_if(workspace.objects, [](const auto& each) { return each.second.deleted; });
    if (workspace.objects.empty()) {
        FillRect(dc, paint.rcPaint, GetSysColorBrush(workspace_background));
        EndPaint(window, paint);
        return;
    }
    const RECT client = GetClientRect(window);
    const RECT invalid = paint.rcPaint;
    const POINT offset = workspace.scroll_offset();
    const MemoryDC memory(dc, {client.right, client.bottom});
    FillRect(memory, invalid, GetSysColorBrush(workspace_background));
    for (auto& [id, object] : workspace.objects) {
        if (object.kind != PdtWorkspaceObject::Kind::Line)
            continue;
        object.to_draw = false;
        object.changed = false;
        if (!meets(moved(object.bounds, offset), invalid))
            continue;
        const Owned pen(CreatePen(PS_SOLID, object.pen_width, object.color));
        const Selected use_pen(memory, pen.get());
        for_each_segment(object, [&](POINT from, POINT to) {
            if (!meets(moved(pdt_segment_rect(from, to), offset), invalid))
                return;
            MoveTo(memory, from.x - offset.x, from.y - offset.y);
            LineTo(memory, to.x - offset.x, to.y - offset.y);
        });
    }
    for (auto& [id, object] : workspace.objects) {
        if (object.kind != PdtWorkspaceObject::Kind::Icon)
            continue;
        if (meets(moved(object.rect, offset), invalid)) {
            SYS_DRAW_BITMAP(workspace.sheet->context, window, object.rect.left - offset.x, object.rect.top - offset.y,
                pdt_module(), "#" + std::to_string(object.bitmap), {}, memory);
            if (object.selected) {
                const RECT shown = moved(object.rect, offset);
                InvertRect(memory, shown);
            }
        }
        object.to_draw = false;
        object.changed = false;
    }
    BitBlt(dc, invalid.left, invalid.top, invalid.right - invalid.left, invalid.bottom - invalid.top, memory,
        invalid.left, invalid.top, SRCCOPY);
    EndPaint(window, paint);
}

} // namespace kv
