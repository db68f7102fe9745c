// The editors of the painted object's other parts, opened from the sheet through the frame's
// registry, and the painter options that the sheet keeps in the profile.
#pragma once

#include "painters/surface/sheet.h"

#include "frame/painter_requests.h"

namespace kv {

// One of these commands; false when the command is none of them.
bool kvws_painter_command(KvwsSheet& sheet, int command);

// The structure painter on the painted object's structures (5033, 5034).
void kvws_open_structures(KvwsSheet& sheet);
// The global (5027), shared (5028) or instance (5029) variables, in the script painter's dialog.
void kvws_declare_variables(KvwsSheet& sheet, PsVariableScope scope);
// The external functions of the current application (5032) or of the painted object (5198).
void kvws_declare_external_functions(KvwsSheet& sheet, bool global);
// The user events of the first selected control with a window, else of the painted object (5038).
void kvws_edit_user_events(KvwsSheet& sheet);
// The tags of the painted object and of every control at once (5042).
void kvws_edit_tags(KvwsSheet& sheet);
// The Gridform painter on the current control's Gridform object (5201).
void kvws_modify_gf_object(KvwsSheet& sheet);
// Default to 3D (5195): inverted, kept in the profile and checked in the menu.
void kvws_toggle_default_3d(KvwsSheet& sheet);
// Own controls named as an inherited one: on opening, asks whether to rename them; from command 5045
// selects them and opens their style dialogs.
void kvws_check_control_names(KvwsSheet& sheet, bool on_opening);

} // namespace kv
