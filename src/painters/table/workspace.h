// The database painter's sheet: its create entry, the workspace that holds the table windows, and the
// sheet's menu and toolbar commands.
#pragma once

#include "frame/context.h"
#include "frame/sheets.h"
#include "painters/table/model.h"

#include <memory>

namespace kv {

inline constexpr int pdt_painter_id = 1005;
inline constexpr int pdt_painter_command = 1012; // the painter bar's button

enum PdtCommand : int {
    pdt_command_tables = 1674,
    pdt_command_new_table = 1676,
    pdt_command_new_index = 1678,
    pdt_command_new_view = 1680,
    pdt_command_grid = 1682,
    pdt_command_administration = 1684,
    pdt_command_tile = 1686,
    pdt_command_drop = 1266,
    pdt_command_definition = 6030, // of the current table: its Alter Table dialog
};

// What the frame keeps for each database painter sheet.
struct PdtWorkspace : SysSheetData {
    std::unique_ptr<PdtSheet> sheet;
    HWND sheet_window{};
    int sheet_number = 0;
    int columns_shown = 8;
    bool signed_on = false; // this sheet counts as a user of the shared connection
};

HWND PDT_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PDT_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
HINSTANCE pdt_module();
void pdt_register_painter();

// Table windows: one captioned child of the workspace per open table, listing its columns.
HWND pdt_open_table_window(PdtWorkspace& workspace, PdtTableDef& table);
void pdt_refresh_table_window(PdtTableDef& table);
void pdt_close_table_windows(PdtWorkspace& workspace);
// Tile Tables: every table window placed anew, in the order the tables were opened.
void pdt_arrange_tables(PdtWorkspace& workspace);
// The Select Tables dialog: the database's tables, several chosen at once; each chosen one opens.
void pdt_select_tables(PdtWorkspace& workspace);

} // namespace kv
