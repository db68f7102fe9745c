// The window of a message box: an icon, the text and a row of buttons.
#include "platform/gdi/bitmap.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int icon_id = 20;
constexpr int text_id = 21;
constexpr int text_characters = 72;
// Room for the window's menu box and buttons in its title bar, beside the caption, whose bold letters are some
// quarter wider than the text's.
constexpr int title_buttons_characters = 8;
int caption_characters(std::string_view caption)
{
    return std::min(static_cast<int>(caption.size()) * 5 / 4, text_characters) + title_buttons_characters;
}
// A text of more lines, or with a longer word, is shown in a box that scrolls.
constexpr int most_lines = 30;
constexpr std::size_t longest_word = 110;

// By button id, and by icon type.
constexpr const char* button_texts[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};
constexpr int icons[] = {0, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};

int icon_of(unsigned type)
{
    const std::size_t index = (type & MB_ICONMASK) / MB_ICONHAND;
    return index < std::size(icons) ? icons[index] : 0;
}

DialogItem text_item(std::string_view text)
{
    std::size_t lines = 0;
    bool has_long_word = false;
    for (const std::string_view line : split(text, '\n')) {
        lines += line.size() / text_characters + 1;
        has_long_word |= std::ranges::any_of(split(line, ' '), [](auto word) { return word.size() > longest_word; });
    }
    if (lines <= most_lines && !has_long_word)
        return dlg::paragraph(std::string(text), text_characters).named(text_id);
    DialogItem box = dlg::text_area(text_id).width(text_characters).with(ES_READONLY);
    box.text = replace_all(replace_all(text, "\r\n", "\n"), "\n", "\r\n");
    return box.lines(std::min(static_cast<int>(lines) + 1, most_lines));
}

class MessageBoxDialog final : public DialogHandler {
public:
    explicit MessageBoxDialog(unsigned type)
        : type_(type)
        , buttons_(message_box_buttons(type))
    {
    }

    int show(HWND owner, std::string_view text, std::string_view caption)
    {
        using namespace dlg;
        Items buttons;
        for (const int id : buttons_)
            buttons.push_back(
                button(id, button_texts[id]).with(id == default_message_box_button(type_) ? BS_DEFPUSHBUTTON : 0));
        DialogItem content = text_item(text);
        if (icon_of(type_))
            content = row({icon(icon_id), space().fixed(), column({space(), content, space()})});

        // The box is wide enough for its whole caption, as far as it would be for its widest text.
        content = column({content, space().fixed().width(caption_characters(caption))});

        DialogTemplate form{std::string(caption), above_buttons(content, buttons)};
        if (!escape_answer())
            form.style &= ~WS_SYSMENU;
        if (const int answer = run(form, owner); answer > 0)
            return answer;
        // The application is closing; a question must not be taken as answered with yes.
        return escape_answer() ? escape_answer() : buttons_.front() == IDYES ? IDNO : buttons_.front();
    }

private:
    bool offers(int id) const { return std::ranges::count(buttons_, id) > 0; }

    int escape_answer() const
    {
        if (offers(IDCANCEL))
            return IDCANCEL;
        return offers(IDOK) ? IDOK : 0;
    }

    void on_init() override
    {
        if (const int id = icon_of(type_))
            SendMessage(item(icon_id), STM_SETICON, LoadIcon({}, id).value);
        focus_dialog_item(window(), default_message_box_button(type_));
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_COMMAND)
            return DialogHandler::on_message(message, wParam, lParam);
        if (const int answer = wParam == IDCANCEL ? escape_answer() : wParam; offers(answer))
            EndDialog(window(), answer);
        return true;
    }

    unsigned type_;
    std::vector<int> buttons_;
};

} // namespace

int run_message_box(HWND owner, std::string_view text, std::string_view caption, unsigned type)
{
    // The desktop keeps a box in front only of a window that owns it.
    if (!IsWindow(owner))
        owner = GetActiveWindow();

    std::vector<HWND> disabled;
    for (const HWND window : child_windows({})) {
        const bool is_other = window != top_level_window(owner) && IsWindowVisible(window);
        if ((type & (MB_TASKMODAL | MB_SYSTEMMODAL)) && is_other && !EnableWindow(window, false))
            disabled.push_back(window);
    }
    const int answer = MessageBoxDialog(type).show(owner, text, caption);
    for (const HWND window : disabled)
        EnableWindow(window, true);
    return answer;
}

} // namespace kv
