// The menu painter: one sheet of the frame per menu object. The menu is held as a tree of items
// while it is edited; saving writes the tree as the menu's source, gives each item its class in the
// menu's group, compiles the group and stores it. A menu that inherits stores only what differs
// from its ancestor.
#pragma once

#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/object_records.h"
#include "frame/sheets.h"
#include "objmgr/instance.h"
#include "painters/script/dialogs/declarations.h"
#include "typedefs/ids.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

using PmText = std::optional<std::string>;

// Change bits of an inherited item; bit 0x0001 marks the item inherited.
enum PmItemFlag : std::uint16_t {
    pm_inherited = 0x0001,
    pm_changed_visible = 0x0004,
    pm_changed_enabled = 0x0008,
    pm_changed_checked = 0x0010,
    pm_changed_text = 0x0020,
    pm_changed_microhelp = 0x0040,
    pm_changed_shortcut = 0x0080,
    pm_changed_tag = 0x0100,
    pm_changed_toolbar_name = 0x0200,
    pm_changed_toolbar_text = 0x0400,
    pm_changed_toolbar_order = 0x0800,
    pm_changed_toolbar_space = 0x1000,
    pm_changed_toolbar_visible = 0x2000,
    pm_changed_toolbar_down = 0x4000,
    pm_changed_toolbar_down_name = 0x8000,
};

inline constexpr std::uint16_t pm_state_disabled = 0x0001;
inline constexpr std::uint16_t pm_state_checked = 0x0008;

// The attributes that an inherited item also keeps as its ancestor's values.
struct PmItemValues {
    std::int16_t toolbar_item_down = 0;
    std::int16_t toolbar_item_visible = 1;
    std::int16_t toolbar_item_order = 0;
    std::int16_t toolbar_item_space = 0;
    PmText toolbar_item_down_name;
    PmText toolbar_item_name;
    PmText toolbar_item_text;
    PmText text;
    PmText microhelp;
    PmText shortcut_key_name;
    PmText tag;
    std::int16_t visible = 1;
    std::int16_t shortcut_ctrl = 0;
    std::int16_t shortcut_alt = 0;
    std::int16_t shortcut_shift = 0;
    std::uint8_t shortcut_vkey = 0;
    std::int16_t shortcut_key_index = 0;
    std::uint16_t menu_state = 0;
};

struct PmMenuItem : PmItemValues {
    PmMenuItem* parent = nullptr;
    std::unique_ptr<PmMenuItem> first_child;
    std::unique_ptr<PmMenuItem> next;
    ObClassId class_id;
    std::int16_t sequence = 0;
    std::int16_t position = 0;
    std::uint16_t flags = 0;
    std::int16_t in_submenu = 0;
    std::int16_t is_separator = 0;
    PmText name;
    PmText defining_menu;
    PmItemValues ancestor; // of an inherited item only

    bool inherited() const { return flags & pm_inherited; }
    bool live() const { return text && name; }
};

struct PmMenuHeader {
    std::unique_ptr<PmMenuItem> first_item;
    std::string entry_name;
    std::string class_name;
    std::string ancestor_name;
    std::uint16_t header_flags = 0; // 0x01 inherits, 0x02 being inherited (items without classes)
    ObClassId menu_class;
    ObTypeWord class_type = no_type;
    ObGroupIndex group = no_group;
    ObGroupIndex ancestor_group = no_group;
    std::optional<std::string> comments; // typed for the next store of this menu only
    std::optional<std::string> library;
    int item_count = 0;
    ObInstanceRef instance = no_instance;
    HMENU preview_menu;

    bool inherits() const { return header_flags & 0x01; }
};

// The keys a shortcut may use, in the order of the key list: 0 none, 1-12 F1 to F12, 13 Del, 14 Ins,
// 15-40 the letters.
struct PmShortcutKey {
    std::string_view name;
    std::uint8_t vkey;
};
inline constexpr int pm_key_count = 41;
const std::array<PmShortcutKey, pm_key_count>& pm_shortcut_keys();
// The first index that holds the code, or pm_key_count when none does.
int pm_key_index_of(std::uint8_t vkey);

struct PmSheetData;

// Sheet-independent pieces, usable on a header alone.
std::string pm_escape_text(std::string_view text);
void pm_mark_item_changes(PmMenuItem& item);
// The Shortcut value of an item, 0 without a key.
int pm_shortcut_value(const PmItemValues& values);
// The text shown after the tab: "Ctrl+Shift+F1"; empty without a key name.
std::string pm_shortcut_display(const PmItemValues& values);

// The four kinds of source, in the order they are stored; the type, create and destroy blocks come
// one per class, and an empty text removes the class's block.
struct PmSourceBlock {
    ObClassId class_id;
    std::string text;
};
struct PmMenuSource {
    std::string forward;
    std::vector<PmSourceBlock> types;
    std::vector<PmSourceBlock> creates;
    std::vector<PmSourceBlock> destroys;
};
// Recomputes the change bits of inherited items on the way.
PmMenuSource pm_build_source(PmMenuHeader& header);

// The tree.
std::unique_ptr<PmMenuItem> pm_alloc_item(PmSheetData& sheet);
int pm_load_item_tree(PmSheetData& sheet);
void pm_merge_ancestor_items(PmSheetData& sheet);
void pm_reset_item_attributes(PmMenuItem& item, PmSheetData& sheet);
void pm_delete_item(PmMenuItem& item, bool delete_classes, PmSheetData& sheet);
void pm_strip_shortcut_text(std::string& text);
// Pre-order over every item, whatever it holds.
template <typename F>
void pm_walk(PmMenuItem* item, F&& visit)
{
    for (; item; item = item->next.get()) {
        visit(*item);
        pm_walk(item->first_child.get(), visit);
    }
}
int pm_bar_count(const PmMenuHeader& header);

// Names.
bool pm_is_name_char(char c);
bool pm_is_valid_name(std::string_view name);
bool pm_is_name_unique(const PmMenuItem* item, std::string_view name, const PmSheetData& sheet);
int pm_check_name(std::string_view name, const PmMenuItem* item, const PmSheetData& sheet);
void pm_suggest_item_name(PmMenuItem& item, PmSheetData& sheet);
// The name derived from a text as it is typed; empty when nothing is left.
std::string pm_derived_name(std::string_view prefix, std::string_view text);

// Save.
int pm_save(PmSheetData& sheet);
int pm_save_as(PmSheetData& sheet);
void pm_declare_item_classes(PmSheetData& sheet);
bool pm_make_temp_name(std::string& name, PmSheetData& sheet);

// Open, new and inherit.
int pm_open_or_inherit(PmSheetData& sheet, bool inherit);
int pm_open_menu(PmSheetData& sheet);
int pm_inherit_menu(PmSheetData& sheet);
void pm_new_menu(PmSheetData& sheet);
int pm_query_save(PmSheetData& sheet);
void pm_release_menu_group(PmSheetData& sheet);
void pm_clear_menu(PmSheetData& sheet);
void pm_set_title(PmSheetData& sheet);

int pm_message_box(PmSheetData& sheet, HWND owner, std::string_view text, unsigned style);

} // namespace kv

namespace kv {

// The sheet's block: the menu, the painter's windows and the state of the editing.
struct PmSheetData : SysSheetData {
    PmSheetData();
    ~PmSheetData() override;

    SysPainterContext* context = nullptr;
    ObContext* ob_context = nullptr;
    HWND painter_window;
    HWND sheet_window;
    HWND list_window;
    HWND bar_edit;
    HWND list_edit;
    HWND bar_scroll;
    HWND list_scroll;
    // The attribute panel.
    HWND name_edit;
    HWND lock_name_box;
    HWND toolbar_change_button;
    HWND microhelp_edit;
    HWND style_group;
    HWND checked_box;
    HWND enabled_box;
    HWND visible_box;
    HWND shortcut_group;
    HWND key_combo;
    HWND alt_box;
    HWND ctrl_box;
    HWND shift_box;
    HWND child_painter;
    HWND preview_window;
    HFONT font;

    std::unique_ptr<PmMenuHeader> header = std::make_unique<PmMenuHeader>();
    PmMenuItem* current_bar_item = nullptr;
    PmMenuItem* current_list_item = nullptr;
    PmMenuItem* current_item = nullptr;
    PmMenuItem* shown_level = nullptr;
    PmMenuItem* dragged_item = nullptr;
    RECT drag_frame{};  // the inverted frame that follows the mouse while an item is moved
    POINT drag_mouse{}; // where the mouse was when the frame was last drawn
    std::vector<PmMenuItem*> preview_toolbar_items;

    int client_width = 0;
    int client_height = 0;
    int char_width = 8;
    int char_height = 16;
    int edit_height = 18;
    int row_height = 32;
    int list_edit_width = 128;
    int arrow_gap = 15; // the arrow column at the list's right edge, and the room after an arrow
    int list_x = 0;
    int list_y = 0;
    int list_width = 0;
    int list_height = 0;
    int list_top = 0;
    int list_rows = 8;
    int bar_x = 0;
    int bar_y = 0;
    int bar_first = 0;
    int top_margin = 2;
    int toolbar_pic_x = 0;
    int toolbar_pic_y = 0;
    int step = 0;
    std::int16_t item_counter = 0;

    std::optional<PlObjectRequest> pending_open;
    // A line to go to that came before the menu it is in was opened.
    std::optional<std::pair<WPARAM, SysScriptLine>> pending_line;
    // The declaration dialog's request, kept while the SQL painter builds the text it pastes.
    PsDeclareRequest decl_request;
    bool paste_pending = false;
    std::string library;
    std::string name_prefix = "m_";
    int name_fix_reason = 0;
    bool panel_created = false;
    bool first_paint = true;
    bool first_open = true;
    bool move_mode = false;
    bool script_command_alt = false;
    bool has_entry = false;
    bool is_new = false;
    bool modified = false;
    bool lock_name = false;
    bool busy = false;
    bool name_dialog_open = false;
    bool filling_panel = false;
};

inline constexpr int pm_painter_id = 1013;

enum PmCommand : int {
    pm_command_close = 100,
    pm_command_print = 102,
    pm_command_script = 1414,
    pm_command_script_alt = 1416,
    pm_command_delete = 1266,
    pm_command_insert = 1546,
    pm_command_next_level = 1548,
    pm_command_previous_level = 1550,
    pm_command_move = 1552,
    pm_command_new = 7001,
    pm_command_open = 7002,
    pm_command_save = 7003,
    pm_command_save_as = 7004,
    pm_command_inherit = 7009,
    pm_command_reset = 7010,
    pm_command_tags = 7011,
    pm_command_global_variables = 7020,
    pm_command_shared_variables = 7021,
    pm_command_instance_variables = 7022,
    pm_command_functions = 7023,
    pm_command_structures = 7024,
    pm_command_global_externals = 7025,
    pm_command_local_externals = 7027,
    pm_command_preview = 7040,
    pm_command_bar_step = 7086,
    pm_command_list_step = 7087,
    pm_command_modified = 7089,
    pm_command_refocus = 7183,
    pm_command_empty_item = 7189,
    pm_command_toolbar_item = 7400,
};

enum PmControl : int {
    pm_enabled_box = 7005,
    pm_checked_box = 7008,
    pm_name_edit = 7016,
    pm_lock_name_box = 7026,
    pm_shift_box = 7036,
    pm_alt_box = 7037,
    pm_ctrl_box = 7038,
    pm_visible_box = 7039,
    pm_key_combo = 7085,
    pm_microhelp_edit = 7088,
    pm_list_edit = 7185,
    pm_bar_edit = 7186,
    pm_bar_scroll = 7196,
    pm_list_scroll = 7197,
};

HWND PM_CREATE(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context);
LRESULT PM_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
void pm_register_painter();
HINSTANCE pm_module();

// The painter's windows.
void pm_create_list_window(PmSheetData& sheet);
PmMenuItem* pm_hit_bar_item(PmSheetData& sheet, POINT point);
void pm_create_bar_edit(PmSheetData& sheet);
void pm_create_list_edit(PmSheetData& sheet);
void pm_create_attribute_panel(PmSheetData& sheet);
void pm_select_bar_item(PmSheetData& sheet, PmMenuItem* item);
void pm_select_list_item(PmSheetData& sheet, PmMenuItem* item);
void pm_show_item_attributes(PmSheetData& sheet);
// What is typed into the MicroHelp edit becomes the current item's, as when the edit loses the focus;
// a command or a close comes first to it, since neither takes the focus away.
void pm_keep_typed_microhelp(PmSheetData& sheet);
void pm_draw_toolbar_picture(PmSheetData& sheet, HDC dc);
// The edits stand on the current items: they are placed before a paint, which draws the other items around them.
void pm_place_bar_edit(PmSheetData& sheet);
void pm_place_list_edit(PmSheetData& sheet);
void pm_paint_painter(PmSheetData& sheet, HDC dc);
void pm_paint_list(PmSheetData& sheet, HDC dc);
void pm_bar_step(PmSheetData& sheet);
void pm_list_step(PmSheetData& sheet);
void pm_next_level(PmSheetData& sheet);
void pm_previous_level(PmSheetData& sheet);
void pm_insert_item(PmSheetData& sheet);
// The Move tool: the press picks the item, the release drops it behind the target of its level.
// The Move tool. A press on an item starts the drag with its frame; the frame follows the mouse along
// the strip or down the list; the release drops the item where the frame's leading edge is.
void pm_begin_move(PmSheetData& sheet, HWND window, PmMenuItem* hit, RECT frame, POINT mouse);
void pm_track_bar_move(PmSheetData& sheet, HWND window, POINT mouse);
void pm_track_list_move(PmSheetData& sheet, HWND window, POINT mouse);
void pm_end_bar_move(PmSheetData& sheet, HWND window);
void pm_end_list_move(PmSheetData& sheet, HWND window);
// The mouse taken away mid-drag, as by a box: the frame goes and the item stays where it was.
void pm_cancel_move(PmSheetData& sheet, HWND window);
// The area of the strip, and of the list's rows, that a press on that item hits.
RECT pm_bar_item_area(PmSheetData& sheet, const PmMenuItem& item);
RECT pm_list_row_area(PmSheetData& sheet, const PmMenuItem& item);
void pm_end_move(PmSheetData& sheet, PmMenuItem* target, bool before_first);
// The Move tool by the keys: the item goes one place back or forward in its level, under the rules of a drop.
void pm_move_by_key(PmSheetData& sheet, PmMenuItem& item, bool forward);
// Ends the Move tool without moving anything.
void pm_cancel_move(PmSheetData& sheet);
PmMenuItem* pm_hit_list_item(PmSheetData& sheet, int y);
void pm_delete_current_item(PmSheetData& sheet);
void pm_panel_command(PmSheetData& sheet, int command, int notification);
int pm_check_current_item(PmSheetData& sheet, bool quiet);
void pm_commit_item_name(PmMenuItem& item, PmSheetData& sheet);
void pm_show_name_fix_dialog(HWND owner, PmMenuItem& item, int reason, PmSheetData& sheet);
// Before a save under the menu's name, an item of that name is given another through the dialog.
void pm_rename_items_named_like_menu(PmSheetData& sheet);
void pm_check_unique_on_leave(PmMenuItem& item, PmSheetData& sheet);
void pm_derive_item_name(HWND edit, PmSheetData& sheet);
void pm_store_typed_name(PmSheetData& sheet);
void pm_store_item_text(HWND edit, PmSheetData& sheet);
void pm_focus_item_edit(PmSheetData& sheet);
void pm_update_script_command(PmSheetData& sheet);
void pm_update_menu_items(PmSheetData& sheet, HMENU menu);

// Scripts, declarations, tags, the preview and the toolbar item dialog.
void pm_open_item_script(PmMenuItem& item, PmSheetData& sheet);
// Opens the script of the item that the line names, or turns the script painter that is open to it, at
// the line; 0 when the menu has no such item.
LRESULT pm_go_to_script_line(PmSheetData& sheet, WPARAM line, const SysScriptLine* script);
void pm_declare(PmSheetData& sheet, int command);
void pm_edit_tags(PmSheetData& sheet);
void pm_toggle_preview(PmSheetData& sheet);
int pm_edit_toolbar_item(PmSheetData& sheet);
// The popup of an item for the preview, or none when it has no drop-down with a text.
HMENU pm_build_preview_popup(PmSheetData& sheet, PmMenuItem& item);

} // namespace kv
