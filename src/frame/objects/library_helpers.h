// What the object dialogs share about libraries: the current user, the default library and the
// library search path, and the check-out tests they ask before opening or overwriting an entry.
#pragma once

#include "frame/objects/object_records.h"
#include "platform/types.h"

#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
class Library;

// The source-management plug-in that a library painter connected, as the object dialogs see it. The
// library painter loads it and puts it in the context, and takes it away again when it unloads it.
struct PlSourcePlugin {
    virtual ~PlSourcePlugin() = default;
    // The user it names; empty when it names none.
    virtual std::string user_id() const = 0;
};

// The current user, lower-cased: the one that the connected plug-in names, or else the profile's.
std::string pl_get_user_id(SysPainterContext& context);
std::string pl_get_default_library(SysPainterContext& context);
// Only a library of the search path becomes the default.
void pl_set_default_library(SysPainterContext& context, std::string_view library);
bool pl_is_in_library_list(SysPainterContext& context, std::string_view library);

// Whether the entry may be opened for changing. An entry checked out to another user, held here as
// the master copy, or registered and not checked out is refused, or with `ask` left to the user.
// `user` gets the user who checked it out.
bool pl_check_open(SysPainterContext& context, HWND owner, Library& library, std::string_view name,
    std::string_view suffix, std::string* user, bool ask);

// Whether an object may be saved over the entries it has in that library; when not, says why.
bool pl_check_save(SysPainterContext& context, HWND owner, std::string_view caption, Library& library,
    std::string_view name, PlObjectType type);

} // namespace kv
