// Files over POSIX descriptors. Sharing rules are kept as advisory locks on four bytes far beyond
// any real content: each opener marks what it does and what it denies, and looks for a clash.
#include "platform/kernel/file.h"

#include "platform/kernel/path.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace kv {
namespace {

namespace fs = std::filesystem;

// Opens, reads, writes, lists and replaces files, turning the program's paths into native ones on
// the way in and back on the way out. OpenFile claims sharing marks on its descriptor, and they
// last until that is closed. Whole-file reads and writes set no marks. To replace a regular file,
// write_whole_file fills a FileDraft beside it and place() renames the draft over it, so a reader
// finds the old content or the new, never a mixture; a draft that is not placed is deleted by its
// destructor.
constexpr unsigned access_mask = 0x0003;
constexpr unsigned share_mask = 0x0070;
// The process's umask takes its bits away from this when a file is created.
constexpr mode_t new_file_permissions = 0666;

enum class Mark { reading, writing, denying_reads, denying_writes };

struct flock lock_on(Mark mark, short type)
{
    // Half the largest offset leaves room for the four marks without overflow. The bytes need not
    // exist: a lock may lie past the end of a file and does not lengthen it.
    constexpr off_t first_mark = std::numeric_limits<off_t>::max() / 2;
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = first_mark + static_cast<off_t>(mark);
    lock.l_len = 1;
    return lock;
}

// A file system without locks shares everything.
bool claim(int descriptor, Mark mine, Mark clashing)
{
    // A read lock, so that many openers can hold the same mark at once.
    struct flock own = lock_on(mine, F_RDLCK);
    fcntl(descriptor, F_OFD_SETLK, &own);
    // A write lock would clash with anybody's read lock on that byte, so asking for one finds the
    // mark without taking it. Locks of the same open description do not clash. The own mark is set
    // before looking: of two openers that race, at least one then sees the other.
    struct flock probe = lock_on(clashing, F_WRLCK);
    return fcntl(descriptor, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK;
}

// Each thing done is checked against its denial, and each denial against the thing done. A reader
// that denies writes marks reading and denying_writes, and fails if another opener denies reads or
// is writing. Marks set before a failure go when the caller closes the descriptor.
bool claim_sharing(int descriptor, bool reads, bool writes, unsigned share)
{
    const bool denies_reads = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
    const bool denies_writes = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
    return (!reads || claim(descriptor, Mark::reading, Mark::denying_reads))
        && (!writes || claim(descriptor, Mark::writing, Mark::denying_writes))
        && (!denies_reads || claim(descriptor, Mark::denying_reads, Mark::reading))
        && (!denies_writes || claim(descriptor, Mark::denying_writes, Mark::writing));
}

// Follows symbolic links, so a link to nothing gives no information. Whether the file is read-only
// is asked of the system instead of being taken from the mode bits, so that ownership and a
// read-only mount count too.
std::optional<FileInfo> native_file_info(const std::string& native)
{
    struct stat status{};
    if (stat(native.c_str(), &status) != 0)
        return std::nullopt;
    return FileInfo{.name = path_from_native(fs::path(native).filename().string()),
        .is_folder = S_ISDIR(status.st_mode),
        .read_only = access(native.c_str(), W_OK) != 0,
        .size = status.st_size,
        .modified = status.st_mtime};
}

} // namespace

File& File::operator=(File&& other) noexcept
{
    // Without this test, assigning a file to itself would close it.
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

// A regular file says how much is left in it, and its bytes are read into room of that size and one more, to see
// its end, rather than into chunks that are cleared before each read; after a short read, the room for what a
// file may have gained since is small. Other files are read a chunk at a time.
std::optional<std::string> File::read(std::size_t count)
{
    constexpr std::size_t chunk = 256 * 1024;
    constexpr std::size_t after_short_read = 4096;
    std::size_t step = chunk;
    struct stat status{};
    const bool regular = fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
    // A file of 100 bytes, read from its start, asks for 101 and gets 100; that is short, so the
    // next read asks for 4096, gets 0 and ends the loop. A file in /proc that gives its size as 0
    // asks for one byte, gets it, and goes on with a whole chunk.
    if (regular)
        if (const off_t at = lseek(descriptor_, 0, SEEK_CUR); at >= 0 && status.st_size >= at)
            step = static_cast<std::size_t>(status.st_size - at) + 1;
    std::string bytes;
    while (bytes.size() < count) {
        const std::size_t have = bytes.size();
        // The loop's condition keeps this subtraction from wrapping, and a count of npos reads to
        // the end.
        const std::size_t wanted = std::min(step, count - have);
        bytes.resize(have + wanted);
        const ssize_t got = TEMP_FAILURE_RETRY(::read(descriptor_, bytes.data() + have, wanted));
        // An error drops what was read before it, so a caller never takes part of a file for the
        // whole.
        if (got < 0)
            return std::nullopt;
        bytes.resize(have + static_cast<std::size_t>(got));
        if (got == 0)
            break;
        step = regular && static_cast<std::size_t>(got) < wanted ? after_short_read : chunk;
    }
    return bytes;
}

bool File::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()));
        // A write may take fewer bytes than it was given, and the rest goes round again. Zero
        // counts as failure, since the loop would otherwise not end.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::int64_t File::seek(std::int64_t offset, SeekFrom from)
{
    // Indexed by the value of SeekFrom, so the order here must follow that of its enumerators.
    constexpr int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return lseek(descriptor_, offset, origins[static_cast<int>(from)]);
}

std::int64_t File::position() const
{
    return lseek(descriptor_, 0, SEEK_CUR);
}

std::int64_t File::size() const
{
    struct stat status{};
    return fstat(descriptor_, &status) == 0 ? status.st_size : -1;
}

bool File::close()
{
    // The descriptor is forgotten before the result is known. A second close after a failure could
    // hit a descriptor that another thread has just been given under the same number.
    return descriptor_ >= 0 && ::close(std::exchange(descriptor_, -1)) == 0;
}

File OpenFile(std::string_view path, unsigned mode)
{
    const bool creates = (mode & OF_CREATE) != 0;
    const bool reads = (mode & access_mask) != OF_WRITE;
    // Creating implies writing, even with OF_READ, because the file is emptied below.
    const bool writes = (mode & access_mask) != OF_READ || creates;
    const std::string native = native_path(path);
    const int options = O_CLOEXEC | (creates ? O_CREAT : 0);

    // The marks are read locks, which need a readable descriptor even for a writer.
    File file(open(native.c_str(), options | (writes ? O_RDWR : O_RDONLY), new_file_permissions));
    // A file that may be written but not read is still opened for a caller that only writes.
    if (!file && !reads)
        file = File(open(native.c_str(), options | O_WRONLY, new_file_permissions));
    struct stat status{};
    if (!file || fstat(file.descriptor(), &status) != 0)
        return {};
    // A folder can be opened for reading, so it has to be refused here. Neither refusal need come
    // from a failed system call, hence the errno set by hand.
    if (S_ISDIR(status.st_mode) || !claim_sharing(file.descriptor(), reads, writes, mode & share_mask)) {
        errno = EACCES;
        return {};
    }
    // Emptied only after the marks are claimed. With O_TRUNC in the options, a file that another
    // opener denies would lose its content before the refusal.
    if (creates && S_ISREG(status.st_mode) && ftruncate(file.descriptor(), 0) != 0)
        return {};
    return file;
}

namespace {

bool parses(std::string_view path)
{
    const std::string_view name = path_file_name(path);
    // The cast matters where char is signed: bytes above 127 would be negative, and accented
    // letters would count as control characters.
    return !name.empty() && !has_wildcard(name)
        && std::ranges::none_of(path, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '|'; });
}

} // namespace

bool OpenFile(std::string_view path, OFSTRUCT& found, unsigned mode)
{
    found = {};
    if (!parses(path)) {
        found.nErrCode = dos_file_not_found;
        return false;
    }
    found.szPathName = full_path(path);
    // Only the full name is wanted here, so the file need not exist.
    if (mode & OF_PARSE)
        return true;
    // A relative name that is not found is also looked for in the Windows directory. The name
    // changes only if the file is there; otherwise the error below speaks of the first place.
    if (!is_absolute_path(path) && !file_exists(found.szPathName)) {
        const std::string in_windows = join_path(GetWindowsDirectory(), path);
        if (file_exists(in_windows))
            found.szPathName = full_path(in_windows);
    }
    const bool exists = file_exists(found.szPathName);
    if (!exists) {
        found.nErrCode = folder_exists(path_folder(found.szPathName)) ? dos_file_not_found : dos_path_not_found;
        return false;
    }
    // Without OF_DELETE this is a trial opening for reading: the temporary File closes at once and
    // takes its marks with it.
    const bool done =
        (mode & OF_DELETE) ? delete_file(found.szPathName) : static_cast<bool>(OpenFile(found.szPathName, OF_READ));
    if (!done)
        found.nErrCode = dos_access_denied;
    return done;
}

std::optional<std::string> read_whole_file(std::string_view path)
{
    File file(open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC));
    return file ? file.read(std::string::npos) : std::nullopt;
}

bool write_whole_file(std::string_view path, std::string_view bytes)
{
    std::error_code error;
    // Resolves symbolic links, so that the rename replaces the file a link leads to and not the
    // link. The last parts of the path need not exist yet.
    const std::string target = fs::weakly_canonical(native_path(path), error).string();
    if (error)
        return false;
    struct stat old{};
    const bool replaces = stat(target.c_str(), &old) == 0;
    // Renaming a draft over a device or a pipe would put an ordinary file in its place, so these
    // are written directly.
    if (replaces && !S_ISREG(old.st_mode)) {
        File device(open(target.c_str(), O_WRONLY | O_CLOEXEC));
        return device && device.write(bytes) && device.close();
    }
    // A rename asks for rights to the folder, not to the file, and would replace a read-only file
    // without this check.
    if (replaces && access(target.c_str(), W_OK) != 0)
        return false;
    FileDraft draft(path, target);
    File file(draft.is_usable()
            ? open(draft.native().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_permissions)
            : -1);
    // Closing comes before placing, so that an error reported only at the close still leaves the
    // target as it was.
    return file && file.write(bytes) && file.close() && draft.place();
}

std::string text_of_file(std::string_view bytes)
{
    if (constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF"; bytes.starts_with(byte_order_mark))
        bytes.remove_prefix(byte_order_mark.size());
    return from_utf8(bytes);
}

std::optional<std::string> read_text_file(std::string_view path)
{
    const std::optional<std::string> bytes = read_whole_file(path);
    return bytes ? std::optional(text_of_file(*bytes)) : std::nullopt;
}

bool write_text_file(std::string_view path, std::string_view text)
{
    return write_whole_file(path, to_utf8(text));
}

namespace {

constexpr std::string_view draft_prefix = ".kvdraft-";

// Drafts carry the number of the process that made them.
void remove_stale_drafts(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(draft_prefix))
            continue;
        // The number ends at the next hyphen: ".kvdraft-1234-7" gives 1234.
        const long maker = std::strtol(name.c_str() + draft_prefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. Zero and negative
        // numbers would address process groups. Another error, such as a lack of rights, means
        // that the maker still runs, so its draft stays.
        if (maker > 0 && kill(static_cast<pid_t>(maker), 0) != 0 && errno == ESRCH)
            unlink(entry->path().c_str());
    }
}

} // namespace

FileDraft::FileDraft(std::string_view target, std::string_view native_target)
{
    static std::atomic<unsigned> drafts_made = 0;
    std::error_code error;
    const fs::path given = native_target.empty() ? native_path(target) : std::string(native_target);
    const fs::path canonical = fs::weakly_canonical(fs::absolute(given, error), error);
    // Returning here leaves draft_ empty, which place() and the destructor take as nothing to do.
    if (error || !fs::is_directory(canonical.parent_path(), error))
        return;
    remove_stale_drafts(canonical.parent_path());
    target_ = canonical.string();
    // In the target's own folder, because a rename works only within one file system. The process
    // number and the counter keep drafts of other processes and threads apart.
    draft_ = (canonical.parent_path()
        / (std::string(draft_prefix) + std::to_string(getpid()) + "-" + std::to_string(++drafts_made)))
                 .string();
    // An ended process may have had the same number and left this name behind, which would make an
    // O_EXCL opening fail.
    unlink(draft_.c_str());
    path_ = path_from_native(draft_);
}

FileDraft::~FileDraft()
{
    if (placed_ || draft_.empty())
        return;
    unlink(draft_.c_str());
    unlink((draft_ + "-journal").c_str());
}

bool FileDraft::copy_target()
{
    File from(open(target_.c_str(), O_RDONLY | O_CLOEXEC));
    const auto bytes = from ? from.read(std::string::npos) : std::nullopt;
    // O_EXCL makes this fail if the draft already has a file, so it has to come before anything is
    // written there.
    File to(bytes ? open(draft_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_permissions) : -1);
    return to && to.write(*bytes) && to.close();
}

bool FileDraft::place()
{
    constexpr mode_t to_run = S_IXUSR | S_IXGRP | S_IXOTH;
    if (placed_ || draft_.empty())
        return false;
    File file(open(draft_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat made{};
    struct stat old{};
    // The content must reach the disk before the rename does; otherwise a crash could leave the
    // target's name on an incomplete file. The sync covers what was written through earlier
    // descriptors too.
    if (!file || fstat(file.descriptor(), &made) != 0 || fsync(file.descriptor()) != 0)
        return false;
    // The replaced file's permissions carry over, along with the draft's right to run: 0640
    // replaced by a draft of 0755 becomes 0751. A new target keeps the draft's own.
    if (stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(file.descriptor(), (old.st_mode & ALLPERMS) | (made.st_mode & to_run));
    if (!file.close() || std::rename(draft_.c_str(), target_.c_str()) != 0)
        return false;
    // From now on the destructor leaves the files alone, and a second call fails.
    placed_ = true;
    return true;
}

std::optional<FileInfo> file_info(std::string_view path)
{
    return native_file_info(native_path(path));
}

bool file_exists(std::string_view path)
{
    const auto info = file_info(path);
    // Whatever is not a folder counts as a file, devices included.
    return info && !info->is_folder;
}

bool folder_exists(std::string_view path)
{
    const auto info = file_info(path);
    return info && info->is_folder;
}

std::vector<FileInfo> list_folder(std::string_view folder, std::string_view pattern)
{
    std::vector<FileInfo> entries;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the list
    // with what was found so far.
    for (fs::directory_iterator entry(native_path(folder.empty() ? "." : folder), error), end; !error && entry != end;
        entry.increment(error)) {
        if (!matches_wildcard(path_from_native(entry->path().filename().string()), pattern))
            continue;
        if (auto info = native_file_info(entry->path().string()))
            entries.push_back(std::move(*info));
        else if (struct stat link{}; lstat(entry->path().c_str(), &link) == 0)
            // A symbolic link to nothing is still listed, as a file of no size, so that whoever opens it is told.
            entries.push_back(
                FileInfo{.name = path_from_native(entry->path().filename().string()), .modified = link.st_mtime});
    }
    std::ranges::sort(entries, [](const FileInfo& a, const FileInfo& b) { return lstrcmp(a.name, b.name) < 0; });
    return entries;
}

bool delete_file(std::string_view path)
{
    return unlink(native_path(path).c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to)
{
    return std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
}

bool make_folders(std::string_view path)
{
    std::error_code error;
    fs::create_directories(native_path(path), error);
    return !error;
}

int GetDriveType(std::string_view folder)
{
    struct statfs status{};
    const std::string native = native_path(folder);
    if (!folder_exists(folder) || statfs(native.c_str(), &status) != 0)
        return 0;
    switch (status.f_type) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    // The cast brings the number to the type of f_type, which on some platforms is a signed 32-bit
    // type that cannot hold it as written.
    case static_cast<decltype(status.f_type)>(0xFF534D42): // CIFS
    case static_cast<decltype(status.f_type)>(0xFE534D42): // SMB2
        return DRIVE_REMOTE;
    default:
        break;
    }
    const std::string full = full_path(folder);
    const bool is_mounted_medium = full.starts_with("/media/") || full.starts_with("/run/media/");
    return is_mounted_medium ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

namespace {

// The table writes a blank, a tab, a line break and a backslash in a path as three octal digits.
std::string unescape_mount_point(std::string_view text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto is_octal = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '7'; };
        if (text[i] == '\\' && is_octal(i + 1) && is_octal(i + 2) && is_octal(i + 3)) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal
            // digits after it is copied as it is.
            path += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            path += text[i];
        }
    }
    return path;
}

bool is_media_folder(std::string_view path)
{
    // Counts the levels below a folder: "/media/user/disk" leaves "user/disk", whose one slash
    // makes 2. The folder itself gives -1, as do empty parts, which would raise the count.
    const auto depth_below = [&](std::string_view folder) {
        if (!path.starts_with(folder) || path.size() == folder.size())
            return -1;
        const std::string_view rest = path.substr(folder.size());
        if (rest.find("//") != std::string_view::npos || rest.back() == '/')
            return -1;
        return static_cast<int>(std::ranges::count(rest, '/')) + 1;
    };
    const int in_media = depth_below("/media/");
    // Media are mounted straight in /media or in a user's folder there, in a user's folder in
    // /run/media, or straight in /mnt.
    return in_media == 1 || in_media == 2 || depth_below("/run/media/") == 2 || depth_below("/mnt/") == 1;
}

} // namespace

std::vector<std::string> media_mount_points(std::string_view mountinfo)
{
    std::vector<std::string> points;
    for (const std::string_view line : split(mountinfo, '\n')) {
        // ID, parent ID, device, root, then the mount point.
        const std::vector<std::string_view> fields = split(line, ' ');
        if (fields.size() < 5)
            continue;
        std::string point = unescape_mount_point(fields[4]);
        // Several file systems can be mounted over one another at the same point, which is listed
        // once.
        if (is_media_folder(point) && std::ranges::find(points, point) == points.end())
            points.push_back(std::move(point));
    }
    return points;
}

std::vector<std::string> drive_roots()
{
    std::vector<std::string> roots{"/"};
    if (const char* home = std::getenv("HOME"); home && folder_exists(path_from_native(home)))
        roots.push_back(full_path(path_from_native(home)));
    // If the table cannot be read, the root and the home folder remain.
    for (const std::string& point : media_mount_points(read_whole_file("/proc/self/mountinfo").value_or(""))) {
        const std::string folder = path_from_native(point);
        if (folder_exists(folder) && std::ranges::find(roots, folder) == roots.end())
            roots.push_back(folder);
    }
    return roots;
}

std::string GetTempFileName(std::string_view prefix, std::string_view folder)
{
    constexpr std::string_view extension = ".tmp";
    const std::string place = folder.empty() ? temporary_folder() : std::string(folder);
    // mkostemps writes the chosen letters over the six X's in this very string, so it must be
    // changeable, and the X's must stand right before the extension.
    std::string native = native_path(place) + '/' + to_utf8(prefix) + "XXXXXX" + std::string(extension);
    // This also creates the file, so the name is already taken on return; the empty file stays
    // after the descriptor closes.
    const File file(mkostemps(native.data(), static_cast<int>(extension.size()), O_CLOEXEC));
    return file ? path_from_native(native) : std::string();
}

} // namespace kv
