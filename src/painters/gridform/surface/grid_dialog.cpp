/*
 * Edits a copy of the grid settings and gives it back when the dialog closes with OK. step() is
 * the one test for both fields: it enables OK while the user types and is applied again in on_ok
 * before anything is stored.
 */
#include "painters/gridform/surface/grid_dialog.h"

#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <charconv>

namespace kv {
namespace {

enum Control { id_x = 110, id_y = 111, id_show = 112, id_snap = 113, id_rulers = 115 };

// A step below 2 would make the grid a solid field.
std::optional<int> step(std::string_view text)
{
    // The whole text must be a number: "8" gives 8, while an empty field, "8a", " 8" and "1" give
    // none.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 2)
        return std::nullopt;
    return value;
}

class GridDialog final : public PainterDialog {
public:
    explicit GridDialog(const DavGridSettings& settings)
        : settings(settings)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem size =
            group("Size", grid({{label("&X:"), edit(id_x).width(5)}, {label("&Y:"), edit(id_y).width(5)}}));
        const DialogItem shown =
            column({check(id_show, "Show &Grid"), check(id_snap, "&Snap to Grid"), check(id_rulers, "Show &Ruler")});
        return {"Alignment Grid", with_buttons(row({size, shown}), {ok(), cancel()})};
    }

    // The working copy; it keeps the caller's values until on_ok replaces them, and
    // dav_grid_dialog reads it after the run.
    DavGridSettings settings;

private:
    void on_init() override
    {
        // Three characters hold a typed step to 999 at most.
        for (const int id : {id_x, id_y})
            SendDlgItemMessage(window(), id, EM_LIMITTEXT, 3);
        set_text(id_x, std::to_string(settings.x));
        set_text(id_y, std::to_string(settings.y));
        set_checked(id_show, settings.show);
        set_checked(id_snap, settings.snap);
        set_checked(id_rulers, settings.rulers);
    }

    void on_command(int id, int code) override
    {
        // Both fields are tested at each change, so correcting one does not enable OK while the
        // other is still bad.
        if ((id == id_x || id == id_y) && code == EN_CHANGE)
            enable(IDOK, step(text_of(id_x)) && step(text_of(id_y)));
    }

    bool on_ok() override
    {
        const std::optional<int> x = step(text_of(id_x)), y = step(text_of(id_y));
        if (!x || !y)
            return false;
        // The values go in by position and must follow the member order of DavGridSettings.
        settings = {checked(id_show), checked(id_snap), checked(id_rulers), *x, *y};
        return true;
    }
};

} // namespace

std::optional<DavGridSettings> dav_grid_dialog(HWND owner, const DavGridSettings& settings)
{
    GridDialog dialog(settings);
    if (dialog.run(GridDialog::layout(), owner) != 1)
        return std::nullopt;
    return dialog.settings;
}

} // namespace kv
