// Message boxes with the painters' texts, and where the environment's own files lie.
#include "frame/services.h"

#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {

int SYS_MESSAGE_BOX(const SysPainterContext* context, HWND owner, std::string_view caption, unsigned style,
    HINSTANCE module, int id, SysTextArgs arguments)
{
    std::string title(caption);
    if (title.empty() && context && context->frame)
        title = GetWindowText(context->frame);
    return MessageBox(owner, sys_load_text(module, id, arguments), title, style);
}

std::string SYS_GET_HOME_PATH(std::string_view file)
{
    // The libraries are in lib/, and the environment's data beside them in share/korvane/.
    return join_path(join_path(path_folder(installation_folder()), "share/korvane"), file);
}

} // namespace kv
