// The object browser: what a script can name, by kind of object (the application, Gridform objects,
// enumerated types, global functions, menus, standard types, structures, system objects, user objects
// and windows), and for the selected one its attributes, functions, variables, structures or name.
// Paste puts the chosen text on the clipboard, qualified as the edited object's script must write it.
//
// A browser is opened once for a painter and run as often as wanted; the object lists it builds stay
// cached in it until it is closed.
#pragma once

#include "platform/types.h"
#include "typedefs/ids.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;
struct PlBrowser;

enum class PlBrowseKind {
    application = 6971,
    gridform = 6972,
    enumerated = 6973,
    function = 6974,
    menu = 6975,
    standard = 6976,
    structure = 6977,
    system = 6978,
    user_object = 6979,
    window = 6980,
};

enum class PlPasteKind {
    attributes = 6981,
    functions = 6982,
    global_variables = 6983,
    instance_variables = 6984,
    shared_variables = 6985,
    structures = 6986,
    object_name = 6987,
    external_functions = 6988,
    events = 6989,
};

// A browser for the object whose script is edited, or for none (then it starts on the system objects).
PlBrowser* PL_BROWSEROPEN(SysPainterContext& context, ObClassId edited);
// pl_browser_pasted when text went to the clipboard, pl_browser_cancelled otherwise.
int PL_BROWSERRUN(PlBrowser* browser, HWND owner);
void PL_BROWSERCLOSE(PlBrowser* browser);
// Owns a browser, which is closed with the last copy.
std::shared_ptr<void> pl_keep_browser(PlBrowser* browser);

inline constexpr int pl_browser_pasted = 5;
inline constexpr int pl_browser_cancelled = 1;

// The objects of a kind, as the objects list names them.
std::vector<std::string> pl_browse_objects_of(PlBrowser& browser, PlBrowseKind kind);
// The paste values of an object of a kind, as the values list shows them.
std::vector<std::string> pl_browse_values(
    PlBrowser& browser, PlBrowseKind kind, std::string_view object, PlPasteKind paste);
// The text that Paste puts on the clipboard for a value of that object.
std::string pl_browse_paste_text(
    PlBrowser& browser, PlBrowseKind kind, std::string_view object, PlPasteKind paste, std::string_view value);

} // namespace kv
