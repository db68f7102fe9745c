// Building an executable from an application, and taking it up again when it starts.
//
// An executable is the runner with a library appended. That library holds the compiled groups the
// application reaches, its resources, and a directory that gives each group its place in the group
// table, so that the references among them stay resolved.
#pragma once

#include "objmgr/context.h"

#include <span>

namespace kv {

// The entry that makes a library an executable.
inline constexpr std::string_view executable_directory_entry = "ob.exe";

struct ObDynLibEntry {
    bool is_dynamic = false; // delivered as a ".kvd" beside the executable instead of inside it
    std::string path;
};

struct ObExeRequest {
    std::string path;
    std::string icon_name;
    std::vector<ObDynLibEntry> libraries;
};

// An object to deliver although the application does not refer to it.
struct ObLauncherItem {
    std::string library;
    std::string name;
    ObTypeWord system_class = class_window;
};

// For the default application. A failure leaves no file, and its reasons in the context's link errors.
bool OB_CREATE_EXECUTABLE(ObContext& context, const ObExeRequest& request);
bool OB_CREATE_LAUNCHER(ObContext& context, const ObExeRequest& request, std::span<const ObLauncherItem> items);

// Sets up a new context from an executable, or from a plain library with one application in it, and
// answers the application's class. None when there is none to run, after raising the runtime error.
ObClassId OB_INIT_EXECUTABLE(ObContext& context, std::string_view path);

} // namespace kv
