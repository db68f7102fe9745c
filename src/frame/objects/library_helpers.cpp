// The current user, the default library, and the check-out tests of the object dialogs.
//
// A check-out mark sits on an object's source entry. The library that holds the master copy may
// not be written by anyone while the mark is there; the working copy only by the user named in it.
#include "frame/objects/library_helpers.h"

#include "frame/application_profile.h"
#include "frame/context.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_strings.h"
#include "library/check_out.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

namespace {

constexpr std::string_view library_section = "Library";
constexpr std::string_view user_key = "UserID";

// checked_out_to_you covers a mark of the current user in any role but master. It is the one kind
// of check-out that neither pl_check_open nor pl_check_save objects to.
enum class Mark { none, registered, checked_out_here_as_master, checked_out_to_other, checked_out_to_you };

// What the mark means to the current user. Any failure to read it counts as no mark, as the library
// manager answers only for the marks it has.
Mark read_mark(SysPainterContext& context, Library& library, const std::string& entry, std::string& user)
{
    LmiCheckOut mark;
    switch (LMI_GET_CHECKOUT_STATE(library, entry, mark)) {
    case LmiResult::registered:
        return Mark::registered;
    case LmiResult::checked_out:
        // The user is written only for a check-out. For the other results the caller's string
        // stays as it was, which is empty in both callers here.
        user = mark.user;
        // The case must not count: pl_get_user_id answers in lower case, so a mark naming "ANNA"
        // still has to match "anna".
        if (!equals_ignoring_case(mark.user, pl_get_user_id(context)))
            return Mark::checked_out_to_other;
        return mark.role == CheckOutRole::master ? Mark::checked_out_here_as_master : Mark::checked_out_to_you;
    default:
        return Mark::none;
    }
}

std::string window_title(HWND window)
{
    return window ? GetWindowText(window) : std::string();
}

} // namespace

std::string pl_get_user_id(SysPainterContext& context)
{
    // A plug-in that names nobody does not end the search. The user then comes from the profile,
    // with the blanks around the name cut off.
    if (context.plugin)
        if (const std::string user = context.plugin->user_id(); !user.empty())
            return AnsiLower(user);
    return AnsiLower(trim(pl_profile_string(context, library_section, user_key)));
}

std::string pl_get_default_library(SysPainterContext& context)
{
    return pa_get_default_library(context);
}

bool pl_is_in_library_list(SysPainterContext& context, std::string_view library)
{
    const std::vector<std::string> libraries = OB_GET_LIBLIST(pl_object_manager(context));
    // The whole text is compared, ignoring case only. The same library written with another path
    // is not found.
    return std::ranges::any_of(
        libraries, [&](const std::string& listed) { return equals_ignoring_case(listed, library); });
}

void pl_set_default_library(SysPainterContext& context, std::string_view library)
{
    if (pl_is_in_library_list(context, library))
        pa_set_default_library(context, library);
}

bool pl_check_open(SysPainterContext& context, HWND owner, Library& library, std::string_view name,
    std::string_view suffix, std::string* user, bool ask)
{
    std::string checked_out_by;
    // The mark sits on the source entry, whatever suffix the caller lists by: "w_main" with "win"
    // is looked up as "w_main.srw".
    const Mark mark = read_mark(context, library, pl_source_entry(name, suffix), checked_out_by);
    // This comes before any return, so the caller learns the user even when the entry may be
    // opened or no box is shown. It gets an empty string when nobody has checked the entry out.
    if (user)
        *user = checked_out_by;
    int question = 0;
    if (mark == Mark::registered)
        question = pl_string::registered_open_question;
    else if (mark == Mark::checked_out_to_other || mark == Mark::checked_out_here_as_master)
        question = pl_string::checked_out_open_question;
    // Zero means that there is nothing to ask: the entry has no mark, or it is checked out to the
    // current user as a working copy.
    if (question == 0)
        return true;
    if (!ask)
        return false;
    const std::string text = pl_format(pl_load_string(question), {name, checked_out_by});
    // No is the default button, so pressing Enter without reading does not open the entry. Any
    // answer but Yes refuses.
    return pl_message_box(context, owner, window_title(owner), text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
        == IDYES;
}

bool pl_check_save(SysPainterContext& context, HWND owner, std::string_view caption, Library& library,
    std::string_view name, PlObjectType type)
{
    std::string user;
    const std::string entry = std::string(name) + '.' + pl_entry_suffix(pl_type_letter(type), PlSuffixForm::source);
    int refusal = 0;
    switch (read_mark(context, library, entry, user)) {
    case Mark::registered:
        refusal = pl_string::registered_not_checked_out;
        break;
    case Mark::checked_out_to_other:
        refusal = pl_string::checked_out_by_other;
        break;
    case Mark::checked_out_here_as_master:
        refusal = pl_string::checked_out_by_you;
        break;
    // No mark and the user's own working copy both end here, and the save goes on without a box.
    default:
        return true;
    }
    // The name fills the first two places of the text and the user the third. For a registered
    // entry the user is empty.
    pl_message_box(
        context, owner, caption, pl_format(pl_load_string(refusal), {name, name, user}), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool PL_ISENTRYCHECKEDOUT(SysPainterContext& context, HWND owner, std::string_view library, std::string_view name,
    std::string& user, PlObjectType type)
{
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    // A library that cannot be opened counts as holding no check-out, and `user` keeps what the
    // caller had in it.
    if (!opened)
        return false;
    const std::string suffix = pl_entry_suffix(pl_type_letter(type), PlSuffixForm::source);
    // With `ask` false no box appears, and the answer is only turned round at the end. It is kept
    // in a variable so that the library is closed before the return.
    const bool may_open = pl_check_open(context, owner, *opened, name, suffix, &user, false);
    LMI_CLOSE_LIBRARY(opened);
    return !may_open;
}

} // namespace kv
