// The "Graph" dialog, which opens the other four on its own working copy.
#include "bgraph/dialogs/choices.h"
#include "bgraph/dialogs/graph_dialog.h"
#include "platform/controls/edit.h"

#include <set>

namespace kv {

namespace {

namespace id = bgr_control;

// Counted in characters, as the edit control counts them.
constexpr int longest_name = 40;

DialogTemplate definition_template()
{
    using namespace dlg;
    const DialogItem fields = grid({
        {label("&Name:"), edit(id::name).width(24)},
        {label("&Title:"), edit(id::title)},
        {label("&Legend:"), drop_list(id::legend)},
        {label("&Spacing (% of width):"), edit(id::spacing).width(6).fixed()},
        {label("&Overlap (% of width):"), edit(id::overlap).width(6).fixed()},
    });
    const DialogItem texts = row({button(id::title_button, "T&itle..."), button(id::legend_button, "Legen&d...")});
    const DialogItem axes = row({button(id::category_button, "&Category..."), button(id::value_button, "&Value..."),
        button(id::series_button, "&Series...")});
    return {"Graph",
        with_buttons(row({column({fields, group("Text", texts), group("Axis", axes)}),
                         bgr_preview_item(id::definition_preview)}),
            {ok(), cancel(), button(id::type_button, "Ty&pe..."), button(id::view_button, "&3D..."),
                button(id::definition_help, "&Help")})};
}

// Edits a working copy and opens the other dialogs on it, so their changes show in the preview
// before anything reaches the live graph. view_changed_ and changed_axes_ record which of those
// dialogs were accepted, and on_ok carries over the 3D and axis settings for those alone.
class DefinitionDialog final : public BgrDialog {
public:
    // The request is not const because the new name goes back through it. name_ refers to the
    // request's own string, so the request must outlive the dialog.
    explicit DefinitionDialog(BgrDialogRequest& request)
        : BgrDialog(request, id::definition_help, bgr_help_definition)
        , name_(request.name)
    {
    }

private:
    void on_init() override
    {
        make_working_copy();
        show_preview_in(id::definition_preview);
        SetDlgItemText(window(), id::name, name_);
        // The limit holds for what the user types; a longer name that was set by the line above is
        // still shown whole.
        SendMessage(item(id::name), EM_LIMITTEXT, longest_name);
        enable(id::name, request().may_rename);
        SetDlgItemText(window(), id::title, copy().title.text);
        SetDlgItemInt(window(), id::spacing, copy().gap);
        SetDlgItemInt(window(), id::overlap, copy().overlap);
        // Comes last, since what it enables depends on the working copy.
        follow_type();
    }

    // A new type may have moved the legend.
    void follow_type()
    {
        bgr_fill_list(item(id::legend), bgr_legend_choices, copy().legend_position);
        enable_controls();
    }

    void enable_controls() const
    {
        const BgrGraph& graph = copy();
        const bool is_pie = graph.family == BgrFamily::pie;
        const bool has_bars = graph.family == BgrFamily::bar || graph.family == BgrFamily::column;
        // A pie can have a legend with a single series, while other graphs need at least two. A
        // column graph with one series thus has both the legend list and its button disabled.
        const bool has_legend = is_pie || graph.series_count() > 1;
        enable(id::spacing, has_bars || bgr_is_3d_type(graph.graph_type));
        enable(id::overlap, graph.allows_overlap());
        // The button formats the title's text, so it opens up once there is some. on_edited keeps
        // this current while the title is typed.
        enable(id::title_button, !graph.title.text.empty());
        enable(id::legend, has_legend);
        enable(id::legend_button, has_legend && graph.legend_position != BgrLegendPosition::none);
        enable(id::view_button, graph.is_3d);
        enable(id::series_button, graph.is_3d && !is_pie);
        enable(id::category_button, !is_pie);
        enable(id::value_button, !is_pie);
    }

    void on_command(int control, int code) override
    {
        switch (control) {
        case id::legend:
            // The list also reports events such as opening and closing; only a new selection
            // matters here.
            if (code != CBN_SELCHANGE)
                return;
            copy().legend_position = bgr_chosen<BgrLegendPosition>(item(id::legend)).value_or(copy().legend_position);
            // Choosing "(None)" has to close the legend button, and another position has to open
            // it again.
            enable_controls();
            break;
        case id::type_button:
            BGR_GRAPHGALLERYDLG(window(), sub_request());
            // Done whether or not the gallery was accepted; after a cancel it merely fills the
            // list with the same position again.
            follow_type();
            break;
        case id::view_button:
            // The |= keeps an earlier acceptance when the 3D dialog is opened again and cancelled.
            view_changed_ |= BGR_GRAPH3DDLG(window(), sub_request()) == bgr_dialog_accepted;
            break;
        case id::title_button:
            edit_text(BgrTextCode::title);
            break;
        case id::legend_button:
            edit_text(BgrTextCode::legend);
            break;
        case id::series_button:
            edit_axis(BgrAxisKind::series);
            break;
        case id::category_button:
            edit_axis(BgrAxisKind::category);
            break;
        case id::value_button:
            edit_axis(BgrAxisKind::value);
            break;
        default:
            return;
        }
        // Reached by the cases that may have changed the working copy; a control without a case
        // has returned above.
        refresh_preview();
    }

    void edit_text(BgrTextCode code) const
    {
        BgrDialogRequest sub = sub_request();
        sub.text = code;
        BGR_GRAPHTEXTDLG(window(), sub);
    }

    void edit_axis(BgrAxisKind axis)
    {
        // The axis is set in a request made for this call, so the dialog's own request stays as it
        // was.
        BgrDialogRequest sub = sub_request();
        sub.axis = axis;
        // A cancelled dialog adds nothing, and an axis accepted twice is still held once.
        if (BGR_GRAPHAXDLG(window(), sub) == bgr_dialog_accepted)
            changed_axes_.insert(axis);
    }

    void on_edited(int control) override
    {
        if (control == id::title)
            copy().title.text = GetDlgItemText(window(), id::title);
        else if (control == id::spacing)
            read_within(id::spacing, bgr_gap_limits, OutOfRange::complain, copy().gap);
        else if (control == id::overlap)
            read_within(id::overlap, bgr_overlap_limits, OutOfRange::complain, copy().overlap);
        enable_controls();
        refresh_preview();
    }

    bool read_fields() const
    {
        BgrGraph& graph = copy();
        // An enabled list can be without a selection if the graph's position is not among the
        // choices. OK is then refused, where on_command would keep the old position.
        if (IsWindowEnabled(item(id::legend)) && !bgr_chosen<BgrLegendPosition>(item(id::legend)))
            return complain(id::legend);
        graph.title.text = GetDlgItemText(window(), id::title);
        // A disabled field passes unread, so its text cannot hold up OK. The limits are the same
        // as in on_edited, but here the call asks for accept instead of complain.
        const auto read = [&](int control, BgrLimits limits, int& field) {
            return !IsWindowEnabled(item(control)) || read_within(control, limits, OutOfRange::accept, field);
        };
        return read(id::spacing, bgr_gap_limits, graph.gap) && read(id::overlap, bgr_overlap_limits, graph.overlap);
    }

    bool on_ok() override
    {
        if (!read_fields())
            return false;
        const std::string name = GetDlgItemText(window(), id::name);
        // The name is checked only if it may be changed and the caller gave a check. A refusal
        // returns before name_ or the live graph is written, and puts the focus on the name.
        if (request().may_rename && request().check_name && !request().check_name(name, request().user_value)) {
            focus_dialog_item(window(), id::name);
            return false;
        }
        name_ = name;
        BgrGraph& live = *request().graph;
        bgr_apply_general_settings(copy(), live);
        if (view_changed_)
            bgr_apply_3d_settings(copy(), live);
        // Axes whose dialogs were not accepted are not written, which leaves the live graph's
        // settings for them out of this step.
        for (const BgrAxisKind axis : changed_axes_)
            bgr_apply_axis_settings(copy(), axis, live);
        return true;
    }

    std::string& name_; // the request's
    bool view_changed_ = false;
    std::set<BgrAxisKind> changed_axes_;
};

} // namespace

int BGR_GRAPHDEFDLG(HWND owner, BgrDialogRequest& request)
{
    return DefinitionDialog(request).run(definition_template(), owner);
}

} // namespace kv
