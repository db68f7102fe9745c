// The data sources and drivers that the driver manager knows, and the dialog that picks a source.
// None of this needs a connection.
#include "dbi/dialogs.h"
#include "odbc/block.h"
#include "odbc/handlers.h"
#include "odbc/user_sources.h"
#include "platform/controls/combo_box.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {
namespace {

// Asks the ODBC driver manager for its data sources and drivers, and lets the user pick a source.
// One loop fetches both kinds of list. The dialog works on a SourceChoice that
// odb_data_source_dialog holds on its stack, which brings the preset name in and carries the
// picked one out. The result goes back as the request's answer, and a cancelled dialog leaves no
// answer, which prompted_connect_string in connect.cpp relies on.
constexpr int id_prompt = 103;
constexpr int id_sources = 6002;
constexpr SQLSMALLINT text_buffer_size = 1024;

// SQLDataSources and SQLDrivers list a name and a text about it alike.
std::vector<DbiDataSource> list_with(decltype(&SQLDataSources) function)
{
    const std::shared_ptr<OdbEnvironment> environment = OdbEnvironment::acquire();
    const OdbUserSourcesLook look;
    std::vector<DbiDataSource> listed;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        SQLCHAR name[text_buffer_size] = {};
        SQLCHAR about[text_buffer_size] = {};
        SQLSMALLINT length = 0;
        // Both lengths go into one variable because neither is used: the texts are read from the
        // zeroed buffers.
        const SQLRETURN code = function(
            environment->handle(), direction, name, text_buffer_size, &length, about, text_buffer_size, &length);
        // This is the normal end of the loop, and on the first call it means an empty list.
        if (code == SQL_NO_DATA_FOUND)
            return listed;
        if (!SQL_SUCCEEDED(code))
            throw odb_error(code, environment->handle(), SQL_NULL_HDBC, SQL_NULL_HSTMT);
        listed.push_back({odb_text_from(name), odb_text_from(about)});
    }
}

struct SourceChoice {
    std::vector<DbiDataSource> sources;
    std::string name;
};

DialogTemplate source_dialog()
{
    using namespace dlg;
    return {"Data Sources",
        with_buttons(captioned(label("&Select Data Source").named(id_prompt), drop_list(id_sources).width(32)),
            {ok(), cancel()})};
}

void offer_sources(HWND dialog, const SourceChoice& choice)
{
    for (const DbiDataSource& source : choice.sources)
        combo_add(GetDlgItem(dialog, id_sources), source.name);
    const auto preset = std::ranges::find_if(
        choice.sources, [&](const DbiDataSource& source) { return equals_ignoring_case(source.name, choice.name); });
    // The position in sources serves as the position in the drop list, so the list must keep the
    // order in which names were added. Without a match the first source is selected.
    SendDlgItemMessage(dialog, id_sources, CB_SETCURSEL,
        preset == choice.sources.end() ? 0 : static_cast<WPARAM>(preset - choice.sources.begin()));
    DBI_DIALOGBOXCENTER(dialog);
}

LRESULT ODBC_DATASOURCEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    auto* choice = reinterpret_cast<SourceChoice*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        offer_sources(dialog, *choice);
        return true;
    }
    if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL))
        return false;
    // The name is stored on Cancel too, but odb_data_source_dialog reads it only after OK.
    choice->name = GetDlgItemText(dialog, id_sources);
    // The comparison gives 1 for OK, which equals IDOK, and 0 for Cancel.
    EndDialog(dialog, wParam == IDOK);
    return true;
}

} // namespace

void odb_list_data_sources(DbiSession& session)
{
    // With no sources the request stays unanswered, whereas odb_installed_drivers answers even
    // with an empty list.
    if (std::vector<DbiDataSource> sources = list_with(SQLDataSources); !sources.empty())
        dbi_answer<DBI_REQ_DATA_SOURCES>(session, std::move(sources));
}

void odb_installed_drivers(DbiSession& session)
{
    std::vector<std::string> names;
    for (DbiDataSource& driver : list_with(SQLDrivers))
        names.push_back(std::move(driver.name));
    dbi_answer<DBI_REQ_INSTALLED_DRIVERS>(session, std::move(names));
    session.result = DBI_RESULT_INSTALLER_OK;
}

void odb_data_source_dialog(DbiSession& session)
{
    SourceChoice choice{list_with(SQLDataSources), session.data_source};
    session.errtext.clear();
    if (choice.sources.empty())
        odb_throw(odb_text::no_data_sources, SQL_NO_DATA_FOUND);
    // A single source is taken without showing the dialog.
    if (choice.sources.size() == 1)
        dbi_answer<DBI_REQ_DATA_SOURCE_DIALOG>(session, choice.sources.front().name);
    else if (DBI_KVC_DIALOGBOXPARAM(
                 source_dialog(), GetActiveWindow(), ODBC_DATASOURCEPROC, reinterpret_cast<LPARAM>(&choice))
        == IDOK)
        dbi_answer<DBI_REQ_DATA_SOURCE_DIALOG>(session, choice.name);
}

} // namespace kv
