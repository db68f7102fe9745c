#include "painters/shared/dialogs/dialog_help.h"

#include "frame/services.h"
#include "platform/user/system.h"

namespace kv {

void dav_help_for_dialog(const SysPainterContext* environment, HWND /*dialog*/, std::string_view keyword)
{
    SYS_HELP_COMMAND(environment, HELP_KEY, keyword);
}

} // namespace kv
