// The class browser: the inheritance tree of the application's menus, user objects or windows, or
// of the system classes, as an indented list, from which a class and its descendants can be
// regenerated.
#pragma once

#include "frame/objects/object_records.h"
#include "platform/types.h"

#include <set>
#include <string>
#include <vector>

namespace kv {

struct SysPainterContext;

enum class PlClassKind { menu, system, user_object, window };

// The list's lines: each class name after five blanks for each level, a level's classes sorted.
std::vector<std::string> pl_class_hierarchy(SysPainterContext& context, PlClassKind kind);

// The library painter's browser; gives the libraries (lower-cased) whose entries it regenerated.
std::set<std::string> pl_browse_class_hierarchy(SysPainterContext& context, HWND owner);

// The inherit form: a class of the kind picked from its tree, with the first library of the search
// path that holds it (none when no library does). Cancel gives status cancelled.
PlObjectSelection pl_browse_ancestor_class(SysPainterContext& context, PlObjectType type, HWND owner);

} // namespace kv
