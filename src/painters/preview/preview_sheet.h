// The record of one preview sheet, and what its files share. A sheet's state lives here alone; each
// handler finds it from the window it was called for.
#pragma once

#include "frame/sheets.h"
#include "gf/data/requests.h"
#include "painters/preview/preview.h"

#include <string>
#include <string_view>

namespace kv {

struct DbiSession;

inline constexpr int pgft_gridform_id = 3007;

enum PgftCommand : int {
    pgft_cmd_ok = 1,
    pgft_cmd_delete = 1266,
    pgft_cmd_insert = 1546,
    pgft_cmd_retrieve = 1994,
    pgft_cmd_update = 1996,
    pgft_cmd_cancel = 1998,
    pgft_cmd_first_page = 2000,
    pgft_cmd_next_page = 2002,
    pgft_cmd_prior_page = 2004,
    pgft_cmd_last_page = 2006,
    pgft_cmd_design_read_only = 2008,
    pgft_cmd_design = 2138,
    pgft_cmd_frame_design = 1014,
    pgft_cmd_run_design = 1024,
    pgft_cmd_describe = 3001,
    pgft_cmd_greyed_a = 3002,
    pgft_cmd_close = 3003,
    pgft_cmd_copy = 3005,
    pgft_cmd_gridform_notice = pgft_gridform_id,
    pgft_cmd_filter = 3008,
    pgft_cmd_import = 3009,
    pgft_cmd_greyed_b = 3012,
    pgft_cmd_print = 3013,
    pgft_cmd_save_as_gridform = 3017,
    pgft_cmd_save_rows_as = 3018,
    pgft_cmd_sort = 3019,
    pgft_cmd_zoom = 3020,
    pgft_cmd_greyed_c = 3021,
    pgft_cmd_print_preview = 3023,
    pgft_cmd_preview_zoom = 3024,
    pgft_cmd_status = 3025,
    pgft_cmd_rulers = 3026,
    pgft_cmd_open_report = 3029,
};

enum PgftMenu : int {
    pgft_menu_preview = 3000,
    pgft_menu_report_layout = 3027,
    pgft_menu_report_viewer = 3028,
    pgft_menu_read_only = 3030,
    pgft_accelerators = 3000,
};

enum PgftString : int {
    pgft_text_ready = 3400,
    pgft_text_import_failed = 3401,
    pgft_text_save_rows_failed = 3402,
    pgft_text_no_rollback = 3403,
    pgft_text_retrieving = 3404,
    pgft_text_page = 3405,
    pgft_text_rows = 3406,
    pgft_text_status = 3407,
    pgft_text_save_changes = 3408,
    pgft_text_row = 3409,
    pgft_text_printing = 3410,
    pgft_help_filter = 3411,
    pgft_help_retrieve_arguments = 3412,
    pgft_help_import = 3413,
    pgft_help_sort = 3414,
    pgft_help_save_as = 3415,
    pgft_help_criteria = 3416,
    pgft_text_retrieving_close = 3420,
    pgft_text_cannot_open = 3421,
    pgft_help_zoom = 3422,
    pgft_help_preview_zoom = 3423,
    pgft_help_describe = 3424,
};

struct PgftSheet : SysSheetData {
    SysPainterContext* context = nullptr;
    GfHandle definition;
    HWND frame{};
    std::uint16_t flags = 0;
    bool closed = false;
    DbiSession* session = nullptr; // the shared connection, while this sheet may use it
    HWND sheet{};
    HWND gridform{};
    HWND caller{}; // the sheet this one stands in for
    SIZE client{};
    std::string title;
    bool signed_on = false;
    bool retrieving = false;
    std::int64_t progress_shown_at = -1; // when the retrieve's count was last shown, in ticks
    bool printing = false;
    bool read_only = false;
    bool no_data_source = false;
    bool no_insert = false;
    bool print_preview = false;
    bool rulers = false;
    int painter_id = 0;
    COLORREF background = 0; // what shows where the Gridform window does not cover the sheet
    bool preview_forced = false;
    bool changes_answered = false;
    std::optional<GfRetrievalArguments> arguments;
    std::string report_name;
};

HINSTANCE pgft_module();
void pgft_register_resources();
// A text of the library's string table, formatted as printf does.
std::string pgft_text(int id);

PgftSheet* pgft_sheet(HWND sheet);
// The sheet's background for a definition's colour, whose high word may name a system colour.
COLORREF pgft_sheet_color(std::int32_t gridform_color);
// The Gridform window of the sheet, or none.
HWND pgft_gridform_window(HWND sheet);

// A text inside double quotes of a Modify statement: quotes and tildes are escaped with a tilde.
std::string pgft_quoted(std::string_view text);
// Applies the statement to the Gridform; the error text, if any.
std::optional<std::string> pgft_modify(const PgftSheet& sheet, std::string_view statement);
// The same without counting as a change of the definition.
void pgft_modify_keep_modified(const PgftSheet& sheet, std::string_view statement);
std::string pgft_describe(const PgftSheet& sheet, std::string_view request);
// Checks or unchecks an item of the menu that the frame shows for the sheet.
void pgft_check_frame_item(const PgftSheet& sheet, int command, bool on);
// A message box owned by the sheet, titled with its title, with the stop icon.
void pgft_message(const PgftSheet& sheet, int id, std::string_view argument = {});

void pgft_init_sheet(PgftSheet& sheet, std::optional<std::string_view> arguments);
void pgft_close_sheet(PgftSheet& sheet);
bool pgft_open_report(PgftSheet& sheet, std::optional<std::string_view> library, std::optional<std::string_view> entry);

// Commands (the preview's menus, bar and the Gridform's notifications).
LRESULT pgft_command(PgftSheet& sheet, WPARAM wParam, LPARAM lParam);
void pgft_menu_state(PgftSheet& sheet, HMENU menu);
void pgft_update_status(PgftSheet& sheet);
void pgft_cancel_retrieve(PgftSheet& sheet);
// True when the action must stop.
bool pgft_ask_save_changes(PgftSheet& sheet);
// The update's answer; negative when it failed or could not start.
int pgft_update(PgftSheet& sheet);
// True when the sheet has the shared connection in its record.
bool pgft_make_sure_of_connection(PgftSheet& sheet);

// Display settings and their dialogs.
void pgft_display_command(PgftSheet& sheet, int command);

std::optional<GfRetrievalArguments> pgft_parse_retrieve_arguments(std::optional<std::string_view> text);

} // namespace kv
