// Reading, writing, listing and copying entries. An open entry is held whole in memory: a reader
// is not disturbed by a writer, and a writer changes nothing until it closes the entry.
#include <algorithm>

#include "library/library_store.h"
#include "shared/match_pattern.h"

namespace kv {
namespace {

// info_of reads these columns by position. The database works out the length, so listing entries
// does not load their contents.
constexpr std::string_view select_info = "SELECT name, stamp, length(contents), comment FROM entries ";

// The comment is trimmed on the way out too, so callers get a single short line whatever the row
// holds.
LmiEntryInfo info_of(const Statement& row)
{
    return {row.text(0), row.number(1), row.number(2), lmi_kept_comment(row.text(3))};
}

// Null when nothing is open or the open entry has the other mode, so an entry opened for writing
// cannot be read back. The pointer is good until the entry is closed.
Library::OpenEntry* entry_open_for(Library& library, EntryMode mode)
{
    return library.entry && library.entry->mode == mode ? &*library.entry : nullptr;
}

// Copies the entries into the destination in one transaction.
LmiResult copy_from(Library& source, std::span<const LmiTransferredEntry> entries, std::string_view new_name,
    std::string_view destination_path)
{
    return with_library(destination_path, LibraryMode::write, [&](Library& destination) {
        // The comparison is between files, so two different paths to one library are caught as
        // well.
        if (source.store->is_same_file(*destination.store))
            return LmiResult::same_library;
        return destination.store->in_transaction([&] {
            for (const LmiTransferredEntry& transferred : entries) {
                StoredEntry entry;
                const LmiResult loaded = source.store->load(transferred.name, entry);
                // Only a missing entry is excused, and only when it is marked as optional; any
                // other failure ends the copy.
                if (loaded == LmiResult::no_such_entry && transferred.may_be_missing)
                    continue;
                // A new name applies to every entry in the span, so it suits a span of one. The
                // functions that take lists pass none, and each entry keeps its name.
                const LmiResult stored = loaded == LmiResult::ok
                    ? destination.store->store_copy(new_name.empty() ? transferred.name : new_name, entry)
                    : loaded;
                if (stored != LmiResult::ok)
                    return stored;
            }
            return LmiResult::ok;
        });
    });
}

// The source's entries go only once their copies are safely stored, so that a failure or a crash between the two
// leaves the object in both libraries rather than in neither.
LmiResult transfer(std::span<const LmiTransferredEntry> entries, std::string_view new_name,
    std::string_view source_path, std::string_view destination_path, bool move)
{
    // A plain copy needs only to read the source, so it asks for no more; a move must delete there
    // too.
    return with_library(source_path, move ? LibraryMode::read_write : LibraryMode::read, [&](Library& source) {
        // The destination's transaction has ended by the time this returns, so the deletions below
        // start after the copies are stored.
        const LmiResult copied = copy_from(source, entries, new_name, destination_path);
        if (copied != LmiResult::ok || !move)
            return copied;
        return source.store->in_transaction([&] {
            for (const LmiTransferredEntry& transferred : entries) {
                const LmiResult deleted = LMI_DELETE_ENTRY(source, transferred.name);
                // An optional entry that the copy skipped is missing here as well, and must be
                // excused again.
                if (deleted != LmiResult::ok && !(deleted == LmiResult::no_such_entry && transferred.may_be_missing))
                    return deleted;
            }
            return LmiResult::ok;
        });
    });
}

} // namespace

LmiResult LMI_OPEN_ENTRY(Library& library, std::string_view name, EntryMode mode, std::string_view comment)
{
    // A library has one open entry at a time, so the previous one must be closed first.
    if (library.entry || name.empty())
        return LmiResult::bad_argument;
    // Refused now rather than at LMI_CLOSE_ENTRY, where the caller would already have written all
    // the contents.
    if (mode == EntryMode::write && !library.store->is_writable())
        return LmiResult::read_only;
    // Built aside and moved in on success, so a failed load leaves nothing open. An entry opened
    // for writing starts empty: closing it replaces the old contents instead of adding to them.
    Library::OpenEntry entry{std::string(name), mode, std::string(comment)};
    const LmiResult result = mode == EntryMode::read ? lmi_load_entry(library, name, entry.contents) : LmiResult::ok;
    if (result == LmiResult::ok)
        library.entry = std::move(entry);
    return result;
}

std::int64_t LMI_READ_ENTRY(Library& library, std::span<std::uint8_t> buffer)
{
    Library::OpenEntry* entry = entry_open_for(library, EntryMode::read);
    if (!entry)
        return static_cast<std::int64_t>(LmiResult::bad_argument);
    // Takes what is left or what fits, whichever is less. A 10-byte entry read with a 4-byte
    // buffer returns 4, 4 and 2, then 0 from there on.
    const ByteSpan unread = ByteSpan(entry->contents).subspan(entry->position);
    const ByteSpan taken = unread.first(std::min(unread.size(), buffer.size()));
    std::ranges::copy(taken, buffer.begin());
    entry->position += taken.size();
    return std::ssize(taken);
}

// Appends in memory only. Trouble with the store therefore shows up in the result of
// LMI_CLOSE_ENTRY, not here.
std::int64_t LMI_WRITE_ENTRY(Library& library, ByteSpan bytes)
{
    Library::OpenEntry* entry = entry_open_for(library, EntryMode::write);
    if (!entry)
        return static_cast<std::int64_t>(LmiResult::bad_argument);
    entry->contents.insert(entry->contents.end(), bytes.begin(), bytes.end());
    return std::ssize(bytes);
}

LmiResult LMI_CLOSE_ENTRY(Library& library)
{
    // The library is freed for the next entry before the store is tried. If storing fails, the
    // written contents are gone and the caller has to start over. Closing when nothing is open is
    // ok.
    const auto entry = std::exchange(library.entry, std::nullopt);
    if (!entry || entry->mode == EntryMode::read)
        return LmiResult::ok;
    return lmi_store_entry(library, entry->name, entry->contents, entry->comment);
}

LmiResult lmi_load_entry(Library& library, std::string_view name, Bytes& contents)
{
    StoredEntry entry;
    const LmiResult result = library.store->load(name, entry);
    // Assigned whatever the result, so the caller's earlier contents do not survive a failed load.
    contents = std::move(entry.contents);
    return result;
}

LmiResult lmi_load_entry(Library& library, std::string_view name, std::string& contents)
{
    return library.store->load_contents(name, contents);
}

LmiResult lmi_store_entry(Library& library, std::string_view name, ByteSpan contents, std::string_view comment)
{
    return library.store->store(name, contents, comment);
}

// Tells a comment that was not given from one that is empty. Without one, storing is the only
// step. An empty one is also set explicitly, because the store gets the same empty text in both
// cases and cannot tell them apart. The transaction keeps the contents and the comment together.
LmiResult lmi_store_saved_entry(
    Library& library, std::string_view name, ByteSpan contents, std::optional<std::string_view> comment)
{
    return library.store->in_transaction([&] {
        const LmiResult stored = library.store->store(name, contents, comment.value_or(""));
        if (stored != LmiResult::ok || !comment || !comment->empty())
            return stored;
        return LMI_SET_ENTRY_COMMENTS(library, name, {});
    });
}

LmiResult lmi_in_transaction(Library& library, const std::function<LmiResult()>& work)
{
    return library.store->in_transaction(work);
}

LmiResult LMI_FIND_ENTRY(Library& library, std::string_view name)
{
    return library.store->query("SELECT 1 FROM entries WHERE key = ?", entry_key(name)).first_row();
}

LmiResult LMI_GET_ENTRY_INFO(Library& library, std::string_view name, LmiEntryInfo& info)
{
    Statement row = library.store->query(std::string(select_info) + "WHERE key = ?", entry_key(name));
    const LmiResult result = row.first_row();
    // On failure the caller's info is left as it was.
    if (result == LmiResult::ok)
        info = info_of(row);
    return result;
}

std::string lmi_kept_comment(std::string_view comment)
{
    // Cut before trimming, so leading blanks count towards the limit. Line breaks are replaced one
    // for one: " a\r\nb " becomes "a  b", with two spaces inside.
    std::string line(comment.substr(0, max_library_comment));
    std::ranges::replace(line, '\r', ' ');
    std::ranges::replace(line, '\n', ' ');
    const auto first = line.find_first_not_of(' ');
    // A comment of nothing but blanks ends here; npos as a start would make substr throw.
    if (first == std::string::npos)
        return {};
    // In " a  b " the first character is at 1 and the last at 4, so 4 - 1 + 1 = 4 characters are
    // kept.
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

LmiResult LMI_GET_ENTRY_COMMENTS(Library& library, std::string_view name, std::string& comment)
{
    LmiEntryInfo info;
    const LmiResult result = LMI_GET_ENTRY_INFO(library, name, info);
    // After a failure info is still as constructed, so the caller's old comment is overwritten
    // here too.
    comment = std::move(info.comment);
    return result;
}

LmiResult LMI_SET_ENTRY_COMMENTS(Library& library, std::string_view name, std::string_view comment)
{
    // An update that matches no row is reported as no_such_entry. The comment is cut and trimmed
    // before it is stored.
    return library.store->change(LmiResult::no_such_entry, "UPDATE entries SET comment = ? WHERE key = ?",
        lmi_kept_comment(comment), entry_key(name));
}

// Touches the entries table alone, since check-out marks and registrations live in tables of their
// own. transfer() relies on no_such_entry to recognise optional entries.
LmiResult LMI_DELETE_ENTRY(Library& library, std::string_view name)
{
    return library.store->change(LmiResult::no_such_entry, "DELETE FROM entries WHERE key = ?", entry_key(name));
}

LmiResult LMI_LIST_ENTRIES_WITH_COMMENTS(Library& library, std::string_view pattern, std::vector<LmiEntryInfo>& entries)
{
    entries.clear();
    MatchPattern compiled;
    // The pattern and the names both go through entry_key, so they are compared in the same form
    // that lookups use. A bad pattern gives bad_argument and an empty list.
    if (SHR_PATTERN_COMPILE(compiled, entry_key(pattern)) != PatternError::none)
        return LmiResult::bad_argument;
    Statement rows = library.store->query(std::string(select_info) + "ORDER BY key");
    while (rows.next_row()) {
        LmiEntryInfo info = info_of(rows);
        // Matching is done here and not in the query, so each row is read whatever the pattern.
        if (SHR_PATTERN_MATCH(entry_key(info.name), compiled))
            entries.push_back(std::move(info));
    }
    // Tells the end of the rows from a failed read, after which the list may be incomplete.
    return rows.finish();
}

LmiResult LMI_LIST_ENTRIES(Library& library, std::string_view pattern, std::vector<LmiEntryInfo>& entries)
{
    const LmiResult result = LMI_LIST_ENTRIES_WITH_COMMENTS(library, pattern, entries);
    for (LmiEntryInfo& entry : entries)
        entry.comment.clear();
    return result;
}

// An empty new_name keeps the entry's own name.
LmiResult LMI_COPY_ENTRY(
    std::string_view name, std::string_view new_name, std::string_view source_path, std::string_view destination_path)
{
    const LmiTransferredEntry entry{std::string(name)};
    return transfer({&entry, 1}, new_name, source_path, destination_path, false);
}

// Like LMI_COPY_ENTRY, but opens the source for writing too and deletes the entry there once the
// copy is stored.
LmiResult LMI_MOVE_ENTRY(
    std::string_view name, std::string_view new_name, std::string_view source_path, std::string_view destination_path)
{
    const LmiTransferredEntry entry{std::string(name)};
    return transfer({&entry, 1}, new_name, source_path, destination_path, true);
}

// All the entries reach the destination in one transaction, under their own names.
LmiResult lmi_copy_entries(
    std::span<const LmiTransferredEntry> entries, std::string_view source_path, std::string_view destination_path)
{
    return transfer(entries, {}, source_path, destination_path, false);
}

// The copies and the deletions are two transactions, one in each library.
LmiResult lmi_move_entries(
    std::span<const LmiTransferredEntry> entries, std::string_view source_path, std::string_view destination_path)
{
    return transfer(entries, {}, source_path, destination_path, true);
}

} // namespace kv
