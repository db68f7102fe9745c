// The dialog for one axis. A field that is disabled is not read.
#include "bgraph/dialogs/choices.h"
#include "bgraph/dialogs/graph_dialog.h"
#include "platform/controls/edit.h"
#include "shared/number_text.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kv {

namespace {

namespace id = bgr_control;

// The number of a BgrAxisKind is the index here, so the captions must stand in the order of the
// enumerators: series 0, category 1, value 2. edit_text counts on the same numbers.
constexpr const char* captions[] = {"Series Axis", "Category Axis", "Value Axis"};

// Ties a drop list to the option it edits. The pointer to member lets fill_lists and on_ok walk
// one table, one writing the option to the list and the other reading it back.
struct LineList {
    int control;
    BgrLineStyle BgrAxisOptions::* style;
};

// A line style added here is filled and read without further code, but its list must also be
// placed in axis_template.
constexpr LineList line_lists[] = {
    {id::major_grid, &BgrAxisOptions::majorgridline},
    {id::minor_grid, &BgrAxisOptions::minorgridline},
    {id::drop_lines, &BgrAxisOptions::droplines},
    {id::primary_line, &BgrAxisOptions::primaryline},
    {id::secondary_line, &BgrAxisOptions::secondaryline},
    {id::origin_line, &BgrAxisOptions::originline},
    {id::frame_line, &BgrAxisOptions::frame},
};

// These need nothing more than a numeric axis. Round To, Minimum and Maximum are left out because
// they also depend on the Autoscale box, which enable_controls looks at separately.
constexpr int controls_of_numeric_axes[] = {
    id::autoscale, id::major_divisions, id::minor_divisions, id::minor_ticks, id::minor_grid, id::origin_line};

// The Value list is created disabled and no method of the dialog enables it. It only shows the
// type that fill_lists puts there, and on_ok does not read it.
DialogTemplate axis_template(BgrAxisKind axis)
{
    using namespace dlg;
    const auto lines = [](int control) { return drop_list(control).with(CBS_OWNERDRAWFIXED).width(16); };
    const DialogItem scale = grid({
        {check(id::autoscale, "&Autoscale")},
        {label("&Round To:"), edit(id::round_to)},
        {label("Mi&nimum:"), edit(id::minimum)},
        {label("&Maximum:"), edit(id::maximum)},
        {label("&Scale:"), drop_list(id::scale).width(16)},
        {label("&Value:"), drop_list(id::value_type).disabled()},
    });
    const DialogItem major = grid({
        {label("N&umber:"), edit(id::major_divisions)},
        {label("Tic&ks:"), drop_list(id::major_ticks)},
        {label("&Grid Lines:"), lines(id::major_grid)},
        {label("&Drop Lines:"), lines(id::drop_lines)},
    });
    const DialogItem minor = grid({
        {label("Num&ber:"), edit(id::minor_divisions)},
        {label("Ti&cks:"), drop_list(id::minor_ticks)},
        {label("Gr&id Lines:"), lines(id::minor_grid)},
    });
    const DialogItem styles = grid({
        {label("&Primary:"), lines(id::primary_line)},
        {label("Secondar&y:"), lines(id::secondary_line)},
        {label("&Origin:"), lines(id::origin_line)},
        {label("&Frame:"), lines(id::frame_line)},
        {check(id::shade_back_edge, "Shade Back &Edge")},
    });
    return {captions[static_cast<int>(axis)],
        with_buttons(column({row({label("&Label:"), edit(id::axis_label)}),
                         row({column({group("Scale", scale), group("Minor Divisions", minor)}),
                             column({group("Major Divisions", major), group("Line Styles", styles)})})}),
            {ok(), cancel(), button(id::values_text_button, "&Text..."),
                button(id::label_text_button, "Label Te&xt..."), button(id::axis_help, "&Help")})};
}

// The type decides, not the stacking flag, which a script may set on any graph.
BgrValueType implied_value_type(const BgrGraph& graph)
{
    // A solid bar or column that is not stacked takes the default and is actual; stacked_solid_bar
    // is cumulative. The result also serves fill_lists as an index, so it must have an entry in
    // bgr_value_type_choices.
    switch (graph.graph_type) {
    case BgrGraphType::stacked_bar:
    case BgrGraphType::stacked_solid_bar:
    case BgrGraphType::stacked_column:
    case BgrGraphType::stacked_solid_column:
        return BgrValueType::cumulative;
    case BgrGraphType::pie:
    case BgrGraphType::pie_3d:
        return BgrValueType::percentage;
    default:
        return BgrValueType::actual;
    }
}

// The fields show numbers as the user writes them. An empty one is 0.
std::optional<double> bgr_parse_number(std::string_view text)
{
    if (text.empty())
        return 0;
    // The text is checked before it is normalized and parsed. Text that is no number gives
    // nullopt, which read_field tells apart from the 0 of an empty field.
    const auto number = SHR_STR_IS_NUMBER(text) ? parse_double(SHR_NUM_TEXT_NORMALIZE(text)) : std::nullopt;
    // An infinite result or a NaN counts as no number, so neither can get into the range of an
    // axis.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

// Edits one axis, the one named by the request, in a working copy of the graph. on_init shows the
// axis, on_edited stores fields as they change, and on_ok reads the fields again before it passes
// the axis on to the request's graph.
class AxisDialog final : public BgrDialog {
public:
    explicit AxisDialog(const BgrDialogRequest& request)
        : BgrDialog(request, id::axis_help, bgr_help_axis)
    {
    }

private:
    // Refers into the working copy, so it may be used only after make_working_copy. The reference
    // is not const, which is how const methods such as read_field can still change the axis.
    BgrAxis& axis() const { return copy().axis(request().axis); }

    void on_init() override
    {
        make_working_copy();
        const BgrAxis& shown = axis();
        SetDlgItemText(window(), id::axis_label, shown.label.text);
        CheckDlgButton(window(), id::autoscale, shown.autoscale);
        CheckDlgButton(window(), id::shade_back_edge, shown.shadebackedge);
        show_number(id::round_to, shown.roundto);
        show_number(id::minimum, shown.minval);
        show_number(id::maximum, shown.maxval);
        SetDlgItemInt(window(), id::major_divisions, shown.majordivs);
        SetDlgItemInt(window(), id::minor_divisions, shown.minordivs);
        fill_lists();
        enable_controls();
    }

    void show_number(int control, double number) const
    {
        SetDlgItemText(window(), control, SHR_FMT_NUMBER(DisplayFormat{}, number).text);
    }

    void fill_lists() const
    {
        const BgrAxis& shown = axis();
        // A pie is offered only the first entry, Linear. If its axis holds another scale type,
        // nothing is selected and read_choice later keeps the stored type.
        const std::span scales(bgr_scale_choices, copy().family == BgrFamily::pie ? 1 : std::size(bgr_scale_choices));
        // The list gets the single entry that suits the graph type, found by using the
        // enumerator's number as an index; bgr_value_type_choices must therefore keep the order of
        // the enumerators. If the axis stores a different type, the list has no selection.
        const std::span value_types(&bgr_value_type_choices[static_cast<int>(implied_value_type(copy()))], 1);
        bgr_fill_list(item(id::scale), scales, shown.scaletype);
        bgr_fill_list(item(id::value_type), value_types, shown.valuetype);
        bgr_fill_list(item(id::major_ticks), bgr_tick_choices, shown.majortic);
        bgr_fill_list(item(id::minor_ticks), bgr_tick_choices, shown.minortic);
        for (const LineList& list : line_lists)
            bgr_control_kit()->init_line_style_combo(item(list.control), shown.*list.style);
    }

    // Besides guiding the user, this decides what is checked: read_field passes over a disabled
    // field. It must run again whenever autoscale changes.
    void enable_controls() const
    {
        const BgrGraph& graph = copy();
        // On a scatter graph the category axis carries numbers too, so there it gets the same
        // fields as the value axis.
        const bool is_numeric = axis().kind == BgrAxisKind::value || graph.family == BgrFamily::scatter;
        const bool has_points =
            graph.family == BgrFamily::area || graph.family == BgrFamily::line || graph.family == BgrFamily::scatter;
        for (const int control : controls_of_numeric_axes)
            enable(control, is_numeric);
        enable(id::scale, is_numeric && graph.family != BgrFamily::pie);
        // Round To belongs to automatic scaling, Minimum and Maximum to a fixed range. So on a
        // numeric axis either the first or the other two are open, and on another axis none of the
        // three.
        enable(id::round_to, is_numeric && axis().autoscale);
        enable(id::minimum, is_numeric && !axis().autoscale);
        enable(id::maximum, is_numeric && !axis().autoscale);
        enable(id::drop_lines, has_points && axis().kind != BgrAxisKind::series);
        enable(id::frame_line, graph.is_3d);
        enable(id::shade_back_edge, graph.is_3d);
    }

    void on_command(int control, int) override
    {
        if (control == id::autoscale) {
            // Stored at once because enable_controls looks at the axis and not at the box. For the
            // same reason on_ok has no need to read the box.
            axis().autoscale = IsDlgButtonChecked(window(), id::autoscale);
            enable_controls();
        } else if (control == id::values_text_button) {
            edit_text(BgrTextCode::series_axis);
        } else if (control == id::label_text_button) {
            edit_text(BgrTextCode::series_label);
        }
    }

    // The codes of the three axes follow each other.
    void edit_text(BgrTextCode of_series_axis) const
    {
        BgrDialogRequest sub = sub_request();
        // For the value axis, number 2, the Text button gives series_axis + 2 and the Label Text
        // button series_label + 2.
        sub.text = static_cast<BgrTextCode>(static_cast<int>(of_series_axis) + static_cast<int>(request().axis));
        BGR_GRAPHTEXTDLG(window(), sub);
    }

    std::optional<double> number_in(int control) const { return bgr_parse_number(GetDlgItemText(window(), control)); }

    // Stores one field in the working copy. It gives true when the field is disabled or good, and
    // otherwise leaves the result to complain, so that on_ok can stop there.
    bool read_field(int control) const
    {
        BgrAxis& edited = axis();
        if (!IsWindowEnabled(item(control)))
            return true;
        constexpr BgrLimits divisions{0, INT16_MAX};
        const auto number = number_in(control);
        switch (control) {
        case id::major_divisions:
            return read_within(control, divisions, OutOfRange::complain, edited.majordivs);
        case id::minor_divisions:
            return read_within(control, divisions, OutOfRange::complain, edited.minordivs);
        case id::round_to:
            // A bad number leaves the old rounding in place; the next line then complains.
            edited.roundto = number.value_or(edited.roundto);
            return number || complain(control);
        case id::minimum:
            // Both ends go to set_range together, and the other end comes from its field if that
            // can be read, else from the axis. With 20 and 30 typed, this case and the next both
            // pass (20, 30), even if the axis still holds 0 and 10.
            return (number && edited.set_range(*number, number_in(id::maximum).value_or(edited.maxval)))
                || complain(control);
        case id::maximum:
            return (number && edited.set_range(number_in(id::minimum).value_or(edited.minval), *number))
                || complain(control);
        default:
            return true;
        }
    }

    // The result is dropped, since a field may be wrong while the user is still typing. That is
    // why on_ok reads the same fields again.
    void on_edited(int control) override { read_field(control); }

    // A list without a selection leaves the option as it was.
    template <typename T>
    void read_choice(int control, T& field) const
    {
        field = bgr_chosen<T>(item(control)).value_or(field);
    }

    bool on_ok() override
    {
        // Reading stops at the first bad field, before the request's graph is touched. The working
        // copy may already hold the fields that came before it.
        for (const int control : {id::round_to, id::minimum, id::maximum, id::major_divisions, id::minor_divisions}) {
            if (!read_field(control))
                return false;
        }
        BgrAxis& edited = axis();
        edited.label.text = GetDlgItemText(window(), id::axis_label);
        edited.shadebackedge = IsDlgButtonChecked(window(), id::shade_back_edge);
        read_choice(id::scale, edited.scaletype);
        read_choice(id::major_ticks, edited.majortic);
        read_choice(id::minor_ticks, edited.minortic);
        for (const LineList& list : line_lists)
            read_choice(list.control, edited.*list.style);
        // Only this axis is carried over from the copy, and only here, so a cancelled dialog
        // leaves the request's graph as it was, apart from nothing else done in this class.
        bgr_apply_axis_settings(copy(), request().axis, *request().graph);
        return true;
    }
};

} // namespace

int BGR_GRAPHAXDLG(HWND owner, const BgrDialogRequest& request)
{
    // Checked before a window exists, because axis() and on_ok rely on both the graph and the axis
    // being there.
    if (!request.graph || !request.graph->find_axis(request.axis))
        return bgr_dialog_failed;
    return AxisDialog(request).run(axis_template(request.axis), owner);
}

} // namespace kv
