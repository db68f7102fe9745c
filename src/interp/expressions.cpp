// Operands: variables, fields, elements, THIS and its relatives, array lists and new instances.
#include "interp/elements.h"
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/ancestry.h"
#include "objmgr/basic_types.h"
#include "objmgr/fields.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/variables.h"

namespace kv {
namespace {

// Step handlers that find the operands of an expression and leave a value or a place in the step's
// result cell. Each returns the next step, or null when execution ends, be it by an error or by a
// return. The common loads and stores first try a quick path that raises no error and changes
// nothing when it does not apply; a slower twin then does the whole step and raises the errors.
// Sites remember a resolved variable or field number with the group epoch it was checked in, and a
// newer epoch makes them look again.
const RtStep* give_variable(ObRoutineFrame& frame, const RtStep& step, OtValue* variable)
{
    if (!variable)
        return frame.stop();
    frame.cells[step.result].place = OtLvalueDesc::of_variable(*variable);
    return step.next();
}

// No object means a stop without an error raised here, so a caller that wants NullObject reported
// must raise it itself.
const RtStep* give_object(ObRoutineFrame& frame, const RtStep& step, ObInstanceRef object)
{
    if (object.is_none())
        return frame.stop();
    frame.result_of(step) = ob_make_obinst_value(frame.context, object);
    return step.next();
}

// While compiling, an initial value is computed from the declarations, whose aliases are not linked.
OtValue* declared_variable(ObRoutineFrame& frame, ObVarTable& table, int number)
{
    ObGroup* group = &frame.group();
    OtValue* variable = ob_get_unupdated_var(frame.context, group, table, number, true);
    if (variable)
        ob_init_var_value(*variable, group->index);
    return variable;
}

// Whether the instance's class, or one of its ancestors, has changed since the running code was compiled.
bool changed_since_compile(ObContext& context, const ObGroup& compiled, ObClass actual)
{
    for (const ObClass& ancestor : ob_ancestry(context, actual).classes) {
        // The running code's own group and the typedef group are passed over. With code compiled
        // at stamp 5, an ancestor changed at 7 counts as changed and one changed at 5 does not.
        if (ancestor.group != &compiled && ancestor.group != context.typedef_group
            && ancestor.group->change_stamp > compiled.compile_stamp)
            return true;
    }
    return false;
}

// False when the field no longer exists. A script of a class means its own class's field on its
// descendants too, even where one of them, compiled before that field came, declares a field of the same name;
// that field has the same number in every descendant.
bool check_field_number(ObRoutineFrame& frame, RtFieldSite& site, ObClassId class_id)
{
    ObContext& context = frame.context;
    const ObClass actual = ob_resolve_class(context, class_id);
    if (changed_since_compile(context, frame.group(), actual)) {
        const ObClass searched = ob_descends_from(context, actual, frame.script.owner) ? frame.script.owner : actual;
        const auto field = OB_TYPE_FIELD_REF(context, searched.group, searched.type(), site.name);
        if (!field)
            return false;
        // Overwrites the compiled number, so callers must read site.field after the check and not
        // before it.
        site.field = field->number;
    }
    // Recorded also when nothing had changed, which spares the walk over the ancestors until the
    // epoch moves. A failed lookup leaves the old epoch, so the next run of the step looks again.
    site.epoch = context.group_epoch;
    return true;
}

// A descendant that inherits a nested class has a class of the same name derived from it, and the
// ancestor's create script must make that one.
ObClass ot_find_new_class(ObRoutineFrame& frame, ObClass named, std::string_view name)
{
    ObContext& context = frame.context;
    const ObClass running = ob_resolve_class(context, ob_get_obinst_class(context, context.this_ref));
    // The first class in the ancestry whose group has a class of that name descending from `named`
    // wins. A class that merely shares the name is passed over, and without a match the named
    // class itself is made.
    for (const ObClass& ancestor : ob_ancestry(context, running).classes) {
        const ObTypeWord type = OB_TYPE_REFERENCE(context, ancestor.group, name);
        const ObClass candidate = ob_resolve_class(context, ancestor.group, type);
        if (candidate && ob_descends_from(context, candidate, named))
            return candidate;
    }
    return named;
}

} // namespace

// The chain of parents does not end there when the primary is a user object placed in a window.
ObInstanceRef rt_primary_instance(const ObRoutineFrame& frame)
{
    ObContext& context = frame.context;
    const ObClass primary = frame.script.owner ? ob_primary_class(context, frame.script.owner) : ObClass{};
    const ObInstance* link = primary ? ob_get_instance_slot(context, context.this_ref) : nullptr;
    // Starts at THIS itself and climbs from parent to parent until an instance descends from the
    // script's primary class. A script without an owner skips the climb and takes the end of the
    // chain.
    for (; link; link = ob_get_instance_slot(context, link->parent)) {
        if (ob_descends_from(context, ob_resolve_class(context, link->class_id), primary))
            return link->ref();
    }
    return ob_follow_instance_chain(context, context.this_ref);
}

// Both references are open to change while the symbol is resolved, so callers pass copies, and the
// value is initialized with the index of the group as it stands afterwards. Null when the symbol
// leads nowhere.
OtValue* rt_global_variable(ObContext& context, ObGroup*& group, int& symbol)
{
    OtValue* variable = ob_resolve_var_ref(context, group, symbol);
    if (variable)
        ob_init_var_value(*variable, group->index);
    return variable;
}

std::optional<OtLvalueDesc> rt_local_place(const ObRoutineFrame& frame, int number)
{
    const OtValue* declared = frame.script.routine->locals.find(number);
    if (!declared)
        return std::nullopt;
    // A local's number is also the index of its cell. A plain local lives in the cell's value; for
    // a mark that is neither plain nor alias, the cell's place says where the variable is.
    RtCell& cell = frame.cells[number];
    if (declared->pass_mark() == pass_plain)
        return OtLvalueDesc::of_variable(cell.value);
    if (declared->pass_mark() != pass_alias)
        return cell.place;

    ObGroup* group = &frame.group();
    // For an alias the declared value is not data but the symbol number of the global it stands
    // for.
    int symbol = declared->as_uint();
    OtValue* global = rt_global_variable(frame.context, group, symbol);
    return global ? std::optional(OtLvalueDesc::of_variable(*global)) : std::nullopt;
}

const RtStep* rt_op_shared_var(ObRoutineFrame& frame, const RtStep& step)
{
    ObGroup* group = &frame.group();
    if (frame.context.mode == ObContextMode::Compile) [[unlikely]]
        return give_variable(frame, step, declared_variable(frame, group->variables, step.words[0]));

    OtValue* variable = group->variables.find(step.words[0]);
    // An alias is followed anew at each run of the step, while rt_op_global_var keeps what it
    // found in its site.
    if (variable && variable->pass_mark() == pass_alias) {
        int symbol = variable->as_uint();
        variable = rt_global_variable(frame.context, group, symbol);
    } else if (variable) {
        ob_init_var_value(*variable, group->index);
    }
    return give_variable(frame, step, variable);
}

const RtStep* rt_op_global_var(ObRoutineFrame& frame, const RtStep& step)
{
    auto& site = step.site_as<RtGlobalSite>();
    // A changed epoch may mean that the remembered pointer no longer holds, so it is resolved
    // again. A failed lookup leaves null, which makes the next run try once more.
    if (!site.variable || site.epoch != frame.context.group_epoch) [[unlikely]] {
        ObGroup* group = &frame.group();
        int symbol = step.words[0];
        site.variable = rt_global_variable(frame.context, group, symbol);
        site.epoch = frame.context.group_epoch;
    }
    return give_variable(frame, step, site.variable);
}

// Serves an expression block that names a local of the routine around it. That variable lies in
// the cells of the context's routine frame, not in those of the block's own frame. While compiling
// there are no such cells, so the declaration in the open routine is used, or the group's
// variables when no routine is open.
const RtStep* rt_op_outer_local(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    if (context.mode == ObContextMode::Compile) {
        ObVarTable& table = context.open_routine ? context.open_routine->locals : frame.group().variables;
        return give_variable(frame, step, declared_variable(frame, table, step.words[0]));
    }
    const auto place = context.routine_frame ? rt_local_place(*context.routine_frame, step.words[0]) : std::nullopt;
    if (!place)
        return frame.stop();
    frame.cells[step.result].place = *place;
    return step.next();
}

namespace {

// The field of the step's site in the instance; null after the error when it has no such field.
[[gnu::always_inline]] inline OtValue* field_in(ObRoutineFrame& frame, const RtStep& step, ObInstance& instance)
{
    auto& site = step.site_as<RtFieldSite>();
    const bool unchecked = site.epoch != frame.context.group_epoch && frame.run.late_field_check && !site.name.empty();
    // The range is tested after the check because the check may change the number. A negative
    // number turns into a huge one in the cast and fails the same test.
    if ((unchecked && !check_field_number(frame, site, instance.class_id))
        || static_cast<std::size_t>(site.field) >= instance.fields.size()) [[unlikely]] {
        frame.fail(RtError::UnresolvedAttribute);
        return nullptr;
    }
    return &instance.fields[static_cast<std::size_t>(site.field)];
}

// The running object, without a value made for it as THIS would; null when the step must end the script.
[[gnu::always_inline]] inline ObInstance* running_instance(ObRoutineFrame& frame)
{
    const ObInstanceRef self = frame.context.this_ref;
    // No THIS at all stops the script without an error here, whereas a THIS whose instance can no
    // longer be found raises NullObject.
    if (self.is_none()) [[unlikely]] {
        frame.stop();
        return nullptr;
    }
    ObInstance* instance = frame.context.instances.find(self);
    if (!instance) [[unlikely]]
        frame.fail(RtError::NullObject);
    return instance;
}

} // namespace

const RtStep* rt_op_dot(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue* object = frame.find(step.left);
    ObInstance* instance = object && !object->is_null() ? ot_init_value_data(frame.context, *object) : nullptr;
    if (!instance)
        return frame.fail(RtError::NullObject);
    if (!field_in(frame, step, *instance))
        return nullptr;

    // The place holds the object's reference and the field's number, not a pointer to the field.
    // The number is read here, after field_in, which may have corrected it.
    OtLvalueDesc place = OtLvalueDesc::of_field(instance->ref(), step.site_as<RtFieldSite>().field);
    // If the object came from an array element that this very expression created, the mark travels
    // on to the field, where rt_op_check_grown can still see it.
    place.grown = frame.is_grown(step.left);
    frame.cells[step.result].place = place;
    return step.next();
}

const RtStep* rt_op_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    ObInstance* instance = running_instance(frame);
    if (!instance || !field_in(frame, step, *instance))
        return nullptr;
    frame.cells[step.result].place = OtLvalueDesc::of_field(instance->ref(), step.site_as<RtFieldSite>().field);
    return step.next();
}

namespace {

// The field of THIS that the step's site names, when it is there and its number needs no check; null
// for anything else, without an error.
[[gnu::always_inline]] inline OtValue* plain_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    ObInstance* instance = context.instances.find(context.this_ref);
    const auto& site = step.site_as<RtFieldSite>();
    // A site that still needs its check is turned away here. The slower path does the check and
    // records the epoch, so the quick path applies from the next run on.
    if (!instance || (site.epoch != context.group_epoch && frame.run.late_field_check && !site.name.empty()))
        return nullptr;
    const auto number = static_cast<std::size_t>(site.field);
    return number < instance->fields.size() ? &instance->fields[number] : nullptr;
}

// Does the field check, raises the errors and copies any kind of value. It begins the step from
// the start, as the quick path has changed nothing.
[[gnu::noinline]] const RtStep* load_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    ObInstance* instance = running_instance(frame);
    const OtValue* field = instance ? field_in(frame, step, *instance) : nullptr;
    if (!field)
        return nullptr;
    rt_copy_value(frame.result_of(step), *field);
    return step.next();
}

} // namespace

const RtStep* rt_op_this_field_load(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue& result = frame.result_of(step);
    const OtValue* field = plain_this_field(frame, step);
    // The quick copy suits a scalar going into a result that holds no data of its own, because it
    // releases nothing. Either side failing this goes to the full copy.
    if (!field || !rt_is_inline_scalar(*field) || result.held_data()) [[unlikely]]
        return load_this_field(frame, step);
    rt_copy_scalar(result, *field);
    return step.next();
}

namespace {

[[gnu::noinline]] const RtStep* return_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    // The value passes through the step's own result cell and is then moved to the frame's result.
    // The step ends execution in both cases, so null is returned after success and after an error
    // alike.
    if (load_this_field(frame, step))
        frame.result.value = std::move(frame.result_of(step));
    return nullptr;
}

} // namespace

// Loads a field of THIS and returns it in one step, straight into the frame's result. Null here is
// the normal end and not a sign of failure.
const RtStep* rt_op_this_field_return(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue& result = frame.result.value;
    const OtValue* field = plain_this_field(frame, step);
    if (!field || !rt_is_inline_scalar(*field) || result.held_data()) [[unlikely]]
        return return_this_field(frame, step);
    rt_copy_scalar(result, *field);
    return nullptr;
}

const RtStep* rt_op_index(ObRoutineFrame& frame, const RtStep& step)
{
    auto& site = step.site_as<RtListSite>();
    // Most arrays have one dimension, whose subscript needs no list.
    std::int32_t only = 0;
    std::span<const std::int32_t> subscripts(&only, 1);
    if (site.operands.size() == 1) [[likely]] {
        const OtValue& subscript = frame.read(site.operands.front());
        if (subscript.is_null())
            return frame.fail(RtError::NullSubscript);
        only = OT_GET_LONG_VALUE(subscript);
    } else {
        // The list belongs to the site and is cleared rather than made anew, so its storage is
        // used again at each run of the step.
        site.subscripts.clear();
        for (const RtOperand& operand : site.operands) {
            const OtValue& subscript = frame.read(operand);
            if (subscript.is_null())
                return frame.fail(RtError::NullSubscript);
            site.subscripts.push_back(OT_GET_LONG_VALUE(subscript));
        }
        subscripts = site.subscripts;
    }

    const OtValue* variable = frame.find(step.left);
    if (!variable)
        return frame.fail(RtError::NullObject);
    ObArrayDesc* array = variable->array();
    // Subscripts are read before this, so a null subscript is reported ahead of a missing array or
    // a bad boundary. Finding the position can add the element, which `grown` records.
    const auto position = array ? array->locate(subscripts) : std::nullopt;
    if (!position)
        return frame.fail(RtError::ArrayBoundary);

    // Starts from the array's own place and adds the element, so an array that is a field of an
    // object keeps that object in its place.
    OtLvalueDesc place = frame.place_of(step.left);
    place.element = position->index;
    place.grown = position->grown;
    frame.cells[step.result].place = place;
    return step.next();
}

namespace {

// A subscript of a long or an integer, the usual kinds, is read without the conversion table.
std::int32_t subscript_of(const OtValue& subscript)
{
    if (subscript.type == type_long)
        return subscript.as_long();
    if (subscript.type == type_int)
        return subscript.as_int();
    return OT_GET_LONG_VALUE(subscript);
}

// Points into the array that was found, so it must be used before anything can move or free that
// array.
struct Element {
    ObArrayDesc* array;
    ObArrayDesc::Position position;
};

// Where the one subscript of the step leads; nothing after the error.
std::optional<Element> locate_one(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& subscript = frame.read(step.site_as<RtListSite>().operands.front());
    if (subscript.is_null()) [[unlikely]] {
        frame.fail(RtError::NullSubscript);
        return std::nullopt;
    }
    const OtValue* variable = frame.find(step.left);
    if (!variable) [[unlikely]] {
        frame.fail(RtError::NullObject);
        return std::nullopt;
    }
    ObArrayDesc* array = variable->array();
    // In an array of 5 that is not bounded, subscript 3 becomes index 2 at once, while 0 and 6 go
    // to locate, which grows the array or refuses. Bounded arrays go to locate whatever the
    // subscript is.
    const std::int32_t number = subscript_of(subscript);
    // An element that exists already needs no growth.
    if (array && array->def().kind != ObArrayKind::Bounded && number >= 1 && number <= array->count()) [[likely]]
        return Element{array, {number - 1, false}};
    const auto position = array ? array->locate({&number, 1}) : std::nullopt;
    if (!position) [[unlikely]] {
        frame.fail(RtError::ArrayBoundary);
        return std::nullopt;
    }
    return Element{array, *position};
}

// The usual element (see elements.h) of a local array; null for any other, which locate_one takes. With
// `in_cell` the decoder has seen that the array is a local and that the subscript lies in a cell, which the
// step names itself.
template <bool in_cell>
[[gnu::always_inline]] inline OtValue* existing_element(const ObRoutineFrame& frame, const RtStep& step)
{
    if constexpr (in_cell) {
        return rt_existing_element(frame, step.left.cell, step.index_cell);
    } else {
        // An array that is not a local, such as a field, is left to locate_one, which finds it
        // through the operand.
        if (step.left.kind != RtOperand::Kind::Local)
            return nullptr;
        const OtValue& subscript = frame.read(step.site_as<RtListSite>().operands.front());
        return rt_existing_element(frame.cells[step.left.cell].value, subscript);
    }
}

[[gnu::noinline]] const RtStep* load_element(ObRoutineFrame& frame, const RtStep& step)
{
    const std::optional<Element> found = locate_one(frame, step);
    if (!found)
        return nullptr;
    RtCell& result = frame.cells[step.result];
    const auto index = static_cast<std::size_t>(found->position.index);
    // The made items can be fewer than the elements of the array. An index beyond them is read
    // through items() instead.
    const std::span<const OtValue> made = found->array->made_items();
    // The array may lie in the result's own cell, so the element is copied before the cell is written.
    rt_copy_value(result.value, index < made.size() ? made[index] : found->array->items()[index]);
    // The load leaves a value, but the mark is still set in the cell's place, because
    // rt_op_check_grown asks for it afterwards.
    result.place.grown = found->position.grown;
    return step.next();
}

} // namespace

// Gives the element's place and not its value, for steps that go on to store into it or refer to
// it.
const RtStep* rt_op_index_one(ObRoutineFrame& frame, const RtStep& step)
{
    const std::optional<Element> found = locate_one(frame, step);
    if (!found)
        return nullptr;
    OtLvalueDesc place = frame.place_of(step.left);
    place.element = found->position.index;
    place.grown = found->position.grown;
    frame.cells[step.result].place = place;
    return step.next();
}

namespace {

template <bool in_cell>
const RtStep* index_load(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue* element = existing_element<in_cell>(frame, step);
    RtCell& result = frame.cells[step.result];
    // When neither keeps anything outside itself, the copy is that of their fields and needs no release.
    if (!element || element->held_data() || result.value.held_data()) [[unlikely]]
        return load_element(frame, step);
    rt_copy_unowned(result.value, *element);
    // Cleared by hand, since the cell may still carry the mark of an earlier step and a later
    // check would take it for this element's.
    result.place.grown = false;
    return step.next();
}

} // namespace

const RtStep* rt_op_index_load(ObRoutineFrame& frame, const RtStep& step)
{
    return index_load<false>(frame, step);
}

const RtStep* rt_op_index_load_in_cell(ObRoutineFrame& frame, const RtStep& step)
{
    return index_load<true>(frame, step);
}

namespace {

// Even a null source gives the element its datum, as an assignment to a place does.
template <typename T>
void store_number(OtValue& element, const OtValue& source)
{
    element.set_null(source.is_null());
    element.put(source.get<T>());
}

template <typename T>
[[gnu::noinline]] const RtStep* store_into_element(ObRoutineFrame& frame, const RtStep& step)
{
    const std::optional<Element> found = locate_one(frame, step);
    if (!found)
        return nullptr;
    // The grown mark is not looked at, because a store, unlike a read, may create the element it
    // writes to.
    store_number<T>(found->array->items()[static_cast<std::size_t>(found->position.index)], frame.read(step.right));
    return step.next();
}

template <typename T, bool in_cell>
const RtStep* store_element(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue* element = existing_element<in_cell>(frame, step);
    // Nothing has been written yet at this point, so the slower path can take the step from the
    // beginning and raise whatever error applies.
    if (!element) [[unlikely]]
        return store_into_element<T>(frame, step);
    store_number<T>(*element, frame.read(step.right));
    return step.next();
}

} // namespace

namespace {

// The opcode fixes the C++ type that is stored; enumerated values share the 16-bit type of
// integers. Null means that there is no joined store for this opcode, so callers must test for it.
template <bool in_cell>
RtOpHandler element_store_handler(RtOpcode opcode)
{
    switch (opcode) {
    case SM_ASSIGN_INT:
    case SM_ASSIGN_ENUM:
        return store_element<std::int16_t, in_cell>;
    case SM_ASSIGN_UINT:
        return store_element<std::uint16_t, in_cell>;
    case SM_ASSIGN_LONG:
        return store_element<std::int32_t, in_cell>;
    case SM_ASSIGN_ULONG:
        return store_element<std::uint32_t, in_cell>;
    case SM_ASSIGN_FLOAT:
        return store_element<float, in_cell>;
    case SM_ASSIGN_DOUBLE:
        return store_element<double, in_cell>;
    default:
        return nullptr;
    }
}

} // namespace

// Turns the flag into a template argument, so that where the subscript lies is settled when the
// handler is chosen and not at each run of the step.
RtOpHandler rt_element_store_handler(RtOpcode opcode, bool subscript_in_cell)
{
    return subscript_in_cell ? element_store_handler<true>(opcode) : element_store_handler<false>(opcode);
}

namespace {

// As an assignment to the place that rt_op_this_field finds, which a quiet field needs no window for.
template <typename T>
[[gnu::noinline]] const RtStep* store_into_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    ObInstance* instance = running_instance(frame);
    OtValue* field = instance ? field_in(frame, step, *instance) : nullptr;
    if (!field)
        return nullptr;
    const OtValue& source = frame.read(step.right);
    field->set_null(source.is_null());
    field->put(source.get<T>());
    if (field->flags & value_quiet) [[likely]]
        return step.next();
    // Sent after the new value is in the field, so that whoever is told finds that value there.
    // Quiet fields have returned before this.
    ot_notify_field_update(frame.context, OtLvalueDesc::of_field(instance->ref(), step.site_as<RtFieldSite>().field));
    return frame.resume(step);
}

template <typename T>
const RtStep* store_this_field(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue* field = plain_this_field(frame, step);
    // A field that is not quiet must have its update announced, which this path does not do, so it
    // is handed on before anything is written.
    if (!field || !(field->flags & value_quiet)) [[unlikely]]
        return store_into_this_field<T>(frame, step);
    const OtValue& source = frame.read(step.right);
    field->set_null(source.is_null());
    field->put(source.get<T>());
    return step.next();
}

} // namespace

// Null for the opcodes without a typed store, as in element_store_handler.
RtOpHandler rt_field_store_handler(RtOpcode opcode)
{
    switch (opcode) {
    case SM_ASSIGN_INT:
    case SM_ASSIGN_ENUM:
        return store_this_field<std::int16_t>;
    case SM_ASSIGN_UINT:
        return store_this_field<std::uint16_t>;
    case SM_ASSIGN_LONG:
        return store_this_field<std::int32_t>;
    case SM_ASSIGN_ULONG:
        return store_this_field<std::uint32_t>;
    case SM_ASSIGN_FLOAT:
        return store_this_field<float>;
    case SM_ASSIGN_DOUBLE:
        return store_this_field<double>;
    default:
        return nullptr;
    }
}

const RtStep* rt_op_copy_place(ObRoutineFrame& frame, const RtStep& step)
{
    frame.cells[step.result].place = frame.place_of(step.left);
    return step.next();
}

const RtStep* rt_op_load(ObRoutineFrame& frame, const RtStep& step)
{
    // A constant operand is read directly. Other operands are looked up, and one that cannot be
    // found raises NullObject.
    const OtValue* value = step.left.constant ? step.left.constant : frame.find(step.left);
    if (!value)
        return frame.fail(RtError::NullObject);
    rt_copy_value(frame.result_of(step), *value);
    return step.next();
}

// Reports a read of an element that exists just because the expression reached past the end of its
// array. With 0 in the step's word the error fails the script; otherwise it is raised together
// with the step after this one, where execution can go on.
const RtStep* rt_op_check_grown(ObRoutineFrame& frame, const RtStep& step)
{
    if (!frame.is_grown(step.left)) [[likely]]
        return step.next();
    if (step.words[0] == 0)
        return frame.fail(RtError::ArrayBoundary);
    return frame.raise(*step.next(), RtError::ArrayBoundary);
}

const RtStep* rt_op_push_this(ObRoutineFrame& frame, const RtStep& step)
{
    return give_object(frame, step, frame.context.this_ref);
}

const RtStep* rt_op_push_parent(ObRoutineFrame& frame, const RtStep& step)
{
    const ObInstance* self = ob_get_instance_slot(frame.context, frame.context.this_ref);
    // A missing running object raises NullObject, while an object without a parent stops the
    // script in give_object without that error.
    return self ? give_object(frame, step, self->parent) : frame.fail(RtError::NullObject);
}

const RtStep* rt_op_push_primary(ObRoutineFrame& frame, const RtStep& step)
{
    return give_object(frame, step, rt_primary_instance(frame));
}

const RtStep* rt_op_array_list(ObRoutineFrame& frame, const RtStep& step)
{
    const auto& site = step.site_as<RtListSite>();
    const auto count = static_cast<int>(site.operands.size());
    // The array is fixed at the number of operands, so a list of three gives exactly three
    // elements, and the loop below cannot run out of operands.
    OtValue list = OtValue::of_array({ObArrayDef::fixed(count), site.element.element_flags, site.element.element_type});
    ob_init_var_value(list, frame.group().index);

    auto operand = site.operands.begin();
    for (OtValue& element : OT_GET_ARRAY_VALUES(list))
        OT_SET_LVALUE(frame.context, element, frame.take(*operand++));
    // The list is finished in a local before the result cell is written, so no operand is
    // overwritten while it is still to be read.
    frame.result_of(step) = std::move(list);
    return step.next();
}

const RtStep* rt_op_create(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const std::string& name = step.site_as<RtNameSite>().name;
    // The script's own group is searched first, so a type declared there hides one of the same
    // name in the typedef group. A name found in neither stops the script.
    ObTypeWord type = OB_TYPE_REFERENCE(context, &frame.group(), name);
    if (type == no_type)
        type = OB_TYPE_REFERENCE(context, context.typedef_group, name);
    ObClass wanted = ob_resolve_class(context, &frame.group(), type);
    if (!wanted)
        return frame.stop();

    // A structure gets a value with its class and the structure flag but no instance, and no
    // object is created by this step.
    if (wanted.desc->ancestor == class_structure) {
        OtValue structure = OtValue::of_object(wanted.id(), no_instance);
        structure.flags |= value_structure;
        frame.result_of(step) = std::move(structure);
        return step.next();
    }

    const bool is_nested = wanted.desc->within != no_type;
    if (is_nested)
        wanted = ot_find_new_class(frame, wanted, name);
    // A nested object gets THIS as its parent; any other starts without one.
    const ObInstanceRef object = ob_new_instance(context, wanted.id(), is_nested ? context.this_ref : no_instance);
    // The step that give_object returns serves as a yes or no here: when no object was made it has
    // already stopped the frame, and null ends the step.
    return give_object(frame, step, object) ? frame.resume(step) : nullptr;
}

} // namespace kv
