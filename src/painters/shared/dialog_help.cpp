#include "painters/shared/dialog_help.h"

#include "painters/shared/edit_style_texts.h"
#include "platform/user/message_box.h"

#include <fmt/core.h>

namespace kv {
namespace {

DavHelpHandler& help_handler()
{
    static DavHelpHandler handler;
    return handler;
}

} // namespace

void dav_register_help(DavHelpHandler handler)
{
    help_handler() = std::move(handler);
}

void dav_help_for_dialog(const SysPainterContext* environment, HWND dialog, std::string_view keyword)
{
    if (help_handler())
        return help_handler()(environment, keyword);
    MessageBox(dialog, fmt::format(fmt::runtime(dav_text::help_unavailable), keyword), "Help", MB_ICONEXCLAMATION);
}

} // namespace kv
