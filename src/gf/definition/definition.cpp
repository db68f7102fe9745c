// Walking a definition, placing and removing its objects, and registering its aggregates.
#include "gf/definition/definition.h"

#include "shared/strings.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Keeps a definition's bands, its name and column lookups and its aggregate lists in step. Objects
// enter through gf_add_object_to_band and leave through gf_remove_object, and both rely on
// enter_object to decide which object a name or column leads to. The bands hold the references,
// while object_names and GfColumn::object are plain pointers that must be cleared before an object
// goes. Registration moves aggregate nodes out of expressions into the list of their scope and
// leaves indexed references behind.
bool shows_a_column(const GfObject& object)
{
    return object.kind == GfObjectKind::Column || object.kind == GfObjectKind::TableBlob;
}

// Only the constant parts of the measures count; an expression on x or width is not evaluated
// here.
int32_t right_edge(const GfObject& object)
{
    // A line has two end points instead of a width, and either may be the right one.
    if (object.kind == GfObjectKind::Line)
        return std::max(gf_constant_units(object.x1), gf_constant_units(object.x2));
    // Added in 64 bits because two large measures can exceed 32: 2000000000 + 1000000000 is held
    // to 2147483647, and a negative edge becomes 0.
    const int64_t edge = int64_t{gf_constant_units(object.x)} + gf_constant_units(object.width);
    return static_cast<int32_t>(std::clamp<int64_t>(edge, 0, std::numeric_limits<int32_t>::max()));
}

// Where there is none yet, makes the object the one that its name and its column lead to.
void enter_object(GfDefinition& definition, GfObject& object)
{
    // A label copy stays in its band but is never found by name or column.
    if (object.label_copy)
        return;
    if (!object.name.empty())
        definition.object_names.emplace(object.name, &object);
    if (!shows_a_column(object) || !definition.table.has_column(object.column_id))
        return;
    GfColumn& column = definition.table.column(object.column_id);
    // The first object entered for a column keeps it, except that a TableBlob takes the column
    // over even from an earlier object.
    if (!column.object || object.kind == GfObjectKind::TableBlob)
        column.object = &object;
}

// Replaces each outermost aggregate below the node by a reference. The walk stops at an aggregate,
// so one nested in its operands moves along inside it.
void register_aggregates(GfDefinition& definition, GfExpr& node)
{
    if (gf_node_class(node) != GfOpClass::Aggregate) {
        for (GfExpr& operand : node.operands)
            register_aggregates(definition, operand);
        return;
    }
    GfAggList* list = gf_aggregate_list(definition, node.agg_scope);
    // agg_index has 16 bits, so a full list takes no more; the aggregate then stays in the
    // expression, as it does when its scope has no list.
    if (!list || list->size() >= std::numeric_limits<uint16_t>::max())
        return;
    GfExpr reference;
    // The reference must copy opcode and scope before the node is moved from, and take its index
    // before the list grows.
    reference.opcode = node.opcode == GfOp::CumulativeSum ? GfOp::CumulativeResult : GfOp::AggregateResult;
    reference.agg_scope = node.agg_scope;
    reference.agg_index = static_cast<uint16_t>(list->size());
    list->push_back(std::make_shared<GfExpr>(std::move(node)));
    node = std::move(reference);
}

} // namespace

int32_t GfDefinition::group_headers_height() const
{
    int64_t total = 0;
    for (const auto& group : groups)
        total += group->header_band.height;
    return static_cast<int32_t>(total);
}

std::vector<GfBand*> gf_bands(GfDefinition& definition)
{
    std::vector<GfBand*> bands{definition.foreground_band.get(), &definition.header_band, &definition.detail_band,
        &definition.footer_band, &definition.summary_band};
    for (const auto& group : definition.groups) {
        bands.push_back(&group->header_band);
        bands.push_back(&group->trailer_band);
    }
    bands.push_back(definition.background_band.get());
    // The foreground and background bands may not exist yet, and callers dereference what they
    // get.
    std::erase(bands, nullptr);
    return bands;
}

std::vector<GfObjectRef> gf_objects(GfDefinition& definition, std::optional<GfObjectKind> kind)
{
    std::vector<GfObjectRef> objects;
    for (const GfBand* band : gf_bands(definition)) {
        for (const GfObjectRef& object : band->objects) {
            if (!kind || object->kind == kind)
                objects.push_back(object);
        }
    }
    return objects;
}

std::string gf_band_name(const GfDefinition& definition, const GfBand* band)
{
    // The null entry comes first so that a null band gives an empty name, rather than matching a
    // background or foreground band that does not exist.
    const std::pair<const GfBand*, const char*> fixed_bands[] = {
        {nullptr, ""},
        {&definition.detail_band, "detail"},
        {&definition.header_band, "header"},
        {&definition.footer_band, "footer"},
        {&definition.summary_band, "summary"},
        {definition.background_band.get(), "background"},
        {definition.foreground_band.get(), "foreground"},
    };
    for (const auto& [candidate, name] : fixed_bands) {
        if (band == candidate)
            return name;
    }
    for (const auto& group : definition.groups) {
        // Levels count from 0 and names from 1, so the group of level 1 has "header.2" and
        // "trailer.2".
        if (band == &group->header_band)
            return "header." + std::to_string(group->level + 1);
        if (band == &group->trailer_band)
            return "trailer." + std::to_string(group->level + 1);
    }
    return {};
}

GfObject* gf_find_object(const GfDefinition& definition, std::string_view name)
{
    // Only the sought name is lowered, so an object is found only if its name was entered in lower
    // case.
    const auto found = definition.object_names.find(ascii_lower(name));
    return found == definition.object_names.end() ? nullptr : found->second;
}

GfObject* gf_style_crosstab(const GfDefinition& definition)
{
    if (!definition.foreground_band)
        return nullptr;
    const auto& objects = definition.foreground_band->objects;
    const auto found = std::ranges::find_if(objects, &GfObject::is_crosstab_only);
    return found == objects.end() ? nullptr : found->get();
}

void gf_add_object_to_band(GfDefinition& definition, GfBand& band, const GfObjectRef& object)
{
    object->band = &band;
    band.objects.push_back(object);
    enter_object(definition, *object);

    definition.content_width = std::max(definition.content_width, right_edge(*object));
    // These flags and the width only accumulate here; one object that sets a flag is enough.
    definition.pointer_lookup |= object->pointer || object->moveable || object->resizeable;
    definition.has_graphs |= object->kind == GfObjectKind::Graph;
    // A crosstab counts as placed only when all four measures are set, whatever their values.
    definition.has_placed_crosstab |= object->crosstab && object->x && object->y && object->width && object->height;
}

void gf_remove_object(GfDefinition& definition, GfObject& object)
{
    // Clearing the band first makes a second removal do nothing.
    GfBand* band = std::exchange(object.band, nullptr);
    if (!band)
        return;
    // The name may lead to another object of the same name, whose entry must survive.
    bool was_entered = gf_find_object(definition, object.name) == &object;
    if (was_entered)
        definition.object_names.erase(object.name);
    for (GfColumn& column : definition.table.columns) {
        if (column.object == &object) {
            column.object = nullptr;
            was_entered = true;
        }
    }
    // This may drop the last reference to the object, so it is not touched afterwards.
    band->objects.erase(std::ranges::find(band->objects, &object, &GfObjectRef::get));
    if (!was_entered)
        return;
    // Runs after the erase, so that the removed object cannot be entered again. Successors are
    // chosen in band order, foreground first, not in the order in which they were added.
    for (const GfObjectRef& other : gf_objects(definition))
        enter_object(definition, *other);
}

std::string gf_make_unique_object_name(const GfDefinition& definition, uint32_t& seed)
{
    for (;;) {
        // If seed is 4 and obj_4 is taken, the result is obj_5 and seed becomes 6, so the next
        // call does not try those again.
        std::string name = "obj_" + std::to_string(seed++);
        if (!gf_find_object(definition, name) && definition.table.find_column(name) == 0)
            return name;
    }
}

// Reads the edit style through column.object, so the column's object must be entered beforehand.
// An empty table and no table are different results.
void gf_build_code_table(GfColumn& column)
{
    column.code_hash.reset();
    if (column.code_table)
        column.code_hash = GfCodeTable::parse(*column.code_table);
    else if (column.object && column.object->edit_style.kind != GfEditKind::Edit)
        column.code_hash.emplace();
}

GfAggList* gf_aggregate_list(GfDefinition& definition, int scope)
{
    switch (scope) {
    case gf_scope_all:
        return &definition.total_aggs;
    case gf_scope_page:
        return &definition.page_aggs;
    case gf_scope_object:
        return &definition.object_aggs;
    default:
        // With two groups, scopes 0 and 1 have lists; 2 and unknown negative scopes give null.
        return scope >= 0 && scope < definition.group_count() ? &definition.groups[scope]->aggs : nullptr;
    }
}

const GfExpr* gf_referenced_aggregate(const GfDefinition& definition, const GfExpr& reference)
{
    // The cast only lets the lookup be shared; nothing is changed, and the result is const again.
    const GfAggList* list = gf_aggregate_list(const_cast<GfDefinition&>(definition), reference.agg_scope);
    return list && reference.agg_index < list->size() ? (*list)[reference.agg_index].get() : nullptr;
}

void gf_register_expr_aggregates(GfDefinition& definition, GfAttrRef& root)
{
    if (!gf_expr_has_aggregate(root))
        return;
    // Roots are shared and never changed, so the work is done on a copy and only this reference is
    // replaced. Other holders of the old root keep the unregistered tree.
    auto copy = std::make_shared<GfAttr>(*root);
    if (copy->expr)
        register_aggregates(definition, *copy->expr);
    for (GfAttrRef& item : copy->items)
        gf_register_expr_aggregates(definition, item);
    root = std::move(copy);
}

void gf_register_object_aggregates(GfDefinition& definition, GfObject& object)
{
    gf_register_expr_aggregates(definition, object.compute_expr);
    if (!object.graph && (!object.crosstab || object.is_crosstab_only()))
        return;
    // The range runs from agg_first up to but not including agg_end: with 2 entries before and 3
    // added by the values, it is 2 to 5. The computed field is registered earlier so that its
    // aggregates stay outside, and aggregates of other scopes go to other lists.
    object.agg_first = static_cast<int32_t>(definition.object_aggs.size());
    gf_register_expr_aggregates(definition, object.graph ? object.graph->values : object.crosstab->values);
    object.agg_end = static_cast<int32_t>(definition.object_aggs.size());
}

} // namespace kv
