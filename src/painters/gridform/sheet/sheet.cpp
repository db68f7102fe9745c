/*
 * Runs the design sheet that the Gridform and report painters share: it builds the menus, keys and
 * status texts, creates the sheet window and answers its messages. DAV_CREATE registers the
 * resources and makes the window with a DavSheet as its data; on_create then puts the surface, the
 * status window and the bars into it. DAV_MAINWND offers a WM_COMMAND to the surface, then to the
 * bars, then to dav_on_command, and brings the status window and the bars up to date afterwards.
 * Opening a stored object and starting a new one meet in show, which puts sheet.painter.model on
 * the surface. The DavSheet holds the state they share, and dav_sheet finds it from the window
 * handle, so after a step that may close the sheet it has to be looked up again.
 */
#include "painters/gridform/sheet/sheet.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/painter_bar.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/entries/definition_listing.h"
#include "painters/gridform/entries/object_dialogs.h"
#include "painters/gridform/entries/preview_entry.h"
#include "painters/gridform/entries/print_entry.h"
#include "painters/gridform/objects/format_command.h"
#include "painters/gridform/sheet/connect_menu.h"
#include "painters/gridform/sheet/crosstab_parts.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/sheet/new_dialog.h"
#include "painters/gridform/sheet/object_popups.h"
#include "painters/gridform/sheet/object_properties.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/gridform/source_writer.h"
#include "painters/gridform/surface/zoom_dialog.h"
#include "painters/kit/lists.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "shared/date_time.h"

namespace kv {

// Gets the commands that no case of dav_on_command takes, and its answer becomes that function's
// answer.
LRESULT dav_arrange_command(DavSheet& sheet, int command);

namespace {

// The tools offered for the frame's main toolbar, in this order. A number added here needs two
// entries in strings, its status text and, one higher, its label: 1420 has "Place a text" and 1421
// has "Text". Numbers of neighbouring tools must therefore lie at least two apart.
constexpr std::uint16_t painter_tools[] = {
    1682, 1274, 1386, 1420, 1738, 1744, 1742, 1432, 1740, 1436, 1748, 1750, 1752, 1754, 1410, 1398, 1404, 1412, 1266};

// Under each tool's command its status text, and under the next number its label.
constexpr StringResource strings[] = {{1682, "Preview the Gridform with data"}, {1683, "Preview"},
    {1274, "Edit the data source"}, {1275, "Data"}, {1386, "Select objects"}, {1387, "Select"}, {1420, "Place a text"},
    {1421, "Text"}, {1738, "Place a computed field"}, {1739, "Compute"}, {1744, "Sum the selected columns"},
    {1745, "Sum"}, {1742, "Place a column"}, {1743, "Column"}, {1432, "Place a graph"}, {1433, "Graph"},
    {1740, "Place a crosstab"}, {1741, "Crosstab"}, {1436, "Place a picture"}, {1437, "Picture"},
    {1748, "Place a page number"}, {1749, "Page"}, {1750, "Place today's date"}, {1751, "Today"},
    {1752, "Show the selection as currency"}, {1753, "Currency"}, {1754, "Show the selection as a percentage"},
    {1755, "Percent"}, {1410, "Place a rectangle"}, {1411, "Rectangle"}, {1398, "Place a line"}, {1399, "Line"},
    {1404, "Place an oval"}, {1405, "Oval"}, {1412, "Place a round rectangle"}, {1413, "RoundRect"},
    {1266, "Delete the selection"}, {1267, "Delete"}};

// What the status line says of each item of the painter's menus, under the item's command; an item that opens a
// submenu under the first item of it.
constexpr StringResource menu_strings[] = {{sys_submenu_string + 3199, "Connect to the database"},
    {sys_submenu_string + dav_cmd_style_bar_painter, "Show or hide the text style bar"},
    {sys_submenu_string + dav_cmd_color_bar_painter, "Show or hide the colour bar"},
    {sys_submenu_string + dav_cmd_gridform_options, "Set the defaults of each style of new Gridform"},
    {sys_submenu_string + dav_cmd_report_options, "Set the defaults of each style of new report"},
    {sys_submenu_string + 3076, "Align the selected objects"},
    {sys_submenu_string + dav_cmd_space_horizontally, "Space the selected objects evenly"},
    {sys_submenu_string + dav_cmd_same_width, "Give the selected objects the same size"},
    {sys_submenu_string + dav_cmd_background, "Choose the layer of the selection and whether it moves when run"},
    {sys_submenu_string + dav_cmd_create_group + 1, "Delete a group of the rows"},
    {sys_submenu_string + dav_cmd_create_group + 2, "Change a group of the rows"},
    {dav_cmd_new, "Start a new Gridform"}, {dav_cmd_open, "Open a Gridform of the library"},
    {dav_cmd_save, "Save the Gridform"}, {dav_cmd_save_as, "Save the Gridform under another name"},
    {dav_cmd_print, "Print the Gridform's definition"}, {dav_cmd_report_new, "Start a new report"},
    {dav_cmd_report_open, "Open a report of the library"}, {dav_cmd_report_save, "Save the report"},
    {dav_cmd_report_save_as, "Save the report under another name"},
    {dav_cmd_report_print, "Print the report's definition"},
    {dav_cmd_report_delete, "Delete a report from the library"},
    {3018, "Set the document name, orientation, margins and paper for printing"},
    {3199, "Connect to the database, asking for the settings"}, {3187, "Choose the database settings to connect with"},
    {dav_cmd_cut, "Cut the selection to the clipboard"}, {dav_cmd_copy, "Copy the selection to the clipboard"},
    {dav_cmd_select_all, "Select every object"}, {dav_cmd_select_columns, "Select every column"},
    {dav_cmd_select_text, "Select every text"}, {dav_cmd_select_above, "Add the objects above the selection to it"},
    {dav_cmd_select_below, "Add the objects below the selection to it"},
    {dav_cmd_select_left, "Add the objects left of the selection to it"},
    {dav_cmd_select_right, "Add the objects right of the selection to it"},
    {3076, "Align the left edges to the first selected"}, {3077, "Align the vertical centers to the first selected"},
    {3078, "Align the right edges to the first selected"}, {3079, "Align the top edges to the first selected"},
    {3080, "Align the horizontal centers to the first selected"},
    {3081, "Align the bottom edges to the first selected"},
    {dav_cmd_align_dialog, "Align the selected objects and space them"},
    {dav_cmd_space_horizontally, "Space the selected objects evenly across"},
    {dav_cmd_space_vertically, "Space the selected objects evenly down"},
    {dav_cmd_same_width, "Give the selected objects the first one's width"},
    {dav_cmd_same_height, "Give the selected objects the first one's height"},
    {dav_cmd_background, "Put the selection behind the bands"},
    {dav_cmd_foreground, "Put the selection in front of the bands"}, {dav_cmd_band, "Put the selection in its band"},
    {dav_cmd_moveable, "Let the selection be moved when run"},
    {dav_cmd_resizeable, "Let the selection be resized when run"},
    {dav_cmd_bring_to_front, "Bring the selection in front of the other objects"},
    {dav_cmd_send_to_back, "Send the selection behind the other objects"},
    {dav_cmd_object_style, "Change the selected object's style"}, {dav_cmd_name, "Name the selected object"},
    {3086, "Change the font of the selection"}, {3106, "Choose the pointer shown over the selection"},
    {3090, "Give the selection a tag"}, {dav_cmd_format, "Give the selection a display format"},
    {dav_cmd_blob, "Place a database blob"}, {dav_cmd_average, "Average the selected columns"},
    {dav_cmd_count, "Count the selected columns"},
    {dav_cmd_gridform_style, "Change the Gridform's units, colour, timer and pointer"},
    {dav_cmd_report_style, "Change the report's units, colour, timer and pointer"},
    {dav_cmd_tab_order, "Set the order in which Tab moves between the columns"}, {dav_cmd_zoom, "Zoom the design"},
    {dav_cmd_show_edges, "Frame every object"}, {dav_cmd_object_status, "Show the place and size of the selection"},
    {dav_cmd_grid_ruler, "Set the alignment grid and the rulers"},
    {dav_cmd_style_bar_painter, "Show the text style bar in the painter"},
    {dav_cmd_style_bar_frame, "Show the text style bar on the frame"},
    {dav_cmd_style_bar_hidden, "Hide the text style bar"},
    {dav_cmd_color_bar_painter, "Show the colour bar in the painter"},
    {dav_cmd_color_bar_frame, "Show the colour bar on the frame"}, {dav_cmd_color_bar_hidden, "Hide the colour bar"},
    {dav_cmd_gridform_options, "Set the defaults of a new Tabular Gridform"},
    {dav_cmd_gridform_options + 1, "Set the defaults of a new N-Up Gridform"},
    {dav_cmd_gridform_options + 2, "Set the defaults of a new Label Gridform"},
    {dav_cmd_gridform_options + 3, "Set the defaults of a new Freeform Gridform"},
    {dav_cmd_gridform_options + 4, "Set the defaults of a new Grid Gridform"},
    {dav_cmd_report_options, "Set the defaults of a new Tabular report"},
    {dav_cmd_report_options + 1, "Set the defaults of a new N-Up report"},
    {dav_cmd_report_options + 2, "Set the defaults of a new Label report"},
    {dav_cmd_report_options + 3, "Set the defaults of a new Freeform report"},
    {dav_cmd_report_options + 4, "Set the defaults of a new Grid report"},
    {dav_cmd_filter, "Choose the rows shown by a condition"}, {dav_cmd_sort, "Choose the order of the rows"},
    {dav_cmd_criteria, "Choose the columns whose criteria are asked for on retrieving"},
    {dav_cmd_update, "Choose the table and columns that saving updates"},
    {dav_cmd_retained_data, "Choose the rows kept with the Gridform when it is saved"},
    {dav_cmd_sparse, "Choose the columns whose repeating values are not shown"},
    {dav_cmd_column_specs, "Change the columns' initial values and validation"},
    {dav_cmd_retrieve_as_needed, "Retrieve only the rows that are shown"},
    {dav_cmd_create_group, "Group the rows by columns"}};

// The static is filled on the first call, so the string tables are registered once however many
// sheets are made. The pop-ups' words go in before the menus' words, and that order decides which
// text stands for a shared command.
HINSTANCE dav_module()
{
    static const HINSTANCE module = [] {
        // The menus' words stand where a pop-up item shares a menu item's command.
        dav_register_popup_strings();
        // Both tables go in under the same module name; the handle of the second registration is
        // the one kept for the menu resources and the sheet description.
        register_module("kvgfp030", menu_strings);
        return register_module("kvgfp030", strings);
    }();
    return module;
}

const MenuTemplate separator{{}, 0, MF_SEPARATOR};

// Report mode has its own numbers for the File and Design commands, and no Tab Order.
std::vector<MenuTemplate> painter_menu(bool report)
{
    // The report numbers differ only in the menu: dav_on_command turns New, Open, Save, Save As,
    // Print and Preview back into the Gridform ones before it acts, so a new pair here needs an
    // entry in its table as well.
    const int open = report ? dav_cmd_report_open : dav_cmd_open;
    const int save = report ? dav_cmd_report_save : dav_cmd_save;
    const int save_as = report ? dav_cmd_report_save_as : dav_cmd_save_as;
    const int print = report ? dav_cmd_report_print : dav_cmd_print;
    const int preview = report ? dav_cmd_report_preview : dav_cmd_preview;
    const int new_object = report ? dav_cmd_report_new : dav_cmd_new;
    const int options_first = report ? dav_cmd_report_options : dav_cmd_gridform_options;
    MenuTemplate options{report ? "&New Report" : "&New Gridform", 0, MF_POPUP, {}};
    // The offsets follow the order of option_styles in dav_on_command, which finds the style by
    // the same offset. "Freeform" has offset 3, so its command is options_first + 3 and the style
    // passed on is option_styles[3], which is 2. Moving a line here without moving the entry there
    // opens the options of another style.
    for (const auto& [label, offset] :
        {std::pair{"&Tabular...", 0}, {"&N-Up...", 1}, {"&Label...", 2}, {"&Freeform...", 3}, {"&Grid...", 4}})
        options.items.push_back({label, options_first + offset});
    // This menu stays usable while follow_modes greys the others, since Tab Order and Zoom, the
    // ways out of those two modes, are in it.
    std::vector<MenuTemplate> design{{"Pre&view...\tCtrl+W", preview}, separator,
        {report ? "&Report Style..." : "&Gridform Style...", report ? dav_cmd_report_style : dav_cmd_gridform_style},
        {"&Zoom...", dav_cmd_zoom}, {"Sho&w Edges", dav_cmd_show_edges}, {"O&bject Status", dav_cmd_object_status},
        {"&Grid/Ruler...", dav_cmd_grid_ruler}, separator,
        {"Te&xt Style Toolbar", 0, MF_POPUP,
            {{"Show on &Painter", dav_cmd_style_bar_painter}, {"Show on &Frame", dav_cmd_style_bar_frame},
                {"&Hide", dav_cmd_style_bar_hidden}}},
        {"&Color Toolbar", 0, MF_POPUP,
            {{"Show on &Painter", dav_cmd_color_bar_painter}, {"Show on &Frame", dav_cmd_color_bar_frame},
                {"&Hide", dav_cmd_color_bar_hidden}}},
        separator, options};
    // Position 3 counts from Preview as 0, the separator as 1 and the style item as 2, so Tab
    // Order lands between the style item and Zoom. An item added above them shifts that place.
    if (!report)
        design.insert(design.begin() + 3, {"Tab &Order", dav_cmd_tab_order});
    // The text after a tab in a label only shows a key; it binds nothing. Of the keys shown in
    // this menu, painter_keys binds none.
    std::vector<MenuTemplate> file{{"&Close\tCtrl+F4", 100}, separator, {"&New...", new_object}, {"&Open...", open},
        {"&Save", save}, {"Save &As...", save_as}, separator, {report ? "&Print" : "&Print Gridform Definition", print},
        {"Print Speci&fications...", 3018}, separator,
        {"Connec&t", 0, MF_POPUP, {{"&Prompt...", 3199}, {"&Setup...", 3187}}}, separator, {"&Run\tCtrl+R", 1024},
        {"&Debug\tCtrl+D", 1026}, {"&Vigor Panel\tCtrl+P", sys_command_vigor_panel}, separator, {"E&xit Korvane", 104}};
    // Close is 0 and Save As is 5, so position 6 puts Delete straight after Save As and before the
    // separator that follows it.
    if (report)
        file.insert(file.begin() + 6, {"&Delete...", dav_cmd_report_delete});
    // Other code finds these menus by their labels. follow_modes compares the top labels with the
    // ampersands taken out, while offer_arranging compares "&Edit", "A&lign Objects", "Si&ze
    // Objects" and "S&pace Objects" exactly, ampersand included. Changing a label, or only moving
    // its access letter, stops the greying unless the comparison is changed too.
    return {
        {"&File", 0, MF_POPUP, file},
        {"&Edit", 0, MF_POPUP,
            {{"Cu&t", dav_cmd_cut}, {"&Copy", dav_cmd_copy}, {"&Delete\tDel", dav_cmd_delete}, separator,
                {"&Select All\tCtrl+A", dav_cmd_select_all}, {"Select &Columns", dav_cmd_select_columns},
                {"Select &Text", dav_cmd_select_text}, {"Select &Above\tCtrl+Up", dav_cmd_select_above},
                {"Select &Below\tCtrl+Down", dav_cmd_select_below}, {"Select &Left\tCtrl+Left", dav_cmd_select_left},
                {"Select &Right\tCtrl+Right", dav_cmd_select_right},
                {"A&lign Objects", 0, MF_POPUP,
                    {{"Align left edges to first selected", 3076}, {"Align center vertical to first selected", 3077},
                        {"Align right edges to first selected", 3078}, {"Align top edges to first selected", 3079},
                        {"Align center horizontal to first selected", 3080},
                        {"Align bottom edges to first selected", 3081}, separator,
                        {"Align &Selected Objects...", dav_cmd_align_dialog}}},
                {"S&pace Objects", 0, MF_POPUP,
                    {{"Space evenly horizontally", dav_cmd_space_horizontally},
                        {"Space evenly vertically", dav_cmd_space_vertically}}},
                {"Si&ze Objects", 0, MF_POPUP,
                    {{"Make all widths same as first selected", dav_cmd_same_width},
                        {"Make all heights same as first selected", dav_cmd_same_height}}},
                {"&Layer", 0, MF_POPUP,
                    {{"Back&ground", dav_cmd_background}, {"&Foreground", dav_cmd_foreground}, {"&Band", dav_cmd_band},
                        separator, {"&Moveable", dav_cmd_moveable}, {"&Resizeable", dav_cmd_resizeable}}},
                separator, {"Bring to &Front", dav_cmd_bring_to_front}, {"Send to &Back", dav_cmd_send_to_back},
                separator, {"Object &Style...", dav_cmd_object_style}, {"&Name...", dav_cmd_name}, {"&Font...", 3086},
                {"&Pointer...", 3106}, {"Ta&g List...", 3090}, {"&Format...", dav_cmd_format},
                {"&Currency", dav_cmd_currency}, {"&Percent", dav_cmd_percent}}},
        {"&Objects", 0, MF_POPUP,
            {{"&Select Object", dav_cmd_select_object}, separator, {"&Text", dav_cmd_text}, {"&Column", dav_cmd_column},
                {"&Rectangle", dav_cmd_rectangle}, {"&Line", dav_cmd_line}, {"&Oval", dav_cmd_oval},
                {"Ro&und Rectangle", dav_cmd_round_rectangle}, {"&Picture", dav_cmd_picture}, {"&Graph", dav_cmd_graph},
                {"Crosst&ab", dav_cmd_place_crosstab}, {"Co&mputed Field", dav_cmd_compute},
                {"OLE &Database Blob", dav_cmd_blob}, separator, {"Sum - Computed Field", dav_cmd_sum},
                {"Average - Computed Field", dav_cmd_average}, {"Count - Computed Field", dav_cmd_count},
                {"Page n of n - Computed Field", dav_cmd_page}, {"Today() - Computed Field", dav_cmd_today}}},
        {"&Design", 0, MF_POPUP, design},
        dav_rows_menu(report),
    };
}

// The character that Ctrl with a letter produces: 'A' gives 1, 'W' gives 87 - 65 + 1 = 23. It
// holds for capital letters only; a small letter would give a number outside the control
// characters.
constexpr std::uint16_t control_key(char letter)
{
    return static_cast<std::uint16_t>(letter - 'A' + 1);
}

std::vector<ACCEL> painter_keys(bool report)
{
    // The letter keys have no FVIRTKEY flag, so they are matched as control characters. The arrow
    // keys produce no character and must be matched as virtual keys with FCONTROL. Only the
    // preview command depends on the mode; the other keys send the same commands in both.
    return {{0, control_key('W'), static_cast<std::uint16_t>(report ? dav_cmd_report_preview : dav_cmd_preview)},
        {0, control_key('B'), dav_cmd_bold}, {0, control_key('I'), dav_cmd_italic},
        {0, control_key('U'), dav_cmd_underline}, {0, control_key('L'), dav_cmd_align_text_left},
        {0, control_key('G'), dav_cmd_align_text_right}, {0, control_key('N'), dav_cmd_align_text_center},
        {0, control_key('A'), dav_cmd_select_all}, {FVIRTKEY | FCONTROL, VK_LEFT, dav_cmd_select_left},
        {FVIRTKEY | FCONTROL, VK_RIGHT, dav_cmd_select_right}, {FVIRTKEY | FCONTROL, VK_UP, dav_cmd_select_above},
        {FVIRTKEY | FCONTROL, VK_DOWN, dav_cmd_select_below}, {0, control_key('E'), dav_cmd_focus_text_box},
        {0, control_key('O'), dav_cmd_focus_surface}, {0, control_key('F'), dav_cmd_focus_face_box},
        {0, control_key('Z'), dav_cmd_focus_size_box}};
}

// The environment is not among the values given here; dav_open_object puts it in before it uses
// the request.
DavSaveRequest save_request(const DavSheet& sheet)
{
    return {sheet.sheet, sheet.painter.caption(), sheet.environment->ob_context.get(), {}};
}

// Report mode's objects are listed and saved as reports.
PlObjectType object_type(const DavSheet& sheet)
{
    return sheet.painter.mode == DavPainterMode::report ? PlObjectType::report : PlObjectType::gridform;
}

void set_title(DavSheet& sheet)
{
    // The title is made from the painter's present state, so object_name has to be set or cleared
    // before this is called, as dav_open_object and dav_show_new do before they call show.
    SetWindowText(sheet.sheet, dav_sheet_title(sheet.painter));
}

// A Gridform brought onto the surface starts unselected: the view keeps a selection by the model's object
// numbers, which the objects of another Gridform reuse.
void show(DavSheet& sheet)
{
    // Expects the model and object_name to be in place already. From here on the sheet counts as
    // loaded: most commands start to work, and leaving the Gridform goes through the question
    // about saving.
    sheet.loaded = true;
    gfd_select(sheet.surface, {});
    dav_show_model(sheet.view, sheet.surface, sheet.painter.model);
    // Cleared only after the model is on the surface. WM_CLOSE adds the surface's mark to the
    // model's, so a mark left over from the Gridform before, or from the showing itself, would
    // bring up the question about saving for something the user has not touched.
    gfd_clear_modified(sheet.surface);
    set_title(sheet);
    // The unconditional form is needed: the selection may be empty both before and after, and the
    // form that looks for a change would then leave the bars showing the text and style of the
    // Gridform before.
    dav_follow_selection(sheet);
    SetFocus(sheet.surface);
}

// Through the environment's Save dialog, which also checks a plain Save of a named Gridform: that the
// entry may be written here, and that no other program stored it since this sheet opened it.
bool save_as(DavSheet& sheet, bool ask = true)
{
    // When dav_save gives false the surface keeps its modified mark, so the changes still count as
    // unsaved. The callers see to it that something is loaded.
    if (!dav_save(sheet.painter, *sheet.environment, ask))
        return false;
    gfd_clear_modified(sheet.surface);
    return true;
}

// The form handed to dav_ask_to_save as its way of saving, and the one behind the plain Save
// command; it differs from Save As only in passing false for ask.
bool save(DavSheet& sheet)
{
    return save_as(sheet, false);
}

void open(DavSheet& sheet)
{
    // True from dav_ask_to_save means the user's work is to stay as it is, so the present Gridform
    // is kept and no dialog appears. With nothing loaded there is nothing to ask about.
    if (sheet.loaded && dav_ask_to_save(sheet.painter, [&] { return save(sheet); }))
        return;
    gfd_set_tab_order_mode(sheet.surface, false);
    // The dialog ends in one of three ways: an object was chosen, it was cancelled, or any other
    // status, which starts a new object through dav_new_object.
    const PlObjectSelection chosen = PL_OPENOBJECTDLG(*sheet.environment, object_type(sheet), sheet.sheet);
    if (chosen.status == PlSelectionStatus::chosen) {
        // What could not be loaded has been said; a painter with nothing loaded asks again.
        if (!dav_open_object(sheet, {chosen.library, chosen.name}) && !sheet.loaded)
            PostMessage(sheet.sheet, WM_COMMAND, dav_cmd_open);
        return;
    }
    // A sheet never stays open with nothing on it: cancelling here, or failing to start a new
    // object, closes it unless a Gridform is already loaded. The close is posted and not sent, so
    // that it comes after the command in progress has returned through DAV_MAINWND, which still
    // uses the sheet.
    if (chosen.status == PlSelectionStatus::cancelled && !sheet.loaded)
        PostMessage(sheet.sheet, WM_CLOSE);
    else if (chosen.status != PlSelectionStatus::cancelled && !dav_new_object(sheet) && !sheet.loaded)
        PostMessage(sheet.sheet, WM_CLOSE);
}

// The design and its listing on the default printer, while an abort dialog lets the user stop.
void print(DavSheet& sheet)
{
    // Both early returns come before the frame is disabled, so they have nothing to put back.
    const std::optional<PrinterName> printer = default_printer();
    if (!printer) {
        MessageBox(sheet.sheet, "There is no printer to print on.", sheet.painter.caption(), MB_OK | MB_ICONHAND);
        return;
    }
    const OwnedDC dc{CreateDC(printer->driver, printer->device, printer->port)};
    const std::string title(sheet.painter.caption());
    // StartDoc gives zero or less on failure. The device context belongs to OwnedDC, so it is
    // released on this return as well as at the end.
    if (!dc || StartDoc(dc, title) <= 0) {
        MessageBox(sheet.sheet, "The printer could not be opened.", sheet.painter.caption(), MB_OK | MB_ICONHAND);
        return;
    }
    // Remembered before the frame is disabled and the dialog appears, since both can take the
    // focus away.
    const HWND focus = GetFocus();
    // With the frame disabled the user can reach only the abort dialog, and so cannot change the
    // model while it is being printed. Every path from here has to come to the EnableWindow below,
    // or the whole frame stays dead; a return added in between would break that.
    EnableWindow(sheet.environment->frame, false);
    const HWND abort = dav_create_abort_dialog(sheet.environment->frame, title);
    DavPrintJob job{.printer = dc, .report = sheet.painter.mode == DavPainterMode::report};
    job.object = sheet.painter.object_name ? sheet.painter.object_name->entry : std::string("(untitled)");
    job.library = sheet.painter.object_name ? sheet.painter.object_name->library : std::string();
    const DateAndTimeText now = SHR_DATETIME_NOW_TEXT();
    job.date = now.date;
    job.time = now.time;
    // The dialog's window is itself the signal: once it is gone the job counts as cancelled. No
    // separate flag is kept, so nothing else may destroy the dialog while printing goes on.
    job.cancelled = [abort] { return !IsWindow(abort); };
    const int failed = dav_print_definition(job, sheet.surface, sheet.painter.model);
    // The document is finished only if the printing reported 0 and the dialog is still there. A
    // cancel that comes after the last page was drawn therefore still ends in AbortDoc, which
    // drops the job.
    if (failed == 0 && IsWindow(abort))
        EndDoc(dc);
    else
        AbortDoc(dc);
    if (IsWindow(abort))
        DestroyWindow(abort);
    // Comes before SetFocus, because a window inside a disabled one is not given the focus. The
    // window that had it is checked first, as it may have gone in the meantime.
    EnableWindow(sheet.environment->frame, true);
    if (IsWindow(focus))
        SetFocus(focus);
}

// "n,#,##0" and the like go to the selected objects of that type.
void apply_typed_format(DavSheet& sheet, std::string_view text)
{
    // The result is a pair of type and format text, and nothing when the text cannot be read as
    // such; then the selection is left alone. dav_apply_format takes the two the other way round,
    // the format before the type.
    const std::optional<std::pair<int, std::string>> typed = dav_typed_format(text);
    if (!sheet.loaded || !typed)
        return;
    std::vector<int> selection;
    // The surface and the model number their objects separately. What gfd_selection gives are
    // surface numbers, and each must go through dav_model_object before a function that works on
    // the model can use it.
    for (const int object : gfd_selection(sheet.surface))
        selection.push_back(dav_model_object(sheet.view, object));
    if (dav_apply_format(sheet.painter.model, selection, typed->second, typed->first))
        dav_refresh_view(sheet.view);
}

// The tool of the command; the bars draw its button down, as a click on it does, when the menu or a key chose it.
void set_tool(DavSheet& sheet, int tool, int command)
{
    // Choosing the select tool leaves last_tool as it was, so that field holds the last tool that
    // places something. The selection is dropped for every tool, the select tool included.
    sheet.tool = tool;
    if (tool != dav_tool_select) {
        sheet.last_tool = tool;
        SYS_SET_TOOLBAR_BUTTON_STATE(*sheet.environment, sheet.sheet, command, 1);
    }
    gfd_select(sheet.surface, {});
}

// Tab-order mode and zooms greys what would change the objects.
void follow_modes(DavSheet& sheet)
{
    // Called by init_menu and also straight after a command that changes a mode, so that the menu
    // bar shows the change without waiting for the next time a menu is opened.
    const HMENU menu = SYS_GET_SHEET_MENU(*sheet.environment, sheet.sheet);
    if (!menu)
        return;
    const bool tab_order = gfd_tab_order_mode(sheet.surface);
    CheckMenuItem(menu, dav_cmd_tab_order, MF_BYCOMMAND | (tab_order ? MF_CHECKED : MF_UNCHECKED));
    // The File, Edit, Objects and Rows menus are greyed as a whole.
    const bool frozen = tab_order || gfd_zoom(sheet.surface) != 100;
    // These entries open submenus and have no command number, so they are found by label and
    // changed by position. With the ampersand taken out, "&File" compares as "File" and the access
    // letter does not matter.
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        std::string label = GetMenuString(menu, item, MF_BYPOSITION);
        std::erase(label, '&');
        if (label == "File" || label == "Edit" || label == "Objects" || label == "Rows")
            EnableMenuItem(menu, item, MF_BYPOSITION | (frozen ? MF_GRAYED : MF_ENABLED));
    }
    // Windows does not redraw the menu bar by itself when a top entry is greyed or enabled.
    DrawMenuBar(sheet.environment->frame);
    CheckMenuItem(menu, dav_cmd_show_edges, MF_BYCOMMAND | (sheet.show_edges ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(
        menu, dav_cmd_object_status, MF_BYCOMMAND | (IsWindowVisible(sheet.status) ? MF_CHECKED : MF_UNCHECKED));
}

// A selection group aligns and sizes; spacing takes three members, as two stay where they are.
void offer_arranging(DavSheet& sheet, bool two, bool three)
{
    // Two selected objects offer Align and Size but not Space; three offer all of them. The caller
    // also passes false for both while the tab order or a zoom has the design frozen.
    const HMENU bar = SYS_GET_SHEET_MENU(*sheet.environment, sheet.sheet);
    HMENU edit{};
    // Ends at the first entry labelled "&Edit". A null bar stops the loop before it starts, and
    // the test below then returns.
    for (int item = 0; bar && item < GetMenuItemCount(bar) && !edit; ++item)
        if (GetMenuString(bar, item, MF_BYPOSITION) == "&Edit")
            edit = GetSubMenu(bar, item);
    if (!edit)
        return;
    // Greys or enables the entry and everything in its submenu, one level deep. Positions are used
    // because the entry that opens a submenu has no command of its own.
    const auto offer = [](HMENU menu, int item, bool on) {
        EnableMenuItem(menu, item, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
        if (const HMENU submenu = GetSubMenu(menu, item))
            for (int inner = 0; inner < GetMenuItemCount(submenu); ++inner)
                EnableMenuItem(submenu, inner, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    };
    for (int item = 0; item < GetMenuItemCount(edit); ++item) {
        const std::string label = GetMenuString(edit, item, MF_BYPOSITION);
        if (label == "A&lign Objects" || label == "Si&ze Objects")
            offer(edit, item, two);
        else if (label == "S&pace Objects")
            offer(edit, item, three);
    }
}

void init_menu(DavSheet& sheet, HMENU menu)
{
    // The same condition as in follow_modes, and the two have to agree: that one greys whole
    // menus, this one the single commands, some of which are in the Design menu that stays open.
    const bool frozen = gfd_tab_order_mode(sheet.surface) || gfd_zoom(sheet.surface) != 100;
    const bool selected = !gfd_selection(sheet.surface).empty();
    // These act on the selection, so they need one. The lists here name commands of both modes;
    // EnableMenuItem does nothing for a command that the menu does not contain, so no test of the
    // mode is needed.
    for (const int command : std::initializer_list<int>{dav_cmd_delete, dav_cmd_cut, dav_cmd_copy,
             dav_cmd_bring_to_front, dav_cmd_send_to_back, dav_cmd_background, dav_cmd_foreground, dav_cmd_band,
             dav_cmd_moveable, dav_cmd_resizeable, dav_cmd_sum, dav_cmd_average, dav_cmd_count, dav_cmd_name,
             dav_cmd_font, dav_cmd_pointer, dav_cmd_object_style, dav_cmd_format, dav_cmd_currency, dav_cmd_percent})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (selected && !frozen ? MF_ENABLED : MF_GRAYED));
    // These concern the Gridform as a whole and need only something loaded and a design that is
    // not frozen.
    for (const int command : std::initializer_list<int>{
             dav_cmd_tag_list, dav_cmd_gridform_style, dav_cmd_report_style, dav_cmd_grid_ruler, 3018})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (sheet.loaded && !frozen ? MF_ENABLED : MF_GRAYED));
    const std::size_t members = gfd_selection(sheet.surface).size();
    offer_arranging(sheet, members >= 2 && !frozen, members >= 3 && !frozen);
    for (const int command :
        {dav_cmd_save, dav_cmd_save_as, dav_cmd_print, dav_cmd_preview, dav_cmd_report_save, dav_cmd_report_save_as,
            dav_cmd_report_print, dav_cmd_report_preview, dav_cmd_select_all, dav_cmd_text, dav_cmd_column,
            dav_cmd_rectangle, dav_cmd_line, dav_cmd_oval, dav_cmd_round_rectangle, dav_cmd_page, dav_cmd_today,
            dav_cmd_show_edges, dav_cmd_compute, dav_cmd_blob, dav_cmd_picture, dav_cmd_graph, dav_cmd_place_crosstab})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (sheet.loaded && !frozen ? MF_ENABLED : MF_GRAYED));
    // Kept apart from the frozen commands: tab-order mode itself must not grey it, or the mode
    // could not be left from the menu. Only a zoom other than 100 or an empty sheet does.
    EnableMenuItem(menu, dav_cmd_tab_order,
        MF_BYCOMMAND | (sheet.loaded && gfd_zoom(sheet.surface) == 100 ? MF_ENABLED : MF_GRAYED));
    if (selected) {
        // With several objects selected, the marks show the layer and the flags of the first one
        // only.
        const int first = gfd_selection(sheet.surface).front();
        const int band = gfd_get_band(sheet.surface, first);
        CheckMenuItem(menu, dav_cmd_background, MF_BYCOMMAND | (band == gfd_background ? MF_CHECKED : 0));
        CheckMenuItem(menu, dav_cmd_foreground, MF_BYCOMMAND | (band == gfd_foreground ? MF_CHECKED : 0));
        // The background and the foreground are special band numbers; any number above
        // gfd_foreground counts as a band of the design.
        CheckMenuItem(menu, dav_cmd_band, MF_BYCOMMAND | (band > gfd_foreground ? MF_CHECKED : 0));
        CheckMenuItem(
            menu, dav_cmd_moveable, MF_BYCOMMAND | ((gfd_flags(sheet.surface, first) & gfd_moveable) ? MF_CHECKED : 0));
        CheckMenuItem(menu, dav_cmd_resizeable,
            MF_BYCOMMAND | ((gfd_flags(sheet.surface, first) & gfd_resizeable) ? MF_CHECKED : 0));
    }
    dav_check_bar_items(sheet, menu);
    dav_fill_connect_menu(menu);
    dav_update_rows_menu(sheet, menu);
    follow_modes(sheet);
}

// The bars follow a new selection, and the rulers what the surface did.
void after_change(DavSheet& sheet)
{
    // Runs after surface notices and commands, many of which leave the selection alone, hence the
    // form that acts only on a changed selection. The rulers are painted on the sheet itself, so
    // the sheet is marked for painting, without erasing.
    dav_follow_changed_selection(sheet);
    if (sheet.bars.rulers)
        InvalidateRect(sheet.sheet, nullptr, false);
}

// WM_CREATE is answered with -1 when the window has no DavSheet, which makes Windows give up the
// creation. The sheet's data, with its environment, must therefore be in place before the window
// is created.
LRESULT on_create(HWND window)
{
    DavSheet* sheet = dav_sheet(window);
    if (!sheet)
        return -1;
    // The handles are stored before anything else is made, since the status window and the bars
    // are built from the DavSheet alone.
    sheet->sheet = window;
    sheet->painter.painter_window = window;
    sheet->painter.environment = sheet->environment;
    const RECT client = GetClientRect(window);
    // Until this is set DAV_MAINWND answers 0 to every message but WM_CREATE, so nothing can reach
    // a half-built sheet. The size is only a start; WM_SIZE lays the children out.
    sheet->surface = gfd_create(window, dav_surface_id, client);
    sheet->status = dav_create_status_window(*sheet);
    // Only "1" shows the window. SW_SHOWNA shows it without making it active, so a sheet being
    // opened does not lose the activation to it. The object status command writes the same entry
    // when the user switches it.
    if (sys_profile_string(sheet->environment, "gridform", "status") == "1")
        ShowWindow(sheet->status, SW_SHOWNA);
    sheet->show_edges = sys_profile_string(sheet->environment, "gridform", "outline_objects") == "1";
    gfd_set_show_edges(sheet->surface, sheet->show_edges);
    dav_create_bars(*sheet);
    return 0;
}

} // namespace

void dav_add_menu_resources()
{
    // The static makes this a one-time step, so each new sheet may call it. Every name holds both
    // a menu and a key table, which is why DAV_CREATE can use the menu's name for the
    // accelerators.
    static const bool added = [] {
        add_resource(dav_module(), dav_menu, painter_menu(false));
        add_resource(dav_module(), dav_menu, painter_keys(false));
        add_resource(dav_module(), dav_report_menu, painter_menu(true));
        add_resource(dav_module(), dav_report_menu, painter_keys(true));
        return true;
    }();
    (void)added;
}

// Null when the sheet has no data and also when the data belongs to another kind of painter,
// because the dynamic_cast fails then. Callers have to test the result.
DavSheet* dav_sheet(HWND sheet)
{
    return dynamic_cast<DavSheet*>(SYS_GET_SHEET_DATA(nullptr, sheet));
}

bool dav_open_object(DavSheet& sheet, const DavObjectName& name)
{
    // Does not ask about unsaved changes: a caller with a Gridform loaded has to do that first, as
    // open does.
    DavSaveRequest request = save_request(sheet);
    request.environment = sheet.environment;
    // Nothing in the sheet has been touched yet, so when the object cannot be had the Gridform on
    // the surface, its name and its changes all stay.
    const GfHandle compiled = dav_open_compiled(name, false, request);
    if (!compiled)
        return false;
    sheet.painter.model = dav_load_definition(*compiled);
    sheet.painter.object_name = name;
    show(sheet);
    return true;
}

void dav_show_new(DavSheet& sheet, DavGridformModel model)
{
    // As with dav_open_object, the question about unsaved changes comes earlier, in the caller.
    // The model is taken over by moving it.
    sheet.painter.model = std::move(model);
    // A new Gridform has no name until it is saved. The old name must go before show makes the
    // title, and before a Save could write the new design under it.
    sheet.painter.object_name.reset();
    show(sheet);
}

// The meaning of the answer depends on the command: Save and Save As give 1 when the Gridform was
// saved, Run and Debug give 1 when they are not to go on. Most others give 0 whatever happened.
LRESULT dav_on_command(DavSheet& sheet, int command)
{
    // Report mode's commands do what Gridform mode's do.
    constexpr std::pair<int, int> report_commands[] = {{dav_cmd_report_new, dav_cmd_new},
        {dav_cmd_report_open, dav_cmd_open}, {dav_cmd_report_save, dav_cmd_save},
        {dav_cmd_report_save_as, dav_cmd_save_as}, {dav_cmd_report_print, dav_cmd_print},
        {dav_cmd_report_preview, dav_cmd_preview}};
    // From here on only the Gridform numbers occur. Where the modes still differ, as in the kind
    // of object listed, the functions look at painter.mode.
    for (const auto& [report, gridform] : report_commands)
        if (command == report)
            command = gridform;
    // Options: the colours and borders that New gives each style.
    constexpr int option_styles[] = {1, 5, 4, 2, 3}; // tabular, N-up, label, freeform, grid
    for (const int first : {dav_cmd_gridform_options, dav_cmd_report_options})
        if (command >= first && command < first + 5) {
            // The command's distance from the first of its range picks the style:
            // dav_cmd_gridform_options + 1 is N-Up and gives option_styles[1], which is 5. Both
            // ranges hold five commands, as many as the table, so the index stays inside it.
            PGFNEWOPTIONSDLG(sheet.sheet, sheet.environment, option_styles[command - first], 0);
            return 0;
        }
    // Each of these returns true when the command was its own, and the first that does ends the
    // search. They come before the switch, so a number one of them takes never reaches a case
    // below.
    if (dav_crosstab_command(sheet, command) || dav_bar_command(sheet, command)
        || dav_appearance_command(sheet, command) || dav_connect_command(sheet, command)
        || dav_property_command(sheet, command))
        return 0;
    if (dav_data_command(sheet, command))
        return 0;
    switch (command) {
    // Run and Debug of the File menu. The user gets the chance to save first; 1 reports that
    // dav_ask_to_save said to stay, as in the answer to WM_CLOSE, and a sheet with nothing loaded
    // gives 0.
    case 1024:
    case 1026:
        gfd_set_tab_order_mode(sheet.surface, false);
        // Set directly and not through set_tool, which would also drop the selection.
        sheet.tool = dav_tool_select;
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        return sheet.loaded && dav_ask_to_save(sheet.painter, [&] { return save(sheet); }) ? 1 : 0;
    case dav_cmd_open:
        open(sheet);
        return 0;
    case dav_cmd_new:
        gfd_set_tab_order_mode(sheet.surface, false);
        // Only a true answer turns back here. If dav_new_object then gives nothing, the Gridform
        // already on the surface stays.
        if (sheet.loaded && dav_ask_to_save(sheet.painter, [&] { return save(sheet); }))
            return 0;
        dav_new_object(sheet);
        return 0;
    case dav_cmd_report_delete:
        PL_DELETEOBJECTDLG(*sheet.environment, object_type(sheet), sheet.sheet);
        return 0;
    case dav_cmd_save:
        return sheet.loaded && save(sheet) ? 1 : 0;
    case dav_cmd_save_as:
        return sheet.loaded && save_as(sheet) ? 1 : 0;
    case dav_cmd_print:
        if (sheet.loaded)
            print(sheet);
        return 0;
    case dav_cmd_preview:
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        if (sheet.loaded)
            dav_preview_definition(sheet.painter, *sheet.environment);
        return 0;
    case dav_cmd_tab_order:
        // The same condition as in init_menu, tested again because the two modes must not be on
        // together. The menus are then brought into line whether or not the mode changed.
        if (sheet.loaded && gfd_zoom(sheet.surface) == 100)
            gfd_set_tab_order_mode(sheet.surface, !gfd_tab_order_mode(sheet.surface));
        follow_modes(sheet);
        SetFocus(sheet.surface);
        return 0;
    case dav_cmd_currency:
    case dav_cmd_percent:
    case dav_cmd_format: {
        SYS_RESET_TOOLBAR(*sheet.environment, sheet.sheet);
        std::vector<int> selection;
        // Translated into the model's numbers, since both format functions work on the model and
        // not on the surface.
        for (const int object : gfd_selection(sheet.surface))
            selection.push_back(dav_model_object(sheet.view, object));
        if (!sheet.loaded || selection.empty())
            return 0;
        DavGridformModel& model = sheet.painter.model;
        // Format goes through dav_format_command, which is given the window and the caption to ask
        // with; Currency and Percent apply a fixed format at once. Either way 0 means nothing was
        // changed, and then neither the mark nor the view is touched.
        const int applied = command == dav_cmd_format
            ? dav_format_command(model, selection,
                  {sheet.sheet, sheet.environment, nullptr, sheet.environment->ob_context.get(),
                      sheet.painter.caption()})
            : dav_apply_format(
                  model, selection, command == dav_cmd_currency ? dav_currency_format : dav_percent_format, 2);
        if (applied) {
            // The change goes straight into the model, past the surface, so the mark is set on the
            // model here.
            model.modified = true;
            dav_refresh_view(sheet.view);
        }
        return 0;
    }
    case dav_cmd_compute:
        set_tool(sheet, dav_tool_compute, command);
        return 0;
    case dav_cmd_blob:
        set_tool(sheet, dav_tool_blob, command);
        return 0;
    case dav_cmd_picture:
        set_tool(sheet, dav_tool_picture, command);
        return 0;
    case dav_cmd_graph:
        set_tool(sheet, dav_tool_graph, command);
        return 0;
    case dav_cmd_place_crosstab:
        set_tool(sheet, dav_tool_crosstab, command);
        return 0;
    case dav_cmd_object_style:
        if (sheet.loaded)
            dav_selection_popup(sheet);
        return 0;
    case dav_cmd_zoom:
        if (!sheet.loaded)
            return 0;
        // A zoom of 0 from the dialog means no change. Otherwise the zoom is read back from the
        // surface, as that is the one in force; at anything but 100 the design is frozen, so the
        // selection is dropped and the menus follow.
        if (const int zoom = dav_zoom_dialog(sheet.sheet, gfd_zoom(sheet.surface))) {
            gfd_set_zoom(sheet.surface, zoom);
            if (gfd_zoom(sheet.surface) != 100)
                gfd_select(sheet.surface, {});
            follow_modes(sheet);
        }
        return 0;
    case dav_cmd_object_status: {
        // The window's own visibility is the state; there is no flag beside it that could
        // disagree. It is placed before it is shown, because the surface may have changed its size
        // while it was hidden.
        const bool show = !IsWindowVisible(sheet.status);
        if (show)
            dav_place_status_window(sheet);
        ShowWindow(sheet.status, show ? SW_SHOW : SW_HIDE);
        // Read back by on_create, so the next sheet opens with the status window as it was left
        // here.
        SYS_PROFILE_SET_STRING(sheet.environment, "gridform", "status", show ? "1" : "0");
        dav_refresh_status(sheet);
        SetFocus(sheet.surface);
        follow_modes(sheet);
        return 0;
    }
    case dav_cmd_show_edges:
        // Here the flag in the sheet is the state: the surface, the profile entry that on_create
        // reads and the check mark in follow_modes are all set from it.
        sheet.show_edges = !sheet.show_edges;
        gfd_set_show_edges(sheet.surface, sheet.show_edges);
        SYS_PROFILE_SET_STRING(sheet.environment, "gridform", "outline_objects", sheet.show_edges ? "1" : "0");
        follow_modes(sheet);
        return 0;
    case dav_cmd_select_object:
        set_tool(sheet, dav_tool_select, command);
        return 0;
    case dav_cmd_text:
        set_tool(sheet, dav_tool_text, command);
        return 0;
    case dav_cmd_column:
        set_tool(sheet, dav_tool_column, command);
        return 0;
    case dav_cmd_rectangle:
        set_tool(sheet, dav_tool_rectangle, command);
        return 0;
    case dav_cmd_line:
        set_tool(sheet, dav_tool_line, command);
        return 0;
    case dav_cmd_oval:
        set_tool(sheet, dav_tool_oval, command);
        return 0;
    case dav_cmd_round_rectangle:
        set_tool(sheet, dav_tool_round_rectangle, command);
        return 0;
    case dav_cmd_today:
        set_tool(sheet, dav_tool_today, command);
        return 0;
    case dav_cmd_page:
        set_tool(sheet, dav_tool_page, command);
        return 0;
    default:
        return dav_arrange_command(sheet, command);
    }
}

// Returns the window as soon as it exists, even when the requested object cannot be opened; the
// close is then only posted. A null window, or one without a DavSheet, is handed back as it is.
HWND DAV_CREATE(HWND, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    dav_add_menu_resources();
    SysSheetDescription description;
    description.menu = mode == dav_report_mode ? dav_report_menu : dav_menu;
    description.accelerators = description.menu;
    description.menu_position = 5; // the Window menu comes after Rows
    description.procedure = DAV_MAINWND;
    description.module = dav_module();
    description.painter_id = sys_painter_gridform;
    // The environment and the mode are set while the data is made and not after SYS_CREATE_SHEET,
    // because on_create already reads the profile through the environment. The sheet keeps a
    // pointer to the context, so the context has to outlive it.
    description.make_data = [&context, mode] {
        auto data = std::make_unique<DavSheet>();
        data->environment = &context;
        data->painter.mode = mode == dav_report_mode ? DavPainterMode::report : DavPainterMode::gridform;
        return data;
    };
    const HWND window = SYS_CREATE_SHEET(context, description);
    DavSheet* sheet = window ? dav_sheet(window) : nullptr;
    if (!sheet)
        return window;
    if (const HMENU menu = SYS_GET_SHEET_MENU(context, window))
        dav_picture_arrange_items(menu, sheet->menu_bitmaps);
    set_title(*sheet);
    const auto* object = static_cast<const PlObjectRequest*>(request);
    // Only a request that names an object and is not for a new one is opened directly. With no
    // request, an empty name or the New mode, the Open dialog is asked for instead.
    if (object && !object->name.empty() && object->mode != PlOpenMode::New) {
        if (!dav_open_object(*sheet, {object->library, object->name}))
            PostMessage(window, WM_CLOSE);
    } else {
        // Posted, so that the dialog appears after the window has been created and returned to the
        // caller. The Gridform number does for report mode too, as both numbers end in the same
        // case.
        PostMessage(window, WM_COMMAND, dav_cmd_open);
    }
    return window;
}

LRESULT DAV_MAINWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the test below, since the surface that test looks for is made in on_create.
    if (message == WM_CREATE)
        return on_create(window);
    DavSheet* sheet = dav_sheet(window);
    // Some messages arrive before WM_CREATE or after the data is gone; they are answered with 0
    // and touch nothing.
    if (!sheet || !sheet->surface)
        return 0;
    switch (message) {
    case WM_SIZE:
        dav_lay_out(*sheet);
        return 0;
    case WM_PAINT:
        dav_paint_sheet(*sheet);
        return 0;
    case WM_DESTROY:
        // The bars and the database connection are let go while the DavSheet can still be reached
        // from the window.
        dav_destroy_bars(*sheet);
        dav_connect_release(*sheet);
        return 0;
    case sysm_stylebar_moved:
    case sysm_colorbar_moved:
        dav_bar_moved(*sheet, message == sysm_stylebar_moved, sys_bar_placement_of_word(wParam));
        return 0;
    case WM_SETFOCUS:
        // The sheet itself takes no keys; whenever the focus comes to it, it is passed on to the
        // surface.
        SetFocus(sheet->surface);
        return 0;
    case sysm_show_selection:
        if (sheet->loaded)
            dav_show_on_bars_again(*sheet);
        return 0;
    case sysm_focus_sheet:
        dav_close_bar_lists(*sheet);
        SetFocus(sheet->surface);
        return 0;
    case dav_msg_fonts_changed:
        dav_refresh_faces(*sheet);
        return 0;
    case dav_msg_typed_format:
        // lParam is the typed text and wParam tells what it is: a format for the selected objects
        // or a function to aggregate them with. Any other kind is ignored.
        if (!lParam || !sheet->loaded)
            return 0;
        if (wParam == static_cast<WPARAM>(SysCustomButton::Format))
            apply_typed_format(*sheet, from_lparam<const char>(lParam));
        else if (wParam == static_cast<WPARAM>(SysCustomButton::Function))
            dav_aggregate(*sheet, from_lparam<const char>(lParam));
        return 0;
    case WM_ERASEBKGND:
        // Says the background is done, so Windows does not clear it before WM_PAINT and the sheet
        // does not flicker.
        return 1;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // The mode is ended first, before the surface is asked whether it was modified and before
        // any question to the user.
        gfd_set_tab_order_mode(sheet->surface, false);
        if (!sheet->loaded)
            return 0;
        // Changes made on the surface are marked there, while dav_ask_to_save is given only the
        // painter. Without joining the two marks, moving an object and closing could lose the move
        // without a question.
        sheet->painter.model.modified = sheet->painter.model.modified || gfd_is_modified(sheet->surface);
        return dav_ask_to_save(sheet->painter, [&] { return save(*sheet); }) ? 1 : 0;
    case WM_MEASUREITEM:
        // Menu items and the controls of the bars send the same message; CtlType tells them apart.
        // WM_DRAWITEM below divides them in the same way.
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); item && item->CtlType == ODT_MENU)
            KVC_MEASURECOLORMENUITEM(*item);
        else if (item)
            dav_measure_bar_item(*sheet, *item);
        return 1;
    case WM_DRAWITEM:
        if (auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam); item && item->CtlType == ODT_MENU)
            KVC_DRAWCOLORMENUITEM(*item);
        else if (item)
            dav_draw_bar_item(*sheet, *item);
        return 1;
    case WM_INITMENU:
        init_menu(*sheet, HMENU{static_cast<std::uint16_t>(wParam)});
        return 0;
    case sysm_link_result:
        if (lParam)
            dav_take_sql_select(*sheet, HWND{LOWORD(wParam)}, *from_lparam<PdvTextResult>(lParam));
        return 0;
    case sysm_link_ended:
        // If the window that ended is the child painter this sheet started, dav_sql_painter_ended
        // finishes that work. For any other, or for a null handle, the sheet is resumed and gets
        // its own title back.
        if (const HWND ended{LOWORD(wParam)}; ended && ended == sheet->painter.child_painter) {
            dav_sql_painter_ended(*sheet, ended);
        } else {
            SYS_RESUME_SHEET(*sheet->environment, window);
            set_title(*sheet);
        }
        return 0;
    case sysm_toolbar_commands: {
        // Other toolbar lists are not this painter's to fill, and 0 says so. Report mode puts its
        // own preview command in front, which makes 20 tools instead of 19.
        if (wParam != static_cast<WPARAM>(SysToolbarList::Main))
            return 0;
        std::vector<std::uint16_t> tools(std::begin(painter_tools), std::end(painter_tools));
        if (sheet->painter.mode == DavPainterMode::report)
            tools.insert(tools.begin(), static_cast<std::uint16_t>(dav_cmd_report_preview));
        return sys_answer_toolbar_query(lParam, tools);
    }
    case WM_COMMAND: {
        // A notice carries its sender in the low word of lParam and its code in the high word,
        // while a menu command has lParam 0. The test of lParam and the range of codes keep a
        // command that happens to share the surface's id from being taken for a notice.
        if (LOWORD(wParam) == dav_surface_id && lParam && HIWORD(lParam) >= gfdn_click
            && HIWORD(lParam) <= gfdn_popup_key) {
            const LRESULT answer = dav_on_surface(*sheet, HIWORD(lParam));
            // What the notice did may have closed the sheet, or taken its surface away.
            if (IsWindow(window) && dav_sheet(window) && IsWindow(sheet->surface)) {
                dav_refresh_status(*sheet);
                after_change(*sheet);
            }
            return answer;
        }
        // The bars are asked before the commands, because their controls have small ids of their
        // own that are told from commands by the sender and the code.
        if (dav_bar_notice(*sheet, LOWORD(wParam), HWND{LOWORD(lParam)}, HIWORD(lParam), lParam))
            return 0;
        const LRESULT answer = dav_on_command(*sheet, LOWORD(wParam));
        // The command may have closed the sheet, and the DavSheet with it. Only the window handle
        // may be used until both tests have passed; the answer was kept in a local for the same
        // reason.
        if (IsWindow(window) && dav_sheet(window)) {
            dav_refresh_status(*sheet);
            after_change(*sheet);
        }
        return answer;
    }
    default:
        return 0;
    }
}

} // namespace kv
