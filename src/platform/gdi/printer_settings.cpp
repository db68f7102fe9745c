// The printers that there are, and their settings. Each printer's lasting settings are a section of
// WIN.INI, "[kvpdf,NAME]".
#include "platform/gdi/page_layout.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

// Works out a printer's settings from three layers: the defaults of DEVMODE, the values kept in
// WIN.INI, and the fields a caller marks as changed. One table joins each DEVMODE field to its
// flag and profile key, and both ExtDeviceMode, which reads, and DeviceMode, which writes back,
// walk it. A new setting therefore needs only a row there to be merged and stored.
struct Setting {
    uint32_t flag;
    int DEVMODE::* field;
    std::string_view key;
};

constexpr Setting settings[] = {
    {DM_ORIENTATION, &DEVMODE::dmOrientation, "Orientation"},
    {DM_PAPERSIZE, &DEVMODE::dmPaperSize, "PaperSize"},
    {DM_PAPERLENGTH, &DEVMODE::dmPaperLength, "PaperLength"},
    {DM_PAPERWIDTH, &DEVMODE::dmPaperWidth, "PaperWidth"},
    {DM_SCALE, &DEVMODE::dmScale, "Scale"},
    {DM_COPIES, &DEVMODE::dmCopies, "Copies"},
    {DM_DEFAULTSOURCE, &DEVMODE::dmDefaultSource, "Source"},
    {DM_PRINTQUALITY, &DEVMODE::dmPrintQuality, "Quality"},
    {DM_COLOR, &DEVMODE::dmColor, "Color"},
    {DM_DUPLEX, &DEVMODE::dmDuplex, "Duplex"},
};

PrinterSetupDialog setup_dialog = nullptr;

bool is_printer(std::string_view device)
{
    // The PDF printer exists even when WIN.INI does not list it.
    return equals_ignoring_case(device, pdf_printer) || find_profile_string("devices", device, win_ini);
}

std::string section_of(std::string_view device)
{
    return "kvpdf," + std::string(device);
}

} // namespace

std::optional<PrinterName> default_printer()
{
    const std::string line = GetProfileString("windows", "device");
    // The parts are views into `line`, which must outlive them; the result copies them into
    // strings.
    const std::vector<std::string_view> parts = split(line, ',');
    if (parts.size() < 3)
        return std::nullopt;
    return PrinterName{std::string(trim(parts[0])), std::string(trim(parts[1])), std::string(trim(parts[2]))};
}

std::optional<DEVMODE> ExtDeviceMode(HWND owner, std::string_view device, const DEVMODE* changes, bool prompt)
{
    if (!is_printer(device))
        return std::nullopt;
    DEVMODE mode{.dmDeviceName = std::string(device)};
    // A paper size asked for is a stock of paper: the custom length and width that the printer was set to do not
    // apply to it, unless they are asked for too.
    const bool stock_asked = changes && (changes->dmFields & DM_PAPERSIZE);
    for (const Setting& setting : settings) {
        const bool changed = changes && (changes->dmFields & setting.flag);
        const bool custom = setting.flag == DM_PAPERLENGTH || setting.flag == DM_PAPERWIDTH;
        if (changed)
            mode.*setting.field = changes->*setting.field;
        else if (!(custom && stock_asked))
            mode.*setting.field = GetProfileInt(section_of(device), setting.key, mode.*setting.field);
        // Each flag ends up set, whichever layer the value came from.
        mode.dmFields |= setting.flag;
    }
    // The dialog edits `mode` in place. With none installed, a prompt is passed over and the
    // merged settings are returned.
    if (prompt && setup_dialog && !setup_dialog(owner, mode))
        return std::nullopt;
    return mode;
}

void DeviceMode(HWND owner, std::string_view device)
{
    if (const std::optional<DEVMODE> mode = ExtDeviceMode(owner, device, nullptr, true)) {
        // Nothing is written after a cancel or for an unknown device, as there is then no mode.
        for (const Setting& setting : settings)
            WriteProfileString(section_of(device), setting.key, std::to_string((*mode).*setting.field));
    }
}

std::vector<int> DeviceCapabilities(std::string_view device, DeviceCapability which)
{
    if (!is_printer(device))
        return {};
    return which == DC_PAPERS ? paper_codes() : std::vector{DMBIN_AUTO, DMBIN_MANUAL};
}

void set_printer_setup_dialog(PrinterSetupDialog dialog)
{
    setup_dialog = dialog;
}

} // namespace kv
