// What the data source can do: learned once after the connect, and answered from the block or the profile.
#include "odbc/handlers.h"
#include "odbc/profile.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// Fills the session and its OdbSource with what the connected data source can do, then answers
// capability requests from those stored facts. odb_read_capabilities takes the facts from the
// driver's info calls and the profile, in an order where later steps use earlier results: the
// catalog owner may fall back to the user id, whose spelling depends on the identifier case.
// odb_answer_capability looks a request up in a table of syntax patterns, then in a list of fixed
// yeses, then in the stored source. A request known to none of the three leaves the session's
// answer as it was.
constexpr int default_blob_segment = 4096;
constexpr int max_attribute_text = 254;

// These requests get a yes for whichever data source is connected. One that also stood in
// pattern_questions would be answered there, as that table is searched first.
constexpr DbiRequest always_granted[] = {DBI_REQ_SQL_OPTION_77, DBI_REQ_HAS_CHECK_OPTION, DBI_REQ_CAN_CHANGE_DATABASE,
    DBI_REQ_HAS_TABLE_LIST, DBI_REQ_DESCRIBES_ATTRIBUTES, DBI_REQ_SHARES_CONNECTION, DBI_REQ_OPTION_115,
    DBI_REQ_CAN_CHANGE_LOGIN, DBI_REQ_GRAPHIC_SELECT, DBI_REQ_OPTION_193, DBI_REQ_GF_CURSORS, DBI_REQ_AUTO_COMMIT};

struct PatternQuestion {
    DbiRequest request;
    std::string_view pattern;
    // False turns the question round: for DBI_REQ_NO_ADD_COLUMN a source with an AddColumn pattern
    // gives true == false, so the answer is 0, and a source without one gives false == false, so
    // it is 1.
    bool yes_when_present = true;
};

constexpr PatternQuestion pattern_questions[] = {
    {DBI_REQ_HAS_MODIFY_COLUMN, "ModifyColumn"},
    {DBI_REQ_HAS_MODIFY_COLUMN_2, "ModifyColumn"},
    {DBI_REQ_HAS_RENAME_TABLE, "RenameTable"},
    {DBI_REQ_HAS_RENAME_COLUMN, "RenameColumn"},
    {DBI_REQ_HAS_DELETE_COLUMN, "DeleteColumn"},
    {DBI_REQ_HAS_CREATE_PRIMARY_KEY, "CreatePrimaryKey"},
    {DBI_REQ_HAS_CREATE_FOREIGN_KEY, "CreateForeignKey"},
    {DBI_REQ_HAS_ALTER_PRIMARY_KEY, "AlterPrimaryKey"},
    {DBI_REQ_HAS_ALTER_FOREIGN_KEY, "AlterForeignKey"},
    {DBI_REQ_NO_ADD_COLUMN, "AddColumn", false},
    {DBI_REQ_NO_DROP_PRIMARY_KEY, "DropPrimaryKey", false},
    {DBI_REQ_NO_DROP_FOREIGN_KEY, "DropForeignKey", false},
};

// Absent, empty and blank-led texts come back as a null character. ODBC drivers report a single
// space as the identifier quote when they support no quoting, so a space must not pass for a real
// quote.
char first_character(const std::optional<std::string>& text)
{
    return text && !text->empty() && text->front() != ' ' ? text->front() : '\0';
}

std::string odb_user_name(const OdbExtensionBlock& block)
{
    const std::string name = block.connection->info_text(SQL_USER_NAME).value_or("");
    if (name.empty())
        return "public";
    // A source that reports mixed case gets the name in lower case, so identifier_case must be
    // known before this runs.
    return block.source.identifier_case == SQL_IC_MIXED ? AnsiLower(name) : name;
}

void read_names(DbiSession& session, OdbSource& source, const OdbConnection& connection)
{
    source.dsn = connection.required_info_text(SQL_DATA_SOURCE_NAME);
    source.dbms_name = connection.required_info_text(SQL_DBMS_NAME);
    const std::string driver = connection.required_info_text(SQL_DRIVER_NAME);
    // The section joins the DBMS name and the driver's file name without its extension: Sample and
    // drv32.dll give Sample drv32. Without a DBMS name there is no leading space, and a driver
    // name without a dot is kept whole.
    source.driver_section =
        (source.dbms_name.empty() ? "" : source.dbms_name + ' ') + driver.substr(0, driver.find('.'));

    session.data_source = source.dsn;
    session.return_data = source.dbms_name;
    session.database = connection.info_text(SQL_DATABASE_NAME).value_or("");
    session.servername = connection.info_text(SQL_SERVER_NAME).value_or("");
    if (session.servername == session.database)
        session.servername.clear();
}

void read_limits(OdbSource& source, const OdbConnection& connection)
{
    source.max_qualifier_len = connection.info_number<SQLUSMALLINT>(SQL_MAX_QUALIFIER_NAME_LEN);
    // With KVTableOwner=NO the length is not asked for and max_owner_len keeps its earlier value;
    // size_of treats a zero there as no known limit.
    if (!odb_profile_equals(source, "KVTableOwner", "NO"))
        source.max_owner_len = connection.info_number<SQLUSMALLINT>(SQL_MAX_OWNER_NAME_LEN);
    source.max_table_len = connection.info_number<SQLUSMALLINT>(SQL_MAX_TABLE_NAME_LEN);
    source.max_column_len = connection.info_number<SQLUSMALLINT>(SQL_MAX_COLUMN_NAME_LEN);
    source.identifier_case = odb_dsn_number(source, "IdentifierCase");
    // A nonzero IdentifierCase in the profile overrules the driver, and zero stands for no
    // setting. The ODBC codes start at 1, so zero cannot be mistaken for one of them.
    if (source.identifier_case == 0)
        source.identifier_case = connection.info_number<SQLUSMALLINT>(SQL_IDENTIFIER_CASE);
    if (!odb_profile_equals(source, "KVEscapeChar", "NO"))
        source.escape_char = first_character(connection.info_text(SQL_SEARCH_PATTERN_ESCAPE));
}

OdbOuterJoins read_outer_joins(const OdbSource& source, const OdbConnection& connection)
{
    const char reported = first_character(connection.info_text(SQL_OUTER_JOINS));
    if (reported == '\0' || reported == 'N')
        return OdbOuterJoins::None;
    const OdbPattern own = odb_syntax_pattern(source, odb_own_outer_join);
    // The source's own syntax needs both the pattern and the mark in the pattern's section; if
    // either is empty, the ODBC escape clause is chosen instead.
    const bool has_own = !own.text.empty() && !odb_profile_string(own.section, odb_outer_join_mark).empty();
    return has_own ? OdbOuterJoins::OwnSyntax : OdbOuterJoins::EscapeClause;
}

void read_features(OdbSource& source, const OdbConnection& connection)
{
    source.sql_conformance = connection.info_number<SQLUSMALLINT>(SQL_ODBC_SQL_CONFORMANCE);
    const auto transactions = connection.info_number<SQLUSMALLINT>(SQL_TXN_CAPABLE);
    source.txn_capable = transactions != SQL_TC_NONE;
    // Only SQL_TC_ALL lets DDL take part in a transaction. With the other codes a DDL statement is
    // an error, commits the transaction or is ignored, so they count as no.
    source.ddl_in_transaction = transactions == SQL_TC_ALL;
    SQLULEN autocommit = SQL_AUTOCOMMIT_OFF;
    if (source.txn_capable)
        SQLGetConnectOption(connection.handle(), SQL_AUTOCOMMIT, &autocommit);
    source.autocommit = autocommit != SQL_AUTOCOMMIT_OFF;
    source.procedures = first_character(connection.info_text(SQL_PROCEDURES)) == 'Y';
    source.fetch_directions = connection.info_number<SQLUINTEGER>(SQL_FETCH_DIRECTION, SQL_FD_FETCH_NEXT);
    source.scroll_concurrency = connection.info_number<SQLUINTEGER>(SQL_SCROLL_CONCURRENCY);
    source.scroll_options = connection.info_number<SQLUINTEGER>(SQL_SCROLL_OPTIONS);
    // Both bits are needed: SQL_GD_BLOCK lets SQLGetData read from a rowset of several rows, and
    // SQL_POS_POSITION lets SQLSetPos choose the row in it. One without the other gives false.
    source.reads_within_blocks = (connection.info_number<SQLUINTEGER>(SQL_GETDATA_EXTENSIONS) & SQL_GD_BLOCK) != 0
        && (connection.info_number<SQLUINTEGER>(SQL_POS_OPERATIONS) & SQL_POS_POSITION) != 0;
    source.outer_joins = read_outer_joins(source, connection);
}

void read_profile_options(OdbSource& source)
{
    const auto is_on = [&](std::string_view key) { return odb_profile_equals(source, key, "YES"); };
    source.qualifiers_on_describe = is_on("KVQualifiersOnDesc");
    source.qualifier_is_owner = is_on("KVQualifierIsOwner");
    source.trim_chars = is_on("KVTrimCharColumns");
    source.trim_catalog_chars = is_on("KVTrimCatCharColumns");
    source.object_ids = is_on("KVObjectIDs");
    source.loose_types = is_on("KVLooseTypes");
    source.statement_savepoints = is_on("KVStatementSavepoints");
    source.table_dot = odb_dsn_number(source, "KVTableDot") != 0;
    source.table_space = odb_dsn_string(source, "TableSpace");
    source.system_owner = odb_dsn_string(source, "KVSystemOwner");
    source.syntax_qualifiers = odb_dsn_number(source, "SQLSyntaxQualifiers");
    source.max_blob_size = odb_dsn_number(source, "KVMaxBlobSize");
    source.max_text_size = odb_dsn_number(source, "KVMaxTextSize");
    source.begin_statement = odb_dsn_string(source, "KVBeginStatement");
    source.blob_segment = odb_dsn_number(source, "BlobSegmentSize");
    // Zero or a negative size would be no usable step through a blob, so blob_segment is positive
    // after this.
    if (source.blob_segment <= 0)
        source.blob_segment = default_blob_segment;
}

void read_literal_formats(OdbSource& source)
{
    const std::string named = odb_dsn_string(source, "KVDateTime");
    const auto format = [&](std::string_view key, std::string_view fallback) {
        const std::string text = odb_profile_string(named.empty() ? "DEFAULT_DATETIME" : named, key);
        // The fallback works per key: a section with just KVDateFmt supplies the date format,
        // while the time and datetime formats take the built-in ones.
        return text.empty() ? std::string(fallback) : text;
    };
    source.date_format = format("KVDateFmt", R"(\'yyyy-mm-dd\')");
    source.time_format = format("KVTimeFmt", R"(\'hh:mm:ss\')");
    source.datetime_format = format("KVDateTimeFmt", R"(\'yyyy-mm-dd hh:mm:ss.ffffff\')");
}

// The standard's reserved words, those that the data source adds to them, and those that its DBMS reserves
// although its driver does not list them (the profile's KVReservedWords).
void read_reserved_words(OdbSource& source, const OdbConnection& connection)
{
    // The list that the driver manager's header gives runs ROWS and SCHEMA together.
    const std::string words = std::string(SQL_ODBC_KEYWORDS) + ",ROWS,SCHEMA,"
        + connection.info_text(SQL_KEYWORDS).value_or("") + "," + odb_dsn_string(source, "KVReservedWords");
    // A driver without keywords leaves two commas in a row, hence the test for empty words.
    // Trimming and upper case make one entry of rows and ROWS.
    for (const std::string_view word : split(words, ','))
        if (!word.empty())
            source.reserved_words.insert(ascii_upper(trim(word)));
}

// Names that need it are always delimited, with the data source's quote; the profile's DelimitIdentifier
// delimits every name. Only a data source without a quote leaves every name as it stands.
void read_quoting(DbiSession& session, OdbExtensionBlock& block)
{
    OdbSource& source = block.source;
    source.source_quote = first_character(block.connection->info_text(SQL_IDENTIFIER_QUOTE_CHAR));
    // Delimiting every name takes both the session's option and the profile's YES. Otherwise
    // quote_char is not set here and source_quote remains for the names that need it.
    if (block.options.delimit_identifiers && odb_profile_equals(source, "DelimitIdentifier", "YES"))
        source.quote_char = first_character(block.connection->required_info_text(SQL_IDENTIFIER_QUOTE_CHAR));
    read_reserved_words(source, *block.connection);
    session.never_delimit = source.quote_char == '\0' && source.source_quote == '\0';
}

void find_catalog_owner(DbiSession& session, OdbExtensionBlock& block)
{
    // The reference makes the assignments below change the block's option itself. An owner already
    // in the options wins, then KVCatalogOwner, then the user id, which odb_fill_userid supplies
    // if the session has none.
    std::string& owner = block.options.catalog_owner;
    if (owner.empty())
        owner = odb_dsn_string(block.source, "KVCatalogOwner");
    if (!owner.empty())
        return;
    odb_fill_userid(session);
    owner = session.userid;
}

// Asked of the server, which may follow a setting of its own: a literal of a, two backslashes and b then reads back
// with one. A DBMS that cannot select without a table follows the standard.
bool reads_backslash_escapes(const std::shared_ptr<OdbConnection>& connection)
{
    try {
        const OdbStatement statement(connection);
        statement.execute(R"(select 'a\\b')");
        return statement.fetch() && statement.text(1) == R"(a\b)";
    } catch (const OdbFailure&) {
        return false;
    }
}

std::optional<int> answer_from_source(DbiSession& session)
{
    // The block is fetched only inside a case that needs it, so a request that falls to default
    // touches no block. profile_says tests driver_block first, and without one it gives false.
    const auto source = [&]() -> const OdbSource& { return odb_block(session).source; };
    const auto profile_says = [&](std::string_view key, std::string_view word) {
        return session.driver_block && odb_profile_equals(source(), key, word);
    };
    switch (session.request) {
    case DBI_REQ_POSITIONED_STATEMENTS:
        return source().sql_conformance > SQL_OSC_MINIMUM;
    case DBI_REQ_IDENTIFIER_CASE:
        return source().identifier_case != SQL_IC_LOWER && source().identifier_case != SQL_IC_MIXED;
    case DBI_REQ_MAX_TABLE_NAME:
        return source().max_table_len;
    case DBI_REQ_MAX_OWNER_NAME:
        return source().max_owner_len;
    case DBI_REQ_TYPE_COUNT:
        return static_cast<int>(source().type_list.size());
    case DBI_REQ_MAX_ATTRIBUTE_TEXT:
        return max_attribute_text;
    case DBI_REQ_MANUAL_COMMIT:
        return !source().autocommit;
    case DBI_REQ_DDL_IN_TRANSACTION:
        return source().ddl_in_transaction;
    case DBI_REQ_HAS_DESCENDING_INDEX:
        return odb_syntax_pattern(source(), "ColumnIndex").text.find("&Descending") != std::string::npos;
    case DBI_REQ_HAS_PROCEDURES:
        return source().procedures;
    case DBI_REQ_DYNAMIC_FORMAT_2:
    case DBI_REQ_DYNAMIC_FORMAT_3:
    case DBI_REQ_DYNAMIC_FORMAT_4:
    case DBI_REQ_DYNAMIC_OPTION_161:
    case DBI_REQ_DYNAMIC_OPTION_162:
        return source().fetch_directions != 0;
    case DBI_REQ_OUTER_JOINS:
        return source().outer_joins != OdbOuterJoins::None;
    case DBI_REQ_ANSI_OUTER_JOIN:
    case DBI_REQ_ANSI_OUTER_JOIN_2:
        return source().outer_joins == OdbOuterJoins::EscapeClause;
    case DBI_REQ_DATETIME_IN_WHERE:
        return profile_says("KVDateTimeInvalidInSearch", "YES");
    case DBI_REQ_TIME_IN_WHERE:
        return profile_says("KVTimeInvalidInSearch", "YES");
    case DBI_REQ_GF_SHARES_CONNECTION:
        // Negated, so the answer is 1 unless the profile says NO, and also when there is no driver
        // block.
        return !profile_says("KVGFDynamic", "NO");
    case DBI_REQ_QUALIFY_WITH_OWNER:
        return session.driver_block ? source().syntax_qualifiers : 0;
    default:
        return std::nullopt;
    }
}

} // namespace

void odb_read_capabilities(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    OdbSource& source = block.source;
    // The names go in first, because the profile lookups in the later steps are given this source.
    // read_limits must come before find_catalog_owner, which may need identifier_case to spell the
    // user id.
    read_names(session, source, *block.connection);
    read_limits(source, *block.connection);
    read_features(source, *block.connection);
    read_profile_options(source);
    read_literal_formats(source);
    read_quoting(session, block);
    find_catalog_owner(session, block);

    // The or-assignments can switch these flags on but not off, so a session opened as read-only
    // stays so whatever the profile and driver say.
    session.catalog_unavailable |= odb_profile_equals(source, "KVNoCatalog", "YES");
    session.read_only |= odb_profile_equals(source, "KVReadOnly", "YES")
        || first_character(block.connection->info_text(SQL_DATA_SOURCE_READ_ONLY)) == 'Y';
    // This runs before the backslash question, so a server setting that it changes is already in
    // force when the literal is read back.
    if (const std::string sql = odb_dsn_string(source, "KVConnectStatement"); !sql.empty())
        OdbStatement(block.connection).execute(sql);
    source.backslash_escapes = reads_backslash_escapes(block.connection);
    session.backslash_escapes = source.backslash_escapes;
    if (block.options.async_mode)
        block.options.async_mode = OdbStatement(block.connection).try_option(SQL_ASYNC_ENABLE, SQL_ASYNC_ENABLE_ON);
}

void odb_fill_userid(DbiSession& session)
{
    if (session.userid.empty())
        session.userid = odb_user_name(odb_block(session));
}

void odb_answer_capability(DbiSession& session)
{
    const auto question = std::ranges::find(pattern_questions, session.request, &PatternQuestion::request);
    if (question != std::end(pattern_questions))
        session.answer =
            DbiNumber{odb_has_pattern(odb_block(session).source, question->pattern) == question->yes_when_present};
    else if (std::ranges::count(always_granted, session.request))
        session.answer = DbiNumber{true};
    else if (const std::optional<int> answer = answer_from_source(session))
        session.answer = DbiNumber{*answer};
}

} // namespace kv
