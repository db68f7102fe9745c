// What each driver request takes and gives. Beside the session's text fields (`sql_text`, `owner`, `cursor_name`), a
// request's arguments are one value of `DbiArgumentsOf<R>` and its answer one value of `DbiAnswerOf<R>`; a request that
// is not listed takes nothing and answers a number, as the capability questions and the syntax requests do.
//
// The session carries them as `DbiArguments` and `DbiAnswer`, the variants of every type below. Callers send through
// `dbi_send<R>` and `dbi_query<R>`, drivers read through `dbi_arguments<R>` and answer through `dbi_answer<R>`, so that
// a value of another type than the request's does not compile. Pointers in arguments are to the caller's own records,
// which the request reads or completes in place and which outlive it.
#pragma once

#include "dbi/records.h"
#include "dbi/requests.h"
#include "dbi/select_records.h"
#include "dbi/value.h"
#include "shared/date_time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

struct DbiSession;
struct DbiLoginBlock;

enum class DbiPrepareMode : std::uint8_t {
    Check = 0, // only prepare; describing closes the statement
    Open = 1,  // execute at once and keep the result open
};

using DbiNoArguments = std::monostate;
using DbiNumber = std::int64_t;

// A data type as the DBMS numbers it (DbiColumnBlock::sql_type).
struct DbiTypeId {
    int id = 0;
};

struct DbiTypeInCombo {
    DbiDialogItem item;
    int type_id = 0;
};

struct DbiSizedType {
    int type_id = 0;
    DbiTypeSize size;
};

// The DBMS's type for one of ours, and its default length.
struct DbiDefaultType {
    int type_id = 0;
    bool has_length = false;
    std::int32_t length = 0;
};

struct DbiBlobColumn {
    std::string column;
    std::string table;
};

struct DbiBlobWrite {
    std::string_view bytes;
    std::string column;
    std::string table;
};

// The driver may replace the handle, which is otherwise the connection's id.
struct DbiHandleQuestion {
    int kind = 0;
    std::int32_t default_handle = 0;
};

struct DbiLoginArgument {
    const DbiLoginBlock* login = nullptr;
};

struct DbiParentSession {
    DbiSession* parent = nullptr;
};

// Its owner is also in the session's `owner`.
struct DbiTableArgument {
    DbiTableEntry* table = nullptr;
};

struct DbiIndexColumns {
    DbiTableEntry* table = nullptr;
    OdbIndexDef* index = nullptr; // receives the columns
};

struct DbiColumnListAttributes {
    DbiFromList from;
    std::vector<DbiColumnKey> keys; // each names the block that receives its column's attributes
};

// Rows with counter 0 are given their counters.
struct DbiEditStyleRows {
    std::vector<DbiAttrEntry>* rows = nullptr;
};

// Creating gives the new key; altering either key or both.
struct DbiPrimaryKeySyntax {
    DbiTableEntry* table = nullptr;
    std::optional<OdbPrimaryKeyDef> new_key;
    std::optional<OdbPrimaryKeyDef> old_key;
};

// Creating gives no old keys. The driver may name the new keys that have none.
struct DbiForeignKeySyntax {
    DbiTableEntry* table = nullptr;
    DbiForeignKeyList* new_keys = nullptr;
    DbiForeignKeyList old_keys;
};

struct DbiParseColumns {
    DbiFromList from;
    bool resolve_aliases = false;
};

// Without a receiver a fetch fills describe_list with one row; with one, the driver gives it up to `rows` rows and
// answers how many it gave.
struct DbiFetchInto {
    DbiRowReceiver* receiver = nullptr;
    std::int32_t rows = 1;
};

struct DbiDialogWords {
    int first = 0;
    int second = 0;
};

template <DbiRequest R>
struct DbiRequestTypes {
    using Arguments = DbiNoArguments;
    using Answer = DbiNumber;
};

#define KV_DBI_REQUEST(code, arguments, answer)                                                                        \
    template <>                                                                                                        \
    struct DbiRequestTypes<code> {                                                                                     \
        using Arguments = arguments;                                                                                   \
        using Answer = answer;                                                                                         \
    }

// Connections
KV_DBI_REQUEST(DBI_REQ_DIALOG_CONNECT, DbiLoginArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_SHARE_CONNECTION, DbiParentSession, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_NEW_DBPARM, DbiParmList, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DB_HANDLE, DbiHandleQuestion, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_RECONNECT, std::string, DbiNumber); // a data source's name
KV_DBI_REQUEST(DBI_REQ_WARNING, std::string, DbiNumber);

// Statements
KV_DBI_REQUEST(DBI_REQ_CHECK_IDENTIFIER, std::string, DbiNumber); // result 0 when valid, 1 when not
KV_DBI_REQUEST(DBI_REQ_PREPARE, DbiPrepareMode, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_EXEC_PLAN, DbiNoArguments, std::string);
KV_DBI_REQUEST(DBI_REQ_TIMESTAMP, DbiNoArguments, std::string);
KV_DBI_REQUEST(DBI_REQ_READ_BLOB, DbiBlobColumn, std::string);
KV_DBI_REQUEST(DBI_REQ_WRITE_BLOB, DbiBlobWrite, DbiNumber);         // the rows written
KV_DBI_REQUEST(DBI_REQ_PARAMETER_MARKER, std::int32_t, std::string); // the marker's number from 1
KV_DBI_REQUEST(DBI_REQ_PREPARE_WITH_PARMS, std::vector<DbiBoundParameter>, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DESCRIBE, DbiPrepareMode, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_FETCH_NEXT, DbiFetchInto, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_PROC_PREPARE, std::int32_t, DbiNumber); // the result set, from 1

// Data types
KV_DBI_REQUEST(DBI_REQ_TYPE_COMBO, DbiDialogItem, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_TYPE_COMBO_SELECT, DbiTypeInCombo, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_TYPE_FROM_COMBO, DbiDialogItem, DbiNumber);   // the type id
KV_DBI_REQUEST(DBI_REQ_TYPE_LENGTH_TEXT, DbiSizedType, std::string); // such as "decimal(8,3)"
KV_DBI_REQUEST(DBI_REQ_TYPE_MAX_WIDTH, DbiTypeId, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_TYPE_FLAGS, DbiTypeId, DbiNumber);   // DbiType, 0 when the type is not offered
KV_DBI_REQUEST(DBI_REQ_TYPE_DEFAULT, DbiTypeId, DbiNumber); // the default length
KV_DBI_REQUEST(DBI_REQ_DATE_STRING, ShrDateTime, std::string);
KV_DBI_REQUEST(DBI_REQ_DECIMAL_STRING, std::string, std::string); // a number's text -> its literal
KV_DBI_REQUEST(DBI_REQ_DEFAULT_TYPE, DbiType, DbiDefaultType);

// What the database holds
KV_DBI_REQUEST(DBI_REQ_DATABASE_LOAD, DbiNoArguments, DbiTableList);
KV_DBI_REQUEST(DBI_REQ_TABLE_LOAD, DbiNoArguments, DbiTableList);
KV_DBI_REQUEST(DBI_REQ_COLUMN_LIST, DbiTableArgument, DbiColumnList);
KV_DBI_REQUEST(DBI_REQ_INDEX_LIST, DbiTableArgument, std::vector<OdbIndexDef>);
KV_DBI_REQUEST(DBI_REQ_INDEX_COLUMNS, DbiIndexColumns, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DEFAULT_FUNCTIONS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_FUNCTIONS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_PROC_DESCRIBE, std::string, DbiNumber);     // fills describe_list
KV_DBI_REQUEST(DBI_REQ_IS_SYSTEM_TABLE, std::string, DbiNumber);   // a table's name
KV_DBI_REQUEST(DBI_REQ_IS_CATALOG_COLUMN, std::string, DbiNumber); // a column's name; sql_text the table's
KV_DBI_REQUEST(DBI_REQ_TABLE_ID, std::int32_t, DbiNumber);         // the column's number, or -1 for the table
KV_DBI_REQUEST(DBI_REQ_UNIQUE_KEY, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_PROC_INFO, DbiNoArguments, std::vector<DbiProcedure>);
KV_DBI_REQUEST(DBI_REQ_PROC_TEXT, DbiProcedure, std::string);
KV_DBI_REQUEST(DBI_REQ_VIEW_TEXT, DbiNoArguments, std::string);
KV_DBI_REQUEST(DBI_REQ_CONVERT_TEXT, std::string, std::string);
KV_DBI_REQUEST(DBI_REQ_TABLE_HAS_COLUMN, DbiFromItem, DbiNumber); // sql_text: the column's name
KV_DBI_REQUEST(DBI_REQ_PRIMARY_KEY, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_PRIMARY_KEY_INFO, DbiTableArgument, OdbPrimaryKeyDef);
KV_DBI_REQUEST(DBI_REQ_FOREIGN_KEYS, DbiTableArgument, DbiForeignKeyList);
KV_DBI_REQUEST(DBI_REQ_FOREIGN_KEY_OPTIONS, DbiNoArguments, DbiForeignKeyOptions);
KV_DBI_REQUEST(DBI_REQ_PRIMARY_KEY_REFERENCES, DbiNoArguments, DbiTableList);

// Extended attributes
KV_DBI_REQUEST(DBI_REQ_SAVE_TABLE_ATTRIBUTES, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DROP_TABLE_ATTRIBUTES, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_COLUMN_ATTRIBUTES, DbiColumnBlock, DbiColumnBlock); // -> a completed copy
KV_DBI_REQUEST(DBI_REQ_TABLE_ATTRIBUTES, DbiNoArguments, DbiTableList);
KV_DBI_REQUEST(DBI_REQ_FORMAT_HASH, DbiNoArguments, DbiAttrHash);
KV_DBI_REQUEST(DBI_REQ_VALID_HASH, DbiNoArguments, DbiAttrHash);
KV_DBI_REQUEST(DBI_REQ_CATALOG_OWNER, DbiNoArguments, std::string);
KV_DBI_REQUEST(DBI_REQ_READ_TABLE_ATTRIBUTES, DbiTableArgument, DbiNumber); // completed in place
KV_DBI_REQUEST(DBI_REQ_COLUMN_LIST_ATTRIBUTES, DbiColumnListAttributes, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DELETE_OLD_COLUMN_CATALOG, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DELETE_TABLE_CATALOG, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DELETE_COLUMN_CATALOG, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_EDIT_STYLE_HASH, DbiNoArguments, DbiAttrHash);
KV_DBI_REQUEST(DBI_REQ_EDIT_UPDATE, DbiEditStyleRows, DbiNumber);

// Data definition
KV_DBI_REQUEST(DBI_REQ_CREATE_TABLE, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_CREATE_INDEX, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_RENAME_TABLE, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_RENAME_COLUMN, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_MODIFY_COLUMN, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DELETE_COLUMN, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DROP_INDEX, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_ADD_COLUMN, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_DROP_TABLE, DbiTableArgument, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX, DbiPrimaryKeySyntax, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX, DbiPrimaryKeySyntax, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX, DbiForeignKeySyntax, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX, DbiForeignKeySyntax, DbiNumber);

// SQL text
KV_DBI_REQUEST(DBI_REQ_OUTER_JOIN_SYNTAX, std::vector<DbiOuterJoin>, std::string);
KV_DBI_REQUEST(DBI_REQ_DELIMIT_RESERVED_WORD, DbiNoArguments, std::string); // empty when it needs no quotes
KV_DBI_REQUEST(DBI_REQ_FROM_END_WORDS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_TABLE_HINT_WORDS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_FROM_SKIP_WORDS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_FROM_ERROR_WORDS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_PARSE_FROM, DbiNoArguments, DbiFromList);
KV_DBI_REQUEST(DBI_REQ_PARSE_COLUMNS, DbiParseColumns, DbiSelectList);
KV_DBI_REQUEST(DBI_REQ_READ_OUTER_JOIN, DbiNoArguments, std::vector<DbiOuterJoin>);
KV_DBI_REQUEST(DBI_REQ_PARSE_WHERE, DbiNoArguments, DbiWhereList);

// Data sources and dialogs
KV_DBI_REQUEST(DBI_REQ_DIALOG_BOX, DbiDialogWords, DbiNumber);
KV_DBI_REQUEST(DBI_REQ_SECURITY_POPUP, std::int32_t, DbiNumber);         // the popup menu's handle
KV_DBI_REQUEST(DBI_REQ_DATA_SOURCE_DIALOG, DbiNoArguments, std::string); // the chosen name
KV_DBI_REQUEST(DBI_REQ_INSTALLED_DRIVERS, DbiNoArguments, std::vector<std::string>);
KV_DBI_REQUEST(DBI_REQ_DATA_SOURCES, DbiNoArguments, std::vector<DbiDataSource>);
KV_DBI_REQUEST(DBI_REQ_CONFIGURE_DATA_SOURCE, DbiConfigureRequest, std::string); // Read: the stored values

#undef KV_DBI_REQUEST

template <DbiRequest R>
using DbiArgumentsOf = typename DbiRequestTypes<R>::Arguments;
template <DbiRequest R>
using DbiAnswerOf = typename DbiRequestTypes<R>::Answer;

using DbiArguments = std::variant<DbiNoArguments, std::string, std::int32_t, DbiPrepareMode, DbiType, DbiTypeId,
    DbiDialogItem, DbiTypeInCombo, DbiSizedType, ShrDateTime, DbiBlobColumn, DbiBlobWrite, DbiHandleQuestion,
    DbiLoginArgument, DbiParentSession, DbiParmList, std::vector<DbiBoundParameter>, DbiTableArgument, DbiIndexColumns,
    DbiColumnBlock, DbiProcedure, DbiFromItem, DbiColumnListAttributes, DbiEditStyleRows, DbiPrimaryKeySyntax,
    DbiForeignKeySyntax, std::vector<DbiOuterJoin>, DbiParseColumns, DbiDialogWords, DbiConfigureRequest, DbiFetchInto>;

using DbiAnswer = std::variant<std::monostate, DbiNumber, std::string, std::vector<std::string>, DbiTableList,
    DbiColumnList, std::vector<OdbIndexDef>, std::vector<DbiProcedure>, OdbPrimaryKeyDef, DbiForeignKeyList,
    DbiForeignKeyOptions, DbiAttrHash, DbiColumnBlock, DbiFromList, DbiSelectList, std::vector<DbiOuterJoin>,
    DbiWhereList, std::vector<DbiDataSource>, DbiDefaultType>;

namespace dbi_detail {

template <typename T, typename Variant, std::size_t index = 0>
constexpr std::size_t alternative_index()
{
    static_assert(index < std::variant_size_v<Variant>, "a request's type is missing from its variant");
    if constexpr (std::is_same_v<T, std::variant_alternative_t<index, Variant>>)
        return index;
    else
        return alternative_index<T, Variant, index + 1>();
}

inline constexpr std::size_t request_codes = DBI_REQ_WARNING + 1;

template <std::size_t... codes>
constexpr auto argument_indexes(std::index_sequence<codes...>)
{
    return std::array{alternative_index<DbiArgumentsOf<static_cast<DbiRequest>(codes)>, DbiArguments>()...};
}

template <std::size_t... codes>
constexpr auto answer_indexes(std::index_sequence<codes...>)
{
    return std::array{alternative_index<DbiAnswerOf<static_cast<DbiRequest>(codes)>, DbiAnswer>()...};
}

inline constexpr auto argument_index_of = argument_indexes(std::make_index_sequence<request_codes>());
inline constexpr auto answer_index_of = answer_indexes(std::make_index_sequence<request_codes>());

} // namespace dbi_detail

// Whether the value is of the type that the request takes, or gives; for a request sent by a code known only at run
// time.
constexpr bool dbi_arguments_fit(DbiRequest request, const DbiArguments& arguments)
{
    return request < dbi_detail::request_codes ? arguments.index() == dbi_detail::argument_index_of[request]
                                               : arguments.index() == 0;
}

constexpr bool dbi_answer_fits(DbiRequest request, const DbiAnswer& answer)
{
    if (answer.index() == 0)
        return true;
    return request < dbi_detail::request_codes ? answer.index() == dbi_detail::answer_index_of[request]
                                               : std::holds_alternative<DbiNumber>(answer);
}

} // namespace kv
