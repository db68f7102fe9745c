// The actions for CHOOSE CASE. The expression is evaluated once, into a hidden local, and each value
// is then compared with that: the value stands on the left, so "IS > v" compiles as "v < hidden".
#include "compiler/control_flow.h"
#include "compiler/declarations.h"
#include "compiler/operands.h"
#include "objmgr/routines.h"

namespace kv {

namespace {

std::string hidden_variable_name(CmContext& cm)
{
    const std::string name = fmt::format("{}case{}", internal_name_mark, cm.lexer.line());
    if (!OB_LOCAL_VAR_REFERENCE(cm.ob(), name))
        return name;
    return fmt::format("{}_{}", name, cm.ob().open_routine->locals.size());
}

bool push_hidden_variable(CmContext& cm)
{
    const CmControlEntry* choose = cm_open_control(cm, CmConstruct::Choose);
    // Only an error leaves another construct open here, and that has been reported.
    return choose && cm_push_variable(cm, {{choose->choose_variable, choose->choose_type, 0}});
}

} // namespace

bool cm_choose_begin(CmContext& cm)
{
    cm_begin_side_code(cm);
    return true;
}

bool cm_choose_expr(CmContext& cm)
{
    const CmCodePiece chosen = cm_take_side_code(cm);
    const ObTypeWord type = cm_import_type(cm, chosen.entry.group, chosen.entry.type);
    if (!cm_decl_variable(cm, hidden_variable_name(cm), {.type = type, .low_flags = cm_low_flags(cm, type)}))
        return false;

    CmControlEntry& choose = cm_push_control(cm, CmConstruct::Choose);
    choose.choose_variable = cm.declaration.last_declared;
    choose.choose_type = type;
    return push_hidden_variable(cm) && cm_expr_end(cm) && cm_assign_target(cm) && cm_append_pcode(cm, chosen)
        && cm_expr_end(cm) && cm_assign(cm);
}

bool cm_case_begin(CmContext& cm)
{
    return cm_end_branch(cm, CmConstruct::Choose);
}

bool cm_case_value(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_eq(cm);
}

bool cm_case_range_from(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_le(cm);
}

bool cm_case_range_to(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_ge(cm) && cm_expr_and(cm);
}

bool cm_case_is_gt(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_lt(cm);
}

bool cm_case_is_ge(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_le(cm);
}

bool cm_case_is_lt(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_gt(cm);
}

bool cm_case_is_le(CmContext& cm)
{
    return push_hidden_variable(cm) && cm_expr_ge(cm);
}

bool cm_case_value_next(CmContext& cm)
{
    return cm_expr_or(cm);
}

bool cm_case_body(CmContext& cm)
{
    return cm_begin_branch(cm, CmConstruct::Choose, CmMessage::InvalidCase);
}

bool cm_case_else(CmContext& cm)
{
    return cm_end_branch(cm, CmConstruct::Choose);
}

bool cm_choose_end(CmContext& cm)
{
    return cm_end_branches(cm, CmConstruct::Choose);
}

} // namespace kv
