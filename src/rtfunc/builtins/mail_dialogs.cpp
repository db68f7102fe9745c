// The dialogs that the runtime lends a mail provider: one line of text to type, a text to read, and a
// mail to write. All are modal over the given window or the active one; nobody working them cancels them.
#include "rtfunc/builtins/mail_dialogs.h"

#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace kv {
namespace {

// Lends a mail provider three modal dialogs through a table of function pointers, which
// fn_mail_host hands out. The text question starts from what is in the caller's buffer and writes
// back to it on OK. The composer fills its fields from a draft and, on Send, gathers them into a
// new draft for the provider's callback. That callback runs while the dialog is still open, and
// its result waits in the composer until run returns. Leaving either of these dialogs without OK
// changes nothing for the caller and is reported as a refusal.
constexpr int id_answer = 101;
constexpr int answer_width = 40;

class TextQuestion final : public DialogHandler {
public:
    // The span needs at least one byte, since on_ok subtracts one from its size; ask_text turns
    // away a room of zero before it gets here.
    TextQuestion(std::span<char> answer)
        : answer_(answer)
    {
    }

private:
    void on_init() override
    {
        // The caller's text is the proposed answer. strnlen stops at the end of the buffer, so a
        // buffer without a terminator is not read past its end.
        SetDlgItemText(window(), id_answer, std::string(answer_.data(), strnlen(answer_.data(), answer_.size())));
    }

    bool on_ok() override
    {
        const std::string typed = GetDlgItemText(window(), id_answer);
        // One byte stays back for the terminator: with a room of 4, "hello" is kept as "hel".
        const std::size_t kept = std::min(typed.size(), answer_.size() - 1);
        // Clearing the whole buffer first terminates the answer and leaves no rest of a longer
        // earlier text behind it.
        std::ranges::fill(answer_, '\0');
        std::copy_n(typed.begin(), kept, answer_.begin());
        return true;
    }

    std::span<char> answer_;
};

// What is not a window, such as the session that some callers pass, means the active one.
HWND owner_of(KvMailParent parent)
{
    // The cast keeps only the low 16 bits, so the range test below is needed too: 0x10064 would
    // otherwise pass for window 0x0064.
    const HWND window{static_cast<std::uint16_t>(parent)};
    return parent <= UINT16_MAX && IsWindow(window) ? window : GetActiveWindow();
}

using SendMail = std::uint32_t (*)(void* context, const KvMailDraft* mail);

// The mail goes to the provider on Send; the dialog ends with what the provider answers.
class MailComposer final : public DialogHandler {
public:
    // Only a reference to the draft is kept, so the draft has to outlive the dialog. compose runs
    // the dialog to its end before it returns.
    MailComposer(const KvMailDraft& draft, SendMail send, void* context)
        : draft_(draft)
        , send_(send)
        , context_(context)
    {
    }

    // Static because run takes the finished template. The ids used here are the ones that the
    // handlers below look up, and they must stay distinct within this dialog.
    static DialogTemplate layout(std::string caption)
    {
        using namespace dlg;
        constexpr int characters = 60;
        constexpr int text_lines = 10;
        constexpr int file_lines = 3;
        return {std::move(caption),
            above_buttons(column({
                              grid({{label("&To:"), edit(id_to).width(characters)}, {label("&Cc:"), edit(id_cc)},
                                  {label("&Bcc:"), edit(id_bcc)}, {label("&Subject:"), edit(id_subject)}}),
                              captioned("&Message:", text_area(id_text).lines(text_lines).grow()),
                              captioned("&Documents:",
                                  row({list(id_files).lines(file_lines).grow(),
                                      column({button(id_attach, "&Attach..."), button(id_remove, "&Remove")})})),
                          }),
                {ok("Send"), cancel()})};
    }

    // Holds the provider's answer only after on_ok has run; until then it is the abort code.
    std::uint32_t answer() const { return answer_; }

private:
    static constexpr int id_to = 101;
    static constexpr int id_cc = 102;
    static constexpr int id_bcc = 108;
    static constexpr int id_subject = 103;
    static constexpr int id_text = 104;
    static constexpr int id_files = 105;
    static constexpr int id_attach = 106;
    static constexpr int id_remove = 107;

    void on_init() override
    {
        SetDlgItemText(window(), id_to, fn_mail_text(draft_.to));
        SetDlgItemText(window(), id_cc, fn_mail_text(draft_.cc));
        SetDlgItemText(window(), id_bcc, fn_mail_text(draft_.bcc));
        SetDlgItemText(window(), id_subject, fn_mail_text(draft_.subject));
        SetDlgItemText(window(), id_text, fn_mail_text(draft_.note_text));
        // Each added document becomes the selected one, so the last is selected when the dialog
        // opens. With no documents nothing is selected, and the call after the loop disables
        // Remove.
        for (std::uint32_t index = 0; index < draft_.file_count; ++index)
            add_document(fn_mail_text(draft_.paths[index]));
        enable_removal();
    }

    // LBN_SELCHANGE reports selections made by the user, not those made with LB_SETCURSEL. That is
    // why the methods that change the list call enable_removal themselves.
    void on_command(int id, int code) override
    {
        if (id == id_attach)
            choose_document();
        else if (id == id_remove)
            remove_document();
        else if (id == id_files && code == LBN_SELCHANGE)
            enable_removal();
    }

    bool on_ok() override
    {
        // These strings own the text that the draft below points into, so they must live until
        // send_ returns.
        const std::string to = GetDlgItemText(window(), id_to);
        const std::string cc = GetDlgItemText(window(), id_cc);
        const std::string bcc = GetDlgItemText(window(), id_bcc);
        const std::string subject = GetDlgItemText(window(), id_subject);
        const std::string text = GetDlgItemText(window(), id_text);
        std::vector<std::string> paths;
        for (int index = 0; index < SendDlgItemMessage(window(), id_files, LB_GETCOUNT); ++index)
            paths.push_back(list_text(item(id_files), index));
        // Pointers are taken only once the list of paths is complete. Growing the vector moves its
        // strings, and a short string keeps its characters inside itself, so an earlier pointer
        // could dangle.
        std::vector<const char*> pointers;
        for (const std::string& path : paths)
            pointers.push_back(path.c_str());
        const KvMailDraft mail{to.c_str(), cc.c_str(), bcc.c_str(), subject.c_str(), text.c_str(),
            static_cast<std::uint32_t>(pointers.size()), pointers.data()};
        // The draft and all its pointers die with this method, so a provider that needs the mail
        // later has to copy it during the call.
        answer_ = send_(context_, &mail);
        return true;
    }

    void add_document(const std::string& path)
    {
        // The list box answers the index at which it put the path, so the right line is selected
        // even if that is not the last one.
        const LRESULT index = SendDlgItemMessage(window(), id_files, LB_ADDSTRING, 0, to_lparam(path.c_str()));
        SendDlgItemMessage(window(), id_files, LB_SETCURSEL, index);
    }

    void choose_document()
    {
        OPENFILENAME request{.hwndOwner = window(),
            .lpstrFilter = {{"All Files (*.*)", "*.*"}},
            .lpstrTitle = "Attach",
            .Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR};
        // A cancelled choice leaves the list and its selection as they were.
        if (GetOpenFileName(request))
            add_document(request.lpstrFile);
        enable_removal();
    }

    void remove_document()
    {
        // Without a selection the list box answers LB_ERR, which is negative.
        const LRESULT chosen = SendDlgItemMessage(window(), id_files, LB_GETCURSEL);
        if (chosen < 0)
            return;
        SendDlgItemMessage(window(), id_files, LB_DELETESTRING, chosen);
        const LRESULT left = SendDlgItemMessage(window(), id_files, LB_GETCOUNT);
        // Deleting the selected line leaves none selected, so the line that moved up is selected,
        // or the new last one. Of three documents, removing index 2 leaves two and selects min(2,
        // 1) = 1; removing index 0 selects 0 again.
        if (left > 0)
            SendDlgItemMessage(window(), id_files, LB_SETCURSEL, std::min(chosen, left - 1));
        enable_removal();
    }

    void enable_removal()
    {
        enable_dialog_item(window(), id_remove, SendDlgItemMessage(window(), id_files, LB_GETCURSEL) >= 0);
    }

    const KvMailDraft& draft_;
    SendMail send_;
    void* context_;
    // Stays in place if the dialog ends without Send.
    std::uint32_t answer_ = KV_MAIL_USER_ABORT;
};

// Answers 1 only when the user chose OK. On 0 the buffer is untouched. The room counts the
// terminator, so at most room - 1 characters come back.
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
    MessageBox(owner_of(parent), fn_mail_text(text), fn_mail_text(caption), MB_OK);
}

std::uint32_t compose(KvMailParent parent, const char* caption, const KvMailDraft* draft, SendMail send, void* context)
{
    // A missing draft or callback is a failure, which the provider can tell from a user who
    // cancelled.
    if (!draft || !send)
        return KV_MAIL_FAILURE;
    MailComposer composer(*draft, send, context);
    // The provider's callback has already run, inside on_ok, by the time run answers 1.
    const int ended = composer.run(MailComposer::layout(fn_mail_text(caption)), owner_of(parent));
    return ended == 1 ? composer.answer() : KV_MAIL_USER_ABORT;
}

} // namespace

const KvMailHost& fn_mail_host()
{
    // Static storage keeps the returned reference valid for as long as the program runs. The
    // functions are matched to the table's fields by position.
    static constexpr KvMailHost host{ask_text, show_text, compose};
    return host;
}

} // namespace kv
