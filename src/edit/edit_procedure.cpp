// The masked edit's window procedure. The standard edit keeps the text, the selection and the undo; keys
// and clipboard commands are worked out on a copy, which replaces the text in one change. So the parent
// never sees a text that does not fit the mask, and a refused key changes nothing.
#include "edit/edit_state.h"
#include "platform/controls/edit.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "shared/international.h"

namespace kv {
namespace {

// This code lies above the blank, so the test for printable characters has to exclude it by name.
constexpr char rub_out = 0x7F;

// A copy of the edit's text and selection. Changes to it show up when show_field writes it back.
MaskField field_of(const KveEditState& state)
{
    const EditSelection selection = edit_selection(state.hwnd);
    return {GetWindowText(state.hwnd), selection.start, selection.end};
}

// Tells whether the text changed.
bool show_field(const KveEditState& state, const MaskField& field)
{
    const bool changes = field.text != GetWindowText(state.hwnd);
    if (changes) {
        // Selecting everything and replacing it changes the text in one go, which the edit's undo
        // can take back as one step.
        edit_select(state.hwnd, 0, INT32_MAX);
        edit_replace_selection(state.hwnd, field.text);
    }
    // The edit may hold another text by now, for example because its parent set one when told of
    // the change. The field's positions would not belong to it, so the selection is left alone.
    if (field.text == GetWindowText(state.hwnd))
        edit_select(state.hwnd, field.start, field.end);
    return changes;
}

bool kve_text_overflows(const KveEditState& state)
{
    return kve_text_width(state.hwnd, GetWindowText(state.hwnd)) > GetClientRect(state.hwnd).width();
}

bool is_read_only(const KveEditState& state)
{
    return (window_style(state.hwnd) & ES_READONLY) != 0;
}

// A closed list takes no free text; its entries are chosen by first letter, by stepping or by
// pasting one whole.
bool takes_typing(const KveEditState& state)
{
    return !is_read_only(state) && !state.is_closed_list();
}

bool is_plain_edit(const KveEditState& state)
{
    return state.mask.empty() && !state.is_closed_list();
}

// The field that typed or pasted text goes into.
MaskField field_for_input(const KveEditState& state)
{
    // With a code table, the first input after a spin step starts from the empty mask and does not
    // edit the entry shown. Otherwise the text and selection are used as they are.
    if (!state.reset_on_typing || !state.code_flags.use_code_table)
        return field_of(state);
    const KveFormatResult empty = state.mask.format({});
    return {empty.text, empty.first_input, empty.first_input};
}

// The common end of typing and pasting. A refused result beeps and drops the copy, so the edit
// keeps its text and selection.
void finish_input(KveEditState& state, MaskField field, KeyResult result)
{
    if (result == KeyResult::refused)
        return MessageBeep();
    const bool skips = result == KeyResult::completed && state.auto_skip;
    // Without auto skip the caret steps back from the end of a completed field, so that it stays
    // in the field.
    if (result == KeyResult::completed && !skips)
        kve_step_caret(state.mask, field, -1);
    // Cleared once input is accepted, so the next character continues this text and does not start
    // over.
    state.reset_on_typing = false;
    show_field(state, field);
    // Sent after the text is in place, so the parent finds the completed field when it reacts.
    if (skips)
        notify_parent(state.hwnd, KVEN_AUTOSKIP);
}

// Runs a deletion on a copy of the field. A read-only edit or a closed list ignores it without a
// beep.
void edit_field(KveEditState& state, void (*change)(const KveMask&, MaskField&))
{
    if (!takes_typing(state))
        return;
    MaskField field = field_of(state);
    change(state.mask, field);
    show_field(state, field);
}

// A character that no entry starts with leaves the text as it is.
void kve_code_typeahead(KveEditState& state, char character)
{
    if (const KveCodeEntry* entry = state.code_table.starting_with(character, GetWindowText(state.hwnd)))
        show_field(state, {entry->display});
}

void type_character(KveEditState& state, char character)
{
    if (is_read_only(state))
        return;
    if (state.is_closed_list())
        return kve_code_typeahead(state, character);
    MaskField field = field_for_input(state);
    const KeyResult result = kve_type_character(state.mask, field, character);
    finish_input(state, field, result);
}

// These handlers tell whether they have dealt with the message.

bool on_character(KveEditState& state, char character)
{
    if (is_plain_edit(state))
        return false;
    // The cast matters for characters above 127, which are negative where char is signed and would
    // count as control characters.
    const bool is_printable = static_cast<unsigned char>(character) >= ' ' && character != rub_out;
    if (!is_printable && character != '\b')
        return false; // a shortcut, which comes back as its command
    // True swallows the character, backspace included, so the standard edit does not change an
    // overflowing text behind the mask's back.
    if (kve_text_overflows(state) && !state.is_closed_list())
        return true;
    if (is_printable)
        type_character(state, character);
    else
        edit_field(state, kve_backspace);
    return true;
}

bool on_arrow(KveEditState& state, int direction)
{
    // With Shift or Control the arrows extend the selection or jump by words, which the standard
    // edit does itself.
    if (is_key_down(VK_SHIFT) || is_key_down(VK_CONTROL))
        return false;
    MaskField field = field_of(state);
    const KeyResult result = kve_step_caret(state.mask, field, direction);
    edit_select(state.hwnd, field.start, field.end);
    // Stepping out of the last position by arrow skips on just as typing does.
    if (result == KeyResult::completed && state.auto_skip)
        notify_parent(state.hwnd, KVEN_AUTOSKIP);
    return true;
}

bool kve_keydown(KveEditState& state, int key)
{
    // Comes before the tests below, so the up and down keys also spin an edit without a mask.
    if (state.spin && (key == VK_UP || key == VK_DOWN)) {
        kve_spin_step(state, key == VK_UP);
        return true;
    }
    // A text wider than the edit cannot be seen whole, so its keys are the standard edit's.
    if (is_plain_edit(state) || (kve_text_overflows(state) && !state.is_closed_list()))
        return false;
    if (key == VK_LEFT || key == VK_RIGHT)
        return !state.is_closed_list() && on_arrow(state, key == VK_LEFT ? -1 : 1);
    // Shift+Delete on a selection is the standard edit's cut. It is passed on and comes back as
    // WM_CUT.
    if (key != VK_DELETE || (is_key_down(VK_SHIFT) && field_of(state).has_selection()))
        return false;
    edit_field(state, kve_delete);
    return true;
}

void paste(KveEditState& state)
{
    const std::string clipboard = GetClipboardData(CF_TEXT).value_or("");
    // A copied cell or line often ends in a tab or line break. The text up to the first of these
    // is used, so "12\t34" pastes as "12".
    const std::string line = clipboard.substr(0, clipboard.find_first_of("\t\r\n"));
    if (line.empty() || is_read_only(state))
        return;
    // A text that matches an entry is taken whole, and the lookup makes that entry the current
    // one. This is the one way to paste into a closed list; other text is refused there.
    if (state.code_flags.use_code_table && state.code_table.with_display(line))
        return finish_input(state, {line}, KeyResult::taken);
    MaskField field = field_for_input(state);
    const KeyResult result = state.is_closed_list() ? KeyResult::refused : kve_paste(state.mask, field, line);
    finish_input(state, field, result);
}

bool on_clipboard_command(KveEditState& state, unsigned command)
{
    if (is_plain_edit(state))
        return false;
    // Copies while the selection is still there; the deletion below then completes the cut. In a
    // read-only edit the copy is made and the deletion does nothing.
    if (command == WM_CUT)
        SendMessage(state.hwnd, WM_COPY);
    if (command == WM_PASTE)
        paste(state);
    else if (field_of(state).has_selection())
        edit_field(state, kve_delete);
    return true;
}

bool handle_input(KveEditState& state, unsigned message, WPARAM wParam)
{
    switch (message) {
    case WM_CHAR:
        return on_character(state, static_cast<char>(wParam));
    case WM_KEYDOWN:
        return kve_keydown(state, wParam);
    case WM_CUT:
    case WM_CLEAR:
    case WM_PASTE:
        return on_clipboard_command(state, message);
    default:
        return false;
    }
}

LRESULT on_create(HWND window, LPARAM creation)
{
    // The standard procedure sets up the edit before the state is attached. Without creation
    // parameters the state starts from a default KveEditInit.
    const LRESULT answer = CallWindowProc(kve_standard_procedure(), window, WM_CREATE, 0, creation);
    const void* init = creation ? from_lparam<const CREATESTRUCT>(creation)->lpCreateParams : nullptr;
    kve_attach_state(window, init ? *static_cast<const KveEditInit*>(init) : KveEditInit{}, kve_standard_procedure());
    return answer;
}

} // namespace

void kve_spin_step(KveEditState& state, bool up)
{
    if (state.spin_settings.increment == 0 || is_read_only(state))
        return;
    MaskField field = field_of(state);
    if (state.code_flags.use_code_table) {
        const KveCodeEntry* entry = state.code_table.step(up, field.text);
        if (!entry)
            return;
        field = {entry->display};
    } else if (kve_text_overflows(state)) {
        // Overflow stops the mask's spin but not the code table's, which replaces the whole text.
        return;
    } else {
        kve_spin_field(state.mask, state.spin_settings, up, field);
    }
    state.reset_on_typing = true;
    // A step can leave the text unchanged, for instance between two entries that show the same
    // text for different values. The edit then reports no change, so the parent is told here.
    if (!show_field(state, field))
        notify_parent(state.hwnd, EN_CHANGE);
}

LRESULT KVE_SUPEREDITWNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto state = kve_get_state(window);
    if (!state && message == WM_CREATE)
        return on_create(window, lParam);
    // Messages can arrive before WM_CREATE has attached a state, and these belong to the standard
    // procedure.
    if (!state)
        return CallWindowProc(kve_standard_procedure(), window, message, wParam, lParam);
    // A handled message ends here and does not reach the base procedure, which would otherwise
    // apply the key a second time.
    if (handle_input(*state, message, wParam))
        return 1;
    if (message == WM_WININICHANGE)
        SHR_INTL_RELOAD();

    // The base procedure runs first, so the edit has its new size, position or font when the spin
    // control is placed beside it.
    const LRESULT answer = CallWindowProc(state->base_procedure, window, message, wParam, lParam);
    if (state->spin && (message == WM_SIZE || message == WM_MOVE || message == WM_SETFONT))
        kve_place_spin(*state);
    return answer;
}

} // namespace kv
