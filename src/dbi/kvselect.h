// KVSELECT text: a painted SELECT statement in a form that no DBMS owns, with its retrieval arguments.
#pragma once

#include "dbi/session.h"

namespace kv {

enum class DbiArgumentType : std::uint8_t {
    Number = 1,
    NumberList,
    String,
    StringList,
    DateTime,
    DateTimeList,
    Date,
    DateList,
    Time,
    TimeList,
};

struct DbiArgument {
    std::string name;
    DbiArgumentType type = DbiArgumentType::Number;

    bool operator==(const DbiArgument&) const = default;
};
using DbiArgumentList = std::vector<DbiArgument>;

// Separates typed SQL from the ARG clauses stored behind it.
inline constexpr char DBI_ARGUMENT_MARK = '\x01';

// The SQL for the session's DBMS. A text that begins with "select" comes back as it is; so does one that cannot be
// read, with result DBI_RESULT_CONVERSION_FAILED.
std::string DBI_KVTOSQL(std::string_view text, DbiSession& session);

// The text's retrieval arguments; empty when it has none or they cannot be read. Typed SQL is cut at its
// DBI_ARGUMENT_MARK.
DbiArgumentList DBI_KVTOARGS(std::string& text);

} // namespace kv
