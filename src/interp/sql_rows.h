// Executing statement texts, and bringing result rows into script variables and descriptor objects.
// Outcomes go into the status of the binding's transaction.
#pragma once

#include "interp/sql_operands.h"
#include "interp/transactions.h"

namespace kv {

// A statement on the transaction's session or on a cursor's.
class OtSqlChannel {
public:
    OtSqlChannel(ObContext& context, const RtTransBinding& binding, DbiSession& session)
        : context_(context)
        , binding_(binding)
        , session_(session)
    {
    }

    // Each answers whether it succeeded.
    bool execute(std::string_view text, std::string_view cursor_name = {});
    // For a statement whose results are described next.
    bool execute_select(std::string_view text, std::string_view cursor_name = {});
    // The types of the result columns.
    std::optional<std::vector<DbiType>> describe(std::string_view cursor_name = {});
    // The row, converted for the targets but not yet assigned to them. `described` are the types that describe()
    // answered for the columns.
    std::optional<std::vector<OtValue>> fetch(
        std::span<const OtSqlTarget> targets, std::span<const DbiType> described, OtFetchDirection direction);

private:
    bool report(RtRowCount rows);

    ObContext& context_;
    const RtTransBinding& binding_;
    DbiSession& session_;
};

// May run scripts, through the windows whose attributes are assigned.
void rtdb_assign_row(ObContext& context, std::span<const OtSqlTarget> targets, std::vector<OtValue> row);

// Sizes the descriptor's inputs for that many parameters.
void rtdb_describe_inputs(ObContext& context, ObInstanceRef descriptor, int count);
std::vector<OtValue> rtdb_descriptor_inputs(ObContext& context, ObInstanceRef descriptor);
// A value that came as a decimal, being too large for the column's type, goes to the decimal outputs instead, and
// the output's type says so until the next fetch.
void rtdb_widen_outputs(
    ObContext& context, ObInstanceRef descriptor, std::vector<OtSqlTarget>& targets, const std::vector<OtValue>& row);
// Sizes the descriptor's outputs for the columns, and answers the element that receives each.
std::vector<OtSqlTarget> rtdb_describe_outputs(
    ObContext& context, ObInstanceRef descriptor, std::span<const DbiType> columns);

} // namespace kv
