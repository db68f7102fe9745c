// The generators that the driver also uses for tables of its own. They append to the session's syntax_list.
#pragma once

#include "odbc/syntax_writer.h"

namespace kv {

void odb_create_table_syntax(DbiSession& session, const DbiTableEntry& table, OdbLayout layout);

// The table's first index, over all the columns of its column list.
void odb_create_index_syntax(DbiSession& session, const DbiTableEntry& table, OdbLayout layout);

struct OdbGrantDef {
    std::vector<std::string> privileges;
    std::vector<std::string> grantees;
    bool revoke = false;
};

void odb_privilege_syntax(DbiSession& session, const DbiTableEntry& table, const OdbGrantDef& grant, OdbLayout layout);

} // namespace kv
