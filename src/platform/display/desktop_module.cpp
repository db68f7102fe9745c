// Loads the desktop's module from the folder of the system's libraries, and from nowhere else. It stays
// loaded for the rest of the process, as the display's code and its windows' procedures live in it.

#include "platform/display/desktop_display.h"

#include "platform/kernel/module.h"
#include "platform/kernel/path.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace kv {

namespace {

constexpr std::string_view module_file = "libkvdsk030.so";

} // namespace

std::unique_ptr<Display> open_desktop_display(std::string& complaint)
{
    const std::string file = native_path(join_path(installation_folder(), module_file));
    // Bound as its functions are first called: the windowing library brings some forty libraries for sound,
    // input methods and the like, whose thousands of functions would otherwise be looked up now, 2 ms, and
    // are mostly never called.
    void* const module = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto open = module
        ? reinterpret_cast<decltype(&kv_open_desktop_display)>(dlsym(module, "kv_open_desktop_display"))
        : nullptr;
    if (!open) {
        const char* why = dlerror();
        complaint = fmt::format("The desktop's module {} cannot be loaded: {}\n", file, why ? why : "it has no entry");
        return nullptr;
    }
    return std::unique_ptr<Display>(open());
}

} // namespace kv
