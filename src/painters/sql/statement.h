// The SQL painter's statement: a graph of tables, columns, joins, criteria, grouping, ordering and unions.
// Each record has one owner; the lists that only refer to records (selection, grouping, ordering, join
// columns) hold plain pointers into the records that the tables and the computed-column list own.
#pragma once

#include "dbi/kvselect.h"
#include "dbi/records.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// What the caller asks the painter to build.
enum class PdvCallerMode : std::uint16_t {
    DeclareCursor = 1000,
    FetchCursor = 1001,
    UpdateCursor = 1002,
    DeleteCursor = 1003,
    SingletonSelect = 1004,
    Insert = 1005,
    Update = 1006,
    Delete = 1007,
    CreateView = 1008,
    Select = 1009,
    NestedSelect = 1010,
    UnionMember = 1011,
    NoStatement = 1016,
    DeclareProcedure = 1020,
    FetchProcedure = 1021,
    Query = 1029,
};

// Mode 0 counts as a view.
constexpr PdvCallerMode pdv_caller_mode(std::uint16_t code)
{
    return code == 0 ? PdvCallerMode::CreateView : static_cast<PdvCallerMode>(code);
}

struct PdvTable;
struct PdvStatementGraph;

enum class PdvColumnKind : std::uint16_t {
    Table = 0,    // a column of a table of the statement
    Computed = 1, // an expression, or a table column whose name is not an identifier, written bare
};

struct PdvColumn {
    PdvColumnKind kind = PdvColumnKind::Table;
    bool ticked = false;
    std::int32_t width = 0;     // as the database describes the column; 12 for an expression
    std::int16_t data_type = 0; // the column's DbiType; 0 for an expression
    bool ascending = false;     // in ORDER BY
    std::string name;           // the column's name, or the expression
    std::string into_variable;  // the program variable of a SELECT INTO or FETCH
    std::string alias;
    PdvTable* table = nullptr; // none for an expression
    std::string comment;

    // Where the painter shows it: its box in the selection strip, and its row in the table window.
    HWND box;
    int box_id = 0;
    int box_left = 0;
    int box_right = 0;
    int row_y = 0; // 0 until the row is first drawn
};

enum class PdvOuterSide : std::uint16_t { Inner = 0, Left = 1, Right = 2 };

struct PdvJoin {
    std::string op = "=";
    PdvOuterSide outer_side = PdvOuterSide::Inner;
    PdvColumn* left = nullptr;
    PdvColumn* right = nullptr; // none while the Joins tool has picked only the first column

    // A join whose second column is not yet picked is no condition of the statement.
    bool complete() const { return left && right; }

    // Its label on the canvas, whose child id is also the join's number that staggers its line.
    HWND label;
    int label_id = 0;
    POINT label_centre{};
    int label_width = 0;
    int marker_side = 0; // 3 left, 4 above, 5 right, 6 below
    RECT marker{};
};

// The operators that criteria carry, in the order of their codes; a text that matches none is code 0.
inline constexpr std::string_view pdv_operator_texts[] = {"=", "<", ">", "<=", ">=", "<>", "between", "exists", "in",
    "like", "not between", "not exists", "not in", "not like", "is", "is not", "= all", "< all", "> all", "<= all",
    ">= all", "!= all", "= any", "< any", "> any", "<= any", ">= any", "!= any"};

// One WHERE or HAVING row.
struct PdvCriterion {
    std::string exp1;
    std::string op;
    std::string exp2;
    std::string logic;                         // "and", "or", or empty on the last row
    std::unique_ptr<PdvStatementGraph> nested; // stands in for exp2 (WHERE rows only)

    bool is_or() const { return logic == "or"; }
    int operator_code() const;
};

struct PdvValueItem {
    std::string value;
    PdvColumn* column = nullptr;
};

struct PdvProcedureParameter {
    std::string name;
    std::string value;
};

struct PdvProcedure {
    std::string name;
    std::vector<PdvProcedureParameter> parameters;
};

struct PdvTable {
    bool holdlock = false;
    bool scrolled = false;
    bool catalogue_flag = false;
    bool comments_loaded = false;
    std::string table_name; // the table's own name, set only when the table carries an alias
    std::string name;       // the name the statement uses: the alias, or the table's name
    std::vector<std::unique_ptr<PdvColumn>> columns;
    std::string owner;
    std::optional<OdbPrimaryKeyDef> primary_key;
    DbiForeignKeyList foreign_keys;
    std::string comment;

    // Its window on the canvas, and the rows that window shows.
    HWND window;
    int window_id = 0;
    HWND scroll_bar;
    int visible_rows = 0;
    int window_width = 0;
    int window_height = 0;

    bool aliased() const { return !table_name.empty(); }
    // The table's own name, with or without an alias.
    const std::string& own_name() const { return aliased() ? table_name : name; }
    PdvColumn* find_column(std::string_view column_name) const;
    PdvColumn& add_column(std::string column_name);
};

struct PdvStatementGraph {
    bool distinct = false;
    bool group_all = false;
    PdvCallerMode mode = PdvCallerMode::Select;
    std::unique_ptr<PdvStatementGraph> insert_select; // the SELECT of an INSERT ... SELECT
    std::vector<std::unique_ptr<PdvColumn>> computed;
    std::vector<PdvColumn*> selection;
    std::optional<std::vector<PdvColumn*>> group_by; // written when it exists, even empty
    std::vector<std::unique_ptr<PdvCriterion>> having;
    std::vector<PdvValueItem> insert_values;
    std::vector<std::unique_ptr<PdvJoin>> joins;
    std::vector<PdvColumn*> order_by;
    std::vector<PdvProcedure> procedures;
    std::vector<std::unique_ptr<PdvTable>> tables;
    std::optional<std::vector<std::unique_ptr<PdvStatementGraph>>> unions;
    std::vector<PdvValueItem> set_values;
    std::vector<std::unique_ptr<PdvCriterion>> where;

    PdvStatementGraph() = default;
    explicit PdvStatementGraph(PdvCallerMode statement_mode)
        : mode(statement_mode)
    {
    }
    PdvStatementGraph(const PdvStatementGraph&) = delete;
    PdvStatementGraph& operator=(const PdvStatementGraph&) = delete;

    PdvTable& add_table(std::string table_name, std::string alias = {});
    PdvColumn& add_computed(std::string expression);
    // The table that the statement calls by this name (its alias when aliased).
    PdvTable* find_table(std::string_view statement_name) const;
    bool has_unions() const { return unions && !unions->empty(); }
};

// The name under which a table of the database enters a statement: the bare name when the table belongs to
// the user (same characters, same case) and owners are not shown, else "owner.name".
std::string pdv_table_display_name(const DbiTableEntry& entry, std::string_view userid, bool owner_qualification);

// The retrieval arguments of the statement.
using PdvArgumentList = DbiArgumentList;

} // namespace kv
