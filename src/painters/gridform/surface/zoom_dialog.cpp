// The Zoom dialog: four fixed magnifications and one typed.
#include "painters/gridform/surface/zoom_dialog.h"

#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <charconv>

namespace kv {
namespace {

// id_200 to id_custom must stay consecutive, because follow_text walks that range to set the radio
// buttons.
enum Control { id_200 = 111, id_100, id_65, id_30, id_custom, id_value, id_view_only };

constexpr std::pair<int, int> choices[] = {{id_200, 200}, {id_100, 100}, {id_65, 65}, {id_30, 30}};

// Accepts 0 and negative numbers, which on_ok turns down. Empty text and text with a tail, such as
// "65%", give none.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

class ZoomDialog final : public PainterDialog {
public:
    // A zoom below 1 counts as not set and opens as 100.
    explicit ZoomDialog(int zoom)
        : zoom(zoom < 1 ? 100 : zoom)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem choices = group("Magnification",
            column({radio(id_200, "&200%"), radio(id_100, "&100%"), radio(id_65, "&65%"), radio(id_30, "&30%"),
                row({radio(id_custom, "&Custom"), edit(id_value).width(5)})}));
        return {"Zoom",
            with_buttons(column({choices, output(id_view_only, "Magnification is view only.")}), {ok(), cancel()})};
    }

    int zoom;

private:
    void on_init() override
    {
        SendDlgItemMessage(window(), id_value, EM_LIMITTEXT, 3);
        set_text(id_value, std::to_string(zoom > 1000 ? 999 : zoom));
        follow_text();
    }

    // The radio button that matches the typed number, and the note unless it is 100.
    void follow_text()
    {
        const std::optional<int> typed = number(text_of(id_value));
        // Custom stands unless a fixed value matches: 65 checks the 65% button, 66 or an empty
        // field checks Custom. An empty field also shows the note, since none is not equal to 100.
        int matched = id_custom;
        for (const auto& [id, value] : choices)
            if (typed == value)
                matched = id;
        for (int id = id_200; id <= id_custom; ++id)
            set_checked(id, id == matched);
        ShowWindow(item(id_view_only), typed == 100 ? SW_HIDE : SW_SHOW);
    }

    void on_command(int id, int code) override
    {
        if (id == id_value && code == EN_CHANGE)
            return follow_text();
        // Custom keeps the number in the field and moves the focus there for typing.
        if (id == id_custom) {
            SetFocus(item(id_value));
            return;
        }
        for (const auto& [button, value] : choices)
            if (id == button) {
                // A fixed choice is written into the field, because on_ok reads the number from
                // there and not from the buttons.
                set_text(id_value, std::to_string(value));
                follow_text();
            }
    }

    bool on_ok() override
    {
        const std::optional<int> typed = number(text_of(id_value));
        // None, 0 and negatives beep and leave zoom as it was.
        if (!typed || *typed <= 0) {
            MessageBeep(0);
            return false;
        }
        zoom = *typed;
        return true;
    }
};

} // namespace

int dav_zoom_dialog(HWND owner, int zoom)
{
    ZoomDialog dialog(zoom);
    // 0 can stand for cancelled because on_ok accepts nothing below 1.
    return dialog.run(ZoomDialog::layout(), owner) == 1 ? dialog.zoom : 0;
}

} // namespace kv
