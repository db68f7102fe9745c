// The "3D Graph Options" dialog: scroll bars around the preview turn the graph.
#include "bgraph/dialogs/graph_dialog.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {

namespace {

namespace id = bgr_control;

constexpr int longest_depth_text = 3;

struct Slider {
    int control;
    int BgrView::* value;
    BgrLimits limits;
    bool grows_upward;
    int page; // 0 for a bar that is only its two arrows

    int position_of(int number) const { return grows_upward ? limits.most - number : number; }
};

constexpr Slider sliders[] = {
    {id::elevation_bar, &BgrView::elevation, bgr_angle_limits, false, 10},
    {id::rotation_bar, &BgrView::rotation, bgr_angle_limits, false, 10},
    {id::perspective_bar, &BgrView::perspective, bgr_perspective_limits, true, 10},
    {id::depth_bar, &BgrView::depth, bgr_depth_limits, true, 0},
};

DialogTemplate view_template()
{
    using namespace dlg;
    const auto upright_bar = [](int control, int height) {
        return dlg::control(control, "scrollbar", SBS_VERT | WS_TABSTOP).pixels(17, height).fixed();
    };
    const DialogItem picture =
        column({bgr_preview_item(id::view_preview), captioned("&Rotation", scroll_bar(id::rotation_bar))});
    const DialogItem depth = row({label("&Depth (% width):"), edit(id::depth).width(6).fixed(),
        upright_bar(id::depth_bar, 24).without(WS_TABSTOP), space()});
    const auto beside = [&](std::string caption, int control) {
        return column({label(std::move(caption)), row({space(), upright_bar(control, 228), space()})}).fixed();
    };
    return {"3D Graph Options",
        with_buttons(row({beside("&Elevation", id::elevation_bar), column({picture, depth}),
                         beside("&Perspective", id::perspective_bar)}),
            {ok(), cancel(), button(id::view_help, "&Help")})};
}

// None for what is ignored, such as a thumb that is still being dragged.
std::optional<int> scrolled_position(const Slider& slider, int position, int code, int thumb)
{
    switch (code) {
    case SB_LINEUP:
        return position - 1;
    case SB_LINEDOWN:
        return position + 1;
    case SB_PAGEUP:
        return position - slider.page;
    case SB_PAGEDOWN:
        return position + slider.page;
    case SB_THUMBPOSITION:
        return slider.page > 0 ? thumb : position;
    default:
        return std::nullopt;
    }
}

class ViewDialog final : public BgrDialog {
public:
    explicit ViewDialog(const BgrDialogRequest& request)
        : BgrDialog(request, id::view_help, bgr_help_view)
    {
    }

private:
    void on_init() override
    {
        make_working_copy();
        show_preview_in(id::view_preview);
        for (const Slider& slider : sliders) {
            const int least = slider.position_of(slider.limits.least);
            const int most = slider.position_of(slider.limits.most);
            SetScrollRange(item(slider.control), SB_CTL, std::min(least, most), std::max(least, most), false);
        }
        move_bars();
        SendMessage(item(id::depth), EM_LIMITTEXT, longest_depth_text);
        SetDlgItemInt(window(), id::depth, copy().view.depth);
    }

    void move_bars() const
    {
        for (const Slider& slider : sliders)
            SetScrollPos(item(slider.control), SB_CTL, slider.position_of(copy().view.*slider.value), true);
    }

    void on_scroll(int control, int code, int thumb) override
    {
        const Slider* slider = std::ranges::find(sliders, control, &Slider::control);
        if (slider == std::end(sliders))
            return;
        int& value = copy().view.*slider->value;
        const auto position = scrolled_position(*slider, slider->position_of(value), code, thumb);
        if (!position)
            return;
        value = std::clamp(slider->position_of(*position), slider->limits.least, slider->limits.most);
        if (control == id::depth_bar)
            SetDlgItemInt(window(), id::depth, value);
        move_bars();
        refresh_preview();
    }

    bool read_depth()
    {
        const bool is_valid = read_within(id::depth, bgr_depth_limits, OutOfRange::complain, copy().view.depth);
        move_bars();
        refresh_preview();
        return is_valid;
    }

    void on_edited(int) override { read_depth(); }

    bool on_ok() override
    {
        if (!read_depth())
            return false;
        bgr_apply_3d_settings(copy(), *request().graph);
        return true;
    }
};

} // namespace

int BGR_GRAPH3DDLG(HWND owner, const BgrDialogRequest& request)
{
    return ViewDialog(request).run(view_template(), owner);
}

} // namespace kv
