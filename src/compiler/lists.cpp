// The actions for lists, subscripts and array lists. Each member of a list is a completed expression,
// so none of them is on the type stack when the list closes.
#include "compiler/lists.h"

#include "compiler/emit.h"
#include "compiler/names.h"
#include "compiler/operators.h"
#include "objmgr/ancestry.h"

namespace kv {

namespace {

// Builds and checks argument lists, subscripts and array lists. Open lists form a stack in
// cm.expression.lists: cm_open_list starts one, cm_add_exprarg appends the last expression, and
// the closing action removes it through cm_pop_arglist, so lists can nest. For an array list the
// type stack also carries a running element type, which cm_arraylist_arg_process merges with each
// further element and cm_expr_arraylist finally replaces by the array's type.
std::optional<CmTypeEntry> nearest_common_class(CmContext& cm, const CmTypeEntry& a, const CmTypeEntry& b)
{
    if (cm_same_class(cm, a, b))
        return a;
    const ObClass other = ob_resolve_class(cm.ob(), b.group, b.type);
    // The first class in the ancestry of a that b also descends from wins, so the order of the
    // ancestry decides the result.
    for (const ObClass& ancestor : ob_ancestry(cm.ob(), a.group, a.type).classes) {
        if (ob_descends_from(cm.ob(), other, ancestor))
            return CmTypeEntry{.type = ancestor.type(), .group = ancestor.group};
    }
    return std::nullopt;
}

std::optional<CmTypeEntry> common_element_type(CmContext& cm, const CmTypeEntry& so_far, const CmTypeEntry& next)
{
    if (so_far.is_untyped())
        return next;
    // Text followed by an untyped element stays text, whereas a number followed by one becomes
    // untyped.
    if (next.is_untyped())
        return so_far.type_class() == OtTypeClass::Text ? so_far : next;
    if (so_far.may_be_number() && next.may_be_number())
        return CmTypeEntry{.type = cm_common_numeric_type(so_far.type, next.type)};
    if (is_class_type(so_far.type) && is_class_type(next.type))
        return nearest_common_class(cm, so_far, next);
    return so_far.type == next.type ? std::optional(so_far) : std::nullopt;
}

} // namespace

std::vector<ObActualArg> cm_pop_arglist(CmContext& cm)
{
    // A list must be open, as back() on an empty stack is undefined.
    std::vector<ObActualArg> members = std::move(cm.expression.lists.back());
    cm.expression.lists.pop_back();
    return members;
}

bool cm_open_list(CmContext& cm)
{
    cm.expression.lists.emplace_back();
    return true;
}

bool cm_add_exprarg(CmContext& cm)
{
    const CmTypeEntry& member = cm.expression.last;
    // The group matters only for a class type; other members are entered with no_group.
    const ObGroupIndex group = is_class_type(member.type) && member.group ? member.group->index : no_group;
    cm.trace().print(trace_semantics, "Adding to arglist\n");
    cm.expression.lists.back().push_back({member.type, group, member.is_lvalue, member.is_array});
    return true;
}

bool cm_subscript_expr(CmContext& cm)
{
    const CmTypeEntry& subscript = cm.expression.last;
    return (!subscript.is_array && subscript.may_be_number()) || CM_COMPILER_ERROR(cm, CmMessage::SubscriptNotInteger);
}

bool cm_expr_index(CmContext& cm)
{
    CmTypeEntry& array = cm.expression.type_stack.back();
    // The list is removed before any of the returns below, so that an outer list is on top again
    // even after an error.
    const int count = static_cast<int>(cm_pop_arglist(cm).size());
    // Where names are not looked up, any of them may be an array.
    if (array.is_untyped() && cm.declarations_only())
        return true;
    if (!array.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::NotAnArray);
    if (count > 0 && count != array.dimensions)
        return CM_COMPILER_ERROR(
            cm, CmMessage::WrongSubscriptCount, {std::to_string(array.dimensions), std::to_string(count)});
    // Empty brackets leave the whole array, while x[2, 3] on two dimensions gives an element. The
    // entry is changed in place on the type stack.
    array.is_array = count == 0;
    return cm_emit_op(cm, SM_INDEX, count);
}

bool cm_arraylist_arg(CmContext& cm)
{
    const CmTypeEntry& element = cm.expression.last;
    if (element.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::NestedArrayList);
    cm_type_push(cm, {.type = element.type, .group = element.group});
    return true;
}

bool cm_arraylist_arg_process(CmContext& cm)
{
    // The later element is on top, so it comes off first. If the two do not agree, neither is put
    // back.
    const CmTypeEntry next = cm_type_pop(cm);
    const CmTypeEntry so_far = cm_type_pop(cm);
    const std::optional<CmTypeEntry> common = common_element_type(cm, so_far, next);
    if (!common)
        return CM_COMPILER_ERROR(
            cm, CmMessage::IncompatibleListElements, {cm_type_text(cm, so_far), cm_type_text(cm, next)});
    cm_type_push(cm, *common);
    return true;
}

bool cm_expr_arraylist(CmContext& cm)
{
    const CmTypeEntry common = cm_type_pop(cm);
    const int count = static_cast<int>(cm_pop_arglist(cm).size());
    // The element type is brought into the group being compiled, which is why the result carries
    // cm.group and not the group of the element.
    const ObTypeWord type = cm_import_type(cm, common.group, common.type);
    cm_type_push(cm, {.type = type, .group = cm.group, .is_array = true});
    const auto descriptor =
        cm_store_record(cm, OtArrayListConst{cm_variable_flags(cm, type, cm_low_flags(cm, type)), type});
    // Nothing is emitted when the record could not be stored. For {1, 2, 3} the count is 3.
    return descriptor && cm_emit_op(cm, SM_ARRAYLIST, count, *descriptor);
}

} // namespace kv
