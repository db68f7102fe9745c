// Path text and its resolution against the file system. A path that exists as written costs one
// system call; only a miss reads folders.
#include "platform/kernel/path.h"

#include "platform/kernel/text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

namespace fs = std::filesystem;

// Turns Windows-1252 path text into names that the file system knows, and back. `native_path`
// tries a path as written and then searches folder by folder ignoring case, while
// `path_from_native` converts the answers of the operating system. `full_path` runs through both,
// so it returns the case found on disk. The splitting functions touch only text and return views
// into their argument, which must outlive them.
constexpr std::string_view separators = "/\\";

// lstat does not follow a final symbolic link, so a link whose target is gone still counts as
// existing.
bool exists(const std::string& native)
{
    struct stat status{};
    return lstat(native.c_str(), &status) == 0;
}

// `folder` is native, and empty or ends in '/'.
std::string native_component(const std::string& folder, std::string_view name)
{
    const std::string utf8 = to_utf8(name);
    if (exists(folder + utf8))
        return utf8;
    // A name that Windows-1252 cannot hold comes from `path_from_native` as raw UTF-8 bytes, and
    // converting those again would miss it.
    if (exists(folder + std::string(name)))
        return std::string(name);

    std::string best;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
        entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        // Folder order is arbitrary, so the smallest name in byte order wins: "readme" finds
        // "README" before "ReadMe". If the folder cannot be read, the loop ends and the name stays
        // as given.
        if (equals_ignoring_case(path_from_native(candidate), name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best.empty() ? utf8 : best;
}

std::string folder_from_environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? path_from_native(value) : std::string();
}

} // namespace

std::string native_path(std::string_view path)
{
    const std::string slashed = replace_all(path, "\\", "/");
    std::string native = to_utf8(slashed);
    if (exists(native))
        return native;
    // Most misses are of a file that is not there, in a folder that is: then only its own name is searched
    // for, which is what the walk below would find, each folder above it being found as written.
    const std::size_t last = slashed.rfind('/');
    // "/x" has nothing before its slash and "dir/" has no last name; both are left to the walk.
    if (last != std::string::npos && last > 0 && last + 1 < slashed.size()) {
        std::string folder = to_utf8(std::string_view(slashed).substr(0, last + 1));
        if (exists(folder.substr(0, folder.size() - 1)))
            return folder + native_component(folder, std::string_view(slashed).substr(last + 1));
    }

    native.clear();
    // `native` stays empty or ends in '/', as `native_component` needs. "/Data/a.txt" splits into
    // "", "Data" and "a.txt" and grows through "/", "/Data/" and "/Data/a.txt/"; the last slash is
    // then dropped. Below a folder that was not found, the remaining names are kept as given.
    for (std::string_view name : split(slashed, '/')) {
        if (!name.empty())
            native += native_component(native, name);
        native += '/';
    }
    native.pop_back();
    return native;
}

std::string path_from_native(std::string_view native)
{
    std::string path;
    for (std::string_view name : split(native, '/')) {
        const std::string converted = from_utf8(name);
        // Converting back shows whether the name survived. The test is made for each component, so
        // one name outside Windows-1252 leaves its neighbours converted.
        path += to_utf8(converted) == name ? std::string_view(converted) : name;
        path += '/';
    }
    path.pop_back();
    return path;
}

std::string full_path(std::string_view path)
{
    std::error_code error;
    // An absolute right side replaces the current folder in this join. Normalizing works on text
    // alone and does not resolve symbolic links.
    std::string native = (fs::current_path(error) / native_path(path)).lexically_normal().string();
    // Normalizing "a/b/.." leaves "a/"; the root alone keeps its slash.
    if (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return path_from_native(native);
}

std::string_view path_folder(std::string_view path)
{
    const std::size_t last = path.find_last_of(separators);
    if (last == std::string_view::npos)
        return {};
    // For "/x" the separator is at 0, and keeping one character gives "/" and not an empty folder.
    return path.substr(0, std::max<std::size_t>(last, 1));
}

std::string_view path_file_name(std::string_view path)
{
    // Without a separator npos + 1 wraps to 0, which keeps the whole path.
    return path.substr(path.find_last_of(separators) + 1);
}

std::string_view path_stem(std::string_view path)
{
    const std::string_view name = path_file_name(path);
    // Only the last dot counts: "a.tar.gz" gives "a.tar". ".profile" gives an empty stem, so all
    // of it is the extension.
    return name.substr(0, name.rfind('.'));
}

std::string_view path_extension(std::string_view path)
{
    return path_file_name(path).substr(path_stem(path).size());
}

bool is_absolute_path(std::string_view path)
{
    return path.find_first_of(separators) == 0;
}

std::string join_path(std::string_view folder, std::string_view name)
{
    if (folder.empty() || is_absolute_path(name))
        return std::string(name);
    std::string path(folder);
    if (separators.find(path.back()) == std::string_view::npos)
        path += '/';
    return path.append(name);
}

bool matches_wildcard(std::string_view name, std::string_view pattern)
{
    // "README" has no dot, so "*.*" is cut to "*" to match it.
    if (pattern.ends_with(".*") && name.find('.') == std::string_view::npos)
        pattern.remove_suffix(2);

    std::size_t at = 0;
    std::size_t wanted = 0;
    std::size_t last_star = std::string_view::npos;
    std::size_t star_end = 0;
    while (at < name.size()) {
        const bool more = wanted < pattern.size();
        if (more && pattern[wanted] == '*') {
            last_star = wanted++;
            star_end = at;
        } else if (more && (pattern[wanted] == '?' || AnsiLower(pattern[wanted]) == AnsiLower(name[at]))) {
            ++wanted;
            ++at;
        } else if (last_star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "*bd" and "abbd" the star first takes "a", fails at the second "b", then takes
            // "ab" and matches. Earlier stars need no second try.
            wanted = last_star + 1;
            at = ++star_end;
        } else {
            return false;
        }
    }
    // What is left of the pattern may only be stars, which match nothing.
    return trim_left(pattern.substr(wanted), "*").empty();
}

bool has_wildcard(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

std::string current_folder()
{
    std::error_code error;
    return path_from_native(fs::current_path(error).string());
}

bool set_current_folder(std::string_view path)
{
    return chdir(native_path(path).c_str()) == 0;
}

std::string GetWindowsDirectory()
{
    // The environment is read on each call, so a changed variable takes effect at once.
    std::string base = folder_from_environment("XDG_CONFIG_HOME");
    if (base.empty())
        base = join_path(folder_from_environment("HOME"), ".config");
    return join_path(base, "korvane");
}

std::string settings_path(std::string_view file_name)
{
    return join_path(GetWindowsDirectory(), file_name);
}

std::string temporary_folder()
{
    const std::string folder = folder_from_environment("TMPDIR");
    return folder.empty() ? "/tmp" : folder;
}

} // namespace kv
