// The registry of a run's windows, controls and drawing objects, which ties each object to its window.
//
// Entries are shared: whoever holds one across a script keeps it readable, and asks is_open() to
// learn whether the script closed it. Finding by window is O(1), by object O(log n).
#pragma once

#include "rtfunc/windows/control_record.h"
#include "rtfunc/windows/object_fields.h"

namespace kv {

struct FnDdeWindow;
struct FnWindowContext;
struct RtContext;

enum class FnWindowKind : std::uint8_t { Main, Child, Popup, Response, Frame, Sheet };

inline constexpr int first_control_id = 1000;
inline constexpr int mdi_client_id = 2000;

// One direction of a window's own scroll bars, in pixels.
struct FnScrollState {
    int line = 0;
    int page = 0;
    int maximum = 0;
    int position = 0;
};

struct FnMicroHelp {
    int height = 0; // 0 when the frame has no such line
    Cached<HFONT> font;
    std::string text;
};

// What a window keeps beside its record. A custom user object uses only the scroll states.
struct FnWindowInfo {
    FnWindowKind kind = FnWindowKind::Main;
    HMENU menu; // a sheet without a menu of its own has the frame's
    HACCEL accelerators;
    HMENU window_menu; // the drop-down that lists the sheets
    int tool_group = 0;
    HWND focus_control;
    HWND default_button;
    HWND current_default_button; // follows the focus among the push buttons
    HWND cancel_button;
    bool focus_pending = false;
    bool opened = false;
    bool furnishing = false; // its controls and menu are being made, and its open event is yet to come
    bool closing = false;
    FnScrollState horizontal;
    FnScrollState vertical;
    FnMicroHelp microhelp;
    std::vector<ObInstanceRef> owned_objects; // made by OpenUserObject; they end with the window
};

struct FnEntry {
    RtContext& run;
    std::shared_ptr<FnControlRecord> record;
    HWND parent; // the window that a control belongs to, even inside a user object; a sheet's frame
    FnWindowInfo info;
    std::shared_ptr<FnDdeWindow> dde;
    bool registered = true;

    // None for a drawing object.
    HWND window() const { return record->is_drawing_object() ? HWND{} : record->window; }
    ObTypeWord system_class() const { return record->system_class; }
    bool is_window() const { return system_class() == class_window; }
    bool is_window(FnWindowKind kind) const { return is_window() && info.kind == kind; }
    bool is_open() const { return registered; }
    ObjectFields fields() const;
    FnWindowContext& context() const;
};

using FnEntryRef = std::shared_ptr<FnEntry>;

struct FnWindowRegistry {
    std::vector<FnEntryRef> entries; // in order of creation
    std::map<ObInstanceRef, FnEntryRef> by_object;
};

FnEntryRef fn_register_control(RtContext& run, std::shared_ptr<FnControlRecord> record, HWND parent);
// Ties the entry to the window that its record has now, and unties the window it had.
void fn_rebind_entry(const FnEntryRef& entry, HWND old_window);
// Frees a control's record and removes its entry, and those of the controls inside it.
void fn_remove_control_entries(const FnEntryRef& control);
// The same for a window. True when that leaves the registry empty.
bool fn_remove_window_entries(const FnEntryRef& window);

// All of these answer null when there is none.
FnEntryRef fn_get_ctldata(HWND window);
FnEntryRef fn_find_entry_by_hwnd(RtContext& run, HWND window);
FnEntryRef fn_find_entry_by_object(RtContext& run, ObInstanceRef instance);
// The window itself or its nearest ancestor that has an entry.
FnEntryRef fn_nearest_entry(RtContext& run, HWND window);
// The entry itself when it is a window, else the window that it belongs to.
FnEntryRef fn_owning_window(const FnEntryRef& entry);
// A frame itself, or the frame of a sheet.
FnEntryRef fn_frame_of(const FnEntryRef& window);
FnEntryRef fn_active_sheet(const FnEntry& frame);

int fn_window_count(RtContext& run);
std::vector<FnEntryRef> fn_entries_of_class(RtContext& run, ObTypeWord system_class);
// With no parent, the top-level windows.
std::vector<FnEntryRef> fn_list_child_windows(RtContext& run, HWND parent);

void fn_broadcast_class_message(
    RtContext& run, ObTypeWord system_class, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);
// Enabling passes over the windows whose Enabled attribute is off.
void fn_enable_other_windows(const FnEntry& window, bool enable);
// Destroys every window without asking. With `for_good` the run stops being active and no event fires.
void fn_close_all_windows(RtContext& run, bool for_good);

// True for a sheet that the development environment hosts in its own frame.
bool fn_is_hosted_window(HWND window);

} // namespace kv
