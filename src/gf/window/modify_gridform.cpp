// Modify of the Gridform's own attributes: "gridform.zoom = 150".
#include "gf/data/definition_services.h"
#include "gf/definition/attribute_path.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/window/definition_services.h"
#include "gf/window/modify_context.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

namespace {

using Context = GfModifyContext;

// Sets attributes addressed to the Gridform itself and shows their effect. gf_modify_gridform_attr
// tries a group band first, then the table of actions, then the attributes of the crosstab style
// and last the general ones. Actions read and apply their values themselves; the rest go through
// set_field, which stores the value and lets show_effect choose the follow-up by the attribute's
// effect. Some effects lay out the window at once, others only set a flag for the refresh after
// the last statement, and a few are passed on to nested crosstab windows by a Modify of their own.
constexpr int32_t default_timer_interval = 60000;
constexpr int16_t full_size = 100;

void relayout_now(Context& context)
{
    GfInstance& instance = context.instance;
    if (!instance.window)
        return;
    gf_calc_band_rects(instance);
    gf_relayout(instance);
    gf_calc_visible_rows(instance);
    gf_update_scroll_bars(instance);
    // A scroll bar that appears or goes changes the client area, so the visible rows are
    // calculated again after the update.
    gf_calc_visible_rows(instance);
    gf_set_current_cell(instance, 0, 0, true);
    // Setting the current cell may run a script that destroys the window.
    if (instance.window)
        SendMessage(instance.window, WM_VSCROLL, SB_TOP);
    context.redraw_all();
}

void drop_caches(GfInstance& instance)
{
    gf_delete_cached_gdi(instance);
    gf_invalidate_attr_caches(instance);
}

void pass_on_to_crosstabs(GfInstance& instance, const GfAttribute& attribute)
{
    // An integer 0 is sent on as 100, full size; other values go as their plain text, so a zoom of
    // 150 becomes "gridform.zoom = 150".
    const bool no_zoom = attribute.form == GfForm::Integer && attribute.integer() == 0;
    const std::string value = no_zoom ? std::to_string(full_size) : gf_plain_attribute_text(attribute);
    for (const GfObjectRef& object : gf_objects(instance, GfObjectKind::Crosstab)) {
        // A crosstab that has no window is skipped.
        if (const HWND window = gf_crosstab_window(*object))
            GFMODIFY(window, "gridform." + attribute.name() + " = " + value);
    }
}

void refresh_page_view(Context& context)
{
    // Outside print preview these attributes are stored without any visible effect.
    if (!context.instance.print.preview)
        return;
    gf_init_print_metrics(context.instance);
    drop_caches(context.instance);
    relayout_now(context);
}

void show_effect(Context& context, const GfAttribute& attribute)
{
    GfInstance& instance = context.instance;
    // Reached only when there is a window; set_field makes that test. Cases that drop caches do so
    // before the layout or redraw, which would otherwise work with fonts and values from the old
    // setting.
    switch (attribute.effect) {
    case GfEffect::None:
        return;
    case GfEffect::Redraw:
        return context.redraw_all();
    case GfEffect::Pointer:
        return context.reset_pointer();
    case GfEffect::GridLines:
        context.reset_pointer();
        return context.redraw_all();
    case GfEffect::Sparse:
        gf_resolve_sparse_columns(instance);
        return context.redraw_all();
    case GfEffect::RelayoutNow:
        return relayout_now(context);
    case GfEffect::RelayoutAtEnd:
        // Only noted, so that several such statements in one Modify share a single relayout.
        context.needs_relayout = true;
        return;
    case GfEffect::LabelLayout:
        context.needs_label_layout = true;
        return;
    case GfEffect::PrintMetrics:
        gf_init_print_metrics(instance);
        return relayout_now(context);
    case GfEffect::PageLayout:
        drop_caches(instance);
        gf_switch_page_layout(instance);
        pass_on_to_crosstabs(instance, attribute);
        return relayout_now(context);
    case GfEffect::Rulers:
        return refresh_page_view(context);
    case GfEffect::PreviewZoom:
        pass_on_to_crosstabs(instance, attribute);
        return refresh_page_view(context);
    case GfEffect::Zoom:
        drop_caches(instance);
        pass_on_to_crosstabs(instance, attribute);
        return relayout_now(context);
    case GfEffect::FontBias:
        drop_caches(instance);
        return context.redraw_all();
    case GfEffect::Timer:
        return gf_restart_timer(instance);
    case GfEffect::AsNeeded:
        // Turning the option off while rows are pending asks for them now. Turning it on needs no
        // action here.
        if (!instance.table.retrieve_as_needed && instance.data->more_rows_pending)
            gf_fetch_more_rows(instance, true);
        return;
    }
}

void set_field(Context& context, const GfAttribute& attribute)
{
    GfInstance& instance = context.instance;
    gf_expect_mark(context.tokens, "=");
    context.assign(attribute);
    // Margins are kept to 16 bits: 70000 is stored as 70000 - 65536 = 4464.
    if (attribute.keyword.starts_with("print.margin."))
        attribute.set_integer(static_cast<int16_t>(attribute.integer()));
    // An interval of 0 is replaced by 60000 before show_effect restarts the timer, so the restart
    // sees the final value.
    if (attribute.effect == GfEffect::Timer && instance.timer_interval == 0)
        instance.timer_interval = default_timer_interval;
    // Once a pointer attribute has been set the flag stays on; other attributes do not clear it.
    instance.pointer_lookup |= attribute.effect == GfEffect::Pointer;
    if (instance.window)
        show_effect(context, attribute);
}

std::string read_text(Context& context)
{
    return gf_expect(context.tokens, TokenKind::string);
}

// One key for each column but the first.
void set_crosstab_data(Context& context)
{
    const std::string keys = read_text(context);
    // Keys are separated by tabs, so there is one tab fewer than keys. With 5 columns there must
    // be 4 keys and therefore 3 tabs.
    gf_require(std::ranges::count(keys, '\t') == context.instance.table.last_column() - 2);
    context.instance.table.crosstab_data = keys;
    relayout_now(context);
}

void set_filter(Context& context)
{
    const std::string text = read_text(context);
    // With a window, gf_set_filter does the work and a negative result fails the statement.
    // Without one, the filter is only compiled and stored.
    if (context.instance.window)
        return gf_require(gf_set_filter(context.instance, text) >= 0);
    const GfAttrRef filter = gf_compile_attribute(context.symbols, text, GfForm::Rule, gf_in_modify);
    // A null result may mean an empty filter or a faulty one; only a text that is blank after
    // trimming is accepted as no filter.
    gf_require(filter || trim(text).empty());
    context.instance.table.filter_expr = filter;
}

void set_sort(Context& context)
{
    std::optional<GfSortKeys> keys = gf_parse_sort_spec(context.symbols, read_text(context));
    // The old keys are replaced only after the whole text has been understood. The rows are not
    // put in order here.
    gf_require(keys.has_value());
    context.instance.table.sort_keys = std::move(*keys);
}

// The kind is a template argument because an Action holds a plain function pointer that takes
// nothing but the context. Each kind thus gets a function of its own; set_scroll_value works the
// same way.
template <GfSourceKind kind>
void set_data_source(Context& context)
{
    gf_require(gf_set_data_source(context.instance.table, kind, read_text(context)));
}

void set_selection(Context& context)
{
    const std::string text = read_text(context);
    gf_require(context.instance.window && gf_set_selection_text(context.instance, text));
}

template <GfScrollValue which>
void set_scroll_value(Context& context)
{
    const int32_t value = gf_read_integer(context.tokens);
    gf_require(bool(context.instance.window));
    gf_set_scroll_value(context.instance, which, value);
}

void set_query_mode(Context& context)
{
    // Asking for the mode already in force succeeds even without a window; only a real change
    // needs one.
    if (gf_read_flag(context.tokens) == context.instance.data->query_mode)
        return;
    gf_require(context.instance.window && gf_toggle_query_mode(context.instance, true));
    relayout_now(context);
}

void set_query_sort(Context& context)
{
    GfInstance& instance = context.instance;
    const std::string word = gf_read_word(context.tokens);
    gf_require((word == "yes" || word == "no" || word == "name") && instance.window && instance.has_grid());
    // Both "yes" and "name" mean on. Going from "yes" to "name" therefore toggles nothing and
    // needs no relayout, and only the flag below changes.
    if ((word != "no") != instance.data->query_sort) {
        gf_toggle_query_sort(instance);
        relayout_now(context);
    }
    instance.data->query_sort_by_name = word == "name";
}

struct Action {
    std::string_view keyword;
    // Called after the "=" has been read; it must read the whole value itself.
    void (*run)(Context&);
};

// Keywords must match exactly and are searched one by one, so their order is free. An entry here
// hides a general attribute with the same keyword.
constexpr Action actions[] = {
    {"horizontalscrollposition", set_scroll_value<GfScrollValue::Left>},
    {"horizontalscrollposition2", set_scroll_value<GfScrollValue::Right>},
    {"horizontalscrollsplit", set_scroll_value<GfScrollValue::Split>},
    {"querymode", set_query_mode},
    {"querysort", set_query_sort},
    {"selected", set_selection},
    {"table.crosstabdata", set_crosstab_data},
    {"table.filter", set_filter},
    {"table.procedure", set_data_source<GfSourceKind::Procedure>},
    {"table.select", set_data_source<GfSourceKind::Select>},
    {"table.sort", set_sort},
    {"verticalscrollposition", set_scroll_value<GfScrollValue::Vertical>},
};

bool ignores_suffix(std::string_view keyword)
{
    // For zoom and any keyword that contains "scroll", a suffix is accepted and dropped; elsewhere
    // it fails the statement.
    return keyword == "zoom" || keyword.find("scroll") != std::string_view::npos;
}

} // namespace

void gf_modify_gridform_attr(GfModifyContext& context, std::string_view whole_path)
{
    const GfGridformPath path(whole_path);
    // Tested before the suffix check, so that check does not apply to group bands.
    if (path.names_group_band())
        return set_field(context, gf_group_band_attribute(context.instance, path));
    gf_require(path.suffix.empty() || ignores_suffix(path.keyword));

    if (const Action* action = std::ranges::find(actions, path.keyword, &Action::keyword);
        action != std::end(actions)) {
        gf_expect_mark(context.tokens, "=");
        return action->run(context);
    }
    if (const auto attribute = gf_style_crosstab_attribute(context.instance, path.keyword))
        return set_field(context, *attribute);

    // Kept in a local because gf_find_attribute returns a pointer into this list, which must live
    // until set_field is done.
    const GfAttributes attributes = gf_gridform_attributes(context.instance);
    const GfAttribute* attribute = gf_find_attribute(attributes, path.keyword, gf_in_modify);
    gf_require(attribute);
    set_field(context, *attribute);
}

} // namespace kv
