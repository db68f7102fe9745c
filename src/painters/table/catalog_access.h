// The painter's access to the extended-attribute catalog: the session's format and rule hashes, a table's attributes,
// and the format and rule rows, which every change updates only where their change counter still holds what was
// read. A row that another user changed meanwhile matches nothing, and the user is asked.
#pragma once

#include "painters/table/model.h"

#include <string>
#include <vector>

namespace kv {

enum class PdtCatalogTarget : std::uint8_t { Rules = 0, Formats = 1 };
enum class PdtCatalogChange : std::uint8_t { Insert = 0, Delete = 1, Update = 2 };

void pdt_load_format_hash(PdtSheet& sheet, HWND window);
void pdt_load_valid_hash(PdtSheet& sheet, HWND window);
void pdt_ensure_format_hash(PdtSheet& sheet, HWND window);
void pdt_ensure_valid_hash(PdtSheet& sheet, HWND window);
void pdt_load_table_attributes(PdtSheet& sheet, HWND window);

std::vector<std::string> pdt_build_catalog_statements(
    PdtSheet& sheet, const std::vector<DbiAttrEntry>& entries, PdtCatalogTarget target, PdtCatalogChange kind);
// True when committed. The format hash is read again from the catalog in every case.
bool pdt_run_format_statements(
    PdtSheet& sheet, HWND window, const std::vector<DbiAttrEntry>& entries, PdtCatalogChange kind);
// True when committed; `error` tells whether any statement failed or matched no row.
bool pdt_run_valid_statements(
    PdtSheet& sheet, HWND window, const std::vector<DbiAttrEntry>& entries, PdtCatalogChange kind, bool& error);

bool pdt_insert_format(PdtSheet& sheet, HWND window, std::string_view name, std::string_view text, std::uint16_t type);
bool pdt_update_format(PdtSheet& sheet, HWND window, std::string_view name, std::string_view text, std::uint16_t type);
bool pdt_delete_format(PdtSheet& sheet, HWND window, std::string_view name);

// Rules: `rule` holds the name, expression (`value`), type and message (`second_text`); an update and a delete
// apply where the row still has the counter the rule was read with.
bool pdt_insert_valid_rule(PdtSheet& sheet, HWND window, const DbiAttrEntry& rule, bool& error);
bool pdt_update_valid_rule(PdtSheet& sheet, HWND window, const DbiAttrEntry& rule, bool& error);
bool pdt_delete_valid_rule(PdtSheet& sheet, HWND window, std::string_view name);

} // namespace kv
