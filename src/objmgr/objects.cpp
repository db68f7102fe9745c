// The life of instances, and access to their fields.
#include "objmgr/objects.h"

#include "objmgr/ancestry.h"
#include "objmgr/basic_types.h"
#include "objmgr/fields.h"
#include "objmgr/group_table.h"
#include "objmgr/interpreter_services.h"
#include "typedefs/system_types.h"

#include <algorithm>

namespace kv {
namespace {

// Takes instances from creation to destruction and gives native code access to their fields.
// Creation resolves the class, builds the fields here from the class's initial values, enters the
// instance in the context's table, links it to a parent or window and then fires the create event;
// if that fails, the instance is freed again. Destruction fires its event first, then frees the
// instance and may queue its group for release. Field reads and writes meet in OB_GET_FIELD_DATA,
// which gives a structure field its instance at first use, and writes go on through store to the
// interpreter's assignment.
std::optional<std::vector<OtValue>> initial_fields(ObContext& context, ObClass of)
{
    const auto infos = OB_GET_TYPE_FIELD_INFO(context, of.group, of.type());
    if (!infos) {
        if (context.mode == ObContextMode::Deployed && context.run_context)
            ob_interpreter().raise_error(*context.run_context, RtError::DynamicLibrary, {});
        return std::nullopt;
    }

    std::vector<OtValue> fields;
    fields.reserve(infos->size());
    for (const ObFieldInfo& info : *infos) {
        // A shadow gives the contents; what the field is, its first declaration says.
        constexpr int of_contents = value_storage | value_null;
        // The entry is built from the initial value and adjusted here, so the flags and group set
        // below do not go back into the field info.
        OtValue& field = fields.emplace_back(*info.initial);
        field.flags = static_cast<std::uint16_t>((info.declared->flags & ~of_contents) | (field.flags & of_contents));
        // The group is that of the class that supplied the initial value, which for an inherited
        // field need not be the group of the class being created.
        ob_init_var_value(field, info.initial_owner.group->index);
    }
    return fields;
}

bool is_menu(ObContext& context, ObClassId class_id)
{
    return ob_system_class_of(context, ob_resolve_class(context, class_id)) == class_menu;
}

// A menu that a script creates belongs to that script's window.
void set_parent_window(ObContext& context, ObInstance& menu)
{
    // A menu created by another menu's script takes over that menu's window. For any other creator
    // the window is its outermost parent within its own group.
    const ObInstanceRef creator = context.this_ref;
    const ObInstanceRef window = is_menu(context, ob_get_obinst_class(context, creator))
        ? OB_GET_OBINST_FIELD(context, creator, sys::menu::ParentWindow)
        : ob_follow_instance_chain_in_group(context, creator);
    OB_SET_OBINST_FIELD(context, menu.ref(), sys::menu::ParentWindow, window);
}

// The outermost creation, at depth 0, only arms or disarms the check and is not refused itself.
// Creations nested in its create event are refused when they are menus of a locked group.
bool is_refused_menu(ObContext& context, ObClass wanted)
{
    ObInstanceTable::Creation& creation = context.instances.creation;
    // The request is used up by the first creation that gets here, so it cannot carry over to a
    // later one.
    const bool requested = std::exchange(creation.menu_check_requested, false);
    if (creation.depth == 0) {
        creation.menu_check_active = requested;
        return false;
    }
    return creation.menu_check_active && is_menu(context, wanted.id())
        && OB_IS_GROUP_LOCKED(context, wanted.group->index);
}

// Without a run context there is no script to run and the event counts as successful, so instances
// can be made and destroyed outside a run.
bool fire(ObContext& context, ObInstanceRef instance, int event)
{
    return !context.run_context || ob_interpreter().fire_event(*context.run_context, instance, event);
}

// A group is worth keeping for its variables, unless all it has is one that refers to nothing.
void queue_for_release(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem* item = ob_group_item(context, index);
    // The group must have no instances left, so this has to be called after the destroyed one has
    // been freed.
    if (!context.run_state || !context.run_context || !item || !item->group
        || context.instances.count_in_group(index) > 0)
        return;
    const ObVarTable& variables = item->group->variables;
    const auto is_idle = [&](const auto& variable) {
        return variable.value.is_object() && !ob_is_valid_instance(context, variable.value.instance_ref());
    };
    std::vector<ObGroupIndex>& queue = ob_interpreter().deferred_groups(*context.run_context);
    // A group without variables passes as well, since all_of holds for an empty table. The count
    // keeps a group from being queued twice.
    if (variables.size() <= 1 && std::ranges::all_of(variables, is_idle) && std::ranges::count(queue, index) == 0)
        queue.push_back(index);
}

const OtValue& read_field(ObContext& context, ObInstanceRef instance, int field)
{
    // One shared default value stands in for every missing field, which lets the getters convert
    // it like any other value instead of testing for null.
    static const OtValue absent;
    const OtValue* value = OB_GET_FIELD_DATA(context, instance, field);
    return value ? *value : absent;
}

bool store(ObContext& context, ObInstanceRef instance, OtValue* target, OtValue source)
{
    if (!target)
        return false;
    // What happens to the instances of a run is no change to their classes.
    const ObGroupItem* item = ob_group_item(context, ob_get_obinst_class(context, instance).group);
    // The group is marked before the assignment, whatever that answers. The group of the system
    // types is never marked.
    if (item && item->group && !context.run_state && item->group.get() != context.typedef_group)
        item->group->unsaved_changes = true;
    return ob_interpreter().assign(context, *target, std::move(source));
}

} // namespace

ObInstanceRef ob_new_instance(ObContext& context, ObClassId class_id, ObInstanceRef chain)
{
    const ObClass wanted = ob_resolve_class(context, class_id);
    if (!wanted || is_refused_menu(context, wanted))
        return no_instance;
    // The fields are built before the table is touched, so a class whose field info is missing
    // leaves no half-made instance behind.
    std::optional<std::vector<OtValue>> fields = initial_fields(context, wanted);
    if (!fields)
        return no_instance;

    ObInstance& instance = context.instances.add_object(wanted.id(), std::move(*fields));
    const ObInstanceRef ref = instance.ref();
    ob_trace_printf(*context.trace, trace_classes, "In ob_create_obinst, Class: %s\n", wanted.name().c_str());
    // The chain reference only decides whether a parent is set; its own value is not stored.
    if (!chain.is_none() || wanted.desc->within != no_type)
        instance.parent = context.this_ref;
    // This has to come before the create event, whose script may already read ParentWindow.
    if (context.run_state && is_menu(context, wanted.id()))
        set_parent_window(context, instance);

    // While the script runs the depth is at least 1, which is how is_refused_menu recognises a
    // nested creation. From here on only the reference is used, because the script may destroy the
    // instance.
    ++context.instances.creation.depth;
    const bool created = fire(context, ref, create_event);
    --context.instances.creation.depth;
    if (!created)
        context.instances.free_object(ref);
    return created ? ref : no_instance;
}

ObInstanceRef OB_CREATE_OBINST(ObContext& context, ObClassId class_id)
{
    return ob_new_instance(context, class_id, no_instance);
}

bool OB_DESTROY_OBINST(ObContext& context, ObInstanceRef instance)
{
    ObInstance* doomed = ob_get_instance_slot(context, instance);
    // The mark stops recursion: a destroy script that destroys its own instance again gets true at
    // once, and the event fires only once. A stale reference also counts as success.
    if (!doomed || std::exchange(doomed->being_destroyed, true))
        return true;
    // Copied now because the group is still needed after the instance has been freed.
    const ObClassId class_id = doomed->class_id;
    if (ob_trace_is_channel_on(*context.trace, trace_classes)) {
        if (const ObClass of = ob_resolve_class(context, class_id))
            ob_trace_printf(*context.trace, trace_classes, "In ob_destroy_obinst, Class: %s\n", of.name().c_str());
    }

    const bool script_ran = fire(context, instance, destroy_event);
    // The instance is freed even when its script failed; the failure only shows in the answer.
    context.instances.free_object(instance);
    queue_for_release(context, class_id.group);
    return script_ran;
}

void OB_CHECK_FOR_LOCKED_MENU(ObContext& context)
{
    context.instances.creation.menu_check_requested = true;
}

ObInstance* ob_get_instance_slot(const ObContext& context, ObInstanceRef instance)
{
    return context.instances.find(instance);
}

bool ob_is_valid_instance(const ObContext& context, ObInstanceRef instance)
{
    return context.instances.find(instance) != nullptr;
}

ObClassId ob_get_obinst_class(const ObContext& context, ObInstanceRef instance)
{
    const ObInstance* found = context.instances.find(instance);
    return found ? found->class_id : ObClassId{};
}

OtValue ob_make_obinst_value(const ObContext& context, ObInstanceRef instance)
{
    const ObInstance* found = context.instances.find(instance);
    // For a stale reference the value is typed as anyobject with no group, but it still carries
    // the reference.
    return OtValue::of_object(found ? found->class_id : ObClassId{no_group, sys::anyobject::type}, instance);
}

ObClass ob_declared_class(ObContext& context, const OtValue& value)
{
    if (!is_class_type(value.type))
        return {};
    // A value with no group noted is read in the running group. System types are looked up in the
    // typedef group whatever group the value names.
    ObGroup* group = value.group == no_group ? context.run_group : OB_GROUP_DATA(context, value.group);
    return ob_resolve_class(context, is_system_type(value.type) ? context.typedef_group : group, value.type);
}

ObInstanceRef ob_follow_instance_chain(const ObContext& context, ObInstanceRef instance)
{
    const ObInstance* link = context.instances.find(instance);
    // The walk ends at the last live link: if A's parent is B and B's parent has been destroyed,
    // the answer is B. A reference that is stale from the start comes back unchanged.
    while (link && (link = context.instances.find(link->parent)))
        instance = link->ref();
    return instance;
}

ObInstanceRef ob_follow_instance_chain_in_group(const ObContext& context, ObInstanceRef instance)
{
    const ObGroupIndex group = ob_get_obinst_class(context, instance).group;
    const ObInstance* link = context.instances.find(instance);
    // The first parent from another group ends the walk, even if one further up is in the group
    // again. With groups 5, 5, 7, 5 from the instance upwards, the answer is the second.
    while (link && (link = context.instances.find(link->parent)) && link->class_id.group == group)
        instance = link->ref();
    return instance;
}

void ob_init_var_value(OtValue& value, ObGroupIndex group)
{
    // With storage_long the datum is the declared length, not contents: 16 becomes 16 zero bytes,
    // and lengths above 1073741824 are cut to that. The changed storage keeps a repeated call from
    // wiping the bytes. This stands before the group test so that a matching group does not skip
    // it.
    if (value.type == type_blob && value.storage() == storage_long) {
        constexpr std::uint32_t max_declared_length = 1 << 30;
        value.set_text(std::string(std::min(value.datum(), max_declared_length), '\0'));
        value.set_storage(storage_owned);
    }
    // A value that already has this group is done, and so are its elements, which are not walked
    // again.
    if (std::exchange(value.group, group) == group)
        return;
    if (ObArrayDesc* array = value.array()) {
        ob_init_var_value(array->prototype(), group);
        if (!array->made_items().empty()) {
            for (OtValue& item : array->items())
                ob_init_var_value(item, group);
        }
    }
}

// Structures are filled on demand, and initial_fields leaves nested ones empty, so making one does
// not build everything beneath it.
ObInstance* ot_init_value_data(ObContext& context, OtValue& value)
{
    if (ObInstance* held = value.structure())
        return held;
    if (!value.is_structure())
        return context.instances.find(value.instance_ref());

    const ObClass of = ob_declared_class(context, value);
    std::optional<std::vector<OtValue>> fields = of ? initial_fields(context, of) : std::nullopt;
    if (!fields)
        return nullptr;
    // The value owns this instance through the pointer, and no create event is fired for it here.
    value.take_contents(
        OtValue::of_structure(std::make_unique<ObInstance>(&context.instances, of.id(), std::move(*fields))));
    return value.structure();
}

OtValue* OB_GET_FIELD_DATA(ObContext& context, ObInstanceRef instance, int field)
{
    ObInstance* owner = context.instances.find(instance);
    // The cast turns a negative field number into a huge one, so this single comparison refuses
    // both ends of the range.
    if (!owner || static_cast<std::size_t>(field) >= owner->fields.size())
        return nullptr;
    OtValue& value = owner->fields[static_cast<std::size_t>(field)];
    if (value.is_structure())
        ot_init_value_data(context, value);
    return &value;
}

std::int16_t OB_GET_INT_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    return OT_GET_INT_VALUE(read_field(context, instance, field));
}

std::uint16_t OB_GET_UINT_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    return OT_GET_UINT_VALUE(read_field(context, instance, field));
}

std::int32_t OB_GET_LONG_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    return OT_GET_LONG_VALUE(read_field(context, instance, field));
}

std::uint32_t OB_GET_ULONG_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    return OT_GET_ULONG_VALUE(read_field(context, instance, field));
}

float OB_GET_FLOAT_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    return OT_GET_FLOAT_VALUE(read_field(context, instance, field));
}

std::string OB_GET_PTR_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    const OtValue& value = read_field(context, instance, field);
    return value.is_null() ? std::string() : value.text();
}

ObInstanceRef OB_GET_OBINST_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    // Reading the field has already given an empty structure its instance, so its reference can
    // pass the check below.
    const ObInstanceRef held = read_field(context, instance, field).instance_ref();
    return ob_is_valid_instance(context, held) ? held : no_instance;
}

std::span<OtValue> OB_GET_ARRAY_FIELD(ObContext& context, ObInstanceRef instance, int field)
{
    const std::span<OtValue> items = OT_GET_ARRAY_VALUES(read_field(context, instance, field));
    // Callers use the elements directly, without OB_GET_FIELD_DATA, so structures among them must
    // get their instances here.
    for (OtValue& item : items) {
        if (item.is_structure())
            ot_init_value_data(context, item);
    }
    return items;
}

void OB_SET_INT_FIELD(ObContext& context, ObInstanceRef instance, int field, std::int16_t number)
{
    OT_SET_OBINST_VAR(context, instance, field, OtValue::of_int(number));
}

void OB_SET_UINT_FIELD(ObContext& context, ObInstanceRef instance, int field, std::uint16_t number)
{
    OT_SET_OBINST_VAR(context, instance, field, OtValue::of_uint(number));
}

void OB_SET_LONG_FIELD(ObContext& context, ObInstanceRef instance, int field, std::int32_t number)
{
    OT_SET_OBINST_VAR(context, instance, field, OtValue::of_long(number));
}

void OB_SET_ULONG_FIELD(ObContext& context, ObInstanceRef instance, int field, std::uint32_t number)
{
    OT_SET_OBINST_VAR(context, instance, field, OtValue::of_ulong(number));
}

void OB_SET_FLOAT_FIELD(ObContext& context, ObInstanceRef instance, int field, float number)
{
    OT_SET_OBINST_VAR(context, instance, field, OtValue::of_real(number));
}

void OB_SET_PTR_FIELD(ObContext& context, ObInstanceRef instance, int field, std::string text)
{
    // The field's own type decides how the text is wrapped. For a missing field the choice does
    // not matter, since store refuses a null target.
    const bool is_blob = read_field(context, instance, field).type == type_blob;
    OT_SET_OBINST_VAR(
        context, instance, field, is_blob ? OtValue::of_blob(std::move(text)) : OtValue::of_string(std::move(text)));
}

void OB_SET_OBINST_FIELD(ObContext& context, ObInstanceRef instance, int field, ObInstanceRef object)
{
    OT_SET_OBINST_VAR(context, instance, field, ob_make_obinst_value(context, object));
}

bool OT_SET_OBINST_VAR(ObContext& context, ObInstanceRef instance, int field, OtValue source)
{
    return store(context, instance, OB_GET_FIELD_DATA(context, instance, field), std::move(source));
}

bool OT_SET_OBINST_ARRAY_ITEM(
    ObContext& context, ObInstanceRef instance, int field, std::int32_t subscript, OtValue source)
{
    // A missing field or one that is no array gives null here, which store answers with false.
    ObArrayDesc* array = read_field(context, instance, field).array();
    return store(context, instance, array ? ob_get_array_item(*array, subscript) : nullptr, std::move(source));
}

} // namespace kv
