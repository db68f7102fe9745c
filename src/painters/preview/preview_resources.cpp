// The preview library's menus, accelerators and strings.
#include "painters/preview/preview_sheet.h"

#include "platform/display/keys.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"

#include <vector>

namespace kv {
namespace {

// Holds the fixed resources of the preview library and registers them under one module handle. The
// string table gives a command's long text under its own id and, for some commands, a short text
// under the id plus one; messages and help keywords share the same table, so ids must not collide.
// Small builder functions assemble four menu bars, one for each kind of preview.
// pgft_register_resources adds the menus and the accelerator table to the module once, before the
// first sheet is made, and pgft_text looks strings up through the same module.
constexpr StringResource strings[] = {
    {pgft_cmd_retrieve, "Retrieve rows"},
    {pgft_cmd_retrieve + 1, "Retrieve"},
    {pgft_cmd_update, "Save Changes to Database"},
    {pgft_cmd_update + 1, "Updt DB"},
    {pgft_cmd_cancel + 1, "Cancel"},
    {pgft_cmd_delete, "Delete Current Row"},
    {pgft_cmd_delete + 1, "Del Row"},
    {pgft_cmd_insert, "Insert Row Prior to Current"},
    {pgft_cmd_insert + 1, "Insrt Row"},
    {pgft_cmd_first_page, "Scroll to First Page"},
    {pgft_cmd_first_page + 1, "First"},
    {pgft_cmd_next_page, "Scroll to Next Page"},
    {pgft_cmd_next_page + 1, "Next"},
    {pgft_cmd_prior_page, "Scroll to Prior Page"},
    {pgft_cmd_prior_page + 1, "Prior"},
    {pgft_cmd_last_page, "Scroll to Last Page"},
    {pgft_cmd_last_page + 1, "Last"},
    {pgft_cmd_design_read_only, "Design"},
    {pgft_cmd_design_read_only + 1, "Design"},
    {pgft_cmd_design, "Design"},
    {pgft_cmd_design + 1, "Design"},
    {pgft_cmd_describe, "Describe Data Contents"},
    {pgft_cmd_close, "Close"},
    {pgft_cmd_filter, "Filter Rows"},
    {pgft_cmd_import, "Import Rows from External File"},
    {pgft_cmd_print, "Print"},
    {pgft_cmd_print_preview, "Hide or show the print preview"},
    {pgft_cmd_copy, "Copy the selected data to the clipboard"},
    {pgft_cmd_save_as_gridform, "Save as Gridform"},
    {pgft_cmd_save_rows_as, "Save Rows to External File"},
    {pgft_cmd_sort, "Sort rows"},
    {pgft_cmd_zoom, "Scale the display area"},
    {pgft_cmd_preview_zoom, "Scale the print preview area"},
    {pgft_cmd_rulers, "Hide or show rulers in print preview"},
    {pgft_cmd_open_report, "Open a report"},
    {pgft_text_ready, "Ready"},
    {pgft_text_import_failed, "Import file failed."},
    {pgft_text_save_rows_failed, "Save Rows As failed."},
    {pgft_text_no_rollback, "AutoCommit specified.  Rollback not possible."},
    {pgft_text_retrieving, "Hit Cancel to stop retrieval.  Rows retrieved: %s"},
    {pgft_text_page, "Page %ld of %ld"},
    {pgft_text_rows, "Rows %ld to %ld of %ld"},
    {pgft_text_status, "%s"},
    {pgft_text_save_changes, "Save changes back to database?"},
    {pgft_text_row, "Row %ld of %ld"},
    {pgft_text_printing, "Please cancel or finishing printing before closing."},
    {pgft_help_filter, "report filter"},
    {pgft_help_retrieve_arguments, "report preview retrieve arguments"},
    {pgft_help_import, "report preview import"},
    {pgft_help_sort, "report specify sort"},
    {pgft_help_save_as, "report preview saveas"},
    {pgft_help_criteria, "report preview retrieve criteria"},
    {pgft_text_retrieving_close, "Please cancel or finishing retrieve before closing."},
    {pgft_text_cannot_open, "Unable to open report %s."},
    {pgft_help_zoom, "report preview zoom data"},
    {pgft_help_preview_zoom, "report print preview zoom"},
    {pgft_help_describe, "report preview describe rows"},
};

using Menu = std::vector<MenuTemplate>;
// Shared by the builders below, which copy it into their item lists.
const MenuTemplate separator{"", 0, MF_SEPARATOR};

// An ordinary command entry: the flags are left at the template's default, unlike the pop-ups,
// which pass MF_POPUP and an id of 0.
MenuTemplate item(std::string_view text, int command)
{
    return {text, command};
}

// The File menu of every sheet but the report viewer's, with or without Save Changes and Print Preview.
MenuTemplate file_menu(bool with_update, bool with_preview)
{
    MenuTemplate file{"&File", 0, MF_POPUP};
    // Close has to stay the first entry: remove_save_as_gridform recognises the File menu of an
    // in-place sheet by it.
    file.items = {item("&Close", pgft_cmd_close), separator};
    if (with_update)
        file.items.push_back(item("&Save Changes to Database", pgft_cmd_update));
    file.items.push_back(item("Save &Rows As...", pgft_cmd_save_rows_as));
    file.items.push_back(separator);
    file.items.push_back(item("&Print", pgft_cmd_print));
    if (with_preview)
        file.items.push_back(item("Print Pre&view", pgft_cmd_print_preview));
    // This common tail follows in every variant, so the two options change only the entries above
    // it.
    for (const MenuTemplate& more :
        {item("Print Preview R&ulers", pgft_cmd_rulers), item("Print Preview &Zoom...", pgft_cmd_preview_zoom),
            item("Pr&inter Setup...", 103), separator, item("E&xit", 104)})
        file.items.push_back(more);
    return file;
}

// The label is passed in because the bars write the shortcut hint differently. The hint after the
// tab is display text only; the key itself works through the accelerator table.
MenuTemplate display_menu(std::string_view design)
{
    return {"&Display", 0, MF_POPUP,
        {item(design, pgft_cmd_design), separator, item("&Next Page", pgft_cmd_next_page),
            item("&Prior Page", pgft_cmd_prior_page), item("&Zoom...", pgft_cmd_zoom)}};
}

// Takes the list by value so that it can be moved into the template without a second copy.
MenuTemplate rows_menu(std::vector<MenuTemplate> items)
{
    return {"&Rows", 0, MF_POPUP, std::move(items)};
}

// The fullest bar. When the rows of such a preview turn out not to be savable,
// take_read_only_menus deletes Save Changes, Delete, Import and Insert from it by command id, so
// those entries must keep these ids.
Menu preview_menu()
{
    return {file_menu(true, true), {"&Edit", 0, MF_POPUP, {item("C&opy\tCtrl+C", pgft_cmd_copy)}},
        display_menu("&Design...\tCtrl+T"),
        rows_menu({item("&Delete", pgft_cmd_delete), item("D&escribed...", pgft_cmd_describe),
            item("&Filter...", pgft_cmd_filter), item("&Import...", pgft_cmd_import), item("I&nsert", pgft_cmd_insert),
            item("&Retrieve", pgft_cmd_retrieve), item("&Sort...", pgft_cmd_sort)})};
}

// Leaves out from the start what take_read_only_menus removes elsewhere: saving, deleting,
// importing and inserting. Design sends pgft_cmd_design here, while this preview's toolbar uses
// pgft_cmd_design_read_only; the window procedure treats both alike.
Menu read_only_menu()
{
    return {file_menu(false, true), {"&Edit", 0, MF_POPUP, {item("C&opy", pgft_cmd_copy)}},
        display_menu("&Design...\tCtrl+t"),
        rows_menu({item("D&escribed...", pgft_cmd_describe), item("&Filter...", pgft_cmd_filter),
            item("&Retrieve", pgft_cmd_retrieve), item("&Sort...", pgft_cmd_sort)})};
}

// Has no Edit menu and no Print Preview entry. pgft_init_sheet turns print preview on for a report
// layout, so there is nothing to switch here.
Menu report_layout_menu()
{
    return {file_menu(false, false), display_menu("&Design...\tCtrl+t"),
        rows_menu({item("&Filter...", pgft_cmd_filter), item("&Import...", pgft_cmd_import),
            item("&Retrieve", pgft_cmd_retrieve), item("&Sort...", pgft_cmd_sort)})};
}

// Built by hand and not with file_menu, because Open comes first. There is no Design entry either,
// as the viewer shows a report picked from a library and has no painter to go back to.
Menu report_viewer_menu()
{
    MenuTemplate file{"&File", 0, MF_POPUP,
        {item("&Open...", pgft_cmd_open_report), item("&Close", pgft_cmd_close), separator,
            item("Save &Rows As...", pgft_cmd_save_rows_as), separator, item("&Print", pgft_cmd_print),
            item("Print Preview R&ulers", pgft_cmd_rulers), item("Print Preview &Zoom...", pgft_cmd_preview_zoom),
            item("Pr&inter Setup...", 103), separator, item("E&xit", 104)}};
    return {file,
        {"&Display", 0, MF_POPUP,
            {item("&Next Page", pgft_cmd_next_page), item("&Prior Page", pgft_cmd_prior_page),
                item("&Zoom...", pgft_cmd_zoom)}},
        rows_menu({item("&Filter...", pgft_cmd_filter), item("&Import...", pgft_cmd_import),
            item("&Retrieve", pgft_cmd_retrieve), item("&Sort...", pgft_cmd_sort)})};
}

} // namespace

HINSTANCE pgft_module()
{
    // A function-local static is initialised on the first call, so the strings are registered once
    // and later callers get the same handle, whichever of them comes first.
    static const HINSTANCE module = register_module("kvgft030", strings);
    return module;
}

void pgft_register_resources()
{
    // The static runs the lambda on the first call only. create_sheet can therefore call this for
    // each new sheet without adding the resources again.
    static const bool registered = [] {
        const HINSTANCE module = pgft_module();
        add_resource(module, pgft_menu_preview, preview_menu());
        add_resource(module, pgft_menu_read_only, read_only_menu());
        add_resource(module, pgft_menu_report_layout, report_layout_menu());
        add_resource(module, pgft_menu_report_viewer, report_viewer_menu());
        // One table serves the sheets of all modes. With FVIRTKEY the letters are virtual-key
        // codes, which are the capitals, so Ctrl+C works without Shift.
        add_resource(module, pgft_accelerators,
            std::vector<ACCEL>{{FVIRTKEY | FCONTROL, 'C', pgft_cmd_copy}, {FVIRTKEY | FCONTROL, 'P', 101},
                {FVIRTKEY | FCONTROL, 'T', pgft_cmd_design}});
        return true;
    }();
    (void)registered;
}

std::string pgft_text(int id)
{
    return LoadString(pgft_module(), id);
}

} // namespace kv
