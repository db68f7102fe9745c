// The commands of the Rows menu and the data source: the statement, sort, groups, crosstab and label settings
// of the definition being designed, each through its dialog.
#pragma once

#include "platform/user/menu.h"

#include <vector>

namespace kv {

struct DavSheet;

enum DavDataCommand : int {
    dav_cmd_data_source = 1274,
    dav_cmd_criteria = 2908,
    dav_cmd_filter = 3023,
    dav_cmd_sort = 3024,
    dav_cmd_label = 3063,
    dav_cmd_sparse = 3089,
    dav_cmd_update = 3074,
    dav_cmd_crosstab = 3149,
    dav_cmd_retrieve_as_needed = 3114,
    dav_cmd_retained_data = 3240,
    dav_cmd_column_specs = 3244,
    dav_cmd_create_group = 3270, // level n: delete 3269 + 2n, edit 3270 + 2n
};

struct DbiSession;
// Signs the painter on when the environment holds no transaction; the session, or none.
DbiSession* dav_sheet_session(DavSheet& sheet);

// The Rows popup of the painter's menu; Report mode has no Update.
MenuTemplate dav_rows_menu(bool report);

// True when the command was one of these; it has then been carried out.
bool dav_data_command(DavSheet& sheet, int command);

struct PdvTextResult;
// What the SQL painter that Edit Data Source opened handed back.
void dav_take_data_source(DavSheet& sheet, const PdvTextResult& result);

// Before the menu shows: one item per group level in the Edit Group and Delete Group submenus.
void dav_update_rows_menu(DavSheet& sheet, HMENU menu);

} // namespace kv
