// The printer driver's face to the user: its setup dialog, and the box that tells of a lost document.
// Both are handed down to the drawing layer when the library is loaded.
#include "platform/controls/combo_box.h"
#include "platform/gdi/printer.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include <algorithm>
#include <array>
#include <span>

namespace kv {
namespace {

enum ControlId { id_paper = 100, id_portrait, id_landscape, id_copies, id_scale, id_color, id_sides };

constexpr std::array sides = {DMDUP_SIMPLEX, DMDUP_VERTICAL, DMDUP_HORIZONTAL};
constexpr std::array side_names = {"One-sided", "Two-sided, long edge", "Two-sided, short edge"};

class PrinterSetup final : public DialogHandler {
public:
    explicit PrinterSetup(DEVMODE& mode)
        : mode_(mode)
        , papers_(DeviceCapabilities(mode.dmDeviceName, DC_PAPERS))
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        return {mode_.dmDeviceName + " Setup",
            with_buttons(
                column({
                    grid({{label("&Paper:"), drop_list(id_paper).width(26)}, {label("Si&des:"), drop_list(id_sides)},
                        {label("&Copies:"), edit(id_copies).width(6).fixed()},
                        {label("&Scale (%):"), edit(id_scale).width(6).fixed()}}),
                    group("Orientation", row({radio(id_portrait, "Po&rtrait"), radio(id_landscape, "&Landscape")})),
                    check(id_color, "Print in C&olor"),
                }),
                {ok(), cancel()})};
    }

private:
    void on_init() override
    {
        for (int code : papers_)
            combo_add(item(id_paper), find_paper(code)->name);
        for (const char* name : side_names)
            combo_add(item(id_sides), name);
        choose(id_paper, papers_, mode_.dmPaperSize);
        choose(id_sides, sides, mode_.dmDuplex);
        SetDlgItemInt(window(), id_copies, mode_.dmCopies);
        SetDlgItemInt(window(), id_scale, mode_.dmScale);
        CheckRadioButton(window(), id_portrait, id_landscape,
            mode_.dmOrientation == DMORIENT_LANDSCAPE ? id_landscape : id_portrait);
        CheckDlgButton(window(), id_color, mode_.dmColor != DMCOLOR_MONOCHROME);

        const bool has_sheets = mode_.dmDeviceName != pdf_printer;
        enable_dialog_item(window(), id_sides, has_sheets);
        enable_dialog_item(window(), id_copies, has_sheets);
    }

    bool on_ok() override
    {
        const std::optional<int> copies = number_in(id_copies, "The number of copies", 1, 999);
        const std::optional<int> scale = copies ? number_in(id_scale, "The scale", 10, 1000) : std::nullopt;
        if (!scale)
            return false;
        mode_.dmCopies = *copies;
        mode_.dmScale = *scale;
        mode_.dmPaperSize = chosen(id_paper, papers_);
        mode_.dmDuplex = chosen(id_sides, sides);
        mode_.dmOrientation = IsDlgButtonChecked(window(), id_landscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        mode_.dmColor = IsDlgButtonChecked(window(), id_color) ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
        return true;
    }

    void choose(int id, std::span<const int> codes, int code) const
    {
        const auto found = std::ranges::find(codes, code);
        SendMessage(item(id), CB_SETCURSEL, found == codes.end() ? 0 : found - codes.begin());
    }

    int chosen(int id, std::span<const int> codes) const
    {
        return codes[std::max<LRESULT>(0, SendMessage(item(id), CB_GETCURSEL))];
    }

    std::optional<int> number_in(int id, const std::string& what, int least, int most) const
    {
        const std::optional<int> number = GetDlgItemInt(window(), id);
        if (number && *number >= least && *number <= most)
            return number;
        MessageBox(window(), what + " must be from " + std::to_string(least) + " to " + std::to_string(most) + ".",
            GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION);
        focus_dialog_item(window(), id);
        return std::nullopt;
    }

    DEVMODE& mode_;
    std::vector<int> papers_;
};

bool run_printer_setup(HWND owner, DEVMODE& mode)
{
    PrinterSetup dialog(mode);
    return dialog.run(dialog.layout(), owner) > 0;
}

void show_print_failure(std::string_view message)
{
    MessageBox(GetActiveWindow(), message, "Print", MB_OK | MB_ICONSTOP);
}

[[maybe_unused]] const bool registered = [] {
    set_printer_setup_dialog(run_printer_setup);
    set_print_failure_reporter(show_print_failure);
    return true;
}();

} // namespace
} // namespace kv
