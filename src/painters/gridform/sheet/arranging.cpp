// Placing, selecting and arranging objects on the surface: the answers to the surface's notifications, and the
// Edit and Objects menus' commands on the selection. What the surface changes it hands back through the view.
#include "painters/gridform/sheet/sheet.h"

#include "frame/sheets.h"
#include "painters/gridform/data/sparse_dialog.h"
#include "painters/gridform/expression_checks.h"
#include "painters/gridform/objects/bitmap_dialog.h"
#include "painters/gridform/objects/blob_dialog.h"
#include "painters/gridform/objects/column_objects.h"
#include "painters/gridform/objects/compute_dialog.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/objects/name_dialog.h"
#include "painters/gridform/sheet/crosstab_parts.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/sheet/object_popups.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/gridform/surface/align_dialog.h"
#include "platform/display/keys.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

using Kind = DavBandRef::Kind;

// In these two styles columns, texts, computes and blobs may not be moved sideways, and check_move
// keeps every object in its band.
bool has_grid(const DavSheet& sheet)
{
    const DavProcessing style = sheet.painter.model.processing;
    return style == DavProcessing::grid || style == DavProcessing::crosstab;
}

// Objects in the background or foreground lie outside the bands, so the rules about band edges and
// bars skip them.
bool is_layer(int band)
{
    return band == gfd_background || band == gfd_foreground;
}

// The report graph or crosstab, which fills the Gridform of its style and never takes part in a selection.
bool is_report_object(const DavSheet& sheet, int object)
{
    if (!object)
        return false;
    // The kind alone is not enough: a graph placed on a Gridform of another style is an ordinary
    // object that can be selected and deleted.
    const GfdKind kind = gfd_kind(sheet.surface, object);
    const DavProcessing style = sheet.painter.model.processing;
    return (style == DavProcessing::graph && kind == GfdKind::graph)
        || (style == DavProcessing::crosstab && kind == GfdKind::crosstab);
}

// Puts the edges in ascending order, each axis on its own, since a line may run upwards or to the
// left: {50, 80, 10, 20} becomes {10, 20, 50, 80}. Sorting and side tests rely on this.
GfdRect ordered(GfdRect r)
{
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return r;
}

// Objects whose vertical extents overlap go by left edge, then top; others by top, then left.
void position_order(HWND surface, std::vector<int>& objects)
{
    std::ranges::stable_sort(objects, [&](int a, int b) {
        const GfdRect ra = ordered(gfd_get_rect(surface, a)), rb = ordered(gfd_get_rect(surface, b));
        // Touching is not overlapping. Extents 0 to 20 and 10 to 30 share a row, so the left edge
        // decides; 0 to 20 and 20 to 40 do not, so the top decides.
        const bool overlap = ra.top < rb.bottom && rb.top < ra.bottom;
        if (overlap)
            return std::tie(ra.left, ra.top) < std::tie(rb.left, rb.top);
        return std::tie(ra.top, ra.left) < std::tie(rb.top, rb.left);
    });
}

std::int32_t px_x(const DavSheet& sheet, int pixels)
{
    return gfd_pixels_to_units_x(sheet.surface, pixels);
}

std::int32_t px_y(const DavSheet& sheet, int pixels)
{
    return gfd_pixels_to_units_y(sheet.surface, pixels);
}

// Move check: 1 refuses.
bool refuses(const DavSheet& sheet, int object, const GfdRect& delta, int mode)
{
    const HWND surface = sheet.surface;
    const GfdKind kind = gfd_kind(surface, object);
    const int band = gfd_get_band(surface, object);
    GfdRect r = gfd_get_rect(surface, object);
    // Tested on the rectangle as it comes, before a line's ends are put in order. Lines are not
    // refused for being empty, since a horizontal one has no height.
    const bool empty = r.left >= r.right || r.top >= r.bottom;
    const std::vector<int> bands = gfd_bands(surface);
    // Without bands the limit is 0, and any object whose top lies below that is refused.
    const std::int32_t footer_bottom = bands.empty() ? 0 : gfd_band_bottom(surface, bands.back());
    // A layer has no bands to leave, so only the coordinates count here. A line needs both ends at
    // or right of the left edge, because either end may be the leftmost.
    if (is_layer(band)) {
        if (kind == GfdKind::line)
            return r.left < 0 || r.right < 0;
        return r.left < 0 || r.top < 0 || empty;
    }
    // Only the vertical ends are put in order. The left and right ends stay as they are, which is
    // why the default case below tests both.
    if (kind == GfdKind::line)
        r = {r.left, std::min(r.top, r.bottom), r.right, std::max(r.top, r.bottom)};
    const bool sideways = delta.left != 0 || delta.right != 0;
    // The lookup with false gives 0 on a bar, which differs from every real band. In mode 2 an
    // object dropped on a bar is therefore refused just like one dropped in another band.
    const bool changes_band = mode == 2 && gfd_band_at(surface, r.top, false) != band;
    if (r.top > footer_bottom || changes_band)
        return true;
    switch (kind) {
    case GfdKind::column:
    case GfdKind::text:
    case GfdKind::compute:
    case GfdKind::blob:
        // The delta is that of the drag, not of the object, so a purely vertical move still passes
        // in a grid.
        if (has_grid(sheet) && sideways)
            return true;
        return r.left < 0 || (kind != GfdKind::picture && empty);
    case GfdKind::picture:
        return r.left < 0 || empty;
    default:
        return r.left < 0 || r.right < 0;
    }
}

// Takes the top from the caller instead of reading it from the surface, because fit_after_resize
// asks before it has moved the object. A lookup that gives 0 leaves the band as it is.
void put_in_band_at_top(DavSheet& sheet, int object, std::int32_t top)
{
    if (is_layer(gfd_get_band(sheet.surface, object)))
        return;
    if (const int band = gfd_band_at(sheet.surface, top, true))
        gfd_set_band(sheet.surface, object, band);
}

// Answers whether a finished drag may stand: 1 refuses it, 0 accepts it. Labels accept every move
// and leave the band alone.
LRESULT check_move(DavSheet& sheet)
{
    const std::vector<int> selection = gfd_selection(sheet.surface);
    if (!sheet.loaded)
        return 0;
    if (selection.empty())
        return 1;
    if (sheet.painter.model.processing == DavProcessing::label)
        return 0;
    const GfdRect delta = gfd_drag_delta(sheet.surface);
    // Mode 2 holds objects to their band. The values 1 and 0 tell several objects from a single
    // one, a difference that refuses does not use.
    const int mode = has_grid(sheet) ? 2 : selection.size() > 1 ? 1 : 0;
    // All members are checked before any of them changes band. One refusal therefore rejects the
    // whole move and leaves no object with a new band.
    for (const int object : selection)
        if (refuses(sheet, object, delta, mode))
            return 1;
    for (const int object : selection)
        put_in_band_at_top(sheet, object, ordered(gfd_get_rect(sheet.surface, object)).top);
    return 0;
}

// After a size: an object whose top lies on a bar goes into a band.
void fit_after_resize(DavSheet& sheet)
{
    const HWND surface = sheet.surface;
    const GfdRect delta = gfd_drag_delta(surface);
    for (const int object : gfd_selection(surface)) {
        if (is_layer(gfd_get_band(surface, object)))
            continue;
        const GfdKind kind = gfd_kind(surface, object);
        GfdRect r = gfd_get_rect(surface, object);
        // Exchanges the two ends of a line that runs upwards, so that the height below is not
        // negative. Both coordinates of each end move together, which keeps the slope.
        if (kind == GfdKind::line && r.bottom < r.top)
            r = {r.right, r.bottom, r.left, r.top};
        // Chooses the way off the bar. A top edge that went up or stayed sends the object down
        // into the next band; one that went down sends it back into the band above. A line goes
        // back only when both its ends moved down.
        const bool up_first = kind == GfdKind::line ? !(delta.top > 0 && delta.bottom > 0) : delta.top < 1;
        const std::int32_t top = std::min(r.top, r.bottom);
        // Only a top on a bar needs a new place; elsewhere the rectangle is kept and just the band
        // is set anew.
        if (gfd_band_at(surface, top, false) == 0) {
            const int bar_band = gfd_band_at(surface, top, true);
            const std::vector<int> bands = gfd_bands(surface);
            const auto at = std::ranges::find(bands, bar_band);
            // The last band has no successor, so next stays equal to bar_band and the object is
            // not moved down.
            const int next = at + 1 < bands.end() ? *(at + 1) : bar_band;
            const std::int32_t height = r.bottom - r.top;
            if (up_first) {
                if (next != bar_band) {
                    // One pixel below the band's top, with the height unchanged.
                    const std::int32_t new_top = gfd_band_top(surface, next) + px_y(sheet, 1);
                    r.top = new_top, r.bottom = new_top + height;
                }
            } else {
                // The object is set on the bottom of the band, but its top never goes above the
                // band's top. In a band from 100 to 160, a height of 40 gives a top of 120; a
                // height of 80 would give 80 and is held at 100.
                const std::int32_t new_top =
                    std::max(gfd_band_bottom(surface, bar_band) - height, gfd_band_top(surface, bar_band));
                r.top = new_top, r.bottom = new_top + height;
            }
        }
        put_in_band_at_top(sheet, object, std::min(r.top, r.bottom));
        gfd_move(surface, object, r);
    }
}

void select_one(DavSheet& sheet, int object)
{
    // The report graph or crosstab clears the selection instead of joining it, yet it is still
    // scrolled into view below.
    if (!object || is_report_object(sheet, object))
        gfd_select(sheet.surface, {});
    else
        gfd_select(sheet.surface, {object});
    if (object)
        gfd_scroll_into_view(sheet.surface, object);
}

// The order set here matters later: align and space_or_size take the first member as their
// reference, and select_next goes on from it.
void select_many(DavSheet& sheet, std::vector<int> objects)
{
    std::erase_if(objects, [&](int object) { return is_report_object(sheet, object); });
    position_order(sheet.surface, objects);
    gfd_select(sheet.surface, objects);
}

// Goes round in a circle: past the last object it starts again at the first, and backwards the
// other way. Without a selection it begins at the end that suits the direction.
void select_next(DavSheet& sheet, bool forward)
{
    const HWND surface = sheet.surface;
    const std::vector<int> selection = gfd_selection(surface);
    const int current = selection.empty() ? 0 : selection.front();
    int next = 0;
    if (!current)
        next = forward ? gfd_first_object(surface) : gfd_last_object(surface);
    else {
        next = forward ? gfd_next_object(surface, current) : gfd_prev_object(surface, current);
        if (!next)
            next = forward ? gfd_first_object(surface) : gfd_last_object(surface);
    }
    // With a single object the search comes back to the current one, and nothing is selected or
    // scrolled.
    if (next && next != current)
        select_one(sheet, next);
}

// Select commands: 3011 all, 3036 columns, 3037 texts, and those that lie wholly to one side of the selection.
void select_by(DavSheet& sheet, int command)
{
    const HWND surface = sheet.surface;
    std::vector<int> chosen;
    const std::vector<int> old = gfd_selection(surface);
    GfdRect around{};
    // Relies on the four side commands being numbered in one run from left to below.
    if (command >= dav_cmd_select_left && command <= dav_cmd_select_below) {
        if (old.empty())
            return;
        // The sides are measured from the rectangle around the whole selection, not from its first
        // member.
        around = ordered(gfd_get_rect(surface, old.front()));
        for (const int object : old) {
            const GfdRect r = ordered(gfd_get_rect(surface, object));
            around = {std::min(around.left, r.left), std::min(around.top, r.top), std::max(around.right, r.right),
                std::max(around.bottom, r.bottom)};
        }
        // The side commands extend the old selection; the others start from an empty list and so
        // replace it.
        chosen = old;
    }
    for (const int object : gfd_objects(surface)) {
        if (std::ranges::find(chosen, object) != chosen.end())
            continue;
        const GfdRect r = ordered(gfd_get_rect(surface, object));
        // Only the side commands use these two. For the others the surrounding rectangle is still
        // all zero and the results are ignored.
        const bool across = r.left < around.right && around.left < r.right;
        const bool along = r.top < around.bottom && around.top < r.bottom;
        bool take = false;
        switch (command) {
        case dav_cmd_select_all:
            take = true;
            break;
        case dav_cmd_select_columns:
            take = gfd_kind(surface, object) == GfdKind::column;
            break;
        case dav_cmd_select_text:
            take = gfd_kind(surface, object) == GfdKind::text;
            break;
        case dav_cmd_select_above:
            // Above means no lower than the selection's top and sharing some of its width. With a
            // selection from {100, 100} to {200, 150}, an object at {150, 20, 180, 100} is taken,
            // and one whose left edge is 200 is not.
            take = r.bottom <= around.top && across;
            break;
        case dav_cmd_select_below:
            take = r.top >= around.bottom && across;
            break;
        case dav_cmd_select_left:
            take = r.right <= around.left && along;
            break;
        case dav_cmd_select_right:
            take = r.left >= around.right && along;
            break;
        default:
            break;
        }
        if (take)
            chosen.push_back(object);
    }
    // select_many drops the report graph or crosstab, which "select all" has picked up, and sorts
    // the rest by position.
    select_many(sheet, chosen);
}

// A new rectangle from alignment, spacing or sizing goes only where it keeps the object in its own band.
void apply_rect(DavSheet& sheet, int object, const GfdRect& r)
{
    const HWND surface = sheet.surface;
    const int band = gfd_get_band(surface, object);
    // A rectangle that would leave its band, touch a bar with its top or go below zero is dropped
    // without a message, and the object stays where it was. The smaller of top and bottom is used
    // because a line may run upwards.
    if (is_layer(band) || r.left < 0 || r.top < 0 || gfd_band_at(surface, std::min(r.top, r.bottom), false) != band)
        return;
    gfd_move(surface, object, r);
}

GfdRect shifted(GfdRect r, std::int32_t dx, std::int32_t dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Lines the selection up on the first member's edge or centre. With a gap, the members also follow one another:
// across after the first for the top, centre and bottom, down below it for the left, centre and right.
void align(DavSheet& sheet, int command, std::optional<std::int32_t> gap = std::nullopt)
{
    // The first member never moves; it gives the edge or centre that the others take. Fewer than
    // two leave nothing to line up.
    const std::vector<int> selection = gfd_selection(sheet.surface);
    if (selection.size() < 2)
        return;
    const GfdRect first = gfd_get_rect(sheet.surface, selection.front());
    // The six commands are numbered left, centre, right, top, centre, bottom. From the fourth on
    // they set the vertical position, which leaves the horizontal one free for the gap.
    const bool across = command >= dav_cmd_align_left + 3;
    // Where the next member starts. Without a gap it is never used.
    std::int32_t next = gap ? (across ? first.right : first.bottom) + *gap : 0;
    for (std::size_t i = 1; i < selection.size(); ++i) {
        const GfdRect r = gfd_get_rect(sheet.surface, selection[i]);
        std::int32_t dx = 0, dy = 0;
        if (gap && across)
            dx = next - r.left;
        else if (gap)
            dy = next - r.top;
        // The gap has set one axis and the switch sets the other, so neither undoes the other.
        // Aligning tops with a gap of 5, first {0, 10, 50, 30} and r {80, 40, 120, 50} give dx -25
        // and dy -30: the member lands at {55, 10, 95, 20} and the next one starts at 100.
        switch (command - dav_cmd_align_left) {
        case 0:
            dx = first.left - r.left;
            break;
        case 1:
            // Each centre is half the extent, rounded down, plus the left edge. From 10 to 21 the
            // centre is 15, from 30 to 40 it is 35, so dx is -20.
            dx = ((first.right - first.left) / 2 + first.left) - ((r.right - r.left) / 2 + r.left);
            break;
        case 2:
            dx = first.right - r.right;
            break;
        case 3:
            dy = first.top - r.top;
            break;
        case 4:
            dy = ((first.bottom - first.top) / 2 + first.top) - ((r.bottom - r.top) / 2 + r.top);
            break;
        default:
            dy = first.bottom - r.bottom;
            break;
        }
        const GfdRect placed = shifted(r, dx, dy);
        apply_rect(sheet, selection[i], placed);
        // Continues from the computed rectangle, whether or not apply_rect moved the object there.
        if (gap)
            next = (across ? placed.right : placed.bottom) + *gap;
    }
}

void align_dialog(DavSheet& sheet)
{
    if (gfd_selection(sheet.surface).size() < 2)
        return;
    dav_align_dialog(sheet.sheet, [&](const DavAlignChoice& choice) {
        std::optional<std::int32_t> gap;
        // The gap is converted along the axis on which the members follow one another: across for
        // top, centre and bottom, down for the others. Horizontal and vertical units are converted
        // separately.
        if (choice.gap_pixels)
            gap = choice.command >= dav_cmd_align_left + 3 ? gfd_pixels_to_units_x(sheet.surface, *choice.gap_pixels)
                                                           : gfd_pixels_to_units_y(sheet.surface, *choice.gap_pixels);
        align(sheet, choice.command, gap);
        // Paints the surface at once instead of waiting for the next paint message.
        UpdateWindow(sheet.surface);
    });
    SetFocus(sheet.surface);
}

void space_or_size(DavSheet& sheet, int command)
{
    const HWND surface = sheet.surface;
    const std::vector<int> selection = gfd_selection(surface);
    if (selection.size() < 2)
        return;
    const GfdRect first = gfd_get_rect(surface, selection.front());
    // For equal sizes each member keeps its left and top edge, and only the right or bottom edge
    // moves to match the first member.
    if (command == dav_cmd_same_width || command == dav_cmd_same_height) {
        for (std::size_t i = 1; i < selection.size(); ++i) {
            GfdRect r = gfd_get_rect(surface, selection[i]);
            if (command == dav_cmd_same_width)
                r.right = r.left + (first.right - first.left);
            else
                r.bottom = r.top + (first.bottom - first.top);
            apply_rect(sheet, selection[i], r);
        }
        return;
    }
    const bool across = command == dav_cmd_space_horizontally;
    const GfdRect second = gfd_get_rect(surface, selection[1]);
    // The first two members set the gap, so the second stays in place. If the first ends at 50 and
    // the second starts at 60, the third starts 10 after the second's end. Overlapping members
    // give a negative gap, which is then repeated.
    const std::int32_t gap = across ? second.left - first.right : second.top - first.bottom;
    std::int32_t next = across ? first.right + gap : first.bottom + gap;
    for (std::size_t i = 1; i < selection.size(); ++i) {
        const GfdRect r = gfd_get_rect(surface, selection[i]);
        const GfdRect placed = across ? shifted(r, next - r.left, 0) : shifted(r, 0, next - r.top);
        apply_rect(sheet, selection[i], placed);
        next = (across ? placed.right : placed.bottom) + gap;
    }
}

void set_layer(DavSheet& sheet, int command)
{
    const HWND surface = sheet.surface;
    for (const int object : gfd_selection(surface)) {
        if (command == dav_cmd_background)
            gfd_set_band(surface, object, gfd_background);
        else if (command == dav_cmd_foreground)
            gfd_set_band(surface, object, gfd_foreground);
        else if (command == dav_cmd_band) {
            // Coming back from a layer, the object goes into the band where its top lies; on a bar
            // the lookup still finds one. If none is found, it stays in its layer.
            if (const int band = gfd_band_at(surface, ordered(gfd_get_rect(surface, object)).top, true))
                gfd_set_band(surface, object, band);
        } else {
            // The two remaining commands flip a flag for each object separately. In a mixed
            // selection the objects that had it lose it and the others gain it.
            const std::uint16_t bit = command == dav_cmd_moveable ? gfd_moveable : gfd_resizeable;
            gfd_set_flags(surface, object, gfd_flags(surface, object) ^ bit);
        }
    }
    // The surface was changed directly, so the model is marked here and then brought up to date
    // through the view.
    sheet.painter.model.modified = true;
    dav_sync_view(sheet.view);
}

void delete_selection(DavSheet& sheet)
{
    const HWND surface = sheet.surface;
    std::vector<int> doomed = gfd_selection(surface);
    // The report graph or crosstab cannot be deleted this way, even when a click has selected it.
    std::erase_if(doomed, [&](int object) { return is_report_object(sheet, object); });
    if (doomed.empty())
        return;
    // The selection is emptied first so that it never names an object that is already deleted.
    gfd_select(surface, {});
    // Holds the sheet by reference and stays installed on the surface afterwards, so the sheet
    // must live as long as the surface can call it.
    std::function<void()> rebuild = [&sheet] { dav_sync_view(sheet.view); };
    // Detached while the objects go, so that the model is synchronised once for the whole
    // selection and not in the middle of the deletions.
    gfd_set_rebuild(surface, {});
    for (const int object : doomed)
        gfd_delete(surface, object);
    gfd_set_rebuild(surface, rebuild);
    dav_sync_view(sheet.view);
    // A deleted object's value is no longer suppressed.
    dav_refresh_sparse(sheet.painter.model);
}

// The summarising band of a band: for the detail the innermost group's trailer or the summary; a group
// header's own trailer... only the detail and the group trailers are summarised.
std::optional<std::pair<DavBandRef, std::string>> summarising(const DavGridformModel& model, const DavBandRef& band)
{
    // Returns the band for the new field and the end of its expression, closing parenthesis
    // included; dav_aggregate writes the opening one. With two groups, detail leads to trailer 2
    // with " for group 2)", trailer 2 to trailer 1, and trailer 1 to the summary with " for all)".
    const int groups = static_cast<int>(model.table.groups.size());
    if (band.kind == Kind::detail) {
        if (groups == 0)
            return std::pair{DavBandRef{Kind::summary, 0}, std::string(" for all)")};
        return std::pair{DavBandRef{Kind::group_trailer, groups}, " for group " + std::to_string(groups) + ")"};
    }
    if (band.kind == Kind::group_trailer) {
        if (band.level <= 1)
            return std::pair{DavBandRef{Kind::summary, 0}, std::string(" for all)")};
        return std::pair{
            DavBandRef{Kind::group_trailer, band.level - 1}, " for group " + std::to_string(band.level - 1) + ")"};
    }
    return std::nullopt;
}

} // namespace

void dav_aggregate(DavSheet& sheet, std::string_view function)
{
    SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
    DavGridformModel& model = sheet.painter.model;
    bool made = false;
    std::vector<DavDesignObject> added;
    for (const int object : gfd_selection(sheet.surface)) {
        const DavDesignObject* source = model.find(dav_model_object(sheet.view, object));
        if (!source)
            continue;
        std::string contribution;
        if (source->kind == DavObjectKind::Column) {
            const auto column = static_cast<std::size_t>(source->column.column_number);
            const std::string name = column < model.table.columns.size() ? model.table.columns[column].name : "";
            // A name that starts with a letter is used as it is. Any other column is written by
            // its number, counted from 1, so index 2 becomes "#3".
            contribution = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]))
                ? name
                : "#" + std::to_string(source->column.column_number + 1);
        } else if (source->kind == DavObjectKind::Compute) {
            contribution = source->expression;
        } else {
            continue;
        }
        const auto target = summarising(model, source->band);
        if (!target)
            continue;
        // The parts join up to, for example, "sum(salary for group 1)" or "avg(#3 for all)".
        const std::string expression = std::string(function) + "(" + contribution + target->second;
        // Set before the expression is verified. The box below thus appears only when no selected
        // object could be summarised at all, not when an expression failed.
        made = true;
        if (!dav_verify_expression(
                model.table, expression, DavExpressionKind::compute, static_cast<int>(model.table.groups.size()))
                .ok)
            continue; // one that does not verify is left out
        // The text alone decides, whatever the band or position. Looking in both lists means that
        // two selected objects of the same column give one field, and that repeating the command
        // adds none.
        const auto same = [&](const DavDesignObject& o) {
            return o.kind == DavObjectKind::Compute && o.expression == expression;
        };
        if (std::ranges::any_of(model.objects, same) || std::ranges::any_of(added, same))
            continue;
        DavDesignObject field;
        field.kind = DavObjectKind::Compute;
        field.band = target->first;
        field.expression = expression;
        // Style, horizontal position and size come from the source, so the total stands in line
        // with the values it sums up.
        field.column.format = source->column.format.empty() ? "[general]" : source->column.format;
        field.alignment = source->alignment;
        field.border = source->border;
        field.font = source->font;
        field.background = source->background;
        field.text_color = source->text_color;
        field.x = source->x;
        field.width = source->width;
        field.height = source->height;
        field.y = px_y(sheet, 1);
        field.modified = true;
        added.push_back(field);
    }
    if (!made) {
        MessageBox(sheet.sheet, "Select one or more columns or computes prior to selecting this option.",
            sheet.painter.caption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (DavDesignObject& field : added) {
        // Level 1 is at index 0, and the second part of each pair is the trailer. summarising
        // yields only the summary or a trailer, so these two cases are enough.
        DavBand* band =
            field.band.kind == Kind::summary ? &model.summary : &model.group_bands.at(field.band.level - 1).second;
        // The band grows to hold the field and four pixels more, and never shrinks. With one unit
        // to a pixel, y 1 and height 16 need 21: a band of 10 grows to 21, one of 40 stays.
        band->height = std::max(band->height, field.height + field.y + px_y(sheet, 4));
        model.add(std::move(field));
    }
    model.modified = true;
    dav_refresh_view(sheet.view);
}

namespace {

DavDesignObject new_object(DavSheet& sheet, DavObjectKind kind, const DavBandRef& band, POINT at)
{
    DavDesignObject object;
    object.kind = kind;
    object.band = band;
    object.x = at.x;
    object.y = at.y;
    object.modified = true;
    // Taken last, so the style from the bars goes over the defaults. Size and content are left to
    // the caller.
    dav_take_bar_style(sheet, object);
    return object;
}

// A graph fills its background, so a transparent colour from the bar gives way to the Gridform's, or to white.
std::int32_t graph_background(DavSheet& sheet)
{
    constexpr std::int32_t white = 0xFFFFFF;
    // The bar's background colour is asked first, then the Gridform's; the first one without the
    // transparent bit is used.
    for (const std::int32_t color : {dav_bar_color(sheet, true), sheet.painter.model.color})
        if (!(color & dav_transparent_bit))
            return color;
    return white;
}

DavDialogEnvironment dialog_environment(const DavSheet& sheet)
{
    SysPainterContext* environment = sheet.environment;
    return {sheet.sheet, environment, environment->connection.get(), environment->ob_context.get(),
        sheet.painter.caption()};
}

// The stored tool and the toolbar must be reset together, or the bar would show a tool that a
// click no longer places.
void reset_tool(DavSheet& sheet)
{
    sheet.tool = dav_tool_select;
    SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
}

// An object whose dialog runs as it is placed stays only when the dialog is confirmed.
using ObjectDialog = std::function<int(DavGridformModel&, int, const DavDialogEnvironment&)>;

ObjectDialog bitmap_dialog(DavSheet& sheet)
{
    // The function keeps a reference to the sheet and must not outlive it. The inner one turns a
    // size in pixels into the surface's units.
    return [&sheet](DavGridformModel& model, int id, const DavDialogEnvironment& where) {
        return dav_bitmap_dialog(model, id, where,
            [&](int width, int height) { return std::pair{px_x(sheet, width), px_y(sheet, height)}; });
    };
}

// The blob's dialog lists the catalog's tables, so the painter signs on for it when nothing is connected.
int signed_on_blob_dialog(DavSheet& sheet, DavGridformModel& model, int id, DavDialogEnvironment where)
{
    where.session = dav_sheet_session(sheet);
    return dav_blob_dialog(model, id, where);
}

void place_with_dialog(DavSheet& sheet, DavDesignObject object, const ObjectDialog& dialog, bool keep_tool)
{
    DavGridformModel& model = sheet.painter.model;
    // The object joins the model before its dialog runs because the dialogs find it by id. The
    // move ends the use of the local object.
    const int id = model.add(std::move(object)).id;
    // Kept so that a cancelled dialog also takes back the modified mark, not just the object.
    const bool modified = model.modified;
    if (!keep_tool)
        reset_tool(sheet);
    if (!dialog(model, id, dialog_environment(sheet))) {
        // Found again by id, since no position or pointer from before the dialog is relied on.
        std::erase_if(model.objects, [&](const DavDesignObject& o) { return o.id == id; });
        model.modified = modified;
        return;
    }
    model.modified = true;
    dav_refresh_view(sheet.view);
    // The surface object can be looked up only after the refresh has put the new model object on
    // the surface.
    select_one(sheet, dav_surface_object(sheet.view, id));
}

// The selected object's own dialog; without a selection the Gridform's.
void properties(DavSheet& sheet)
{
    const std::vector<int> selection = gfd_selection(sheet.surface);
    // Several selected objects have no common dialog, so nothing opens for them.
    if (!sheet.loaded || selection.size() > 1)
        return;
    DavGridformModel& model = sheet.painter.model;
    if (selection.empty()) {
        dav_appearance_command(sheet, dav_cmd_gridform_style);
        return;
    }
    // The surface and the model number their objects separately, and the view translates between
    // them. The graph's dialog below takes the surface's number, the others the model's id.
    const int id = dav_model_object(sheet.view, selection.front());
    const DavDesignObject* object = model.find(id);
    if (!object)
        return;
    int changed = 0;
    switch (object->kind) {
    case DavObjectKind::Compute:
        changed = dav_compute_dialog(model, id, dialog_environment(sheet));
        break;
    case DavObjectKind::Blob:
        changed = signed_on_blob_dialog(sheet, model, id, dialog_environment(sheet));
        break;
    case DavObjectKind::Picture:
        changed = bitmap_dialog(sheet)(model, id, dialog_environment(sheet));
        break;
    case DavObjectKind::Graph:
        changed = dav_graph_settings_dialog(sheet, selection.front(), false);
        break;
    default:
        changed = dav_object_name_dialog(model, id, dialog_environment(sheet));
        break;
    }
    // The surface and the status window are refreshed only when the dialog reports a change.
    if (changed) {
        dav_refresh_view(sheet.view);
        dav_refresh_status(sheet);
    }
    SetFocus(sheet.surface);
}

void place(DavSheet& sheet)
{
    const HWND surface = sheet.surface;
    // The high bit of GetKeyState means that the key is down. A click with Ctrl held places
    // nothing.
    if (!sheet.loaded || (GetKeyState(VK_CONTROL) & 0x8000))
        return;
    int tool = sheet.tool;
    // With the select tool, Shift and a click place another object of the last kind used. The tool
    // state is then left alone, so this can be repeated.
    const bool keep_tool = tool == dav_tool_select && (GetKeyState(VK_SHIFT) & 0x8000);
    if (tool == dav_tool_select && !keep_tool)
        return;
    if (keep_tool)
        tool = sheet.last_tool;
    const POINT at = gfd_click_point(surface);
    DavGridformModel& model = sheet.painter.model;
    // On labels every object belongs to the detail band, wherever the click was. Elsewhere a click
    // on a bar gives 0 and ends in the beep below, except for graphs and crosstabs, which go to
    // the foreground.
    int band = model.processing == DavProcessing::label ? dav_surface_band(sheet.view, {Kind::detail, 0})
                                                        : gfd_band_at(surface, at.y, false);
    if (tool == dav_tool_graph || tool == dav_tool_crosstab)
        band = gfd_foreground;
    if (!band) {
        MessageBeep(0);
        return;
    }
    const DavBandRef where =
        band == gfd_foreground ? DavBandRef{Kind::foreground, 0} : dav_model_band(sheet.view, band);
    // Objects keep their height relative to the top of their band: a click at 130 in a band that
    // starts at 100 gives 30. The foreground has no band, so its position counts within the
    // Gridform.
    const POINT in_band{
        at.x, band == gfd_foreground ? gfd_gridform_y(surface, at.y) : at.y - gfd_band_top(surface, band)};
    const std::int32_t w30 = px_x(sheet, 30), h30 = px_y(sheet, 30);
    // Lines and shapes start with the Line menu's first pen, solid and a pixel wide in any units.
    const std::int32_t one_pixel_pen = px_x(sheet, 1);
    DavDesignObject object;
    switch (tool) {
    case dav_tool_text:
        object = new_object(sheet, DavObjectKind::Text, where, in_band);
        object.text = "text";
        // 100 by 20 pixels in any units: in Korvane units, a quarter pixel each, the text would not show.
        object.width = px_x(sheet, 100), object.height = px_y(sheet, 20);
        break;
    case dav_tool_rectangle:
    case dav_tool_oval:
    case dav_tool_round_rectangle:
        object = new_object(sheet,
            tool == dav_tool_rectangle  ? DavObjectKind::Rectangle
                : tool == dav_tool_oval ? DavObjectKind::Oval
                                        : DavObjectKind::RoundRectangle,
            where, in_band);
        object.width = w30, object.height = h30;
        object.pen.width = one_pixel_pen;
        if (tool == dav_tool_round_rectangle)
            object.ellipse_width = px_x(sheet, 15), object.ellipse_height = px_y(sheet, 15);
        break;
    case dav_tool_line:
        object = new_object(sheet, DavObjectKind::Line, where, in_band);
        // For a line, width and height hold a position and not a size. A click at (40, 10) with 30
        // units to add gives a second end at (70, 10), a horizontal line.
        object.width = in_band.x + w30, object.height = in_band.y; // its second end
        object.pen.width = one_pixel_pen;
        break;
    case dav_tool_today:
    case dav_tool_page:
        object = new_object(sheet, DavObjectKind::Compute, where, in_band);
        // The text parts stand in single quotes within the expression, so they are joined with the
        // page numbers when it is evaluated.
        object.expression = tool == dav_tool_today ? "today()" : "'Page ' + page() + ' of ' + pageCount()";
        object.column.format = "[general]";
        {
            // As wide and high as a typical value in the current text style.
            const SIZE sample =
                dav_measure_text(object.font, tool == dav_tool_today ? "10/15/1955" : "Page 999 of 999");
            object.width = px_x(sheet, sample.cx), object.height = px_y(sheet, sample.cy);
        }
        break;
    case dav_tool_compute:
        object = new_object(sheet, DavObjectKind::Compute, where, in_band);
        object.width = px_x(sheet, 64), object.height = px_y(sheet, 16);
        return place_with_dialog(sheet, std::move(object), dav_compute_dialog, keep_tool);
    case dav_tool_picture:
        object = new_object(sheet, DavObjectKind::Picture, where, in_band);
        object.width = w30, object.height = h30;
        return place_with_dialog(sheet, std::move(object), bitmap_dialog(sheet), keep_tool);
    case dav_tool_graph:
        object = new_object(sheet, DavObjectKind::Graph, where, in_band);
        object.width = px_x(sheet, 90), object.height = px_y(sheet, 90);
        object.flags = dav_moveable | dav_resizeable;
        // The graph's type and colours are set before its dialog opens. They are kept as text
        // attributes, so the numbers are converted to strings.
        dav_set_graph_attribute(
            object.graph, "graphtype", std::to_string(dav_graph_code_of_type(BgrGraphType::column)));
        dav_set_graph_attribute(object.graph, "color", std::to_string(dav_bar_color(sheet, false)));
        dav_set_graph_attribute(object.graph, "backcolor", std::to_string(graph_background(sheet)));
        return place_with_dialog(sheet, std::move(object), dav_graph_data_dialog, keep_tool);
    case dav_tool_crosstab: {
        object = new_object(sheet, DavObjectKind::Crosstab, where, in_band);
        object.width = px_x(sheet, 350), object.height = px_y(sheet, 200);
        object.flags = dav_moveable | dav_resizeable;
        // A placed crosstab carries its look as attributes, so the bars' colour and font are
        // copied there from the object. Background mode 1 goes with a transparent colour and 2
        // with a solid one.
        DavAttributeList& look = object.crosstab.attributes;
        const DavFont& font = object.font;
        dav_set_attribute(look, "color", std::to_string(dav_bar_color(sheet, false)));
        dav_set_attribute(look, "background.mode", (model.color & dav_transparent_bit) ? "1" : "2");
        dav_set_attribute(look, "background.color", std::to_string(model.color));
        dav_set_attribute(look, "font.face", font.face);
        dav_set_attribute(look, "font.height", std::to_string(font.height));
        dav_set_attribute(look, "font.weight", std::to_string(font.weight));
        return place_with_dialog(sheet, std::move(object), dav_define_placed_crosstab, keep_tool);
    }
    case dav_tool_blob:
        object = new_object(sheet, DavObjectKind::Blob, where, in_band);
        object.text = "Blob";
        // The blob's fixed look replaces what new_object took from the bars; only the font size
        // still follows them.
        object.font = {"Helv", sheet.bars.size, 400, 0, 0, 0, false, true, false};
        object.background = {2, 0xFFFFFF};
        object.text_color = 0;
        object.border = 0;
        object.alignment = 2;
        object.width = w30, object.height = h30;
        return place_with_dialog(
            sheet, std::move(object),
            [&sheet](DavGridformModel& model, int id, const DavDialogEnvironment& where) {
                return signed_on_blob_dialog(sheet, model, id, where);
            },
            keep_tool);
    case dav_tool_column: {
        DavColumnPlace request;
        // The object is made only to get the font that the bars would give and is then dropped.
        // dav_place_column builds the real one.
        request.font = new_object(sheet, DavObjectKind::Column, where, in_band).font;
        request.char_width = px_x(sheet, 7), request.char_height = px_y(sheet, 16);
        request.background = {1, dav_transparent_bit};
        const int id = dav_place_column(model, request,
            {sheet.sheet, sheet.environment, nullptr, sheet.environment->ob_context.get(), sheet.painter.caption()});
        // The click's position counts only if the column ended up in the band that was clicked. In
        // another band these coordinates would mean a different place, so the column keeps the one
        // it was given.
        if (DavDesignObject* placed = model.find(id); placed && placed->band == where) {
            placed->x = in_band.x;
            placed->y = in_band.y;
        }
        if (id) {
            model.modified = true;
            dav_refresh_view(sheet.view);
            select_one(sheet, dav_surface_object(sheet.view, id));
        }
        // The tool is given up even when no column was placed.
        if (!keep_tool)
            sheet.tool = dav_tool_select, SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        return;
    }
    default:
        MessageBox(sheet.sheet, "This kind of object cannot be placed here yet.", sheet.painter.caption(),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Shared end for the kinds that need no dialog: text, shapes, lines, date and page fields. The
    // others have returned above.
    const int id = model.add(std::move(object)).id;
    model.modified = true;
    dav_refresh_view(sheet.view);
    select_one(sheet, dav_surface_object(sheet.view, id));
    if (!keep_tool) {
        sheet.tool = dav_tool_select;
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
    }
}

// The text style goes to every selected text, column and computed field.
void apply_text_style(DavSheet& sheet, const std::function<void(DavDesignObject&)>& change)
{
    DavGridformModel& model = sheet.painter.model;
    bool changed = false;
    for (const int object : gfd_selection(sheet.surface)) {
        DavDesignObject* found = model.find(dav_model_object(sheet.view, object));
        // The font is read out, changed and written back, because a change to the object's font
        // field alone would not reach the attributes. A crosstab that is the whole report is
        // skipped by the next branch.
        if (found && found->kind == DavObjectKind::Crosstab && !found->crosstab.crosstab_only) {
            // A placed crosstab keeps its font among its attributes.
            found->font = dav_attribute_font(found->crosstab.attributes);
            change(*found);
            dav_set_attribute_font(found->crosstab.attributes, found->font);
        } else if (!found
            || (found->kind != DavObjectKind::Text && found->kind != DavObjectKind::Column
                && found->kind != DavObjectKind::Compute)) {
            continue;
        } else {
            change(*found);
        }
        found->modified = true;
        changed = true;
    }
    // Refreshed once, after all objects, and not at all when none of them has a text style.
    if (changed) {
        model.modified = true;
        dav_refresh_view(sheet.view);
    }
}

} // namespace

LRESULT dav_text_style_command(DavSheet& sheet, int command)
{
    // Each style answers to two numbers, its named command and a plain one, with the same effect.
    switch (command) {
    case dav_cmd_bold:
    case 610:
        // The sheet's own state is flipped and then given to every object. A selection of bold and
        // plain texts therefore ends up uniform, not exchanged.
        sheet.bold = !sheet.bold;
        apply_text_style(sheet, [&](DavDesignObject& o) { o.font.weight = sheet.bold ? 700 : 400; });
        return 0;
    case dav_cmd_italic:
    case 612:
        // Tab comes as the same character as Ctrl+I.
        if (command == dav_cmd_italic && (gfd_tab_order_mode(sheet.surface) || (GetKeyState(VK_TAB) & 0x8000)))
            return 0;
        sheet.italic = !sheet.italic;
        apply_text_style(sheet, [&](DavDesignObject& o) { o.font.italic = sheet.italic; });
        return 0;
    case dav_cmd_underline:
    case 614:
        sheet.underline = !sheet.underline;
        apply_text_style(sheet, [&](DavDesignObject& o) { o.font.underline = sheet.underline; });
        return 0;
    case dav_cmd_align_text_left:
    case 618:
        // Alignment codes are 0 for left, 1 for right and 2 for centre. The order is not that of
        // the positions, so they must not be compared as such.
        sheet.alignment = 0;
        break;
    case dav_cmd_align_text_right:
    case 622:
        sheet.alignment = 1;
        break;
    case dav_cmd_align_text_center:
    case 620:
        sheet.alignment = 2;
        break;
    default:
        return 0;
    }
    apply_text_style(sheet, [&](DavDesignObject& o) { o.alignment = sheet.alignment; });
    return 0;
}

LRESULT dav_on_surface(DavSheet& sheet, int code)
{
    const HWND surface = sheet.surface;
    // The return value counts for two notifications: a move, where 1 refuses, and the question
    // whether a lasso may start, where 1 allows it. The rest end with 0.
    switch (code) {
    case gfdn_click:
        sheet.band_clicked = false;
        place(sheet);
        break;
    case gfdn_object_click: {
        sheet.band_clicked = false;
        const int clicked = gfd_clicked_object(surface);
        // The click selects the report graph or crosstab alone. This is the direct way to do so,
        // since select_one and select_many leave it out.
        if (is_report_object(sheet, clicked))
            gfd_select(surface, {clicked});
        break;
    }
    case gfdn_double_click:
    case gfdn_object_action:
        properties(sheet);
        break;
    case gfdn_drag_done:
        sheet.band_clicked = false;
        break;
    case gfdn_moved:
        return check_move(sheet);
    case gfdn_resized:
        fit_after_resize(sheet);
        break;
    case gfdn_band_click:
        gfd_select(surface, {});
        // Remembers that a band, not an object, was clicked last; clicks on the surface or an
        // object and finished drags clear it.
        sheet.band_clicked = true;
        break;
    case gfdn_next:
    case gfdn_previous:
        if (sheet.loaded)
            select_next(sheet, code == gfdn_next);
        break;
    case gfdn_deselect:
        gfd_select(surface, {});
        break;
    case gfdn_delete:
        delete_selection(sheet);
        break;
    case gfdn_right_click:
        dav_object_popup(sheet);
        break;
    case gfdn_popup_key:
        dav_popup_by_keys(sheet);
        break;
    case gfdn_lasso:
        // Selects the lassoed objects again through select_many, which removes the report graph or
        // crosstab and puts the first by position in front.
        select_many(sheet, gfd_selection(surface));
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        break;
    case gfdn_typed:
        dav_type_into_text_box(sheet, gfd_typed_char(surface));
        break;
    case gfdn_may_lasso:
        // With another tool chosen a drag must not start a lasso.
        return sheet.tool == dav_tool_select ? 1 : 0;
    default:
        break;
    }
    return 0;
}

LRESULT dav_arrange_command(DavSheet& sheet, int command)
{
    // Until the definition is loaded every command is ignored.
    if (!sheet.loaded)
        return 0;
    switch (command) {
    case dav_cmd_delete:
    // Cut does no more here than delete: it removes the selection and returns to the select tool.
    case dav_cmd_cut:
        delete_selection(sheet);
        sheet.tool = dav_tool_select;
        return 0;
    case dav_cmd_copy:
        sheet.tool = dav_tool_select;
        // Copy is the one command answered with 1; the selection and the model stay as they are.
        return 1;
    case dav_cmd_select_all:
    case dav_cmd_select_columns:
    case dav_cmd_select_text:
    case dav_cmd_select_left:
    case dav_cmd_select_right:
    case dav_cmd_select_above:
    case dav_cmd_select_below:
        select_by(sheet, command);
        return 0;
    case dav_cmd_bring_to_front:
    case dav_cmd_send_to_back:
        for (const int object : gfd_selection(sheet.surface))
            command == dav_cmd_bring_to_front ? gfd_bring_to_front(sheet.surface, object)
                                              : gfd_send_to_back(sheet.surface, object);
        return 0;
    case dav_cmd_space_horizontally:
    case dav_cmd_space_vertically:
    case dav_cmd_same_width:
    case dav_cmd_same_height:
        space_or_size(sheet, command);
        return 0;
    case dav_cmd_background:
    case dav_cmd_foreground:
    case dav_cmd_band:
    case dav_cmd_moveable:
    case dav_cmd_resizeable:
        set_layer(sheet, command);
        return 0;
    case dav_cmd_name:
    case dav_cmd_expression:
        // Both commands open the same dialog, which the kind of the selected object decides.
        properties(sheet);
        return 0;
    case dav_cmd_sum:
        dav_aggregate(sheet, "sum");
        return 0;
    case dav_cmd_average:
        dav_aggregate(sheet, "avg");
        return 0;
    case dav_cmd_count:
        dav_aggregate(sheet, "count");
        return 0;
    case dav_cmd_bold:
    case dav_cmd_italic:
    case dav_cmd_underline:
    case dav_cmd_align_text_left:
    case dav_cmd_align_text_right:
    case dav_cmd_align_text_center:
    case 610:
    case 612:
    case 614:
    case 618:
    case 620:
    case 622:
        return dav_text_style_command(sheet, command);
    case dav_cmd_align_dialog:
        align_dialog(sheet);
        return 0;
    default:
        // The plain align commands are one run of numbers, the same run that align counts from.
        // They pass no gap, so each member moves along one axis only.
        if (command >= dav_cmd_align_left && command <= dav_cmd_align_bottom)
            align(sheet, command);
        return 0;
    }
}

} // namespace kv
