// Loads the print system once, on first use, and keeps it until the process ends.
#include "platform/gdi/print_system.h"

#include <dlfcn.h>
#include <optional>

namespace kv {
namespace {

// Opens the CUPS library at run time and hands out a table of its routines, or null unless the
// table is complete.
constexpr const char* library_name = "libcups.so.2";

template <typename Routine>
bool find(void* library, const char* name, Routine& routine)
{
    routine = reinterpret_cast<Routine>(dlsym(library, name));
    return routine != nullptr;
}

std::optional<PrintSystem> load()
{
    void* library = dlopen(library_name, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return std::nullopt;
    PrintSystem calls{};
    // The chain stops at the first routine that is missing, and the partly filled table is then
    // dropped, so callers need no null test for single routines.
    const bool complete = find(library, "cupsGetDests2", calls.get_dests)
        && find(library, "cupsFreeDests", calls.free_dests) && find(library, "cupsAddOption", calls.add_option)
        && find(library, "cupsFreeOptions", calls.free_options) && find(library, "cupsCreateJob", calls.create_job)
        && find(library, "cupsStartDocument", calls.start_document)
        && find(library, "cupsWriteRequestData", calls.write_request_data)
        && find(library, "cupsFinishDocument", calls.finish_document)
        && find(library, "cupsCancelJob", calls.cancel_job)
        && find(library, "cupsLastErrorString", calls.last_error_string);
    if (!complete)
        return std::nullopt;
    return calls;
}

} // namespace

const PrintSystem* print_system()
{
    // The static is initialised once, even with several threads calling. A failed load is
    // remembered too and is not tried again.
    static const std::optional<PrintSystem> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace kv
