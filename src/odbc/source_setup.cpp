// Adding, changing and removing a data source. The ODBC drivers of this platform have no setup dialogs,
// so this one stands in; the profile lists the settings that it asks for. It never stores a password.
#include "dbi/dialogs.h"
#include "odbc/connect_string.h"
#include "odbc/handlers.h"
#include "odbc/profile.h"
#include "odbc/user_sources.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog_template.h"

#include <algorithm>
#include <odbcinst.h>

namespace kv {
namespace {

// A configure request enters at odb_configure_data_source, which makes one semicolon-separated
// list of its attributes and answers a read from the stored values. For the other actions it
// builds a Setup, the state that the rest works on, from the attributes, the profile and what is
// stored. A removal uses its name alone; the dialog and the silent path both end in store(), which
// checks the name, registers a new source and then writes its settings. The Setup stays on the
// entry's stack while the dialog edits it through a pointer.
constexpr char sources_file[] = "odbc.ini";
constexpr std::string_view setup_section = "KVSETUP";
constexpr std::string_view dialog_caption = "Data Source Setup";
constexpr std::string_view invalid_name =
    "A data source needs a name without any of these characters: [ ] { } ( ) , ; ? * = ! @ \\";
constexpr std::string_view name_in_use = "There is already a data source of that name.";
constexpr std::string_view not_written = "The data source could not be written.";

constexpr int id_name = 100;
// Controls are numbered by position in Setup::settings: the first setting has id 101, the third
// 103. Building, filling and reading the dialog each count this way, so the list must keep its
// order and length while the dialog is open.
constexpr int id_first_setting = 101;
constexpr int field_width = 36;
// Counts the terminating zero, so a value read back has at most 1023 bytes of UTF-8.
constexpr int max_setting = 1024;

struct Setup {
    bool is_new = false;
    std::string driver;
    std::string name;
    std::vector<OdbConnectPair> settings;
};

// An empty value goes out as an empty string; a null pointer would have the installer delete the
// key.
bool store_setting(std::string_view source, const OdbConnectPair& setting)
{
    const std::string value = to_utf8(setting.value);
    return SQLWritePrivateProfileString(
        to_utf8(source).c_str(), to_utf8(setting.key).c_str(), value.c_str(), sources_file);
}

Setup initial_setup(const DbiConfigureRequest& request, std::string_view attributes)
{
    Setup setup{
        request.action == DbiConfigureAction::Add, request.driver, odb_connect_key_value(attributes, "DSN"), {}};
    const std::string own_settings = odb_profile_string(setup_section, request.driver);
    setup.settings = odb_connect_pairs(
        "Description=;" + (own_settings.empty() ? odb_profile_string(setup_section, "Default") : own_settings));
    // An attribute that is not empty wins. Otherwise an existing source takes its stored value,
    // even an empty one, and a new source keeps the profile's. With Port=5432 in the profile and
    // no Port given, a new source starts at 5432.
    for (OdbConnectPair& setting : setup.settings) {
        if (std::string given = odb_connect_key_value(attributes, setting.key); !given.empty())
            setting.value = std::move(given);
        else if (!setup.is_new)
            setting.value = odb_source_setting(setup.name, setting.key);
    }
    return setup;
}

DialogTemplate setup_dialog(const Setup& setup)
{
    using namespace dlg;
    const DialogItem name = edit(id_name).width(field_width);
    std::vector<Items> rows = {{label("Driver:"), output(no_control_id, setup.driver)},
        {label("&Name:"), setup.is_new ? name : name.disabled()}};
    int id = id_first_setting;
    for (const OdbConnectPair& setting : setup.settings)
        rows.push_back({label(setting.key + ':'), edit(id++).width(field_width)});
    return {std::string(dialog_caption), with_buttons(grid(std::move(rows)), {ok(), cancel()})};
}

// Why the data source could not be stored; empty when it was.
std::string_view store(const Setup& setup)
{
    const std::string name = to_utf8(setup.name);
    if (name.empty() || !SQLValidDSN(name.c_str()))
        return invalid_name;
    // A source counts as existing when it has a Driver entry.
    if (setup.is_new && !odb_source_setting(setup.name, "Driver").empty())
        return name_in_use;
    // Registering replaces whatever the installer holds under that name, so it is done for a new
    // source only, and before the settings are written.
    if (setup.is_new && !SQLWriteDSNToIni(name.c_str(), to_utf8(setup.driver).c_str()))
        return not_written;
    const bool stored = std::ranges::all_of(
        setup.settings, [&](const OdbConnectPair& setting) { return store_setting(setup.name, setting); });
    return stored ? "" : not_written;
}

void show_setup(HWND dialog, const Setup& setup)
{
    SetDlgItemText(dialog, id_name, setup.name);
    int id = id_first_setting;
    for (const OdbConnectPair& setting : setup.settings)
        SetDlgItemText(dialog, id++, setting.value);
}

void accept_setup(HWND dialog, Setup& setup)
{
    setup.name = trim(GetDlgItemText(dialog, id_name));
    int id = id_first_setting;
    for (OdbConnectPair& setting : setup.settings)
        setting.value = trim(GetDlgItemText(dialog, id++));
    // After a problem the dialog stays open with the fields as typed, so that the user can correct
    // them and press OK again.
    if (const std::string_view problem = store(setup); !problem.empty())
        MessageBox(dialog, problem, dialog_caption, MB_ICONEXCLAMATION);
    else
        EndDialog(dialog, IDOK);
}

LRESULT setup_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    auto* setup = reinterpret_cast<Setup*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG)
        show_setup(dialog, *setup);
    else if (message == WM_COMMAND && wParam == IDOK)
        accept_setup(dialog, *setup);
    else if (message == WM_COMMAND && wParam == IDCANCEL)
        EndDialog(dialog, 0);
    else
        return false;
    return true;
}

// The values stored for the keys that the attributes name, other than the name itself.
std::string stored_settings(std::string_view attributes)
{
    const std::string name = odb_connect_key_value(attributes, "DSN");
    std::string settings;
    // Only the keys matter here, not the values given with them: "DSN=a;Port=1" yields
    // "Port=5432;" when 5432 is stored.
    for (const OdbConnectPair& pair : odb_connect_pairs(attributes))
        if (!equals_ignoring_case(pair.key, "DSN"))
            settings += pair.key + '=' + odb_source_setting(name, pair.key) + ';';
    return settings;
}

// Without the dialog, the settings are those the attributes give, each stored as it stands.
bool store_as_given(Setup& setup, std::string_view attributes)
{
    // The Setup already holds the values given for the profile's keys; this appends the others.
    // The check sees pairs appended earlier, so a repeated new key keeps its first value.
    for (const OdbConnectPair& pair : odb_connect_pairs(attributes))
        if (!equals_ignoring_case(pair.key, "DSN") && std::ranges::none_of(setup.settings, [&](const auto& setting) {
                return equals_ignoring_case(setting.key, pair.key);
            }))
            setup.settings.push_back(pair);
    return store(setup).empty();
}

} // namespace

std::string odb_source_setting(std::string_view source, std::string_view key)
{
    // A missing key and an empty value both come back as an empty string.
    char value[max_setting] = {};
    const OdbUserSourcesLook look;
    SQLGetPrivateProfileString(to_utf8(source).c_str(), to_utf8(key).c_str(), "", value, sizeof value, sources_file);
    return from_utf8(value);
}

void odb_configure_data_source(DbiSession& session)
{
    const DbiConfigureRequest request = odb_arguments<DBI_REQ_CONFIGURE_DATA_SOURCE>(session);
    std::string attributes = request.attributes;
    // Turns "DSN=a", zero byte, "Port=1" into "DSN=a;Port=1", and must precede the first parse of
    // the list.
    std::ranges::replace(attributes, '\0', ';');
    if (request.action == DbiConfigureAction::Read) {
        dbi_answer<DBI_REQ_CONFIGURE_DATA_SOURCE>(session, stored_settings(attributes));
        session.result = DBI_RESULT_INSTALLER_OK;
        return;
    }
    Setup setup = initial_setup(request, attributes);

    bool done = false;
    if (request.action == DbiConfigureAction::Remove) {
        const OdbUserSourcesLook look;
        done = SQLRemoveDSNFromIni(to_utf8(setup.name).c_str());
    } else if (request.without_dialog) {
        done = store_as_given(setup, attributes);
    } else {
        done = DBI_KVC_DIALOGBOXPARAM(
                   setup_dialog(setup), request.parent, setup_procedure, reinterpret_cast<LPARAM>(&setup))
            == IDOK;
    }
    // A cancelled dialog gives the same result as a failure.
    session.result = done ? DBI_RESULT_INSTALLER_OK : 0;
}

} // namespace kv
