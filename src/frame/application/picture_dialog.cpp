// Choosing an icon or a mouse pointer: a stock name ending in '!' or an .ico or .cur file, with a
// preview of what is chosen. The common open dialog browses the files; the stock names are a list
// beside it.
//
// "Hand!" and "Asterisk!" are still understood but no longer offered: they show as "StopSign!" and
// "Information!", which stand for the same pictures.
#include "frame/application/application.h"
#include "frame/application/application_strings.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_list.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

enum : int {
    name_field = 3027,
    // Not a control but a command the dialog posts to itself after a folder change, so that the
    // file list is looked at once it has been refilled.
    refresh_files = 3029,
    preview = 3030,
    name_label = 3033,
    stock_label = 3034,
    stock_list = 3035,
};

// Limits what the user can type. Text set by the program is not bound by it, and validate cuts
// whatever is in the field at chosen_name_limit.
constexpr int name_limit = 120;
constexpr std::size_t chosen_name_limit = 160;

// One stock name and the system picture behind it. An entry with offered false is still recognised
// by load_picture but left out of the list.
struct StockPicture {
    int name_id;
    int system_id; // 0: no picture
    bool offered = true;
};

using namespace pa_string;

// Positions 0, 1, 4, 5, 7 and 8 are also used as plain offsets in application_stock_name,
// none_stock_name and offered_name. Moving an entry means changing those too.
constexpr StockPicture stock_icons[] = {
    {first_stock_icon + 0, 0}, // the current application's own
    {first_stock_icon + 1, IDI_HAND, false},
    {first_stock_icon + 2, IDI_QUESTION},
    {first_stock_icon + 3, IDI_EXCLAMATION},
    {first_stock_icon + 4, IDI_ASTERISK, false},
    {first_stock_icon + 5, 0},
    {first_stock_icon + 6, IDI_APPLICATION},
    {first_stock_icon + 7, IDI_HAND},
    {first_stock_icon + 8, IDI_ASTERISK},
};

constexpr StockPicture stock_pointers[] = {
    {first_stock_pointer + 0, IDC_ARROW},
    {first_stock_pointer + 1, IDC_IBEAM},
    {first_stock_pointer + 2, IDC_WAIT},
    {first_stock_pointer + 3, IDC_CROSS},
    {first_stock_pointer + 4, IDC_UPARROW},
    {first_stock_pointer + 5, IDC_SIZE},
    {first_stock_pointer + 6, IDC_ICON},
    {first_stock_pointer + 7, IDC_SIZENWSE},
    {first_stock_pointer + 8, IDC_SIZENESW},
    {first_stock_pointer + 9, IDC_SIZEWE},
    {first_stock_pointer + 10, IDC_SIZENS},
};

// Loaded at the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::string& application_stock_name()
{
    static const std::string name = pa_load_string(first_stock_icon);
    return name;
}

const std::string& none_stock_name()
{
    static const std::string name = pa_load_string(first_stock_icon + 5);
    return name;
}

// These two names may rightly have no picture: one stands for none, the other for the current
// application's icon, which may not be set. Without this test validate would refuse them.
bool is_always_accepted(std::string_view name)
{
    return equals_ignoring_case(name, application_stock_name()) || equals_ignoring_case(name, none_stock_name());
}

// Lives on the stack of PA_ICONCURSORDLG for as long as the dialog runs, and the hook procedure
// reaches it through a window property. The dialog's result is read from chosen and accepted.
struct PictureState {
    SysPainterContext& context;
    PaPictureMode mode;
    bool allow_empty = false;
    std::string current_name;
    std::string chosen;
    bool accepted = false;
    HICON picture;
    bool picture_is_system = false;
};

bool is_pointer(const PictureState& state)
{
    return state.mode == PaPictureMode::pointer;
}

std::span<const StockPicture> stock_of(const PictureState& state)
{
    return is_pointer(state) ? std::span<const StockPicture>(stock_pointers)
                             : std::span<const StockPicture>(stock_icons);
}

// "Hand!" and "Asterisk!" by the names now offered for them.
std::string offered_name(std::string_view name)
{
    if (equals_ignoring_case(name, pa_load_string(first_stock_icon + 1)))
        return pa_load_string(first_stock_icon + 7);
    if (equals_ignoring_case(name, pa_load_string(first_stock_icon + 4)))
        return pa_load_string(first_stock_icon + 8);
    return std::string(name);
}

// System pictures are shared and must not be destroyed; those made from a file belong to this
// state. Clearing the handle makes a second call harmless, which matters because both WM_DESTROY
// and the end of PA_ICONCURSORDLG call this.
void drop_picture(PictureState& state)
{
    if (state.picture && !state.picture_is_system)
        DestroyIcon(state.picture);
    state.picture = {};
    state.picture_is_system = false;
}

// Serves icons and pointers alike, with the hotspot passed on from the decoder. A file that cannot
// be read or decoded gives a null handle.
HICON picture_from_file(std::string_view name)
{
    const std::optional<std::string> bytes = read_whole_file(name);
    if (!bytes)
        return {};
    POINT hotspot{};
    std::optional<Surface> image = decode_ico(*bytes, &hotspot);
    return image ? create_icon({std::move(*image), hotspot}) : HICON{};
}

// The picture a name stands for in this mode; none for a name that stands for none.
void load_picture(PictureState& state, std::string_view text)
{
    // The old picture goes first, whatever follows. Every path that finds nothing therefore leaves
    // a null handle, which validate and on_init take as "no picture".
    drop_picture(state);
    const std::string name(trim_right(text, " "));
    if (name.empty())
        return;
    // The last character alone decides, so a file whose name ends in '!' is not looked for on
    // disk.
    if (!name.ends_with('!')) {
        state.picture = picture_from_file(name);
        return;
    }
    if (equals_ignoring_case(name, application_stock_name())) {
        const PaCurrentApplication* application = pl_current_application(state.context);
        // The application's icon may itself be a file or another stock name, so it is resolved by
        // a second call. An icon name equal to the stock name is not followed, as it would lead
        // straight back here.
        if (application && !application->icon_name.empty()
            && !equals_ignoring_case(application->icon_name, application_stock_name()))
            load_picture(state, application->icon_name);
        return;
    }
    // Only the table for the current mode is searched, so a pointer name finds nothing while icons
    // are being chosen. Entries with id 0 are passed over and end without a picture.
    for (const StockPicture& stock : stock_of(state)) {
        if (stock.system_id != 0 && equals_ignoring_case(name, pa_load_string(stock.name_id))) {
            state.picture = is_pointer(state) ? LoadCursor({}, stock.system_id) : LoadIcon({}, stock.system_id);
            // Tells drop_picture to leave this handle alone.
            state.picture_is_system = true;
            return;
        }
    }
}

// The handle is sent even when it is null, so that a name without a picture empties the preview
// instead of leaving the last one on show.
void show_preview(HWND dialog, PictureState& state, std::string_view name)
{
    load_picture(state, name);
    SendDlgItemMessage(dialog, preview, STM_SETICON, state.picture.value);
    InvalidateRect(GetDlgItem(dialog, preview), nullptr, true);
    UpdateWindow(dialog);
}

// The dialog ends on a name that has a picture, on "Application!" or "None!", or on an empty name
// where that is allowed.
void validate(HWND dialog, PictureState& state)
{
    // Filled in even if the name is then refused. That does no harm, since PA_ICONCURSORDLG
    // ignores chosen unless accepted is set.
    state.chosen = GetDlgItemText(dialog, name_field).substr(0, chosen_name_limit);
    // Loaded afresh because typing in the field does not update the picture; the one in the state
    // may belong to an earlier name.
    load_picture(state, state.chosen);
    const std::string name(trim_right(state.chosen, " "));
    // When no condition holds the dialog simply stays open, and the user can correct the name.
    if (state.picture || is_always_accepted(name) || (name.empty() && state.allow_empty)) {
        state.chosen = name;
        state.accepted = true;
        EndDialog(dialog, 1);
    }
}

// Does nothing if the field already shows the name, apart from case, which spares reading the file
// and redrawing the preview again.
void set_name(HWND dialog, PictureState& state, const std::string& name)
{
    if (!equals_ignoring_case(GetDlgItemText(dialog, name_field), name)) {
        SetDlgItemText(dialog, name_field, name);
        show_preview(dialog, state, name);
    }
}

void on_file_chosen(HWND dialog, PictureState& state)
{
    // The field holds one name from one source, so choosing a file clears the stock selection. The
    // stock_list command does the reverse.
    SendDlgItemMessage(dialog, stock_list, LB_SETCURSEL, WPARAM(-1));
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    const int selected = static_cast<int>(SendMessage(files, LB_GETCURSEL));
    // LB_GETCURSEL gives -1 when no row is selected. Emptying the field then also turns OK off
    // through EN_CHANGE where an empty name is not allowed.
    if (selected < 0) {
        SetDlgItemText(dialog, name_field, "");
        return;
    }
    set_name(dialog, state, join_path(GetDlgItemText(dialog, file_dialog::folder_text), list_text(files, selected)));
}

// Runs once, after the common dialog has created its controls and before the user sees them. It
// shows the current name, if there is one, in the list it belongs to.
void on_init(HWND dialog, PictureState& state)
{
    pl_init_dialog(state.context, dialog);
    if (state.mode == PaPictureMode::drag_icon) {
        SetWindowText(dialog, pa_load_string(drag_icon_title));
        // A drag icon differs from an icon only in the title. From here on the two are handled
        // alike.
        state.mode = PaPictureMode::icon;
    }
    const HWND stock = GetDlgItem(dialog, stock_list);
    for (const StockPicture& picture : stock_of(state)) {
        if (picture.offered)
            list_add(stock, pa_load_string(picture.name_id));
    }
    // The stock list is filled in this mode as well but cannot be used.
    enable_dialog_item(dialog, stock_list, state.mode != PaPictureMode::icon_without_stock);
    SendDlgItemMessage(dialog, name_field, EM_LIMITTEXT, name_limit);

    const std::string& name = state.current_name;
    if (!name.empty()) {
        // A file of that name wins over a stock name. Only a name that is not a file is looked up
        // in the stock list.
        if (!file_exists(name)) {
            load_picture(state, name);
            // Starting at -1 searches the whole list, ignoring case. The field is then given the
            // list's own spelling.
            const int found =
                static_cast<int>(SendMessage(stock, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(name.c_str())));
            // A name that has no picture, or is not in the list, is not shown, and the field stays
            // empty.
            if ((state.picture || is_always_accepted(name)) && found >= 0) {
                SendMessage(stock, LB_SETCURSEL, static_cast<WPARAM>(found));
                SetDlgItemText(dialog, name_field, list_text(stock, found));
            }
        } else {
            const std::string file(path_file_name(name));
            // Selects a row only if the list shows the file's folder, which is why
            // PA_ICONCURSORDLG opens the dialog there.
            SendDlgItemMessage(dialog, file_dialog::file_list, LB_SELECTSTRING, WPARAM(-1), to_lparam(file.c_str()));
            SetDlgItemText(dialog, name_field, full_path(name));
            load_picture(state, name);
        }
        SendDlgItemMessage(dialog, preview, STM_SETICON, state.picture.value);
    }
    // The dialog's own name field and type choice are hidden because name_field takes their place.
    for (const int hidden : {file_dialog::name_edit, file_dialog::type_label, file_dialog::type_combo})
        show_dialog_item(dialog, hidden, false);
    // A field that was never filled sends no EN_CHANGE, so the button has to be set by hand this
    // once.
    if (!state.allow_empty && GetDlgItemText(dialog, name_field).empty())
        enable_dialog_item(dialog, IDOK, false);
}

// Returning true keeps the common dialog from handling the command itself; returning false lets it
// carry on. The folder controls need the second, as the common dialog does the browsing.
bool on_command(HWND dialog, PictureState& state, int id, int code)
{
    switch (id) {
    case IDOK: {
        const HWND focus = GetFocus();
        // With the focus on the folders or places, OK means "go there" and not "take this name".
        // The common dialog changes the folder, and the posted refresh_files comes after it.
        if (focus == GetDlgItem(dialog, file_dialog::folder_list)
            || focus == GetDlgItem(dialog, file_dialog::places_combo)) {
            PostMessage(dialog, WM_COMMAND, refresh_files, 0);
            return false;
        }
        const bool empty = trim(GetDlgItemText(dialog, name_field)).empty();
        if (!empty || state.allow_empty) {
            validate(dialog, state);
        } else {
            // Reached when the field is empty or holds only spaces, such as "   ", and an empty
            // name is not allowed. The dialog closes, and PA_ICONCURSORDLG turns the empty name
            // into nullopt.
            state.chosen.clear();
            state.accepted = true;
            EndDialog(dialog, 1);
        }
        return true;
    }
    case IDCANCEL:
        state.accepted = false;
        EndDialog(dialog, 2);
        return true;
    case file_dialog::file_list:
        if (code == LBN_SELCHANGE)
            on_file_chosen(dialog, state);
        // The name is taken from the field, which the selection change has filled, and not from
        // the list.
        if (code == LBN_DBLCLK) {
            validate(dialog, state);
            return true;
        }
        return false;
    case file_dialog::folder_list:
        if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, refresh_files, 0);
        return false;
    case file_dialog::places_combo:
        if (code == CBN_SELENDOK)
            PostMessage(dialog, WM_COMMAND, refresh_files, 0);
        return false;
    // Three cases: an empty folder clears the name, a list with its first row already selected is
    // left alone, and otherwise the first file becomes the choice.
    case refresh_files: {
        SendDlgItemMessage(dialog, stock_list, LB_SETCURSEL, WPARAM(-1));
        const HWND files = GetDlgItem(dialog, file_dialog::file_list);
        if (SendMessage(files, LB_GETCOUNT) == 0) {
            SetDlgItemText(dialog, name_field, "");
        } else if (SendMessage(files, LB_GETCURSEL) != 0) {
            // Setting the selection from code sends no LBN_SELCHANGE, so on_file_chosen is called
            // directly.
            SendMessage(files, LB_SETCURSEL, 0);
            on_file_chosen(dialog, state);
        }
        return true;
    }
    case name_field:
        // Any text turns OK on, without a check that it names a picture. That check waits for
        // validate.
        if (code == EN_CHANGE && !state.allow_empty)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, name_field).empty());
        return false;
    case stock_list:
        if (code == LBN_SELCHANGE) {
            SendDlgItemMessage(dialog, file_dialog::file_list, LB_SETCURSEL, WPARAM(-1));
            const int selected = static_cast<int>(SendDlgItemMessage(dialog, stock_list, LB_GETCURSEL));
            if (selected >= 0) {
                const std::string name = list_text(GetDlgItem(dialog, stock_list), selected);
                SetDlgItemText(dialog, name_field, name);
                show_preview(dialog, state, name);
            }
        } else if (code == LBN_DBLCLK) {
            // Ends the dialog at once if the name is accepted, as a double click in the file list
            // does.
            validate(dialog, state);
        }
        return false;
    default:
        return false;
    }
}

// Called before the dialog exists, so it still sees the mode the caller gave. It builds the name
// field and stock list beside the preview and hands them to the common layout as an extra part.
DialogTemplate picture_template(const PictureState& state)
{
    using namespace dlg;
    const bool pointer = is_pointer(state);
    // The stock list is sorted, so a row number says nothing about the place in the stock table.
    // That is why the dialog goes by the text of a row.
    const DialogItem name = column({
        captioned(label(pa_load_string(pointer ? pointer_name_label : icon_name_label)).named(name_label),
            edit(name_field).width(30)),
        captioned(label(pa_load_string(pointer ? stock_pointers_label : stock_icons_label)).named(stock_label),
            list(stock_list).with(LBS_SORT).lines(5)),
    });
    const DialogItem extra = row({name, column({control(preview, "static", SS_ICON).pixels(32, 32).fixed(), space()})});
    const std::string files_label = pa_load_string(pointer ? pointer_files_label : icon_files_label);
    return {pa_load_string(pointer ? pointer_title : icon_title), file_dialog::layout(files_label, {extra}, {})};
}

} // namespace

LRESULT PA_ICONCURSORDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // lCustData carries the address of the PictureState. Storing it as a property lets later
        // messages find it, since only this message brings the OPENFILENAME.
        SetProp(dialog, pl_state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *pl_dialog_state<PictureState>(dialog));
        return true;
    }
    // Messages that arrive before WM_INITDIALOG have no state yet and are left to the default
    // handling.
    PictureState* state = pl_dialog_state<PictureState>(dialog);
    if (!state)
        return false;
    if (message == WM_DESTROY)
        drop_picture(*state);
    if (message != WM_COMMAND)
        return false;
    // The control id fills wParam and the notification code is the high word of lParam. A
    // refresh_files posted with lParam 0 therefore arrives with code 0.
    return on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
}

// Returns nullopt when the user cancels or nothing usable was chosen. An empty string is a real
// answer, possible only with allow_empty, so callers must tell the two apart.
std::optional<std::string> PA_ICONCURSORDLG(SysPainterContext& context, HWND owner, PaPictureMode mode,
    std::optional<std::string_view> current_name, bool allow_empty)
{
    PictureState state{context, mode, allow_empty};
    state.current_name = current_name ? offered_name(*current_name) : std::string();
    const bool pointer = mode == PaPictureMode::pointer;
    const std::string start_library = pa_get_default_library(context);
    std::string start;
    // A stock name has no folder, so the dialog starts where the default library is. For a file it
    // starts at that file.
    if (state.current_name.empty() || state.current_name.find('!') != std::string::npos)
        start = start_library;
    else
        start = file_exists(state.current_name) ? full_path(state.current_name) : state.current_name;

    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{pointer ? "*.cur" : "*.ico", pointer ? "*.cur" : "*.ico"}},
        .Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY,
        .lpstrDefExt = pointer ? "cur" : "ico",
        .lCustData = to_lparam(&state),
        .lpfnHook = PA_ICONCURSORDLGPROC};
    OFSTRUCT parsed;
    // OF_PARSE only works out the name and does not open the file.
    if (!start.empty() && OpenFile(start, parsed, OF_PARSE)) {
        request.lpstrInitialDir = std::string(path_folder(start));
        request.lpstrFile = std::string(path_file_name(start));
    }
    const DialogTemplate dialog = picture_template(state);
    // The request keeps a pointer, so the template must live until the dialog has closed.
    request.lpTemplate = &dialog;
    // The return value is not used, because on_command ends the dialog itself and leaves the
    // outcome in state.accepted.
    pl_get_open_file_name(request);
    drop_picture(state);
    // Browsing can change the process's current folder, so it is set to the default library's
    // afterwards, even after a cancel.
    if (const std::string folder(path_folder(start_library)); !start_library.empty() && !folder.empty())
        set_current_folder(folder);
    if (!state.accepted || (state.chosen.empty() && !allow_empty))
        return std::nullopt;
    return state.chosen;
}

} // namespace kv
