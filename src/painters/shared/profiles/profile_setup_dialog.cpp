// The Database Profile Setup dialog. OK writes the profile and connects with it; a failed connect
// puts the profile file back as it was, apart from the two backup sections, and keeps the dialog
// open. The connect options sit below the dialog's first height until More>> shows them.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dts_strings.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profile_names.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Names the group box whose position decides the dialog's height, both at first and after More>>.
constexpr int id_options_group = 113;
// Posted by the dialog to itself when another DBMS is picked, so that the suggestions are refilled
// after the combo box has finished its own handling.
constexpr unsigned pdxm_dbms_changed = WM_USER + 50;
constexpr std::size_t new_name_limit = 25;
// Both backup names are used as section names just as they stand, without pdx_profile_section.
constexpr std::string_view profile_backup = "PROFILE_PROFILE BACKUP";
constexpr std::string_view database_backup = "PROFILE_DATABASE BACKUP";

// The caller decides setup_new and setup_name_editable; init_dialog adds setup_shared once the
// read shows where the profile comes from.
enum SetupFlag : unsigned {
    setup_new = 0x0001,
    setup_options_shown = 0x0002,
    setup_shared = 0x0004,
    setup_name_editable = 0x0008,
};

// The state of one run of the dialog, owned by pdx_run_profile_setup for as long as the dialog is
// open.
struct ProfileSetup {
    SysPainterContext* context;
    std::string_view caption;
    HWND owner;
    // Refers to the caller's string. init_dialog takes the shared suffix off it and
    // save_and_connect stores the saved name, so it can change even when the dialog is cancelled.
    std::string& name;
    unsigned flags = 0;
    PdxProfileRecord record;
    std::optional<std::string> suggested_for; // the DBMS the suggestion lists were filled for
    // The name before editing, set only for an existing profile whose name may be changed. Empty
    // means that there is no rename to look for.
    std::string former_name;
};

struct SuggestionList {
    int id;
    std::string PdxProfileRecord::* field;
};

// Pairs each combo box with its field in the record. init_dialog shows the values through this
// table and fill_suggestions collects them through it; the passwords are not in it and so are
// never offered as suggestions.
constexpr SuggestionList suggestion_lists[] = {
    {pdx_id_userid, &PdxProfileRecord::userid},
    {pdx_id_servername, &PdxProfileRecord::servername},
    {pdx_id_logid, &PdxProfileRecord::logid},
    {pdx_id_dbparm, &PdxProfileRecord::dbparm},
    {pdx_id_database, &PdxProfileRecord::database},
};

// Disabled in the template, because a control below the visible edge could otherwise still be
// reached with the Tab key; show_options enables them.
constexpr int option_fields[] = {pdx_id_servername, pdx_id_logid, pdx_id_log_password, pdx_id_dbparm};

DialogTemplate setup_dialog()
{
    using namespace dlg;
    const auto wide_combo = [](int id) { return combo(id).width(32); };
    const DialogItem main = grid({
        {label("Profile &Name:"), edit(pdx_id_profile_name).width(32)},
        {label("&DBMS:"), wide_combo(pdx_id_dbms).with(CBS_SORT)},
        {label("&User ID:"), wide_combo(pdx_id_userid)},
        {label("&Password:"), edit(pdx_id_password).with(ES_PASSWORD).width(32)},
        {label("D&atabase Name:"), wide_combo(pdx_id_database)},
    });
    const DialogItem options = group("CONNECT OPTIONS",
        grid({
            {label("&Server Name:"), wide_combo(pdx_id_servername).disabled()},
            {label("&Login ID:"), wide_combo(pdx_id_logid).disabled()},
            {label("L&ogin Password:"), edit(pdx_id_log_password).with(ES_PASSWORD).width(32).disabled()},
            {label("DBPA&RM:"), wide_combo(pdx_id_dbparm).disabled()},
        }))
                                   .named(id_options_group);
    return {"Database Profile Setup",
        with_buttons(column({main, check(pdx_id_prompt, "Pro&mpt for Database information during Connect"), options}),
            {ok(), cancel(), button(pdx_id_help, "Help"), button(pdx_id_more, "Mor&e>>")})};
}

// The cut is needed besides the limit messages, since those restrict typing and not a longer text
// that comes from the list or the profile.
std::string text_of(HWND dialog, int id, std::size_t limit)
{
    return GetDlgItemText(dialog, id).substr(0, limit);
}

// An empty text counts as blank, and of the white space only the space does.
bool is_blank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Compares whole texts without regard to case, where the combo box's own prefix search would also
// stop at a longer entry. Gives -1 when there is none.
int find_exact(HWND combo, std::string_view text)
{
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT));
    for (int index = 0; index < count; ++index)
        if (equals_ignoring_case(combo_text(combo, index), text))
            return index;
    return -1;
}

// A value the list does not offer is added first, so that a profile with an unlisted DBMS or user
// still shows it. An empty value leaves the field alone.
void show_value(HWND dialog, int id, std::string_view value)
{
    const HWND combo = GetDlgItem(dialog, id);
    if (value.empty())
        return;
    int index = find_exact(combo, value);
    if (index < 0)
        index = combo_add(combo, value);
    SendMessage(combo, CB_SETCURSEL, index);
}

// Each list offers the values that the local profiles of this DBMS have.
void fill_suggestions(HWND dialog, std::string_view dbms)
{
    std::vector<PdxProfileRecord> records;
    for (const std::string& name : pdx_get_local_profiles()) {
        PdxProfileRecord record;
        pdx_read_profile(record, pdx_profile_section(name));
        if (equals_ignoring_case(record.dbms, dbms))
            records.push_back(std::move(record));
    }
    for (const SuggestionList& list : suggestion_lists) {
        const HWND combo = GetDlgItem(dialog, list.id);
        // Resetting the combo box clears its field too, so the present text is kept, put back as
        // the first entry and selected again.
        const std::string kept = GetDlgItemText(dialog, list.id);
        SendMessage(combo, CB_RESETCONTENT);
        if (!is_blank(kept))
            SendMessage(combo, CB_SETCURSEL, combo_add(combo, kept));
        for (const PdxProfileRecord& record : records) {
            const std::string& value = record.*list.field;
            // Profiles that share a value, even in different case, give one entry: with Sales
            // already listed, SALES is not added.
            if (!is_blank(value) && find_exact(combo, value) < 0)
                combo_add(combo, value);
        }
    }
}

void init_dialog(HWND dialog, ProfileSetup& setup)
{
    const HWND dbms = GetDlgItem(dialog, pdx_id_dbms);
    for (const std::string& vendor : PDX_GETVENDORSLIST())
        if (!vendor.empty() && !equals_ignoring_case(vendor, setup.name))
            combo_add(dbms, vendor);
    for (const int id :
        {pdx_id_userid, pdx_id_password, pdx_id_database, pdx_id_servername, pdx_id_logid, pdx_id_log_password})
        SendDlgItemMessage(dialog, id, id == pdx_id_password || id == pdx_id_log_password ? EM_LIMITTEXT : CB_LIMITTEXT,
            pdx_value_limit);
    SendDlgItemMessage(dialog, pdx_id_dbparm, CB_LIMITTEXT, pdx_dbparm_limit);

    const HWND name_field = GetDlgItem(dialog, pdx_id_profile_name);
    if (setup.flags & setup_new) {
        SendMessage(name_field, EM_LIMITTEXT, new_name_limit);
    } else {
        // Read under the name as passed in, before the suffix is taken off below. The result tells
        // which file the values came from.
        if (pdx_read_profile(setup.record, pdx_profile_section(setup.name)) == PdxProfileFile::shared)
            setup.flags |= setup_shared;
        setup.name = std::string(pdx_without_shared_suffix(setup.name));
        SetWindowText(name_field, setup.name);
        show_value(dialog, pdx_id_dbms, setup.record.dbms);
        for (const SuggestionList& list : suggestion_lists)
            show_value(dialog, list.id, setup.record.*list.field);
        SetDlgItemText(dialog, pdx_id_password, setup.record.database_password);
        SetDlgItemText(dialog, pdx_id_log_password, setup.record.log_password);
        CheckDlgButton(dialog, pdx_id_prompt, setup.record.prompt);
        if (setup.flags & setup_name_editable) {
            // An existing name longer than the usual limit keeps its length as the limit: one of
            // 30 characters can be edited up to 30, one of 10 up to 25.
            SendMessage(name_field, EM_LIMITTEXT, std::max(setup.name.size(), new_name_limit));
            setup.former_name = setup.name;
        } else {
            SendMessage(name_field, EM_SETREADONLY, true);
            EnableWindow(name_field, false);
        }
    }
    // Comes after the values are shown, because filling the lists keeps whatever text the fields
    // hold by then.
    fill_suggestions(dialog, setup.record.dbms);
    setup.suggested_for = setup.record.dbms;

    // The dialog first ends above the connect options.
    const RECT whole = GetWindowRect(dialog);
    const RECT options = GetWindowRect(GetDlgItem(dialog, id_options_group));
    // Both rectangles are in screen coordinates, so their difference is a height: with the
    // dialog's top at 100 and the group's at 340, the dialog becomes 240 high.
    MoveWindow(dialog, whole.left, whole.top, whole.right - whole.left, options.top - whole.top, true);
    SYS_INIT_DIALOG(setup.context, dialog);
}

// Works in one direction only: the button is hidden, and the dialog stays tall until it closes.
void show_options(HWND dialog, ProfileSetup& setup)
{
    setup.flags |= setup_options_shown;
    for (const int id : option_fields)
        enable_dialog_item(dialog, id, true);
    KVC_SHOWWINDOW(GetDlgItem(dialog, pdx_id_more), SW_HIDE);
    const RECT now = GetWindowRect(dialog);
    const int height = now.bottom - now.top;
    const RECT options = GetWindowRect(GetDlgItem(dialog, id_options_group));
    const int needed = options.bottom - now.top + GetSystemMetrics(SM_CYCAPTION);
    // Grows by five sixths, or further if the group's lower edge needs it: from 240 this gives 240
    // + 80 + 120 = 440, and a need of 470 would win.
    MoveWindow(
        dialog, now.left, now.top, now.right - now.left, std::max(height + height / 3 + height / 2, needed), true);
}

// Why the name cannot be saved, or 0.
int refusal(HWND dialog, ProfileSetup& setup, const std::string& name)
{
    const bool exists = pdx_is_local_profile(name);
    if (pdx_is_shared_name(name))
        return dts_shared_suffix_refused;
    if (!pdx_is_valid_profile_name(name))
        return dts_name_refused;
    // A profile renamed to nothing would name no profile: its connect would take the Database section's values,
    // and the profile would be deleted under its name.
    if (is_blank(name))
        return dts_specify_profile_name;
    if (setup.flags & setup_new) {
        if (exists)
            return dts_profile_exists;
    } else if (setup.flags & setup_shared) {
        // Saving writes to the local profile only, so an edited shared profile becomes a local
        // one, which the user has to agree to. A local profile of that name is not overwritten.
        if (MessageBox(dialog, dts_text(dts_shared_read_only), setup.caption, MB_YESNO) != IDYES) {
            focus_dialog_item(dialog, IDCANCEL);
            return -1;
        }
        if (exists)
            return dts_profile_exists;
    } else if (!setup.former_name.empty() && !equals_ignoring_case(setup.former_name, name) && exists) {
        return dts_profile_exists;
    }
    return 0;
}

// Leaves out the prompt setting, which the check box's own command keeps up to date in the record.
void read_fields(HWND dialog, PdxProfileRecord& record)
{
    record.dbms = text_of(dialog, pdx_id_dbms, pdx_value_limit);
    record.userid = text_of(dialog, pdx_id_userid, pdx_value_limit);
    record.database_password = text_of(dialog, pdx_id_password, pdx_value_limit);
    record.servername = text_of(dialog, pdx_id_servername, pdx_value_limit);
    record.logid = text_of(dialog, pdx_id_logid, pdx_value_limit);
    record.log_password = text_of(dialog, pdx_id_log_password, pdx_value_limit);
    record.dbparm = text_of(dialog, pdx_id_dbparm, pdx_dbparm_limit);
    record.database = text_of(dialog, pdx_id_database, pdx_value_limit);
}

// The section as its backup holds it, without the keys that the attempt added, such as a password typed; none
// when it was not there before the attempt, instead of an empty one.
void restore_section(std::string_view section, std::optional<std::string_view> backup)
{
    pdx_delete_section(section);
    if (backup)
        pdx_copy_profile_section(section, *backup);
}

// A section that was not there before the attempt is removed again, passwords and all, instead of
// being overwritten with an empty backup.
void save_and_connect(HWND dialog, ProfileSetup& setup)
{
    // Blanks around the name are no part of it; a leading one would name no profile to sign on with.
    std::string name = GetDlgItemText(dialog, pdx_id_profile_name);
    // For a name of blanks only, nothing is found and npos + 1 wraps to 0, so the whole text is
    // erased and refusal sees an empty name.
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, name.find_first_not_of(' '));
    if (const int message = refusal(dialog, setup, name); message != 0) {
        if (message > 0) {
            dts_stop(dialog, message, setup.caption);
            focus_dialog_item(dialog, pdx_id_profile_name);
        }
        return;
    }
    read_fields(dialog, setup.record);

    const std::string section = pdx_profile_section(name);
    // Has to be asked before the write below, after which the section would exist in any case.
    // Only the local file counts.
    const bool existed = !pdx_profile_keys(PdxProfileFile::local, section).empty();
    // Cleared first, so that no key of an earlier attempt remains in the backups and comes back
    // with a restore.
    pdx_delete_section(profile_backup);
    pdx_delete_section(database_backup);
    if (existed)
        pdx_copy_profile_section(profile_backup, section);
    pdx_copy_profile_section(database_backup, "DATABASE");

    // The record is written before the sign-on, which is given only the profile's name; this is
    // why a failure has to be undone.
    pdx_write_profile(setup.record, section);
    PdxSignonStatus status = PdxSignonStatus::connected;
    if (!PDX_PROFILESIGNON(*setup.context, setup.caption, dialog, name, &status, true, false)) {
        dts_stop(dialog, pdx_status_message(status), setup.caption);
        restore_section(section, existed ? std::optional(profile_backup) : std::nullopt);
        restore_section("DATABASE", database_backup);
        return;
    }
    // The old profile goes only after the new one has connected, so a failed rename loses nothing.
    // A change of case alone is left out: sections ignore case, and the deletion would hit the
    // profile just written. A shared profile has no local original to remove.
    if (!setup.former_name.empty() && !equals_ignoring_case(setup.former_name, name) && !(setup.flags & setup_shared))
        pdx_delete_profile(setup.former_name, false);
    setup.name = name;
    EndDialog(dialog, 1);
}

LRESULT PROFILEEDITPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto& setup = *reinterpret_cast<ProfileSetup*>(dialog_parameter(dialog));
    switch (message) {
    case WM_INITDIALOG:
        init_dialog(dialog, setup);
        return true;
    case pdxm_dbms_changed: {
        const std::string dbms = GetDlgItemText(dialog, pdx_id_dbms);
        // Picking the same DBMS again does not rebuild the lists, which would mean reading every
        // local profile.
        if (!setup.suggested_for || !equals_ignoring_case(*setup.suggested_for, dbms)) {
            fill_suggestions(dialog, dbms);
            setup.suggested_for = dbms;
        }
        return true;
    }
    case WM_COMMAND:
        break;
    default:
        return false;
    }
    switch (wParam) {
    case pdx_id_dbms:
        if (HIWORD(lParam) == CBN_SELCHANGE || HIWORD(lParam) == CBN_SELENDCANCEL) {
            setup.record.dbms = text_of(dialog, pdx_id_dbms, pdx_value_limit);
            // Posted rather than sent, so the handler reads the field only after this notification
            // has returned and the new choice is in place.
            PostMessage(dialog, pdxm_dbms_changed);
        }
        return true;
    case pdx_id_prompt:
        setup.record.prompt = IsDlgButtonChecked(dialog, pdx_id_prompt) != 0;
        return true;
    case pdx_id_more:
        show_options(dialog, setup);
        return true;
    case IDOK:
        save_and_connect(dialog, setup);
        return true;
    case IDCANCEL:
        // The 0 makes pdx_run_profile_setup answer false; nothing has been written at this point,
        // apart from what a failed attempt left in the backup sections.
        EndDialog(dialog, 0);
        return true;
    case pdx_id_help:
        KV_HelpForDialog(setup.context, dts_module(), dts_help_profile_setup);
        return true;
    }
    return false;
}

} // namespace

bool pdx_run_profile_setup(SysPainterContext& context, std::string& name, std::string_view caption, HWND owner,
    bool is_new, bool name_editable)
{
    // The dialog gets the address of this local, which stays valid because the call below returns
    // only when the dialog has ended.
    ProfileSetup setup{&context, caption, owner, name};
    setup.flags = (is_new ? setup_new : 0u) | (name_editable ? setup_name_editable : 0u);
    // Only the 1 that save_and_connect ends with counts as success.
    return KVC_DIALOGBOXPARAM(setup_dialog(), owner, PROFILEEDITPROC, reinterpret_cast<LPARAM>(&setup)) == 1;
}

} // namespace kv
