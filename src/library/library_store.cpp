// Opening and creating the database of a library, and moving whole entries in and out of it.
#include "library/library_store.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/executable_file.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

// Keeps the entries of a library in a SQLite database and reports failures as LmiResult. A store
// starts with open, create_file or create_executable, which connect to the library's file or, for
// an executable, to a database in memory that finish() writes back with the runner. Entries are
// stored through in_transaction, so inside a batch each becomes a savepoint of its one
// transaction. Statements are kept by their text for the life of the connection, and close()
// finalizes them before it lets the connection go.
constexpr std::uint32_t application_id = 0x4B564C42; // "KVLB"
constexpr std::uint32_t format_version = 1;
constexpr int busy_wait_milliseconds = 30'000;
const std::string in_memory = ":memory:";

// The contents come last, so that a listing does not read through them.
constexpr std::string_view tables[] = {
    "CREATE TABLE library (comment TEXT NOT NULL, created INTEGER NOT NULL, last_stamp INTEGER NOT NULL)",
    "CREATE TABLE entries (key TEXT PRIMARY KEY, name TEXT NOT NULL, stamp INTEGER NOT NULL,"
    " comment TEXT NOT NULL, checksum INTEGER NOT NULL, contents BLOB NOT NULL)",
    "CREATE TABLE check_outs (key TEXT PRIMARY KEY, name TEXT NOT NULL, role TEXT NOT NULL,"
    " other_library TEXT NOT NULL, user TEXT NOT NULL)",
    "CREATE TABLE registrations (key TEXT PRIMARY KEY)",
};

// FNV-1a. SQLite notices damage to its own structures, but not to the bytes it is given.
std::uint32_t checksum_of(ByteSpan bytes)
{
    // The product wraps at 32 bits, as FNV-1a expects, and an empty entry gets the starting value.
    // The sums are stored with the entries, so a change here would make load refuse those already
    // written.
    std::uint32_t hash = 2166136261;
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 16777619;
    return hash;
}

} // namespace

std::string entry_key(std::string_view name)
{
    return AnsiLower(name);
}

FileIdentity FileIdentity::of(std::string_view path)
{
    struct stat status{};
    if (stat(native_path(path).c_str(), &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, status.st_ctim.tv_sec * 1'000'000'000 + status.st_ctim.tv_nsec};
}

// The identity is taken before the file is opened. If another file takes the name in between,
// is_current() gives false and the cache opens the library anew.
LibraryStore::LibraryStore(std::string_view path)
    : path_(full_path(path))
    , identity_(FileIdentity::of(path_))
{
}

LibraryStore::~LibraryStore()
{
    close();
}

namespace {
std::atomic<std::uint64_t> changes_made{0};
} // namespace

// Moves when a connection closes, not when it writes, so changes show here only after the last
// handle on the store is gone.
std::uint64_t lmi_change_count()
{
    return changes_made.load();
}

// A connection closes only once its statements are finalized.
void LibraryStore::close()
{
    if (database_ && writable_ && sqlite3_total_changes64(database_) > 0)
        ++changes_made;
    for (const auto& [sql, kept] : kept_)
        sqlite3_finalize(kept.statement);
    kept_.clear();
    sqlite3_close(database_);
    database_ = nullptr;
}

KeptStatement* LibraryStore::kept_statement(std::string_view sql)
{
    // A statement still running gives null, and query() then prepares a second one of the same
    // text; starting this one again would lose the first one's place.
    if (const auto found = kept_.find(sql); found != kept_.end())
        return found->second.in_use ? nullptr : &found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(
            database_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK
        || statement == nullptr) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Elements of an unordered_map stay where they are when it grows, so this pointer outlasts the
    // adding of other texts.
    return &kept_.emplace(sql, KeptStatement{statement}).first->second;
}

// Even a reader connects for writing, which lets it roll back what a killed writer left half done.
// SQLite falls back to reading when the file is write-protected.
LmiResult LibraryStore::connect(const std::string& native_name)
{
    close();
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty library. Even a
    // failed open can leave a connection in database_, which the next close() frees.
    const int code = sqlite3_open_v2(native_name.c_str(), &database_, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK)
        return result_of_sqlite(code);
    sqlite3_busy_timeout(database_, busy_wait_milliseconds);
    // A library may come from anywhere: nothing in its schema gets to run, no statement may write to
    // the file behind SQLite's back, and damaged pages are noticed as they are read.
    for (const int option :
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_TRUSTED_SCHEMA})
        sqlite3_db_config(database_, option, 0, nullptr);
    sqlite3_db_config(database_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return result_of_sqlite(sqlite3_exec(database_, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr));
}

LmiResult LibraryStore::check_format()
{
    // The version must be equal, so raising format_version makes this code refuse libraries
    // written before.
    for (const auto& [pragma, expected] :
        {std::pair{"PRAGMA application_id", application_id}, {"PRAGMA user_version", format_version}}) {
        Statement header = query(pragma);
        if (const LmiResult result = header.first_row(LmiResult::not_a_library); result != LmiResult::ok)
            return result;
        if (header.number(0) != expected)
            return LmiResult::not_a_library;
    }
    return query("SELECT created FROM library").first_row(LmiResult::not_a_library);
}

LmiResult LibraryStore::open(LibraryMode mode)
{
    if (!file_exists(path_))
        return LmiResult::cannot_open;
    // A built executable is known by its trailer, which spares connecting to a file that SQLite would refuse.
    std::optional<ExecutableParts> parts = read_executable(path_, mode);
    // Moving from *parts leaves parts itself set, so the test below still tells an executable,
    // which open_executable has checked, from a file that is yet to be checked.
    LmiResult result = parts ? open_executable(std::move(*parts)) : connect(native_path(path_));
    if (result == LmiResult::ok && !parts)
        result = check_format();
    if (result != LmiResult::ok)
        return result;
    writable_ = mode != LibraryMode::read;
    if (!writable_)
        return query("PRAGMA query_only = ON").finish();
    // SQLite opens a write-protected file without an error, so this finds it now and not at the
    // first write. An executable's database is in memory, where the test says nothing about the
    // file.
    return !runner_ && sqlite3_db_readonly(database_, "main") ? LmiResult::read_only : LmiResult::ok;
}

LmiResult LibraryStore::open_executable(ExecutableParts parts)
{
    // That runner_ is set marks the store as an executable, even when its text is empty because
    // the file is only read.
    runner_ = std::move(parts.runner);
    if (const LmiResult result = connect(in_memory); result != LmiResult::ok)
        return result;

    const auto size = std::ssize(parts.library);
    // SQLite must allocate the image, as it will grow and free it itself. sqlite3_deserialize
    // frees it even when it fails, so no path here does.
    auto* image = static_cast<char*>(sqlite3_malloc64(parts.library.size()));
    if (!image)
        return LmiResult::io_error;
    parts.library.copy(image, parts.library.size());
    const int code = sqlite3_deserialize(database_, "main", reinterpret_cast<unsigned char*>(image), size, size,
        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    return code == SQLITE_OK ? check_format() : result_of_sqlite(code);
}

LmiResult LibraryStore::create_tables(std::string_view comment)
{
    return in_transaction([&] {
        std::string script =
            fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};", application_id, format_version);
        for (const std::string_view table : tables)
            script.append(table).append(";");
        if (const int code = sqlite3_exec(database_, script.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
            return result_of_sqlite(code);
        return query(
            "INSERT INTO library VALUES (?, ?, 0)", comment.substr(0, max_library_comment), seconds_since_1970())
            .finish();
    });
}

LmiResult LibraryStore::create_file(std::string_view comment)
{
    const std::string native = native_path(path_);
    // O_EXCL makes the test and the creation one step, so two processes cannot both create the
    // library. SQLite takes the empty file for an empty database, which lets connect open it.
    if (!File(::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE)))
        return errno == EEXIST ? LmiResult::already_exists : LmiResult::cannot_open;
    LmiResult result = connect(native);
    if (result == LmiResult::ok)
        result = create_tables(comment);
    if (result != LmiResult::ok)
        unlink(native.c_str());
    return result;
}

LmiResult LibraryStore::create_executable(std::string runner, std::string_view comment)
{
    if (!folder_exists(path_folder(path_)))
        return LmiResult::cannot_open;
    runner_ = std::move(runner);
    const LmiResult result = connect(in_memory);
    return result == LmiResult::ok ? create_tables(comment) : result;
}

LmiResult LibraryStore::finish()
{
    // A new executable differs by the row that create_tables inserted, so it is written even
    // without entries; one opened and not changed is left alone.
    if (!runner_ || sqlite3_total_changes64(database_) == saved_changes_)
        return LmiResult::ok;
    sqlite3_int64 size = 0;
    const std::unique_ptr<std::uint8_t, decltype(&sqlite3_free)> image(
        sqlite3_serialize(database_, "main", &size, 0), sqlite3_free);
    if (!image)
        return LmiResult::io_error;
    const LmiResult result = write_executable(path_, *runner_, {image.get(), static_cast<std::size_t>(size)});
    // Noted only on success, so a failed write is tried again by the next finish().
    if (result == LmiResult::ok)
        saved_changes_ = sqlite3_total_changes64(database_);
    return result;
}

// A database on disk shows what others write to it; a copy in memory does not.
bool LibraryStore::is_current() const
{
    const FileIdentity now = FileIdentity::of(path_);
    return now.is_same_file(identity_) && (!runner_ || now.changed == identity_.changed);
}

bool LibraryStore::changed_rows() const
{
    return sqlite3_changes(database_) > 0;
}

bool LibraryStore::in_open_transaction() const
{
    return sqlite3_get_autocommit(database_) == 0;
}

LmiResult LibraryStore::end_transaction(LmiResult result, bool nested)
{
    if (result == LmiResult::ok)
        result = query(nested ? "RELEASE entry" : "COMMIT").finish();
    // Not an else: a COMMIT or RELEASE that fails is rolled back too. ROLLBACK TO undoes the work
    // but leaves the savepoint on the stack, so RELEASE has to follow. What the rollbacks give is
    // dropped, and the caller sees the first failure.
    if (result != LmiResult::ok && nested) {
        query("ROLLBACK TO entry").finish();
        query("RELEASE entry").finish();
    } else if (result != LmiResult::ok) {
        query("ROLLBACK").finish();
    }
    return result;
}

// The journal stays in memory, so that a failed entry can still be rolled back to its savepoint.
LmiResult LibraryStore::begin_batch()
{
    if (!writable_ || runner_)
        return LmiResult::bad_argument;
    const int code = sqlite3_exec(database_, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN IMMEDIATE",
        nullptr, nullptr, nullptr);
    in_batch_ = code == SQLITE_OK;
    return result_of_sqlite(code);
}

LmiResult LibraryStore::end_batch(bool keep)
{
    if (!in_batch_)
        return LmiResult::bad_argument;
    in_batch_ = false;
    const LmiResult result = query(keep ? "COMMIT" : "ROLLBACK").finish();
    // A failed COMMIT can leave the transaction open, and later writes would then nest in it.
    if (result != LmiResult::ok && keep)
        query("ROLLBACK").finish();
    return result;
}

LmiResult LibraryStore::load(std::string_view name, StoredEntry& entry)
{
    Statement row = query("SELECT stamp, comment, checksum, contents FROM entries WHERE key = ?", entry_key(name));
    if (const LmiResult result = row.first_row(); result != LmiResult::ok)
        return result;
    const ByteSpan contents = row.bytes(3);
    if (checksum_of(contents) != row.number(2))
        return LmiResult::not_a_library;
    // Assigned only once the checksum fits, so a failure leaves entry as it was; load_contents
    // empties its text instead.
    entry = {{contents.begin(), contents.end()}, row.text(1), row.number(0)};
    return LmiResult::ok;
}

LmiResult LibraryStore::load_contents(std::string_view name, std::string& contents)
{
    contents.clear();
    Statement row = query("SELECT checksum, contents FROM entries WHERE key = ?", entry_key(name));
    if (const LmiResult result = row.first_row(); result != LmiResult::ok)
        return result;
    const ByteSpan bytes = row.bytes(1);
    if (checksum_of(bytes) != row.number(0))
        return LmiResult::not_a_library;
    contents.assign(text_of(bytes));
    return LmiResult::ok;
}

LmiResult LibraryStore::store(std::string_view name, ByteSpan contents, std::string_view comment)
{
    if (name.empty())
        return LmiResult::bad_argument;
    return in_transaction([&] {
        // Keeps new stamps from going down when the clock is set back. With last_stamp 1000 and
        // the clock at 990, no row changes and the entry gets 1000; at 1010 both become 1010.
        const LmiResult stamped =
            query("UPDATE library SET last_stamp = ?1 WHERE last_stamp < ?1", seconds_since_1970()).finish();
        if (stamped != LmiResult::ok)
            return stamped;
        // No comment keeps the old one; one of blanks is kept as none, and so clears it.
        return query("REPLACE INTO entries SELECT ?1, ?2, last_stamp,"
                     " CASE WHEN ?6 THEN coalesce((SELECT comment FROM entries WHERE key = ?1), '') ELSE ?3 END,"
                     " ?4, ?5 FROM library",
            entry_key(name), name, lmi_kept_comment(comment), checksum_of(contents), contents,
            std::int64_t{comment.empty()})
            .finish();
    });
}

LmiResult LibraryStore::store_copy(std::string_view name, const StoredEntry& entry)
{
    return in_transaction([&] {
        // A copy keeps its own stamp and can only raise last_stamp. After an entry stamped 1500 is
        // copied into a library at 1000, a store at clock 1200 gets 1500; a copy stamped 800
        // leaves last_stamp at 1000.
        const LmiResult stamped =
            query("UPDATE library SET last_stamp = ?1 WHERE last_stamp < ?1", entry.time_stamp).finish();
        if (stamped != LmiResult::ok)
            return stamped;
        // Unlike in store, an empty comment replaces the target's old one.
        return query("REPLACE INTO entries VALUES (?, ?, ?, ?, ?, ?)", entry_key(name), name, entry.time_stamp,
            entry.comment, checksum_of(entry.contents), ByteSpan(entry.contents))
            .finish();
    });
}

} // namespace kv
