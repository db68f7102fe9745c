// Item names: derived from the text as it is typed or typed by the user, checked against the
// language's rules, kept unique within the menu, and forced into shape by the Invalid Menu Item Name
// dialog, which only a valid name ends.
#include "painters/menu/menu_painter.h"

#include "compiler/compiler.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <cctype>

namespace kv {
namespace {

// The reason is kept in name_fix_reason and fill_fix_dialog compares it with ==, so one value is
// held at a time and they can't be combined.
enum NameReason : int { name_valid = 0, name_invalid = 1, name_duplicate = 2, name_reserved = 4 };

// These numbers tie the controls of name_fix_template to the code that fills and reads them.
enum NameFixControl : int {
    fix_item_text = 7175,
    fix_rejected = 7174,
    fix_reason_reserved = 7176,
    fix_reason_duplicate = 7177,
    fix_reason_invalid = 7178,
    fix_suggestion = 7198,
    fix_help = 7402,
};

// Applied where a typed name is read for checking: what goes beyond it is cut off without a
// message.
constexpr std::size_t name_limit = 40;

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Searches the submenus too and compares exactly, case included. The item itself is left out by
// its address, so that it can keep its own name, but its children are still searched.
bool taken_by_other(const PmMenuItem* first, const PmMenuItem* item, std::string_view name)
{
    for (const PmMenuItem* each = first; each; each = each->next.get()) {
        if (each != item && each->name && *each->name == name)
            return true;
        if (taken_by_other(each->first_child.get(), item, name))
            return true;
    }
    return false;
}

// Lives on the stack of pm_show_name_fix_dialog, which is long enough because the dialog is modal.
struct FixDialog {
    PmSheetData* sheet;
    PmMenuItem* item;
};

void fill_fix_dialog(HWND dialog, FixDialog& fix)
{
    PmMenuItem& item = *fix.item;
    SetDlgItemText(dialog, fix_item_text, item.text.value_or(std::string()));
    // Must come before pm_suggest_item_name, which overwrites item.name; the rejected name would
    // be lost.
    SetDlgItemText(dialog, fix_rejected, item.name.value_or(std::string()));
    pm_suggest_item_name(item, *fix.sheet);
    SetDlgItemText(dialog, fix_suggestion, *item.name);
    ShowWindow(GetDlgItem(dialog, fix_reason_invalid), fix.sheet->name_fix_reason == name_invalid ? SW_SHOW : SW_HIDE);
    ShowWindow(
        GetDlgItem(dialog, fix_reason_duplicate), fix.sheet->name_fix_reason == name_duplicate ? SW_SHOW : SW_HIDE);
    ShowWindow(
        GetDlgItem(dialog, fix_reason_reserved), fix.sheet->name_fix_reason == name_reserved ? SW_SHOW : SW_HIDE);
}

LRESULT name_fix_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    // Without the parameter there is no item to work on, so the message is left unhandled.
    auto* fix = reinterpret_cast<FixDialog*>(dialog_parameter(dialog));
    if (!fix)
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        fill_fix_dialog(dialog, *fix);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            std::string typed = GetDlgItemText(dialog, fix_suggestion).substr(0, name_limit);
            const int reason = pm_check_name(typed, fix->item, *fix->sheet);
            if (reason != name_valid) {
                fix->sheet->name_fix_reason = reason;
                // The rejected entry becomes the item's name, because fill_fix_dialog shows that
                // name as the invalid one and builds the next suggestion from it. An empty entry
                // gives nothing to build on, so the previous suggestion stays in the item.
                if (!typed.empty())
                    fix->item->name = typed;
                fill_fix_dialog(dialog, *fix);
                return 1;
            }
            fix->item->name = typed;
            EndDialog(dialog, IDOK);
            return 1;
        }
        case IDCANCEL:
            // There is no way out but a valid name.
            return 1;
        case fix_help:
            KV_HelpForDialog(fix->sheet->context, pm_module(), 7218);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// The three reasons lie over one another in one cell, and fill_fix_dialog shows the one that
// applies.
DialogTemplate name_fix_template()
{
    using namespace dlg;
    return {"Invalid Menu Item Name",
        with_buttons(grid({{label("Menu Item:"), output(fix_item_text).width(30)},
                         {label("Invalid Name:"), output(fix_rejected).width(30)},
                         {label("Reason:"),
                             overlay({output(fix_reason_invalid, "Invalid Character"),
                                 output(fix_reason_duplicate, "Duplicate Name").hidden(),
                                 output(fix_reason_reserved, "Reserved Word").hidden()})},
                         {label("&Suggested Name:"), edit(fix_suggestion).with(ES_LOWERCASE | ES_AUTOHSCROLL)}}),
            {ok(), button(fix_help, "&Help")})};
}

} // namespace

// Letters are tested as plain ranges, so accented ones fail whatever the locale. Digits and signs
// pass here, but pm_is_valid_name refuses them as the first character.
bool pm_is_name_char(char c)
{
    return is_letter(c) || (c >= '0' && c <= '9') || c == '#' || c == '$' || c == '%' || c == '-' || c == '_';
}

bool pm_is_valid_name(std::string_view name)
{
    if (name.empty() || !is_letter(name.front()))
        return false;
    for (const char c : name)
        if (!pm_is_name_char(c))
            return false;
    return true;
}

// The menu's own name is taken too: the one it was declared under and, while a save under a new name
// runs, that new name.
bool pm_is_name_unique(const PmMenuItem* item, std::string_view name, const PmSheetData& sheet)
{
    const PmMenuHeader& header = *sheet.header;
    if (name == header.class_name || (!header.entry_name.empty() && name == header.entry_name))
        return false;
    return !taken_by_other(sheet.header->first_item.get(), item, name);
}

// Returns the first reason that applies: the shape, then the reserved words, then a duplicate. The
// tree is searched last, just for names that pass the other tests.
int pm_check_name(std::string_view name, const PmMenuItem* item, const PmSheetData& sheet)
{
    if (name.empty() || !pm_is_valid_name(name))
        return name_invalid;
    if (CM_IS_WORD_RESERVED(name))
        return name_reserved;
    if (!pm_is_name_unique(item, name, sheet))
        return name_duplicate;
    return name_valid;
}

// Writes the suggestion straight into the item. It keeps the usable characters of the current
// name: "my file!" gives "myfile", and "1st" gives "m1st" as a letter has to come first. If
// nothing is left, prefix and sequence are used, such as "m_7" for "m_" and 7.
void pm_suggest_item_name(PmMenuItem& item, PmSheetData& sheet)
{
    std::string kept;
    for (const char c : item.name.value_or(std::string()))
        if (pm_is_name_char(c))
            kept += c;
    std::string base;
    if (!kept.empty())
        base = is_letter(kept.front()) ? kept : "m" + kept;
    else
        base = sheet.name_prefix + std::to_string(item.sequence);
    std::string candidate = base;
    int counter = 1;
    // A number added because of a reserved word may lead to a name that is taken, so uniqueness is
    // then tested again. The counter runs on through both inner loops, so no number is tried
    // twice: with "open" and "open1" taken, the result is "open2".
    for (;;) {
        while (!pm_is_name_unique(&item, candidate, sheet))
            candidate = base + std::to_string(counter++);
        bool reserved = false;
        while (CM_IS_WORD_RESERVED(candidate)) {
            reserved = true;
            candidate = base + std::to_string(counter++);
        }
        if (!reserved)
            break;
    }
    item.name = candidate;
}

// Prefix "m_" and text "&Save &As..." give "m_saveas". The cut to 39 comes before characters are
// dropped, so a long text can end up as a shorter name.
std::string pm_derived_name(std::string_view prefix, std::string_view text)
{
    std::string joined = std::string(prefix) + std::string(text);
    if (joined.size() > 39)
        joined.resize(39);
    // The cast matters for characters above 127, which could otherwise reach tolower as negative
    // values.
    for (char& c : joined)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t start = 0;
    // A name has to begin with a letter, so whatever stands before the first one is skipped.
    // Without a letter the result is empty.
    while (start < joined.size() && !(joined[start] >= 'a' && joined[start] <= 'z'))
        ++start;
    std::string name;
    for (std::size_t i = start; i < joined.size(); ++i)
        if (pm_is_name_char(joined[i]))
            name += joined[i];
    return name;
}

void pm_show_name_fix_dialog(HWND owner, PmMenuItem& item, int reason, PmSheetData& sheet)
{
    // The modal dialog runs its own message loop, in which another name check can be asked for; a
    // second dialog must not open over the first.
    if (sheet.name_dialog_open)
        return;
    sheet.name_dialog_open = true;
    // This changes the sheet's current item, so a caller that needs the old one has to put it
    // back, as pm_rename_items_named_like_menu does.
    sheet.current_item = &item;
    sheet.name_fix_reason = reason;
    if (owner)
        UpdateWindow(owner);
    FixDialog fix{&sheet, &item};
    DialogBoxIndirectParam(name_fix_template(), owner, name_fix_procedure, reinterpret_cast<LPARAM>(&fix));
    sheet.name_dialog_open = false;
}

void pm_rename_items_named_like_menu(PmSheetData& sheet)
{
    const std::string& menu = sheet.header->entry_name;
    PmMenuItem* const current = sheet.current_item;
    pm_walk(sheet.header->first_item.get(), [&](PmMenuItem& item) {
        // An item without a name compares as different from any string, so it is passed over as
        // well.
        if (!item.text || item.inherited() || item.name != menu)
            return;
        pm_show_name_fix_dialog(sheet.painter_window, item, name_duplicate, sheet);
        // The name field belongs to the current item, so a new name is written there for that item
        // alone.
        if (&item == current && sheet.name_edit)
            SetWindowText(sheet.name_edit, item.name.value_or(std::string()));
    });
    sheet.current_item = current;
}

void pm_commit_item_name(PmMenuItem& item, PmSheetData& sheet)
{
    // While the dialog is open it has charge of the name, and the field's text must not overwrite
    // it.
    if (sheet.name_dialog_open || item.inherited() || !sheet.name_edit)
        return;
    std::string typed = GetWindowText(sheet.name_edit).substr(0, name_limit);
    const int reason = pm_check_name(typed, &item, sheet);
    if (reason != name_valid) {
        if (!typed.empty())
            item.name = typed;
        pm_show_name_fix_dialog(sheet.painter_window, item, reason, sheet);
        // The dialog may have ended with another name than the one typed, so the field is brought
        // up to date.
        SetWindowText(sheet.name_edit, item.name.value_or(std::string()));
    } else {
        item.name = typed;
    }
    // The class of the item carries the same name and has to follow it. By now the name has passed
    // the check, either as typed or in the dialog.
    if (!item.class_id.is_none() && item.name && OB_CLASS_NAME(*sheet.ob_context, item.class_id) != *item.name)
        sys_rename_class(*sheet.context, *sheet.ob_context, item.class_id, *item.name);
}

void pm_derive_item_name(HWND edit, PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_item;
    // With lock_name set an existing name stays as it is, but an item that has none still gets
    // one.
    if (!item || (item->name && sheet.lock_name) || item->inherited())
        return;
    sheet.modified = true;
    const std::string name = pm_derived_name(sheet.name_prefix, GetWindowText(edit));
    if (sheet.name_edit) {
        EnableWindow(sheet.name_edit, true);
        if (!name.empty())
            SetWindowText(sheet.name_edit, name);
    }
    item->name = name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// Takes the text as it stands, without a check; pm_commit_item_name does the checking.
void pm_store_typed_name(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_item;
    if (!item || !sheet.name_edit || item->inherited())
        return;
    sheet.modified = true;
    std::string typed = GetWindowText(sheet.name_edit).substr(0, 39);
    item->name = typed.empty() ? std::nullopt : std::optional<std::string>(typed);
}

void pm_check_unique_on_leave(PmMenuItem& item, PmSheetData& sheet)
{
    // An item without a name goes to the dialog too, as it has nothing that could be unique.
    if (item.name && pm_is_name_unique(&item, *item.name, sheet))
        return;
    sheet.current_item = &item;
    pm_show_name_fix_dialog(sheet.painter_window, item, name_duplicate, sheet);
}

// Returns 1 if an empty item needs attention or an earlier complaint is still pending, -1 if the
// item's edit field holds text, and 0 if there is no item or it may stay empty.
int pm_check_current_item(PmSheetData& sheet, bool quiet)
{
    if (sheet.busy)
        return 1;
    PmMenuItem* item = sheet.current_item;
    if (!item)
        return 0;
    // Ctrl, Alt and Shift mean nothing without a key, so they are cleared with it.
    if (item->shortcut_key_index == 0)
        item->shortcut_ctrl = item->shortcut_alt = item->shortcut_shift = 0;
    // A dash counts as a separator unless the first child has text; then it is the title of a
    // submenu.
    item->is_separator = item->text == "-" && !(item->first_child && item->first_child->text);
    const HWND edit = item->in_submenu ? sheet.list_edit : sheet.bar_edit;
    if (edit && !GetWindowText(edit).empty())
        return -1;
    if (!item->in_submenu) {
        const bool child_text = item->first_child && item->first_child->text;
        // pm_bar_count includes the empty item itself, so more than 1 means that the bar has other
        // items and this one may stay empty. A bar with just this item still needs a text.
        if (!item->text && !child_text && pm_bar_count(*sheet.header) > 1)
            return 0;
    } else if (!item->next && !item->first_child) {
        // The last item of a submenu may stay empty if nothing hangs below it.
        return 0;
    }
    // Stays set on return, so that further calls, also those made while the message box is up,
    // answer 1 at once and don't complain again.
    sheet.busy = true;
    if (quiet) {
        PostMessage(sheet.painter_window, WM_COMMAND, pm_command_empty_item, static_cast<LPARAM>(edit.value));
    } else {
        pm_message_box(
            sheet, edit ? edit : sheet.painter_window, "Empty item, enter the menuitem", MB_OK | MB_ICONEXCLAMATION);
        // Posted after the box has closed, so the focus is dealt with once this call is over.
        PostMessage(sheet.painter_window, WM_COMMAND, pm_command_refocus, static_cast<LPARAM>(edit.value));
    }
    return 1;
}

} // namespace kv
