// The dialogs that the runtime lends a mail provider: one line of text to type, and a text to read.
// Both are modal over the given window or the active one; nobody working them cancels them.
#include "rtfunc/builtins/mail_dialogs.h"

#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include <algorithm>
#include <span>
#include <string>

namespace kv {
namespace {

constexpr int id_answer = 101;
constexpr int answer_width = 40;

class TextQuestion final : public DialogHandler {
public:
    TextQuestion(std::span<char> answer)
        : answer_(answer)
    {
    }

private:
    void on_init() override
    {
        SetDlgItemText(window(), id_answer, std::string(answer_.data(), strnlen(answer_.data(), answer_.size())));
    }

    bool on_ok() override
    {
        const std::string typed = GetDlgItemText(window(), id_answer);
        const std::size_t kept = std::min(typed.size(), answer_.size() - 1);
        std::ranges::fill(answer_, '\0');
        std::copy_n(typed.begin(), kept, answer_.begin());
        return true;
    }

    std::span<char> answer_;
};

HWND owner_of(KvMailParent parent)
{
    return parent ? HWND{static_cast<std::uint16_t>(parent)} : GetActiveWindow();
}

std::int32_t ask_text(
    KvMailParent parent, const char* caption, const char* prompt, char* answer, std::uint32_t room, std::int32_t secret)
{
    if (!answer || room == 0)
        return 0;
    using namespace dlg;
    DialogItem field = edit(id_answer).width(answer_width).grow();
    if (secret)
        field = field.with(ES_PASSWORD);
    const DialogTemplate form{
        caption ? caption : "", above_buttons(captioned(prompt ? prompt : "", field), {ok(), cancel()})};
    TextQuestion question({answer, room});
    return question.run(form, owner_of(parent)) == 1;
}

void show_text(KvMailParent parent, const char* caption, const char* text)
{
    MessageBox(owner_of(parent), text ? text : "", caption ? caption : "", MB_OK);
}

} // namespace

const KvMailHost& fn_mail_host()
{
    static constexpr KvMailHost host{ask_text, show_text};
    return host;
}

} // namespace kv
