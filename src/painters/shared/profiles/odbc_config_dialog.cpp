// The Configure ODBC dialog. It works on a session of the ODBC driver of its own, without a login,
// and only reads the painters' connection to refuse changing the data source that it uses.
#include "dbi/records.h"
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/odbc_setup.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// The state of one run of the dialog. The sources are those of all drivers and are filtered by
// driver when listed. The driver and source strings mirror the two list selections, and empty
// means none; the buttons and requests go by them and not by the lists.
struct OdbcConfiguration {
    SysPainterContext* context;
    DbiSessionPtr session;
    std::vector<DbiDataSource> sources; // each source's driver is its description
    std::string driver;
    std::string source;
};

DialogTemplate configure_dialog()
{
    using namespace dlg;
    // The lists are sorted, so a row number says nothing about a position in sources. That is why
    // the code below finds entries by their text.
    constexpr uint32_t list_style = LBS_SORT | LBS_NOTIFY;
    return {"Configure ODBC",
        with_buttons(
            row({captioned(label("&Installed Drivers:"), list(pdx_id_drivers).with(list_style).width(28).lines(10)),
                captioned(label("Data &Sources for Selected Drivers:"),
                    list(pdx_id_sources).with(list_style).width(28).lines(10))}),
            {default_button(IDOK, "&Done"), button(pdx_id_help, "&Help"), button(pdx_id_create, "&Create..."),
                button(pdx_id_edit_source, "&Edit..."), button(pdx_id_remove, "&Remove...")})};
}

std::string caption()
{
    return dts_text(dts_configure_odbc);
}

// LB_GETCURSEL answers a negative number when no row is selected, which becomes an empty string
// here.
std::string selected_text(HWND dialog, int id)
{
    const HWND list = GetDlgItem(dialog, id);
    const int index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    return index < 0 ? std::string() : list_text(list, index);
}

// Has to follow any change of block.driver or block.source, as nothing else enables or disables
// these buttons.
void update_buttons(HWND dialog, const OdbcConfiguration& block)
{
    enable_dialog_item(dialog, pdx_id_create, !block.driver.empty());
    enable_dialog_item(dialog, pdx_id_edit_source, !block.source.empty());
    enable_dialog_item(dialog, pdx_id_remove, !block.source.empty());
}

// Replaces the stored list only, and an answer that cannot be had leaves it empty. What the dialog
// shows does not change until list_sources runs.
void reload_sources(OdbcConfiguration& block)
{
    dbi_call<DBI_REQ_DATA_SOURCES>(*block.session);
    block.sources = dbi_take_answer<DBI_REQ_DATA_SOURCES>(*block.session).value_or(std::vector<DbiDataSource>());
}

// Emptying the list box also loses its selection, so block.source is cleared with it. Callers then
// need update_buttons to turn Edit and Remove off.
void list_sources(HWND dialog, OdbcConfiguration& block)
{
    const HWND list = GetDlgItem(dialog, pdx_id_sources);
    SendMessage(list, LB_RESETCONTENT);
    block.source.clear();
    for (const DbiDataSource& source : block.sources)
        if (equals_ignoring_case(source.description, block.driver))
            list_add(list, source.name);
}

// The session is gone once OK or Cancel has ended the dialog, and a button may still be pressed before the
// dialog goes: while a box that another window owns is open, say.
bool configure(HWND dialog, OdbcConfiguration& block, DbiConfigureAction action, std::string attributes)
{
    if (!block.session)
        return false;
    // Here the request carries the dialog's window and does not set without_dialog, unlike the
    // function of the same name in local_database.cpp. True means that the installer reported
    // success.
    dbi_call<DBI_REQ_CONFIGURE_DATA_SOURCE>(
        *block.session, DbiConfigureRequest{dialog, action, block.driver, std::move(attributes)});
    return block.session->result == DBI_RESULT_INSTALLER_OK;
}

// The first source of the driver that the list does not show yet is the one just made.
void add_new_source_profile(HWND dialog, OdbcConfiguration& block)
{
    // Works by comparing the reloaded sources with the rows still on screen, so the list must not
    // be refilled beforehand. If it shows "Payroll" and "Stock" and the reload brings "Orders" as
    // well, "Orders" is added and given a default profile.
    const HWND list = GetDlgItem(dialog, pdx_id_sources);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (const DbiDataSource& source : block.sources) {
        if (!equals_ignoring_case(source.description, block.driver))
            continue;
        bool listed = false;
        for (int index = 0; index < count && !listed; ++index)
            listed = list_text(list, index) == source.name;
        if (listed)
            continue;
        list_add(list, source.name);
        if (const std::optional<std::string> dbparm = pdx_data_source_dbparm(source.name)) {
            std::string error;
            PDX_DEFAULTPROFILESETUP(source.name, error, *dbparm);
        }
        return;
    }
}

// The connection counts as ODBC when its DBMS begins with "ODB". Without the connection, or with
// another DBMS, no source is held in use.
bool is_signed_on_source(const OdbcConfiguration& block)
{
    const DbiSession* connection = block.context->connection.get();
    return connection && connection->dbms.starts_with("ODB") && connection->data_source == block.source;
}

// True when the selected source may be changed; otherwise says why.
bool may_change_source(HWND dialog, const OdbcConfiguration& block)
{
    // An empty selection is ruled out first, so it is never compared with a connection whose data
    // source is empty too. Zero stands for no objection.
    const int message = block.source.empty() ? dts_select_source
        : is_signed_on_source(block)         ? dts_source_signed_on
                                             : 0;
    if (message == 0)
        return true;
    dts_stop(dialog, message, caption());
    focus_dialog_item(dialog, pdx_id_sources);
    return false;
}

// Fills the dialog, or shows why it cannot and returns false. The session has to come first, as
// both requests run on it, and the sources must be loaded before list_sources can filter them.
bool start(HWND dialog, OdbcConfiguration& block)
{
    block.session = DBI_DUMMYCONNECT(0, "ODBC");
    if (!block.session) {
        dts_stop(dialog, dts_no_odbc, caption());
        return false;
    }
    dbi_call<DBI_REQ_INSTALLED_DRIVERS>(*block.session);
    if (block.session->result != DBI_RESULT_INSTALLER_OK) {
        dts_stop(dialog, dts_drivers_failed, caption());
        return false;
    }
    const HWND drivers = GetDlgItem(dialog, pdx_id_drivers);
    for (const std::string& driver :
        dbi_take_answer<DBI_REQ_INSTALLED_DRIVERS>(*block.session).value_or(std::vector<std::string>()))
        list_add(drivers, driver);
    reload_sources(block);
    if (SendMessage(drivers, LB_GETCOUNT) > 0) {
        // Setting a selection from code sends no LBN_SELCHANGE, so driver and source are filled in
        // by hand. The driver is read back from row 0, because sorting may have put another one
        // there than the first answered. If it has no sources, block.source ends up empty.
        SendMessage(drivers, LB_SETCURSEL, 0);
        block.driver = list_text(drivers, 0);
        list_sources(dialog, block);
        SendDlgItemMessage(dialog, pdx_id_sources, LB_SETCURSEL, 0);
        block.source = selected_text(dialog, pdx_id_sources);
    }
    return true;
}

void on_create(HWND dialog, OdbcConfiguration& block)
{
    if (block.driver.empty()) {
        dts_stop(dialog, dts_select_driver, caption());
        focus_dialog_item(dialog, pdx_id_drivers);
        return;
    }
    // The name of the new source is not known in advance. So the sources are only reloaded here,
    // without list_sources, and add_new_source_profile finds the new one by what the list lacks.
    if (configure(dialog, block, DbiConfigureAction::Add, "")) {
        reload_sources(block);
        add_new_source_profile(dialog, block);
    }
    update_buttons(dialog, block);
    focus_dialog_item(dialog, IDOK);
}

void on_edit(HWND dialog, OdbcConfiguration& block)
{
    if (!may_change_source(dialog, block))
        return;
    // The source may come back changed, so the list is built again. This drops the selection and
    // disables Edit, the button just pressed, which is why the focus then moves to Done.
    if (configure(dialog, block, DbiConfigureAction::Configure, "DSN=" + block.source)) {
        reload_sources(block);
        list_sources(dialog, block);
    }
    update_buttons(dialog, block);
    focus_dialog_item(dialog, IDOK);
}

void on_remove(HWND dialog, OdbcConfiguration& block)
{
    if (!may_change_source(dialog, block))
        return;
    const std::string question = dts_text(dts_ok_to_delete) + block.source + "?";
    // Cancel is the default button, so pressing Enter by reflex deletes nothing.
    if (MessageBox(dialog, question, caption(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) {
        focus_dialog_item(dialog, IDOK);
        return;
    }
    const HCURSOR cursor = SetCursor(LoadCursor({}, IDC_WAIT));
    if (configure(dialog, block, DbiConfigureAction::Remove, "DSN=" + block.source)) {
        reload_sources(block);
        list_sources(dialog, block);
        // With the source gone, profiles that depended on it can be dropped. It asks the driver
        // manager again on a session of its own and does not use block.sources.
        PDX_SYNCPROFILES(*block.context);
    }
    update_buttons(dialog, block);
    focus_dialog_item(dialog, IDOK);
    SetCursor(cursor);
}

LRESULT PDX_CODBCPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& block = *reinterpret_cast<OdbcConfiguration*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        if (!start(dialog, block)) {
            // The dialog is still being set up, so closing is posted and handled once messages are
            // taken again. It goes through the IDOK case, which also gives up a session that start
            // may have opened.
            PostMessage(dialog, WM_COMMAND, IDOK);
            return true;
        }
        update_buttons(dialog, block);
        SYS_INIT_DIALOG(block.context, dialog);
        focus_dialog_item(dialog, pdx_id_drivers);
        // False tells the dialog manager to leave the focus where it was just put.
        return false;
    }
    if (message != WM_COMMAND)
        return false;
    switch (wParam) {
    case pdx_id_drivers:
        if (HIWORD(lParam) == LBN_SELCHANGE) {
            const std::string driver = selected_text(dialog, pdx_id_drivers);
            // Choosing the same driver again keeps the source list and the selected source. A
            // different driver refills the list and clears the source.
            if (driver != block.driver) {
                block.driver = driver;
                list_sources(dialog, block);
            }
            update_buttons(dialog, block);
        }
        return true;
    case pdx_id_sources:
        if (HIWORD(lParam) == LBN_SELCHANGE) {
            block.source = selected_text(dialog, pdx_id_sources);
            update_buttons(dialog, block);
        }
        return true;
    case pdx_id_create:
        on_create(dialog, block);
        return true;
    case pdx_id_edit_source:
        on_edit(dialog, block);
        return true;
    case pdx_id_remove:
        on_remove(dialog, block);
        return true;
    case IDOK:
    case IDCANCEL:
        // Changes take effect as they are made, so there is nothing for Cancel to undo and both
        // ways end alike. After the reset, configure sees the null session and refuses further
        // requests.
        block.session.reset();
        EndDialog(dialog, 1);
        return true;
    case pdx_id_help:
        KV_HelpForDialog(block.context, dts_module(), dts_help_odbc);
        return true;
    }
    return false;
}

} // namespace

int PDX_DOCONFIGODBCDLG(SysPainterContext& context, HWND owner)
{
    // The dialog is modal, so this local outlives every use of the pointer passed to it.
    OdbcConfiguration block{&context, nullptr, {}, {}, {}};
    return KVC_DIALOGBOXPARAM(configure_dialog(), owner, PDX_CODBCPROC, reinterpret_cast<LPARAM>(&block));
}

// Drops local profiles whose data source no longer exists. Nothing happens without a current
// connection or without local profiles.
void PDX_SYNCPROFILES(SysPainterContext& context)
{
    if (!context.connection || pdx_get_local_profiles().empty())
        return;
    // A list that could not be had is no reason to drop anything.
    const std::optional<std::vector<DbiDataSource>> sources = pdx_data_sources();
    if (!sources)
        return;
    std::vector<std::string> names;
    for (const DbiDataSource& source : *sources)
        names.push_back(source.name);
    pdx_drop_orphaned_profiles(names);
}

} // namespace kv
