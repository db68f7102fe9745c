// What the surface offers the painters that stand on it: sheets, opening and saving the painted
// object, the records' services, and the commands on the painted object itself.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// How the painted object comes onto a surface.
enum class KvwsSurfaceRequest : std::int16_t {
    Inherit = 0,
    New = 1,
    Open = 2,
    NewStandardVisual = 3,
    NewExternal = 4,
    OpenAndRun = 5,
    NewNonVisual = 6,
    NewVbx = 7,
};

// The sheet. The shell's data block is made zero-filled of `shell_data_size` bytes.
HWND KVWS_SHEETCREATE(
    SysPainterContext* context, KvwsPainterKind kind, WNDPROC shell_procedure, std::size_t shell_data_size);
LRESULT KVWS_MAINPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// Opens, inherits or makes the painted object. `first` and `second` are the request's two texts;
// neither is changed. False when the sheet keeps what it showed before.
bool KVWS_CREATEPAINTSURFACE(
    KvwsSheet& sheet, KvwsSurfaceRequest request, std::string_view first = {}, std::string_view second = {});

// Saves the painted object; false when cancelled, refused or failed, and then nothing has changed.
bool KVWS_GROUPSAVE(KvwsSheet& sheet, bool save_as, bool store = true);

// Resets the painted object to the painter kind's defaults, dropping its surface and controls.
void KVWS_MAINOBJECTINITIALIZE(KvwsSheet& sheet);
// The new node, already in the control list, selected and shown; null when it cannot be made.
KvwsControl* kvws_new_control(KvwsSheet& sheet, const KvwsNewControl& request);

// The client size that the painted window's style leaves of its outer size.
SIZE KVWS_GETMAINOBJECTSIZE(const KvwsMainObject& object);
void KVWS_INITPREVIEW(KvwsSheet& sheet);
void KVWS_RESETPREVIEW(KvwsSheet& sheet);
// Names the control by its class's prefix and the first free number, unless it has a name.
void KVWS_OBJECTNAME(KvwsSheet& sheet, KvwsControl& control, std::string_view class_name = {});
// The record's font from the style bar; with `check`, the System font at its natural size is no font.
void KVWS_OBJECTINITFONTS(KvwsSheet& sheet, FnControlRecord& record, bool check);
// Puts the control's window, and a user object's children, into design mode.
void KVWS_OBJECTSUBCLASS(KvwsSheet& sheet, FnControlRecord& record);
// Frees the node, which the caller has taken out of the lists, and what it holds.
void KVWS_OBJECTCONTROLDELETE(KvwsSheet& sheet, std::unique_ptr<KvwsControl> control, bool unlock);
void KVWS_RESETMAINCOLOR(KvwsSheet& sheet, std::uint32_t color);
bool KVWS_SCRIPTINVOKE(KvwsSheet& sheet, ObClassId class_id);
// Message 1088 naming an event script of the window or one of its controls: the script sheet opens on
// it and is told the line. Answers what that sheet answers, 0 when the script is none of this object's.
LRESULT kvws_go_to_script_line(KvwsSheet& sheet, WPARAM line, const SysScriptLine* script);
void KVWS_SELECTOBJECT(KvwsSheet& sheet, KvwsControl* control, bool add);
std::uint32_t KVWS_SETGFSTYLE(const KvwsControl& control);

// The graph's attributes into the record's graph data.
void kvws_read_graph_attrs(FnControlRecord& record);

// A graph on the surface has none of the data it is given when it runs: it shows the graph engine's test data.
void kvws_show_test_data(const FnControlRecord& record);

// The script painter on the painted object's functions (5030, 5031, 5052), on the one named, if any, without
// asking which.
void kvws_open_functions(KvwsSheet& sheet, std::string_view function = {});

// Takes the control out of the lists, clears every mode that points at it, and frees it.
void kvws_remove_control(KvwsSheet& sheet, KvwsControl& control);

// The window types, by their commands.
enum KvwsWindowType : int {
    kvws_type_child = 5260,
    kvws_type_popup = 5261,
    kvws_type_main = 5262,
    kvws_type_response = 5263,
    kvws_type_mdi = 5264,
    kvws_type_mdi_help = 5265,
};

// The commands on the painted object itself; false for a command that is not one of them.
void kvws_set_window_type(KvwsSheet& sheet, int command);
bool kvws_apply_object_command(KvwsSheet& sheet, int command);
void kvws_reset_object_attrs(KvwsSheet& sheet);
bool kvws_make_working_name(KvwsSheet& sheet);

} // namespace kv
