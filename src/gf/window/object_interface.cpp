// Moving objects between bands, and finding them under the mouse.
#include "gf/window/object_interface.h"

#include "gf/data/dependencies.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/definition_services.h"
#include "gf/window/notify.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Changes the stacking and the band of objects, and tells callers that hold only a window handle
// where objects lie. Each exported function does its work inside gf_guarded, on an object found by
// name or on the hit under the mouse. Rows count from 0 inside and from 1 in the texts and
// parameters.
constexpr int unknown_object = -6;

// Makes the band when the pointer is still null, so naming a layer is enough to bring it into
// being.
GfBand* layer(std::unique_ptr<GfBand>& band)
{
    if (!band)
        band = std::make_unique<GfBand>();
    return band.get();
}

GfBand* band_named(GfInstance& instance, std::string_view name)
{
    if (equals_ignoring_case(name, "background"))
        return layer(instance.background_band);
    if (equals_ignoring_case(name, "foreground"))
        return layer(instance.foreground_band);
    for (GfBand* band : gf_bands(instance)) {
        // Skipping the summary band lets its name fall through to null, which GFPOSITION takes as
        // the object's present band.
        if (band != &instance.summary_band && equals_ignoring_case(name, gf_band_name(instance, band)))
            return band;
    }
    return nullptr;
}

GfHit hit_under_mouse(GfInstance& instance)
{
    const GfEvalRowScope keep_row(instance, instance.data->eval_row);
    return gf_hit_test(instance, map_point({}, instance.window, GetCursorPos()));
}

std::string with_row(const std::string& name, const GfHit& hit)
{
    // A hit on row 4 of "detail" gives "detail", a tab and 5; a hit with row -1 gives 0.
    return name + '\t' + std::to_string(hit.row + 1);
}

} // namespace

int GFPOSITION(HWND window, std::string_view name, std::string_view band_name, bool to_front)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfObject* found = gf_find_object(instance, name);
        if (!found)
            return gf_bad_window;
        GfBand* source = found->band;
        GfBand* named = band_named(instance, band_name);
        GfBand* target = named ? named : source;
        // Taken by value, since the erase below removes the list's own element.
        const GfObjectRef object = *std::ranges::find(source->objects, found, &GfObjectRef::get);
        if (target != source && gf_current_column_object(instance) == found)
            gf_set_current_cell(instance, instance.data->current_row, -1, false);
        std::erase(source->objects, object);
        // The end of the list is the front, because painting walks it from index 0 and later
        // objects cover earlier ones. Within one band this is a plain reorder: A B C with A sent
        // to the front becomes B C A.
        target->objects.insert(to_front ? target->objects.end() : target->objects.begin(), object);
        object->band = target;
        gf_definition_changed(instance);
        if (target != source && object->kind == GfObjectKind::Column)
            gf_rebuild_tab_order(instance);
        gf_invalidate_rect(instance, nullptr);
        return 0;
    });
}

int GFGETBANDUNDERMOUSE(HWND window, std::string& text)
{
    text.clear();
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfHit hit = hit_under_mouse(instance);
        // The empty space under the last row also hits the detail band, with a negative row. It is
        // called "background" when there are rows; with no rows at all it keeps the detail band's
        // name.
        const bool below_rows = hit.band == &instance.detail_band && hit.row < 0 && instance.data->primary_count() > 0;
        if (hit.object)
            text = with_row(gf_band_name(instance, hit.object->band), hit);
        else
            text = with_row(below_rows ? "background" : gf_band_name(instance, hit.band), hit);
        return 1;
    });
}

int GFGETOBJECTUNDERMOUSE(HWND window, std::string& text)
{
    text.clear();
    return gf_guarded(window, [&](GfInstance& instance) {
        if (const GfHit hit = hit_under_mouse(instance); hit.object && !hit.object->name.empty())
            text = with_row(hit.object->name, hit);
        return 1;
    });
}

int GFCLIENTTOOBJECT(HWND window, std::string_view name, POINT& point, int32_t row)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        GfObject* object = gf_find_object(instance, name);
        if (!object)
            return unknown_object;
        // With 10 rows, 0 gives index 0 and 25 gives index 9. With no rows the outer max still
        // lifts the value to 1, so the index is 0.
        const int32_t index = std::max(1, std::min(row, instance.data->primary_count())) - 1;
        const GfEvalRowScope keep_row(instance, index);
        point = point - gf_object_client_rect(instance, *object, index, gf_pane_at(instance, point.x)).origin();
        return 0;
    });
}

} // namespace kv
