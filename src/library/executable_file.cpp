// The trailer is the library's length (64 bits) and an eight-character mark.
#include "library/executable_file.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"

namespace kv {
namespace {

constexpr std::string_view trailer_mark = "KVEXE030";
// 8 bytes of length and 8 of mark, 16 in all.
constexpr std::int64_t trailer_size = sizeof(std::uint64_t) + trailer_mark.size();

std::optional<std::string> read_range(File& file, std::int64_t offset, std::int64_t length)
{
    // A negative offset is how read_executable passes on a file that did not open or is shorter
    // than a trailer. A read that comes back short fails too, so callers get the whole range or
    // nothing.
    if (offset < 0 || file.seek(offset) != offset)
        return std::nullopt;
    auto bytes = file.read(static_cast<std::size_t>(length));
    return bytes && std::ssize(*bytes) == length ? std::move(bytes) : std::nullopt;
}

// Whoever may read the file may run it.
bool make_runnable(const std::string& native)
{
    struct stat status{};
    constexpr mode_t readable = S_IRUSR | S_IRGRP | S_IROTH;
    // Shifting the read bits right by two turns them into run bits: 0644 becomes 0755, and 0640
    // becomes 0750.
    return stat(native.c_str(), &status) == 0
        && chmod(native.c_str(), (status.st_mode & ACCESSPERMS) | (status.st_mode & readable) >> 2) == 0;
}

} // namespace

std::optional<ExecutableParts> read_executable(std::string_view path, LibraryMode mode)
{
    File file = OpenFile(path, OF_READ);
    const std::int64_t end = file ? file.size() - trailer_size : -1;
    const auto trailer = read_range(file, end, trailer_size);
    if (!trailer || !trailer->ends_with(trailer_mark))
        return std::nullopt;
    const std::int64_t length = ByteReader(bytes_of(*trailer)).i64();
    // A greater length would put the library's start before the file's.
    if (length <= 0 || length > end)
        return std::nullopt;

    // In a file of 1016 bytes the trailer starts at 1000. With a length of 400, the library starts
    // at 600 and the runner is the first 600 bytes.
    auto library = read_range(file, end - length, length);
    // For reading alone the runner is not needed, so zero bytes are asked for and that part stays
    // empty.
    auto runner = read_range(file, 0, mode == LibraryMode::read ? 0 : end - length);
    if (!library || !runner)
        return std::nullopt;
    return ExecutableParts{std::move(*runner), std::move(*library)};
}

LmiResult write_executable(std::string_view path, std::string_view runner, ByteSpan library)
{
    // The parts go out in the order read_executable expects, with the trailer last because it is
    // looked for from the file's end.
    ByteWriter out;
    out.bytes(bytes_of(runner));
    out.bytes(library);
    out.u64(library.size());
    out.bytes(bytes_of(trailer_mark));
    // errno is checked directly after the failed write, before another call can change it.
    if (!write_whole_file(path, text_of(out.data())))
        return errno == ENOSPC ? LmiResult::disk_full : LmiResult::io_error;
    return make_runnable(native_path(path)) ? LmiResult::ok : LmiResult::io_error;
}

} // namespace kv
