// What the object dialogs share: their control ids, the object list with the comments of the object
// chosen in it, and the library file list of the variants built on the common open dialog.
#pragma once

#include "frame/objects/object_records.h"
#include "platform/types.h"
#include "platform/user/window.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
struct LmiEntryInfo;

namespace pl_control {
enum : int {
    kind_label = 6501,
    library_edit = 6502, // of the library search path
    new_button = 6503,
    browse_button = 6504,
    delete_button = 6505,
    comments = 6506,
    inherit_button = 6509,
    name_edit = 6860,
    object_list = 6862,
    library_list = 6874,
    help_button = 6919,
    refresh_directory = 6909, // posted after the common dialog changed folder
};
} // namespace pl_control

inline constexpr int pl_name_limit = 40;
inline constexpr int pl_comment_limit = 255;

// Adds a listed entry's object to the list; the parts of a report ("sales@1") only where reports are
// not what is listed.
void PL_BROWSEOBJECTLIST(HWND list, const LmiEntryInfo& entry, PlObjectType type);

// Fills the object list with the objects of that suffix in the library. A name to select is found
// whole, ignoring case; true when it was.
bool pl_fill_object_list(HWND dialog, std::string_view library, std::optional<std::string_view> select,
    std::string_view suffix, bool select_first, PlObjectType type);

using PlLibrarySource = std::function<std::string()>;

// Follows the object list: a double click presses OK; a new selection goes into the name field and,
// with a suffix, shows the object's comments from the library that `library` names.
void pl_object_list_notify(HWND dialog, int code, std::string_view suffix, const PlLibrarySource& library);
// The comments of the object's source entry; an entry without any empties the box.
void pl_show_comments(HWND dialog, std::string_view library, std::string_view name, std::string_view suffix);

// The library named by the common dialog's folder and file name fields.
std::string pl_common_dialog_library(HWND dialog);
// Follows the common dialog's library files: after a change of folder (`refresh`) the first file is
// taken, otherwise the selected one, and its objects are listed.
void pl_refresh_library_directory(
    HWND dialog, bool refresh, std::string_view suffix, PlObjectType type, bool clear_comments);
// Whether OK is the common dialog's to carry out: with the folder list focused it opens the folder, and a
// name with '*' applies the pattern, which may name another folder. The objects are listed again after a
// change of folder.
bool pl_ok_is_common_dialogs(HWND dialog);
// Handles a command of the common dialog's library file controls (file list, folder list, places and
// the posted refresh) and says whether it was taken; none for any other control.
std::optional<bool> pl_library_files_command(
    HWND dialog, int id, int code, std::string_view suffix, PlObjectType type, bool clear_comments);

// The parts of a library path for the common dialog: its folder and its file name.
struct PlLibraryStart {
    std::string folder;
    std::string file_name;
};
PlLibraryStart pl_split_library(std::string_view library);

// The dialog's caption for messages.
std::string pl_dialog_title(HWND dialog);

// Tells the frame, when the kind has a painter command.
void pl_notify_frame(SysPainterContext& context, SysObjectNotice notice, PlObjectType type, std::string_view name,
    std::string_view library);

// A dialog's state lives in its call; the dialog window carries a pointer to it.
inline constexpr std::string_view pl_state_property = "PLOBJECTDIALOG";

template <typename State>
State* pl_dialog_state(HWND dialog)
{
    return from_lparam<State>(GetProp(dialog, pl_state_property));
}

// Whether an object dialog is nested in another, which it hides while it is active and shows again
// when it is cancelled.
struct PlNesting {
    bool nested = false;
    void on_activate(HWND dialog, WPARAM state) const;
    void on_cancel(HWND dialog) const;
};

// The comments of the open, delete and inherit dialogs are only to be read, and are passed by Tab.
void pl_make_comments_read_only(HWND dialog);

// Puts the focus into the field with its text selected.
void pl_focus_selected(HWND dialog, int id);
// For the Browse... buttons, whose dialog this environment does not have.
void pl_browse_unavailable(SysPainterContext& context, HWND dialog);
// The search that the Browse... buttons open, which the library painter provides.
using PlBrowseOnOpen = PlObjectSelection (*)(SysPainterContext& context, PlObjectType type, HWND owner);
void pl_register_browse_on_open(PlBrowseOnOpen browse);
// The object opened from the search, or none after Cancel; without a search, says so.
std::optional<PlObjectSelection> pl_browse_objects(SysPainterContext& context, PlObjectType type, HWND dialog);
// Browses for an object and puts it into the name and library fields; true when one was chosen.
bool pl_browse_into_fields(SysPainterContext& context, PlObjectType type, HWND dialog);
// The class browser that the Inherit From dialog's Browse... opens, which the library painter provides.
void pl_register_browse_ancestor(PlBrowseOnOpen browse);
// Picks an ancestor class from its tree into the name and library fields; true when one was picked.
bool pl_browse_ancestor_into_fields(SysPainterContext& context, PlObjectType type, HWND dialog);

// The dialogs that another object dialog opens from a button of its own.
PlObjectSelection pl_inherit_dialog(SysPainterContext& context, PlObjectType type, HWND owner, bool nested);

// The dialogs over the library search path: the list shows it, the field above holds the chosen one.
// Selects `preferred` when it is on the list, else the first; answers the library selected.
std::string pl_fill_library_list(SysPainterContext& context, HWND dialog, std::string_view preferred);
// Shows the objects of the library now selected in the list, and puts the library into the field.
void pl_on_library_chosen(HWND dialog, std::string_view suffix, PlObjectType type, bool select_first);
// Follows the library list: a new selection becomes the library, whose objects are listed with the
// first one's comments.
void pl_library_list_notify(HWND dialog, int code, std::string_view suffix, PlObjectType type);
// The comments of the object selected in the list, or none.
void pl_show_selected_comments(HWND dialog, std::string_view library, std::string_view suffix);

} // namespace kv
