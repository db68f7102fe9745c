// Check-out and registration marks. A check-out is two marks, one in each library, each naming the
// other library by its full path.
#include "library/check_out.h"

#include "library/library_store.h"

namespace kv {
namespace {

// mark_of reads these columns by position, so the two must change together. The trailing space
// lets callers append their WHERE or ORDER BY.
constexpr std::string_view select_marks = "SELECT role, name, other_library, user FROM check_outs ";

// Any letter other than the master's reads as a working copy, so no stored value is rejected here.
CheckOutRole role_of(char letter)
{
    return letter == static_cast<char>(CheckOutRole::master) ? CheckOutRole::master : CheckOutRole::working_copy;
}

LmiCheckOut mark_of(const Statement& row)
{
    return {role_of(row.text(0)[0]), row.text(1), row.text(2), row.text(3)};
}

// Fails with checked_out when the entry has a mark already, even one that another process has just set.
LmiResult add_mark(LibraryStore& store, const LmiCheckOut& mark)
{
    // The values go in by position: the lookup key, the name as spelled, the role letter, the
    // other library and the user. Testing for a mark and adding one is a single statement, so no
    // other process can slip in between.
    return store.change(LmiResult::checked_out, "INSERT OR IGNORE INTO check_outs VALUES (?, ?, ?, ?, ?)",
        entry_key(mark.entry), mark.entry, std::string(1, static_cast<char>(mark.role)), mark.other_library, mark.user);
}

// Removing a mark that is not there succeeds, unlike the statements that go through change().
LmiResult remove_mark(LibraryStore& store, std::string_view entry)
{
    return store.query("DELETE FROM check_outs WHERE key = ?", entry_key(entry)).finish();
}

// Registering an entry twice leaves one row and succeeds. What is kept is the key, not the
// spelling that was passed in.
LmiResult add_registration(LibraryStore& store, std::string_view entry)
{
    return store.query("INSERT OR IGNORE INTO registrations VALUES (?)", entry_key(entry)).finish();
}

LmiResult list_marks(LibraryStore& store, std::vector<LmiCheckOut>& marks)
{
    Statement rows = store.query(std::string(select_marks) + "ORDER BY key");
    while (rows.next_row())
        marks.push_back(mark_of(rows));
    // next_row() returns false both at the end and on an error; finish() tells which. After an
    // error the list holds the marks read so far.
    return rows.finish();
}

// Checking out an entry from A to B gives A a master mark that names B, and B a working-copy mark
// that names A.
LmiResult mark_both(LibraryStore& master, LibraryStore& working, std::string_view entry, std::string_view user)
{
    // One library holds one mark per entry, so within a single file the second mark could not be
    // added.
    if (master.is_same_file(working))
        return LmiResult::same_library;
    const std::string name(entry);
    LmiResult result = add_mark(master, {CheckOutRole::master, name, working.path(), std::string(user)});
    if (result != LmiResult::ok)
        return result;
    result = add_mark(working, {CheckOutRole::working_copy, name, master.path(), std::string(user)});
    // The two libraries are changed by separate statements, so the first mark is taken back by
    // hand. The caller gets the failure of the second mark, not the result of the undo.
    if (result != LmiResult::ok)
        remove_mark(master, entry);
    return result;
}

// The other library's mark is left alone when it has come to belong to another check-out.
LmiResult remove_counterpart(const LmiCheckOut& mark, std::string_view own_path)
{
    const LmiResult result = with_library(mark.other_library, LibraryMode::read_write, [&](Library& other) {
        LmiCheckOut counterpart;
        if (LMI_GET_CHECKOUT_STATE(other, mark.entry, counterpart) != LmiResult::checked_out)
            return LmiResult::ok;
        const FileIdentity named = FileIdentity::of(counterpart.other_library);
        // An identity equal to the empty one means no file was found at the path the counterpart
        // names, so this library may have moved and the user's name decides. If B's mark names a
        // path where nothing is left and has the same user, it is removed; if it names some other
        // existing library, it stays.
        const bool has_moved = named.is_same_file({}) && counterpart.user == mark.user;
        const bool is_ours = has_moved || named.is_same_file(FileIdentity::of(own_path));
        return is_ours ? remove_mark(*other.store, mark.entry) : LmiResult::ok;
    });
    // A library that is gone or cannot be opened must not keep the check-out from being cleared on
    // this side.
    return result == LmiResult::cannot_open ? LmiResult::ok : result;
}

// The block: a count and that many marks, then the registered names to its end.
LmiResult replace_marks(LibraryStore& store, ByteSpan block)
{
    // The old marks are deleted before the block has been read through, so this must run inside a
    // transaction, as LMI_WRITE_LIBRARY_BLOCK does.
    LmiResult result = store.query("DELETE FROM check_outs").finish();
    if (result == LmiResult::ok)
        result = store.query("DELETE FROM registrations").finish();
    ByteReader in(block);
    // An empty block has no count at all and just clears the marks. The braces matter: they fix
    // the reads from left to right, in the order in which LMI_READ_LIBRARY_BLOCK wrote the fields.
    // The same entry twice stops the loop with checked_out.
    for (std::size_t left = block.empty() ? 0 : in.count(); left > 0 && result == LmiResult::ok; --left)
        result = add_mark(store, {role_of(static_cast<char>(in.u8())), in.string(), in.string(), in.string()});
    while (!in.at_end() && result == LmiResult::ok)
        result = add_registration(store, in.string());
    // A block that ends too early shows up in the reader rather than in the store's result, so it
    // is checked last and takes precedence.
    return in.ok() ? result : LmiResult::bad_argument;
}

} // namespace

// A check-out mark wins over a registration when an entry has both. `mark` is written only when
// checked_out is returned.
LmiResult LMI_GET_CHECKOUT_STATE(Library& library, std::string_view entry, LmiCheckOut& mark)
{
    Statement row = library.store->query(std::string(select_marks) + "WHERE key = ?", entry_key(entry));
    if (row.next_row()) {
        mark = mark_of(row);
        return LmiResult::checked_out;
    }
    // No row may mean no mark or a failed query, and only the first may go on to the
    // registrations.
    if (const LmiResult result = row.finish(); result != LmiResult::ok)
        return result;
    Statement registration = library.store->query("SELECT 1 FROM registrations WHERE key = ?", entry_key(entry));
    return registration.next_row() ? LmiResult::registered : registration.finish();
}

LmiResult LMI_CHECK_OUT_ENTRY(
    std::string_view entry, std::string_view source_path, std::string_view destination_path, std::string_view user)
{
    // Both libraries are open at once, the destination inside the source's callback, because each
    // mark needs the other library's path.
    return with_library(source_path, LibraryMode::read_write, [&](Library& source) {
        return with_library(destination_path, LibraryMode::read_write,
            [&](Library& destination) { return mark_both(*source.store, *destination.store, entry, user); });
    });
}

LmiResult LMI_CLEAR_CHECKOUT(std::string_view entry, std::string_view path, std::string& other_library)
{
    return with_library(path, LibraryMode::read_write, [&](Library& library) {
        LmiCheckOut mark;
        const LmiResult state = LMI_GET_CHECKOUT_STATE(library, entry, mark);
        // ok and registered both mean that there is no check-out to clear; other results are
        // errors and pass through.
        if (state != LmiResult::checked_out)
            return state == LmiResult::ok || state == LmiResult::registered ? LmiResult::not_checked_out : state;
        // Set before anything is removed, so the caller has the other library's path even when
        // clearing fails.
        other_library = mark.other_library;
        // The counterpart goes first. If that fails, this library's mark remains and still names
        // the other one, so the call can be repeated.
        const LmiResult result = remove_counterpart(mark, library.store->path());
        return result == LmiResult::ok ? remove_mark(*library.store, entry) : result;
    });
}

LmiResult LMI_LIST_CHECKOUTS(std::string_view path, std::vector<LmiCheckOut>& marks)
{
    // Cleared before the library is opened, so a failed open does not leave an earlier list
    // behind.
    marks.clear();
    return with_library(path, LibraryMode::read, [&](Library& library) { return list_marks(*library.store, marks); });
}

LmiResult LMI_SET_REGISTERED(std::string_view path, std::string_view entry)
{
    return with_library(
        path, LibraryMode::write, [&](Library& library) { return add_registration(*library.store, entry); });
}

LmiResult LMI_CLEAR_REGISTERED(std::string_view path, std::string_view entry)
{
    return with_library(path, LibraryMode::write, [&](Library& library) {
        return library.store->query("DELETE FROM registrations WHERE key = ?", entry_key(entry)).finish();
    });
}

// Two marks and one registration give the count 2, four fields for each mark, and then one name.
// The registrations need no count of their own because they run to the end of the block.
LmiResult LMI_READ_LIBRARY_BLOCK(Library& library, Bytes& block)
{
    std::vector<LmiCheckOut> marks;
    if (const LmiResult result = list_marks(*library.store, marks); result != LmiResult::ok)
        return result;
    ByteWriter out;
    out.count(marks.size());
    for (const LmiCheckOut& mark : marks) {
        out.u8(static_cast<std::uint8_t>(mark.role));
        out.string(mark.entry);
        out.string(mark.other_library);
        out.string(mark.user);
    }

    // Registrations alone also make a block, with a mark count of 0 in front. A library with
    // neither gives an empty block instead of a lone zero count.
    bool has_marks = !marks.empty();
    Statement registrations = library.store->query("SELECT key FROM registrations ORDER BY key");
    for (; registrations.next_row(); has_marks = true)
        out.string(registrations.text(0));
    block = has_marks ? out.take() : Bytes();
    return registrations.finish();
}

LmiResult LMI_WRITE_LIBRARY_BLOCK(std::string_view path, ByteSpan block)
{
    // Clearing and refilling are one transaction, so the old marks and the new ones change over
    // together.
    return with_library(path, LibraryMode::write, [&](Library& library) {
        return library.store->in_transaction([&] { return replace_marks(*library.store, block); });
    });
}

} // namespace kv
