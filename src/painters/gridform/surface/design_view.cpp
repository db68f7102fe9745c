/*
 * Keeps a Gridform model and its design surface in step, in both directions. dav_show_model ties
 * the two together, fills the surface through dav_refresh_view and registers dav_sync_view as the
 * surface's rebuild step. Refreshing builds bands and objects from the model; syncing reads them
 * back into it. Both then generate source from the model and compile it into the definition that
 * the surface paints. Two links join the sides: view.bands pairs the band numbers, and each
 * surface object's record holds the id of its model object.
 */
#include "painters/gridform/surface/design_view.h"

#include "gf/definition/language.h"
#include "painters/gridform/objects/column_objects.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/source_writer.h"

#include <algorithm>
#include <unordered_map>

namespace kv {
namespace {

using Kind = DavBandRef::Kind;

// The surface numbers only the tab stops; a column that is none shows 0 and stays none, as it was written,
// until tab-order mode gives it a number.
std::int32_t shown_tab_sequence(std::int32_t stored)
{
    return stored == dav_no_tab_sequence || stored < 0 ? 0 : stored;
}

std::int32_t stored_tab_sequence(std::int32_t shown, const DavColumnPart& column)
{
    // With 0 on the surface, a column that already showed 0 keeps its exact stored value, so its
    // source does not change. One stored as 30 and now at 0 becomes dav_no_tab_sequence.
    if (shown > 0)
        return shown;
    return shown_tab_sequence(column.tab_sequence) == 0 ? column.tab_sequence : dav_no_tab_sequence;
}

std::string group_label(const DavGridformModel& model, int level, bool header)
{
    // Levels count from 1. Level 2 grouped on a and b gives " 2: Header group a, b".
    std::string label = " " + std::to_string(level) + (header ? ": Header group " : ": Trailer group ");
    const auto& items = model.table.groups.at(static_cast<std::size_t>(level - 1)).items;
    for (std::size_t i = 0; i < items.size(); ++i)
        label += (i ? ", " : "") + items[i];
    return label;
}

bool is_layer(const DavBandRef& band)
{
    return band.kind == Kind::background || band.kind == Kind::foreground;
}

GfdRect surface_rect(const DavDesignObject& object, std::int32_t top)
{
    // A line keeps its end point in width and height, so x does not add to width. With top 100, a
    // line of 10, 5, 90, 5 becomes 10, 105, 90, 105; a box of 10, 5, 90, 20 becomes 10, 105, 100,
    // 125.
    if (object.kind == DavObjectKind::Line)
        return {object.x, top + object.y, object.width, top + object.height};
    return {object.x, top + object.y, object.x + object.width, top + object.y + object.height};
}

// Gives a reference into the model, so writing to it changes the model. Group levels count from 1,
// and a level without bands throws. Background and foreground have no band of their own and would
// fall to detail.
DavBand& model_band(DavGridformModel& model, const DavBandRef& band)
{
    switch (band.kind) {
    case Kind::header:
        return model.header;
    case Kind::summary:
        return model.summary;
    case Kind::footer:
        return model.footer;
    case Kind::group_header:
        return model.group_bands.at(static_cast<std::size_t>(band.level - 1)).first;
    case Kind::group_trailer:
        return model.group_bands.at(static_cast<std::size_t>(band.level - 1)).second;
    default:
        return model.detail;
    }
}

std::intptr_t record_id(HWND surface, int object)
{
    // The record is not a real pointer: it carries the model id, put there by the cast in
    // dav_refresh_view.
    return reinterpret_cast<std::intptr_t>(gfd_record(surface, object));
}

// The Graph style's own graph: the first graph of the definition.
int style_graph(const DavDesignView& view, const DavGridformModel& model)
{
    const DavDesignObject* graph = dav_style_graph(model);
    return graph ? dav_surface_object(view, graph->id) : 0;
}

} // namespace

int dav_surface_band(const DavDesignView& view, const DavBandRef& band)
{
    // The two layers have fixed surface numbers and no entry in view.bands.
    if (band.kind == Kind::background)
        return gfd_background;
    if (band.kind == Kind::foreground)
        return gfd_foreground;
    const auto found = std::ranges::find(view.bands, band, &std::pair<DavBandRef, int>::first);
    return found == view.bands.end() ? 0 : found->second;
}

DavBandRef dav_model_band(const DavDesignView& view, int surface_band)
{
    if (surface_band == gfd_background)
        return {Kind::background, 0};
    if (surface_band == gfd_foreground)
        return {Kind::foreground, 0};
    const auto found = std::ranges::find(view.bands, surface_band, &std::pair<DavBandRef, int>::second);
    return found == view.bands.end() ? DavBandRef{} : found->first;
}

// Asks the surface about its objects one by one, so the result follows the surface as it is now,
// at the cost of a linear search.
int dav_surface_object(const DavDesignView& view, int model_id)
{
    for (const int object : gfd_objects(view.surface))
        if (record_id(view.surface, object) == model_id)
            return object;
    return 0;
}

int dav_model_object(const DavDesignView& view, int surface_object)
{
    return surface_object ? static_cast<int>(record_id(view.surface, surface_object)) : 0;
}

void dav_show_model(DavDesignView& view, HWND surface, DavGridformModel& model)
{
    view.surface = surface;
    view.model = &model;
    dav_refresh_view(view);
    // The callback holds the view by reference, so the view must also stay at the same address.
    gfd_set_rebuild(surface, [&view] { dav_sync_view(view); });
}

void dav_refresh_view(DavDesignView& view)
{
    const HWND surface = view.surface;
    DavGridformModel& model = *view.model;
    // The selection is kept as model ids, read before the bands are cleared, because the objects
    // created below get new surface numbers.
    std::vector<int> selected;
    for (const int object : gfd_selection(surface))
        selected.push_back(dav_model_object(view, object));

    gfd_band_clear(surface);
    view.bands.clear();
    const auto add_band = [&](DavBandRef ref, std::string label) {
        const DavBand& band = model_band(model, ref);
        view.bands.emplace_back(ref, gfd_band_create(surface, label, band.height, band.color));
    };
    // Trailers run in reverse, so groups nest around the detail. Two groups give header, group 1,
    // group 2, detail, trailer 2, trailer 1, summary, footer.
    const int levels = static_cast<int>(model.group_bands.size());
    add_band({Kind::header, 0}, " Header");
    for (int level = 1; level <= levels; ++level)
        add_band({Kind::group_header, level}, group_label(model, level, true));
    add_band({Kind::detail, 0}, " Detail");
    for (int level = levels; level >= 1; --level)
        add_band({Kind::group_trailer, level}, group_label(model, level, false));
    add_band({Kind::summary, 0}, " Summary");
    add_band({Kind::footer, 0}, " Footer");

    const bool grid = model.processing == DavProcessing::grid || model.processing == DavProcessing::crosstab;
    gfd_set_grid_columns(surface, grid ? dav_surface_band(view, {Kind::header, 0}) : 0,
        grid ? dav_surface_band(view, {Kind::detail, 0}) : 0);

    std::optional<GfdLabelOutline> label;
    if (model.processing == DavProcessing::label) {
        using Shape = GfdLabelOutline::Shape;
        const DavLabelSettings& settings = model.label;
        label = GfdLabelOutline{settings.width, settings.height,
            settings.shape == 3       ? Shape::oval
                : settings.shape == 5 ? Shape::rectangle
                                      : Shape::round_rectangle,
            settings.ellipse_width, settings.ellipse_height};
    }
    gfd_set_label_outline(surface, dav_surface_band(view, {Kind::detail, 0}), label);

    std::vector<int> reselect;
    view.unshown.clear();
    for (const DavDesignObject& object : model.objects) {
        const int band = dav_surface_band(view, object.band);
        // A layer object has no band top. This offset cancels the y that surface_rect adds: with y
        // 40 shown at 55, top is 15 and the object lands at 55.
        const std::int32_t top =
            is_layer(object.band) ? gfd_surface_y(surface, object.y) - object.y : gfd_band_top(surface, band);
        // The kind is cast straight across, so DavObjectKind and GfdKind must keep the same
        // values.
        const int id = gfd_object_create(surface, static_cast<GfdKind>(object.kind), band, surface_rect(object, top),
            reinterpret_cast<void*>(static_cast<std::intptr_t>(object.id)),
            object.flags & (gfd_moveable | gfd_resizeable));
        if (!id) {
            // Remembered so that dav_sync_view can carry the object over; otherwise it would look
            // deleted there.
            view.unshown.push_back(object.id);
            continue;
        }
        if (object.kind == DavObjectKind::Column) {
            gfd_set_tab_sequence(surface, id, shown_tab_sequence(object.column.tab_sequence));
            gfd_set_decoration(surface, id, dav_field_decoration(object.column.style_word));
        }
        if (std::ranges::find(selected, object.id) != selected.end())
            reselect.push_back(id);
    }
    gfd_select(surface, reselect);
    // Must follow the object loop, since the graph is found through the records of the created
    // objects.
    gfd_set_style_graph(surface, style_graph(view, model));
    std::string error;
    if (const GfHandle definition = GFCOMPILE(dav_gen_syntax(model), &error))
        gfd_set_definition(surface, definition);
    else
        view.error = error;
}

// Order matters here: heights and objects go into the model first, and the source is generated
// from the result. A failed compile therefore returns false with the model already updated.
bool dav_sync_view(DavDesignView& view)
{
    const HWND surface = view.surface;
    DavGridformModel& model = *view.model;
    bool changed = false;

    for (const auto& [ref, band] : view.bands) {
        DavBand& kept = model_band(model, ref);
        if (const std::int32_t height = gfd_band_height(surface, band); kept.height != height) {
            kept.height = height;
            changed = true;
        }
    }

    std::unordered_map<int, std::size_t> place;
    for (std::size_t i = 0; i < model.objects.size(); ++i)
        place.emplace(model.objects[i].id, i);
    std::vector<DavDesignObject> ordered;
    ordered.reserve(model.objects.size());
    // The style graph sized to the display takes its place on the surface from the window.
    const DavDesignObject* own_graph = dav_style_graph(model);
    // Worked out before the loop, because the lookup reads model.objects and the loop moves
    // objects out of it. 0 means no such graph and matches no surface object.
    const int filling = own_graph && (own_graph->flags & dav_size_to_display) ? style_graph(view, model) : 0;
    // The surface's object order becomes the model's drawing order. Surface objects whose id the
    // model does not know are passed over.
    for (const int object : gfd_objects(surface)) {
        const auto found = place.find(dav_model_object(view, object));
        if (found == place.end())
            continue;
        DavDesignObject moved = std::move(model.objects[found->second]);
        // Untouched objects go over exactly as they were, and so does the graph that fills the
        // display, whose place would otherwise overwrite the one written in the model.
        if (gfd_object_modified(surface, object) && object != filling) {
            const int band = gfd_get_band(surface, object);
            moved.band = dav_model_band(view, band);
            const GfdRect r = gfd_band_rect(surface, object);
            // The reverse of surface_rect: a line's right and bottom go back as its end point,
            // other kinds get a size.
            if (moved.kind == DavObjectKind::Line)
                moved.x = r.left, moved.y = r.top, moved.width = r.right, moved.height = r.bottom;
            else
                moved.x = r.left, moved.y = r.top, moved.width = r.right - r.left, moved.height = r.bottom - r.top;
            moved.flags = static_cast<std::uint16_t>(
                (moved.flags & ~(dav_moveable | dav_resizeable)) | gfd_flags(surface, object));
            // The old column value is an input here, so it must still be in place when the call is
            // made.
            if (moved.kind == DavObjectKind::Column)
                moved.column.tab_sequence = stored_tab_sequence(gfd_tab_sequence(surface, object), moved.column);
            moved.modified = true;
            changed = true;
        }
        ordered.push_back(std::move(moved));
    }
    // Objects without a surface band are put last. If 1 of 1, 2, 3 is unshown, the order becomes
    // 2, 3, 1 and counts as a change.
    for (const int id : view.unshown)
        if (const auto found = place.find(id); found != place.end())
            ordered.push_back(std::move(model.objects[found->second]));
    // A different count means objects were dropped. With equal counts the ids are compared place
    // by place, which relies on a move leaving the id in the old object.
    if (ordered.size() != model.objects.size())
        changed = true;
    else
        for (std::size_t i = 0; i < ordered.size() && !changed; ++i)
            changed = ordered[i].id != model.objects[i].id;
    model.objects = std::move(ordered);
    // The flag is set here but not cleared, so earlier changes stay marked.
    if (changed || gfd_is_modified(surface))
        model.modified = true;

    std::string error;
    const GfHandle definition = GFCOMPILE(dav_gen_syntax(model), &error);
    if (!definition) {
        view.error = error;
        return false;
    }
    view.error.clear();
    gfd_set_definition(surface, definition);
    return true;
}

} // namespace kv
