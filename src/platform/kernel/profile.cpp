// The profile cache. A read costs one stat of the file; the file is parsed again only when it changed.
// A file is written back in the encoding it had, and a new one in UTF-8.
#include "platform/kernel/profile.h"

#include "platform/kernel/file.h"
#include "platform/kernel/ini_text.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sys/stat.h>

namespace kv {
namespace {

// Answers profile reads from parsed copies of the files, kept by native path and checked against a
// stamp on each access. A request goes through `locate` to choose the file and `load` to refresh
// its copy; for WIN.INI, what the file lacks then comes from these defaults and from sections that
// other code supplies. A write edits a copy of the loaded content, saves it and only then updates
// the cache. Both reparsing and writing raise a shared generation number.
constexpr std::string_view win_ini_defaults = R"([windows]
device=PDF,kvpdf,FILE:
[devices]
PDF=kvpdf,FILE:
[intl]
iCountry=1
iMeasure=1
sList=,
sDecimal=.
sThousand=,
iDigits=2
iLzero=1
sCurrency=$
iCurrency=0
iCurrDigits=2
iNegCurr=0
iDate=0
sDate=/
sShortDate=M/d/yy
sLongDate=dddd, MMMM dd, yyyy
iTime=1
iTLZero=1
sTime=:
s1159=AM
s2359=PM
[FontSubstitutes]
Helv=MS Sans Serif
Tms Rmn=MS Serif
Times=Times New Roman
Helvetica=Arial
)";

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// All zeros stand for a file that cannot be examined. The inode is included so that a file
// replaced by another of equal size and time still differs.
struct FileStamp {
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// A new entry has the stamp of a missing file, so such a file is never read: it counts as empty,
// and UTF-8 is the encoding for its first write.
struct CachedProfile {
    FileStamp stamp;
    IniText content;
    bool utf8 = true;
    bool marked = false; // began with a UTF-8 byte order mark
};

// References into `files` stay valid as other profiles are added, which lets `load` return one.
struct Profiles {
    std::map<std::string, CachedProfile> files; // by native path
    std::map<std::string, std::vector<ProfileEntry> (*)(), LessIgnoringCase> suppliers;
    IniText defaults{win_ini_defaults};
    // Kept because the usual case, no WIN.INI at all, would otherwise search folders on every read.
    std::string settings_folder;
    std::string native_win_ini;
    unsigned generation = 0;
};

Profiles& profiles()
{
    static Profiles all;
    return all;
}

bool is_win_ini(std::string_view file)
{
    return equals_ignoring_case(file, win_ini);
}

std::string locate(std::string_view file)
{
    Profiles& all = profiles();
    if (is_win_ini(file)) {
        // The native name is worked out again only when the environment gives another folder. The
        // first call always does so, since the remembered folder starts empty and the real one
        // never is.
        if (std::string folder = GetWindowsDirectory(); folder != all.settings_folder) {
            all.native_win_ini = native_path(join_path(folder, win_ini));
            all.settings_folder = std::move(folder);
        }
        return all.native_win_ini;
    }
    // The settings folder is used only for a bare name that it has and the current folder lacks. A
    // file that neither has therefore belongs to the current folder.
    if (path_folder(file).empty() && !file_exists(file) && file_exists(settings_path(file)))
        return native_path(settings_path(file));
    return native_path(file);
}

FileStamp stamp_of(const std::string& native)
{
    struct stat status{};
    if (stat(native.c_str(), &status) != 0)
        return {};
    return {status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

CachedProfile& load(const std::string& native)
{
    CachedProfile& cached = profiles().files[native];
    // Taken before the file is read: if the file changes during the reading, the next stamp
    // differs and it is parsed again. Taken afterwards, the stamp could hide that change.
    const FileStamp stamp = stamp_of(native);
    if (stamp == cached.stamp)
        return cached;

    std::string bytes = read_whole_file(path_from_native(native)).value_or("");
    const bool marked = bytes.starts_with(byte_order_mark);
    // The mark is removed before parsing, or it would become part of the first line; `marked` lets
    // a write put it back.
    if (marked)
        bytes.erase(0, byte_order_mark.size());
    cached = {stamp, IniText(from_utf8(bytes)), is_valid_utf8(bytes), marked};
    ++profiles().generation;
    return cached;
}

const IniText& defaults_for(std::string_view section)
{
    Profiles& all = profiles();
    if (const auto supplier = all.suppliers.find(section); supplier != all.suppliers.end()) {
        // Extracting the supplier before calling it makes it run once, and it may itself read the
        // same section without being called again. Its entries join the built-in ones in
        // `defaults`.
        for (const ProfileEntry& entry : all.suppliers.extract(supplier).mapped()())
            all.defaults.set(section, entry.key, entry.value);
    }
    return all.defaults;
}

void append_missing(std::vector<std::string>& names, const std::vector<std::string>& more)
{
    for (const std::string& name : more) {
        // Names already present keep their place and spelling, so those from the file come first
        // and a default that differs only in case is not added.
        if (std::ranges::none_of(names, [&](auto& known) { return equals_ignoring_case(known, name); }))
            names.push_back(name);
    }
}

} // namespace

std::optional<std::string> find_profile_string(std::string_view section, std::string_view key, std::string_view file)
{
    auto value = load(locate(file)).content.find(section, key);
    // Defaults are asked only when the file has no such key, so a supplier is not run for a value
    // that WIN.INI holds.
    if (!value && is_win_ini(file))
        value = defaults_for(section).find(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string GetPrivateProfileString(
    std::string_view section, std::string_view key, std::string_view fallback, std::string_view file)
{
    return find_profile_string(section, key, file).value_or(std::string(fallback));
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file)
{
    const auto text = find_profile_string(section, key, file);
    if (!text || text->empty())
        return fallback;
    // from_chars accepts a minus sign but no plus, so the plus is taken off first. It stops at the
    // first character that does not fit: "+12pt" gives 12, and "abc" leaves `value` at 0.
    const std::string_view digits = trim_left(*text, "+");
    long long value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return static_cast<int>(value);
}

std::vector<std::string> profile_keys(std::string_view section, std::string_view file)
{
    std::vector<std::string> keys = load(locate(file)).content.keys(section);
    if (is_win_ini(file))
        append_missing(keys, defaults_for(section).keys(section));
    return keys;
}

std::vector<std::string> profile_sections(std::string_view file)
{
    std::vector<std::string> sections = load(locate(file)).content.sections();
    // Suppliers are not run just to list sections. One whose section has a built-in entry, such as
    // [devices], is listed anyway; another appears once the section has been read.
    if (is_win_ini(file))
        append_missing(sections, profiles().defaults.sections());
    return sections;
}

bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
    std::optional<std::string_view> value, std::string_view file)
{
    const std::string native = locate(file);
    CachedProfile& cached = load(native);
    // The edit is made on a copy of freshly checked content, so changes by other programs are
    // kept, and a failed write leaves the cache matching the file.
    IniText edited = cached.content;
    // A missing key removes the whole section, even if a value is given.
    if (!key)
        edited.remove(section);
    else if (!value)
        edited.remove(section, *key);
    else
        edited.set(section, *key, *value);

    const std::string path = path_from_native(native);
    // The settings folder may not exist before the first write. Other folders are not created
    // here.
    if (path.starts_with(GetWindowsDirectory()))
        make_folders(GetWindowsDirectory());
    // The text is converted back only if the file was valid UTF-8; otherwise it is written in the
    // single-byte form in which it is held.
    const std::string text = cached.utf8 ? to_utf8(edited.text()) : edited.text();
    if (!write_whole_file(path, cached.marked ? std::string(byte_order_mark) + text : text))
        return false;
    cached.content = std::move(edited);
    // The new stamp makes the next read accept this content without parsing the file again.
    cached.stamp = stamp_of(native);
    ++profiles().generation;
    return true;
}

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback)
{
    return GetPrivateProfileString(section, key, fallback, win_ini);
}

int GetProfileInt(std::string_view section, std::string_view key, int fallback)
{
    return GetPrivateProfileInt(section, key, fallback, win_ini);
}

bool WriteProfileString(
    std::string_view section, std::optional<std::string_view> key, std::optional<std::string_view> value)
{
    return WritePrivateProfileString(section, key, value, win_ini);
}

// Does not look at the disk: a change made by another program counts only after a read or write
// has passed through `load`. Callers should compare for inequality with the number they kept.
unsigned profile_generation()
{
    return profiles().generation;
}

// Only the function is stored; it runs when a read first needs a default from this section.
// Supplying a section again makes the new function run at the next such read.
void supply_win_ini_section(std::string_view section, std::vector<ProfileEntry> (*entries)())
{
    profiles().suppliers[std::string(section)] = entries;
}

} // namespace kv
