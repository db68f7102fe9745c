// What the pieces of the control style dialogs share: the item ids, the table row that says which
// fields a kind's dialog has, one run of a dialog, and the routines that fill and read the fields.
// Only the style dialogs include this.
#pragma once

#include "painters/surface/sheet.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog_template.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::style_dialog {

enum Field : int {
    id_name = 3100,
    id_text = 3101,
    id_visible = 3102,
    id_enabled = 3103,
    id_default = 3104,
    id_cancel = 3111,
    id_max_box = 3112,
    id_min_box = 3113,
    id_border = 3114,
    id_control_menu = 3115,
    id_title_bar = 3116,
    id_resizable = 3117,
    id_hscroll = 3118,
    id_vscroll = 3119,
    id_change = 3122,
    id_case = 3123,
    id_auto_hscroll = 3124,
    id_auto_vscroll = 3125,
    id_tab_stops = 3126,
    id_limit = 3127,
    id_alignment = 3128,
    id_password = 3131,
    id_original_size = 3132,
    id_sorted = 3133,
    id_multi_select = 3134,
    id_automatic = 3136,
    id_checked = 3137,
    id_left_text = 3138,
    id_three_state = 3139,
    id_third_state = 3140,
    id_thickness = 3144,
    id_corner_height = 3145,
    id_corner_width = 3146,
    id_standard_size = 3149,
    id_minimum = 3150,
    id_maximum = 3151,
    id_position = 3152,
    id_allow_edit = 3153,
    id_show_list = 3154,
    id_style = 3156,
    id_items = 3158,
    id_accelerator = 3159,
    id_invert = 3160,
    id_enabled_file = 3161,
    id_disabled_file = 3162,
    id_change_disabled = 3163,
    id_vertical = 3164,
    id_display_only = 3165,
    id_library = 3166,
    id_class_name = 3167,
    id_split_scroll = 3168,
    id_live_scroll = 3169,
    id_help = 3170,
    id_focus_rectangle = 3171,
};

constexpr std::size_t name_limit = 120;
constexpr std::size_t text_limit = 64;
constexpr std::size_t file_limit = 180;

// The fields beyond name, Visible and the buttons.
enum Feature : std::uint32_t {
    with_text = 0x1,
    with_enabled = 0x2,
    with_script = 0x4,
    with_align = 0x8,
    with_case = 0x10,
    with_accelerator = 0x20,
    with_items = 0x40,
    with_tab_stops = 0x80,
    with_limit = 0x100,
    with_thickness = 0x200,
    with_corners = 0x400,
    with_positions = 0x800,
    with_picture = 0x1000,
    with_button_pictures = 0x2000,
    with_gridform = 0x4000,
    with_external = 0x8000,
    with_vertical = 0x10000,
};

enum class BorderChoice { none, all, buttons, boxed, check_box };

// What a check box stands for: a flag of the node, or a value of the record's class data.
enum class Holder { attribute, state, focus_rectangle, original_size, invert, display_only };

struct BitBox {
    int id;
    std::string_view text;
    Holder holder;
    std::uint32_t bit = 0;
};

struct KindDialog {
    ObTypeWord system_class;
    int template_id;
    std::string_view caption;
    int help;
    std::uint32_t features;
    BorderChoice border;
    std::vector<BitBox> boxes;
};

// One run of a style dialog.
struct StyleRun {
    KvwsSheet* sheet;
    KvwsControl* control;
    KindDialog kind;
    std::string caption;
    std::string picture;          // the Picture's file, a PictureButton's enabled one
    std::string disabled_picture; // a PictureButton's disabled one
    std::string gridform_object;
};

// The kinds' table.
const KindDialog* kind_dialog(ObTypeWord system_class);
// The surface library, with the dialogs' texts and Help keywords.
HINSTANCE style_module();

// The dialog of a kind, laid out by rows and columns.
DialogTemplate layout_of(const KindDialog& kind, bool external);

// The fields every kind shares, filled from the node and read back into it.
void fill_name_text(StyleRun& run, HWND dialog);
void read_name_text(StyleRun& run, HWND dialog);
void read_visible_enabled(StyleRun& run, HWND dialog);
void fill_border(HWND dialog, const KvwsControl& control, BorderChoice choice);
void read_border(HWND dialog, KvwsControl& control);
void fill_align_case(HWND dialog, const KvwsControl& control, bool with_align, bool with_case);
void read_align_case(HWND dialog, KvwsControl& control, bool with_align, bool with_case);
bool box_value(KvwsControl& control, const BitBox& box);
void set_box_value(KvwsControl& control, const BitBox& box, bool on);
void fill_items(HWND dialog, const std::vector<std::string>& items);
// One item a line, trailing blanks cut, empty lines dropped.
std::vector<std::string> items_of(std::string_view text);
std::vector<int>* tab_stops_of(KvwsControl& control);
int* limit_of(KvwsControl& control);
FnShapeData* shape_of(KvwsControl& control);
// The text of the combo box's selection; none without one.
std::optional<std::string> chosen_text(HWND dialog, int id);
int number_in(HWND dialog, int id);
void select_all(HWND box);
bool names_equal(std::string_view a, std::string_view b);

// The rules that tie a kind's check boxes together, and the captions that name the control's class.
void check_box_rules(HWND dialog, int changed);
void drop_down_rules(HWND dialog, int changed);
void gridform_title_rule(HWND dialog, bool focus);
void gridform_rules(HWND dialog, int changed);
void set_gridform_caption(StyleRun& run, HWND dialog);
void set_inherited_caption(StyleRun& run, HWND dialog);

} // namespace kv::style_dialog
