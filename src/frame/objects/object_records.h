// The records of the object dialogs: the codes by which a painter says what kind of object it means,
// and what the dialogs hand back. The block by which the painters and the frame name one object,
// PlObjectRequest, is the frame's.
//
// A result is always whole: the dialogs start from a default-constructed record and fill in the name
// and the library only for the statuses that carry them. Texts have no length limit here; the
// dialogs keep object names to 40 characters.
#pragma once

#include "frame/messages.h"
#include "typedefs/ids.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kv {

// What kind of object a dialog is about. Painters pass codes outside this list too, and each dialog
// treats those as it says.
enum class PlObjectType : std::int16_t {
    application = 0,
    gridform = 1,
    function = 2,
    menu = 7,
    structure = 9,
    user_object = 15,
    window = 16,
    gridform_for_user_object = 19, // the object a Gridform control shows
    gridform_for_window = 20,
    user_object_for_user_object = 21, // a user object placed as a control
    user_object_for_window = 22,
    form = 23,
    report = 25,
    query = 26,
    query_without_new = 27,
    report_for_form = 28,
    other_query = 29,
    query_in_object = 30, // taken as query_without_new
    other_report = 31,
    user_object_in_object = 32, // taken as user_object_for_window
    report_to_preview = 33,

    // The items of an object, for the item dialogs.
    application_functions = 3,
    menu_functions = 4,
    user_object_functions = 5,
    window_functions = 6,
    form_functions = 24,
    application_structures = 10,
    function_structures = 11,
    menu_structures = 12,
    user_object_structures = 13,
    window_structures = 14,
};

enum class PlSelectionStatus : std::int16_t {
    chosen = 0,
    cancelled = 1,
    new_object = 2, // the user asked for a new one
    ancestor = 3,   // the object to inherit from
    migrate = 4,    // a release 2 application, which the user agreed to migrate
};

// PL_OPENOBJECTDLG, PL_INHERITOBJECTDLG and PL_OPENOBJECTINOBJECTDLG.
struct PlObjectSelection {
    std::string name; // without suffix
    std::string library;
    PlSelectionStatus status = PlSelectionStatus::cancelled;
};

enum class PlSaveStatus : std::int16_t { saved = 0, cancelled = 1 };

// PL_SAVEOBJECTDLG. The painter stores the object itself, under these.
struct PlSaveSelection {
    // As typed in the dialog, an empty text clearing the entry's comment; none when no dialog was shown,
    // and the entry keeps the comment it has.
    std::optional<std::string> comments;
    std::string name;
    std::string library;
    PlSaveStatus status = PlSaveStatus::cancelled;
};

enum class PlItemStatus : std::int16_t { chosen = 0, cancelled = 1, new_item = 2, deleted = 7 };

// PL_OPENOBJECTITEMDLG: a function or structure of an object in memory.
struct PlItemSelection {
    std::string name;
    PlItemStatus status = PlItemStatus::cancelled;
    ObClassId class_id;    // of a chosen structure
    int index = not_found; // the item's place in the object manager's list
};

// PL_SAVEOBJECTITEMDLG.
struct PlItemSaveSelection {
    std::string name;
    PlSaveStatus status = PlSaveStatus::cancelled;
};

} // namespace kv
