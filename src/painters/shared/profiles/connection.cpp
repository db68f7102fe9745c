// Signing the painters on and off. The count changes only here: a replacement takes one off for the
// old connection and adds one for the new, so it leaves the count as it was, also when the attempt
// failed and the old connection was reopened.
#include "painters/shared/profiles/connection.h"

#include "dbi/session.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"

namespace kv {
namespace {

constexpr std::string_view key_read_only = "ReadOnly";
constexpr std::string_view key_no_catalog = "NoCatalog";
constexpr std::string_view key_stay_connected = "StayConnected";

bool names_a_profile(std::optional<std::string_view> profile)
{
    return profile && !profile->empty() && profile->front() != ' ';
}

bool same_driver(std::string_view a, std::string_view b)
{
    return equals_ignoring_case(a.substr(0, 3), b.substr(0, 3));
}

bool driver_loads(std::string_view dbms)
{
    const HINSTANCE library = LoadLibrary(DBI_LIBRARYNAME(dbms));
    if (!library)
        return false;
    FreeLibrary(library);
    return true;
}

std::string cut(std::string_view text, std::size_t limit)
{
    return std::string(text.substr(0, limit));
}

// What the connection was opened with, to open it again.
PdxProfileRecord values_of(const DbiSession& session)
{
    return {cut(session.dbms, pdx_value_limit), cut(session.database, pdx_value_limit),
        cut(session.userid, pdx_value_limit), cut(session.dbpass, pdx_value_limit),
        cut(session.logpass, pdx_value_limit), cut(session.servername, pdx_value_limit),
        cut(session.logid, pdx_value_limit), cut(session.lock, pdx_value_limit), cut(session.dbparm, pdx_dbparm_limit),
        false};
}

bool same_database(const PdxProfileRecord& a, const PdxProfileRecord& b)
{
    return a.dbms == b.dbms && a.servername == b.servername && a.database == b.database && a.logid == b.logid
        && a.userid == b.userid && a.dbparm == b.dbparm;
}

DbiLoginBlock login_from(const PdxProfileRecord& record, std::string_view caption, HWND owner, bool prompt)
{
    DbiLoginBlock login;
    login.dbms = record.dbms;
    login.servername = record.servername;
    login.logid = record.logid;
    login.logpass = record.log_password;
    login.database = record.database;
    login.userid = record.userid;
    login.dbpass = record.database_password;
    login.lock = record.lock;
    login.dbparm = record.dbparm;
    login.caption = caption;
    login.parent = owner;
    login.connect_mode = prompt ? DBI_CONNECT_MODE_PROMPT : 0;
    login.read_only = pdx_profile_int(PdxProfileFile::local, pdx_database_section, key_read_only, 0) != 0;
    login.no_catalog = pdx_profile_int(PdxProfileFile::local, pdx_database_section, key_no_catalog, 0) != 0;
    return login;
}

// The passwords are written only when they were given, never those typed into the driver's prompt.
void write_back(const DbiSession& session, std::string_view section, bool passwords_given[2])
{
    const auto set = [&](std::string_view key, std::string_view value) { pdx_set_profile_string(section, key, value); };
    set("DBMS", session.dbms);
    set("Database", session.database);
    set("UserId", session.userid);
    if (passwords_given[0])
        set("DatabasePassword", pdx_stored_secret(session.dbpass));
    if (passwords_given[1])
        set("LogPassword", pdx_stored_secret(session.logpass));
    set("ServerName", session.servername);
    set("LogId", session.logid);
    set("DbParm", pdx_dbparm_has_password(session.dbparm) ? pdx_stored_secret(session.dbparm) : session.dbparm);
}

struct StatusReport {
    PdxSignonStatus* status;
    bool report(PdxSignonStatus value) const
    {
        if (status)
            *status = value;
        return value == PdxSignonStatus::connected;
    }
};

// A first start: section Database names no DBMS and there is no profile to offer instead.
bool nothing_to_connect_with(const SysPainterContext& context)
{
    return !context.connection && pdx_profile_string(PdxProfileFile::local, pdx_database_section, "DBMS").empty()
        && PDX_GETDBMSPROFILEHISTORY().empty();
}

} // namespace

int pdx_status_message(PdxSignonStatus status)
{
    switch (status) {
    case PdxSignonStatus::no_dbms:
        return dts_no_dbms;
    case PdxSignonStatus::no_interface:
        return dts_could_not_load_interface;
    case PdxSignonStatus::bad_profile:
        return dts_could_not_use_profile;
    default:
        return dts_could_not_connect;
    }
}

namespace {

// Whether a sign-on may ask the user: for the DBMS when none is set, through the driver's prompt, or
// with a box of the driver's message when the connect fails.
enum class Asking : std::int8_t { allowed, nothing };

bool sign_on(SysPainterContext& context, std::string_view caption, HWND owner, std::optional<std::string_view> profile,
    PdxSignonStatus* status, bool save, bool prompt, Asking asking)
{
    const StatusReport outcome{status};
    outcome.report(PdxSignonStatus::connected);
    DbiSessionPtr& current = context.connection;
    std::int32_t& uses = context.connection_uses;
    const bool with_profile = names_a_profile(profile);
    // A connection found lost is made anew from section Database, for whoever signs on next.
    const bool lost = current && dbi_connection_lost(*current);
    if (current && !with_profile && !prompt && !lost) {
        ++uses;
        return true;
    }

    const std::string name = with_profile ? std::string(*profile) : std::string();
    PdxProfileRecord record;
    bool local_profile = false;
    if (with_profile) {
        pdx_load_profile_into_database(name);
        local_profile = pdx_read_profile(record, pdx_profile_section(name)) == PdxProfileFile::local;
    } else {
        pdx_read_profile(record, pdx_database_section);
    }
    bool passwords_given[2] = {!record.database_password.empty(), !record.log_password.empty()};

    if ((prompt || record.dbms.empty()) && asking == Asking::nothing)
        return outcome.report(PdxSignonStatus::no_dbms);
    if (prompt || record.dbms.empty()) {
        record.dbms = pdx_profile_string(PdxProfileFile::local, "DATABASE", "DBMS");
        if (!PDX_DBMSDLG(context, owner, record.dbms, caption) || record.dbms.empty())
            return outcome.report(PdxSignonStatus::no_dbms);
    }
    if (!driver_loads(record.dbms))
        return outcome.report(PdxSignonStatus::no_interface);
    if (prompt) {
        record = PdxProfileRecord{.dbms = record.dbms};
        passwords_given[0] = passwords_given[1] = false;
    }
    DbiLoginBlock login = login_from(record, caption, owner, asking == Asking::allowed && (prompt || record.prompt));
    login.quiet = asking == Asking::nothing;

    SYS_SEND_FRAME_MESSAGE(context, sysm_connection_changing, 0);
    std::optional<PdxProfileRecord> closed;
    if (current && same_driver(current->dbms, record.dbms)) {
        closed = values_of(*current);
        --uses;
        DBI_DISCONNECT(std::move(current));
    }

    const HCURSOR cursor = SetCursor(LoadCursor({}, IDC_WAIT));
    SYS_SET_STATUS_TEXT(&context, dts_module(), dts_connecting);
    DbiSessionPtr session = DBI_DIALOGCONNECT(login, 0);
    const auto finish = [&] {
        SetCursor(cursor);
        SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
    };

    if (session->result != DBI_RESULT_OK) {
        if (!session->errtext.empty() && asking == Asking::allowed)
            MessageBox(owner, session->errtext, caption, MB_OK | MB_ICONHAND);
        // A prompt for the source that the user cancelled, or that had none to offer, tried no connect:
        // the profile keeps naming the connection there was, which is opened again.
        const bool tried = !session->source_declined;
        DBI_TERMINATESQL(std::move(session));
        outcome.report(PdxSignonStatus::connect_failed);
        if (closed) {
            DbiSessionPtr reopened = DBI_DIALOGCONNECT(login_from(*closed, caption, owner, false), 0);
            if (reopened->result == DBI_RESULT_OK) {
                current = std::move(reopened);
                ++uses;
            } else {
                DBI_TERMINATESQL(std::move(reopened));
            }
        }
        if (!current)
            uses = 0;
        if (tried)
            pdx_set_current_profile("");
        // The sheets let go of the connection at 1049, and take the one that is left again at 1028.
        if (current)
            SYS_SEND_FRAME_MESSAGE(context, sysm_connection_changed, sys_connection_reopened);
        finish();
        return false;
    }

    if (with_profile) {
        pdx_set_current_profile(name);
        if (!pdx_is_shared_name(name))
            pdx_promote_profile(name, PdxNameList::profiles);
        pdx_promote_profile(name, PdxNameList::history);
    } else if (prompt) {
        pdx_set_current_profile("");
    }
    if (current) {
        --uses;
        DBI_DISCONNECT(std::move(current));
    }
    // The sheets that held the lost connection hold the new one, besides this sign-on. Made anew on the database it
    // was on, it is the connection there was, open again: the sheets keep what they show of that database.
    uses = std::max(uses, 0) + 1 + (lost ? 1 : 0);
    const bool same_again = lost && closed && same_database(*closed, values_of(*session));
    current = std::move(session);
    SYS_SEND_FRAME_MESSAGE(context, sysm_connection_changed, same_again ? sys_connection_reopened : 0);

    const bool into_profile = with_profile && save && local_profile;
    if (current) {
        write_back(*current, into_profile ? pdx_profile_section(name) : std::string("DATABASE"), passwords_given);
        dbi_call<DBI_REQ_FILL_USERID>(*current);
    }
    finish();
    return true;
}

} // namespace

bool PDX_PROFILESIGNON(SysPainterContext& context, std::string_view caption, HWND owner,
    std::optional<std::string_view> profile, PdxSignonStatus* status, bool save, bool prompt)
{
    return sign_on(context, caption, owner, profile, status, save, prompt, Asking::allowed);
}

bool pdx_quiet_signon(SysPainterContext& context)
{
    return sign_on(context, {}, {}, std::nullopt, nullptr, false, false, Asking::nothing);
}

bool PDX_SIGNON(SysPainterContext& context, std::string_view caption, HWND owner, PdxSignonMode mode)
{
    PdxSignonStatus status = PdxSignonStatus::connected;
    // Connecting with what is not there would only fail, and then say twice over that it did, before the
    // user is asked for the database anyway; so the user is asked at once, and the driver says why when
    // there is nothing to choose.
    if (mode == PdxSignonMode::current_settings && nothing_to_connect_with(context) && !PDX_GETVENDORSLIST().empty())
        return PDX_PROFILESIGNON(context, caption, owner, std::nullopt, &status, false, true);
    if (PDX_PROFILESIGNON(context, caption, owner, std::nullopt, &status, false, mode == PdxSignonMode::prompt))
        return true;
    const int message = status == PdxSignonStatus::no_interface || status == PdxSignonStatus::bad_profile
        ? pdx_status_message(status)
        : dts_could_not_connect;
    dts_stop(owner, message, caption);
    if (!PDX_GETDBMSPROFILEHISTORY().empty()) {
        PDX_PROFILESETUP(context, caption, owner, std::nullopt);
        return context.connection != nullptr;
    }
    if (!PDX_GETVENDORSLIST().empty())
        return PDX_PROFILESIGNON(context, caption, owner, std::nullopt, &status, false, true);
    return false;
}

bool pdx_renew_if_lost(SysPainterContext& context, std::string_view caption, HWND owner)
{
    if (!context.connection || !dbi_connection_lost(*context.connection))
        return context.connection != nullptr;
    if (!PDX_PROFILESIGNON(context, caption, owner, std::nullopt, nullptr, false, false))
        return false;
    --context.connection_uses; // the connection is renewed, not signed on to once more
    return true;
}

void PDX_SIGNOFF(SysPainterContext& context)
{
    DbiSessionPtr& current = context.connection;
    std::int32_t& uses = context.connection_uses;
    if (current && uses > 1) {
        --uses;
        return;
    }
    const std::string stay = pdx_profile_string(PdxProfileFile::local, pdx_database_section, key_stay_connected, "1");
    if (current && uses == 1 && stay.starts_with('0')) {
        DBI_DISCONNECT(std::move(current));
        uses = 0;
    }
}

} // namespace kv
