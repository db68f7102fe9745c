// Any bytes, taken as a library or a built executable, either open as one or give an error code,
// and whatever opens can be listed and read without harm.
#include <cstdlib>
#include <string>
#include <vector>

#include "library/library.h"
#include "platform/kernel/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kv;
    static const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/fuzzed.kvl";
    if (!write_whole_file(path, text_of({data, size})))
        std::abort();
    LmiResult result = LmiResult::ok;
    const LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read, &result);
    if (!library) {
        if (result == LmiResult::ok)
            std::abort();
        return 0;
    }
    LmiLibraryInfo info;
    LMI_GET_LIBRARY_INFO(*library, info);
    std::vector<LmiEntryInfo> entries;
    LMI_LIST_ENTRIES_WITH_COMMENTS(*library, ".*", entries);
    for (const LmiEntryInfo& entry : entries) {
        Bytes contents;
        if (lmi_load_entry(*library, entry.name, contents) == LmiResult::ok && contents.size() != entry.size)
            std::abort();
    }
    return 0;
}
