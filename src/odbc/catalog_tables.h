// The five tables in the user's database that hold the extended attributes, and how statements name them.
#pragma once

#include "odbc/block.h"

namespace kv {

inline constexpr std::string_view odb_table_catalog = "kvcattbl";
inline constexpr std::string_view odb_column_catalog = "kvcatcol";
inline constexpr std::string_view odb_format_catalog = "kvcatfmt";
inline constexpr std::string_view odb_rule_catalog = "kvcatvld";
inline constexpr std::string_view odb_style_catalog = "kvcatedt";

// The three fonts of a table, with the prefix of their seven columns.
struct OdbFontColumns {
    std::string_view prefix;
    DbiFont DbiTableEntry::* font;
};
inline constexpr OdbFontColumns odb_font_columns[] = {
    {"kvd", &DbiTableEntry::data_font},
    {"kvh", &DbiTableEntry::heading_font},
    {"kvl", &DbiTableEntry::label_font},
};
inline constexpr std::string_view odb_font_suffixes[] = {"_fhgt", "_fwgt", "_fitl", "_funl", "_fchr", "_fptc", "_ffce"};

bool odb_is_catalog_table(std::string_view table);
bool odb_catalog_has_column(std::string_view table, std::string_view column);

// A catalog table as a statement names it: with its owner, where owners are used.
std::string odb_catalog_name(DbiSession& session, std::string_view table);

// The literal under which the catalog keeps a table, an owner or a column.
std::string odb_key_literal(const OdbSource& source, std::string_view name);

// An empty text is stored as null.
std::string odb_text_or_null(const OdbSource& source, std::string_view text);

// A text that was read from a catalog, without the padding that some data sources add.
std::string odb_catalog_text(const OdbSource& source, std::string text);

} // namespace kv
