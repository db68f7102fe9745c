// The preview sheet: its creation, the building of its Gridform window, its window procedure and its
// end. A sheet that stands in for a painter hands a changed definition back when it ends, and the
// painter resumes.
#include "painters/preview/preview_sheet.h"

#include "dbi/session.h"
#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/data/interface.h"
#include "gf/definition/info.h"
#include "gf/definition/language.h"
#include "objmgr/library_list.h"
#include "painters/shared/profiles/connection.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <fmt/core.h>
#include <limits>

namespace kv {
namespace {

// Creates preview sheets, builds the Gridform window inside them and answers their messages until
// they end. The create entries fill a pending record, the frame makes the window, WM_CREATE copies
// the record into the sheet's data, and pgft_init_sheet then builds and configures the Gridform
// window. Settings travel to that window as text through pgft_modify and come back through
// pgft_describe. An in-place sheet must hand its changed definition to the caller before
// pgft_close_sheet destroys the Gridform window, because the modified flag is read from that
// window. Once a sheet is marked closed, its window procedure ignores further messages.
constexpr std::string_view default_title = "GridformTest";
constexpr std::string_view report_title = "Report";
constexpr int gridform_style_bits = 3;
constexpr int report_style_bits = 2;

// The painter id, flags and background of the sheet being made, from the create entry to WM_CREATE.
struct PendingSheet {
    int painter_id = 0;
    std::uint16_t flags = 0;
    COLORREF background = 0;
};
// WM_CREATE arrives while the frame's create call is still running, before create_sheet has the
// sheet's data in hand, so these values wait here. There is one record for all sheets: it must be
// filled directly before the create call.
PendingSheet pending;

// toolbar_layout chooses its buttons by these same numbers, so a change here needs one there. A
// sheet of its own falls to the default, 1008.
int painter_id_of(PgftPreviewMode mode)
{
    switch (mode) {
    case PgftPreviewMode::read_only_in_place:
        return 1040;
    case PgftPreviewMode::in_place:
        return 1009;
    case PgftPreviewMode::report_layout:
        return 1041;
    case PgftPreviewMode::report_viewer:
        return 1042;
    default:
        return 1008;
    }
}

// The viewer must be tested first: its flags also carry pgft_report_layout, which would otherwise
// give it the layout's menu.
int menu_of(PgftPreviewMode mode, std::uint16_t flags)
{
    if (mode == PgftPreviewMode::report_viewer)
        return pgft_menu_report_viewer;
    if (mode == PgftPreviewMode::read_only_in_place)
        return pgft_menu_read_only;
    return flags & pgft_report_layout ? pgft_menu_report_layout : pgft_menu_preview;
}

// Looks at the flags and not the mode, so a report layout that also carries pgft_in_place counts
// as in place.
bool in_place(const PgftSheet& sheet)
{
    return sheet.flags & (pgft_read_only_in_place | pgft_in_place);
}

bool is_yes(std::string_view text)
{
    return equals_ignoring_case(text, "yes");
}

RECT gridform_place(const PgftSheet& sheet)
{
    // A report layout reaches one pixel past the client area on each side, so its outermost pixels
    // are clipped away. A client area of 600 by 400 gives {-1, -1, 601, 401}, a window 602 wide
    // and 402 high.
    if (sheet.flags & pgft_report_layout)
        return {-1, -1, sheet.client.cx + 1, sheet.client.cy + 1};
    return {0, 0, sheet.client.cx, sheet.client.cy};
}

void apply_help(PgftSheet& sheet)
{
    // The environment's help file, which the frame answers with the reference's section for each keyword.
    const std::string file = sys_environment_help_file(sheet.context);
    pgft_modify(sheet, fmt::format("gridform.help.file=\"{}\"", pgft_quoted(file)));
    pgft_modify(sheet, "gridform.help.command=2");
    const std::pair<std::string_view, int> topics[] = {
        {"setfilter", pgft_help_filter},
        {"retrieve.argument", pgft_help_retrieve_arguments},
        {"importfile", pgft_help_import},
        {"setsort", pgft_help_sort},
        {"saveas", pgft_help_save_as},
        {"retrieve.criteria", pgft_help_criteria},
    };
    // Makes statements such as gridform.help.typeid.setsort="report specify sort", with the
    // keyword taken from the string table.
    for (const auto& [topic, id] : topics)
        pgft_modify(sheet, fmt::format("gridform.help.typeid.{}=\"{}\"", topic, pgft_quoted(pgft_text(id))));
}

// The File menu is the first pop-up, unless the frame put its own in front.
void remove_save_as_gridform(PgftSheet& sheet)
{
    const HMENU bar = SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet);
    if (!bar)
        return;
    HMENU file = GetSubMenu(bar, 0);
    // The test relies on Close being the first entry of the File menu. If the first pop-up begins
    // otherwise, the second one is taken.
    if (file && GetMenuItemID(file, 0) != pgft_cmd_close)
        file = GetSubMenu(bar, 1);
    if (file)
        DeleteMenu(file, pgft_cmd_save_as_gridform, MF_BYCOMMAND);
}

// A preview whose rows can never be saved (no update table, a read-only connection) offers what the
// read-only previews offer: no row is deleted, inserted or imported there only to be lost on closing.
// The report layout keeps its own menu.
void take_read_only_menus(PgftSheet& sheet)
{
    // Needs sheet.read_only, so derive_state has to run first. The read-only in-place menu is
    // skipped because it is built without these entries.
    if (!sheet.read_only || (sheet.flags & (pgft_report_layout | pgft_read_only_in_place)))
        return;
    if (const HMENU bar = SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet))
        for (const int command : {pgft_cmd_update, pgft_cmd_delete, pgft_cmd_import, pgft_cmd_insert})
            DeleteMenu(bar, command, MF_BYCOMMAND);
    sys_refresh_painter_toolbar(*sheet.context);
}

// Asks the Gridform window what the sheet may do, so it has to be repeated for each new window.
// The results steer the menus and the toolbar.
void derive_state(PgftSheet& sheet)
{
    const std::string update_table = pgft_describe(sheet, "gridform.table.updatetable");
    const bool connection_read_only = sheet.context->connection && sheet.context->connection->read_only;
    // One reason is enough: no update table, an answer starting with a question mark, a read-only
    // connection, or flags for a layout or read-only preview.
    sheet.read_only = update_table.empty() || update_table.starts_with('?') || connection_read_only
        || (sheet.flags & (pgft_report_layout | pgft_read_only_in_place));
    // An empty answer, or one that starts with an exclamation or question mark, counts as no
    // value. A definition has a data source when either its select or its procedure gives a real
    // answer.
    const auto answers = [&](std::string_view request) {
        const std::string text = pgft_describe(sheet, request);
        return !text.empty() && !text.starts_with('!') && !text.starts_with('?');
    };
    sheet.no_data_source = !answers("gridform.table.select.attribute") && !answers("gridform.table.procedure");
    sheet.no_insert = SendMessage(sheet.gridform, GFM_GET_TAB_COLUMN_COUNT) <= 0;
}

// What request points to depends on the mode: a PgftReportRequest for the report viewer, a
// PgftPreviewRequest otherwise. value is read for the viewer alone, as a pointer to its retrieve
// arguments. Without a request the viewer asks the user for a report, while the other modes give
// up with an empty handle.
HWND create_sheet(
    bool toggle, HWND caller, PgftPreviewMode mode, LPARAM value, const void* request, SysPainterContext& context)
{
    // The description below names a menu and an accelerator table by id, so both must be
    // registered by now.
    pgft_register_resources();
    const bool viewer = mode == PgftPreviewMode::report_viewer;
    const auto* preview = viewer ? nullptr : static_cast<const PgftPreviewRequest*>(request);
    if (!viewer && !preview)
        return {};
    // The viewer has no definition loaded yet, so it takes the workspace colour, as does a preview
    // without a definition; the others take the colour their definition gives.
    pending = {painter_id_of(mode), viewer ? std::uint16_t{pgft_report_layout} : preview->flags,
        viewer || !preview->definition ? GetSysColor(COLOR_APPWORKSPACE)
                                       : pgft_sheet_color(GFINFOGRIDFORM(GFINFOBEGIN(*preview->definition)).color)};
    if (toggle && mode != PgftPreviewMode::read_only_in_place && mode != PgftPreviewMode::in_place
        && mode != PgftPreviewMode::report_layout)
        pending.painter_id = 1008;

    SysSheetDescription description;
    description.title = viewer ? std::string(report_title) : preview->title.value_or(std::string(default_title));
    description.menu = menu_of(mode, pending.flags);
    description.accelerators = pgft_accelerators;
    // The preview's menus name no place for the Window menu: it stands last, before Help.
    description.menu_position = std::numeric_limits<int>::max();
    description.make_data = sys_sheet_data<PgftSheet>();
    description.procedure = PGFT_MAINWND;
    description.module = pgft_module();
    description.painter_id = pending.painter_id;
    // on_create runs inside this call and consumes the pending record.
    const HWND sheet_window =
        toggle ? SYS_CREATE_TOGGLE_SHEET(context, caller, description) : SYS_CREATE_SHEET(context, description);
    PgftSheet* sheet = sheet_window ? pgft_sheet(sheet_window) : nullptr;
    if (!sheet)
        return {};
    sheet->title = description.title;

    if (!viewer) {
        sheet->definition = preview->definition;
        sheet->flags = preview->flags;
        // Only a toggled sheet remembers its caller. Without one, return_to_design and the closing
        // steps have nobody to send to.
        if (toggle)
            sheet->caller = sys_sheet_of(caller);
        pgft_init_sheet(*sheet, std::nullopt);
        return sheet_window;
    }
    const auto* report = static_cast<const PgftReportRequest*>(request);
    const auto* arguments = reinterpret_cast<const std::string*>(value);
    // A missing request passes no library and no name, which makes pgft_open_report show its
    // selection dialog.
    const bool opened = report ? pgft_open_report(*sheet, report->library, report->name)
                               : pgft_open_report(*sheet, std::nullopt, std::nullopt);
    if (!opened) {
        // Posted, not sent, so the sheet closes after this function has returned its handle to the
        // caller.
        PostMessage(sheet_window, WM_COMMAND, pgft_cmd_close);
        return sheet_window;
    }
    // Must precede pgft_init_sheet, which reads the flags for the window's place, its style and
    // the first retrieve.
    sheet->flags = pgft_report_layout;
    // The profile entry is tested both as text and as a number; a zero in either form leaves the
    // flag off. A missing entry defaults to 1 and retrieves.
    if (sys_profile_string(&context, "gridform", "previewretrieve", "1") != "0"
        && SYS_PROFILE_GET_INT(&context, "gridform", "previewretrieve", 1) != 0)
        sheet->flags |= pgft_retrieve_now;
    pgft_init_sheet(*sheet, arguments ? std::optional<std::string_view>(*arguments) : std::nullopt);
    // The report's name is added to the caption alone. sheet->title stays "Report", and that is
    // what message boxes show.
    SetWindowText(sheet_window, sheet->title + " - " + sheet->report_name);
    return sheet_window;
}

LRESULT on_create(HWND window, LPARAM lParam)
{
    PgftSheet* sheet = pgft_sheet(window);
    // Returning -1 from WM_CREATE makes Windows give up the window.
    if (!sheet)
        return -1;
    sheet->sheet = window;
    // lParam carries the painter context here, not the usual CREATESTRUCT.
    sheet->context = from_lparam<SysPainterContext>(lParam);
    sheet->frame = sheet->context ? sheet->context->frame : HWND{};
    sheet->painter_id = pending.painter_id;
    sheet->flags = pending.flags;
    sheet->background = pending.background;
    return 0;
}

LRESULT erase_background(const PgftSheet& sheet, HDC dc)
{
    const HBRUSH brush = CreateSolidBrush(sheet.background);
    FillRect(dc, GetClientRect(sheet.sheet), brush);
    DeleteObject(brush);
    // A nonzero answer tells Windows that the background has been erased.
    return 1;
}

void resize(PgftSheet& sheet, int width, int height)
{
    // The size is kept even when nothing can be moved. A minimised sheet reports 0 by 0, and the
    // Gridform window then keeps its last place.
    sheet.client = {width, height};
    if (!width || !height || !sheet.gridform)
        return;
    const RECT place = gridform_place(sheet);
    MoveWindow(sheet.gridform, place.left, place.top, place.right - place.left, place.bottom - place.top, true);
    InvalidateRect(sheet.gridform, nullptr, true);
    UpdateWindow(sheet.gridform);
}

// Hands the definition back to the painter this sheet stood in for, when it was changed here.
void return_to_design(PgftSheet& sheet)
{
    if (is_yes(pgft_describe(sheet, "gridform.syntax.modified")) && sheet.caller) {
        SetFocus(sheet.sheet);
        // lParam points at the sheet's own definition handle. That holds because SendMessage
        // returns only after the caller has dealt with it.
        SendMessage(
            sheet.caller, sysm_link_result, reinterpret_cast<WPARAM>(sheet.caller.value), to_lparam(&sheet.definition));
    }
    // Clearing the flag keeps the same change from being handed back twice, for instance when
    // WM_CLOSE follows WM_QUERYENDSESSION.
    pgft_modify(sheet, "gridform.syntax.modified=no");
}

// False when a retrieve or a print is running, after saying so.
bool may_end(PgftSheet& sheet)
{
    if (sheet.printing || sheet.retrieving) {
        pgft_message(sheet, sheet.printing ? pgft_text_printing : pgft_text_retrieving_close);
        return false;
    }
    return true;
}

// Carries out the Design commands. It returns 1 when the sheet must stay and 0 when it is ending.
// The save question comes second, so it is not asked while a print or retrieve still runs.
LRESULT end_preview(PgftSheet& sheet)
{
    if (!may_end(sheet) || pgft_ask_save_changes(sheet))
        return 1;
    if (!in_place(sheet)) {
        PostMessage(sheet.sheet, WM_CLOSE);
        return 0;
    }
    // This has to happen before pgft_close_sheet. With the Gridform window gone, pgft_describe
    // answers with an empty text, the definition would look unchanged and the user's edits would
    // not reach the painter. A read-only preview hands nothing back.
    if (sheet.flags & pgft_in_place)
        return_to_design(sheet);
    // Both handles are copied first, so the steps after pgft_close_sheet do not depend on the
    // sheet's data.
    const HWND caller = sheet.caller;
    const HWND own = sheet.sheet;
    pgft_close_sheet(sheet);
    if (caller)
        SendMessage(caller, sysm_link_ended, reinterpret_cast<WPARAM>(caller.value));
    // The painter whose place this sheet took comes back when the sheet goes.
    PostMessage(own, WM_CLOSE);
    return 0;
}

// A sheet in a painter's place goes back to the painter as Design does; the frame then closes it.
LRESULT on_close(PgftSheet& sheet)
{
    // A result of 1 keeps the sheet open. When closing goes ahead, WM_DESTROY does the release
    // through pgft_close_sheet.
    if (!may_end(sheet) || pgft_ask_save_changes(sheet))
        return 1;
    if (in_place(sheet)) {
        if (sheet.flags & pgft_in_place)
            return_to_design(sheet);
        if (sheet.caller)
            SendMessage(sheet.caller, sysm_link_ended, reinterpret_cast<WPARAM>(sheet.caller.value));
    }
    return 0;
}

// Lists the command ids for the toolbar the frame asks about. The main bar depends on the painter
// id and on whether rows can be saved; for a bar with no buttons here the list stays empty.
LRESULT toolbar_layout(const PgftSheet& sheet, WPARAM bar, LPARAM query)
{
    using Ids = std::vector<std::uint16_t>;
    const Ids navigation = {pgft_cmd_first_page, pgft_cmd_prior_page, pgft_cmd_next_page, pgft_cmd_last_page};
    // Puts the four page buttons after the given commands, so they stay last and in the same order
    // on each main bar.
    const auto with = [&](Ids head) {
        head.insert(head.end(), navigation.begin(), navigation.end());
        return head;
    };
    Ids ids;
    const bool main_bar = static_cast<SysToolbarList>(bar) == SysToolbarList::Main;
    if (main_bar && sheet.read_only && (sheet.painter_id == 1008 || sheet.painter_id == 1009)) {
        // Rows that cannot be saved are only looked at, as in a read-only preview.
        ids = with({pgft_cmd_retrieve});
        // Keeps the in-place bar's first button where the editable bar has it: the result is 1,
        // retrieve, then the four page buttons.
        if (sheet.painter_id == 1009)
            ids.insert(ids.begin(), 1);
    } else if (main_bar) {
        switch (sheet.painter_id) {
        case 1009:
            ids = with({1, pgft_cmd_retrieve, pgft_cmd_update, pgft_cmd_insert, pgft_cmd_delete});
            break;
        case 1040:
        case 1041:
            ids = with({1, pgft_cmd_retrieve});
            break;
        case 1042:
            ids = with({pgft_cmd_retrieve});
            break;
        default:
            ids = with({pgft_cmd_retrieve, pgft_cmd_update, pgft_cmd_insert, pgft_cmd_delete});
        }
    } else if (static_cast<SysToolbarList>(bar) == SysToolbarList::Return) {
        // Only sheets that stand in for a painter get a way back to it; 1008 and 1042 leave the
        // list empty.
        if (sheet.painter_id == 1009 || sheet.painter_id == 1041)
            ids = {pgft_cmd_design};
        else if (sheet.painter_id == 1040)
            ids = {pgft_cmd_design_read_only};
    }
    return sys_answer_toolbar_query(query, ids);
}

// Before the connection may be replaced the Gridform lets go of it, and the sheet forgets it, so that
// nothing here holds a session that is about to be closed. Connected to another database, the sheet lets go
// of the rows it read from the one before too: saved, they would go into the new database's table of the same
// name, over its own rows. Retrieve reads the new database's.
void on_connection_change(PgftSheet& sheet, unsigned message, WPARAM change)
{
    // Comes first so that no retrieve is still reading through the connection while it is
    // exchanged.
    pgft_cancel_retrieve(sheet);
    if (message == sysm_connection_changing)
        sheet.session = nullptr;
    if (!sheet.gridform)
        return;
    SendMessage(sheet.gridform, GFM_RESET_TRANS, 0, to_lparam(sheet.context->connection.get()));
    // A change marked sys_connection_reopened keeps the rows on show.
    if (message == sysm_connection_changed && change != sys_connection_reopened) {
        SendMessage(sheet.gridform, GFM_RESET);
        pgft_update_status(sheet);
    }
}

} // namespace

// The order settles combined flags. Read-only in place wins over report layout, and report layout
// over in place: a sheet with both of the latter gets the report layout mode, although in_place
// still holds for it.
PgftPreviewMode pgft_mode_for(std::uint16_t flags)
{
    if (flags & pgft_read_only_in_place)
        return PgftPreviewMode::read_only_in_place;
    if (flags & pgft_report_layout)
        return PgftPreviewMode::report_layout;
    if (flags & pgft_in_place)
        return PgftPreviewMode::in_place;
    return PgftPreviewMode::own_sheet;
}

// Makes the same test as in_place, for callers that have flags but no sheet yet.
bool pgft_opens_in_place(std::uint16_t flags)
{
    return flags & (pgft_read_only_in_place | pgft_in_place);
}

// May be null, so callers check the result before using it.
PgftSheet* pgft_sheet(HWND sheet)
{
    return sys_sheet_data<PgftSheet>(nullptr, sheet);
}

HWND pgft_gridform_window(HWND window)
{
    const PgftSheet* sheet = pgft_sheet(window);
    return sheet ? sheet->gridform : HWND{};
}

// Puts a tilde before each double quote and each tilde, so that a quote inside the text does not
// end the string in a statement. a"b~c becomes a~"b~~c.
std::string pgft_quoted(std::string_view text)
{
    std::string quoted;
    for (const char c : text) {
        if (c == '"' || c == '~')
            quoted += '~';
        quoted += c;
    }
    return quoted;
}

void pgft_check_frame_item(const PgftSheet& sheet, int command, bool on)
{
    // The menu asked for is the frame's, not the sheet's; with no menu there, nothing is marked.
    if (const HMENU menu = GetMenu(sheet.frame))
        CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Does nothing and returns an empty result while the sheet has no Gridform window, so callers need
// not check for one.
std::optional<std::string> pgft_modify(const PgftSheet& sheet, std::string_view statement)
{
    return sheet.gridform ? GFMODIFY(sheet.gridform, statement) : std::nullopt;
}

// For settings of the view alone: notes the modified flag, runs the statement and writes the flag
// back. If it was "no", it is "no" again afterwards, and return_to_design sees no change. If the
// flag cannot be read, it stays as the statement left it.
void pgft_modify_keep_modified(const PgftSheet& sheet, std::string_view statement)
{
    const std::optional<std::string> modified = GFDESCRIBE(sheet.gridform, "gridform.syntax.modified");
    pgft_modify(sheet, statement);
    if (modified)
        pgft_modify(sheet, "gridform.syntax.modified=" + *modified);
}

// A missing window and a missing answer both come back as an empty text, so callers cannot tell
// the two apart.
std::string pgft_describe(const PgftSheet& sheet, std::string_view request)
{
    return sheet.gridform ? GFDESCRIBE(sheet.gridform, request).value_or("") : std::string();
}

void pgft_message(const PgftSheet& sheet, int id, std::string_view argument)
{
    MessageBox(sheet.sheet, sys_format_text(pgft_text(id), {argument}), sheet.title, MB_OK | MB_ICONSTOP);
}

// Builds the Gridform window for the sheet's current definition and flags, replacing an earlier
// one. It runs once from create_sheet and again each time pgft_open_report loads another report
// into a living sheet, so it must not assume a fresh sheet.
void pgft_init_sheet(PgftSheet& sheet, std::optional<std::string_view> arguments)
{
    if (in_place(sheet))
        remove_save_as_gridform(sheet);
    else
        SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet, pgft_cmd_design, pgft_cmd_frame_design);
    // The library list is given to the definition before a window is created from it.
    if (sheet.context->ob_context && sheet.definition)
        GFSETLIBRARY(sheet.definition.get(), OB_GET_LIBLIST(*sheet.context->ob_context));

    if (sheet.gridform)
        DestroyWindow(sheet.gridform);
    const RECT client = GetClientRect(sheet.sheet);
    // Measured afresh, because gridform_place works from this size and a WM_SIZE may not have come
    // since the last change.
    sheet.client = {client.right, client.bottom};
    const bool report = sheet.flags & pgft_report_layout;
    const uint32_t style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL
        | (report ? report_style_bits : gridform_style_bits);
    sheet.gridform = GFCREATEWINDOW("", style, gridform_place(sheet), sheet.sheet, pgft_gridform_id, sheet.definition);
    if (!sheet.gridform) {
        // Without a Gridform window the sheet has nothing to show. The close is posted so that it
        // runs after the caller has finished.
        PostMessage(sheet.sheet, WM_COMMAND, pgft_cmd_close);
        return;
    }

    pgft_modify(sheet, fmt::format("gridform.message.title=\"{}\"", pgft_quoted(sheet.title)));
    apply_help(sheet);
    // When the definition answers "2" here, print preview is marked as on, and the zoom kept in
    // the profile is not applied.
    sheet.preview_forced = pgft_describe(sheet, "gridform.processing") == "2";
    if (sheet.preview_forced) {
        sheet.print_preview = true;
        pgft_check_frame_item(sheet, pgft_cmd_print_preview, true);
    } else {
        pgft_modify(sheet,
            fmt::format("gridform.print.preview.zoom= {}",
                SYS_PROFILE_GET_INT(sheet.context, "gridform", "PrintPreviewZoom", 0)));
    }
    // Only the first three characters count, in either case: "Yes" and "yes, always" both switch
    // the rulers on.
    sheet.rulers = is_yes(sys_profile_string(sheet.context, "gridform", "PrintPreviewRulers", "no").substr(0, 3));
    pgft_modify(sheet, sheet.rulers ? "gridform.print.preview.rulers=yes" : "gridform.print.preview.rulers=no");
    pgft_check_frame_item(sheet, pgft_cmd_rulers, sheet.rulers);
    if (report) {
        sheet.print_preview = true;
        pgft_modify(sheet, "gridform.print.preview=yes");
        pgft_check_frame_item(sheet, pgft_cmd_print_preview, true);
    }
    // A session left from an earlier window of this sheet has to be attached to the new one too.
    if (sheet.session)
        GFSETTRANS(sheet.gridform, sheet.session);
    sheet.arguments = pgft_parse_retrieve_arguments(arguments);
    // Must come before the menus are trimmed, which depends on read_only, and after the window
    // exists, since it asks the window.
    derive_state(sheet);
    take_read_only_menus(sheet);
    // A read-only preview shows the rows as the database has them, though its Gridform could update them.
    if (sheet.flags & pgft_read_only_in_place)
        pgft_modify(sheet, "gridform.readonly=yes");
    // Left until after the settings above, because a statement that marks the definition as
    // modified would otherwise make return_to_design hand back a definition the user had not
    // touched.
    pgft_modify(sheet, "gridform.syntax.modified=no");
    // The window was created without WS_VISIBLE, so it appears only now, with its settings in
    // place.
    ShowWindow(sheet.gridform, SW_SHOW);

    // Rows that are already there are shown as they are. Otherwise either retrieve flag, or a
    // nonzero profile setting, starts a retrieve; it is posted so that it begins after creation is
    // done.
    if (SendMessage(sheet.gridform, GFM_ROW_COUNT) > 0)
        SetFocus(sheet.gridform);
    else if ((sheet.flags & (pgft_retrieve_at_once | pgft_retrieve_now))
        || SYS_PROFILE_GET_INT(sheet.context, "gridform", "previewretrieve", 1) != 0)
        PostMessage(sheet.sheet, WM_COMMAND, pgft_cmd_retrieve);
}

// Opens a report by library and name, or asks the user when either is missing. It returns false on
// Cancel and when loading fails. In both cases the sheet keeps the report it had, since name and
// definition are replaced only after a successful load.
bool pgft_open_report(PgftSheet& sheet, std::optional<std::string_view> library, std::optional<std::string_view> entry)
{
    std::string chosen_library(library.value_or(""));
    std::string chosen_entry(entry.value_or(""));
    if (!library || !entry) {
        const PlObjectSelection selection =
            PL_OPENOBJECTDLG(*sheet.context, PlObjectType::report_to_preview, sheet.sheet);
        if (selection.status == PlSelectionStatus::cancelled)
            return false;
        chosen_library = selection.library;
        chosen_entry = selection.name;
    }
    const std::string libraries[] = {chosen_library};
    GfHandle definition = GFLOADLIBRARY(libraries, chosen_entry, sheet.context->ob_context.get());
    if (!definition) {
        pl_withdraw_open_notice(sheet.context);
        pgft_message(sheet, pgft_text_cannot_open, chosen_entry);
        return false;
    }
    sheet.report_name = chosen_entry;
    sheet.definition = std::move(definition);
    // On the first open there is no window yet, and create_sheet calls pgft_init_sheet itself once
    // it has set the flags. With a window present, another report is being swapped in and the
    // window must be rebuilt.
    if (sheet.gridform)
        pgft_init_sheet(sheet, std::nullopt);
    return true;
}

// Releases what the sheet holds, in order: the retrieve stops, the Gridform window lets go of the
// session, and only then does the sheet sign off. The window itself goes last.
void pgft_close_sheet(PgftSheet& sheet)
{
    pgft_cancel_retrieve(sheet);
    SYS_SET_STATUS_TEXT(sheet.context, pgft_module(), pgft_text_ready);
    if (sheet.gridform && sheet.session)
        GFRESETTRANS(sheet.gridform);
    // A sheet signs off only if it signed on. Clearing the mark below keeps a second call from
    // doing so again.
    if (sheet.signed_on && sheet.context->connection)
        PDX_SIGNOFF(*sheet.context);
    sheet.signed_on = false;
    sheet.session = nullptr;
    // Set before the window is destroyed, so that messages reaching the sheet during the
    // destruction are ignored by PGFT_MAINWND.
    sheet.closed = true;
    // The handle is emptied before the window goes, so code that runs meanwhile finds no Gridform
    // window and does not use a dying one.
    if (sheet.gridform)
        DestroyWindow(std::exchange(sheet.gridform, HWND{}));
}

// Turns a Gridform colour into a screen colour. The flags sit in the top byte, above the three
// colour bytes, so a plain colour does not set them. 0x000000FF comes back unchanged as red, while
// 0x04000000 has the flag 0x0400 and gives the button face colour.
COLORREF pgft_sheet_color(std::int32_t gridform_color)
{
    const auto color = static_cast<std::uint32_t>(gridform_color);
    const std::uint32_t flags = color >> 16;
    const struct {
        std::uint32_t flag;
        int system_color;
    } named[] = {{0x4000, COLOR_WINDOW}, {0x1000, COLOR_APPWORKSPACE}, {0x2000, COLOR_WINDOW}, {0x0400, COLOR_BTNFACE},
        {0x0200, COLOR_WINDOWTEXT}};
    // The first match wins, so the table's order decides when several flags are set.
    for (const auto& [flag, system_color] : named)
        if (flags & flag)
            return GetSysColor(system_color);
    // Here the low word is a system colour index: 0x08000005 asks GetSysColor for colour 5.
    if (flags & 0x0800)
        return GetSysColor(static_cast<int>(color & 0xFFFF));
    return color & 0x00FFFFFF;
}

LRESULT PGFT_MAINWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return on_create(window, lParam);
    PgftSheet* sheet = pgft_sheet(window);
    // A closed sheet answers 0 to everything. That includes the WM_CLOSE which end_preview posts,
    // so no second save question comes up and the close goes through.
    if (!sheet || sheet->closed)
        return 0;
    switch (message) {
    case WM_DESTROY:
        pgft_close_sheet(*sheet);
        return 0;
    case WM_SIZE:
        resize(*sheet, LOWORD(lParam), HIWORD(lParam));
        pgft_update_status(*sheet);
        return 0;
    case WM_MDIACTIVATE:
        // The status line tells of the active sheet: this one's rows come back with it, and go with it.
        if (wParam)
            pgft_update_status(*sheet);
        else if (sheet->context)
            SYS_SET_STATUS_TEXT(sheet->context, pgft_module(), pgft_text_ready);
        return 0;
    case WM_SETFOCUS:
        // The sheet has nothing to type into, so the focus passes on to the Gridform window.
        if (sheet->gridform)
            SetFocus(sheet->gridform);
        return 0;
    case WM_ERASEBKGND:
        return erase_background(*sheet, HDC{wParam});
    case WM_PAINT:
        // The sheet draws nothing itself, but the area must be marked as painted or Windows would
        // keep sending WM_PAINT.
        ValidateRect(window, nullptr);
        if (sheet->context)
            pgft_update_status(*sheet);
        return 0;
    case WM_CLOSE:
        return on_close(*sheet);
    case WM_QUERYENDSESSION:
        // As in on_close, 1 refuses and 0 agrees. The sheet is not closed here, only its changed
        // definition is handed back.
        if (!may_end(*sheet) || pgft_ask_save_changes(*sheet))
            return 1;
        if (sheet->flags & pgft_in_place)
            return_to_design(*sheet);
        return 0;
    case WM_WININICHANGE:
        // Windows sends this message to top-level windows, so the child has to get it passed on.
        if (sheet->gridform)
            SendMessage(sheet->gridform, message, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case sysm_focus_sheet:
        if (sheet->gridform)
            SendMessage(sheet->gridform, GFM_CLOSE_DROPDOWN);
        return 0;
    case WM_COMMAND:
        // The Design commands end the preview and are handled here; the rest go to pgft_command.
        if (wParam == pgft_cmd_run_design || wParam == pgft_cmd_design || wParam == pgft_cmd_design_read_only) {
            const LRESULT refused = end_preview(*sheet);
            // The toolbar is reset only when the sheet stays.
            if (refused && sheet->context)
                SYS_RESET_TOOLBAR(*sheet->context, window);
            return refused;
        }
        return pgft_command(*sheet, wParam, lParam);
    case WM_INITMENU:
        // The menu's handle is in the low word of wParam.
        pgft_menu_state(*sheet, HMENU{LOWORD(wParam)});
        return 0;
    case sysm_connection_changing:
    case sysm_connection_changed:
        on_connection_change(*sheet, message, wParam);
        return 0;
    case sysm_color_window_choices:
        if (sheet->print_preview)
            pgft_modify_keep_modified(*sheet, "gridform.print.preview=yes");
        return 0;
    case sysm_toolbar_commands:
        return toolbar_layout(*sheet, wParam, lParam);
    }
    return 0;
}

HWND PGFT_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context)
{
    return create_sheet(false, caller, static_cast<PgftPreviewMode>(mode), value, request, context);
}

// Makes a sheet that takes the caller's place. The report viewer is refused because it replaces no
// painter. The LPARAM is accepted to match PGFT_CREATE and is not used.
HWND PGFT_CREATETOGGLE(HWND caller, int mode, LPARAM, const void* request, SysPainterContext& context)
{
    if (static_cast<PgftPreviewMode>(mode) == PgftPreviewMode::report_viewer)
        return {};
    return create_sheet(true, caller, static_cast<PgftPreviewMode>(mode), 0, request, context);
}

// Makes both create functions known to the frame by name, so the strings must stay as callers ask
// for them.
void pgft_register_painter()
{
    sys_register_painter_entry({"PGFT_CREATE", PGFT_CREATE});
    sys_register_painter_entry({"PGFT_CREATETOGGLE", PGFT_CREATETOGGLE});
}

} // namespace kv
