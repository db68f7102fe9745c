// The object browser: the objects a script can name, by kind, with their functions (and their
// arguments) and events; Paste puts the chosen one on the clipboard as script text.
#pragma once

#include "objmgr/ids.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;
struct PlBrowser;

enum class PlBrowseKind { application = 6971, menu = 6975, system = 6978, user_object = 6979, window = 6980 };
enum class PlPasteKind { functions = 6982, events = 6984, object_name = 6987 };

// A browser for the object whose script is edited, or for none; it keeps its lists between runs.
PlBrowser* PL_BROWSEROPEN(SysPainterContext& context, ObClassId edited);
// IDOK (5 in the older numbering of the callers) when text went to the clipboard, IDCANCEL otherwise.
int PL_BROWSERRUN(PlBrowser* browser, HWND owner);
void PL_BROWSERCLOSE(PlBrowser* browser);

// The names of the objects of a kind, sorted.
std::vector<std::string> pl_browse_objects_of(SysPainterContext& context, PlBrowseKind kind);
// What may be pasted of an object: a function as a call, "name ( argument, ... )".
std::vector<std::string> pl_browse_values(
    SysPainterContext& context, PlBrowseKind kind, std::string_view object, PlPasteKind paste);

} // namespace kv
