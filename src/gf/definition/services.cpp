// Boxes, help and temporary files.
#include "gf/definition/services.h"

#include "gf/definition/guard.h"
#include "platform/controls/edit.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <charconv>

namespace kv {
namespace {

constexpr std::string_view error_title = "Gridform Error";
constexpr std::string_view temp_file_prefix = "KVGF";

enum HelpKind { help_by_number = 1, help_by_keyword = 2 };

// A title that is set but empty is still used, since the fallback applies only when none is set.
std::string title_of(const GfInstance& instance)
{
    return instance.message_title.value_or(std::string(error_title));
}

// A short text is a label; a long one can be scrolled and copied.
class ErrorDialog : public DialogHandler {
public:
    explicit ErrorDialog(std::string_view text)
        : text_(text)
    {
    }

    // Both fields cover the same 60 by 6 area, so the template is usable only once on_init() has
    // hidden one of them.
    static DialogTemplate layout(std::string title)
    {
        using namespace dlg;
        constexpr int characters = 60;
        constexpr int lines = 6;
        return {std::move(title),
            above_buttons(
                overlay({text_area(id_long_text).width(characters).lines(lines).with(ES_READONLY | ES_NOHIDESEL),
                    output(id_short_text).width(characters).lines(lines)}),
                {ok()})};
    }

private:
    static constexpr int id_long_text = 110;
    static constexpr int id_short_text = 111;
    // Counted in bytes: a text of 100 still goes to the label, one of 101 to the scrolling field.
    static constexpr size_t longest_label = 100;

    void on_init() override
    {
        const bool is_short = text_.size() <= longest_label;
        SetDlgItemText(window(), is_short ? id_short_text : id_long_text, text_);
        show_dialog_item(window(), is_short ? id_long_text : id_short_text, false);
        focus_dialog_item(window(), IDOK);
    }

    // A copy, so that the dialog does not depend on the caller's characters while it handles
    // messages.
    std::string text_;
};

} // namespace

HINSTANCE gf_module()
{
    // Registered by the first call; later calls get the same handle.
    static const HINSTANCE module = register_module("kvgfe030");
    return module;
}

HWND gf_get_top_window(HWND window, bool stop_at_popup)
{
    // The test begins with the window itself, so a pop-up passed with stop_at_popup comes back
    // unchanged.
    while (GetParent(window) && !(stop_at_popup && (window_style(window) & WS_POPUP)))
        window = GetParent(window);
    return window;
}

int gf_message_box(GfInstance& instance, std::string_view text, unsigned type)
{
    // The box has no owner, so MB_TASKMODAL is what keeps the user from the application's other
    // windows.
    const int answer = MessageBox({}, text, title_of(instance), type | MB_TASKMODAL);
    gf_escape_if_destroyed(instance);
    return answer;
}

void gf_show_error_dialog(GfInstance& instance, std::string_view text)
{
    // The box comes up under the hourglass, as a long operation has often just failed.
    const ShownWaitCursor waiting;
    // A dialog that nobody sees would swallow the text; a box is written to standard error.
    if (is_unattended()) {
        gf_message_box(instance, text, MB_OK);
        return;
    }
    const HWND owner = gf_get_top_window(instance.window, false);
    const HWND popup = gf_get_top_window(instance.window, true);
    // The modal dialog disables its owner, but a pop-up below that owner would still take input.
    // It is disabled here only if it was enabled, so that the end of this function does not enable
    // one that someone else had disabled.
    const bool disable_popup = popup != owner && IsWindowEnabled(popup);
    if (disable_popup)
        EnableWindow(popup, false);
    ErrorDialog(text).run(ErrorDialog::layout(title_of(instance)), owner);
    if (disable_popup)
        EnableWindow(popup, true);
    // This may throw, so it comes after the pop-up is enabled again.
    gf_escape_if_destroyed(instance);
}

bool gf_show_help(const GfInstance& instance, const GfText& key)
{
    const GfHelpSettings& help = instance.help;
    if (!help.file)
        return false;
    const HWND owner = gf_get_top_window(instance.window, false);
    // A key that is present but empty still takes precedence over the definition's own.
    const std::string topic = key ? *key : help.type_id.value_or("");
    if (help.command == help_by_number) {
        // Stays 0 when the topic does not begin with a number or the number overflows; characters
        // after the digits are ignored, so "12ab" gives 12.
        int32_t number = 0;
        std::from_chars(topic.data(), topic.data() + topic.size(), number);
        return WinHelp(owner, *help.file, HELP_CONTEXT, number);
    }
    if (help.command == help_by_keyword)
        return WinHelp(owner, *help.file, HELP_KEY, to_lparam(topic.c_str()));
    // Any other command opens the index, and the topic plays no part.
    return WinHelp(owner, *help.file, HELP_INDEX);
}

std::string gf_temp_file_name()
{
    return GetTempFileName(temp_file_prefix);
}

} // namespace kv
