// The records that drivers and their callers exchange about tables, columns, keys and extended attributes. All are
// plain values: callers may build, copy and keep them. An empty text stands for an absent one.
#pragma once

#include "dbi/value.h"
#include "platform/types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct DbiTableEntry;

// The values are the ids of the strings "Yes" and "No" that the painters show for them.
enum class DbiNullCode : std::uint16_t { Unknown = 0, Nullable = 20, NotNull = 21 };

struct DbiColumnBlock {
    std::string name;
    std::string previous_name;
    std::string table_name;
    std::string type_name;
    std::int32_t length = 0; // of a described text column: its width plus 1
    std::int16_t sql_type = 0;
    DbiType type = DBI_TYPECHAR; // after a describe, set the type wanted before binding
    std::int16_t scale = 0;
    int number = 0; // from 1
    std::int32_t id = 0;
    DbiNullCode null_code = DbiNullCode::Unknown;
    DbiNullCode previous_null_code = DbiNullCode::Unknown;
    bool not_identifier = false; // the name must be written as it is
    bool has_length = false;
    bool is_system = false;
    bool untyped = false; // an expression whose type the DBMS could not tell: any type may be wanted

    // Extended attributes; 0 means unset.
    std::string comment;
    std::string label;
    std::uint16_t label_position = 0;
    std::string heading;
    std::uint16_t heading_position = 0;
    std::uint16_t justification = 0;
    std::string display_format;
    std::uint16_t text_case = 0;
    std::uint16_t height = 0;
    std::uint16_t width = 0;
    std::string validation;
    std::string initial_value;
    std::string edit_style;
    bool is_bitmap = false;
    std::shared_ptr<const DbiTableEntry> table; // fonts and comment, set by DBI_DESCRIBEEXTRA

    DbiValue value; // the current row's, once bound
};
using DbiColumnList = std::vector<DbiColumnBlock>;

// In indexes and keys, `columns` holds positions from 1 in the table's column list.
struct OdbIndexDef {
    std::string name;
    std::string owner;
    std::vector<int> columns;
    bool ascending = true;
    bool unique = false;
    bool clustered = false;
};

struct OdbPrimaryKeyDef {
    std::string name;
    std::string owner;
    std::vector<int> columns;
};

enum class DbiDeleteRule : std::uint8_t { None = 0, Restrict = 1, Cascade = 2, SetNull = 4, SetDefault = 8 };

struct OdbForeignKeyDef {
    std::string name;
    std::string owner;
    std::vector<int> columns;
    std::string referenced_table;
    std::string referenced_owner;
    DbiDeleteRule delete_rule = DbiDeleteRule::None;
    bool changed = false; // forces the key to be dropped and added again

    bool operator==(const OdbForeignKeyDef&) const = default;
};
using DbiForeignKeyList = std::vector<OdbForeignKeyDef>;

struct DbiForeignKeyOptions {
    std::string title;
    std::vector<std::string> items;
};

struct DbiFont {
    std::int16_t height = 0;
    std::uint16_t weight = 0;
    bool italic = false;
    bool underline = false;
    std::uint8_t charset = 0;
    std::uint8_t pitch_and_family = 0;
    std::string face;

    bool operator==(const DbiFont&) const = default;
};

// A table, view or system table.
struct DbiTableEntry {
    std::string name;
    std::string previous_name;
    std::string owner;
    std::int32_t id = 0;
    std::string comment;
    DbiFont data_font;
    DbiFont heading_font;
    DbiFont label_font;
    DbiColumnList columns;
    std::vector<OdbIndexDef> indexes;
    std::optional<OdbPrimaryKeyDef> primary_key;
    DbiForeignKeyList foreign_keys;
    bool is_view = false;
    bool is_system = false;
    bool has_key = false; // a primary key or a unique index
    bool attributes_loaded = false;
    bool is_synonym = false;
};
using DbiTableList = std::vector<DbiTableEntry>;

struct DbiProcedure {
    std::string name;
    std::string owner;
    bool has_group_number = false;
};

// One row of a display format, validation rule or edit style.
struct DbiAttrEntry {
    std::string name;
    std::string value;
    std::uint16_t type = 0;
    std::int32_t counter = 0;
    std::uint32_t flags = 0;    // edit styles
    std::uint16_t sequence = 0; // edit styles
    std::string second_text;    // a rule's message, or the work text of a style's row
};

// By name; the rows of one edit style follow each other in sequence order.
using DbiAttrHash = std::multimap<std::string, DbiAttrEntry, std::less<>>;

// Tells a driver which block receives the attributes of a column. An empty table matches any.
struct DbiColumnKey {
    std::string name;
    std::string table;
    std::string owner;
    DbiColumnBlock* block = nullptr;
};

struct DbiDataSource {
    std::string name;
    std::string description;
};

// Read answers the stored values of the keys that the attributes name, as "key=value;..." text.
enum class DbiConfigureAction : std::uint16_t { Add = 1, Configure = 2, Remove = 3, Read = 4 };

struct DbiConfigureRequest {
    HWND parent{};
    DbiConfigureAction action = DbiConfigureAction::Add;
    std::string driver;
    std::string attributes;      // "DSN=name", further pairs after ';' or a zero byte
    bool without_dialog = false; // Add and Configure store the attributes as given
};

struct DbiDialogItem {
    int id = 0;
    HWND dialog{};
};

struct DbiTypeSize {
    std::int32_t length = 0;
    std::int16_t scale = 0;
};

// One keyword=value pair of a DBParm string.
struct DbiParm {
    std::string keyword;
    std::optional<std::string> text; // absent when the value is a number or missing
    std::int32_t number = 0;

    bool operator==(const DbiParm&) const = default;
};
using DbiParmList = std::vector<DbiParm>;

} // namespace kv
