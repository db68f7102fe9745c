/*
 * Edits the general style of a design and rewrites its measures when the units change. The dialog
 * collects units, timer, colour and pointer in its own fields, and dav_gridform_style_dialog
 * copies them to the model once OK is confirmed. New units go through dav_set_units, where
 * UnitsChange passes the measures one by one through in_units. That conversion needs the old
 * units, so model.units is replaced only after it.
 */
#include "painters/gridform/objects/style_dialog.h"

#include "frame/application/application.h"
#include "frame/context.h"
#include "gf/definition/instance.h"
#include "gf/window/units.h"
#include "painters/kit/lists.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/owner_draw.h"

#include <charconv>

namespace kv {
namespace {

enum Control {
    id_korvane = 110,
    id_inch = 111,
    id_centimeter = 112,
    id_timer = 113,
    id_pixels = 114,
    id_color = 115,
    id_pointer = 116,
    id_help = 117,
};

// Pairs each radio button with the code kept in the model. on_init and on_ok both go through this
// table, so the button shown and the code stored cannot drift apart.
constexpr std::pair<int, std::int16_t> unit_buttons[] = {
    {id_korvane, 0}, {id_pixels, 1}, {id_inch, 2}, {id_centimeter, 3}};
constexpr std::string_view help_keyword = "specify report object style";
constexpr std::uint32_t custom_bit = 0x01000000;

// The whole text must be a number that fits 32 bits. Empty text, "12a", "-1", a leading space and
// 4294967296 all give nothing, since from_chars skips no spaces and takes no minus sign for an
// unsigned type.
std::optional<std::uint32_t> unsigned_number(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

class StyleDialog final : public PainterDialog {
public:
    StyleDialog(const DavGridformModel& model, const DavDialogEnvironment& where)
        : units(model.units)
        , timer(static_cast<std::uint32_t>(model.timer_interval) & 0xFFFF)
        , color(static_cast<std::uint32_t>(model.color) & ~custom_bit)
        , pointer(model.pointer)
        , where_(where)
    {
    }

    static DialogTemplate layout(std::string_view title_word)
    {
        using namespace dlg;
        const DialogItem units = group("Units",
            column({radio(id_korvane, "&Korvane"), radio(id_pixels, "Pi&xels"), radio(id_inch, "1/1000 &Inch"),
                radio(id_centimeter, "1/1000 &Centimeter")}));
        const DialogItem settings = grid({{label("&Timer Interval:"), edit(id_timer).width(8)},
            {label("Back&ground Color:"), drop_list(id_color).with(CBS_OWNERDRAWFIXED).lines(10).width(28)}});
        return {std::string(title_word) + " Style",
            with_buttons(row({units, column({settings, button(id_pointer, "P&ointer...")})}),
                {ok(), cancel(), button(id_help, "&Help")})};
    }

    // These fields carry the values in and out. Units, timer and colour change in on_ok alone,
    // while the pointer changes as soon as one is chosen; the caller must therefore read them only
    // when run answers 1.
    std::int16_t units;
    std::uint32_t timer;
    std::uint32_t color;
    std::string pointer;

private:
    void on_init() override
    {
        // A code outside the table leaves all the buttons unchecked, and on_ok then keeps the
        // units as they were.
        for (const auto& [id, code] : unit_buttons)
            set_checked(id, code == units);
        set_text(id_timer, std::to_string(timer));
        KVC_INITCOLORCOMBO(where_.environment, item(id_color), color, false);
        focus_dialog_item(window(), id_timer);
    }

    void on_command(int id, int code) override
    {
        // OK is available just while the interval reads as a number, and is set again at each
        // change of the text.
        if (id == id_timer && code == EN_CHANGE)
            enable(IDOK, unsigned_number(text_of(id_timer)).has_value());
        else if (id == id_pointer)
            choose_pointer();
        else if (id == id_help)
            dav_help_for_dialog(where_.environment, window(), help_keyword);
    }

    void choose_pointer()
    {
        auto* environment = const_cast<SysPainterContext*>(where_.environment);
        if (!environment)
            return;
        // An empty pointer is passed as no choice at all. When the picker answers nothing, the
        // earlier pointer stays.
        const std::optional<std::string> chosen = PA_ICONCURSORDLG(*environment, window(), PaPictureMode::pointer,
            pointer.empty() ? std::nullopt : std::optional<std::string_view>(pointer), true);
        if (chosen)
            pointer = *chosen;
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // The colour list is owner-drawn, so Windows asks the dialog for its item height and
        // drawing. For a fixed-height list the height is asked for while the controls are being
        // created, before on_init, so this branch must not depend on anything set there.
        if (message == WM_MEASUREITEM)
            return KVC_MEASURECOLORCOMBO(window(), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)), 1;
        if (message == WM_DRAWITEM) {
            KVC_DRAWCOLORCOMBO(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return 1;
        }
        return PainterDialog::on_message(message, wParam, lParam);
    }

    bool on_ok() override
    {
        const std::optional<std::uint32_t> typed = unsigned_number(text_of(id_timer));
        if (!typed)
            return false;
        timer = *typed & 0xFFFF;
        for (const auto& [id, code] : unit_buttons)
            if (checked(id))
                units = code;
        // With no item selected the colour keeps its earlier value. Otherwise the item's data
        // holds the listed colour, which dav_listed_color turns into the form that is stored.
        const LRESULT selected = SendDlgItemMessage(window(), id_color, CB_GETCURSEL);
        if (selected != CB_ERR)
            color = dav_listed_color(
                static_cast<std::uint32_t>(SendDlgItemMessage(window(), id_color, CB_GETITEMDATA, selected)));
        return true;
    }

    const DavDialogEnvironment& where_;
};

enum class Axis : bool { down, across };

// Units in an inch at the fixed 96 dpi: a pixel is four of the system font's units across and down.
constexpr std::int64_t units_per_inch(std::int16_t units)
{
    switch (units) {
    case 1:
        return 96;
    case 2:
        return 1000;
    case 3:
        return 2540;
    default:
        return 384;
    }
}

// C++ division cuts towards zero, but rounding here must go down for negative measures too: -7 by
// 2 gives -((7 + 1) / 2) = -4, not -3. The divisor must be positive.
std::int64_t floor_divided(std::int64_t value, std::int64_t by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// Where the engine draws a measure on the screen at full size.
std::int64_t drawn_pixels(std::int64_t value, std::int16_t units, Axis axis)
{
    // The instance serves only to hand the units to the engine's own conversion, so the pixels
    // found here follow the engine's rounding.
    GfInstance probe;
    probe.units = static_cast<GfUnits>(units);
    return axis == Axis::across ? gf_units_to_pixels_x(probe, value) : gf_units_to_pixels_y(probe, value);
}

// A measure in other units: the nearest value to its exact length (a half goes down, as the engine rounds), so
// that a change to finer units and back gives the very number again. Where the engine would then draw it a pixel
// away from where it was, the nearest value that it draws in the same place is taken instead.
std::int32_t in_units(std::int32_t value, std::int16_t from, std::int16_t to, Axis axis)
{
    const std::int64_t to_inch = units_per_inch(to), from_inch = units_per_inch(from);
    // Doubling both sides lets the half be handled in whole numbers. Ten pixels to thousandths of
    // an inch give (20000 + 95) / 192 = 104, for an exact 104.17. Six system units to pixels,
    // exactly 1.5, give (1152 + 383) / 768 = 1, the half going down.
    std::int64_t converted = floor_divided(2 * value * to_inch + from_inch - 1, 2 * from_inch);
    const std::int64_t pixels = drawn_pixels(value, from, axis);
    // The search walks up when the converted value is drawn short of the old place and down
    // otherwise. The converted value is itself the first candidate, so one that already fits is
    // kept.
    const std::int64_t step = drawn_pixels(converted, to, axis) < pixels ? 1 : -1;
    // The limit is a little over one pixel's worth of the new units: for thousandths of an inch
    // 1000 / 96 + 1 = 11 steps, for pixels 2.
    for (std::int64_t candidate = converted, tries = 0; tries <= to_inch / 96 + 1; candidate += step, ++tries) {
        const std::int64_t drawn = drawn_pixels(candidate, to, axis);
        if (drawn == pixels) {
            converted = candidate;
            break;
        }
        // The candidate has passed the wanted pixel in the direction of the walk, so going further
        // cannot help and the nearest value stays.
        if ((drawn - pixels) * step > 0)
            break; // none is drawn there
    }
    return static_cast<std::int32_t>(converted);
}

// Everything the design measures is written in its units; a change of units converts each measure, so that
// the design stays where it was on the surface and on paper. An object's edges are converted, not its size,
// so that objects that met on the surface still meet; a pen's width and a font's height are lengths.
class UnitsChange {
public:
    UnitsChange(std::int16_t from, std::int16_t to)
        : from_(from)
        , to_(to)
    {
    }

    // Rewrites the measures in place and leaves model.units alone. Running it twice would convert
    // twice, so dav_set_units is the way in.
    void convert(DavGridformModel& model) const
    {
        DavPrintSettings& print = model.print;
        for (std::int32_t* margin : {&print.margin_left, &print.margin_right})
            *margin = across(*margin);
        for (std::int32_t* margin : {&print.margin_top, &print.margin_bottom})
            *margin = down(*margin);
        for (DavBand* band : {&model.header, &model.detail, &model.summary, &model.footer})
            band->height = down(band->height);
        for (auto& [header, trailer] : model.group_bands)
            header.height = down(header.height), trailer.height = down(trailer.height);
        DavLabelSettings& label = model.label;
        for (std::int32_t* length : {&label.width, &label.columns_spacing, &label.ellipse_width})
            *length = across(*length);
        for (std::int32_t* length : {&label.height, &label.rows_spacing, &label.ellipse_height})
            *length = down(*length);
        for (DavDesignObject& object : model.objects)
            convert(object);
    }

private:
    std::int32_t across(std::int32_t value) const { return in_units(value, from_, to_, Axis::across); }
    std::int32_t down(std::int32_t value) const { return in_units(value, from_, to_, Axis::down); }

    void convert(DavDesignObject& object) const
    {
        // The four numbers of a line are converted separately, with no right or bottom edge worked
        // out from them.
        if (object.kind == DavObjectKind::Line) {
            object.x = across(object.x), object.width = across(object.width);
            object.y = down(object.y), object.height = down(object.height);
        } else {
            // Both far edges must be worked out before x and y are overwritten. From pixels to
            // thousandths of an inch, with no shift for drawing, x 4 and width 4 give edges 42 and
            // 83, so width 41. A neighbour at 8 also lands on 83, whereas a width converted alone
            // would be 42 and overlap it.
            const std::int32_t right = across(object.x + object.width), bottom = down(object.y + object.height);
            object.x = across(object.x), object.width = right - object.x;
            object.y = down(object.y), object.height = bottom - object.y;
        }
        object.ellipse_width = across(object.ellipse_width);
        object.ellipse_height = down(object.ellipse_height);
        object.pen.width = across(object.pen.width);
        if (object.font.height > 0) // a negative height is in points
            object.font.height = down(object.font.height);
        // A crosstab column keeps its width as attribute text, so it is read, converted and
        // written back as text. A width that is absent or does not start with a number stays as it
        // is.
        for (DavCrosstabColumn& column : object.crosstab.entries) {
            const std::optional<std::string> width = dav_attribute(column.cell, "width");
            std::int32_t value = 0;
            if (width && std::from_chars(width->data(), width->data() + width->size(), value).ec == std::errc{})
                dav_set_attribute(column.cell, "width", std::to_string(across(value)));
        }
        object.modified = true;
    }

    std::int16_t from_, to_;
};

} // namespace

std::uint32_t dav_listed_color(std::uint32_t listed)
{
    // The mask covers the top seven bits and leaves out the custom mark, the eighth. So 0x04C0C0C0
    // gives 0x04000000, without the listed value, and 0x010000FF gives 0x000000FF.
    constexpr std::uint32_t system_colors = 0xFE000000;
    return listed & system_colors ? listed & system_colors : listed & ~custom_bit;
}

void dav_set_units(DavGridformModel& model, std::int16_t units)
{
    // Equal units return early, so the design is neither rounded again nor marked as modified.
    if (units == model.units)
        return;
    UnitsChange(model.units, units).convert(model);
    model.units = units;
    model.modified = true;
}

int dav_gridform_style_dialog(DavGridformModel& model, const DavDialogEnvironment& where, std::string_view title_word)
{
    StyleDialog dialog(model, where);
    if (dialog.run(StyleDialog::layout(title_word), where.owner) != 1)
        return 0;
    dav_set_units(model, dialog.units);
    // The stored colour is masked just as the dialog masked it at the start. A custom colour that
    // was left alone therefore compares equal, and the model keeps it with its mark.
    if (dialog.color != (static_cast<std::uint32_t>(model.color) & ~custom_bit))
        model.color = static_cast<std::int32_t>(dialog.color), model.modified = true;
    if (static_cast<std::uint32_t>(model.timer_interval) != dialog.timer)
        model.timer_interval = static_cast<std::int32_t>(dialog.timer), model.modified = true;
    if (model.pointer != dialog.pointer)
        model.pointer = dialog.pointer, model.modified = true;
    // The answer says that OK was confirmed, not that something changed; model.modified is set
    // only by the steps above that found a difference.
    return 1;
}

} // namespace kv
