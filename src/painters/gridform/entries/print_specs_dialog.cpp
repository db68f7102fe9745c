/*
 * Edits a copy of a Gridform's print settings in a dialog and stores it in the model only on OK.
 * The paper and source lists are read from the default printer when the dialog object is built,
 * and combo box positions are translated to printer codes through them. Margins pass through a
 * pair of conversions that turn stored whole numbers into text and back, according to the
 * Gridform's units.
 */
#include "painters/gridform/entries/print_specs_dialog.h"

#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "shared/number_text.h"

#include <cmath>
#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_document = 110,
    id_korvane_units = 111,
    id_centimeters = 112,
    id_inches = 113,
    id_pixels = 114,
    id_left = 115,
    id_top = 116,
    id_right = 117,
    id_bottom = 118,
    id_orientation = 119,
    id_paper = 120,
    id_source = 121,
    id_prompt = 122,
    id_help = 123,
};

constexpr std::size_t document_limit = 31;
constexpr std::string_view help_keyword = "print specifications";
constexpr std::int16_t thousandths_inch = 2, thousandths_cm = 3;
// Indexed by the units value, 0 to 3, which is not the order of the identifiers. The captions in
// the layout follow the same order and must change together with this.
constexpr int margin_boxes[] = {id_korvane_units, id_pixels, id_inches, id_centimeters}; // by units
// Indexed by source code less one: code 1 is "Upper Tray". The two empty names keep "Cassette" at
// code 14.
constexpr std::string_view source_names[] = {"Upper Tray", "Lower Tray", "Middle Tray", "Manual Feed", "Envelope Feed",
    "Manual Envelope Feed", "Auto Select", "Tractor Feed", "Small Format", "Large Format", "Large Capacity", "", "",
    "Cassette"};

bool in_thousandths(std::int16_t units)
{
    return units == thousandths_inch || units == thousandths_cm;
}

// "Default" with code 0 is there even without a printer, so position 0 always exists for the
// callers to fall back on. A code with no known name still gets an entry, such as "Unknown #300"
// for a source, and so stays selectable.
std::vector<DavPrintChoice> choices(DeviceCapability which)
{
    std::vector<DavPrintChoice> list{{"Default", 0}};
    const std::optional<PrinterName> printer = default_printer();
    if (!printer)
        return list;
    for (const int code : DeviceCapabilities(printer->device, which)) {
        std::string name = fmt::format("Unknown #{}", code);
        if (which == DC_PAPERS) {
            if (const Paper* paper = find_paper(code))
                name = std::string(paper->name);
        } else if (code >= 1 && code <= static_cast<int>(std::size(source_names))) {
            name = std::string(source_names[code - 1]);
        }
        list.push_back({std::move(name), code});
    }
    return list;
}

// The settings member starts as a copy of the model's and is public so that the caller can fetch
// it after OK. The environment is held by reference and has to outlive the dialog.
class PrintSpecsDialog final : public PainterDialog {
public:
    PrintSpecsDialog(const DavGridformModel& model, const DavDialogEnvironment& where)
        : settings(model.print)
        , units_(model.units)
        , where_(where)
        , papers_(dav_paper_choices())
        , sources_(dav_source_choices())
    {
    }

    // Only the margin box of the Gridform's units is there.
    static DialogTemplate layout(std::int16_t units)
    {
        using namespace dlg;
        constexpr std::string_view captions[] = {"Margins in Korvane Units", "Margins in Pixels",
            "Margins in 1/1000's of an Inch", "Margins in 1/1000's of a Centimeter"};
        // Units outside 0 to 3 take the first caption and box, which keeps both array lookups in
        // range.
        const std::size_t kind = units >= 0 && units <= 3 ? static_cast<std::size_t>(units) : 0;
        const DialogItem margins =
            grid({{label("&Left:"), edit(id_left).width(8), label("&Right:"), edit(id_right).width(8)},
                {label("&Top:"), edit(id_top).width(8), label("&Bottom:"), edit(id_bottom).width(8)}});
        const DialogItem fields = grid({{label("&Document Name:"), edit(id_document).width(32)},
            {label("&Orientation:"), drop_list(id_orientation).width(16).lines(4)},
            {label("&Paper Size:"), drop_list(id_paper).width(32).lines(10)},
            {label("Paper &Source:"), drop_list(id_source).width(32).lines(10)}});
        return {"Print Specifications",
            with_buttons(column({fields, group(std::string(captions[kind]), margins).named(margin_boxes[kind]),
                             check(id_prompt, "Prompt before pri&nting")}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    DavPrintSettings settings;

private:
    void add(int id, const std::string& text)
    {
        SendDlgItemMessage(window(), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // A code that the current printer does not list selects position 0, "Default".
    static int position_of(const std::vector<DavPrintChoice>& list, int code)
    {
        for (std::size_t n = 0; n < list.size(); ++n)
            if (list[n].code == code)
                return static_cast<int>(n);
        return 0;
    }

    void on_init() override
    {
        for (const char* text : {"Default", "Portrait", "Landscape"})
            add(id_orientation, text);
        // The stored codes and the list run in opposite order: 1 is Landscape at position 2, and 2
        // is Portrait at position 1. A stored 3 shows as Default with the prompt box checked; OK
        // then stores it as orientation 0 plus the prompt flag.
        const int orientation = settings.orientation == 1 ? 2 : settings.orientation == 2 ? 1 : 0;
        SendDlgItemMessage(window(), id_orientation, CB_SETCURSEL, orientation);
        set_checked(id_prompt, settings.prompt || settings.orientation == 3);
        // Names are added in the order of the vectors because the selected position is later used
        // as an index into them. The combo boxes must therefore not sort.
        for (const DavPrintChoice& paper : papers_)
            add(id_paper, paper.name);
        for (const DavPrintChoice& source : sources_)
            add(id_source, source.name);
        SendDlgItemMessage(window(), id_paper, CB_SETCURSEL, position_of(papers_, settings.paper_size));
        SendDlgItemMessage(window(), id_source, CB_SETCURSEL, position_of(sources_, settings.paper_source));
        SendDlgItemMessage(window(), id_document, EM_LIMITTEXT, document_limit);
        set_text(id_document, settings.document_name);
        const std::string decimal = GetProfileString("intl", "sDecimal", ".");
        const std::pair<int, std::int32_t> margins[] = {{id_left, settings.margin_left},
            {id_right, settings.margin_right}, {id_top, settings.margin_top}, {id_bottom, settings.margin_bottom}};
        for (const auto& [id, margin] : margins) {
            // Six characters are enough to type "12.345". The limit applies to typing, not to the
            // text set by the program on the next line.
            SendDlgItemMessage(window(), id, EM_LIMITTEXT, 6);
            set_text(id, dav_margin_text(margin, units_, decimal));
        }
    }

    void on_command(int id, int) override
    {
        if (id == id_help)
            dav_help_for_dialog(where_.environment, window(), help_keyword);
    }

    // With nothing selected CB_GETCURSEL answers -1, which the range test turns into code 0, the
    // default.
    int chosen(int id, const std::vector<DavPrintChoice>& list) const
    {
        const auto at = static_cast<int>(SendDlgItemMessage(window(), id, CB_GETCURSEL));
        return at >= 0 && at < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(at)].code : 0;
    }

    bool on_ok() override
    {
        const auto orientation = SendDlgItemMessage(window(), id_orientation, CB_GETCURSEL);
        settings.orientation = orientation == 1 ? 2 : orientation == 2 ? 1 : 0;
        settings.prompt = checked(id_prompt);
        // Cut again here because the edit control's limit does not bind a longer name that was set
        // from the stored settings.
        settings.document_name = text_of(id_document).substr(0, document_limit);
        settings.margin_left = dav_margin_value(text_of(id_left), units_);
        settings.margin_right = dav_margin_value(text_of(id_right), units_);
        settings.margin_top = dav_margin_value(text_of(id_top), units_);
        settings.margin_bottom = dav_margin_value(text_of(id_bottom), units_);
        settings.paper_size = chosen(id_paper, papers_);
        settings.paper_source = chosen(id_source, sources_);
        return true;
    }

    std::int16_t units_;
    const DavDialogEnvironment& where_;
    std::vector<DavPrintChoice> papers_, sources_;
};

} // namespace

std::vector<DavPrintChoice> dav_paper_choices()
{
    return choices(DC_PAPERS);
}

std::vector<DavPrintChoice> dav_source_choices()
{
    return choices(DC_BINS);
}

// Thousandths are split into a whole part and three digits padded with zeros, so 1005 becomes
// "1.005" with a point as the decimal sign. Korvane units and pixels are shown as plain integers.
std::string dav_margin_text(std::int32_t margin, std::int16_t units, std::string_view decimal)
{
    if (!in_thousandths(units))
        return std::to_string(margin);
    return fmt::format("{}{}{:03}", margin / 1000, decimal, std::abs(margin % 1000));
}

std::int32_t dav_margin_value(std::string_view text, std::int16_t units)
{
    if (!in_thousandths(units))
        return static_cast<std::int32_t>(leading_integer(SHR_NUM_TEXT_NORMALIZE(text.substr(0, 11))));
    const double thousandths = leading_double(SHR_NUM_TEXT_NORMALIZE(text.substr(0, 11))) * 1000.0;
    // Rounding to a tenth first removes floating-point noise before the cast cuts off the
    // fraction: 1000.9999999 becomes 1001.0 and then 1001. A real fraction is still dropped, as
    // 1234.56 becomes 1234.6 and then 1234.
    const double tenths = std::round(thousandths * 10.0) / 10.0; // halves away from zero
    return static_cast<std::int32_t>(tenths);
}

int dav_print_specs_dialog(DavGridformModel& model, const DavDialogEnvironment& where)
{
    PrintSpecsDialog dialog(model, where);
    if (dialog.run(PrintSpecsDialog::layout(model.units), where.owner) != 1)
        return 0;
    // Reached only after OK, so Cancel leaves the model untouched. OK marks it modified even when
    // no value differs, and the next preview then compiles the current source instead of loading
    // the stored image.
    model.print = dialog.settings;
    model.modified = true;
    return 1;
}

} // namespace kv
