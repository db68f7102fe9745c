// What the object dialogs and the current application take from the environment around them: the
// profile, message boxes, help, the object manager and the frame.
#pragma once

#include "frame/current_application.h"
#include "frame/objects/object_records.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
struct ObContext;

ObContext& pl_object_manager(SysPainterContext& context);
HWND pl_frame_window(SysPainterContext& context);
// None when no application is current.
PaCurrentApplication* pl_current_application(SysPainterContext& context);
void pl_set_current_application(SysPainterContext& context, std::unique_ptr<PaCurrentApplication> application);

std::string pl_profile_string(
    SysPainterContext& context, std::string_view section, std::string_view key, std::string_view fallback = {});
// Without a value the key goes.
void pl_profile_write(
    SysPainterContext& context, std::string_view section, std::string_view key, std::optional<std::string_view> value);

// A box with the environment's look; the answer is the button's id.
int pl_message_box(
    SysPainterContext& context, HWND owner, std::string_view caption, std::string_view text, unsigned style);
void pl_init_dialog(SysPainterContext& context, HWND dialog);
void pl_help(SysPainterContext& context, int keyword_id);
void pl_help(SysPainterContext& context, HINSTANCE module, int keyword_id);

// Tells the frame that a dialog opened, saved or deleted the object.
void pl_tell_frame(SysPainterContext& context, SysObjectNotice notice, const PlObjectRequest& request);
void pl_set_frame_application(SysPainterContext& context, std::string_view icon_name, std::string_view name);

} // namespace kv
