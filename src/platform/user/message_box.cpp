// Decides who answers a message box: the hook, nobody, or the user.

#include "platform/user/message_box.h"

#include "platform/kernel/text.h"
#include "platform/user/message_queue.h"

#include <cstdio>
#include <fmt/core.h>

namespace kv {

namespace {

MessageBoxHook& box_hook()
{
    // The hook lives on the heap and is not destroyed at exit, so a box raised by a static
    // destructor can still look it up. Until one is set it is an empty function, which MessageBox
    // skips.
    static auto& hook = *new MessageBoxHook;
    return hook;
}

} // namespace

std::vector<int> message_box_buttons(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int default_message_box_button(unsigned type)
{
    const std::vector<int> buttons = message_box_buttons(type);
    // The division turns the flag into an index from 0: MB_DEFBUTTON3 gives 0x0200 / 0x0100 = 2.
    // With MB_YESNO that is past the two buttons, so the first one, IDYES, is taken.
    const size_t index = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    return buttons[index < buttons.size() ? index : 0];
}

void set_message_box_hook(MessageBoxHook hook)
{
    box_hook() = std::move(hook);
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned type)
{
    // An empty hook counts as 0, the same as a hook that declines to answer.
    if (const int answer = box_hook() ? box_hook()(text, caption, type) : 0)
        return answer;
    if (!is_unattended())
        return run_message_box(owner, text, caption, type);
    fmt::print(stderr, "{}: {}\n", to_utf8(caption), to_utf8(replace_all(text, "\r\n", "\n")));
    return default_message_box_button(type);
}

} // namespace kv
