// The dialogs of the database profiles: Database Profiles picks the profile that the painters connect
// with and creates, edits and deletes profiles; Database Profile Setup edits one and connects with it;
// DBMS picks the DBMS among the installed drivers; Match Pattern builds and tests a match pattern.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct SysPainterContext;

// Without a name, the Database Profiles dialog, which always ends with 1: the caller looks at the
// connection. With one, the setup dialog of that profile: 1 when it ended with OK.
int PDX_PROFILESETUP(
    SysPainterContext& context, std::string_view caption, HWND owner, std::optional<std::string_view> name);
// The setup dialog. `name` is the profile's, or empty for a new one; it holds the name saved under
// when the dialog ends with OK.
bool pdx_run_profile_setup(SysPainterContext& context, std::string& name, std::string_view caption, HWND owner,
    bool is_new, bool name_editable);

// The DBMS interfaces that come with the environment: what [Database] Vendors offers in a profile that
// does not set it. A profile that sets it empty offers none.
inline constexpr std::string_view pdx_installed_vendors = "ODBC";
// The DBMS names of [Database] Vendors, in order; an item may be empty.
std::vector<std::string> PDX_GETVENDORSLIST();
// The DBMS chosen, in `dbms`, among those whose driver library is installed. With only one, it is
// chosen without showing the dialog; with none, a message says so.
bool PDX_DBMSDLG(SysPainterContext& context, HWND owner, std::string& dbms, std::string_view caption);
// The pattern chosen, or nothing on Cancel or for an empty pattern.
std::optional<std::string> PDX_DOPATTCREATEDLG(SysPainterContext& context, HWND owner, std::string_view caption);

// The control ids, for those who drive the dialogs.
enum PdxDialogItem : int {
    pdx_id_profiles = 6517,
    pdx_id_new = 6518,
    pdx_id_delete = 6519,
    pdx_id_profiles_help = 6520,
    pdx_id_edit = 6530,
    pdx_id_profile_name = 6521,
    pdx_id_dbms = 6522,
    pdx_id_userid = 6523,
    pdx_id_password = 6524,
    pdx_id_servername = 6525,
    pdx_id_logid = 6526,
    pdx_id_log_password = 6527,
    pdx_id_database = 6528,
    pdx_id_dbparm = 6529,
    pdx_id_prompt = 7019,
    pdx_id_more = 7020,
    pdx_id_help = 209,
    pdx_id_dbms_list = 6151,
    pdx_id_pattern = 6930,
    pdx_id_test_value = 6892,
    pdx_id_test_result = 6893,
    pdx_id_patterns = 6931,
    pdx_id_test = 6890,
};

} // namespace kv
