// The SQLite database behind a library, and the state of one handle on it.
//
// A library file is the database itself, so locking and crash recovery are SQLite's. The database
// of an executable is held in memory and written back, with its runner, by finish().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "library/library.h"
#include "library/statement.h"

namespace kv {

struct ExecutableParts;

struct StoredEntry {
    Bytes contents;
    std::string comment;
    std::uint32_t time_stamp = 0;
};

// What tells a file from another of the same name, and from its own earlier state.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0; // nanoseconds

    static FileIdentity of(std::string_view path);
    bool is_same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

class LibraryStore {
public:
    explicit LibraryStore(std::string_view path);
    ~LibraryStore();
    LibraryStore(const LibraryStore&) = delete;
    LibraryStore& operator=(const LibraryStore&) = delete;

    // One of these comes first.
    LmiResult open(LibraryMode mode);
    LmiResult create_file(std::string_view comment);
    LmiResult create_executable(std::string runner, std::string_view comment);

    LmiResult finish();

    const std::string& path() const { return path_; }
    bool is_writable() const { return writable_; }
    // False once the file has been deleted or replaced.
    bool is_current() const;
    bool is_same_file(const LibraryStore& other) const { return identity_.is_same_file(other.identity_); }

    // Each text is prepared once, and kept for the next time unless it is running then.
    template <typename... Parameters>
    Statement query(std::string_view sql, const Parameters&... parameters)
    {
        if (KeptStatement* kept = kept_statement(sql))
            return Statement(*kept, parameters...);
        return Statement(database_, sql, parameters...);
    }

    // Runs a statement that writes; `when_none` is the result when it touches no row.
    template <typename... Parameters>
    LmiResult change(LmiResult when_none, std::string_view sql, const Parameters&... parameters)
    {
        const LmiResult result = query(sql, parameters...).finish();
        return result == LmiResult::ok && !changed_rows() ? when_none : result;
    }

    // All of `work` takes effect or none of it.
    // Within a batch or another transaction, it is a savepoint of that one.
    template <typename Work>
    LmiResult in_transaction(Work work)
    {
        const bool nested = in_open_transaction();
        const LmiResult begun = query(nested ? "SAVEPOINT entry" : "BEGIN IMMEDIATE").finish();
        return begun == LmiResult::ok ? end_transaction(work(), nested) : begun;
    }

    // One transaction for all that follows, written without syncs; see LMI_BEGIN_BATCH.
    LmiResult begin_batch();
    LmiResult end_batch(bool keep);

    LmiResult load(std::string_view name, StoredEntry& entry);
    // The contents alone, straight into a text; empty unless they are read whole and sound.
    LmiResult load_contents(std::string_view name, std::string& contents);
    // Stamps the entry with the present time. An empty comment keeps the old one.
    LmiResult store(std::string_view name, ByteSpan contents, std::string_view comment);
    LmiResult store_copy(std::string_view name, const StoredEntry& entry);

private:
    LmiResult connect(const std::string& native_name);
    LmiResult open_executable(ExecutableParts parts);
    LmiResult create_tables(std::string_view comment);
    LmiResult check_format();
    LmiResult end_transaction(LmiResult result, bool nested);
    bool in_open_transaction() const;
    bool changed_rows() const;
    KeptStatement* kept_statement(std::string_view sql);
    void close();

    // Texts hash as views, so that a statement is found without copying its text.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::string path_;
    FileIdentity identity_;
    sqlite3* database_ = nullptr;
    // Our texts are few and fixed, so every one that runs is kept while the connection lasts.
    std::unordered_map<std::string, KeptStatement, TextHash, std::equal_to<>> kept_;
    bool writable_ = true;
    std::optional<std::string> runner_; // of an executable
    std::int64_t saved_changes_ = 0;
    bool in_batch_ = false;
};

class Library {
public:
    struct OpenEntry {
        std::string name;
        EntryMode mode = EntryMode::read;
        std::string comment;
        Bytes contents;
        std::size_t position = 0;
    };

    std::shared_ptr<LibraryStore> store;
    std::optional<OpenEntry> entry;
};

// Entries and marks are filed under their names in lower case.
std::string entry_key(std::string_view name);

// Opens the library, does `work` on it and closes it. The result is the first failure.
template <typename Work>
LmiResult with_library(std::string_view path, LibraryMode mode, Work work)
{
    LmiResult result = LmiResult::ok;
    LibraryHandle library = LMI_OPEN_LIBRARY(path, mode, &result);
    if (library)
        result = work(*library);
    return result == LmiResult::ok ? LMI_CLOSE_LIBRARY(library) : result;
}

} // namespace kv
