// The preview's display settings: print preview, its rulers and zoom, which the profile carries from
// one preview to the next, the display zoom, and the Zoom and Describe Rows dialogs. None of these
// counts as a change of the definition.
#include "frame/context.h"
#include "frame/services.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/kit/kit.h"
#include "painters/preview/preview_sheet.h"
#include "platform/controls/edit.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/menu.h"
#include "platform/user/system.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Runs the preview's display commands: a command flips a setting of the sheet or opens a dialog,
// and the outcome goes to the Gridform window as a text statement. One Zoom dialog serves both the
// display zoom and the print preview zoom; it starts from a ZoomRequest and gives the chosen
// percentage back as its result. Describe Rows reads its counts straight from the Gridform window.
// Both request structs live on the caller's stack, which works because the dialog ends before the
// caller goes on. The rulers and the print preview zoom are also written to the profile, where
// pgft_init_sheet reads them for the next preview.
enum ZoomItem : int {
    zoom_200 = 111,
    zoom_100 = 112,
    zoom_65 = 113,
    zoom_30 = 114,
    zoom_custom = 115,
    zoom_field = 116,
    zoom_help = 110,
};

enum DescribeItem : int {
    rows_displayed = 110,
    rows_filtered = 111,
    rows_deleted = 112,
    rows_modified = 113,
    rows_help = 114,
};

// Read in both directions: check_zoom_choice goes from a percentage to its button, PGFT_ZOOM_PROC
// from a clicked button to its percentage.
constexpr std::pair<int, int> zoom_choices[] = {{zoom_200, 200}, {zoom_100, 100}, {zoom_65, 65}, {zoom_30, 30}};

struct ZoomRequest {
    SysPainterContext* context;
    int zoom;
    bool display;
};

struct DescribeRequest {
    SysPainterContext* context;
    HWND gridform;
};

DialogTemplate zoom_dialog()
{
    using namespace dlg;
    const DialogItem choices = group("Magnification",
        column({radio(zoom_200, "&200%"), radio(zoom_100, "&100%"), radio(zoom_65, "&65%"), radio(zoom_30, "&30%"),
            row({radio(zoom_custom, "&Custom"), edit(zoom_field).width(4), label("%")})}));
    return {"Zoom", with_buttons(choices, {ok(), cancel(), button(zoom_help, "&Help")})};
}

DialogTemplate describe_dialog()
{
    using namespace dlg;
    const auto count = [](int id) { return output(id).width(10); };
    return {"Describe Rows",
        with_buttons(
            grid({{label("Deleted Rows:"), count(rows_deleted)}, {label("Displayed Rows:"), count(rows_displayed)},
                {label("Filtered Rows:"), count(rows_filtered)}, {label("Modified Rows:"), count(rows_modified)}}),
            {ok(), button(rows_help, "&Help")})};
}

// Checks the button that matches the value and clears the others. 65 checks zoom_65; 80, or no
// value at all, leaves the starting choice, zoom_custom. CheckRadioButton works on a range of ids,
// so the five radio ids must stay consecutive, with zoom_200 first and zoom_custom last.
void check_zoom_choice(HWND dialog, std::optional<int> value)
{
    int checked = zoom_custom;
    for (const auto& [id, zoom] : zoom_choices)
        if (value == zoom)
            checked = id;
    CheckRadioButton(dialog, zoom_200, zoom_custom, checked);
}

// Read as unsigned. When there is no number to read, the empty result selects Custom in
// check_zoom_choice and makes OK beep.
std::optional<int> typed_zoom(HWND dialog)
{
    return GetDlgItemInt(dialog, zoom_field, false);
}

// The dialog's result is the zoom itself, with 0 standing for Cancel.
LRESULT PGFT_ZOOM_PROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& request = *reinterpret_cast<ZoomRequest*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        check_zoom_choice(dialog, request.zoom);
        SendDlgItemMessage(dialog, zoom_field, EM_LIMITTEXT, 3);
        // EM_LIMITTEXT restrains typing but not text set by the program, so the starting value is
        // capped here too: 1500 would show as 999.
        SetDlgItemText(dialog, zoom_field, std::to_string(std::min(request.zoom, 999)));
        center_window(dialog);
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    // The whole wParam is the control's id here, and the notification code is the high word of
    // lParam.
    const int id = static_cast<int>(wParam);
    for (const auto& [choice, zoom] : zoom_choices) {
        if (id == choice && HIWORD(lParam) == BN_CLICKED) {
            SetDlgItemText(dialog, zoom_field, std::to_string(zoom));
            return true;
        }
    }
    switch (id) {
    case zoom_custom:
        focus_dialog_item(dialog, zoom_field);
        return true;
    case zoom_field:
        if (HIWORD(lParam) == EN_CHANGE)
            check_zoom_choice(dialog, typed_zoom(dialog));
        return true;
    case IDOK:
        // Zero must be refused because the caller would take it for Cancel; the dialog then stays
        // open for another try.
        if (const std::optional<int> zoom = typed_zoom(dialog); zoom && *zoom > 0)
            EndDialog(dialog, *zoom);
        else
            MessageBeep();
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case zoom_help:
        KV_HelpForDialog(request.context, pgft_module(), request.display ? pgft_help_zoom : pgft_help_preview_zoom);
        return true;
    }
    return false;
}

// The counts are fetched once, when the dialog opens, one message to the Gridform window for each
// field.
LRESULT PGFT_ABOUTROWS_PROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    auto& request = *reinterpret_cast<DescribeRequest*>(dialog_parameter(dialog));
    if (message == WM_INITDIALOG) {
        const std::pair<int, unsigned> counts[] = {{rows_displayed, GFM_ROW_COUNT}, {rows_deleted, GFM_DELETED_COUNT},
            {rows_filtered, GFM_FILTERED_COUNT}, {rows_modified, GFM_MODIFIED_COUNT}};
        for (const auto& [id, count] : counts)
            SetDlgItemText(dialog, id, fmt::format("{}", SendMessage(request.gridform, count)));
        return true;
    }
    if (message != WM_COMMAND)
        return false;
    switch (wParam) {
    case IDOK:
    case IDCANCEL:
        // The caller ignores this result, so OK and Cancel can share it.
        EndDialog(dialog, 1);
        return true;
    case rows_help:
        KV_HelpForDialog(request.context, pgft_module(), pgft_help_describe);
        return true;
    }
    return false;
}

// Whether the user chose a zoom; Cancel leaves it as it was.
bool zoom(PgftSheet& sheet, bool display)
{
    const std::string keyword = display ? "gridform.zoom" : "gridform.print.preview.zoom";
    const std::string current = pgft_describe(sheet, keyword);
    // With no answer from the Gridform window the dialog starts at 100. An answer that does not
    // begin with a number becomes 0, since atoi reports no error.
    ZoomRequest request{sheet.context, current.empty() ? 100 : std::atoi(current.c_str()), display};
    const int chosen =
        KVC_DIALOGBOXPARAM(zoom_dialog(), sheet.sheet, PGFT_ZOOM_PROC, reinterpret_cast<LPARAM>(&request));
    // Covers Cancel, which gives 0, and a negative result as well; the Gridform window is left
    // untouched.
    if (chosen <= 0)
        return false;
    pgft_modify(sheet, fmt::format("{}={}", keyword, chosen));
    return true;
}

} // namespace

void pgft_display_command(PgftSheet& sheet, int command)
{
    switch (command) {
    case pgft_cmd_print_preview:
        sheet.print_preview = !sheet.print_preview;
        pgft_check_frame_item(sheet, command, sheet.print_preview);
        // Goes through the variant that puts the definition's modified flag back, so that
        // switching the view does not later count as a change to save.
        pgft_modify_keep_modified(
            sheet, sheet.print_preview ? "gridform.print.preview=yes" : "gridform.print.preview=no");
        pgft_update_status(sheet);
        break;
    case pgft_cmd_rulers:
        sheet.rulers = !sheet.rulers;
        pgft_check_frame_item(sheet, command, sheet.rulers);
        pgft_modify_keep_modified(
            sheet, sheet.rulers ? "gridform.print.preview.rulers=yes" : "gridform.print.preview.rulers=no");
        SYS_PROFILE_SET_STRING(sheet.context, "gridform", "PrintPreviewRulers", sheet.rulers ? "yes" : "no");
        pgft_update_status(sheet);
        break;
    case pgft_cmd_preview_zoom: {
        const bool chosen = zoom(sheet, false);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
        pgft_update_status(sheet);
        // The zoom is read back from the Gridform window, so the profile gets the value in force
        // and not merely the one typed. After Cancel, or with an empty answer, the stored zoom
        // stays.
        if (const std::string zoom = pgft_describe(sheet, "gridform.print.preview.zoom"); chosen && !zoom.empty())
            SYS_PROFILE_SET_STRING(sheet.context, "gridform", "PrintPreviewZoom", zoom);
        break;
    }
    case pgft_cmd_zoom:
        // The display zoom is not written to the profile, so the result is not needed.
        zoom(sheet, true);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
        break;
    case pgft_cmd_describe: {
        DescribeRequest request{sheet.context, sheet.gridform};
        KVC_DIALOGBOXPARAM(describe_dialog(), sheet.sheet, PGFT_ABOUTROWS_PROC, reinterpret_cast<LPARAM>(&request));
        SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet);
        break;
    }
    }
}

} // namespace kv
