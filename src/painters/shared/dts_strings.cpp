/*
 * Pairs each string id with its text and makes the table available as a module. The first call of
 * dts_module registers the table, and later calls return the same handle. dts_text loads a text
 * through that handle, and dts_stop shows one in a message box, so neither needs any set-up call
 * beforehand.
 */
#include "painters/shared/dts_strings.h"

#include "platform/kernel/module.h"
#include "platform/user/message_box.h"

namespace kv {
namespace {

// A new id in the header needs a row here to have a text. The rows do not run in id order. The
// pattern errors take the base plus 1 to 7, that is 6454 to 6460; the base 6453 itself has no row,
// so an answer of 0 has no message. Texts are kept exactly, trailing spaces included: "OK to
// delete " ends in one so that a name put after it stays apart. "Edit Style for %s" is a format
// whose %s the caller has to fill.
constexpr StringResource strings[] = {
    {dts_could_not_create_profile, "Could not create profile"},
    {dts_connecting, "Connecting to database..."},
    {dts_no_dbms, "Please Specify The DBMS Vendor Name."},
    {dts_could_not_load_interface, "Could Not Load Interface for Specified Database"},
    {dts_could_not_use_profile, "Could Not Use Specified Profile Name"},
    {dts_could_not_connect, "Could Not Connect To Database"},
    {dts_specify_profile_name, "Please Specify The Profile Name."},
    {dts_profile_exists, "Profile already exists. Please use a different name."},
    {dts_shared_read_only, "Shared Database profile is read-only.\r\nSave copy of profile to Local machine?"},
    {dts_cannot_delete_shared, "Cannot delete shared Database profile"},
    {dts_shared_suffix_refused, "Profile Name cannot end with the '(Shared)' keyword"},
    {dts_need_vendors, "Need valid vendors names in order to continue"},
    {dts_edit_styles_title, "Edit Styles"},
    {dts_edit_style_for, "Edit Style for %s"},
    {dts_pattern_errors + 1, "Pattern length is too small"},
    {dts_pattern_errors + 2, "Unterminated class i.e. [ but no ] "},
    {dts_pattern_errors + 3, "Class too large ( > 256)"},
    {dts_pattern_errors + 4, "Empty class i.e. []"},
    {dts_pattern_errors + 5, "Illegal wildcard expression"},
    {dts_pattern_errors + 6, "Unknown ':' type"},
    {dts_pattern_errors + 7, "No ':' type"},
    {dts_input_valid, "Input is valid"},
    {dts_input_invalid, "Input is invalid"},
    {dts_unsupported_type, "Unsupported data type"},
    {dts_configure_odbc, "Configure ODBC"},
    {dts_no_odbc, "Unable to load Miradel ODBC DLL"},
    {dts_drivers_failed, "SQLGetInstalledDrivers call failed"},
    {dts_select_driver, "Select an ODBC driver for your new datasource"},
    {dts_select_source, "Select a datasource to modify"},
    {dts_source_signed_on, "You can't modify the datasource that you are signed on to"},
    {dts_ok_to_delete, "OK to delete "},
    {dts_creating_database, "Creating database. . ."},
    {dts_updating_sources, "Updating odbc.ini file. . ."},
    {dts_create_failed, "Create database failed"},
    {dts_could_not_create_file, "Could not create database file"},
    {dts_could_not_register, "Could not update odbc.ini file"},
    {dts_deleting_database, "Deleting database. . ."},
    {dts_could_not_delete_file, "Could not delete file"},
    {dts_delete_failed, "Delete database failed"},
    {dts_name_refused, "A name may not hold ']', ';' or a line break."},
    {dts_delete_style_failed, "Delete failed for edit style "},
    {dts_select_style, "Select an Edit Style name"},
    {dts_help_profiles, "database, selecting profiles"},
    {dts_help_profile_setup, "database, editing profiles"},
    {dts_help_edit_styles, "database, edit style maintenance"},
    {dts_help_dbms, "database, selecting a database manager"},
    {dts_help_pattern, "database, defining column validation rules"},
    {dts_help_odbc, "ODBC, configuring"},
    {dts_help_select_tables, "select tables"},
    {dts_help_workspace_tables, "database, selecting tables"},
};

} // namespace

HINSTANCE dts_module()
{
    // A static local is initialized once, on the first call, even when threads race for it. Code
    // that runs during start-up can therefore call this without depending on the order in which
    // files are initialized. The table is a constant with static lifetime, so it outlasts the
    // registration.
    static const HINSTANCE module = register_module("kvdts030", strings);
    return module;
}

std::string dts_text(int id)
{
    return LoadString(dts_module(), id);
}

int dts_stop(HWND owner, int id, std::string_view caption)
{
    // The caption is the text itself, while the message is given by id. The call returns once the
    // user has closed the box.
    return MessageBox(owner, dts_text(id), caption, MB_OK | MB_ICONHAND);
}

} // namespace kv
