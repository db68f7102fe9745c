// Reading an embedded SQL statement's record and evaluating the script expressions it names.
//
// Evaluating may run scripts, so a statement evaluates everything before it takes hold of a binding.
// Where the answer is nothing, the error has been raised and the statement is over.
#pragma once

#include "dbi/session.h"
#include "interp/code_records.h"
#include "interp/frame.h"

namespace kv {

// A variable that receives a column.
struct OtSqlTarget {
    OtLvalueDesc variable;
    std::optional<OtLvalueDesc> indicator;
};

class OtSqlOperands {
public:
    // The constants are the group's and the running routine's; expressions see `self` as THIS.
    OtSqlOperands(RtContext& run, ObGroup& group, ObInstanceRef self)
        : run_(run)
        , group_(group)
        , self_(self)
    {
    }
    explicit OtSqlOperands(const ObRoutineFrame& frame)
        : OtSqlOperands(frame.run, frame.group(), frame.context.this_ref)
    {
    }

    OtSqlStatement statement(ObConstOffset offset) const;
    std::string text(ObConstOffset offset) const;
    std::vector<DbiTextSpan> placeholders(const OtSqlStatement& statement) const;

    // A transaction, staging or descriptor object; R0002 when there is none.
    std::optional<ObInstanceRef> object(ObConstOffset block) const;
    // The one that the statement names, or that its staging object was prepared with (else R0020).
    std::optional<ObInstanceRef> transaction(const OtSqlStatement& statement) const;
    // The literal, the string variable or the prepared text of a dynamic statement.
    std::optional<std::string> dynamic_text(const OtSqlStatement& statement) const;
    std::optional<std::vector<OtValue>> host_values(const OtSqlStatement& statement) const;
    std::optional<std::vector<OtSqlTarget>> into_targets(const OtSqlStatement& statement) const;

private:
    std::string_view bytes(ObConstOffset offset) const;
    std::optional<OtValue> value(ObConstOffset block) const;
    std::optional<OtLvalueDesc> place(ObConstOffset block) const;

    RtContext& run_;
    ObGroup& group_;
    ObInstanceRef self_;
};

} // namespace kv
