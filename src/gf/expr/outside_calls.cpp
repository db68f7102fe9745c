// Where an expression leaves the evaluator: script functions and Describe. Either can evaluate the same expression
// again, so their nesting is limited; a call beyond the limit is null.
#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/item_text.h"
#include "gf/expr/view_services.h"
#include "gf/expr/walkers.h"
#include "interp/runtime.h"
#include "objmgr/basic_types.h"
#include "objmgr/functions.h"

namespace kv {

namespace {

// Also puts the evaluation row back, for the attributes that are evaluated next.
class OutsideCall {
public:
    // Both members hang on the instance's data: row_ reads the evaluation row through data_, so
    // data_ must stay declared before it. The count is raised even for a call that turns out too
    // deep, which keeps it in balance with the destructor.
    explicit OutsideCall(GfInstance& instance)
        : data_(*instance.data)
        , row_(instance, data_.eval_row)
    {
        ++data_.outside_calls;
    }
    ~OutsideCall() { --data_.outside_calls; }

    // The count includes this call, so 32 nested calls run and the 33rd is refused.
    bool too_deep() const { return data_.outside_calls > deepest; }

private:
    static constexpr int deepest = 32;
    GfData& data_;
    GfEvalRowScope row_;
};

OtValue script_value(const GfExpr& node, const GfEvalContext& context)
{
    // A reference to an aggregate takes its type from the aggregate, but the value is still
    // evaluated through the reference itself.
    const GfExpr* aggregate =
        gf_node_class(node) == GfOpClass::Reference ? gf_referenced_aggregate(context.instance, node) : nullptr;
    const GfExprType type = gf_node_value_type(aggregate ? *aggregate : node);
    if (type == GfExprType::Boolean)
        return OtValue::of_boolean(gf_eval_boolean(node, context) != 0);

    const GfItem item = gf_eval_item(node, context);
    const ShrDateTime moment = with_missing_parts_filled(item.datetime());
    switch (type) {
    case GfExprType::Number:
        // A null keeps the type of its expression, because the function is searched for by the
        // types of its arguments.
        return item.is_null() ? OtValue::null(type_double) : OtValue::of_double(item.number());
    case GfExprType::Time:
        return item.is_null() ? OtValue::null(type_time) : OtValue::of_time(moment);
    case GfExprType::Date:
        return item.is_null() ? OtValue::null(type_datetime) : OtValue::of_datetime(moment);
    default:
        return item.is_null() ? OtValue::null(type_string) : OtValue::of_string(std::string(item.text()));
    }
}

GfItem returned_item(const OtValue& value)
{
    if (value.is_null() || value.is_array())
        return {};
    switch (value.type) {
    case type_string:
        return GfItem(std::string_view(value.text()));
    case type_char:
        // A zero character becomes an empty text rather than a text holding that character.
        return GfItem(std::string_view(std::string(value.as_char() == '\0' ? 0 : 1, value.as_char())));
    case type_boolean:
        return GfItem(static_cast<double>(value.as_int()));
    case type_date:
        return GfItem(gf_date_part(value.as_datetime()));
    case type_time:
    case type_datetime:
        return GfItem(value.as_datetime());
    case type_void:
        return {};
    // The remaining types are handed back as doubles, the only number form that leaves here.
    default:
        return GfItem(OT_GET_DOUBLE_VALUE(value));
    }
}

} // namespace

GfItem gf_call_user_function(const GfExpr& node, const GfEvalContext& context)
{
    // Made before the arguments are evaluated, so a call inside an argument counts one level
    // deeper: in f(g(x)), g runs at depth 2 when f is at depth 1.
    const OutsideCall call(context.instance);
    if (!context.instance.owner_context || call.too_deep())
        return {};
    ObContext& application = *context.instance.owner_context;

    std::vector<OtValue> arguments;
    std::vector<ObTypeWord> types;
    for (const GfExpr& operand : node.operands) {
        arguments.push_back(script_value(operand, context));
        types.push_back(arguments.back().type);
    }
    ObFuncError error = ObFuncError::None;
    const std::optional<ObFuncCallInfo> function = OB_FUNC_SEARCH(application, node.text, types, error);
    if (!function)
        return {};
    // The arguments are moved away here, so the search by type has to come first. A missing
    // function and a failed call both end as null.
    const std::optional<OtValue> result = OT_FUNC_CALL(application, *function, std::move(arguments));
    return result ? returned_item(*result) : GfItem();
}

GfText gf_call_describe(GfInstance& instance, std::string_view request)
{
    const OutsideCall call(instance);
    return call.too_deep() ? std::nullopt : GfText(gf_view_services().describe(instance, request));
}

} // namespace kv
