// The data source's data types, and the column type codes that they map to.
#pragma once

#include "odbc/block.h"

namespace kv {

void odb_load_type_list(OdbExtensionBlock& block);

// The first entry of that id or name, or null.
const OdbTypeEntry* odb_type_with_id(const OdbSource& source, int data_type);
const OdbTypeEntry* odb_type_named(const OdbSource& source, std::string_view name);

// The entry for a column of an SQL type; made up from the built-in map when the list has none.
// `type_name` may be empty.
OdbTypeEntry odb_column_type(const OdbSource& source, SQLSMALLINT sql_type, std::string_view type_name);

// A type as it was declared, such as "decimal(8,3)".
struct OdbDeclaredType {
    std::string name;
    std::optional<DbiTypeSize> size;
};
OdbDeclaredType odb_split_declared_type(std::string_view declared);

// The column's type as a definition writes it; empty when the data source has no such type.
std::string odb_column_type_text(DbiSession& session, const DbiColumnBlock& column);

inline constexpr std::int32_t odb_max_long_text = 32767;

} // namespace kv
