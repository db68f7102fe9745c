// The request codes of the driver protocol. A caller fills the text fields of a DbiSession, sends a code with its
// arguments (dbi/request_types.h) and reads the outcome. A driver that does not know a code leaves `result` 0 and
// `answer` empty, which every caller takes as "no" or "nothing".
//
// Comments say what the session's text fields hold, and what the request does beside its answer. "table" is the
// request's table argument. "syntax" requests run nothing: they append to `syntax_list` and answer the widest line
// so far, in pixels.
#pragma once

#include <cstdint>

namespace kv {

enum DbiRequest : std::uint16_t {
    DBI_REQ_NONE = 0,

    // Connections
    DBI_REQ_CONNECT = 3,
    DBI_REQ_DISCONNECT = 4,
    DBI_REQ_CONNECTION_LOST = 15, // nonzero: the DBMS is gone from the connection, which must be made anew
    DBI_REQ_LOGIN = 35,
    DBI_REQ_CURSOR_CONNECT = 52,
    DBI_REQ_DIALOG_CONNECT = 67,
    DBI_REQ_CURSOR_CONNECTED = 113,
    DBI_REQ_SHARE_CONNECTION = 116,
    DBI_REQ_NEW_DBPARM = 170,
    DBI_REQ_FILL_USERID = 171,
    DBI_REQ_TERMINATE = 219,
    DBI_REQ_DB_HANDLE = 226,
    DBI_REQ_RECONNECT = 229,
    DBI_REQ_FORCE_DISCONNECT = 230,
    DBI_REQ_WARNING = 241,

    // Transactions and statements; the statement is in sql_text
    DBI_REQ_COMMIT = 1,
    DBI_REQ_STEP_PREPARE = 2,
    DBI_REQ_STEP_EXECUTE = 5,
    DBI_REQ_ROLLBACK = 6,
    DBI_REQ_CHECK_IDENTIFIER = 19,
    DBI_REQ_PREPARE = 21,
    DBI_REQ_CURSOR_EXECUTE = 26, // cursor_name
    DBI_REQ_ROWS = 38,           // -> count
    DBI_REQ_START_TRAN = 58,
    DBI_REQ_CANCEL = 71,
    DBI_REQ_PARSE = 76,
    DBI_REQ_RUNTIME_EXECUTE = 88, // cursor_name
    DBI_REQ_NEXT_RESULT_SET = 96,
    DBI_REQ_EXEC_PLAN = 98,
    DBI_REQ_TIMESTAMP = 99, // -> text
    DBI_REQ_EXECUTE = 102,
    DBI_REQ_READ_BLOB = 120,
    DBI_REQ_WRITE_BLOB = 121,
    DBI_REQ_EXECUTED = 175,
    DBI_REQ_HAS_INPUT = 176,
    DBI_REQ_HAS_OUTPUT = 177,
    DBI_REQ_DESCRIBE_INPUT = 178,
    DBI_REQ_DESCRIBE_OUTPUT = 179,
    DBI_REQ_PARAMETER_MARKER = 180,
    DBI_REQ_PREPARE_WITH_PARMS = 224,

    // Results, through describe_list or through select_buffers
    DBI_REQ_DESCRIBE = 22,
    DBI_REQ_FETCH_NEXT = 23,
    DBI_REQ_BIND = 25,
    DBI_REQ_GET_SELECT_ITEMS = 53, // -> count
    DBI_REQ_GET_SELECT_INFO = 54,
    DBI_REQ_BIND_SELECT_BUFFER = 55,
    DBI_REQ_RUNTIME_FETCH_NEXT = 56,
    DBI_REQ_FETCH_NEXT_ALT = 117,
    DBI_REQ_FETCH_FIRST = 164,
    DBI_REQ_FETCH_PREV = 165,
    DBI_REQ_FETCH_RANDOM = 166,
    DBI_REQ_FETCH_RELATIVE = 167,
    DBI_REQ_FETCH_LAST = 168,

    // Data types, by the DBMS's type id (DbiColumnBlock::sql_type)
    DBI_REQ_TYPE_COMBO_SELECT = 12,
    DBI_REQ_TYPE_FROM_COMBO = 13,
    DBI_REQ_TYPE_LENGTH_TEXT = 14,
    DBI_REQ_TYPE_COMBO = 16,
    DBI_REQ_TYPE_MAX_WIDTH = 17,
    DBI_REQ_TYPE_FLAGS = 37,   // -> DbiType as a number, 0 when the type is not offered
    DBI_REQ_TYPE_DEFAULT = 39, // -> default length
    DBI_REQ_DATE_STRING = 49,
    DBI_REQ_DECIMAL_STRING = 222,
    DBI_REQ_DEFAULT_SCALE = 225, // the scale of a money column
    DBI_REQ_DEFAULT_TYPE = 236,

    // What the database holds
    DBI_REQ_DATABASE_LOAD = 7,      // -> DbiTableList
    DBI_REQ_TABLE_LOAD = 8,         // sql_text: name or empty; owner -> DbiTableList
    DBI_REQ_COLUMN_LIST = 9,        // table; owner -> DbiColumnList
    DBI_REQ_INDEX_LIST = 10,        // table with columns; owner -> std::vector<OdbIndexDef>
    DBI_REQ_INDEX_COLUMNS = 11,     // table
    DBI_REQ_DEFAULT_FUNCTIONS = 28, // -> std::vector<std::string>
    DBI_REQ_FUNCTIONS = 29,         // -> std::vector<std::string>
    DBI_REQ_PROC_DESCRIBE = 30,     // fills describe_list
    DBI_REQ_IS_SYSTEM_TABLE = 42,   // owner
    DBI_REQ_IS_CATALOG_COLUMN = 47, // sql_text: table name
    DBI_REQ_TABLE_ID = 59,          // sql_text: name; owner -> id
    DBI_REQ_UNIQUE_KEY = 61,        // sql_text: name; owner -> std::vector<std::string>
    DBI_REQ_PROC_INFO = 73,         // -> std::vector<DbiProcedure>
    DBI_REQ_PROC_TEXT = 74,
    DBI_REQ_PROC_PREPARE = 75, // sql_text
    DBI_REQ_VIEW_TEXT = 97,    // sql_text: name; owner -> text
    DBI_REQ_CONVERT_TEXT = 106,
    DBI_REQ_TABLE_HAS_COLUMN = 111, // sql_text: column name
    DBI_REQ_RELOAD_TABLES = 118,
    DBI_REQ_PRIMARY_KEY = 182,            // table -> whether it has one
    DBI_REQ_PRIMARY_KEY_INFO = 199,       // table with columns; owner -> OdbPrimaryKeyDef
    DBI_REQ_FOREIGN_KEYS = 200,           // table with columns; owner -> DbiForeignKeyList
    DBI_REQ_FOREIGN_KEY_OPTIONS = 201,    // -> DbiForeignKeyOptions
    DBI_REQ_PRIMARY_KEY_REFERENCES = 210, // sql_text: name; owner -> DbiTableList
    DBI_REQ_TABLE_SYNTAX = 220,

    // Extended attributes
    DBI_REQ_SAVE_TABLE_ATTRIBUTES = 45,  // syntax; table
    DBI_REQ_DROP_TABLE_ATTRIBUTES = 60,  // syntax; table
    DBI_REQ_COLUMN_ATTRIBUTES = 64,      // sql_text: table; owner
    DBI_REQ_TABLE_ATTRIBUTES = 70,       // sql_text: name; owner -> DbiTableList
    DBI_REQ_FORMAT_HASH = 89,            // -> DbiAttrHash
    DBI_REQ_VALID_HASH = 90,             // -> DbiAttrHash
    DBI_REQ_CATALOG_OWNER = 94,          // -> text
    DBI_REQ_READ_TABLE_ATTRIBUTES = 107, // table with columns, completed in place
    DBI_REQ_DESCRIBES_ATTRIBUTES = 109,  // whether the next request is served
    DBI_REQ_COLUMN_LIST_ATTRIBUTES = 110,
    DBI_REQ_DELETE_OLD_COLUMN_CATALOG = 149, // syntax; table listing the renamed columns
    DBI_REQ_DELETE_TABLE_CATALOG = 150,      // syntax; the renamed table
    DBI_REQ_DELETE_COLUMN_CATALOG = 151,     // syntax; table listing the removed columns
    DBI_REQ_SYNC_CATALOG = 153,              // syntax
    DBI_REQ_EDIT_STYLE_HASH = 215,           // -> DbiAttrHash
    DBI_REQ_EDIT_UPDATE = 217,               // syntax
    DBI_REQ_DELETE_EDIT_STYLE = 218,         // sql_text: style name

    // Data definition: all syntax requests. The table's column list holds just the columns concerned.
    DBI_REQ_CREATE_TABLE = 139,
    DBI_REQ_CREATE_INDEX = 140, // the table's first index, over the table's column list
    DBI_REQ_RENAME_TABLE = 141,
    DBI_REQ_RENAME_COLUMN = 142,
    DBI_REQ_MODIFY_COLUMN = 143,
    DBI_REQ_DELETE_COLUMN = 144,
    DBI_REQ_DROP_INDEX = 145, // the table's first index
    DBI_REQ_ADD_COLUMN = 147,
    DBI_REQ_DROP_TABLE = 148,
    DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX = 205,
    DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX = 206,
    DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX = 208,
    DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX = 209,

    // SQL text
    DBI_REQ_OUTER_JOIN_SYNTAX = 84,
    DBI_REQ_DELIMIT_RESERVED_WORD = 172, // sql_text: name -> text, empty when it needs no quotes
    DBI_REQ_FROM_END_WORDS = 184,        // -> std::vector<std::string>, as the next three
    DBI_REQ_TABLE_HINT_WORDS = 185,
    DBI_REQ_FROM_SKIP_WORDS = 186,
    DBI_REQ_FROM_ERROR_WORDS = 191,
    DBI_REQ_PARSE_FROM = 189,      // sql_text -> DbiFromList
    DBI_REQ_PARSE_COLUMNS = 190,   // sql_text
    DBI_REQ_READ_OUTER_JOIN = 231, // sql_text: a whole statement -> std::vector<DbiOuterJoin>
    DBI_REQ_PARSE_WHERE = 238,     // sql_text -> DbiWhereList

    // Data sources and dialogs
    DBI_REQ_DIALOG_BOX = 57,
    DBI_REQ_SECURITY_POPUP = 72,
    DBI_REQ_DATA_SOURCE_DIALOG = 227,    // data_source: the preset -> chosen name
    DBI_REQ_INSTALLED_DRIVERS = 233,     // -> std::vector<std::string>; result 1 is success
    DBI_REQ_DATA_SOURCES = 234,          // -> std::vector<DbiDataSource>
    DBI_REQ_CONFIGURE_DATA_SOURCE = 235, // result 1 is success

    // Capabilities, all answered with a number (see dbi_ask)
    DBI_REQ_SQL_OPTION_77 = 77,
    DBI_REQ_HAS_CHECK_OPTION = 78,
    DBI_REQ_SQL_OPTION_79 = 79,
    DBI_REQ_SQL_OPTION_80 = 80,
    DBI_REQ_CLUSTERED_INDEX = 81,
    DBI_REQ_SQL_OPTION_82 = 82,
    DBI_REQ_SQL_OPTION_83 = 83,
    DBI_REQ_OPTION_85 = 85,
    DBI_REQ_OPTION_86 = 86,
    DBI_REQ_POSITIONED_STATEMENTS = 95,
    DBI_REQ_OPTION_100 = 100,
    DBI_REQ_IDENTIFIER_CASE = 101, // 0 when names match whatever their case
    DBI_REQ_CAN_CHANGE_DATABASE = 103,
    DBI_REQ_HAS_MODIFY_COLUMN = 104,
    DBI_REQ_HAS_TABLE_LIST = 105,
    DBI_REQ_MIN_SCALE = 108, // the smallest scale allowed; 0: no negative scales
    DBI_REQ_SHARES_CONNECTION = 112,
    DBI_REQ_OPTION_115 = 115,
    DBI_REQ_MAX_TABLE_NAME = 122,
    DBI_REQ_MAX_OWNER_NAME = 123, // 0 when the DBMS has no owners
    DBI_REQ_TYPE_COUNT = 124,
    DBI_REQ_DECIMAL_PRECISION = 125,
    DBI_REQ_MAX_ATTRIBUTE_TEXT = 126,
    DBI_REQ_HAS_RENAME_TABLE = 127,
    DBI_REQ_HAS_RENAME_COLUMN = 128,
    DBI_REQ_HAS_DELETE_COLUMN = 129,
    DBI_REQ_HAS_MODIFY_COLUMN_2 = 130,
    DBI_REQ_CAN_CHANGE_NULL_OPTION = 131,
    DBI_REQ_MANUAL_COMMIT = 132,
    DBI_REQ_HAS_DESCENDING_INDEX = 133,
    DBI_REQ_DDL_IN_TRANSACTION = 134, // a failed CREATE, ALTER or DROP is undone by a rollback
    DBI_REQ_CAN_CHANGE_LOGIN = 135,
    DBI_REQ_HAS_PROCEDURES = 136,
    DBI_REQ_OPTION_137 = 137,
    DBI_REQ_CAN_NARROW_COLUMN = 146,
    DBI_REQ_INDEX_OPTIONS = 155,
    DBI_REQ_CAN_EXPLAIN = 156,
    DBI_REQ_OPTION_157 = 157,
    DBI_REQ_DYNAMIC_FORMAT_2 = 158,
    DBI_REQ_DYNAMIC_FORMAT_3 = 159,
    DBI_REQ_DYNAMIC_OPTION_161 = 161,
    DBI_REQ_DYNAMIC_OPTION_162 = 162,
    DBI_REQ_DYNAMIC_FORMAT_4 = 163,
    DBI_REQ_MAX_STRING_LENGTH = 169,
    DBI_REQ_OUTER_JOINS = 173,
    DBI_REQ_NO_ADD_COLUMN = 181,
    DBI_REQ_ANSI_OUTER_JOIN_2 = 183,
    DBI_REQ_OPTION_187 = 187,
    DBI_REQ_GRAPHIC_SELECT = 192,
    DBI_REQ_OPTION_193 = 193,
    DBI_REQ_DATETIME_IN_WHERE = 194, // nonzero: they may NOT be compared
    DBI_REQ_HAS_CREATE_PRIMARY_KEY = 195,
    DBI_REQ_HAS_CREATE_FOREIGN_KEY = 196,
    DBI_REQ_HAS_ALTER_PRIMARY_KEY = 197,
    DBI_REQ_HAS_ALTER_FOREIGN_KEY = 198,
    DBI_REQ_GF_CURSORS = 203,
    DBI_REQ_GF_SHARES_CONNECTION = 204,
    DBI_REQ_ANSI_OUTER_JOIN = 207,
    DBI_REQ_KEY_NAME_LENGTH = 211,
    DBI_REQ_DDL_OPTION_212 = 212,
    DBI_REQ_NO_DROP_PRIMARY_KEY = 213,
    DBI_REQ_NO_DROP_FOREIGN_KEY = 214,
    DBI_REQ_NUMBER_OPTION = 221,   // numbers must pass through DBI_REQ_DECIMAL_STRING
    DBI_REQ_RETRIEVE_OPTION = 223, // 0 literals, 2 question marks, else named markers
    DBI_REQ_TIME_IN_WHERE = 232,   // nonzero: they may NOT be compared
    DBI_REQ_QUALIFY_WITH_OWNER = 239,
    DBI_REQ_AUTO_COMMIT = 240,
};

} // namespace kv
