// The Label specification and N-Up rows dialogs. The presets file lists its labels as the keys of section
// "labels", each with a section of its own; a label sheet holds at most a few dozen, so reading a section
// whenever the choice changes costs nothing worth keeping.
#include "painters/gridform/source/label_dialogs.h"

#include "frame/services.h"
#include "painters/gridform/objects/style_dialog.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/profile.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <cmath>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view presets_section = "labels";
// Six characters hold the longest accepted length exactly: 32000 thousandths are shown as
// "32.000".
constexpr int length_field_limit = 6;
constexpr int longest_length = 32000;

enum LabelControl {
    id_across = 160,
    id_down,
    id_height,
    id_width,
    id_left_to_right,
    id_top_to_bottom,
    id_left,
    id_right,
    id_top,
    id_bottom,
    id_label_help,
    id_presets,
    id_continuous,
    id_sheet,
    id_column_spacing,
    id_row_spacing,
};

// Ties an edit control to the member it shows, so that limiting, showing and reading the lengths
// are loops over one table.
struct LengthField {
    int id;
    int DavLabelValues::* value;
};

// A length added here is limited, shown and read without further code, but it also needs a control
// in the layout, a key in dav_label_preset and its transfer in dav_change_label.
constexpr LengthField length_fields[] = {{id_column_spacing, &DavLabelValues::column_spacing},
    {id_row_spacing, &DavLabelValues::row_spacing}, {id_top, &DavLabelValues::top}, {id_left, &DavLabelValues::left},
    {id_right, &DavLabelValues::right}, {id_bottom, &DavLabelValues::bottom}, {id_height, &DavLabelValues::height},
    {id_width, &DavLabelValues::width}};

// "round(100,50)": the ellipse's height after the parenthesis, its width after the comma.
void read_shape(std::string_view text, DavLabelValues& values)
{
    // The whole-word comparisons ignore case and surrounding blanks; the numbers are later read
    // from the text as given.
    std::string word = ascii_lower(text);
    SHR_STR_TRIM(word);
    // Cleared first, so an oval or a rectangle does not keep sizes from an earlier shape.
    values.ellipse_height = values.ellipse_width = 0;
    if (word == "oval" || word == "ellipse") {
        // The dialog counts shapes from 1: oval 1, rectangle 2, round rectangle 3. Less one, that
        // is the index into shape_codes.
        values.shape = 1;
        return;
    }
    if (word == "rectangle") {
        values.shape = 2;
        return;
    }
    // Any text other than the words above is taken as a round rectangle. A missing parenthesis or
    // comma leaves the matching size at 0.
    values.shape = 3;
    if (const std::size_t open = text.find('('); open != std::string_view::npos)
        values.ellipse_height = static_cast<int>(leading_integer(text.substr(open + 1)));
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos)
        values.ellipse_width = static_cast<int>(leading_integer(text.substr(comma + 1)));
}

// Edits label values through a reference. Choosing a preset writes the shape, ellipse sizes and
// units into them at once, before OK, so the caller has to pass a copy that it can throw away, as
// dav_label_dialog does.
class LabelDialog final : public PainterDialog {
public:
    LabelDialog(const SysPainterContext* environment, DavLabelValues& values, bool with_values)
        : environment_(environment)
        , values_(values)
        , with_values_(with_values)
        , file_(dav_label_presets_file())
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto length = [](int id) { return edit(id).width(7); };
        // The preset list sorts itself, so its order can differ from that of the file. Entries are
        // therefore looked up by their text and never by their position in the file.
        const DialogItem content = column({
            grid({{label("&Predefined Label:"), drop_list(id_presets).with(CBS_SORT).width(30).lines(10)}}),
            row({
                group("Paper", column({radio(id_continuous, "Co&ntinuous Feed"), radio(id_sheet, "&Sheet Feed")})),
                group("Arrangement",
                    column({radio(id_left_to_right, "&Left to Right"), radio(id_top_to_bottom, "T&op To Bottom")})),
            }),
            row({
                group("Labels",
                    grid({{label("&Across:"), edit(id_across).width(5)},
                        {label("Space &Between Columns:"), length(id_column_spacing)},
                        {label("Do&wn:"), edit(id_down).width(5)},
                        {label("Space Between &Rows:"), length(id_row_spacing)}, {label("H&eight:"), length(id_height)},
                        {label("Wi&dth:"), length(id_width)}})),
                group("Margins",
                    grid({{label("&Top:"), length(id_top)}, {label("Le&ft:"), length(id_left)},
                        {label("R&ight:"), length(id_right)}, {label("Botto&m:"), length(id_bottom)}})),
            }),
        });
        return {
            "Specify Label Specifications", with_buttons(content, {ok(), cancel(), button(id_label_help, "&Help")})};
    }

private:
    void on_init() override
    {
        for (const LengthField& field : length_fields)
            SendDlgItemMessage(window(), field.id, EM_LIMITTEXT, length_field_limit);
        const std::vector<std::string> names = profile_keys(presets_section, file_);
        // A negative answer means that the list box has an error or is out of space, so adding
        // more is given up.
        for (const std::string& name : names)
            if (SendDlgItemMessage(window(), id_presets, CB_ADDSTRING, 0, to_lparam(name.c_str())) < 0)
                break;
        // The file's first label is the starting choice. When values were given, their own name is
        // selected next, and a name that the file lacks leaves this choice in place.
        if (!names.empty())
            select_preset(names.front());
        if (with_values_) {
            select_preset(values_.name);
            // Selecting by message sends no CBN_SELCHANGE, so the fields are not filled from the
            // preset and must be shown here.
            show(values_);
        } else {
            // The first preset supplies the starting values. With no preset in the file, the
            // values that the caller passed in are shown instead.
            if (!names.empty())
                values_ = dav_label_preset(file_, names.front());
            // Presets do not carry an arrangement, so it is set here.
            values_.left_to_right = true;
            show(values_);
        }
    }

    void select_preset(const std::string& name)
    {
        // Starting at -1 searches the list from its top. The match covers the whole text but
        // ignores case.
        const LRESULT found =
            SendDlgItemMessage(window(), id_presets, CB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(name.c_str()));
        if (found >= 0)
            SendDlgItemMessage(window(), id_presets, CB_SETCURSEL, static_cast<WPARAM>(found));
    }

    void show(const DavLabelValues& values)
    {
        set_checked(id_sheet, values.sheet);
        set_checked(id_continuous, !values.sheet);
        set_checked(id_left_to_right, values.left_to_right);
        set_checked(id_top_to_bottom, !values.left_to_right);
        show_counts_and_lengths(values);
    }

    void show_counts_and_lengths(const DavLabelValues& values)
    {
        set_text(id_across, std::to_string(values.across));
        set_text(id_down, std::to_string(values.down));
        for (const LengthField& field : length_fields)
            set_text(field.id, dav_label_length_text(values.*field.value));
    }

    void on_command(int id, int code) override
    {
        if (id == id_presets && code == CBN_SELCHANGE) {
            const DavLabelValues preset = dav_label_preset(file_, GetDlgItemText(window(), id_presets));
            // The paper, counts and lengths follow the preset, while the arrangement stays as the
            // user set it, since a preset has no say in it. That is why show is not called here.
            set_checked(id_sheet, preset.sheet);
            set_checked(id_continuous, !preset.sheet);
            show_counts_and_lengths(preset);
            // These four have no controls to hold them, so they go straight into the values and
            // on_ok picks them up from there.
            values_.shape = preset.shape;
            values_.ellipse_height = preset.ellipse_height;
            values_.ellipse_width = preset.ellipse_width;
            values_.units = preset.units;
        } else if (id == id_label_help) {
            dav_help_for_dialog(environment_, window(), "report label specification");
        }
    }

    // Gives nothing for text that is not an integer, for 0, and for numbers beyond a signed 16-bit
    // integer: 32767 passes, 32768 does not.
    std::optional<int> count(int id) const
    {
        const std::optional<std::int64_t> number = parse_integer(text_of(id));
        if (!number || *number == 0 || *number < -32768 || *number > 32767)
            return std::nullopt;
        return static_cast<int>(*number);
    }

    bool on_ok() override
    {
        // Begins as a copy of the values, which brings along the shape, ellipse sizes and units
        // that no control shows.
        DavLabelValues read = values_;
        read.sheet = !checked(id_continuous);
        read.left_to_right = checked(id_left_to_right);
        const std::optional<int> across = count(id_across), down = count(id_down);
        for (const LengthField& field : length_fields)
            read.*field.value = dav_label_length(text_of(field.id));
        // Text that cannot be read as a length comes back as 0, so this test also catches a
        // mistyped height or width. Spacings and margins may be 0, and a mistyped one becomes 0
        // without a beep.
        if (!across || !down || read.height == 0 || read.width == 0) {
            MessageBeep();
            return false;
        }
        read.across = *across;
        read.down = *down;
        read.name = GetDlgItemText(window(), id_presets);
        // Stored in one step after the checks, so a refused OK leaves the values as they were.
        values_ = std::move(read);
        return true;
    }

    const SysPainterContext* environment_;
    DavLabelValues& values_;
    bool with_values_;
    std::string file_;
};

enum NupControl { id_rows = 110, id_nup_help };

// Asks for the number of rows per detail. The caller reads the rows member after run has returned
// 1.
class NupDialog final : public PainterDialog {
public:
    NupDialog(const SysPainterContext* environment, int rows)
        : rows(std::max(rows, 2))
        , environment_(environment)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Specify Rows in Detail",
            with_buttons(grid({{label("&Rows per Detail:"), edit(id_rows).width(6)}}),
                {ok(), cancel(), button(id_nup_help, "&Help")})};
    }

    int rows;

private:
    void on_init() override { set_text(id_rows, std::to_string(rows)); }

    void on_command(int id, int) override
    {
        if (id == id_nup_help)
            dav_help_for_dialog(environment_, window(), "report n-up definition");
    }

    bool on_ok() override
    {
        const std::optional<std::int64_t> typed = parse_integer(text_of(id_rows));
        // Accepts 2 to 32767. Anything else puts 2 in the field and keeps the dialog open, with
        // the rows member unchanged until a valid OK.
        if (!typed || *typed <= 1 || *typed > 32767) {
            set_text(id_rows, "2");
            MessageBeep();
            return false;
        }
        rows = static_cast<int>(*typed);
        return true;
    }

    const SysPainterContext* environment_;
};

constexpr std::int32_t shape_codes[] = {3, 5, 6}; // the definition's codes for oval, rectangle, round rectangle

// The way back from shape_codes: 3 gives 1, 5 gives 2, and 6 or any other code gives 3.
int dialog_shape(std::int32_t code)
{
    return code == 3 ? 1 : code == 5 ? 2 : 3;
}

} // namespace

std::string dav_label_presets_file()
{
    return SYS_GET_HOME_PATH("kvlab030.ini");
}

// Every number has a fallback, so a name without a section still gives a usable label: one across,
// one down, 1000 by 1000 thousandths, on sheets and without margins.
DavLabelValues dav_label_preset(std::string_view file, std::string_view name)
{
    const auto number = [&](std::string_view key, int fallback) {
        return GetPrivateProfileInt(name, key, fallback, file);
    };
    DavLabelValues values;
    values.name = std::string(name);
    values.sheet = number("sheet", 1) != 0;
    values.across = number("columns", 1);
    values.column_spacing = number("columns.spacing", 1);
    values.down = number("rows", 1);
    values.row_spacing = number("rows.spacing", 1);
    values.top = number("top_margin", 0);
    values.left = number("left_margin", 0);
    values.right = number("right_margin", 0);
    values.bottom = number("bottom_margin", 0);
    values.height = number("height", 1000);
    values.width = number("width", 1000);
    // The shape text is cut to 100 characters before it is parsed.
    read_shape(GetPrivateProfileString(name, "shape", "", file).substr(0, 100), values);
    const int units = number("units", 2);
    // A preset can choose between units 2 and 3; any number other than 3 counts as 2.
    values.units = units == 3 ? 3 : 2;
    return values;
}

std::string dav_label_length_text(int thousandths)
{
    // The decimal separator follows the user's regional setting, with a point when none is set.
    // The fraction is padded to three digits, so 1250 gives "1.250" and 5 gives "0.005" with a
    // point.
    const std::string separator = GetProfileString("intl", "sDecimal", ".");
    return fmt::format("{}{}{:03}", thousandths / 1000, separator, std::abs(thousandths % 1000));
}

int dav_label_length(std::string_view text)
{
    const std::optional<double> number = parse_double(SHR_NUM_TEXT_NORMALIZE(text));
    if (!number)
        return 0;
    // Rounds to a tenth of a thousandth before the cast below cuts off the rest. A product that
    // falls just short, such as 1000.9999999, becomes 1001 and is not cut to 1000, while "1.2345"
    // becomes 1234.5 and is stored as 1234.
    const double rounded = std::floor(*number * 1000 * 10 + 0.5) / 10;
    // Out of range gives 0, the same as text that is no number, so callers cannot tell the two
    // from a typed 0. 32.000 is still accepted and 32.001 is not.
    if (rounded < 0 || rounded > longest_length)
        return 0;
    return static_cast<int>(rounded);
}

bool dav_label_dialog(HWND owner, const SysPainterContext* environment, DavLabelValues& values, bool with_values)
{
    // The copy is needed because choosing a preset changes the values before OK; cancelling drops
    // it and leaves the caller's values alone.
    DavLabelValues working = values;
    LabelDialog dialog(environment, working, with_values);
    if (dialog.run(LabelDialog::layout(), owner) != 1)
        return false;
    values = std::move(working);
    return true;
}

int dav_nup_dialog(HWND owner, const SysPainterContext* environment, int initial_rows)
{
    NupDialog dialog(environment, initial_rows);
    // A result of 0 means cancelled; it cannot be mistaken for an answer, because a confirmed
    // number is at least 2.
    return dialog.run(NupDialog::layout(), owner) == 1 ? dialog.rows : 0;
}

bool dav_change_label(DavPainterContext& context)
{
    DavGridformModel& model = context.model;
    const DavLabelSettings& label = model.label;
    // Gathers the values from two places: counts, spacings, size and shape from the label
    // settings, margins from the print settings. The model stores top_down, the opposite of the
    // dialog's left_to_right, so it is negated here and again on the way back.
    DavLabelValues values{.name = label.name,
        .sheet = label.sheet,
        .left_to_right = !label.top_down,
        .units = model.units == 3 ? 3 : 2,
        .across = label.columns,
        .column_spacing = label.columns_spacing,
        .down = label.rows,
        .row_spacing = label.rows_spacing,
        .top = model.print.margin_top,
        .left = model.print.margin_left,
        .right = model.print.margin_right,
        .bottom = model.print.margin_bottom,
        .height = label.height,
        .width = label.width,
        .shape = dialog_shape(label.shape),
        .ellipse_height = label.ellipse_height,
        .ellipse_width = label.ellipse_width};
    if (!dav_label_dialog(context.painter_window, context.environment, values, true))
        return false;
    model.modified = true;
    // The units change before the lengths are written, so the numbers confirmed in the dialog are
    // the ones that remain in the model.
    dav_set_units(model, static_cast<std::int16_t>(values.units));
    DavLabelSettings& changed = model.label;
    changed.name = values.name;
    // The clamp keeps the index within the three codes: shape 2 takes entry 1, which is 5, and a
    // shape of 0 would take entry 0.
    changed.shape = shape_codes[std::clamp(values.shape, 1, 3) - 1];
    model.print.margin_top = values.top;
    model.print.margin_left = values.left;
    model.print.margin_right = values.right;
    model.print.margin_bottom = values.bottom;
    changed.sheet = values.sheet;
    changed.top_down = !values.left_to_right;
    changed.columns = values.across;
    changed.rows = values.down;
    changed.columns_spacing = values.column_spacing;
    changed.rows_spacing = values.row_spacing;
    changed.height = values.height;
    changed.width = values.width;
    changed.ellipse_height = values.ellipse_height;
    changed.ellipse_width = values.ellipse_width;
    // The detail band holds one label.
    model.detail.height = values.height;
    return true;
}

} // namespace kv
