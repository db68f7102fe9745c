// The surface's own texts.
#pragma once

#include "painters/surface/sheet.h"

#include <string_view>

namespace kv {

inline constexpr std::string_view kvws_text_untitled = "Untitled";
inline constexpr std::string_view kvws_text_internal_error = "An internal error has occurred.";
inline constexpr std::string_view kvws_text_save_failed = "Save of object failed.";
inline constexpr std::string_view kvws_text_no_save_dialog =
    "The dialog that names the object to save is not available.";
inline constexpr std::string_view kvws_text_window_kind = "Window";
inline constexpr std::string_view kvws_text_user_object_kind = "UserObject";
inline constexpr std::string_view kvws_text_form_kind = "Form";
// The painted object is open in another painter (user objects and forms, windows).
inline constexpr std::string_view kvws_text_locked_user_object =
    "%s %s, one of its ancestors or descendants, or a control inherited from it, is already open in another "
    "User Object or Window Painter and cannot be modified.";
inline constexpr std::string_view kvws_text_locked_window =
    "%s %s, or one of its ancestors or descendants, is already open in another Window Painter and cannot be modified.";
inline constexpr std::string_view kvws_text_locked_form =
    "%s %s is already open in another Form Painter and cannot be modified.";
inline constexpr std::string_view kvws_text_inherit_failed =
    "Inherit of %s failed. Possible causes:\n 1 - Object does not exist\n 2 - Object is already open in another\n"
    "      %s Painter\n 3 - User Object control in object is already open\n      in another User Object Painter";

// What the status line says while an object is opened or saved; the frame's idle text comes back after.
enum class KvwsBusy { opening, saving };
class KvwsStatusText {
public:
    KvwsStatusText(const KvwsSheet& sheet, KvwsBusy busy);
    ~KvwsStatusText();
    KvwsStatusText(const KvwsStatusText&) = delete;
    KvwsStatusText& operator=(const KvwsStatusText&) = delete;

private:
    const SysPainterContext* context_;
};

// The caption of the painter's boxes: "Window", "User Object" or "Form".
std::string_view kvws_painter_caption(const KvwsSheet& sheet);
// The environment's profile; the fallback when it has no such key.
std::string kvws_profile_text(
    const KvwsSheet& sheet, std::string_view section, std::string_view key, std::string_view fallback = {});
// The library that new objects go to: the profile's, else the current application's.
std::string kvws_default_library(const KvwsSheet& sheet);
int kvws_profile_int(const KvwsSheet& sheet, std::string_view section, std::string_view key, int fallback);
// "%s" filled in order.
std::string kvws_format(std::string_view pattern, std::initializer_list<std::string_view> texts);

} // namespace kv
