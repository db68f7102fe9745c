// Copies the files and the compiled Gridforms that a resource list names into a library.
#include "library/library_store.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

constexpr std::string_view compiled_gridform_suffix = ".gfo";

// The entry lives outside the callback, so it is still there to be stored once `with_library` has
// returned. A failed load returns its own code before the target is touched.
LmiResult add_gridform(Library& target, std::string_view library_path, std::string_view object)
{
    std::string name(object);
    // "w_main" becomes "w_main.gfo", while "W_MAIN.GFO" stays as written.
    if (!ends_with_ignoring_case(name, compiled_gridform_suffix))
        name += compiled_gridform_suffix;
    StoredEntry entry;
    const LmiResult result =
        with_library(library_path, LibraryMode::read, [&](Library& source) { return source.store->load(name, entry); });
    return result == LmiResult::ok ? target.store->store_copy(name, entry) : result;
}

LmiResult add_resource_line(Library& target, std::string_view line)
{
    // The last "(" splits the line, so the library path may contain brackets itself. In
    // "a.lib(w_main)" `open` is 5 and the size 13, which leaves 13 - 5 - 2 = 6 characters:
    // "w_main".
    if (const auto open = line.rfind('('); line.ends_with(')') && open != std::string_view::npos)
        return add_gridform(target, trim(line.substr(0, open)), trim(line.substr(open + 1, line.size() - open - 2)));
    // The entry's name is the line as listed, with any directory in it.
    const auto contents = read_whole_file(line);
    return contents ? lmi_store_entry(target, line, bytes_of(*contents)) : LmiResult::cannot_open;
}

} // namespace

LmiResult LMI_ADD_RESOURCE_FILES(Library& target, std::string_view list, std::vector<std::string>* failed_lines)
{
    LmiResult first_failure = LmiResult::ok;
    for (const std::string_view written : split(list, '\n')) {
        const std::string_view line = trim(written);
        const LmiResult result = line.empty() ? LmiResult::ok : add_resource_line(target, line);
        if (result != LmiResult::ok && failed_lines)
            failed_lines->emplace_back(line);
        // A failure does not stop the loop. After ok, cannot_open and busy the result is
        // cannot_open, though `failed_lines` gains both failed lines.
        if (first_failure == LmiResult::ok)
            first_failure = result;
    }
    return first_failure;
}

LmiResult LMI_ADD_RESOURCE_FILES(
    std::string_view target_path, std::string_view list, std::vector<std::string>* failed_lines)
{
    LmiResult added = LmiResult::ok;
    const LmiResult saved = with_library(target_path, LibraryMode::read_write, [&](Library& target) {
        added = LMI_ADD_RESOURCE_FILES(target, list, failed_lines);
        return LmiResult::ok; // the lines that worked are kept
    });
    // A failure of `with_library` itself outranks the result of the lines.
    return saved == LmiResult::ok ? added : saved;
}

} // namespace kv
