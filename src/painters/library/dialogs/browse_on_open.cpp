/*
 * Searches the entries of one object kind for a text and hands back the object whose match the
 * user opens. pl_browse_on_open keeps a BrowseState on its stack for as long as the modal dialog
 * runs, and the dialog procedure finds it again through a window property. A search turns the
 * selected libraries into a list of entries, then into match groups, then into display rows.
 * Opening goes the other way, from the list's row to its group and entry, so the list and the
 * stored rows must stay in the same order. Opening is possible only after a search has found
 * something.
 */
#include "painters/library/dialogs/browse_on_open.h"
#include "painters/library/dialogs/search.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

enum : int {
    search_edit = 6860,
    case_box = 6887,
    libraries_list = 6862,
    matches_label = 6890,
    matches_list = 6874,
    search_button = 6504,
    help_button = 6919,
};

// The entries of a kind and the tree kind they list as.
struct BrowsedKind {
    // Used only in the dialog's title.
    std::string word;
    // The ending of the entry names that are searched, without the dot.
    std::string suffix;
    PlTreeKind kind;
};

// Several types share the same entries and differ only in the title: 1 and 25 both search "gfo"
// entries, but the dialogs read "Browse Gridforms" and "Browse Reports". A type that is not listed
// is searched as a window.
BrowsedKind browsed_kind(PlObjectType type)
{
    switch (static_cast<int>(type)) {
    case 0:
        return {"Application", "apl", PlTreeKind::application};
    case 1:
    case 19:
    case 20:
        return {"Gridform", "gfo", PlTreeKind::gridform};
    case 2:
        return {"Function", "fun", PlTreeKind::function};
    case 7:
        return {"Menu", "men", PlTreeKind::menu};
    case 9:
        return {"Structure", "str", PlTreeKind::structure};
    case 15:
    case 21:
    case 22:
        return {"User Object", "udo", PlTreeKind::user_object};
    case 23:
        return {"Form", "win", PlTreeKind::window};
    case 25:
    case 28:
    case 31:
    case 33:
        return {"Report", "gfo", PlTreeKind::gridform};
    case 26:
    case 27:
    case 29:
        return {"Query", "srq", PlTreeKind::query};
    default:
        return {"Window", "win", PlTreeKind::window};
    }
}

// Lives in pl_browse_on_open's frame, so it outlasts the dialog. Each row refers to its group by
// index, which is why `groups` and `rows` have to be rebuilt together.
struct BrowseState {
    SysPainterContext& context;
    BrowsedKind kind;
    PlSearchOptions options;
    std::vector<PlMatchGroup> groups;
    std::vector<PlMatchRow> rows;
    PlObjectSelection result;
};

// The title is the kind's word with an "s", except for queries, which would read "Querys". Search
// is the default button, so Enter in the text field starts a search and does not open a match. The
// libraries are sorted but the matches are not, because on_open uses a match's position as an
// index.
DialogTemplate browse_template(const BrowsedKind& kind)
{
    using namespace dlg;
    const std::string title = kind.kind == PlTreeKind::query ? "Browse Queries" : fmt::format("Browse {}s", kind.word);
    return {title,
        with_buttons(
            column({captioned("Search &For:", edit(search_edit).width(40)), check(case_box, "M&atch Upper/Lowercase"),
                captioned("Search &Libraries:",
                    list(libraries_list).with(LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY).width(60).lines(4)),
                captioned(label("&Matches:").named(matches_label),
                    list(matches_list).with(LBS_NOTIFY | WS_HSCROLL).width(60).lines(10).grow())}),
            {default_button(search_button, "&Search"), cancel(), button(IDOK, "Open"), button(help_button, "&Help")})};
}

// LB_GETSEL answers a positive number for a selected item, 0 for an unselected one and a negative
// number on error, hence the test for more than 0. The names come in the order of the sorted list,
// not in that of the search path.
std::vector<std::string> selected_libraries(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, libraries_list);
    std::vector<std::string> libraries;
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i)) > 0)
            libraries.push_back(list_text(list, i));
    return libraries;
}

// A search needs both a text and at least one library.
void update_buttons(HWND dialog)
{
    enable_dialog_item(
        dialog, search_button, !GetDlgItemText(dialog, search_edit).empty() && !selected_libraries(dialog).empty());
}

void on_init(HWND dialog, BrowseState& state)
{
    pl_init_dialog(state.context, dialog);
    const HWND list = GetDlgItem(dialog, libraries_list);
    const std::vector<std::string> libraries =
        state.context.ob_context ? OB_GET_LIBLIST(*state.context.ob_context) : std::vector<std::string>{};
    for (const std::string& library : libraries)
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(library.c_str()));
    const std::string preferred = pl_get_default_library(state.context);
    // Starting at -1 searches the whole list from the top. The default library is selected if it
    // is listed; otherwise the first item takes its place.
    auto found = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(preferred.c_str()));
    if (preferred.empty() || found == LB_ERR)
        found = 0;
    SendMessage(list, LB_SETSEL, 1, found);
    // There is nothing to open before the first successful search.
    enable_dialog_item(dialog, IDOK, false);
    enable_dialog_item(dialog, matches_list, false);
    update_buttons(dialog);
}

void on_search(HWND dialog, BrowseState& state)
{
    state.groups.clear();
    state.options.match_case = IsDlgButtonChecked(dialog, case_box) == BST_CHECKED;
    const std::string text = GetDlgItemText(dialog, search_edit);
    std::vector<PlChosenEntry> entries;
    for (const std::string& library : selected_libraries(dialog)) {
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        // A library that cannot be opened is passed over, and the search goes on in the others.
        if (!handle)
            continue;
        std::vector<LmiEntryInfo> listed;
        // The names are filtered by a pattern; for menus it is ".*\.men$", so only names that end
        // in the suffix are taken.
        LMI_LIST_ENTRIES(*handle, ".*\\." + state.kind.suffix + "$", listed);
        for (const LmiEntryInfo& entry : listed)
            entries.push_back({library,
                PlListedEntry{state.kind.kind, entry.name, entry.name.substr(0, entry.name.find('.')), {}, 0, 0, {}}});
    }
    state.groups = pl_search_entries(state.context, entries, text, state.options);
    state.rows = pl_match_rows(state.groups, state.options);
    const HWND list = GetDlgItem(dialog, matches_list);
    // Emptied before the result is looked at, so that a search without matches does not leave the
    // rows of the one before on screen.
    SendMessage(list, LB_RESETCONTENT);
    if (state.groups.empty()) {
        MessageBox(dialog, fmt::format("Match not found on \"{}\" in selected libraries.", text), GetWindowText(dialog),
            MB_OK | MB_ICONEXCLAMATION);
        enable_dialog_item(dialog, IDOK, false);
        return;
    }
    // Added in order to an unsorted list, so that item n shows `state.rows[n]`; on_open depends on
    // it.
    for (const PlMatchRow& row : state.rows)
        list_add(list, row.text);
    list_fit_extent(list);
    // With the first match selected, Open works at once.
    SendMessage(list, LB_SETCURSEL, 0);
    enable_dialog_item(dialog, matches_list, true);
    enable_dialog_item(dialog, IDOK, true);
}

void on_open(HWND dialog, BrowseState& state)
{
    const auto row = static_cast<int>(SendDlgItemMessage(dialog, matches_list, LB_GETCURSEL));
    // LB_GETCURSEL answers a negative number when nothing is selected; the dialog then stays open.
    if (row < 0 || static_cast<std::size_t>(row) >= state.rows.size())
        return;
    // A row knows only its group, and the group knows the entry, so whichever of an object's
    // matches is opened, the same object is chosen.
    const PlChosenEntry& entry = state.groups[state.rows[static_cast<std::size_t>(row)].group].entry;
    state.result = {entry.entry.entry.substr(0, entry.entry.entry.find('.')), entry.library, PlSelectionStatus::chosen};
    EndDialog(dialog, IDOK);
}

LRESULT PL_BROWSEONOPENDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLBROWSEONOPEN", lParam);
        on_init(dialog, *from_lparam<BrowseState>(lParam));
        return true;
    }
    auto* state = from_lparam<BrowseState>(GetProp(dialog, "PLBROWSEONOPEN"));
    // Messages that arrive before WM_INITDIALOG find no property yet and are left to the default
    // handling.
    if (!state)
        return false;
    // The object dialog that opened the search steps aside while it is active.
    if (message == WM_ACTIVATE)
        PlNesting{true}.on_activate(dialog, wParam);
    if (message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case search_button:
        on_search(dialog, *state);
        return true;
    case IDOK:
        on_open(dialog, *state);
        return true;
    case IDCANCEL:
        PlNesting{true}.on_cancel(dialog);
        EndDialog(dialog, IDCANCEL);
        return true;
    case help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_browse_objects);
        return true;
    case matches_list:
        if (HIWORD(lParam) == LBN_DBLCLK)
            on_open(dialog, *state);
        return false;
    default:
        // Typing in the text field and selecting libraries both end up here, which keeps the
        // Search button in step with them.
        update_buttons(dialog);
        return false;
    }
}

} // namespace

PlObjectSelection pl_browse_on_open(SysPainterContext& context, PlObjectType type, HWND owner)
{
    BrowseState state{context, browsed_kind(type), {}, {}, {}, {}};
    pl_dialog_box_param(browse_template(state.kind), owner, PL_BROWSEONOPENDLGPROC, to_lparam(&state));
    // Cancel leaves the selection as it was first constructed, since only on_open fills it in.
    return state.result;
}

} // namespace kv
