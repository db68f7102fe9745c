// The object dialogs' road to the frame's services.
#include "frame/objects/environment.h"

#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/object_strings.h"
#include "frame/services.h"
#include "frame/sheets.h"

namespace kv {

// The context must already have its object manager, since the pointer is followed without a test.
ObContext& pl_object_manager(SysPainterContext& context)
{
    return *context.ob_context;
}

HWND pl_frame_window(SysPainterContext& context)
{
    return context.frame;
}

// The context keeps ownership. The pointer is good only until pl_set_current_application puts
// another application in its place.
PaCurrentApplication* pl_current_application(SysPainterContext& context)
{
    return context.application.get();
}

// Takes ownership and destroys the application held before; a null pointer leaves none current.
void pl_set_current_application(SysPainterContext& context, std::unique_ptr<PaCurrentApplication> application)
{
    context.application = std::move(application);
}

std::string pl_profile_string(
    SysPainterContext& context, std::string_view section, std::string_view key, std::string_view fallback)
{
    return sys_profile_string(&context, section, key, fallback);
}

void pl_profile_write(
    SysPainterContext& context, std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    SYS_PROFILE_SET_STRING(&context, section, key, value);
}

int pl_message_box(
    SysPainterContext& context, HWND owner, std::string_view caption, std::string_view text, unsigned style)
{
    // The text is passed as an argument of the whole_text string, not as the format itself.
    return SYS_MESSAGE_BOX(&context, owner, caption, style, pl_module(), pl_string::whole_text, {text});
}

void pl_init_dialog(SysPainterContext& context, HWND dialog)
{
    SYS_INIT_DIALOG(&context, dialog);
}

void pl_help(SysPainterContext& context, int keyword_id)
{
    pl_help(context, pl_module(), keyword_id);
}

void pl_help(SysPainterContext& context, HINSTANCE module, int keyword_id)
{
    KV_HelpForDialog(&context, module, keyword_id);
}

void pl_tell_frame(SysPainterContext& context, SysObjectNotice notice, const PlObjectRequest& request)
{
    // The request is borrowed, not copied: a handler can reach it through the context or through
    // lParam while the message is being sent. The context's pointer is cleared afterwards so that
    // it does not outlast the caller's request.
    context.notice = &request;
    SYS_SEND_FRAME_MESSAGE(context, sysm_object_notice, static_cast<WPARAM>(notice), to_lparam(&request));
    context.notice = nullptr;
}

void pl_set_frame_application(SysPainterContext& context, std::string_view icon_name, std::string_view name)
{
    SYS_SET_CURRENT_APPLICATION(context, icon_name, name);
}

} // namespace kv
