// The checks that make a loaded definition as trustworthy as a compiled one.
#include "gf/definition/attribute_tables.h"
#include "gf/definition/image_layout.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

// Called for the nodes of each tree, so it looks no further than a node's own operands, except to
// rule out nested aggregates.
void check_node(GfDefinition& definition, const GfExpr& node)
{
    switch (gf_node_class(node)) {
    case GfOpClass::Column:
        return gf_image_check(definition.table.has_column(node.column));
    case GfOpClass::Reference:
        return gf_image_check(gf_referenced_aggregate(definition, node));
    case GfOpClass::Aggregate:
        // The scope must name an existing list, and neither the operand nor the keys of `distinct`
        // may contain another aggregate.
        gf_image_check(gf_aggregate_list(definition, node.agg_scope) && !gf_expr_has_aggregate(node.operands[0]));
        if (node.distinct)
            gf_image_check(std::ranges::none_of(*node.distinct, [](auto& key) { return gf_expr_has_aggregate(key); }));
        return;
    default:
        gf_image_check(node.opcode != GfOp::LookUpDisplay || gf_node_class(node.operands[0]) == GfOpClass::Column);
    }
}

void check_trees(GfDefinition& definition, const GfImageValues& values)
{
    const auto check = [&](const GfExpr& node) { check_node(definition, node); };
    // Values without a tree are skipped; their kind is checked through the attribute that holds
    // them.
    for (const GfAttrRef& value : values.loaded()) {
        if (value && value->expr)
            gf_walk_expr(*value->expr, check);
    }
    // Aggregates are kept in lists of their own, one per scope, ending with the level of the last
    // group. With two groups the last scope visited is 1.
    for (int scope = gf_scope_object; scope < definition.group_count(); ++scope) {
        for (const auto& aggregate : *gf_aggregate_list(definition, scope))
            gf_walk_expr(*aggregate, check);
    }
}

// The kind of value that an attribute of each form holds until it is compiled.
GfAttrKind default_kind(GfForm form)
{
    constexpr size_t forms = static_cast<size_t>(GfForm::List) + 1;
    // Built on the first call and kept, so checking many attributes does not make a default
    // attribute each time. A form past List falls back to making one.
    static const std::array<GfAttrKind, forms> kinds = [] {
        std::array<GfAttrKind, forms> made{};
        for (size_t index = 0; index < forms; ++index)
            made[index] = gf_default_attribute({}, static_cast<GfForm>(index))->kind;
        return made;
    }();
    return static_cast<size_t>(form) < forms ? kinds[static_cast<size_t>(form)] : gf_default_attribute({}, form)->kind;
}

// Null fails as well, so sort keys and grouping expressions that use this test must be present.
bool is_expression(const GfAttrRef& value)
{
    return value && value->kind != GfAttrKind::List;
}

void check_attribute(const GfAttribute& attribute)
{
    // No pointer means a plain field without a value, and a null reference means an attribute that
    // is not set. Both pass.
    const GfAttrRef* value = attribute.value();
    if (!value || !*value)
        return;
    // A computed attribute may hold any kind except a list, while other forms must hold the kind
    // they start with.
    if (attribute.form == GfForm::Computed)
        gf_image_check(is_expression(*value));
    else
        gf_image_check((*value)->kind == default_kind(attribute.form));
}

void check_attributes(const GfAttributes& attributes)
{
    std::ranges::for_each(attributes, check_attribute);
}

// Most of the Gridform's own attributes are plain fields, so only those that hold values are moved onto it.
void check_gridform_attributes(GfDefinition& definition)
{
    for (const GfAttribute& blank : gf_blank_gridform_attributes()) {
        if (blank.value())
            check_attribute(gf_gridform_attribute_of(definition, blank));
    }
}

void check_table(GfTable& table)
{
    constexpr int max_decimals = 18;
    // Starts at 1, as column 0 is an entry without a definition of its own to check.
    for (int number = 1; number <= table.last_column(); ++number) {
        GfColumn& column = table.column(number);
        // A destroyed column must have lost its type, and a live one must have a type that can be
        // written as text.
        gf_image_check(column.destroyed ? column.type == GfType::None : !gf_column_type_text(column).empty());
        gf_image_check(column.length >= 0 && column.decimals <= max_decimals);
        check_attributes(gf_column_attributes(column));
    }
    check_attributes(gf_table_attributes(table));
    gf_image_check(std::ranges::all_of(table.sort_keys, is_expression, &GfSortKey::key));

    gf_image_check(table.source_kind >= GfSourceKind::None && table.source_kind <= GfSourceKind::Procedure);
    // Markers and references pair up one to one: a statement with two markers needs exactly two
    // entries in arg_refs.
    gf_image_check(std::ranges::count(table.select_text, gf_argument_marker) == std::ssize(table.arg_refs));
    // The index counts from 0, so with three declarations 2 is the last valid one.
    for (const GfHostVariable& variable : table.arg_refs)
        gf_image_check(variable.argument < table.arg_decls.size());
    for (const GfArgument& argument : table.arg_decls)
        gf_image_check(argument.type >= GfType::String && argument.type <= GfType::Time);
}

void check_object(GfDefinition& definition, GfObject& object)
{
    check_attributes(gf_object_values(object));
    if (object.kind == GfObjectKind::Column || object.kind == GfObjectKind::TableBlob) {
        // Must come before the column is fetched below, because column_id is read from the image.
        gf_image_check(definition.table.has_column(object.column_id) && object.row_offset >= 0);
        const GfColumn& column = definition.table.column(object.column_id);
        gf_image_check(object.kind == GfObjectKind::Column ? !column.destroyed : gf_is_blob(column.type));
    }
    gf_image_check(object.kind != GfObjectKind::Compute || object.compute_expr);
    // The object's aggregates are a half-open range of object_aggs. With three in the list, 1 to 3
    // covers the last two, 3 to 3 is empty, and an end of 4 fails.
    gf_image_check(object.agg_first >= 0 && object.agg_first <= object.agg_end);
    gf_image_check(object.agg_end <= std::ssize(definition.object_aggs));
}

} // namespace

// Runs when the whole image has been read, because expressions and objects refer to columns,
// groups and aggregates elsewhere in it. The first failed check throws, which abandons the load.
void gf_check_loaded_definition(GfDefinition& definition, const GfImageValues& values)
{
    gf_image_check(definition.units >= GfUnits::Characters && definition.units <= GfUnits::Centimetres);
    gf_image_check(definition.style >= GfStyle::Default && definition.style <= GfStyle::Crosstab);
    gf_image_check(definition.rows_across >= 1 && definition.zoom >= 0);
    check_gridform_attributes(definition);
    check_table(definition.table);
    check_trees(definition, values);
    // The test for an empty list is needed because all_of() accepts one.
    for (const auto& group : definition.groups)
        gf_image_check(!group->by_exprs.empty() && std::ranges::all_of(group->by_exprs, is_expression));
    for (GfBand* band : gf_bands(definition))
        check_attributes(gf_band_attributes(*band));
    for (const GfObjectRef& object : gf_objects(definition))
        check_object(definition, *object);
}

} // namespace kv
