// The objects that the sheets hold open for change.
//
// An object is changed in one sheet at a time: opening it again brings forward the sheet that has
// it. A sheet also keeps its object's source entry as it was stored when the sheet read or last wrote
// it, so that a save can tell whether another program, or another part of this one, stored the entry
// meanwhile. That costs one read of the source entry for each open and each save.
//
// An object is named by its library and its source entry ("w_main.srw"), so one entry is one object
// whichever painter has it.
#pragma once

#include "frame/context.h"

#include <string>
#include <string_view>

namespace kv {

// The source entry of the object named so that the painter of this command changes; empty for a
// command whose painter changes no stored object.
std::string sys_source_entry_of_command(int command, std::string_view name);

// The sheet that holds the object, or none.
HWND sys_sheet_holding(const SysPainterContext& context, std::string_view library, std::string_view source_entry);
// The sheet that `window` is or is in holds the object from now on, as it is stored now.
void sys_hold_object(SysPainterContext& context, HWND window, std::string_view library, std::string_view source_entry);
// That sheet holds no object: it has started a new one.
void sys_release_object(SysPainterContext& context, HWND window);
// Makes the sheet the active one, restored when it was minimised, and keeps it so once what is under
// way ends (such as a new sheet closing that found its object open already).
void sys_bring_sheet_forward(SysPainterContext& context, HWND sheet);

// What became of the entry that the sheet of `window` is about to write since that sheet last saw it:
// stored otherwise, deleted, or nothing (also when the sheet holds another object or none, and when the
// library cannot be read, where the save itself reports the failure).
enum class SysHeldChange { none, stored, deleted };
SysHeldChange sys_stored_since_held(
    SysPainterContext& context, HWND window, std::string_view library, std::string_view source_entry);
// The sheet of `window` is about to store its object under that entry.
void sys_note_saving(SysPainterContext& context, HWND window, std::string_view library, std::string_view source_entry);
// The entry has been stored: the sheet that was saving it, or else the one that holds it, holds it now
// as stored.
void sys_note_object_saved(SysPainterContext& context, std::string_view library, std::string_view source_entry);

// Opens a painter through its registered entry on the object of the request, unless a sheet holds the
// object already, which is then brought forward and answered. `source_entry` names the object's
// source entry; empty for a request that opens no stored object.
HWND sys_open_object(SysPainterContext& context, std::string_view entry, HWND caller, int mode,
    const PlObjectRequest* request, std::string_view source_entry);

} // namespace kv
