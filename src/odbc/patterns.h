// Filling the profile's syntax patterns. A generator only lists the parameters that it offers and their
// values. A pattern that is missing, malformed or names another parameter throws, and empties the
// session's syntax_list.
#pragma once

#include "odbc/profile.h"
#include "odbc/syntax_writer.h"

namespace kv {

enum class OdbThen : std::uint8_t { GoOn, BreakLine };

struct OdbParameter {
    std::string_view name;
    std::vector<std::string> values; // several are joined by the repeat clause's separator
    OdbThen then = OdbThen::GoOn;
};
using OdbParameters = std::vector<OdbParameter>;

struct OdbPatternUse {
    std::string_view name;
    std::string_view default_pattern;
    std::string_view default_element;
    std::string_view missing_message = odb_text::unsupported_ddl;
    bool asks_to_continue = true; // its error messages end with the question
    bool splits_statement = true; // an element that does not repeat gets a statement for each row
};

// An element of the pattern is written once for each of `element_rows`.
void odb_expand_pattern(DbiSession& session, OdbSyntaxWriter& writer, const OdbPatternUse& use,
    const OdbParameters& parameters, const std::vector<OdbParameters>& element_rows = {});

// The query of a pattern in which '' stands for a quote and the values are text to be put between
// quotes. Empty when the pattern is missing or unusable.
std::string odb_pattern_query(const OdbSource& source, std::string_view name, const OdbParameters& parameters);

// &Database, &TableOwner and &TableName.
OdbParameters odb_table_parameters(DbiSession& session, const DbiTableEntry& table, OdbThen after_name);

// An owner as generated SQL writes it; empty when there is none or owners are not used.
std::string odb_owner_text(const OdbSource& source, std::string_view owner);

} // namespace kv
