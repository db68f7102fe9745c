// Printing the chosen entries: the Print Options dialog, then the object reports.
//
// The options are kept in the environment profile, section "Library", as "1" or "0" (absent is
// "1"); the report driver reads them from there, so the dialog writes them before printing.
#include "painters/library/dialogs/print_options.h"
#include "painters/library/entry_listing.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "platform/controls/edit.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <array>
#include <charconv>

namespace kv {
namespace {

enum : int {
    printer_line = 6903,
    copies_edit = 6860,
    help_button = 6919,
};

struct OptionBox {
    int id;
    std::string_view text;
    std::string_view key;
};

constexpr std::array<OptionBox, 2> application_boxes = {{
    {6904, "E&xplosion", "ApplicationExplosion"},
    {6905, "Scr&ipts", "ApplicationScripts"},
}};
constexpr std::array<OptionBox, 2> menu_boxes = {{
    {6895, "Attri&butes", "MenuAttributes"},
    {6896, "Sc&ripts", "MenuScripts"},
}};
constexpr std::array<OptionBox, 6> window_boxes = {{
    {6897, "&Attributes", "WindowAttributes"},
    {6898, "Co&ntrols", "WindowObjects"},
    {6899, "Control A&ttributes", "WindowObjectsAttributes"},
    {6900, "C&ontrol Scripts", "WindowObjectsScripts"},
    {6901, "&Picture", "WindowPicture"},
    {6902, "&Scripts", "WindowScripts"},
}};

template <std::size_t N>
void for_each_box(const std::array<OptionBox, N>& boxes, auto&& act)
{
    for (const OptionBox& box : boxes)
        act(box);
}

void for_all_boxes(auto&& act)
{
    for_each_box(application_boxes, act);
    for_each_box(menu_boxes, act);
    for_each_box(window_boxes, act);
}

template <std::size_t N>
DialogItem box_column(const std::array<OptionBox, N>& boxes)
{
    std::vector<DialogItem> items;
    for (const OptionBox& box : boxes)
        items.push_back(dlg::check(box.id, std::string(box.text)));
    return dlg::column(std::move(items));
}

DialogTemplate options_template()
{
    using namespace dlg;
    return {"Print Options",
        with_buttons(column({row({label("Printer:"), output(printer_line).width(40)}),
                         row({column({group("Application", box_column(application_boxes)),
                                  group("Menu", box_column(menu_boxes))}),
                             group("Window/User Object", box_column(window_boxes))}),
                         captioned("&Copies:", edit(copies_edit).width(6))}),
            {ok(), cancel(), button(help_button, "&Help")})};
}

// "name on port" from WIN.INI's "device=name,driver,port".
std::string printer_text()
{
    const std::string device = GetProfileString("windows", "device");
    const auto first = device.find(',');
    const std::string name = device.substr(0, first);
    std::string port;
    if (first != std::string::npos) {
        const auto second = device.find(',', first + 1);
        if (second != std::string::npos)
            port = device.substr(second + 1);
    }
    return port.empty() ? name : name + " on " + port;
}

bool option_set(SysPainterContext& context, std::string_view key)
{
    return SYS_PROFILE_GET_INT(&context, "Library", key, 1) != 0;
}

struct OptionsState {
    PlRun& run;
    int copies = 0;
};

void on_init(HWND dialog, OptionsState& state)
{
    pl_init_dialog(state.run.context, dialog);
    SetDlgItemText(dialog, printer_line, printer_text());
    for_all_boxes([&](const OptionBox& box) {
        CheckDlgButton(dialog, box.id, option_set(state.run.context, box.key) ? BST_CHECKED : BST_UNCHECKED);
    });
    SetDlgItemText(dialog, copies_edit, "1");
    SendDlgItemMessage(dialog, copies_edit, EM_SETSEL, 0, MAKELONG(0, INT16_MAX));
    SetFocus(GetDlgItem(dialog, copies_edit));
}

std::optional<int> copies_typed(HWND dialog)
{
    const std::string text = GetDlgItemText(dialog, copies_edit);
    unsigned copies = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
    if (error != std::errc{} || end != text.data() + text.size() || copies == 0 || copies > 0x7FFF)
        return std::nullopt;
    return static_cast<int>(copies);
}

void on_ok(HWND dialog, OptionsState& state)
{
    const auto copies = copies_typed(dialog);
    if (!copies) {
        const HWND owner = state.run.owner;
        state.run.owner = dialog;
        pl_message(state.run, pl_text_copies_invalid, MB_OK | MB_ICONEXCLAMATION);
        state.run.owner = owner;
        SendDlgItemMessage(dialog, copies_edit, EM_SETSEL, 0, MAKELONG(0, INT16_MAX));
        SetFocus(GetDlgItem(dialog, copies_edit));
        return;
    }
    for_all_boxes([&](const OptionBox& box) {
        SYS_PROFILE_SET_STRING(
            &state.run.context, "Library", box.key, IsDlgButtonChecked(dialog, box.id) == BST_CHECKED ? "1" : "0");
    });
    state.copies = *copies;
    EndDialog(dialog, IDOK);
}

LRESULT PL_UTILPRTBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLPRINTOPTIONS", lParam);
        on_init(dialog, *from_lparam<OptionsState>(lParam));
        return false;
    }
    auto* state = from_lparam<OptionsState>(GetProp(dialog, "PLPRINTOPTIONS"));
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        on_ok(dialog, *state);
        return true;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case copies_edit:
        if (HIWORD(lParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(dialog, IDOK), !GetDlgItemText(dialog, copies_edit).empty());
        return true;
    case help_button:
        KV_HelpForDialog(&state->run.context, pl_painter_module(), pl_text_help_print_options);
        return true;
    default:
        return false;
    }
}

bool is_other_application(const SysPainterContext& context, const PlChosenEntry& chosen)
{
    if (chosen.entry.kind != PlTreeKind::application)
        return false;
    const auto& application = context.application;
    return !application || lstrcmpi(application->name, chosen.entry.name) != 0
        || lstrcmpi(application->library, chosen.library) != 0;
}

} // namespace

bool pl_print_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    if (entries.empty())
        return false;
    for (const PlChosenEntry& chosen : entries)
        if (is_other_application(run.context, chosen)) {
            pl_message(run, pl_text_only_current_application, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    OptionsState state{run};
    const DialogTemplate dialog = options_template();
    if (pl_dialog_box_param(dialog, run.owner, PL_UTILPRTBOXPROC, to_lparam(&state)) != IDOK)
        return false;
    InvalidateRect(run.owner, nullptr, true);
    const WaitCursor waiting;
    std::vector<PwReportEntry> list;
    for (const PlChosenEntry& chosen : entries)
        list.push_back({chosen.library, pl_source_entry_of(chosen.entry.name, chosen.entry.kind)});
    return SYS_OPEN_PAINTER(run.context, "PW_PRINT", run.context.frame, state.copies, 0, &list) != HWND{};
}

} // namespace kv
