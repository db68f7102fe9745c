// Calls of functions in shared libraries.
#pragma once

#include "platform/types.h"

#include <map>
#include <string>

namespace kv {

class OtArgList;
struct ObFuncEntry;

// The libraries that a run has loaded, and the functions found in them. They go together, so no
// address outlives its library.
class OtLoadedLibraries {
public:
    OtLoadedLibraries() = default;
    OtLoadedLibraries(const OtLoadedLibraries&) = delete;
    OtLoadedLibraries& operator=(const OtLoadedLibraries&) = delete;
    ~OtLoadedLibraries();

    bool load(const std::string& library);
    // Of a library that has been loaded. The compiler lowers names, so letter case is ignored.
    void* find(const std::string& library, const std::string& function);

private:
    struct Library {
        HINSTANCE module;
        std::map<std::string, void*> functions;
    };

    std::map<std::string, Library> libraries_;
};

// Sets the list's result. False after an error has been raised.
bool ot_call_external(const ObFuncEntry& function, OtArgList& args);

} // namespace kv
