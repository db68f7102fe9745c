// Reads the attributes of an object into a control record. It needs no run.
#pragma once

#include "rtfunc/windows/control_record.h"
#include "rtfunc/windows/object_fields.h"

namespace kv {

// The window classes of the runtime's own windows and of custom user objects.
inline constexpr std::string_view main_window_class = "kvwnd030";
inline constexpr std::string_view frame_window_class = "kvwnr030";
inline constexpr std::string_view popup_window_class = "kvwns030";
inline constexpr std::string_view user_object_class = "kvudo030";
inline constexpr std::string_view gridform_control_class = "kvgf030";
inline constexpr std::string_view edit_mask_class = "KVEDIT030";

// Replaces the attributes of a record whose class and instance are set. False for a class that is
// neither a window nor a control.
bool fn_fill_control_record(ObContext& context, FnControlRecord& record);

// A new record; null for such a class.
std::shared_ptr<FnControlRecord> fn_init_control_record(ObContext& context, ObInstanceRef instance);

// These start the record afresh.
bool FN_FIELDGETCTL(ObContext& context, ObInstanceRef instance, ObTypeWord system_class, FnControlRecord& record);
bool FN_FIELDGETUO(ObContext& context, ObInstanceRef instance, FnControlRecord& record);
bool FN_FIELDGETWN(ObContext& context, ObInstanceRef instance, FnControlRecord& record);
bool FN_FIELDGETGF(ObContext& context, ObInstanceRef instance, FnControlRecord& record);

// The sub-objects of a graph. A missing text is black on the graph, and a missing axis scales itself.
FnTextAttributes fn_read_text_attributes(const ObjectFields& text);
FnAxisData fn_read_axis(const ObjectFields& axis);

// The window's menu object, or no_instance. One whose MenuName has been blanked is destroyed.
ObInstanceRef fn_get_window_menu(ObContext& context, ObInstanceRef window);

} // namespace kv
