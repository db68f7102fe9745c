// Modify of an object or a column: "title.font.weight = 700", "#2.edit.required = yes".
#include "gf/data/definition_services.h"
#include "gf/definition/attribute_path.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/definition_services.h"
#include "gf/window/modify_context.h"

namespace kv {

namespace {

using Context = GfModifyContext;

// Runs after the new value is in place, so the unregister, too, sees the object with its changed
// attributes. Without a window or a band it leaves the registrations alone.
void register_again(GfInstance& instance, GfObject& object)
{
    if (!instance.window || !object.band)
        return;
    gf_unregister_object_dependencies(instance, object);
    gf_register_object_dependencies(instance, object);
}

// Aggregates matter in the compute expression and in a list called "values". The keyword alone is
// not enough: an attribute of that name in another form does not count.
bool holds_aggregates(const GfObject& object, const GfAttribute& attribute)
{
    return attribute.holds(&object.compute_expr) || (attribute.form == GfForm::List && attribute.keyword == "values");
}

// In a grid the columns stand edge to edge, so where a detail object is follows from the widths before it.
void note_grid_change(Context& context, const GfObject& object, const GfAttribute& attribute)
{
    const bool may_lead = object.kind == GfObjectKind::Column || object.kind == GfObjectKind::Compute;
    if (!may_lead || !context.instance.has_grid())
        return;
    // The x of an object in the detail band cannot be set in a grid. set_attribute comes here
    // first, so the refusal falls before any value is read or written.
    gf_require(!attribute.holds(&object.x) || object.band != &context.instance.detail_band);
    // A new x or visible calls for a rebuild of the grid, while a new width only shifts the
    // columns after it. The flags are only raised here, so an earlier assignment in the same
    // context keeps its claim.
    context.needs_grid_rebuild |= attribute.holds(&object.x) || attribute.holds(&object.visible);
    context.needs_grid_positions |= attribute.holds(&object.width);
}

void replace_value(Context& context, GfObject& object, const GfAttribute& attribute)
{
    GfInstance& instance = context.instance;
    // A graph may have no series, as its source may leave it out: an empty one takes it away.
    const bool may_be_none = object.graph && attribute.holds(&object.graph->series);
    // Read before the old value is touched, so a value that cannot be read leaves the object as it
    // was.
    GfAttrRef value = context.read_value(attribute.form, may_be_none);
    // This redraw covers the place the object has with its old value; the one in set_attribute
    // covers the new place. With x going from 10 to 200, both spots are painted again.
    context.redraw(object);
    *attribute.value() = std::move(value);
    gf_type_formats(instance.table, object);
    if (holds_aggregates(object, attribute)) {
        // Only an expression that holds an aggregate asks for the aggregates to be worked out, but
        // the registration below runs for one without, too.
        context.needs_aggregates |= gf_expr_has_aggregate(*attribute.value());
        gf_register_object_aggregates(instance, object);
    }
    if (instance.window)
        gf_drop_object_caches(instance, object);
}

void set_attribute(Context& context, GfObject& object, const GfAttribute& attribute)
{
    GfInstance& instance = context.instance;
    note_grid_change(context, object, attribute);
    // An attribute without a value reference is a plain field, which the context assigns directly.
    if (attribute.value())
        replace_value(context, object, attribute);
    else
        context.assign(attribute);

    register_again(instance, object);
    context.redraw(object);
    context.needs_relayout |= attribute.holds(&object.height_autosize);
    // This is only ever switched on here: taking resizeable back from one object does not clear
    // it, as another may still need the lookup.
    instance.pointer_lookup |= attribute.form == GfForm::Pointer || object.resizeable || object.moveable;
    if (attribute.form == GfForm::Pointer)
        context.reset_pointer();
    if (attribute.holds(&object.size_to_display))
        context.redraw_all();
}

void set_data_column_attribute(Context& context, int number, const GfAttribute& attribute)
{
    GfInstance& instance = context.instance;
    GfColumn& column = instance.table.column(number);
    context.assign(attribute);
    // The attribute belongs to the table's column, which may have no object on the band. Only
    // validation touches the object's dependencies.
    if (attribute.holds(&column.validation) && column.object)
        register_again(instance, *column.object);
    if (!attribute.holds(&column.code_table))
        return;
    // The table is built from the new text first, since the list in the window is refilled after
    // it.
    gf_build_code_table(column);
    if (instance.window)
        gf_refill_code_list(instance, number);
}

void set_tab_sequence(Context& context, GfObject& object)
{
    const auto sequence = static_cast<int16_t>(gf_read_integer(context.tokens));
    // With a window the whole tab order is worked out anew. Without one the number is just stored,
    // and a negative number changes nothing.
    if (context.instance.window)
        gf_set_tab_order(context.instance, object.column_id, sequence);
    else if (sequence >= 0)
        object.tab_sequence = sequence;
}

// The new style starts with no option set.
void switch_style(Context& context, const GfObjectRef& object, const GfAttribute& attribute)
{
    context.note_editor(object);
    // Setting another option of the style the column already has keeps the options set before.
    if (object->edit_style.kind == attribute.edit_kind)
        return;
    if (attribute.form == GfForm::Flag) {
        // Reads from a copy, so context.tokens still stands at the value when set_attribute comes
        // to read it.
        Tokenizer ahead = context.tokens;
        gf_read_flag(ahead); // a bad value must not cost the column its style
    }
    object->edit_style = {.kind = *attribute.edit_kind};
    GfColumn& column = context.instance.table.column(object->column_id);
    if (!column.code_hash)
        gf_build_code_table(column);
}

void adjust_current_cell(GfInstance& instance, GfObject& object, const GfAttribute& attribute)
{
    if (!instance.window || gf_current_column_object(instance) != &object)
        return;
    if (attribute.holds(&object.edit_limit))
        gf_set_editor_text_limit(instance, object.edit_limit);
    if (!attribute.holds(&object.visible))
        return;
    // visible can be an expression that differs from row to row, so it is evaluated for the row
    // the user is in. The window is tested once more after that, so one lost on the way ends it
    // here.
    instance.data->eval_row = instance.data->current_row;
    if (gf_eval_attr_number(instance, object.visible) == 0 && instance.window)
        gf_leave_hidden_column(instance);
}

} // namespace

void gf_modify_object_attr(GfModifyContext& context, const GfObjectRef& object, std::string_view path)
{
    if (object->crosstab) {
        // The cell attributes of a crosstab go first; a path not found among them falls through to
        // the object's own.
        if (const auto attribute = gf_crosstab_cell_attribute(*object->crosstab, path, gf_in_modify))
            return set_attribute(context, *object, *attribute);
    }
    const std::optional<GfAttribute> attribute = gf_find_object_attribute(*object, path, gf_in_modify);
    gf_require(attribute.has_value());
    set_attribute(context, *object, *attribute);
}

void gf_modify_column_attr(GfModifyContext& context, const GfObjectRef& object, std::string_view path, int number)
{
    const GfAttributes data_attributes = gf_column_attributes(context.instance.table.column(number));
    if (const GfAttribute* attribute = gf_find_attribute(data_attributes, path, gf_in_modify))
        return set_data_column_attribute(context, number, *attribute);

    // The attributes of the table's column are tried before this, so a column without an object
    // can still be given those. From here on an object is required.
    gf_require(object != nullptr);
    if (path == "tabsequence")
        return set_tab_sequence(context, *object);
    const std::optional<GfAttribute> attribute = gf_find_object_attribute(*object, path, gf_in_modify);
    gf_require(attribute.has_value());
    // edit_limit is tied to an edit style, yet setting it does not change the style. The switch
    // must come before set_attribute, as it resets the whole edit style and would wipe a value
    // just written.
    if (attribute->edit_kind && !attribute->holds(&object->edit_limit))
        switch_style(context, object, *attribute);
    set_attribute(context, *object, *attribute);
    adjust_current_cell(context.instance, *object, *attribute);
}

} // namespace kv
