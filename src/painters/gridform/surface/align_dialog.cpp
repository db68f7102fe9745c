/*
 * Turns a set of radio buttons into a DavAlignChoice and hands it to the caller's function. The
 * direction button decides which of two edge tables is in force, and follow_direction shows the
 * matching edges and gap button. choice() reads the controls afresh each time, so Apply and OK
 * pass on what is checked at that moment. Apply leaves the dialog open for another try.
 */
#include "painters/gridform/surface/align_dialog.h"

#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "shared/number_text.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

enum Control {
    id_horizontally = 110,
    id_vertically,
    id_top,
    id_middle,
    id_bottom,
    id_left,
    id_right,
    id_center,
    id_as_is,
    id_width,
    id_gap,
    id_height,
    id_apply,
};

// The edges each direction lines up, with the Align Objects command of each.
constexpr std::array<std::pair<int, int>, 3> across_edges{{{id_top, 3079}, {id_middle, 3080}, {id_bottom, 3081}}};
// The first entry of each table is also the fallback in choice() when no edge is checked.
constexpr std::array<std::pair<int, int>, 3> down_edges{{{id_left, 3076}, {id_center, 3077}, {id_right, 3078}}};

class AlignDialog final : public PainterDialog {
public:
    explicit AlignDialog(const std::function<void(const DavAlignChoice&)>& apply)
        : apply_(apply)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const Items directions{radio(id_horizontally, "&Horizontally"), radio(id_vertically, "&Vertically")};
        // Both edge columns share one place, and the hidden flags match the Horizontally start.
        // WS_GROUP begins a separate radio group in each column, so Top and Left can be checked
        // together.
        const Items using_edges{overlay(
            {column({radio(id_top, "&Top").with(WS_GROUP), radio(id_middle, "&Center"), radio(id_bottom, "&Bottom")}),
                column({radio(id_left, "&Left").with(WS_GROUP).hidden(), radio(id_center, "C&enter").hidden(),
                    radio(id_right, "&Right").hidden()})})};
        const Items gaps{radio(id_as_is, "&As Is").with(WS_GROUP),
            overlay({radio(id_width, "&Width"), radio(id_height, "&Height").hidden()}), edit(id_gap).width(6).hidden()};
        return {"Align Selected Objects",
            with_buttons(row({group("Direction", column(directions)), group("Using", column(using_edges)),
                             group("Spacing", column(gaps))}),
                {ok(), cancel(), button(id_apply, "A&pply")})};
    }

private:
    bool across() const { return checked(id_horizontally); }

    // A direction shows its own edges and gap button, and starts with no gap.
    void follow_direction()
    {
        for (const auto& [id, command] : across_edges)
            show(id, across());
        for (const auto& [id, command] : down_edges)
            show(id, !across());
        show(id_width, across());
        show(id_height, !across());
        // Any click on a direction, even the one already chosen, drops the gap; the number typed
        // before stays in the field.
        set_checked(id_as_is, true);
        set_checked(id_width, false);
        set_checked(id_height, false);
        show(id_gap, false);
    }

    void on_init() override
    {
        set_checked(id_horizontally, true);
        set_checked(id_top, true);
        set_checked(id_left, true);
        // Comes after the direction is checked, because across() reads that button.
        follow_direction();
    }

    void on_command(int id, int) override
    {
        switch (id) {
        case id_horizontally:
        case id_vertically:
            follow_direction();
            return;
        case id_as_is:
            show(id_gap, false);
            return;
        case id_width:
        case id_height:
            show(id_gap, true);
            SetFocus(item(id_gap));
            return;
        case id_apply:
            apply_(choice());
            return;
        default:
            return;
        }
    }

    bool on_ok() override
    {
        apply_(choice());
        return true;
    }

    // The hidden column's check is ignored: Vertically with Right checked gives 3078, whatever is
    // checked among the horizontal edges.
    DavAlignChoice choice() const
    {
        DavAlignChoice chosen;
        for (const auto& [id, command] : across() ? across_edges : down_edges)
            if (checked(id))
                chosen.command = command;
        if (!chosen.command)
            chosen.command = (across() ? across_edges : down_edges).front().second;
        if (!checked(id_as_is)) {
            // Text that yields no number counts as 1, as do 0 and negatives; 40000 becomes 32767.
            // The clamp works on 64 bits, before the cast could cut the value short.
            const std::optional<std::int64_t> typed = parse_integer(text_of(id_gap));
            chosen.gap_pixels = static_cast<int>(std::clamp<std::int64_t>(typed.value_or(1), 1, 32767));
        }
        return chosen;
    }

    const std::function<void(const DavAlignChoice&)>& apply_;
};

} // namespace

bool dav_align_dialog(HWND owner, const std::function<void(const DavAlignChoice&)>& apply)
{
    AlignDialog dialog(apply);
    // False does not mean that nothing happened: Apply may have run before Cancel.
    return dialog.run(AlignDialog::layout(), owner) == 1;
}

} // namespace kv
