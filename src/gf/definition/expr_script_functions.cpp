// Finding the script function that an expression calls. The evaluator looks it up again when it runs.
#include "gf/definition/expr_parser.h"
#include "objmgr/functions.h"

namespace kv {

namespace {

// A number is offered as a double and a date as a datetime, so the overload search sees just five
// argument types. Whatever has no case here goes as a string.
ObTypeWord script_type(GfExprType type)
{
    switch (type) {
    case GfExprType::Number:
        return type_double;
    case GfExprType::Boolean:
        return type_boolean;
    case GfExprType::Time:
        return type_time;
    case GfExprType::Date:
        return type_datetime;
    default:
        return type_string;
    }
}

// The way back is wider: the seven numeric types listed become CallNumber, and date and datetime
// both become CallDate. A function whose return type has no case is refused, even though its
// arguments matched.
GfOp call_returning(ObTypeWord type)
{
    switch (type) {
    case type_int:
    case type_long:
    case type_real:
    case type_double:
    case type_decimal:
    case type_uint:
    case type_ulong:
        return GfOp::CallNumber;
    case type_string:
    case type_char:
        return GfOp::CallString;
    case type_boolean:
        return GfOp::CallBoolean;
    case type_date:
    case type_datetime:
        return GfOp::CallDate;
    case type_time:
        return GfOp::CallTime;
    default:
        throw gf_expr_errors::bad_argument;
    }
}

} // namespace

std::optional<GfOp> gf_find_script_function(
    ObContext& context, const std::string& name, const std::vector<GfExpr>& arguments)
{
    std::vector<ObTypeWord> types;
    for (const GfExpr& argument : arguments)
        types.push_back(script_type(gf_node_value_type(argument)));

    ObFuncError error = ObFuncError::None;
    if (const auto function = OB_FUNC_SEARCH(context, name, types, error))
        return call_returning(function->return_type);
    // Only an unknown name yields nothing. Any other search failure means that the name was found
    // but the call does not fit, and that ends the parse.
    if (error != ObFuncError::UnknownName)
        throw gf_expr_errors::bad_argument;
    return std::nullopt;
}

} // namespace kv
