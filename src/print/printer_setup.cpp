// The dialog that chooses the default printer. WIN.INI is the only record of the choice.
#include "platform/controls/list_box.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "print/print.h"

namespace kv {
namespace {

// Lists the installed printers in a dialog and writes the chosen one back to the profile as the
// default. Opening the dialog reads the devices section into a vector, which is attached to the
// dialog window and shown line by line. A list index is therefore also an index into that vector,
// and the list must keep the order in which lines were added. OK writes the selected entry, while
// the setup button opens the driver's settings and leaves the dialog open.
constexpr int printer_list = 100;
constexpr int setup_button = 101;

constexpr std::string_view devices_section = "devices";
constexpr std::string_view windows_section = "windows";
constexpr std::string_view device_key = "device";

enum PrintString : int { setup_title = 100, printer_label, setup_button_label, on_port };
constexpr StringResource print_strings[] = {
    {setup_title, "Printer Setup"},
    {printer_label, "&Printer:"},
    {setup_button_label, "&Setup..."},
    {on_port, " on "},
};

std::string print_string(PrintString id)
{
    // The strings are registered once, at the first call, and the module is kept for later ones.
    static const HINSTANCE module = register_module("kvprt030", print_strings);
    return LoadString(module, id);
}

// One line of the list. The port is absent when the profile entry names only a driver, and may
// hold several ports joined by commas.
struct PrinterChoice {
    std::string device;
    std::string driver;
    std::optional<std::string> port;

    std::string list_line() const { return port ? device + print_string(on_port) + *port : device; }
    // The form in which the profile stores the default printer: device, driver and port separated
    // by commas, without the port if there is none.
    std::string device_line() const { return device + ',' + driver + (port ? ',' + *port : ""); }
};

using PrinterChoices = std::vector<PrinterChoice>;

// A device's first port has a line of its own, and the others share a second one.
PrinterChoices installed_printers()
{
    PrinterChoices choices;
    for (const std::string& device : profile_keys(devices_section)) {
        const std::string entry = GetProfileString(devices_section, device);
        const std::vector<std::string_view> parts = split(entry, ',');
        const std::string driver{parts[0]};
        if (parts.size() == 1)
            choices.push_back({device, driver, std::nullopt});
        else
            choices.push_back({device, driver, std::string{parts[1]}});
        // An entry "DRV,A:,B:,C:" gives one choice with "A:" and one with "B:,C:". The parts are
        // views into entry, so the distance between the pointers is where the third part starts,
        // and the rest keeps its commas.
        if (parts.size() > 2)
            choices.push_back({device, driver, entry.substr(parts[2].data() - entry.data())});
    }
    return choices;
}

void select_current_printer(HWND dialog)
{
    const std::string current = GetProfileString(windows_section, device_key);
    const std::size_t comma = current.find(',');
    // An unset or malformed default has no comma, and then no line is selected.
    if (comma == std::string::npos)
        return;
    const std::string device = current.substr(0, comma);
    // The search starts at the top and compares beginnings, so the device name alone finds its
    // first line, whatever port follows.
    SendDlgItemMessage(dialog, printer_list, LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(device.c_str()));
}

void fill_list(HWND dialog)
{
    const auto choices = std::make_shared<PrinterChoices>(installed_printers());
    // The window record shares ownership of the choices, so they outlast this function for
    // selected_printer to read.
    set_window_record(dialog, choices);
    for (const PrinterChoice& choice : *choices)
        list_add(GetDlgItem(dialog, printer_list), choice.list_line());
    select_current_printer(dialog);
}

std::optional<PrinterChoice> selected_printer(HWND dialog)
{
    const LRESULT line = SendDlgItemMessage(dialog, printer_list, LB_GETCURSEL);
    // The list box answers LB_ERR when no line is selected, and callers then do nothing with the
    // printer.
    if (line == LB_ERR)
        return std::nullopt;
    return window_record<PrinterChoices>(dialog)->at(line);
}

bool on_command(HWND dialog, int id)
{
    switch (id) {
    case IDOK:
        // OK without a selection still closes the dialog but leaves the stored default alone.
        if (const auto printer = selected_printer(dialog))
            WriteProfileString(windows_section, device_key, printer->device_line());
        EndDialog(dialog, 1);
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case setup_button:
        if (const auto printer = selected_printer(dialog))
            DeviceMode(dialog, printer->device);
        return true;
    }
    return false;
}

} // namespace

// Fills the list before the dialog appears; true there lets the dialog manager set the initial
// focus. Other messages count as handled only if they are commands that on_command knows.
LRESULT PRP_PRTSETDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        fill_list(dialog);
        return true;
    }
    return message == WM_COMMAND && on_command(dialog, wParam);
}

int PRP_PRINTERSETUP(HWND owner_window)
{
    using namespace dlg;
    const DialogItem printers = list(printer_list).width(40).lines(8).with(LBS_DISABLENOSCROLL);
    const DialogTemplate dialog{print_string(setup_title),
        with_buttons(captioned(print_string(printer_label), printers),
            {ok(), cancel(), button(setup_button, print_string(setup_button_label))})};
    // The dialog's result is not needed, because on_command has already stored the choice.
    DialogBoxIndirectParam(dialog, owner_window, PRP_PRTSETDLGPROC);
    return 0;
}

} // namespace kv
