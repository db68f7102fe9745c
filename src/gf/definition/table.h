// The data description of a Gridform, as its table clause gives it: the columns, where the rows come from and
// how they are written back. The rows themselves are in GfData.
#pragma once

#include "gf/definition/code_table.h"
#include "gf/definition/expr.h"

namespace kv {

struct GfObject;

// Stands for one host variable in GfTable::select_text.
constexpr char gf_argument_marker = '\x01';

struct GfColumn {
    GfType type = GfType::None;
    int32_t length = 0; // a string's characters plus one; 0 for blobs and timestamps
    uint8_t decimals = 0;
    std::string name; // lower case; empty for none
    GfText db_name;
    GfAttrRef compute_expr; // only after Modify replaced the table; the compiler makes computed fields of these
    GfText initial_value;
    GfText code_table;                    // as written
    std::optional<GfCodeTable> code_hash; // as scripts have left it since
    GfAttrRef validation, validation_msg;
    bool key = false;
    bool updatable = false;
    bool criteria_dialog = false;
    bool long_text = false;     // a retrieve found that the database cannot compare it
    bool destroyed = false;     // it keeps its number, and nothing else
    int16_t crosstab_value = 0; // which value expression a generated crosstab column shows
    GfObject* object = nullptr; // the first column or table-blob object that shows it
};

// "char(20)", "decimal(2)", "number" and so on; empty for a type that source cannot name.
std::string gf_column_type_text(const GfColumn& column);

struct GfArgument {
    std::string name;
    GfType type = GfType::String; // String to Time
    bool is_list = false;
};

// "number", "datelist" and so on.
std::string gf_argument_type_word(const GfArgument& argument);

struct GfHostVariable {
    std::string name;      // with its colon
    uint16_t argument = 0; // index in arg_decls
};

enum class GfSourceKind : uint8_t { None = 1, Select = 2, Procedure = 3 };
enum class GfUpdateWhere : int16_t { Key = 0, KeyAndUpdatable = 1, KeyAndModified = 2 };

struct GfTable {
    // Indexed by column number; entry 0 is a placeholder.
    std::vector<GfColumn> columns = std::vector<GfColumn>(1, placeholder());

    GfSourceKind source_kind = GfSourceKind::None;
    std::string select_text; // with one gf_argument_marker for each of arg_refs
    std::vector<GfHostVariable> arg_refs;
    std::vector<GfArgument> arg_decls;
    bool retrieve_as_needed = false;

    GfText update_table;
    GfUpdateWhere update_where = GfUpdateWhere::Key;
    bool update_key_in_place = false;

    GfSortKeys sort_keys;
    GfText sort_sequence;
    GfAttrRef filter_expr;
    GfText crosstab_data;

    int last_column() const { return static_cast<int>(columns.size()) - 1; }
    bool has_column(int number) const { return number >= 1 && number <= last_column(); }
    GfColumn& column(int number) { return columns[static_cast<size_t>(number)]; }
    const GfColumn& column(int number) const { return columns[static_cast<size_t>(number)]; }
    int find_column(std::string_view name) const; // ignoring case; 0 when there is none

    // These look at every column.
    std::vector<int16_t> key_columns() const;
    std::vector<int> stored_columns() const; // those that a data clause has values for
    int blob_count() const;
    int computed_count() const;
    bool criteria_dialog() const;

    static GfColumn placeholder();
};

// Stores a statement, each ":name" outside quotes replaced by the marker. Returns false, and changes nothing,
// when a name is no declared argument or the statement already holds a marker.
bool gf_set_data_source(GfTable& table, GfSourceKind kind, std::string_view statement);

// The reverse: a statement with the table's host variables written out for its markers.
std::string gf_restore_host_variables(const GfTable& table, std::string_view marked);

} // namespace kv
