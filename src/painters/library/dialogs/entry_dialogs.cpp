/*
 * Runs two modal dialogs: one edits the comment kept with a library entry's source, the other
 * edits a filter of entry kinds and a name. Each entry point builds a state struct on its stack
 * and passes its address as the dialog parameter; the dialog procedure stores that address as a
 * window property at WM_INITDIALOG and fetches it again for later messages. The comments dialog
 * writes to the library from its OK handler and reports through the EndDialog code. The Include
 * dialog writes into the caller's filter and the profile, and reports through a flag in its state.
 */
#include "painters/library/dialogs/entry_dialogs.h"
#include "painters/library/kind_pictures.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "library/library.h"
#include "platform/controls/edit.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/scoped.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

enum : int {
    entry_name = 6877,
    comments_edit = 6506,
    skip_button = 6876,
    include_name = 6860,
    picture_place = 6878,
};

// Strips blanks from both ends, but not tabs or line breaks. For "  a b " the first non-blank is
// at 2 and the last at 4, so 3 characters are taken and "a b" results. Text of blanks alone gives
// an empty string, which the Include dialog relies on to detect a missing name.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Holds references only, so the run and the entry must outlive the dialog. They do, because the
// dialog is modal and both belong to the caller.
struct CommentsState {
    PlRun& run;
    const PlChosenEntry& chosen;
};

DialogTemplate comments_template()
{
    using namespace dlg;
    return {"Modify Library Entry Comments",
        with_buttons(grid({{label("Entry Name:"), output(entry_name).width(40)},
                         {label("&Comments:"), edit(comments_edit).width(50).grow()}}),
            {ok(), cancel(), button(skip_button, "&Skip"), button(pl_control::help_button, "&Help")})};
}

// Gives the entry name under which the comment is read and checked out. An entry of kind
// other_entry is used under its own full name; for the remaining kinds the source entry's name is
// derived from the object name and kind.
std::string source_of(const PlChosenEntry& chosen)
{
    return chosen.entry.kind == PlTreeKind::other_entry ? chosen.entry.entry
                                                        : pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
}

void on_init(HWND dialog, CommentsState& state)
{
    pl_init_dialog(state.run.context, dialog);
    SendDlgItemMessage(dialog, comments_edit, EM_LIMITTEXT, 255);
    SetDlgItemText(dialog, entry_name, state.chosen.entry.name);
    // The library is open only while the comment is read. If it cannot be opened, the dialog still
    // comes up, with the comment box empty.
    if (LibraryHandle library = LMI_OPEN_LIBRARY(state.chosen.library, LibraryMode::read)) {
        std::string comment;
        LMI_GET_ENTRY_COMMENTS(*library, source_of(state.chosen), comment);
        SetDlgItemText(dialog, comments_edit, trimmed(comment));
    }
}

void on_ok(HWND dialog, CommentsState& state)
{
    const std::string comment = trimmed(GetDlgItemText(dialog, comments_edit));
    const std::string source = source_of(state.chosen);
    PlRun& run = state.run;
    const HWND owner = run.owner;
    // Messages from the check should appear over this dialog, so the run's owner is switched for
    // the call and put back before any of the exits below.
    run.owner = dialog;
    const int may = pl_check_overwrite(
        run, pl_text_op_comments, pl_get_user_id(run.context), source, state.chosen.library, true, false);
    run.owner = owner;
    // No ends the dialog as a cancel, which also stops pl_modify_entry_comments from going on to
    // the remaining entries.
    if (may == IDNO) {
        EndDialog(dialog, IDCANCEL);
        return;
    }
    // Yes closes with IDOK before anything is written, so a run over several entries moves on to
    // the next one. An answer other than No or Yes falls through to the write.
    if (may == IDYES) {
        EndDialog(dialog, IDOK);
        return;
    }
    // A failed write leaves the dialog open with the typed text intact, so the user can try again,
    // skip or cancel.
    if (!pl_set_entry_comment(run, state.chosen, comment)) {
        run.owner = dialog;
        pl_message(run, pl_text_comments_failed, MB_OK | MB_ICONEXCLAMATION);
        run.owner = owner;
        return;
    }
    EndDialog(dialog, IDOK);
}

LRESULT PL_DLGENTRYCOMMENTSPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLCOMMENTS", lParam);
        on_init(dialog, *from_lparam<CommentsState>(lParam));
        return true;
    }
    // Messages that arrive before WM_INITDIALOG find no property, so the null test below is needed
    // before the state is used.
    auto* state = from_lparam<CommentsState>(GetProp(dialog, "PLCOMMENTS"));
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        on_ok(dialog, *state);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case skip_button:
        // The button's own id serves as the dialog result, which lets pl_entry_comments_dialog
        // tell Skip from OK and Cancel.
        EndDialog(dialog, skip_button);
        return true;
    case pl_control::help_button:
        KV_HelpForDialog(&state->run.context, pl_painter_module(), pl_text_help_entry_comments);
        return true;
    default:
        return false;
    }
}

// The Include dialog's check boxes, the filter flags they stand for, and the kinds whose pictures
// are drawn beside them.
struct IncludeBox {
    int id;
    std::string_view text;
    // A pointer to member lets the same loops read, write and compare the flags without a case for
    // each kind.
    bool PlIncludeFilter::* flag;
    PlTreeKind kind;
};
// The order matters beyond the layout: the profile keys in on_include_ok and the pictures in
// IncludeState are matched to these rows by index. A row added or moved here needs the same change
// in the keys.
constexpr std::array<IncludeBox, 8> include_boxes = {{
    {6868, "&Application", &PlIncludeFilter::applications, PlTreeKind::application},
    {6869, "&Gridform", &PlIncludeFilter::gridforms, PlTreeKind::gridform},
    {6872, "&Function", &PlIncludeFilter::functions, PlTreeKind::function},
    {6870, "&Menu", &PlIncludeFilter::menus, PlTreeKind::menu},
    {6511, "&Query", &PlIncludeFilter::queries, PlTreeKind::query},
    {6507, "&Structure", &PlIncludeFilter::structures, PlTreeKind::structure},
    {6508, "&User Object", &PlIncludeFilter::user_objects, PlTreeKind::user_object},
    {6871, "&Window", &PlIncludeFilter::windows, PlTreeKind::window},
}};

struct IncludeState {
    SysPainterContext& context;
    PlIncludeFilter& filter;
    // Set only by OK, so it stays false after Cancel and when OK changes nothing.
    bool changed = false;
    std::array<Owned<HBITMAP>, include_boxes.size()> pictures{};
};

// Each check box has a picture-sized place before it, held by a hidden static so that nothing covers
// the picture; the first of them gives the left edge that all the pictures share.
DialogTemplate include_template()
{
    using namespace dlg;
    std::vector<Items> boxes;
    for (const IncludeBox& box : include_boxes) {
        // Only the first pass finds the list empty, so exactly one static gets an id that
        // draw_include_pictures can look up.
        const int place = boxes.empty() ? picture_place : no_control_id;
        boxes.push_back({control(place, "static").pixels(pl_picture_size, pl_picture_size).fixed().hidden(),
            check(box.id, std::string(box.text))});
    }
    return {"Include",
        with_buttons(column({captioned("&Name:", edit(include_name).width(30)), group("Entries", grid(boxes))}),
            {ok(), cancel(), button(pl_control::help_button, "&Help")})};
}

// Each picture sits at the hidden static's left, centred on the height of its check box.
void draw_include_pictures(HWND dialog, HDC dc, IncludeState& state)
{
    const HWND place = GetDlgItem(dialog, picture_place);
    if (!place)
        return;
    const int x = window_rect_in_parent(place).left;
    for (std::size_t i = 0; i < include_boxes.size(); ++i) {
        const HWND box = GetDlgItem(dialog, include_boxes[i].id);
        BITMAP size;
        // A missing check box, picture or bitmap size skips that row only; the others are still
        // drawn.
        if (!box || !state.pictures[i] || !GetObject(state.pictures[i].get(), size))
            continue;
        const RECT where = window_rect_in_parent(box);
        // With a check box from 40 to 60 and a picture 16 high, y is (100 - 16) / 2 = 42, leaving
        // 2 pixels above and below.
        const int y = (where.top + where.bottom - size.bmHeight) / 2;
        SYS_DRAW_BITMAP(&state.context, dialog, x, y, {}, {}, state.pictures[i].get(), dc);
    }
}

void on_include_ok(HWND dialog, IncludeState& state)
{
    // The choices are gathered in a copy, so the caller's filter still holds the old values for
    // the comparisons below and is untouched if the name is blank.
    PlIncludeFilter chosen = state.filter;
    for (const IncludeBox& box : include_boxes)
        chosen.*box.flag = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED;
    const std::string name = trimmed(GetDlgItemText(dialog, include_name));
    // A blank name keeps the dialog open, with neither the filter nor the profile changed.
    if (name.empty())
        return;
    chosen.name = name;
    // One key for each row of include_boxes, in the same order.
    static constexpr std::string_view keys[] = {"IncludeApplications", "IncludeGridforms", "IncludeFunctions",
        "IncludeMenus", "IncludeQueries", "IncludeStructures", "IncludeUserObjects", "IncludeWindows"};
    for (std::size_t i = 0; i < include_boxes.size(); ++i) {
        const bool on = chosen.*include_boxes[i].flag;
        // Only flags that were switched are written to the profile. The name is not saved there.
        if (on != state.filter.*include_boxes[i].flag) {
            SYS_PROFILE_SET_STRING(&state.context, "Library", keys[i], on ? "1" : "0");
            state.changed = true;
        }
    }
    // Names are compared without regard to case: going from "W_*" to "w_*" stores the new spelling
    // but does not count as a change.
    std::string old_name = state.filter.name;
    std::string new_name = chosen.name;
    std::ranges::transform(old_name, old_name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::ranges::transform(new_name, new_name.begin(), [](unsigned char c) { return std::tolower(c); });
    state.changed = state.changed || old_name != new_name;
    state.filter = chosen;
    EndDialog(dialog, IDOK);
}

LRESULT PL_DLGINCBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLINCLUDE", lParam);
        auto& state = *from_lparam<IncludeState>(lParam);
        pl_init_dialog(state.context, dialog);
        for (const IncludeBox& box : include_boxes)
            CheckDlgButton(dialog, box.id, state.filter.*box.flag ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(dialog, include_name, state.filter.name);
        // The pictures are made once here and kept in the state, so each WM_PAINT only draws them.
        // They are made for the button face colour.
        for (std::size_t i = 0; i < include_boxes.size(); ++i)
            state.pictures[i] = pl_kind_picture(include_boxes[i].kind, COLOR_BTNFACE);
        return true;
    }
    auto* state = from_lparam<IncludeState>(GetProp(dialog, "PLINCLUDE"));
    if (state && message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint must stay paired even if no picture is drawn; BeginPaint
        // validates the area, without which WM_PAINT would keep coming.
        const HDC dc = BeginPaint(dialog, paint);
        draw_include_pictures(dialog, dc, *state);
        EndPaint(dialog, paint);
        return true;
    }
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        on_include_ok(dialog, *state);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case pl_control::help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_include);
        return true;
    case include_name:
        if (HIWORD(lParam) == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !trimmed(GetDlgItemText(dialog, include_name)).empty());
        return false;
    default:
        return false;
    }
}

} // namespace

PlCommentsAnswer pl_entry_comments_dialog(PlRun& run, const PlChosenEntry& chosen)
{
    CommentsState state{run, chosen};
    const int answer = pl_dialog_box_param(comments_template(), run.owner, PL_DLGENTRYCOMMENTSPROC, to_lparam(&state));
    // A result other than IDOK or Skip, such as a dialog that could not be shown, counts as
    // cancelled.
    return answer == IDOK       ? PlCommentsAnswer::changed
        : answer == skip_button ? PlCommentsAnswer::skipped
                                : PlCommentsAnswer::cancelled;
}

void pl_modify_entry_comments(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    // Skip and OK both carry on with the next entry; comments already written stay written when a
    // later entry is cancelled.
    for (const PlChosenEntry& chosen : entries)
        if (pl_entry_comments_dialog(run, chosen) == PlCommentsAnswer::cancelled)
            return;
}

bool pl_include_dialog(SysPainterContext& context, HWND owner, PlIncludeFilter& filter)
{
    // The state refers to the caller's filter, so OK updates that object directly and the dialog's
    // result code is not needed.
    IncludeState state{context, filter};
    pl_dialog_box_param(include_template(), owner, PL_DLGINCBOXPROC, to_lparam(&state));
    return state.changed;
}

} // namespace kv
