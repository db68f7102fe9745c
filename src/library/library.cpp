// Libraries and executables as wholes: creating, opening, closing and deleting them.
#include "library/library.h"

#include "library/check_out.h"
#include "library/library_store.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"

#include <utility>

namespace kv {
namespace {

// Turns library calls into work on a LibraryStore, which owns the database connection. A handle is
// a Library with a shared claim on one store, so handles from the cache or a batch may share a
// connection, which closes with its last owner. Closing a handle ends its open entry and then
// finishes the store; dropping it does neither. The cache calls choose between the batch's store,
// a cached reading store and a freshly opened one.
constexpr std::string_view runner_from_libraries = "../bin/korvane-runner";

LibraryHandle handle_on(std::shared_ptr<LibraryStore> store)
{
    return LibraryHandle(new Library{std::move(store)});
}

} // namespace

void LibraryCloser::operator()(Library* library) const
{
    delete library;
}

std::string_view lmi_result_text(LmiResult result)
{
    switch (result) {
    case LmiResult::ok:
        return "no error";
    case LmiResult::cannot_open:
        return "the file cannot be opened";
    case LmiResult::not_a_library:
        return "the file is not a library, or it is damaged";
    case LmiResult::already_exists:
        return "the file already exists";
    case LmiResult::io_error:
        return "the file cannot be read or written";
    case LmiResult::disk_full:
        return "the disk is full";
    case LmiResult::busy:
        return "the library is locked by another program";
    case LmiResult::read_only:
        return "the library is read-only";
    case LmiResult::bad_argument:
        return "the request is not valid";
    case LmiResult::same_library:
        return "the source and the destination are the same library";
    case LmiResult::no_such_entry:
        return "there is no such entry";
    case LmiResult::checked_out:
        return "the entry is checked out";
    case LmiResult::not_checked_out:
        return "the entry is not checked out";
    case LmiResult::registered:
        return "the entry is registered";
    }
    return "unknown error";
}

LmiResult LMI_CREATE_LIBRARY(std::string_view path, std::string_view comment)
{
    return LibraryStore(path).create_file(comment);
}

LmiResult LMI_DELETE_LIBRARY(std::string_view path)
{
    // The store is a temporary, gone before the file is deleted, so this call has no connection
    // left on it. Opening for writing also refuses a write-protected library.
    if (const LmiResult result = LibraryStore(path).open(LibraryMode::write); result != LmiResult::ok)
        return result;
    return delete_file(path) ? LmiResult::ok : LmiResult::io_error;
}

LibraryHandle LMI_OPEN_LIBRARY(std::string_view path, LibraryMode mode, LmiResult* why)
{
    auto store = std::make_shared<LibraryStore>(path);
    const LmiResult result = store->open(mode);
    if (why)
        *why = result;
    return result == LmiResult::ok ? handle_on(std::move(store)) : nullptr;
}

LmiResult LMI_CLOSE_LIBRARY(LibraryHandle& library)
{
    // Moving the handle out first leaves the caller with null whatever the result, so a second
    // close gives ok.
    const LibraryHandle closing = std::move(library);
    if (!closing)
        return LmiResult::ok;
    // The entry goes first, since finish() copies the database as it then stands into an
    // executable. If closing the entry fails, finish() is skipped and the executable is not
    // written.
    const LmiResult result = LMI_CLOSE_ENTRY(*closing);
    return result == LmiResult::ok ? closing->store->finish() : result;
}

LmiResult LMI_SET_LIBRARY_INFO(Library& library, const LmiLibraryInfo& info)
{
    return library.store->query("UPDATE library SET comment = ?", info.comment.substr(0, max_library_comment)).finish();
}

LmiResult LMI_GET_LIBRARY_INFO(Library& library, LmiLibraryInfo& info)
{
    Statement row = library.store->query("SELECT created, comment FROM library");
    Bytes block;
    LmiResult result = row.first_row(LmiResult::not_a_library);
    if (result == LmiResult::ok)
        result = LMI_READ_LIBRARY_BLOCK(library, block);
    // A failure of either read leaves info as it was.
    if (result == LmiResult::ok)
        info = {static_cast<std::uint32_t>(block.size()), row.number(0), row.text(1)};
    return result;
}

LibraryHandle LMI_CREATE_EXECUTABLE(std::string_view path, std::string_view icon_name, std::string_view runner_path)
{
    auto runner = read_whole_file(
        runner_path.empty() ? join_path(installation_folder(), runner_from_libraries) : std::string(runner_path));
    auto store = std::make_shared<LibraryStore>(path);
    if (!runner || store->create_executable(std::move(*runner), icon_name) != LmiResult::ok)
        return nullptr;
    return handle_on(std::move(store));
}

LmiResult LMI_CLOSE_EXECUTABLE(LibraryHandle& executable)
{
    return LMI_CLOSE_LIBRARY(executable);
}

void LMI_ATTACH_OBJMGR(LibraryCache& cache)
{
    ++cache.attachments;
}

void LMI_DETACH_OBJMGR(LibraryCache& cache)
{
    // The first test keeps a surplus detach from taking the count below zero. With two
    // attachments, the first detach goes from 2 to 1 and keeps the stores; the second reaches 0
    // and drops them. Handles still open keep theirs alive.
    if (cache.attachments > 0 && --cache.attachments == 0)
        cache.stores.clear();
}

void LMI_RELEASE_OBJMGR_LIBRARIES(LibraryCache& cache)
{
    std::erase_if(cache.stores, [](const auto& cached) { return !cached.second->is_current(); });
}

LibraryHandle LMI_OPEN_LIBRARY_OBJMGR(LibraryCache& cache, std::string_view path, LibraryMode mode, LmiResult* why)
{
    if (why)
        *why = LmiResult::ok;
    const std::string key = join_path(current_folder(), path);
    // Comes before the mode is looked at: what the batch wrote is uncommitted and seen on its own
    // connection alone, and its write lock would keep out a second writer.
    if (cache.batch && cache.batch->path() == full_path(key))
        return handle_on(cache.batch);
    if (mode != LibraryMode::read)
        return LMI_OPEN_LIBRARY(path, mode, why);
    if (const auto cached = cache.stores.find(key); cached != cache.stores.end() && cached->second->is_current())
        return handle_on(cached->second);
    LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read, why);
    // Also replaces a stale store found above under the same key. Without an attachment nothing is
    // cached, as no detach would come to clear it.
    if (library && cache.attachments > 0)
        cache.stores[key] = library->store;
    return library;
}

LmiResult LMI_BEGIN_BATCH(LibraryCache& cache, std::string_view path)
{
    if (cache.batch)
        return LmiResult::bad_argument;
    auto store = std::make_shared<LibraryStore>(path);
    LmiResult result = store->open(LibraryMode::read_write);
    if (result == LmiResult::ok)
        result = store->begin_batch();
    // Set only once the transaction has begun, so a failure leaves the cache without a batch.
    if (result == LmiResult::ok)
        cache.batch = std::move(store);
    return result;
}

LmiResult LMI_END_BATCH(LibraryCache& cache, bool keep)
{
    // Taken out of the cache whatever end_batch gives, so that a new batch can begin.
    const std::shared_ptr<LibraryStore> batch = std::exchange(cache.batch, nullptr);
    return batch ? batch->end_batch(keep) : LmiResult::bad_argument;
}

} // namespace kv
