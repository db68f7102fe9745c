// Connecting and disconnecting. A session has a block exactly while it is connected: a connect that
// fails leaves nothing behind. No password gets into a message or a trace.
#include "dbi/dbparm.h"
#include "dbi/literals.h"
#include "odbc/connect_string.h"
#include "odbc/handlers.h"
#include "odbc/profile.h"
#include "odbc/types.h"
#include "odbc/user_sources.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Opens, shares and drops a session's ODBC connection. Login, dialog connect and reconnect all go
// through odb_connect, which drops the old connection, reads session.dbparm into a fresh block,
// settles the connect string and opens it with tracing off. The block becomes the session's only
// once the connection is open, and a failure after that takes it away again. Failures travel as
// OdbFailure, where an empty text means that there is nothing to show the user. A cursor session
// connects to nothing itself: it gets a block around its parent's connection.
constexpr std::size_t max_connect_string = 513;
constexpr std::string_view hidden_password = "***";
constexpr std::string_view connect_options_section = "KVCONNECTOPTIONS";
constexpr std::string_view driver_defaults_section = "KVDRIVERDEFAULTS";

using NamedValue = std::pair<std::string_view, int>;

constexpr NamedValue isolation_levels[] = {
    {"RU", SQL_TXN_READ_UNCOMMITTED}, {"RC", SQL_TXN_READ_COMMITTED}, {"RR", SQL_TXN_REPEATABLE_READ},
    {"TS", SQL_TXN_SERIALIZABLE}, {"TV", 16}, // versioning, which later ODBC releases no longer name
};

constexpr NamedValue cursor_scrolls[] = {
    {"Forward", SQL_SCROLL_FORWARD_ONLY},
    {"Keyset", SQL_SCROLL_KEYSET_DRIVEN},
    {"Dynamic", SQL_SCROLL_DYNAMIC},
};

constexpr NamedValue cursor_locks[] = {
    {"ReadOnly", SQL_CONCUR_READ_ONLY},
    {"Lock", SQL_CONCUR_LOCK},
    {"Opt", SQL_CONCUR_ROWVER},
    {"OptVal", SQL_CONCUR_VALUES},
};

// The empty result lets each caller choose its own fallback for an unknown name: a number, zero,
// or leaving things as they are.
std::optional<int> value_named(std::span<const NamedValue> values, std::string_view name)
{
    for (const auto& [known, value] : values) {
        if (equals_ignoring_case(known, name))
            return value;
    }
    return std::nullopt;
}

OdbObjectName table_criteria(std::string_view text)
{
    std::vector<std::string_view> parts = split(text, ',');
    // Missing parts become empty and parts after the third are dropped: "emp,dbo" gives the name
    // emp, the owner dbo and no qualifier.
    parts.resize(3);
    return {.qualifier = std::string(parts[2]), .owner = std::string(parts[1]), .name = std::string(parts[0])};
}

void read_parm(OdbOptions& options, const DbiParm& parm)
{
    const auto is = [&](std::string_view keyword) { return equals_ignoring_case(parm.keyword, keyword); };
    const std::string text = parm.text.value_or("");
    // Only "no" has an effect here. With any other text the keyword matches none of the branches
    // below, and the value set by odb_read_dbparm stands.
    if (is("DelimitIdentifier") && equals_ignoring_case(text, "no"))
        options.delimit_identifiers = false;
    else if (is("ConnectString"))
        options.connect_string = text;
    else if (is("CursorScroll"))
        options.cursor_scroll = value_named(cursor_scrolls, text).value_or(parm.number);
    else if (is("CursorLock"))
        options.cursor_lock = static_cast<SQLUSMALLINT>(value_named(cursor_locks, text).value_or(0));
    else if (is("Async"))
        options.async_mode = parm.number != 0;
    else if (is("DbGetTime") && parm.number != 0)
        options.get_time_limit = parm.number;
    else if (is("KVCatalogOwner"))
        options.catalog_owner = text;
    else if (is("TableCriteria"))
        options.table_criteria = table_criteria(text);
}

void odb_read_dbparm(OdbOptions& options, const DbiParmList& parms)
{
    // Only these three go back to their defaults. When odb_new_dbparm reads into a live block, the
    // other options keep their earlier values unless the new parameters name them.
    options.delimit_identifiers = true;
    options.cursor_lock = 0;
    options.cursor_scroll = SQL_SCROLL_FORWARD_ONLY;
    for (const DbiParm& parm : parms)
        read_parm(options, parm);
}

// The driver that a connect string names, itself or through its data source.
std::string driver_named_by(std::string_view connect_string)
{
    // A driver named in the string itself wins over the one that its data source is set up with.
    if (std::string driver = odb_connect_key_value(connect_string, "Driver"); !driver.empty())
        return driver;
    const std::string dsn = odb_connect_key_value(connect_string, "DSN");
    return dsn.empty() ? std::string() : odb_source_setting(dsn, "Driver");
}

// The profile may give a driver settings that suit this program, such as reading rows as they are fetched. A
// setting that the connect string or its data source gives stays as it is.
std::string with_driver_defaults(const std::string& connect_string)
{
    const std::string driver = driver_named_by(connect_string);
    if (driver.empty())
        return connect_string;
    const std::string dsn = odb_connect_key_value(connect_string, "DSN");
    // A key counts as given only if it has a value, in the string or in the settings of its data
    // source.
    const auto is_given = [&](std::string_view key) {
        return !odb_connect_key_value(connect_string, key).empty()
            || (!dsn.empty() && !odb_source_setting(dsn, key).empty());
    };
    std::string completed = connect_string;
    // With defaults "A=1;B=2" and a source that already sets B, "DSN=Sales" becomes
    // "DSN=Sales;A=1".
    for (const OdbConnectPair& setting : odb_connect_pairs(odb_profile_string(driver_defaults_section, driver))) {
        if (is_given(setting.key))
            continue;
        if (!completed.ends_with(';'))
            completed += ';';
        // The value is copied as written, so one in braces keeps them and may still hold a
        // semicolon.
        completed += setting.key + '=' + setting.value;
    }
    return completed;
}

// Returns the connect string as the ODBC driver completed it, if it did.
std::string open_connection(const DbiSession& session, const OdbConnection& connection, const std::string& given)
{
    SQLCHAR completed[max_connect_string] = {};
    SQLSMALLINT length = 0;
    // With no source named the default one is meant. The driver manager takes an empty name for a
    // section list and connects through whatever driver that finds, to a file called "DSN=".
    OdbArgument input(with_driver_defaults(given.empty() ? "DSN=DEFAULT" : given));
    const OdbUserSourcesLook look;
    try {
        connection.check(SQLDriverConnect(connection.handle(), nullptr, input.data(), SQL_NTS, completed,
            sizeof completed, &length, SQL_DRIVER_NOPROMPT));
        // The buffer has 513 bytes, so a reported length up to 511 is taken as whole. From 512 on
        // the text may have been cut, and the empty result makes odb_publish_connect_string fall
        // back on the string that was given.
        return std::cmp_less(length, sizeof completed - 1) ? odb_text_from(completed) : "";
    } catch (const OdbFailure& failure) {
        // Only a driver without SQLDriverConnect gets the second attempt below. Any other failure,
        // such as a refused login, goes straight to the caller.
        if (!failure.is_unsupported())
            throw;
    }
    // SQLConnect takes just a source, a user and a password. The user and password come from the
    // session here, and the other keys of the connect string are not passed on.
    OdbArgument dsn(odb_connect_key_value(given, "DSN"));
    OdbArgument user(session.logid);
    OdbArgument password(session.logpass);
    connection.check(SQLConnect(
        connection.handle(), dsn.data(), dsn.length(), user.data(), user.length(), password.data(), password.length()));
    return {};
}

// Tracing is process-wide, and would record the connect string of every later connection.
std::string open_untraced(const DbiSession& session, const OdbConnection& connection, const std::string& given)
{
    const bool traced = equals_ignoring_case(odb_profile_string(connect_options_section, "KVTrace"), "ON");
    // This has to come before open_connection, whose call carries the connect string with its
    // password.
    if (traced)
        SQLSetConnectOption(connection.handle(), SQL_OPT_TRACE, SQL_OPT_TRACE_OFF);
    std::string completed = open_connection(session, connection, given);
    if (!traced)
        return completed;
    OdbArgument file(odb_profile_string(connect_options_section, "KVTraceFile"));
    // The file is set before tracing is switched on again, so that the new trace starts in it.
    // Without a file the driver manager's current setting stays.
    if (file.data())
        SQLSetConnectOption(connection.handle(), SQL_OPT_TRACEFILE, reinterpret_cast<SQLULEN>(file.data()));
    SQLSetConnectOption(connection.handle(), SQL_OPT_TRACE, SQL_OPT_TRACE_ON);
    return completed;
}

// The stored string must connect again, and holds a password only if the user's own did.
void odb_publish_connect_string(DbiSession& session, const std::string& given, const std::string& completed)
{
    // A completed string with neither key could not connect again. That includes the empty one,
    // returned after SQLConnect or when the text did not fit.
    const bool names_source =
        !odb_connect_key_value(completed, "DSN").empty() || !odb_connect_key_value(completed, "Driver").empty();
    std::string published = names_source ? completed : given;
    // The driver may have added a password to the completed string. Given "DSN=Sales" and
    // completed "DSN=Sales;UID=amy;PWD=x", what gets stored is "DSN=Sales;UID=amy;PWD=;".
    if (odb_connect_password(given).empty())
        published = odb_without_password(published);
    DBI_REPLACEDBPARM(session, "ConnectString", dbi_string_literal(published));
}

// Until the user has chosen a source, a failure is no failed connect: none was tried.
std::string prompted_connect_string(DbiSession& session)
{
    // Set before the dialog opens, because both an empty source list and a cancelled dialog leave
    // this function by an exception. Only a chosen name clears it.
    session.source_declined = true;
    odb_data_source_dialog(session);
    const std::optional<std::string> name = dbi_take_answer<DBI_REQ_DATA_SOURCE_DIALOG>(session);
    if (!name)
        odb_throw("");
    session.source_declined = false;
    return "DSN=" + *name;
}

// The first id is 1, so 0 keeps its meaning of not connected, which odb_disconnect gives it.
std::int32_t new_connection_id()
{
    static std::int32_t last_id = 0;
    return ++last_id;
}

// A level that the data source refuses is no reason to lose the connection: the user is warned and
// the connect goes on.
void set_isolation_or_warn(DbiSession& session)
{
    try {
        odb_set_isolation(session);
    } catch (const OdbFailure& failure) {
        MessageBox(GetActiveWindow(), failure.text, odb_text::isolation_caption, MB_ICONWARNING);
    }
}

// Returns the connect string that was used and its completed form.
std::pair<std::string, std::string> odb_connect(DbiSession& session)
{
    // The old connection goes first, so a failure at any later step, even a cancelled dialog,
    // leaves the session unconnected and not on its former source.
    odb_disconnect(session);
    auto block = std::make_unique<OdbExtensionBlock>();
    odb_read_dbparm(block->options, DBI_PARSEPARMS(session.dbparm));
    const std::string given =
        session.prompt_for_source ? prompted_connect_string(session) : block->options.connect_string;
    if (given.size() > max_connect_string)
        odb_throw(odb_text::connect_string_too_long);

    try {
        block->connection = std::make_shared<OdbConnection>();
        const std::string completed = open_untraced(session, *block->connection, given);
        // The session must own the block before the steps below, since they reach the connection
        // through the session.
        session.driver_block = std::move(block);
        session.connection = new_connection_id();
        set_isolation_or_warn(session);
        odb_read_capabilities(session);
        odb_load_type_list(odb_block(session));
        return {given, completed};
    } catch (OdbFailure& failure) {
        // If reading the capabilities or the type list failed, the session already has the block
        // and an id, and both must go.
        odb_disconnect(session);
        // A driver may quote the connect string or the login in its message, so both possible
        // passwords are masked. The failure is caught by reference, so the rethrow carries the
        // changed text.
        for (const std::string& password : {odb_connect_password(given), session.logpass}) {
            if (!password.empty())
                failure.text = replace_all(failure.text, password, hidden_password);
        }
        throw;
    }
}

void ensure_catalog(DbiSession& session, const DbiLoginBlock& login)
{
    try {
        const WaitCursor wait;
        odb_create_catalog(session);
    } catch (const OdbFailure&) {
        if (!login.quiet)
            MessageBox(login.parent, odb_text::no_catalog, login.caption, MB_ICONWARNING);
        // Remembered in the session, so that the next odb_dialog_connect does not try, and warn,
        // again.
        session.catalog_unavailable = true;
    }
}

} // namespace

void odb_login(DbiSession& session)
{
    odb_connect(session);
}

void odb_dialog_connect(DbiSession& session)
{
    const DbiLoginBlock* given = odb_arguments<DBI_REQ_DIALOG_CONNECT>(session).login;
    if (!given)
        odb_throw(odb_text::internal_error);
    const DbiLoginBlock& login = *given;
    session.prompt_for_source = login.connect_mode == DBI_CONNECT_MODE_PROMPT;
    try {
        const auto [given, completed] = odb_connect(session);
        odb_publish_connect_string(session, given, completed);
    } catch (const OdbFailure& failure) {
        // A quiet caller gets the failure with its text. Otherwise the text is shown here and an
        // empty failure follows, so that it is not reported twice; a cancelled dialog has no text
        // and shows no box.
        if (login.quiet)
            throw;
        if (!failure.text.empty())
            MessageBox(login.parent, failure.text, login.caption, MB_ICONSTOP);
        odb_throw("");
    }
    // This runs outside the try block: a missing catalog leaves the connection open.
    if (!session.catalog_unavailable)
        ensure_catalog(session, login);
}

void odb_reconnect(DbiSession& session)
{
    const std::string name = odb_arguments<DBI_REQ_RECONNECT>(session);
    const std::string delimit = odb_profile_string(name, "DelimitIdentifier");
    // A missing entry counts as yes, while any entry other than "yes" counts as no.
    const bool delimited = delimit.empty() || equals_ignoring_case(delimit, "yes");
    // The name stands inside a quoted value, so its quotes are doubled: O'Neil gives
    // CONNECTSTRING='DSN=O''Neil'.
    session.dbparm = fmt::format(
        "CONNECTSTRING='DSN={}',DelimitIdentifier='{}'", DBI_DOUBLETHEQUOTES(name), delimited ? "yes" : "no");
    // An earlier dialog connect may have left this set, and odb_connect would then ask for a
    // source and ignore the string above.
    session.prompt_for_source = false;
    odb_connect(session);
}

void odb_disconnect(DbiSession& session)
{
    // This gives up only the session's share of the connection. It stays open while a cursor
    // session's block still holds it.
    session.driver_block.reset();
    session.describe_list.clear();
    session.connection = 0;
    session.backslash_escapes = false;
}

// A cursor session has its parent's level, and may be opened in the middle of a transaction.
void odb_set_isolation(DbiSession& session)
{
    const std::optional<int> level = value_named(isolation_levels, session.lock);
    // An unknown level name changes nothing. The block is tested before odb_block is used, as the
    // session may not be connected.
    if (level && session.driver_block && !odb_block(session).shares_connection)
        odb_block(session).connection->set_option(SQL_TXN_ISOLATION, static_cast<SQLULEN>(*level));
}

// DelimitIdentifier='no' stops the delimiting of every name; a name that needs quotes still gets them.
void odb_new_dbparm(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    // The options change on the live block and the connection is not reopened.
    odb_read_dbparm(block.options, odb_arguments<DBI_REQ_NEW_DBPARM>(session));
    if (!block.options.delimit_identifiers)
        block.source.quote_char = '\0';
}

void odb_share_connection(DbiSession& session)
{
    DbiSession* shared = odb_arguments<DBI_REQ_SHARE_CONNECTION>(session).parent;
    if (!shared)
        odb_throw(odb_text::internal_error);
    DbiSession& parent_session = *shared;
    const OdbExtensionBlock& parent = odb_block(parent_session);
    session.backslash_escapes = parent_session.backslash_escapes;
    auto block = std::make_unique<OdbExtensionBlock>();
    // Options and source are copies, so later changes to the parent's do not reach this session;
    // the connection itself is shared.
    block->options = parent.options;
    block->source = parent.source;
    block->source.txn_capable = false; // transactions are the parent's business
    block->source.ddl_in_transaction = false;
    block->connection = parent.connection;
    // Makes odb_set_isolation leave the parent's level alone.
    block->shares_connection = true;
    block->cursor_connection = true;
    session.driver_block = std::move(block);
}

} // namespace kv
