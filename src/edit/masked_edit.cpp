// The masked edit's window classes, and the functions that set and read its mask and its value.
#include "edit/edit_state.h"
#include "platform/controls/edit.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

// Registers the masked edit and its spin buttons as window classes, and gives each edit a
// KveEditState that the exported functions look up by window handle. Values go in through
// show_value and come out through KVE_FMTUNFORMATDATA; both ask the code table first, if one is in
// use, and then the mask. On a window without a state the functions change nothing and return a
// fixed answer.
bool register_classes()
{
    const HINSTANCE module = register_module("kvect030");
    std::optional<WNDCLASS> edit = GetClassInfo({}, "edit");
    if (!edit)
        return false;
    // Everything not replaced here, such as style and extra bytes, stays as the standard class has
    // it.
    edit->lpfnWndProc = KVE_SUPEREDITWNDPROC;
    edit->hInstance = module;
    edit->lpszClassName = kve_class_name;
    return RegisterClass(*edit)
        && RegisterClass({.lpfnWndProc = KVE_SPINWNDPROC,
            .hInstance = module,
            .hCursor = LoadCursor({}, IDC_ARROW),
            .hbrBackground = HBRUSH{COLOR_WINDOW + 1},
            .lpszClassName = std::string(kve_spin_class_name)});
}

// A string is looked up as it is, and any other value by its formatted text.
const KveCodeEntry* code_entry_for(KveEditState& state, const KveValue& value)
{
    if (!state.code_flags.use_code_table)
        return nullptr;
    // The empty value has an entry of its own in the table, looked up before any formatting.
    if (std::holds_alternative<std::monostate>(value))
        return state.code_table.with_value(KveCodeTable::null_value);
    const auto* text = std::get_if<std::string>(&value);
    return state.code_table.with_value(text ? *text : state.mask.format(value).text);
}

void show_value(KveEditState& state, const KveValue& value)
{
    // Copied because setting the text may let the parent change or destroy the edit. Nothing below
    // reads the state after that call.
    const HWND edit = state.hwnd;
    if (const KveCodeEntry* entry = code_entry_for(state, value)) {
        // Set before the text, while the state still belongs to this value.
        state.reset_on_typing = true;
        return SetWindowText(edit, std::string(entry->display));
    }
    // A table that is in use but has no entries clears the edit, whatever the value.
    const bool lacks_table = state.code_flags.use_code_table && state.code_table.empty();
    state.reset_on_typing = lacks_table || state.is_closed_list();
    if (lacks_table)
        return SetWindowText(edit, "");
    const KveFormatResult shown = state.mask.format(value);
    // A closed list shows only its own entries, so an unknown value leaves the old text. So does a
    // text longer than the mask: a number of seven characters does not appear under a mask of six.
    if (state.is_closed_list() || (!state.mask.empty() && std::ssize(shown.text) > state.mask.display_length()))
        return;
    SetWindowText(edit, shown.text);
    edit_select(edit, shown.first_input, shown.first_input);
}

double as_number(const KveValue& value)
{
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return DEC_TO_DOUBLE(*decimal);
    const auto* number = std::get_if<double>(&value);
    // Values that are not numbers become 0, which KVE_SPINRANGECOMPARE takes as nothing to
    // compare.
    return number ? *number : 0;
}

} // namespace

bool kve_lib_main()
{
    // May be called repeatedly, as it registers only while the edit class is not there.
    return GetClassInfo({}, kve_class_name) || register_classes();
}

WNDPROC kve_standard_procedure()
{
    // Looked up once and kept for all later calls.
    static const WNDPROC procedure = GetClassInfo({}, "edit").value_or(WNDCLASS{}).lpfnWndProc;
    return procedure;
}

void kve_attach_state(HWND edit, const KveEditInit& init, WNDPROC base_procedure)
{
    const auto state = std::make_shared<KveEditState>();
    state->hwnd = edit;
    state->base_procedure = base_procedure;
    state->auto_skip = init.auto_skip;
    state->code_flags = {init.closed_list, init.use_code_table};
    // The calls below find the state through the window, so it has to be attached first. The flags
    // must be in it by then too, because KVE_FMTSETMASK shows the empty mask only where no code
    // table is used.
    set_window_record(edit, state);
    if (init.spin)
        KVE_SETSPIN(edit, init.spin_increment, init.spin_range, init.code_table, state->code_flags);
    KVE_FMTSETMASK(edit, init.mask, init.type);
    if (init.spin)
        KVE_CREATESPIN(edit);
}

bool KVE_INIT(HWND edit, const KveEditInit& init)
{
    if (!IsWindow(edit) || !kve_lib_main())
        return false;
    // The old buttons are recorded in the old state, so they have to go before a new one replaces
    // it.
    KVE_DESTROYSPIN(edit);
    const auto previous = kve_get_state(edit);
    // An edit that already has a state keeps its base procedure. Subclassing it again would return
    // KVE_SUPEREDITWNDPROC itself as the base.
    kve_attach_state(edit, init, previous ? previous->base_procedure : subclass_window(edit, KVE_SUPEREDITWNDPROC));
    // Fetched again because showing the mask notifies the parent, which may have destroyed the
    // edit. With spin buttons the result is true even if the default mask was taken.
    const auto state = kve_get_state(edit);
    return state && (state->spin || state->mask.is_as_given());
}

int kve_text_width(HWND edit, std::string_view text)
{
    const ClientDC dc({});
    // Declared after the device context, so that the font is deselected before the context is
    // released.
    const Selected use_font{dc, HFONT{LOWORD(SendMessage(edit, WM_GETFONT))}};
    return GetTextExtent(dc, text).cx;
}

bool KVE_FMTSETMASK(HWND edit, std::string_view mask, KveType type)
{
    const auto state = kve_get_state(edit);
    if (!state)
        return true;
    state->mask = KveMask(mask, type);
    // Read before the text changes, since the parent may set another mask during the notification.
    const bool as_given = state->mask.is_as_given();
    if (!state->code_flags.use_code_table && !state->mask.empty())
        show_value(*state, {});
    return as_given;
}

bool KVE_SETAUTOSKIP(HWND edit, bool on)
{
    const auto state = kve_get_state(edit);
    // Tells whether the setting changed, not what it is now.
    return state && std::exchange(state->auto_skip, on) != on;
}

void KVE_FMTSETDATA(HWND edit, const KveValue& value)
{
    if (const auto state = kve_get_state(edit))
        show_value(*state, value);
}

void KVE_FMTSETDATASTRING(HWND edit, std::string_view text)
{
    if (const auto state = kve_get_state(edit))
        show_value(*state, state->mask.value_of(text));
}

std::optional<KveFormatResult> KVE_FMTFORMATDATA(HWND edit, const KveValue& value)
{
    const auto state = kve_get_state(edit);
    if (!state)
        return std::nullopt;
    // Uses the same lookup as show_value, so the result matches what the edit would show for a
    // table entry, but the edit itself is left alone.
    const KveCodeEntry* entry = code_entry_for(*state, value);
    return entry ? KveFormatResult{entry->display} : state->mask.format(value);
}

std::string KVE_FMTFORMATDATA(std::string_view mask, KveType type, const KveValue& value)
{
    return KveMask(mask, type).format(value).text;
}

std::optional<KveData> KVE_FMTGETDATA(HWND edit)
{
    return KVE_FMTUNFORMATDATA(edit, GetWindowText(edit));
}

std::optional<KveData> KVE_FMTUNFORMATDATA(HWND edit, std::string_view text)
{
    const auto state = kve_get_state(edit);
    if (!state || text.empty())
        return std::nullopt;
    // A displayed text from the table gives back its entry's value; any other text goes through
    // the mask.
    const KveCodeEntry* entry = state->code_flags.use_code_table ? state->code_table.with_display(text) : nullptr;
    return entry ? KveData(entry->value) : state->mask.unformat(text);
}

void KVE_SETSPIN(HWND edit, int increment, std::string_view range, std::string_view code_table, KveCodeFlags flags)
{
    const auto state = kve_get_state(edit);
    if (!state)
        return;
    // An increment of 0 or less becomes 1. The new table and flags apply from the next lookup on,
    // as the text is not refreshed here.
    state->spin_settings = {std::max(increment, 1), std::string(range)};
    state->code_table = KveCodeTable(code_table);
    state->code_flags = flags;
}

std::optional<ShrDateTime> KVE_SPINDATERANGE(HWND edit, std::string_view text)
{
    const auto state = kve_get_state(edit);
    return state ? kve_read_bound(state->mask, text) : std::nullopt;
}

bool KVE_SPINRANGECOMPARE(HWND edit, const KveValue& a, const KveValue& b)
{
    const auto state = kve_get_state(edit);
    if (!state)
        return true;
    // A 0 on either side makes the answer false: 7 against 5 is true, 7 against 0 is not.
    if (state->mask.is_numeric())
        return as_number(a) != 0 && as_number(b) != 0 && as_number(a) > as_number(b);
    const auto* first = std::get_if<ShrDateTime>(&a);
    const auto* second = std::get_if<ShrDateTime>(&b);
    // String masks, and values that are not dates or times, give false.
    return state->mask.is_date_or_time() && first && second && kve_is_later(state->mask, *first, *second);
}

} // namespace kv
