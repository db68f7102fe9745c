// Check-out, check-in and the test that every operation asks before it overwrites an entry.
//
// The marks are the library manager's, kept by source entry. Check-out marks first and then copies;
// check-in clears and then moves. Should a transfer fail half way, the marks are put back as they
// were before, so that neither library claims a copy it does not hold.
#include "painters/library/operations.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/library_helpers.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "library/library.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>

namespace kv {
namespace {

// The entries that travel with an object: its source, its compiled entry (which a query lacks) and
// an application's painter properties, which it may lack. They go together.
std::vector<LmiTransferredEntry> transferred_entries(const PlListedEntry& entry)
{
    // A query yields one name, an application three (source, compiled and ".pra") and the other
    // kinds two. Copy, move and delete all take their names from here, so a kind that gains
    // another entry needs it added only here. The `true` marks the properties as an entry that may
    // be missing, which the delete in pl_clear_check_out does not count as a failure.
    std::vector<LmiTransferredEntry> names{{pl_source_entry_of(entry.name, entry.kind)}};
    if (entry.kind != PlTreeKind::query)
        names.push_back({pl_compiled_entry(entry.name, entry.kind)});
    if (entry.kind == PlTreeKind::application)
        names.push_back({entry.name + ".pra", true});
    return names;
}

// False also when the library cannot be opened, so a caller that must tell the two apart has to
// look at state_of first.
bool entry_exists(std::string_view library, std::string_view entry)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    return handle && LMI_FIND_ENTRY(*handle, entry) == LmiResult::ok;
}

// Adds cannot_open to the answers of the library manager, so that callers can sort every outcome
// by one value. `mark` is left as the caller made it when the library does not open.
LmiResult state_of(std::string_view library, std::string_view entry, LmiCheckOut& mark)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!handle)
        return LmiResult::cannot_open;
    return LMI_GET_CHECKOUT_STATE(*handle, entry, mark);
}

// No is the default button, so pressing Enter out of habit stops the run instead of carrying on
// past a problem.
bool ask_go_on(PlRun& run, int text, std::initializer_list<std::string> arguments = {})
{
    return pl_message(run, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, arguments) == IDYES;
}

void status(PlRun& run, int text, const PlChosenEntry& chosen)
{
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), text, 0, {chosen.entry.name});
}

} // namespace

// Answers 1 when nothing stands in the way, otherwise IDYES or IDNO. All three are nonzero, so a
// caller must compare the result with IDNO and not use it as a truth value. With `question` the
// user decides; without it the message only informs and the answer is IDNO.
int pl_check_overwrite(PlRun& run, int operation, std::string_view user, std::string_view entry,
    std::string_view library, bool question, bool registered_counts)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    // Without the library the marks cannot be read, so the user decides, with No as the default.
    if (!handle)
        return pl_message(run, pl_text_test_failed, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    LmiCheckOut mark;
    const LmiResult state = LMI_GET_CHECKOUT_STATE(*handle, entry, mark);
    // Closed before any message appears, so that the library is not held open while the user
    // thinks.
    LMI_CLOSE_LIBRARY(handle);
    const std::string op = pl_painter_text(operation);
    // Zero means no objection. The order matters: another user's mark is reported before the role
    // is looked at, so the master text is reached only for the user's own check-out. For example,
    // a master entry marked "ANN" gives the master text to user "ann" and the by-user text to
    // "bob". The user's own working copy passes, and so does a registered entry when
    // `registered_counts` is false.
    int text = 0;
    if (state == LmiResult::registered && registered_counts)
        text = question ? pl_text_registered_continue : pl_text_registered;
    else if (state == LmiResult::checked_out && AnsiLower(mark.user) != AnsiLower(user))
        text = question ? pl_text_by_user_continue : pl_text_by_user;
    else if (state == LmiResult::checked_out && mark.role == CheckOutRole::master)
        text = question ? pl_text_master_continue : pl_text_master;
    if (text == 0)
        return 1;
    if (!question) {
        pl_message(run, text, MB_OK | MB_ICONEXCLAMATION, {op, mark.user});
        return IDNO;
    }
    return pl_message(run, text, MB_YESNO | MB_ICONQUESTION, {op, mark.user});
}

// Each entry goes through checks, mark, copy and notification on its own. A problem with one asks
// whether to go on with the rest; entries already checked out stay so when the user stops.
PlGoOn pl_check_out_entries(PlRun& run, const std::vector<PlChosenEntry>& entries, std::string_view destination)
{
    const PlIdleAtEnd idle(run.context);
    const std::string user = pl_get_user_id(run.context);
    for (const PlChosenEntry& chosen : entries) {
        status(run, pl_text_checking_out, chosen);
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        // Turns the user's answer into the loop's result: go_on leaves this entry and takes the
        // next, stop ends the whole run.
        const auto fail = [&](int text, std::initializer_list<std::string> arguments = {}) {
            return ask_go_on(run, text, arguments) ? PlGoOn::go_on : PlGoOn::stop;
        };
        // Compared without regard to case. This comes before any mark is read, because a check-out
        // needs two libraries: one for the master and one for the working copy.
        if (AnsiLower(destination) == AnsiLower(chosen.library)) {
            if (fail(pl_text_check_out_same_library) == PlGoOn::stop)
                return PlGoOn::stop;
            continue;
        }
        LmiCheckOut mark;
        const LmiResult state = state_of(chosen.library, source, mark);
        // Holds the text of the first problem found. Each later step runs only while it is zero,
        // so nothing is marked or copied after a failed check. An unreadable library is tested
        // first, since entry_exists would report it as a missing entry. While source management is
        // connected, an entry in the plain `ok` state is refused as unregistered.
        int problem = 0;
        if (state == LmiResult::cannot_open || state == LmiResult::not_a_library)
            problem = pl_text_check_out_io;
        else if (!entry_exists(chosen.library, source))
            problem = pl_text_check_out_not_found;
        else if (state == LmiResult::checked_out)
            problem = pl_text_check_out_already;
        else if (state == LmiResult::ok && run.source_connected)
            problem = pl_text_check_out_unregistered;
        // A library holds one object of a name, as Copy keeps it.
        if (problem == 0 && pl_name_refused(run, chosen.entry.name, chosen.entry.kind, destination))
            continue;
        // An entry of the same name at the destination is replaced only if it carries no check-out
        // or registration and the user agrees. A refusal counts as a problem, so the user is then
        // asked whether to go on with the remaining entries.
        if (problem == 0 && entry_exists(destination, source)) {
            LmiCheckOut there;
            const LmiResult target = state_of(destination, source, there);
            if (target == LmiResult::checked_out) {
                // The message below names `mark.user`, which must now be the holder at the
                // destination and not the one from the source library.
                mark = there;
                problem = pl_text_check_out_already;
            } else if (target == LmiResult::registered) {
                problem = pl_text_check_out_registered_target;
            } else if (pl_message(run, pl_text_check_out_replace, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
                != IDYES) {
                problem = pl_text_check_out_aborted;
            }
        }
        if (problem == 0 && LMI_CHECK_OUT_ENTRY(source, chosen.library, destination, user) != LmiResult::ok)
            problem = pl_text_check_out_io;
        if (problem == 0
            && lmi_copy_entries(transferred_entries(chosen.entry), chosen.library, destination) != LmiResult::ok) {
            // Receives the name of the library at the other end of the mark; the call needs it,
            // but nothing here uses it.
            std::string other;
            LMI_CLEAR_CHECKOUT(source, chosen.library, other);
            problem = pl_text_check_out_io;
        }
        if (problem != 0) {
            if (fail(problem, {mark.user}) == PlGoOn::stop)
                return PlGoOn::stop;
            continue;
        }
        // Reached only when both the marks and the copy succeeded, so source management never
        // hears of a check-out that was undone.
        pl_sms_check_out(run.context, source);
        if (run.source_connected)
            LMI_CLEAR_REGISTERED(chosen.library, source);
        // Only the destination has gained entries; in the source library just the marks differ.
        run.note_changed(destination);
    }
    return PlGoOn::go_on;
}

// Starts from the working copy: `chosen.library` holds it, and the mark names the master library
// it goes back to. The entries are moved and not copied, so after success the working library no
// longer has them.
PlGoOn pl_check_in_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    const std::string user = pl_get_user_id(run.context);
    for (const PlChosenEntry& chosen : entries) {
        status(run, pl_text_checking_in, chosen);
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        LmiCheckOut mark;
        const LmiResult state = state_of(chosen.library, source, mark);
        // Three things must hold: the entry is checked out, it is this user's, and the mark is
        // that of the working copy. Choosing the master's entry is therefore refused with the same
        // text as choosing another user's.
        int problem = 0;
        if (state == LmiResult::cannot_open || state == LmiResult::not_a_library)
            problem = pl_text_check_in_io;
        else if (state != LmiResult::checked_out || AnsiLower(mark.user) != AnsiLower(user)
            || mark.role != CheckOutRole::working_copy)
            problem = pl_text_check_in_not_user;
        // The master library must take the entries back before any mark is touched.
        std::string master = mark.other_library;
        if (problem == 0 && !LMI_OPEN_LIBRARY(master, LibraryMode::read_write))
            problem = pl_text_check_in_io;
        if (problem == 0 && LMI_CLEAR_CHECKOUT(source, chosen.library, master) != LmiResult::ok)
            problem = pl_text_check_in_io;
        if (problem == 0) {
            // The working copy is still there: the marks say again who holds it.
            if (lmi_move_entries(transferred_entries(chosen.entry), chosen.library, master) != LmiResult::ok) {
                // The arguments run in the direction of the first check-out, from master to
                // working library, and carry the user of the old mark, so the roles come out as
                // they were.
                LMI_CHECK_OUT_ENTRY(source, master, chosen.library, mark.user);
                problem = pl_text_check_in_io;
            }
            // Both libraries count as changed even after a failed move, because some of the
            // entries may have gone across before it failed.
            run.note_changed(chosen.library);
            run.note_changed(master);
            if (problem == 0)
                pl_sms_check_in(run.context, master, source);
        }
        if (problem != 0 && !ask_go_on(run, problem))
            return PlGoOn::stop;
    }
    return PlGoOn::go_on;
}

// Gives up a check-out without bringing the work back. Unlike check-in it accepts either end of
// the mark, master or working copy, as long as the mark is the user's own.
PlGoOn pl_clear_check_out(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    const std::string user = pl_get_user_id(run.context);
    for (const PlChosenEntry& chosen : entries) {
        status(run, pl_text_clearing, chosen);
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        LmiCheckOut mark;
        const LmiResult state = state_of(chosen.library, source, mark);
        int problem = 0;
        if (state == LmiResult::cannot_open || state == LmiResult::not_a_library)
            problem = pl_text_clear_io;
        else if (state != LmiResult::checked_out || AnsiLower(mark.user) != AnsiLower(user))
            problem = pl_text_clear_not_user;
        if (problem == 0) {
            const int answer = pl_message(
                run, pl_text_clear_check_out, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {chosen.entry.name});
            // Cancel ends the run for all remaining entries, while No spares only this one.
            if (answer == IDCANCEL)
                return PlGoOn::stop;
            if (answer == IDNO)
                continue;
            std::string other;
            if (LMI_CLEAR_CHECKOUT(source, chosen.library, other) != LmiResult::ok) {
                problem = pl_text_clear_io;
            } else {
                // `other` is known only after the clearing, and the role tells which end was
                // chosen. If the master in library A was chosen and its copy is in B, `working`
                // becomes B and source management is told of A; choosing the copy in B gives the
                // same pair.
                const std::string working = mark.role == CheckOutRole::working_copy ? chosen.library : other;
                pl_sms_check_clear(run.context, mark.role == CheckOutRole::master ? chosen.library : other, source);
                run.note_changed(chosen.library);
                run.note_changed(other);
                // The marks are already gone here, so answering No leaves the former working copy
                // as an ordinary entry. A failed deletion is reported but does not bring the marks
                // back.
                if (ask_go_on(run, pl_text_clear_delete_copy, {working, chosen.entry.name})) {
                    LibraryHandle library = LMI_OPEN_LIBRARY(working, LibraryMode::read_write);
                    // Starts false if the library did not open, in which case the loop deletes
                    // nothing and the failure is reported. The loop goes on after a failed entry,
                    // so the others are still removed.
                    bool deleted = library != nullptr;
                    for (const LmiTransferredEntry& entry : transferred_entries(chosen.entry))
                        if (library && LMI_DELETE_ENTRY(*library, entry.name) != LmiResult::ok && !entry.may_be_missing)
                            deleted = false;
                    if (!deleted)
                        problem = pl_text_clear_io;
                }
            }
        }
        if (problem != 0 && !ask_go_on(run, problem))
            return PlGoOn::stop;
    }
    return PlGoOn::go_on;
}

} // namespace kv
