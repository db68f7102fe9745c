// What an assignment to an attribute can do to an open window, control or drawing object.
// field_update.cpp says which attribute takes which action. Any action may run scripts.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// One assignment. Making it reads the object into its record again, except for the place and the
// style: those describe the live window, and only the actions change them.
struct FieldChange {
    FieldChange(FnEntryRef changed, int changed_field);

    FnControlRecord& record() const { return *entry->record; }
    HWND window() const { return entry->window(); }
    RtContext& run() const { return entry->run; }
    // The new value, of a boolean attribute.
    bool flag() const { return entry->fields().flag(field); }

    FnEntryRef entry;
    int field;
    FnControlAttributes before;
    FnControlAttributes wanted;
};

using FieldAction = void(const FieldChange& change);

// For any class
FieldAction fn_update_visible, fn_update_position, fn_update_tab_order, fn_update_drag_icon, fn_update_bring_to_top;
FieldAction fn_update_font, fn_update_pointer, fn_update_colors, fn_update_icon;
FieldAction fn_update_enabled, fn_update_text, fn_update_border_style, fn_update_style, fn_update_scroll_steps;
FieldAction fn_update_look, fn_update_by_recreation, fn_update_record_only, fn_refuse_update;

// For the classes that their names tell
FieldAction fn_update_checked, fn_update_cancel, fn_update_default, fn_update_picture, fn_update_original_size;
FieldAction fn_update_limit, fn_update_show_list, fn_update_list_scroll_bar, fn_update_scroll, fn_update_edit_mask;
FieldAction fn_update_menu_name, fn_update_window_state, fn_update_window_scroll_bar, fn_update_toolbar;
FieldAction fn_update_drawing_object, fn_update_graph, fn_update_external_window, fn_update_user_object_text;

} // namespace kv
