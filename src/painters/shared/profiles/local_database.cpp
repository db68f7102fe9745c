// Local databases. Creating one makes the SQLite file through the SQLite driver and registers it;
// the outcome keeps the three results the painters know: 0 done, 3 the file could not be made or
// removed, anything else another failure.
#include "dbi/dbparm.h"
#include "dbi/records.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/context.h"
#include "frame/services.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/odbc_setup.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

enum class ToolResult : int { done = 0, file_failed = 3, failed = 1 };
// The plain name is number 0, so 99 names are tried in all: for "sales" these are "sales", then
// "sales_01" up to "sales_98".
constexpr int last_numbered_source = 98;

// Creating one shows the wait cursor and remembers the cursor it replaced; leaving the scope puts
// that one back. This covers the early returns of both functions that use it, as long as the
// object is a named local and not a temporary.
struct Hourglass {
    HCURSOR before = SetCursor(LoadCursor({}, IDC_WAIT));
    ~Hourglass() { SetCursor(before); }
};

std::string connect_string_for(std::string_view file)
{
    return fmt::format("Driver={};Database={}", pdx_local_driver, native_path(file));
}

// Connects through the ODBC driver to a file that does not exist yet and lets SQLite make it. The
// file is looked for again after each step, because a successful call alone does not prove that it
// is on disk.
ToolResult create_file(std::string_view file)
{
    // An existing file is refused here, before any connection could open it. The path is made full
    // first, so that a bare file name is checked against a real folder.
    if (file_exists(file) || !folder_exists(path_folder(full_path(file))))
        return ToolResult::file_failed;
    DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm(connect_string_for(file)));
    // The file tells the two failures apart: if it is there, the login failed for another reason;
    // if not, it could not be made.
    if (session->result != DBI_RESULT_OK)
        return file_exists(file) ? ToolResult::failed : ToolResult::file_failed;
    // SQLite puts off writing a new database until something has to be stored, so merely
    // connecting can leave no file or an empty one. The code of this statement is read before the
    // disconnect, which takes the session away.
    DBI_RUNTIMEEXECUTE(*session, "VACUUM");
    const bool written = session->sqlcode != DBI_SQLCODE_ERROR;
    DBI_DISCONNECT(std::move(session));
    return written && file_exists(file) ? ToolResult::done : ToolResult::failed;
}

// Runs one request to the driver manager without a dialog, on a session made for this call alone.
// When answer is given it receives the returned text, or an empty one if there was none; without a
// session it is left untouched.
bool configure(
    DbiConfigureAction action, std::string_view driver, std::string attributes, std::string* answer = nullptr)
{
    DbiSessionPtr session = DBI_DUMMYCONNECT(0, "ODBC");
    if (!session)
        return false;
    DbiConfigureRequest request;
    request.action = action;
    request.driver = driver;
    request.attributes = std::move(attributes);
    request.without_dialog = true;
    dbi_call<DBI_REQ_CONFIGURE_DATA_SOURCE>(*session, std::move(request));
    if (answer)
        *answer = dbi_take_answer<DBI_REQ_CONFIGURE_DATA_SOURCE>(*session).value_or("");
    return session->result == DBI_RESULT_INSTALLER_OK;
}

bool is_taken(const std::vector<DbiDataSource>& sources, std::string_view name)
{
    return std::ranges::any_of(
        sources, [&](const DbiDataSource& source) { return equals_ignoring_case(source.name, name); });
}

// The file's name without its folder and from its first "." on; a taken name gets _01, _02, ...
std::optional<std::string> register_local_data_source(std::string_view file)
{
    const std::vector<std::string> drivers = pdx_installed_drivers();
    if (std::ranges::none_of(
            drivers, [](const std::string& name) { return equals_ignoring_case(name, pdx_local_driver); }))
        return std::nullopt;
    const std::string_view base = path_file_name(file);
    // For "/data/sales.v2.db" the stem is "sales". It is cut to 129 characters before a number is
    // added.
    const std::string stem(base.substr(0, std::min<std::size_t>(base.find('.'), 129)));
    const std::vector<DbiDataSource> sources = pdx_data_sources().value_or(std::vector<DbiDataSource>());
    std::optional<std::string> name;
    // With "sales" and "Sales_01" already registered, the result is "sales_02", since names are
    // compared without regard to case. If every candidate is taken, name stays empty and
    // registration fails.
    for (int number = 0; number <= last_numbered_source && !name; ++number) {
        std::string candidate = number == 0 ? stem : fmt::format("{}_{:02}", stem, number);
        if (!is_taken(sources, candidate))
            name = std::move(candidate);
    }
    // Characters such as ";" and "=" separate the parts of the attribute string built below, so a
    // name holding one would be read as something else.
    if (!name || name->find_first_of(";=[]{}(),?*!@\\") != std::string::npos)
        return std::nullopt;
    if (!configure(
            DbiConfigureAction::Add, pdx_local_driver, fmt::format("DSN={};Database={}", *name, full_path(file))))
        return std::nullopt;
    return name;
}

// Runs after the file has been deleted, so it goes by path alone. Both sides are made full paths
// and compared ignoring case, which lets a source registered with a relative path match as well.
void remove_local_data_sources(std::string_view file)
{
    const std::string path = full_path(file);
    for (const DbiDataSource& source : pdx_data_sources().value_or(std::vector<DbiDataSource>())) {
        if (!equals_ignoring_case(source.description, pdx_local_driver))
            continue;
        std::string settings;
        configure(DbiConfigureAction::Read, pdx_local_driver, "DSN=" + source.name + ";Database=", &settings);
        // Keeps what stands between the first "=" and the next ";": "Database=/data/sales.db;X=1"
        // gives "/data/sales.db". With no "=" at all, npos + 1 wraps to 0 and the whole answer is
        // used.
        const std::string database = settings.substr(std::min(settings.find('=') + 1, settings.size()));
        const std::string named(database.substr(0, database.find(';')));
        // A read that failed or named no database leaves this empty, and such a source must not be
        // matched or removed.
        if (!named.empty() && equals_ignoring_case(full_path(named), path))
            configure(DbiConfigureAction::Remove, pdx_local_driver, "DSN=" + source.name);
    }
}

} // namespace

// An empty result can mean no drivers or a failed request. For registering a database both come to
// the same: the local driver is not found.
std::vector<std::string> pdx_installed_drivers()
{
    DbiSessionPtr session = DBI_DUMMYCONNECT(0, "ODBC");
    if (!session)
        return {};
    dbi_call<DBI_REQ_INSTALLED_DRIVERS>(*session);
    if (session->result != DBI_RESULT_INSTALLER_OK)
        return {};
    return dbi_take_answer<DBI_REQ_INSTALLED_DRIVERS>(*session).value_or(std::vector<std::string>());
}

// Unlike the list of drivers, a failed request is kept apart from an empty list. PDX_SYNCPROFILES
// relies on this, since an empty list would make each profile look orphaned.
std::optional<std::vector<DbiDataSource>> pdx_data_sources()
{
    DbiSessionPtr session = DBI_DUMMYCONNECT(0, "ODBC");
    if (!session)
        return std::nullopt;
    dbi_call<DBI_REQ_DATA_SOURCES>(*session);
    if (DBI_ERRORSQL(*session))
        return std::nullopt;
    return dbi_take_answer<DBI_REQ_DATA_SOURCES>(*session).value_or(std::vector<DbiDataSource>());
}

std::optional<std::string> PDX_DONEWDATABASE(
    HWND, SysPainterContext& context, std::string_view file, std::string_view, std::string& error)
{
    const Hourglass hourglass;
    SYS_SET_STATUS_TEXT(&context, dts_module(), dts_creating_database);
    // Creating comes before registering, so a data source is never made for a file that failed.
    // The two results carry different messages, and the status line goes back to idle on failure.
    if (const ToolResult result = create_file(file); result != ToolResult::done) {
        error = dts_text(result == ToolResult::file_failed ? dts_could_not_create_file : dts_create_failed);
        SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
        return std::nullopt;
    }
    SYS_SET_STATUS_TEXT(&context, dts_module(), dts_updating_sources);
    std::optional<std::string> name = register_local_data_source(file);
    if (!name) {
        error = dts_text(dts_could_not_register);
        SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
    }
    return name;
}

bool PDX_DODELETEDATABASE(HWND, SysPainterContext& context, std::string_view file, std::string& error, bool show_status)
{
    const Hourglass hourglass;
    if (show_status)
        SYS_SET_STATUS_TEXT(&context, dts_module(), dts_deleting_database);
    // The file goes first. If it cannot be deleted, its data sources stay registered and still
    // lead to it.
    if (!delete_file(file)) {
        error = dts_text(dts_could_not_delete_file);
        if (show_status)
            SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
        return false;
    }
    // The journal files of a database that was open go with it.
    for (const std::string_view journal : {"-wal", "-shm", "-journal"})
        delete_file(std::string(file) + std::string(journal));
    if (show_status)
        SYS_SET_STATUS_TEXT(&context, dts_module(), dts_updating_sources);
    remove_local_data_sources(file);
    return true;
}

// Compares full paths ignoring case, so a different spelling of the same path still matches. A
// file that does not exist is never the connected one, nor is there a match when the session names
// no database.
bool pdx_is_connected_database(const SysPainterContext& context, std::string_view file)
{
    const DbiSession* session = context.connection.get();
    return session && !session->database.empty() && file_exists(file)
        && equals_ignoring_case(full_path(session->database), full_path(file));
}

} // namespace kv
