// The window's answers to what the definition and the expressions below it ask of it. They are registered when the
// library is loaded, before anything can ask.
#include "gf/data/definition_services.h"
#include "gf/data/window_services.h"
#include "gf/data/window_state.h"
#include "gf/definition/query_services.h"
#include "gf/expr/view_services.h"
#include "gf/window/editing.h"
#include "gf/window/layout.h"
#include "gf/window/units.h"

namespace kv {
namespace {

bool has_pages(const GfInstance& instance)
{
    return instance.view && instance.view->view_height != 0;
}

GfRowPage row_page(const GfInstance& instance, int32_t row)
{
    const GfRowPlace place = gf_row_place(instance, row);
    return {.page = place.page, .sheet = place.sheet};
}

int32_t shown_sheet(const GfInstance& instance)
{
    return gf_sheet_at(instance, instance.view->vscroll_pos);
}

GfText editor_text(GfInstance& instance)
{
    return instance.window && instance.view->editing ? gf_get_editor_text(instance) : std::nullopt;
}

[[maybe_unused]] const bool registered = [] {
    gf_register_query_services({
        .toggle_query_mode = gf_toggle_query_mode,
        .apply_query_where = gf_apply_query_where,
        .apply_query_order = gf_apply_query_order,
    });
    gf_register_view_services({
        .units_to_pixels_x = gf_units_to_pixels_x,
        .units_to_pixels_y = gf_units_to_pixels_y,
        .has_pages = has_pages,
        .row_page = row_page,
        .shown_sheet = shown_sheet,
        .last_sheet = gf_last_sheet,
        .code_table_display = gf_code_table_to_display,
        .dropdown_display = gf_lookup_ddgf_display,
        .editor_text = editor_text,
    });
    return true;
}();

} // namespace
} // namespace kv
