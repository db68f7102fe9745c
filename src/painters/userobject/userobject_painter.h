// The user-object painter: a sheet of the painting surface that paints user objects, with the File
// commands, the New User Object dialog, the style dialogs of custom and external user objects, and
// the selection of an external control's library and of a VBX control.
#pragma once

#include "frame/context.h"
#include "painters/surface/sheet.h"
#include "typedefs/ids.h"

struct KvVbxControlRecord;

#include <optional>
#include <string>
#include <vector>

namespace kv {

inline constexpr int pu_painter_id = 1024;

// The shell's block of a user-object sheet.
struct PuShellBlock {
    HWND class_list; // while a VBX library's classes are listed
    int painter_id = pu_painter_id;
    ObTypeWord standard_class = 16464;
    std::optional<PlObjectRequest> open_request;
};

HWND PU_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PU_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
PuShellBlock* pu_block(KvwsSheet& sheet);
void pu_register_painter();

struct PuEventRow {
    bool inherited = false; // declared by an ancestor
    bool declared = false;  // already an event of this class
    std::string id;         // a system event name
    std::string name;
};

// The User Events dialog on a class: 1 after OK, which wrote the changes, 2 after Cancel. Registered
// as the entry "PU_EVENTEDITDLG", whose request is the ObClassId and whose answer is 1 or 2.
int PU_EVENTEDITDLG(SysPainterContext& context, ObClassId class_id, HWND owner);
void pu_register_events_dialog();

// The class source of a new VBX user object from its control's properties and events, leaving out the
// properties named like a field of the UserObject class (`reserved`); and its writing, storing and
// compiling for the sheet's object. False when the compile failed, which shows the compiler's list.
std::string pu_vbx_class_source(SysPainterContext& context, KvVbxControlRecord* control, std::string_view class_name,
    const std::vector<std::string>& reserved);
bool pu_write_vbx_class_source(KvwsSheet& sheet);
std::string pu_vbx_property_lines(
    SysPainterContext& context, KvVbxControlRecord* control, const std::vector<std::string>& reserved);
// The property lines of a saved VBX user object's type definition.
std::string pu_saved_vbx_properties(const KvwsSheet& sheet);

// The New User Object dialog: the chosen kind's button (2300 to 2304), or 2 when cancelled. A
// standard kind leaves its class in the block.
int pu_new_dialog(KvwsSheet& sheet, PuShellBlock& block);
// The style dialogs of a custom (2201) and an external (2203) user object: 1 OK, 2 Cancel.
int pu_style_dialog(KvwsSheet& sheet, bool external);
// The class of a standard type's name; the command button for a name that is none of them.
ObTypeWord pu_standard_class(std::string_view type);
// The chosen path of an external control's library, its case kept, or nothing when cancelled.
std::optional<std::string> PU_UTILGETDLLNAME(
    SysPainterContext& context, HWND owner, std::optional<std::string_view> path);
// An external control's class from its library's path: the file's name up to its first ".", without
// the "lib" that begins the name of a shared library.
std::string pu_class_from_path(std::string_view path);
// Where the file dialog starts for a given path: the folder and the file name.
std::pair<std::string, std::string> pu_split_path(std::string_view path);
// A VBX library and one of its classes; false when cancelled.
bool pu_select_vbx_control(SysPainterContext& context, HWND owner, std::string& file_name, std::string& class_name);

} // namespace kv
