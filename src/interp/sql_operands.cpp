// The operands of embedded SQL statements. Constant pools are only read here, never written.
#include "interp/sql_operands.h"

#include "interp/evaluate.h"
#include "objmgr/basic_types.h"
#include "objmgr/objects.h"
#include "objmgr/routines.h"
#include "typedefs/system_types.h"

namespace kv {
namespace {

// Swaps `self` in as THIS for the length of one evaluation. The answer is held in a local so that
// the outer THIS is back before the caller goes on, and nested evaluations unwind in order because
// each restores what it found.
template <typename Evaluate>
auto evaluate_as(ObContext& context, ObInstanceRef self, Evaluate evaluate)
{
    const ObInstanceRef outer = std::exchange(context.this_ref, self);
    auto result = evaluate();
    context.this_ref = outer;
    return result;
}

} // namespace

// An absent offset reads as an empty view, so the readers below need no check of their own for an
// operand that the statement lacks.
std::string_view OtSqlOperands::bytes(ObConstOffset offset) const
{
    return offset == absent_word ? std::string_view() : OB_GET_CONST(run_.ob_context, group_, offset);
}

std::optional<OtValue> OtSqlOperands::value(ObConstOffset block) const
{
    return evaluate_as(run_.ob_context, self_, [&] { return ot_eval_const_block(run_.ob_context, group_, block); });
}

std::optional<OtLvalueDesc> OtSqlOperands::place(ObConstOffset block) const
{
    return evaluate_as(run_.ob_context, self_, [&] { return ot_eval_lvalue_block(run_.ob_context, group_, block); });
}

// A record that cannot be read gives a default-constructed statement, not a failure, so the caller
// gets no sign of it here.
OtSqlStatement OtSqlOperands::statement(ObConstOffset offset) const
{
    return ot_read_record<OtSqlStatement>(bytes(offset)).value_or(OtSqlStatement{});
}

// Copies up to the first zero byte, or the whole constant when it has none, since find() then
// answers npos and substr() takes everything.
std::string OtSqlOperands::text(ObConstOffset offset) const
{
    const std::string_view all = bytes(offset);
    return std::string(all.substr(0, all.find('\0')));
}

std::vector<DbiTextSpan> OtSqlOperands::placeholders(const OtSqlStatement& statement) const
{
    std::vector<DbiTextSpan> spans;
    for (std::size_t index = 0; index < statement.host_var_count; ++index) {
        // `end` is exclusive: a record with start 10 and end 12 gives offset 10 and length 2. A
        // reversed pair is passed over, since its difference would turn into a huge unsigned
        // length.
        const auto position = ot_read_record<OtSqlPlaceholder>(bytes(statement.positions), index);
        if (position && position->start <= position->end)
            spans.push_back({position->start, static_cast<std::size_t>(position->end - position->start)});
    }
    return spans;
}

std::optional<ObInstanceRef> OtSqlOperands::object(ObConstOffset block) const
{
    const std::optional<OtValue> reference = value(block);
    if (!reference)
        return std::nullopt;
    // The two empty answers differ in who reports: a failed evaluation above returns silently,
    // while a reference to no valid instance raises NullObject here.
    if (ob_is_valid_instance(run_.ob_context, reference->instance_ref()))
        return reference->instance_ref();
    RT_ERROR(run_, RtError::NullObject);
    return std::nullopt;
}

std::optional<ObInstanceRef> OtSqlOperands::transaction(const OtSqlStatement& statement) const
{
    // A transaction named in the statement wins, and the staging object is then not even
    // evaluated. Otherwise the staging object must hold one in its Trans field, and NotPrepared is
    // raised when that field is none.
    if (statement.transaction != absent_word)
        return object(statement.transaction);
    const std::optional<ObInstanceRef> staging = object(statement.staging);
    if (!staging)
        return std::nullopt;
    const ObInstanceRef prepared_with = OB_GET_OBINST_FIELD(run_.ob_context, *staging, sys::DynamicStagingArea::Trans);
    if (!prepared_with.is_none())
        return prepared_with;
    RT_ERROR(run_, RtError::NotPrepared);
    return std::nullopt;
}

// Tries the sources in a fixed order: the literal in the constants, then the string variable, then
// the Statement field of the staging object. A declaration skips the variable even when it has a
// name, so its text comes from the literal or the staging object.
std::optional<std::string> OtSqlOperands::dynamic_text(const OtSqlStatement& statement) const
{
    if (statement.text != absent_word)
        return text(statement.text);
    if (statement.name != absent_word && !statement.is_declaration) {
        const std::optional<OtValue> variable = value(statement.name);
        if (!variable)
            return std::nullopt;
        // A null variable yields a single blank, which keeps it apart from nothing, the answer
        // that tells the caller to give up.
        return variable->is_null() ? " " : ot_text_of(*variable);
    }
    const std::optional<ObInstanceRef> staging = object(statement.staging);
    if (!staging)
        return std::nullopt;
    return OB_GET_PTR_FIELD(run_.ob_context, *staging, sys::DynamicStagingArea::Statement);
}

// All or nothing: the first value that cannot be evaluated drops those already gathered. Values
// keep the order of their records, which is what pairs them with placeholders by index.
std::optional<std::vector<OtValue>> OtSqlOperands::host_values(const OtSqlStatement& statement) const
{
    std::vector<OtValue> values;
    for (std::size_t index = 0; index < statement.host_var_count; ++index) {
        const auto reference = ot_read_record<OtSqlVarRef>(bytes(statement.host_vars), index);
        std::optional<OtValue> current = reference ? value(reference->variable) : std::nullopt;
        if (!current)
            return std::nullopt;
        values.push_back(std::move(*current));
    }
    return values;
}

std::optional<std::vector<OtSqlTarget>> OtSqlOperands::into_targets(const OtSqlStatement& statement) const
{
    std::vector<OtSqlTarget> targets;
    for (std::size_t index = 0; index < statement.into_count; ++index) {
        const auto reference = ot_read_record<OtSqlVarRef>(bytes(statement.into_vars), index);
        const std::optional<OtLvalueDesc> variable = reference ? place(reference->variable) : std::nullopt;
        if (!variable)
            return std::nullopt;
        OtSqlTarget& target = targets.emplace_back(OtSqlTarget{*variable});
        // The assignment inside the condition is intended: it stores the indicator's place and
        // tests it at once. An absent indicator is fine and leaves the member empty, but one that
        // is named and cannot be resolved fails the whole list. `target` refers into the vector,
        // so it must not be used after the next emplace_back.
        if (reference->indicator != absent_word && !(target.indicator = place(reference->indicator)))
            return std::nullopt;
    }
    return targets;
}

} // namespace kv
