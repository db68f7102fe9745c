// Loads the drawing libraries by their names in the system's folders, once, on the thread that first needs them.
#include "platform/gdi/drawing_calls.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace kv {

namespace {

// Each library with its own dependencies; they stay loaded for the rest of the process.
constexpr const char* libraries[] = {"libcairo.so.2", "libfontconfig.so.1", "libfreetype.so.6"};

[[noreturn]] void cannot_draw(const char* what)
{
    const char* why = dlerror();
    std::fprintf(stderr, "Nothing can be drawn: %s cannot be loaded: %s\n", what, why ? why : "it is missing");
    std::abort();
}

void* find_call(const char* name)
{
    for (const char* library : libraries) {
        void* const handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle)
            cannot_draw(library);
        if (void* const call = dlsym(handle, name))
            return call;
    }
    cannot_draw(name);
}

DrawingCalls load_drawing_calls()
{
    DrawingCalls calls;
    // Written out so that the macros of the header do not turn the names into calls of the table.
#define KV_DRAWING_LOAD(name) calls.name##_ = reinterpret_cast<decltype(calls.name##_)>(find_call(#name));
    KV_DRAWING_CALLS(KV_DRAWING_LOAD)
#undef KV_DRAWING_LOAD
    return calls;
}

} // namespace

const DrawingCalls& drawing_calls()
{
    static const DrawingCalls calls = load_drawing_calls();
    return calls;
}

} // namespace kv
