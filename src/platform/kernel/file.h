// Files and folders, named by the paths of path.h. Contents are bytes and are never converted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// Modes of OpenFile: one access, at most one sharing rule, and options.
inline constexpr unsigned OF_READ = 0x0000;
inline constexpr unsigned OF_WRITE = 0x0001;
inline constexpr unsigned OF_READWRITE = 0x0002;
inline constexpr unsigned OF_SHARE_COMPAT = 0x0000;
inline constexpr unsigned OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr unsigned OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr unsigned OF_SHARE_DENY_READ = 0x0030;
inline constexpr unsigned OF_SHARE_DENY_NONE = 0x0040;
inline constexpr unsigned OF_PARSE = 0x0100;  // only names the file
inline constexpr unsigned OF_DELETE = 0x0200; // deletes it
inline constexpr unsigned OF_CREATE = 0x1000; // makes the file, or empties it
inline constexpr unsigned OF_EXIST = 0x4000;  // opens and closes it again

enum class SeekFrom { start, current, end };

// An open file, closed when it goes. It is false when the opening failed, and errno says why.
class File {
public:
    File() = default;
    explicit File(int descriptor)
        : descriptor_(descriptor)
    {
    }
    File(File&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1))
    {
    }
    File& operator=(File&& other) noexcept;
    ~File() { close(); }

    explicit operator bool() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    // Shorter than `count` only at the end of the file.
    std::optional<std::string> read(std::size_t count);
    // True when all of it was written.
    bool write(std::string_view bytes);
    // These answer -1 on failure.
    std::int64_t seek(std::int64_t offset, SeekFrom from = SeekFrom::start);
    std::int64_t position() const;
    std::int64_t size() const;
    bool close();

private:
    int descriptor_ = -1;
};

// The sharing rules hold among all who open the file this way, in any process.
File OpenFile(std::string_view path, unsigned mode);

// What OpenFile found: the full path, and on failure a DOS error code (2 no such file, 3 no such
// folder, 5 refused).
struct OFSTRUCT {
    std::string szPathName;
    int nErrCode = 0;
};

inline constexpr int dos_file_not_found = 2;
inline constexpr int dos_path_not_found = 3;
inline constexpr int dos_access_denied = 5;

// OpenFile for the modes that leave no file open: OF_PARSE, OF_EXIST and OF_DELETE. A relative
// name that is not in the current folder is looked for in the Windows directory. False, with
// nErrCode set, on failure; a name that holds wildcards or control characters never parses.
bool OpenFile(std::string_view path, OFSTRUCT& found, unsigned mode);

std::optional<std::string> read_whole_file(std::string_view path);
// Replaces the file in one step: a reader, or a crash, sees the old contents or the new.
bool write_whole_file(std::string_view path, std::string_view bytes);

// Text files shared with other programs (source files, logs, lists) are UTF-8. Reading passes over a
// byte-order mark and takes bytes that are not valid UTF-8 as Windows-1252; a character that
// Windows-1252 lacks becomes '?'.
std::string text_of_file(std::string_view bytes);
std::optional<std::string> read_text_file(std::string_view path);
bool write_text_file(std::string_view path, std::string_view text);

// A new version of a file, made under a name of its own beside the file and renamed over it by place(), once it is
// whole. Until then the old file stays as it was, so that a writer that fails or is killed leaves it so. A draft
// that is not placed is removed when it goes (with a journal that a library left beside it); one that a killed
// process left is removed by the next draft made in its folder. A link is followed: the file it leads to is
// replaced.
class FileDraft {
public:
    // `native_target`, when given, is the file's name as the system has it, for a name whose bytes are no text.
    explicit FileDraft(std::string_view target, std::string_view native_target = {});
    ~FileDraft();
    FileDraft(const FileDraft&) = delete;
    FileDraft& operator=(const FileDraft&) = delete;

    // Where the new file is to be made; empty when its folder cannot be found.
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] bool is_usable() const { return !path_.empty(); }
    [[nodiscard]] const std::string& native() const { return draft_; }
    // Starts the draft as a copy of the file it is to replace.
    bool copy_target();
    // Puts the draft on the disk and gives it the file's name. The file's permissions are kept, with those to run
    // it that the draft has.
    bool place();

private:
    std::string target_; // native
    std::string draft_;  // native
    std::string path_;
    bool placed_ = false;
};

struct FileInfo {
    std::string name; // without its folder
    bool is_folder = false;
    bool read_only = false;
    std::int64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970
};

std::optional<FileInfo> file_info(std::string_view path);
bool file_exists(std::string_view path); // false for a folder
bool folder_exists(std::string_view path);
// Files and folders whose names match, in lstrcmp order, without "." and "..". A symbolic link to nothing is a file.
std::vector<FileInfo> list_folder(std::string_view folder, std::string_view pattern = "*");

bool delete_file(std::string_view path);
bool rename_file(std::string_view from, std::string_view to);
bool make_folders(std::string_view path);

// What holds a folder. There are no drive letters: a "drive" is a place to start browsing from.
inline constexpr int DRIVE_REMOVABLE = 2;
inline constexpr int DRIVE_FIXED = 3;
inline constexpr int DRIVE_REMOTE = 4;
// 0 when there is no such folder.
int GetDriveType(std::string_view folder);
// The places that listings show as drives: the root, the home folder, and the media mounted where
// desktops and people mount them, as absolute folders.
std::vector<std::string> drive_roots();
// The mount points of a mount table (as /proc/self/mountinfo lists it) that are media: /media/NAME,
// /media/USER/NAME, /run/media/USER/NAME and /mnt/NAME, in the table's order, each once.
std::vector<std::string> media_mount_points(std::string_view mountinfo);

// Creates an empty file of a new name in `folder` (default: the temporary folder) and answers its
// path, or "" on failure.
std::string GetTempFileName(std::string_view prefix, std::string_view folder = {});

} // namespace kv
