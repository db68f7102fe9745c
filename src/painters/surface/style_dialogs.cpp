// One table row per control kind says which fields its style dialog has; the layout, filling and
// reading are shared, and each kind adds only the rules that tie its check boxes together.
//
// A dialog run keeps its own working texts (picture files, the Gridform object), so two controls
// never share one, and they go when the run ends.

#include "painters/surface/style_dialogs.h"

#include "painters/kit/kit.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/module.h"
#include "painters/surface/selection.h"
#include "painters/surface/status_window.h"
#include "painters/surface/strings.h"
#include "painters/surface/style_apply.h"
#include "painters/surface/style_bars.h"
#include "painters/surface/style_commands.h"
#include "painters/surface/style_edit_mask.h"
#include "painters/surface/style_graph.h"
#include "painters/surface/style_painters.h"
#include "painters/surface/style_popups.h"
#include "painters/surface/style_services.h"
#include "painters/surface/style_vbx.h"

#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/classes.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/units.h"

#include <algorithm>
#include <charconv>

namespace kv {
namespace {

// These ids are shared by all the kinds, and two of them change meaning with the kind. `id_text`
// is the text, a Gridform's title or a Picture's file name; `id_change` browses for a picture, a
// Gridform object or a library. Code that touches either must look at the run's features first.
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

// The limits are set on the edits for typing. Names and file names are also cut to these lengths
// when they are read, since an edit's limit does not shorten text that the program puts in.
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

// Says which border field a kind has: `none` has no field, `all` offers the five names, `buttons`
// offers None and the two 3D ones, `boxed` offers Box and the two 3D ones, and `check_box` is a
// plain on or off of the border flag.
enum class BorderChoice { none, all, buttons, boxed, check_box };

// What a check box stands for: a flag of the node, or a value of the record's class data.
enum class Holder { attribute, state, focus_rectangle, original_size, invert, display_only };

// `bit` counts just for the holders `attribute` and `state`. The other holders name a bool in the
// record's class data, which `class_value` finds, so their rows leave it 0.
struct BitBox {
    int id;
    std::string_view text;
    Holder holder;
    std::uint32_t bit = 0;
};

// One row drives `layout_of`, `fill` and `read` alike. A feature bit added to a row therefore
// creates the field, fills it and stores it, and a field without its bit in all three places would
// be lost on OK.
struct KindDialog {
    ObTypeWord system_class;
    int template_id;
    std::string_view caption;
    int help;
    std::uint32_t features;
    BorderChoice border;
    std::vector<BitBox> boxes;
};

using H = Holder;

const std::vector<KindDialog>& kind_dialogs()
{
    // The table is built once, at the first call. A row's features must agree with the class data
    // of its kind: `read` asks the record for `FnListData`, `FnPictureData` or `FnButtonData`
    // directly when the items, picture or vertical alignment bit is set, without testing which
    // type is there.
    static const std::vector<KindDialog> kinds = {
        {class_command_button, 3200, "CommandButton", kvws_help_command_button, with_text | with_enabled | with_script,
            BorderChoice::none,
            {{id_default, "&Default", H::attribute, kvws_default_button},
                {id_cancel, "Cance&l", H::attribute, kvws_cancel_button}}},
        {class_gridform, 3201, "Gridform", kvws_help_gridform, with_text | with_enabled | with_gridform,
            BorderChoice::all,
            {{id_title_bar, "Title &Bar", H::attribute, kvws_title_bar},
                {id_control_menu, "C&ontrol Menu", H::attribute, kvws_control_menu},
                {id_max_box, "Ma&ximize Box", H::attribute, kvws_max_box},
                {id_min_box, "Minimi&ze Box", H::attribute, kvws_min_box},
                {id_resizable, "Re&sizable", H::attribute, kvws_resizable},
                {id_hscroll, "HS&croll Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_split_scroll, "H S&plit Scrolling", H::state, kvws_split_scroll},
                {id_live_scroll, "&Live Scrolling", H::state, kvws_live_scroll}}},
        {class_multi_line_edit, 3202, "MultiLineEdit", kvws_help_multi_line_edit,
            with_text | with_enabled | with_script | with_align | with_case | with_limit | with_tab_stops
                | with_accelerator,
            BorderChoice::all,
            {{id_display_only, "&Display Only", H::display_only},
                {id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_auto_vscroll, "Auto VScro&ll", H::attribute, kvws_auto_vscroll}}},
        {class_single_line_edit, 3203, "SingleLineEdit", kvws_help_single_line_edit,
            with_text | with_enabled | with_script | with_case | with_limit | with_accelerator, BorderChoice::all,
            {{id_password, "&Password", H::attribute, kvws_password},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_display_only, "&Display Only", H::display_only}}},
        {class_picture, 3205, "Picture", kvws_help_picture, with_enabled | with_script | with_picture,
            BorderChoice::all,
            {{id_focus_rectangle, "&Focus Rectangle", H::focus_rectangle},
                {id_original_size, "&Original Size", H::original_size}, {id_invert, "Invert I&mage", H::invert}}},
        {class_list_box, 3206, "ListBox", kvws_help_list_box,
            with_enabled | with_script | with_items | with_tab_stops | with_accelerator, BorderChoice::all,
            {{id_sorted, "Sorte&d", H::attribute, kvws_sorted},
                {id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_multi_select, "&Multiple Selections", H::state, kvws_multi_select}}},
        {class_static_text, 3207, "StaticText", kvws_help_static_text,
            with_text | with_enabled | with_script | with_align, BorderChoice::all,
            {{id_focus_rectangle, "&Focus Rectangle", H::focus_rectangle}}},
        {class_check_box, 3208, "CheckBox", kvws_help_check_box, with_text | with_enabled | with_script,
            BorderChoice::buttons,
            {{id_automatic, "A&utomatic", H::attribute, kvws_automatic},
                {id_checked, "Chec&ked", H::attribute, kvws_checked},
                {id_left_text, "&Left Text", H::attribute, kvws_left_text},
                {id_three_state, "Three &State", H::state, kvws_three_state},
                {id_third_state, "Thir&d State", H::state, kvws_third_state}}},
        {class_radio_button, 3209, "RadioButton", kvws_help_radio_button, with_text | with_enabled | with_script,
            BorderChoice::buttons,
            {{id_automatic, "A&utomatic", H::attribute, kvws_automatic},
                {id_left_text, "&Left Text", H::attribute, kvws_left_text},
                {id_checked, "Chec&ked", H::attribute, kvws_checked}}},
        {class_drop_down_list_box, 3210, "DropDownListBox", kvws_help_drop_down,
            with_text | with_enabled | with_script | with_items | with_limit | with_accelerator, BorderChoice::boxed,
            {{id_sorted, "Sorte&d", H::attribute, kvws_sorted},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar},
                {id_auto_hscroll, "A&uto HScroll", H::attribute, kvws_auto_hscroll},
                {id_allow_edit, "Allo&w Editing", H::state, kvws_allow_edit},
                {id_show_list, "Alwa&ys Show List", H::state, kvws_show_list}}},
        {class_rectangle, 3211, "Rectangle", kvws_help_rectangle, with_thickness, BorderChoice::none, {}},
        {class_round_rectangle, 3212, "RoundRectangle", kvws_help_round_rectangle, with_thickness | with_corners,
            BorderChoice::none, {}},
        {class_hscroll_bar, 3214, "HScrollBar", kvws_help_hscroll_bar, with_script | with_positions, BorderChoice::none,
            {{id_standard_size, "S&tandard Height", H::state, kvws_standard_size}}},
        {class_vscroll_bar, 3214, "VScrollBar", kvws_help_vscroll_bar, with_script | with_positions, BorderChoice::none,
            {{id_standard_size, "S&tandard Width", H::state, kvws_standard_size}}},
        {class_group_box, 3215, "GroupBox", kvws_help_group_box, with_text | with_enabled, BorderChoice::boxed, {}},
        {class_oval, 3216, "Oval", kvws_help_oval, with_thickness, BorderChoice::none, {}},
        {class_line, 3217, "Line", kvws_help_line, with_thickness, BorderChoice::none, {}},
        {class_picture_button, 3219, "PictureButton", kvws_help_picture_button,
            with_text | with_enabled | with_script | with_button_pictures | with_align | with_vertical,
            BorderChoice::none,
            {{id_original_size, "&Original Size", H::original_size},
                {id_default, "&Default", H::attribute, kvws_default_button},
                {id_cancel, "Cance&l", H::attribute, kvws_cancel_button}}},
        {class_user_object, 3204, "User Object", kvws_help_custom_user_object, with_enabled | with_script,
            BorderChoice::check_box,
            {{id_hscroll, "HScroll &Bar", H::attribute, kvws_hscroll_bar},
                {id_vscroll, "VScroll B&ar", H::attribute, kvws_vscroll_bar}}},
    };
    return kinds;
}

// Null means that the kind has no row. Graphs and edit masks are such kinds and have dialogs of
// their own, so the caller tests for them before it gives up on a null row.
const KindDialog* kind_dialog(ObTypeWord system_class)
{
    const auto& kinds = kind_dialogs();
    const auto found = std::ranges::find(kinds, system_class, &KindDialog::system_class);
    return found == kinds.end() ? nullptr : &*found;
}

// One run of a style dialog.
struct StyleRun {
    // The sheet and the control are borrowed and must outlive the modal dialog. `kind` is a copy
    // of the table's row, because an external user object changes its features and help for one
    // run.
    KvwsSheet* sheet;
    KvwsControl* control;
    KindDialog kind;
    std::string caption;
    std::string picture;          // the Picture's file, a PictureButton's enabled one
    std::string disabled_picture; // a PictureButton's disabled one
    std::string gridform_object;
};

// Holds both the texts of the message boxes, whose %s takes the refused name, and the help
// keywords. The numbered ones at the end belong to the sheet's small dialogs, which find them
// through this module by its name.
constexpr StringResource style_strings[] = {
    {kvws_text_invalid_name, "'%s' is an invalid object name."},
    {kvws_text_duplicate_name, "'%s' is a duplicate object name."},
    {kvws_text_invalid_tab_stops, "Invalid tab stops."},
    {kvws_help_command_button, "CommandButton style"},
    {kvws_help_hscroll_bar, "HScrollBar style"},
    {kvws_help_vscroll_bar, "VScrollBar style"},
    {kvws_help_static_text, "StaticText style"},
    {kvws_help_check_box, "CheckBox style"},
    {kvws_help_gridform, "Gridform style"},
    {kvws_help_drop_down, "DropDownListBox style"},
    {kvws_help_group_box, "GroupBox style"},
    {kvws_help_line, "lines, naming"},
    {kvws_help_list_box, "ListBox style"},
    {kvws_help_multi_line_edit, "MultiLineEdit style"},
    {kvws_help_oval, "Oval style"},
    {kvws_help_rectangle, "Rectangle style"},
    {kvws_help_round_rectangle, "RoundRectangle style"},
    {kvws_help_picture, "Picture style"},
    {kvws_help_picture_button, "PictureButton style"},
    {kvws_help_single_line_edit, "SingleLineEdit style"},
    {kvws_help_radio_button, "RadioButton style"},
    {kvws_help_custom_user_object, "Custom User Object control style"},
    {kvws_help_external_user_object, "External User Object control style"},
    {4520, "Control List"},
    {4521, "Grid"},
    {4522, "window title, setting"},
    {4524, "Gridform control title, setting"},
    {4525, "pictures, selecting"},
    {4527, "setting the form title"},
};

HINSTANCE style_module()
{
    // Registering happens once, at the first call, and later calls return the same handle.
    // `kvws_register_style_dialogs` calls this early so that the strings are there before a dialog
    // looks for the module by name.
    static const HINSTANCE module = register_module("kvctl030", style_strings);
    return module;
}

// Layout

DialogItem border_field(const KindDialog& kind)
{
    using namespace dlg;
    // The check box and the drop-down list share `id_border`, so code that reads the field must
    // first look at `kind.border` to know which of the two it is talking to.
    if (kind.border == BorderChoice::check_box)
        return check(id_border, "B&order");
    return drop_list(id_border).width(14);
}

// Builds the template from the feature bits alone. Fields appear in the order in which they are
// pushed, and a field that is left out has no window, which is why other code tests `GetDlgItem`
// for the text.
DialogTemplate layout_of(const KindDialog& kind, bool external)
{
    using namespace dlg;
    const std::uint32_t f = kind.features;
    std::vector<Items> fields;
    fields.push_back({label("&Name:"), edit(id_name).width(30)});
    // The Gridform row also has `with_text`, so its case comes first; otherwise the same edit
    // would be labelled Text rather than Title.
    if (f & with_gridform)
        fields.push_back({label("T&itle:"), edit(id_text).width(30)});
    else if (f & with_text || external)
        fields.push_back({label("&Text:"), edit(id_text).width(30)});
    // A Picture's file name sits in `id_text`, which works because the Picture row has no
    // `with_text`. `fill_name_text` and `read_name_text` skip kinds with this bit so that they do
    // not take the file name for the control's text.
    if (f & with_picture)
        fields.push_back({label("F&ile Name:"), row({edit(id_text).width(30), button(id_change, "Chan&ge...")})});
    if (f & with_button_pictures) {
        fields.push_back(
            {label("Ena&bled File:"), row({edit(id_enabled_file).width(24), button(id_change, "Chan&ge...")})});
        fields.push_back({label("D&isabled File:"),
            row({edit(id_disabled_file).width(24), button(id_change_disabled, "Ch&ange...")})});
    }
    if (external) {
        fields.push_back({label("DLL Na&me:"), row({edit(id_library).width(24), button(id_change, "Chan&ge...")})});
        fields.push_back({label("&Class Name:"), edit(id_class_name).width(24)});
        fields.push_back({label("St&yle:"), edit(id_style).width(12)});
    }
    // The check box form is left out here because it goes among the options below, beside Visible
    // and Enabled.
    if (kind.border != BorderChoice::none && kind.border != BorderChoice::check_box)
        fields.push_back({label("Bo&rder:"), border_field(kind)});
    // PictureButton has two alignments, so its label says which one this is; the other kinds have
    // a single alignment.
    if (f & with_align)
        fields.push_back(
            {label(f & with_vertical ? "Hori&zontal Alignment:" : "Ali&gnment:"), drop_list(id_alignment).width(14)});
    if (f & with_vertical)
        fields.push_back({label("Ve&rtical Alignment:"), drop_list(id_vertical).width(14)});
    if (f & with_case)
        fields.push_back({label("Ca&se:"), drop_list(id_case).width(14)});
    if (f & with_limit)
        fields.push_back({label("Li&mit:"), edit(id_limit).width(8)});
    if (f & with_accelerator)
        fields.push_back({label("Accelerat&or:"), edit(id_accelerator).width(3)});
    if (f & with_tab_stops)
        fields.push_back({label("Tab Sto&ps:"), edit(id_tab_stops).width(24)});
    if (f & with_thickness)
        fields.push_back({label("Line &Thickness:"), edit(id_thickness).width(6)});
    if (f & with_corners) {
        fields.push_back({label("Corner H&eight:"), edit(id_corner_height).width(6)});
        fields.push_back({label("Corner &Width:"), edit(id_corner_width).width(6)});
    }
    if (f & with_positions) {
        fields.push_back({label("&Min Position:"), edit(id_minimum).width(8)});
        fields.push_back({label("Ma&x Position:"), edit(id_maximum).width(8)});
        fields.push_back({label("&Position:"), edit(id_position).width(8)});
    }

    Items boxes{check(id_visible, "&Visible")};
    if (f & with_enabled)
        boxes.push_back(check(id_enabled, "&Enabled"));
    if (kind.border == BorderChoice::check_box)
        boxes.push_back(border_field(kind));
    for (const BitBox& box : kind.boxes)
        boxes.push_back(check(box.id, std::string(box.text)));
    Items left, right;
    // The first column takes the odd one. A Gridform has Visible, Enabled and nine of its own, 11
    // in all, so (11 + 1) / 2 puts 6 on the left and 5 on the right.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        (i < (boxes.size() + 1) / 2 ? left : right).push_back(boxes[i]);

    Items content{grid(fields), group("Options", row({column(left), column(right)}))};
    // ES_WANTRETURN lets Enter start a new line in the items; without it the key would press the
    // dialog's default button.
    if (f & with_items)
        content.push_back(captioned("&Items:", text_area(id_items).width(30).lines(4).with(ES_WANTRETURN)));

    Items buttons{ok(), cancel()};
    // The button's id is also the dialog's answer: `confirm` stores the fields as for OK and ends
    // with this id, which tells the caller to go on to the script.
    if (f & with_script)
        buttons.push_back(button(kvws_end_script, "S&cript"));
    if (f & with_gridform)
        buttons.push_back(button(id_change, "Chan&ge..."));
    buttons.push_back(button(id_help, "&Help"));
    return {std::string(kind.caption), with_buttons(column(content), buttons)};
}

// The shared fields

std::string_view border_name(int index)
{
    // The index must be 0 to 4, and it also sets the order in which `fill_border` adds the names.
    static constexpr std::string_view names[] = {"None", "ShadowBox", "Box", "3D Raised", "3D Lowered"};
    return names[index];
}

// Ties a shown name to the two things that are stored, the border flag and the style code. Both
// are needed, since None and Box share the code `StyleBox` and differ just in the flag.
struct BorderMeaning {
    std::string_view name;
    bool on;
    sys::BorderStyle code;
};

constexpr BorderMeaning border_meanings[] = {
    {"None", false, sys::BorderStyle::StyleBox},
    {"ShadowBox", true, sys::BorderStyle::StyleShadowBox},
    {"Box", true, sys::BorderStyle::StyleBox},
    {"3D Raised", true, sys::BorderStyle::StyleRaised},
    {"3D Lowered", true, sys::BorderStyle::StyleLowered},
};

std::string_view current_border(const KvwsControl& control, BorderChoice choice)
{
    const auto code = control.record->border_style;
    const auto by_code = [&] {
        // Rows with the flag off are passed over so that `StyleBox` comes out as "Box" and not as
        // "None". A code that no row knows also reads as "Box".
        for (const BorderMeaning& m : border_meanings)
            if (m.on && m.code == code)
                return m.name;
        return std::string_view("Box");
    };
    switch (choice) {
    case BorderChoice::all:
        // Where all the names are offered the flag decides first: with it off the answer is None,
        // whatever code the record still holds.
        return control.has(kvws_border) ? by_code() : "None";
    case BorderChoice::buttons:
        // These kinds offer None and the 3D borders, so the codes for Box and ShadowBox, which
        // their list lacks, are shown as None.
        return code == sys::BorderStyle::StyleBox || code == sys::BorderStyle::StyleShadowBox ? "None" : by_code();
    default:
        return by_code();
    }
}

void fill_border(HWND dialog, const KvwsControl& control, BorderChoice choice)
{
    const HWND combo = GetDlgItem(dialog, id_border);
    for (int i = 0; i < 5; ++i) {
        const std::string_view name = border_name(i);
        // "3D Raised" and "3D Lowered" are the two that the prefix test lets in, so a `buttons`
        // kind gets three names and a `boxed` kind gets three as well.
        const bool offered = choice == BorderChoice::all
            || (choice == BorderChoice::buttons && (name == "None" || name.starts_with("3D")))
            || (choice == BorderChoice::boxed && (name == "Box" || name.starts_with("3D")));
        if (offered)
            combo_add(combo, name);
    }
    // The -1 searches from the top of the list. If the current name is not offered, as ShadowBox
    // is not for a `boxed` kind, nothing gets selected, and `read_border` then leaves the stored
    // border alone.
    SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
        to_lparam(std::string(current_border(control, choice)).c_str()));
}

std::optional<std::string> chosen_text(HWND dialog, int id)
{
    const HWND combo = GetDlgItem(dialog, id);
    const auto index = static_cast<int>(SendMessage(combo, CB_GETCURSEL));
    // No selection is reported as no value rather than as an empty text, so the callers can keep
    // what the control already has.
    if (index < 0)
        return std::nullopt;
    return combo_text(combo, index);
}

void read_border(HWND dialog, KvwsControl& control)
{
    const auto chosen = chosen_text(dialog, id_border);
    if (!chosen)
        return;
    for (const BorderMeaning& m : border_meanings) {
        if (m.name != *chosen)
            continue;
        // The flag and the code are set together from one row, so they cannot drift apart. "None"
        // gives flag off with `StyleBox`, "Box" gives flag on with the same code.
        control.set(kvws_border, m.on);
        control.record->border_style = m.code;
    }
}

void fill_align_case(HWND dialog, const KvwsControl& control, bool with_align, bool with_case)
{
    if (with_align) {
        const HWND align = GetDlgItem(dialog, id_alignment);
        for (const std::string_view name : {"Center", "Left", "Right"})
            combo_add(align, name);
        // The numbers are the places of the names added just above. Left has no flag of its own
        // and is what remains when neither of the others is set; Center wins if both are.
        SendMessage(align, CB_SETCURSEL, control.has(kvws_align_center) ? 0 : control.has(kvws_align_right) ? 2 : 1);
    }
    if (!with_case)
        return;
    const HWND letter_case = GetDlgItem(dialog, id_case);
    for (const std::string_view name : {"Any", "lower", "UPPER"})
        combo_add(letter_case, name);
    // "Any" likewise stands for neither flag. The index follows the order of the loop above, so a
    // change there has to be made here too.
    SendMessage(letter_case, CB_SETCURSEL, control.has(kvws_lower_case) ? 1 : control.has(kvws_upper_case) ? 2 : 0);
}

void read_align_case(HWND dialog, KvwsControl& control, bool with_align, bool with_case)
{
    if (const auto align = with_align ? chosen_text(dialog, id_alignment) : std::nullopt) {
        // Both flags are written on each read, so choosing Left clears them both, and Center and
        // Right cannot stay on together.
        control.set(kvws_align_center, *align == "Center");
        control.set(kvws_align_right, *align == "Right");
    }
    if (!with_case)
        return;
    if (const auto letter_case = chosen_text(dialog, id_case)) {
        control.set(kvws_lower_case, *letter_case == "lower");
        control.set(kvws_upper_case, *letter_case == "UPPER");
    }
}

int number_in(HWND dialog, int id)
{
    // Reads an unsigned number, with a blank or unreadable field as 0. Callers for which 0 would
    // be no usable size raise it themselves.
    return GetDlgItemInt(dialog, id, false).value_or(0);
}

// Finds the bool inside the record's class data, or null when the record holds another kind of
// data. The pointer goes into the record itself, so it is good just as long as the class data is
// not replaced by another type.
bool* class_value(KvwsControl& control, Holder holder)
{
    FnControlRecord& record = *control.record;
    switch (holder) {
    case Holder::focus_rectangle:
        if (auto* text = std::get_if<FnStaticTextData>(&record.class_data))
            return &text->focus_rectangle;
        if (auto* picture = std::get_if<FnPictureData>(&record.class_data))
            return &picture->focus_rectangle;
        return nullptr;
    case Holder::original_size:
        if (auto* picture = std::get_if<FnPictureData>(&record.class_data))
            return &picture->original_size;
        if (auto* button = std::get_if<FnButtonData>(&record.class_data))
            return &button->original_size;
        return nullptr;
    case Holder::invert:
        if (auto* picture = std::get_if<FnPictureData>(&record.class_data))
            return &picture->invert;
        return nullptr;
    case Holder::display_only:
        if (auto* edit = std::get_if<FnEditData>(&record.class_data))
            return &edit->display_only;
        return nullptr;
    default:
        return nullptr;
    }
}

bool box_value(KvwsControl& control, const BitBox& box)
{
    switch (box.holder) {
    case Holder::attribute:
        return control.has(box.bit);
    case Holder::state:
        return control.is(box.bit);
    default: {
        // A value that the class data does not have shows as an unticked box; `set_box_value`
        // ignores the same case, so such a box changes nothing.
        const bool* value = class_value(control, box.holder);
        return value && *value;
    }
    }
}

void set_box_value(KvwsControl& control, const BitBox& box, bool on)
{
    switch (box.holder) {
    case Holder::attribute:
        control.set(box.bit, on);
        return;
    case Holder::state:
        control.set_state(box.bit, on);
        return;
    default:
        if (bool* value = class_value(control, box.holder))
            *value = on;
    }
}

void select_all(HWND box)
{
    edit_select(box, 0, static_cast<int>(GetWindowText(box).size()));
}

// The digits after a name's last underscore, which a default name offers for overtyping.
std::optional<std::size_t> number_part(std::string_view name)
{
    const auto underscore = name.rfind('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    const auto rest = name.substr(underscore + 1);
    // `all_of` is true for no characters too, so "cb_" gives position 3 with nothing after it.
    // "cb_12" gives 3, so the 12 can be selected, and "cb_ok" gives no value.
    if (!std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return underscore + 1;
}

bool names_equal(std::string_view a, std::string_view b)
{
    // The casts matter: `std::tolower` is undefined for a negative value, and a plain char outside
    // ASCII can be one.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void fill_name_text(StyleRun& run, HWND dialog)
{
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    const bool standard_visual = sheet.main_object.has(kvws_object_standard_visual);
    // True here means that the text field must not take the focus, whether the name has it or
    // nothing should. It is read once, after the text has been filled in.
    bool name_focused = false;
    if (control.is(kvws_inherited)) {
        // The name is shown with its ancestor in front and cannot be edited. The field then holds
        // more than the control's own name, which is why `read_name_text` must not read it back
        // for such a control.
        SetDlgItemText(dialog, id_name, kvws_format("%s::%s", {sheet.main_object.ancestor_name, control.name}));
        enable_dialog_item(dialog, id_name, false);
        if (standard_visual)
            enable_dialog_item(dialog, id_visible, false);
        name_focused = true; // no field takes it
    } else {
        SetDlgItemText(dialog, id_name, control.name);
        // A standard visual object fixes both the name and Visible, so the two fields are shown
        // but disabled.
        if (standard_visual) {
            enable_dialog_item(dialog, id_name, false);
            enable_dialog_item(dialog, id_visible, false);
            name_focused = true;
        } else {
            const HWND name = GetDlgItem(dialog, id_name);
            SendMessage(name, EM_LIMITTEXT, name_limit);
            const int length = static_cast<int>(control.name.size());
            // A name such as cb_1 gets just its number selected, so that typing replaces the 1 and
            // keeps the prefix.
            if (const auto digits = number_part(control.name)) {
                SetFocus(name);
                edit_select(name, static_cast<int>(*digits), length);
                name_focused = true;
            } else if (control.name.find('_') == std::string::npos && !control.has(kvws_has_text)) {
                // A name without an underscore, on a control that has no text, is selected whole
                // for overtyping. A control with a text falls past these branches, and its text
                // field gets the focus instead.
                SetFocus(name);
                edit_select(name, 0, length);
                name_focused = true;
            } else if (!control.has(kvws_has_text)) {
                name_focused = true; // the dialog leaves the focus where it is
            }
        }
    }
    // Three cases end here: the control has no text, the dialog has no field for it, or the field
    // with that id holds a picture's file name, which `fill` writes later.
    if (!control.has(kvws_has_text) || !GetDlgItem(dialog, id_text) || (run.kind.features & with_picture))
        return;
    const HWND text = GetDlgItem(dialog, id_text);
    SetDlgItemText(dialog, id_text, control.record->text);
    SendMessage(text, EM_LIMITTEXT, text_limit);
    if (name_focused)
        return;
    SetFocus(text);
    const int length = static_cast<int>(control.record->text.size());
    // The text "none", in any case, is selected whole so that typing replaces it. For a real text
    // the cursor goes to the end, ready for adding to it.
    if (names_equal(control.record->text, "none"))
        edit_select(text, 0, length);
    else
        edit_select(text, length, length);
}

void read_name_text(StyleRun& run, HWND dialog)
{
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    // The same two conditions under which `fill_name_text` disabled the field. An inherited
    // control's field reads "ancestor::name", and storing that would spoil the name.
    if (!control.is(kvws_inherited) && !sheet.main_object.has(kvws_object_standard_visual)) {
        std::string name = GetDlgItemText(dialog, id_name).substr(0, name_limit);
        // A change in more than case also renames the control's class when it has one. A change in
        // case alone, cb_ok to CB_OK, goes to the node and leaves the class as it is.
        if (!names_equal(name, control.name)) {
            control.name = name;
            if (sheet.painter_context && !control.class_id.is_none())
                OB_CLASS_RENAME(sheet.objects(), control.class_id, control.name);
        } else if (name != control.name) {
            control.name = name;
        }
    }
    if (!control.has(kvws_has_text) || !GetDlgItem(dialog, id_text) || (run.kind.features & with_picture))
        return;
    const std::string text = GetDlgItemText(dialog, id_text);
    // An unchanged text stops here, before the window is set and the selection is reflected again.
    if (text == control.record->text)
        return;
    control.record->text = text;
    if (const HWND window = control.window()) {
        // A windowless control's window is not its own to write in, so it gets no window text;
        // static texts and group boxes are repainted from the record whether or not they are
        // windowless.
        if (!control.has(kvws_windowless))
            SetWindowText(window, text);
        if (control.system_class() == class_static_text || control.system_class() == class_group_box)
            InvalidateRect(window, nullptr, true);
    }
    // Both the sheet's and the frame's text box show the new text.
    if (sheet.selection.size() == 1)
        kvws_reflect_selection(sheet, sheet.selection.front());
}

void read_visible_enabled(StyleRun& run, HWND dialog)
{
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    const bool visible = IsDlgButtonChecked(dialog, id_visible) != 0;
    const bool was = control.has(kvws_visible);
    control.set(kvws_visible, visible);
    // Concerns a control that has just been turned invisible on a sheet that hides such controls:
    // its area is repainted and it leaves the selection, so that no handles stay on something that
    // is no longer shown.
    if (!visible && was && !sheet.show_invisibles) {
        kvws_invalidate_control(sheet, control, {.hide_selection = true, .update_now = false});
        if (std::ranges::find(sheet.selection, &control) != sheet.selection.end())
            KVWS_UTILSELECTOBJECT(sheet, &control, false);
    }
    // Both tests are needed: the kind's dialog may have no Enabled box, and a control may lack the
    // attribute. In either case the unticked or absent box must not switch the control off.
    if ((run.kind.features & with_enabled) && control.has(kvws_has_enabled))
        control.set(kvws_enabled, IsDlgButtonChecked(dialog, id_enabled) != 0);
    // Comes after both flags are written, since it shows the state that the control now holds.
    kvws_show_enabled_state(sheet, control);
}

void fill_items(HWND dialog, const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "\r\n";
    SetDlgItemText(dialog, id_items, text);
    // Has to follow the text. `read` rebuilds the list just when this mark is set, so clearing it
    // here makes the mark mean that the user changed the items.
    SendDlgItemMessage(dialog, id_items, EM_SETMODIFY, 0);
}

// Breaks the text at either CR or LF, drops blank lines and trims spaces and tabs at the end of a
// line but not at its start. "Red \r\n\r\n Blue" gives "Red" and " Blue"; the empty piece between
// a CR and its LF goes out as a blank line.
std::vector<std::string> items_of(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        // Without a further line end the rest is emptied, which ends the loop after this last
        // line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty())
            items.emplace_back(line);
    }
    return items;
}

// Points into the record, so `read` can replace the stops in place. List boxes and edits keep them
// in different class data; any other data gives null, and the callers then skip the field.
std::vector<int>* tab_stops_of(KvwsControl& control)
{
    if (auto* list = std::get_if<FnListData>(&control.record->class_data))
        return &list->tab_stops;
    if (auto* edit = std::get_if<FnEditData>(&control.record->class_data))
        return &edit->tab_stops;
    return nullptr;
}

int* limit_of(KvwsControl& control)
{
    // The limit of a drop-down list's edit part is kept with the list data, that of the edit
    // controls with the edit data, so both are tried.
    if (auto* list = std::get_if<FnListData>(&control.record->class_data))
        return &list->limit;
    if (auto* edit = std::get_if<FnEditData>(&control.record->class_data))
        return &edit->limit;
    return nullptr;
}

FnShapeData* shape_of(KvwsControl& control)
{
    return std::get_if<FnShapeData>(&control.record->class_data);
}

// The rules that tie check boxes together

void check_box_rules(HWND dialog, int changed)
{
    const auto on = [&](int id) { return IsDlgButtonChecked(dialog, id) != 0; };
    const bool three_state = on(id_three_state);
    // `changed` is 0 when `fill` runs the rules for the first time. Then just the Third State box
    // is brought into line with Three State, and the pair below is left as it was stored.
    if (changed == id_three_state || changed == 0) {
        enable_dialog_item(dialog, id_third_state, three_state);
        if (!three_state)
            CheckDlgButton(dialog, id_third_state, 0);
    }
    // Checked and Third State exclude each other, and the box ticked last wins by clearing the
    // other.
    if (changed == id_checked && on(id_checked))
        CheckDlgButton(dialog, id_third_state, 0);
    if (changed == id_third_state && on(id_third_state))
        CheckDlgButton(dialog, id_checked, 0);
}

void drop_down_rules(HWND dialog, int changed)
{
    // A list that stays shown needs the edit part. Taking Allow Editing off therefore takes Always
    // Show List off too, and ticking Always Show List ticks Allow Editing.
    if (changed == id_allow_edit && !IsDlgButtonChecked(dialog, id_allow_edit))
        CheckDlgButton(dialog, id_show_list, 0);
    if (changed == id_show_list && IsDlgButtonChecked(dialog, id_show_list))
        CheckDlgButton(dialog, id_allow_edit, 1);
}

void gridform_title_rule(HWND dialog, bool focus)
{
    // Without a title bar there is no place for a title, a control menu or the two size boxes.
    // They are cleared before they are disabled, because `read` takes disabled fields as well.
    // Ticking the title bar again enables them but does not bring the old values back.
    const bool title_bar = IsDlgButtonChecked(dialog, id_title_bar) != 0;
    if (!title_bar) {
        SetDlgItemText(dialog, id_text, "");
        for (const int id : {id_control_menu, id_max_box, id_min_box})
            CheckDlgButton(dialog, id, 0);
    }
    for (const int id : {id_text, id_control_menu, id_max_box, id_min_box})
        enable_dialog_item(dialog, id, title_bar);
    // Used when the dialog opens: the focus goes to a box that is enabled in either case, where
    // the title field may just have been disabled.
    if (focus)
        SetFocus(GetDlgItem(dialog, id_title_bar));
}

void gridform_rules(HWND dialog, int changed)
{
    if (changed == id_title_bar)
        gridform_title_rule(dialog, false);
    // Split scrolling depends on the horizontal bar, so clearing the bar clears it, and ticking
    // split scrolling ticks the bar.
    if (changed == id_hscroll && !IsDlgButtonChecked(dialog, id_hscroll))
        CheckDlgButton(dialog, id_split_scroll, 0);
    if (changed == id_split_scroll && IsDlgButtonChecked(dialog, id_split_scroll))
        CheckDlgButton(dialog, id_hscroll, 1);
}

void set_gridform_caption(StyleRun& run, HWND dialog)
{
    const std::string shown = run.gridform_object.empty() ? "(Untitled)" : run.gridform_object;
    std::string caption = kvws_format("Gridform - %s", {shown});
    // All three must hold before the class is asked for its ancestor: a control of a user class, a
    // painter context to get the objects from, and a class id.
    if (run.control->is(kvws_user_class) && run.sheet->painter_context && !run.control->class_id.is_none()) {
        ObContext& objects = run.sheet->objects();
        const std::string ancestor = OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, run.control->class_id));
        caption = kvws_format("Gridform inherited from %s - %s", {ancestor, shown});
    }
    // The caption is kept in the run as well as on the window, since the message boxes for a bad
    // name or bad tab stops use it as their title.
    run.caption = caption;
    SetWindowText(dialog, caption);
}

void set_inherited_caption(StyleRun& run, HWND dialog)
{
    // An ordinary control keeps the caption that the template was made with.
    if (!run.control->is(kvws_user_class) || !run.sheet->painter_context || run.control->class_id.is_none())
        return;
    ObContext& objects = run.sheet->objects();
    const std::string ancestor = OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, run.control->class_id));
    // Builds on the caption already in the run, so it must run once per dialog: a second call
    // would add a second "inherited from". `fill` calls it at its end, and a Gridform returns
    // before that with a caption of its own.
    run.caption = kvws_format("%s inherited from %s", {run.caption, ancestor});
    SetWindowText(dialog, run.caption);
}

// Choosers

} // namespace

std::optional<std::string> kvws_browse_picture_file(HWND owner, std::string_view current)
{
    OPENFILENAME request{.hwndOwner = owner};
    request.lpstrFilter = {{"Pictures", "*.bmp;*.rle;*.png"}, {"All Files", "*"}};
    request.lpstrFile = std::string(current);
    request.lpstrTitle = "Select a Picture";
    // The dialog itself refuses a file that does not exist. Cancelling gives no value, which the
    // callers treat as keeping the present name.
    request.Flags = OFN_FILEMUSTEXIST;
    if (!KVC_GETOPENFILENAME(request))
        return std::nullopt;
    return request.lpstrFile;
}

std::optional<std::string> kvws_choose_gf_object(KvwsSheet& sheet, HWND owner, std::optional<std::string_view> current)
{
    if (!sheet.painter_context)
        return std::nullopt;
    // The kind of Gridform object offered depends on whether the sheet paints a user object or a
    // window.
    const PlObjectType type =
        sheet.is_user_object_sheet() ? PlObjectType::gridform_for_user_object : PlObjectType::gridform_for_window;
    const PlObjectSelection chosen =
        PL_OPENOBJECTINOBJECTDLG(*sheet.painter_context, type, owner, current, std::nullopt, true);
    // An empty name counts as no choice even if the dialog reports one, so a caller that gets a
    // value can store it as it is.
    if (chosen.status != PlSelectionStatus::chosen || chosen.name.empty())
        return std::nullopt;
    return chosen.name;
}

namespace {

std::optional<std::string> choose_picture(HWND owner, std::string_view current)
{
    return kvws_browse_picture_file(owner, current);
}

std::optional<std::string> choose_gridform(StyleRun& run, HWND owner, std::optional<std::string_view> current)
{
    return kvws_choose_gf_object(*run.sheet, owner, current);
}

// The life cycle

StyleRun& run_of(HWND dialog)
{
    // Valid just after WM_INITDIALOG has set the property; `style_procedure` tests it for null
    // before it handles a command.
    return *reinterpret_cast<StyleRun*>(KVC_PROPGET(dialog));
}

void fill(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    const FnControlRecord& record = *control.record;
    const std::uint32_t f = run.kind.features;
    // Goes first and may set the focus. For a Gridform the title rule near the end moves the focus
    // again.
    fill_name_text(run, dialog);
    CheckDlgButton(dialog, id_visible, control.has(kvws_visible));
    CheckDlgButton(dialog, id_enabled, control.has(kvws_enabled));
    for (const BitBox& box : run.kind.boxes)
        CheckDlgButton(dialog, box.id, box_value(control, box));
    if (run.kind.border == BorderChoice::check_box)
        CheckDlgButton(dialog, id_border, control.has(kvws_border));
    else if (run.kind.border != BorderChoice::none)
        fill_border(dialog, control, run.kind.border);
    if (f & (with_align | with_case))
        fill_align_case(dialog, control, f & with_align, f & with_case);
    if (f & with_limit)
        if (const int* limit = limit_of(control))
            SetDlgItemInt(dialog, id_limit, *limit);
    // The accelerator is a single character. Codes up to the space stand for none and leave the
    // field blank, which `read` turns back into 0.
    if (f & with_accelerator) {
        SendDlgItemMessage(dialog, id_accelerator, EM_LIMITTEXT, 1);
        if (record.accelerator > ' ')
            SetDlgItemText(dialog, id_accelerator, std::string(1, static_cast<char>(record.accelerator)));
    }
    if (f & with_tab_stops) {
        SendDlgItemMessage(dialog, id_tab_stops, EM_LIMITTEXT, 64);
        if (const auto* stops = tab_stops_of(control))
            SetDlgItemText(dialog, id_tab_stops, kvws_tab_stops_text(*stops));
    }
    if (f & with_items)
        if (const auto* list = std::get_if<FnListData>(&record.class_data))
            fill_items(dialog, list->items);
    if (f & with_thickness) {
        SendDlgItemMessage(dialog, id_thickness, EM_LIMITTEXT, 2);
        if (const FnShapeData* shape = std::get_if<FnShapeData>(&record.class_data)) {
            // The record keeps pixels and the dialog shows units, so `read` converts the other
            // way.
            SetDlgItemInt(dialog, id_thickness, x_to_units(shape->line_thickness));
            if (f & with_corners) {
                SetDlgItemInt(dialog, id_corner_height, y_to_units(shape->corner.cy));
                SetDlgItemInt(dialog, id_corner_width, x_to_units(shape->corner.cx));
            }
        }
    }
    if (f & with_positions)
        if (const auto* bar = std::get_if<FnScrollBarData>(&record.class_data)) {
            SetDlgItemInt(dialog, id_minimum, bar->minimum);
            SetDlgItemInt(dialog, id_maximum, bar->maximum);
            SetDlgItemInt(dialog, id_position, bar->position);
        }
    if (f & with_picture) {
        SendDlgItemMessage(dialog, id_text, EM_LIMITTEXT, file_limit);
        SetDlgItemText(dialog, id_text, run.picture);
    }
    if (f & with_button_pictures) {
        SendDlgItemMessage(dialog, id_enabled_file, EM_LIMITTEXT, file_limit);
        SendDlgItemMessage(dialog, id_disabled_file, EM_LIMITTEXT, file_limit);
        SetDlgItemText(dialog, id_enabled_file, run.picture);
        SetDlgItemText(dialog, id_disabled_file, run.disabled_picture);
    }
    if (f & with_vertical) {
        const HWND vertical = GetDlgItem(dialog, id_vertical);
        for (const std::string_view name : {"Bottom", "Center", "MultiLine", "Top"})
            combo_add(vertical, name);
        // Turns the stored code into the place in the list, as the names were added in another
        // order than the codes. Code 2 gives place 1, which is "Center".
        static constexpr int shown_at[] = {2, 3, 1, 0}; // MultiLine, Top, Center, Bottom
        const auto code = static_cast<int>(record.data<FnButtonData>().vertical_alignment);
        // A code outside 0 to 3 is brought to the nearer end first, so the table is not read out
        // of range.
        SendMessage(vertical, CB_SETCURSEL, shown_at[std::clamp(code, 0, 3)]);
    }
    if (control.system_class() == class_user_object && control.is(kvws_external)) {
        const auto& data = record.data<FnUserObjectData>();
        SendDlgItemMessage(dialog, id_library, EM_LIMITTEXT, file_limit);
        SendDlgItemMessage(dialog, id_class_name, EM_LIMITTEXT, 32);
        SetDlgItemText(dialog, id_library, data.library_name);
        SetDlgItemText(dialog, id_class_name, data.class_name);
        // These style bits stay out of the number shown because `read_user_object_style` adds them
        // again: the child and clipping bits each time, the others from the Visible, Border and
        // scroll bar boxes. Showing them would offer the same setting in two places.
        constexpr std::uint32_t kept_out =
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
        SetDlgItemText(dialog, id_style, std::to_string(record.style & ~kept_out));
    }
    switch (control.system_class()) {
    case class_check_box:
        check_box_rules(dialog, 0);
        break;
    case class_gridform:
        gridform_title_rule(dialog, true);
        set_gridform_caption(run, dialog);
        // Returns rather than breaks, so that the general caption below does not replace the
        // Gridform's own.
        return;
    default:
        break;
    }
    set_inherited_caption(run, dialog);
}

void read_user_object_style(HWND dialog, KvwsControl& control)
{
    auto& data = control.record->data<FnUserObjectData>();
    data.library_name = GetDlgItemText(dialog, id_library).substr(0, file_limit);
    data.class_name = GetDlgItemText(dialog, id_class_name).substr(0, 32);
    const std::string typed = GetDlgItemText(dialog, id_style);
    // Starts at 0 because `from_chars` leaves the value untouched when it finds no number or one
    // too large. It reads decimal digits and stops at the first other character, so "12x" gives
    // 12.
    std::uint32_t style = 0;
    std::from_chars(typed.data(), typed.data() + typed.size(), style);
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // These lines use the control's flags and not the dialog's boxes, so this function must run
    // after `read` has stored Visible, Enabled, the border and the scroll bars.
    style |= control.has(kvws_visible) ? WS_VISIBLE : 0;
    style |= control.has(kvws_enabled) ? 0 : WS_DISABLED;
    style |= control.has(kvws_border) ? WS_BORDER : 0;
    style |= control.has(kvws_hscroll_bar) ? WS_HSCROLL : 0;
    style |= control.has(kvws_vscroll_bar) ? WS_VSCROLL : 0;
    control.record->style = style;
}

// Runs after `EndDialog`, which just marks the dialog to close: its fields can still be read until
// the procedure returns. The steps write straight into the control and its record, so `confirm`
// takes copies beforehand.
void read(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    FnControlRecord& record = *control.record;
    const std::uint32_t f = run.kind.features;
    read_visible_enabled(run, dialog);
    for (const BitBox& box : run.kind.boxes)
        set_box_value(control, box, IsDlgButtonChecked(dialog, box.id) != 0);
    if (run.kind.border == BorderChoice::check_box)
        control.set(kvws_border, IsDlgButtonChecked(dialog, id_border) != 0);
    else if (run.kind.border != BorderChoice::none)
        read_border(dialog, control);
    if (f & (with_align | with_case))
        read_align_case(dialog, control, f & with_align, f & with_case);
    if (f & with_items)
        if (SendDlgItemMessage(dialog, id_items, EM_GETMODIFY) != 0) {
            auto& items = record.data<FnListData>().items;
            items = items_of(GetDlgItemText(dialog, id_items));
            kvws_refill_list(control);
        }
    read_name_text(run, dialog);
    if (f & with_limit)
        if (int* limit = limit_of(control))
            *limit = number_in(dialog, id_limit);
    if (f & with_accelerator) {
        const std::string typed = GetDlgItemText(dialog, id_accelerator);
        // A blank field or a space clears the accelerator. The cast keeps a character above 127
        // positive.
        record.accelerator = typed.empty() || typed[0] == ' ' ? 0 : static_cast<unsigned char>(typed[0]);
    }
    if (f & with_tab_stops)
        if (auto* stops = tab_stops_of(control))
            *stops = kvws_parse_tab_stops(GetDlgItemText(dialog, id_tab_stops)).value_or(std::vector<int>{});
    if (f & with_thickness)
        if (FnShapeData* shape = shape_of(control)) {
            // The conversion to pixels can come out as 0 for a small or blank entry, and a line
            // that thin would vanish, so one pixel is the least. The corners are held to the same
            // minimum.
            shape->line_thickness = std::max(1, x_to_pixels(number_in(dialog, id_thickness)));
            if (f & with_corners) {
                shape->corner.cy = std::max(1, y_to_pixels(number_in(dialog, id_corner_height)));
                shape->corner.cx = std::max(1, x_to_pixels(number_in(dialog, id_corner_width)));
            }
        }
    if (f & with_positions)
        if (auto* bar = std::get_if<FnScrollBarData>(&record.class_data)) {
            bar->minimum = number_in(dialog, id_minimum);
            bar->maximum = number_in(dialog, id_maximum);
            bar->position = number_in(dialog, id_position);
        }
    if (f & with_picture)
        record.data<FnPictureData>().picture_name = GetDlgItemText(dialog, id_text).substr(0, file_limit);
    if (f & with_button_pictures) {
        // The disabled picture may be empty. The file names come from the fields and not from the
        // run, so names typed by hand count as much as browsed ones.
        auto& button = record.data<FnButtonData>();
        button.picture_name = GetDlgItemText(dialog, id_enabled_file).substr(0, file_limit);
        button.disabled_name = GetDlgItemText(dialog, id_disabled_file).substr(0, file_limit);
    }
    if (f & with_vertical)
        if (const auto vertical = chosen_text(dialog, id_vertical)) {
            using V = sys::VTextAlign;
            // Three names are tested and the fourth, MultiLine, is what remains; a new entry in
            // the list would need its own test here.
            record.data<FnButtonData>().vertical_alignment = *vertical == "Top" ? V::Top
                : *vertical == "Center"                                         ? V::VCenter
                : *vertical == "Bottom"                                         ? V::Bottom
                                                                                : V::MultiLine;
        }
    // Must come after `read_border`. None stores `StyleBox` with the flag off, so a resizable
    // Gridform set to None gets the flag switched on here and ends up with Box; a ShadowBox or 3D
    // border already has the flag.
    if (control.system_class() == class_gridform) {
        // A resizable Gridform control needs a frame to be sized by.
        if (control.has(kvws_resizable) && record.border_style == sys::BorderStyle::StyleBox)
            control.set(kvws_border, true);
        // The object has no field of its own in the dialog. Change keeps the choice in the run,
        // and it reaches the record here, so Cancel leaves the control with its old object.
        record.data<FnGridformData>().data_object = run.gridform_object;
    }
    // Comes last because it works out the style bits from the flags stored above.
    if (control.system_class() == class_user_object && control.is(kvws_external))
        read_user_object_style(dialog, control);
}

bool name_passes(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    // The name cannot be edited in these two cases, and the field of an inherited control shows
    // more than its name, so there is nothing to check.
    if (control.is(kvws_inherited) || run.sheet->main_object.has(kvws_object_standard_visual))
        return true;
    const std::string name = GetDlgItemText(dialog, id_name).substr(0, name_limit);
    if (kvws_check_name(*run.sheet, dialog, run.caption, name)) {
        kvws_refresh_status_window(*run.sheet);
        return true;
    }
    // After a refusal the dialog stays open with the whole name selected, ready to be typed over.
    const HWND box = GetDlgItem(dialog, id_name);
    select_all(box);
    SetFocus(box);
    return false;
}

bool tab_stops_pass(StyleRun& run, HWND dialog)
{
    // Kinds without the field pass, since there is no text to parse.
    if (!(run.kind.features & with_tab_stops))
        return true;
    // Tests the text without keeping the result; `read` parses it again once the dialog has been
    // accepted.
    if (kvws_parse_tab_stops(GetDlgItemText(dialog, id_tab_stops)))
        return true;
    const SysPainterContext* context = run.sheet->painter_context;
    SYS_MESSAGE_BOX(context, dialog, run.caption, MB_ICONEXCLAMATION, style_module(), kvws_text_invalid_tab_stops);
    const HWND box = GetDlgItem(dialog, id_tab_stops);
    select_all(box);
    SetFocus(box);
    return false;
}

void confirm(StyleRun& run, HWND dialog, int button)
{
    // Both checks come before anything is changed, so a refused entry leaves the dialog open and
    // the control untouched. The name is checked first, and the second check is not reached when
    // it fails, so one message shows at a time.
    if (!name_passes(run, dialog) || !tab_stops_pass(run, dialog))
        return;
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    sheet.modified = true;
    EndDialog(dialog, button);
    // The copies must be taken before `read`, which overwrites the control in place. The record's
    // copy serves twice: `kvws_apply_control_attrs` is given it to compare with, and it is the
    // source for going back on failure.
    const FnControlRecord before = *control.record;
    const std::uint32_t attributes = control.attributes;
    const std::uint32_t state = control.state;
    const std::string name = control.name;
    read(run, dialog);
    if (!kvws_apply_control_attrs(sheet, control, before)) {
        // The old window stays, so the node goes back to what it shows.
        static_cast<FnControlAttributes&>(*control.record) = before;
        // The attributes, state and name belong to the node and are not part of the record's copy,
        // so each is put back by itself.
        control.attributes = attributes;
        control.state = state;
        control.name = name;
        kvws_sheet_message_box(
            sheet, dialog, "The control could not be made again; it is left as it was.", MB_OK | MB_ICONEXCLAMATION);
    }
}

void on_command(StyleRun& run, HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
    // OK and Script do the same work, and the id goes on as the dialog's answer, so the caller can
    // tell which was pressed.
    case kvws_end_script:
        confirm(run, dialog, id);
        return;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return;
    case id_help:
        KV_HelpForDialog(run.sheet->painter_context, style_module(), run.kind.help);
        return;
    case id_name:
        // OK is disabled while the name is empty and comes back with the first character.
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, id_name).empty());
        return;
    case id_items:
        // Sets the mark that `read` looks for before it rebuilds the items.
        if (code == EN_CHANGE)
            SendDlgItemMessage(dialog, id_items, EM_SETMODIFY, 1);
        return;
    // One button id does three jobs. A Gridform picks an object, a Picture or PictureButton picks
    // a file for its own field, and what is left is an external user object, which fills the
    // library field.
    case id_change:
        if (run.kind.features & with_gridform) {
            if (auto chosen = choose_gridform(run, dialog, run.gridform_object)) {
                // Kept in the run and shown in the caption; the record is not touched until the
                // dialog is confirmed.
                run.gridform_object = *chosen;
                set_gridform_caption(run, dialog);
            }
        } else if (run.kind.features & (with_picture | with_button_pictures)) {
            // A Picture's file stands in `id_text`, a PictureButton's enabled file in a field of
            // its own; the disabled one has its own button.
            const int box = (run.kind.features & with_picture) ? id_text : id_enabled_file;
            if (auto chosen = choose_picture(dialog, GetDlgItemText(dialog, box)))
                SetDlgItemText(dialog, box, *chosen);
        } else if (auto chosen = choose_picture(dialog, GetDlgItemText(dialog, id_library))) {
            SetDlgItemText(dialog, id_library, *chosen);
        }
        return;
    case id_change_disabled:
        if (auto chosen = choose_picture(dialog, GetDlgItemText(dialog, id_disabled_file)))
            SetDlgItemText(dialog, id_disabled_file, *chosen);
        return;
    default:
        break;
    }
    // The rules below concern ticked and unticked boxes, so other notifications, such as a change
    // in an edit, stop here.
    if (code != BN_CLICKED)
        return;
    switch (run.control->system_class()) {
    case class_check_box:
        check_box_rules(dialog, id);
        break;
    case class_drop_down_list_box:
        drop_down_rules(dialog, id);
        break;
    case class_gridform:
        gridform_rules(dialog, id);
        break;
    default:
        break;
    }
}

LRESULT style_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Has to come first, since `run_of` and the commands that `fill` may set off read the run
        // from this property.
        KVC_PROPSET(dialog, lParam);
        StyleRun& run = run_of(dialog);
        SYS_INIT_DIALOG(run.sheet->painter_context, dialog);
        fill(run, dialog);
        // Answering 0 tells the system that the focus has been set already; another answer would
        // move it to the first field and undo the selection made by `fill`.
        return 0;
    }
    case WM_COMMAND:
        // A command can arrive while the property is not set, and it is then left unhandled.
        if (auto* run = reinterpret_cast<StyleRun*>(KVC_PROPGET(dialog))) {
            on_command(*run, dialog, static_cast<int>(wParam), HIWORD(lParam));
            return 1;
        }
        return 0;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

// The pictures and the Gridform object are chosen before the dialog shows, when the control has none.
bool choose_before_showing(StyleRun& run, HWND owner)
{
    // False ends the run before the dialog opens. What is chosen here goes into the run and not
    // into the record, so cancelling the dialog afterwards leaves the control without it.
    const FnControlRecord& record = *run.control->record;
    switch (run.control->system_class()) {
    case class_picture:
        run.picture = record.data<FnPictureData>().picture_name;
        if (run.picture.empty())
            run.picture = choose_picture(owner, {}).value_or("");
        return !run.picture.empty();
    case class_picture_button:
        run.picture = record.data<FnButtonData>().picture_name;
        // The disabled picture is optional: it is taken over as it is, and an empty one neither
        // opens the chooser nor stops the dialog.
        run.disabled_picture = record.data<FnButtonData>().disabled_name;
        if (run.picture.empty())
            run.picture = choose_picture(owner, {}).value_or("");
        return !run.picture.empty();
    case class_gridform:
        run.gridform_object = record.data<FnGridformData>().data_object;
        if (run.gridform_object.empty())
            run.gridform_object = choose_gridform(run, owner, std::nullopt).value_or("");
        return !run.gridform_object.empty();
    default:
        return true;
    }
}

constexpr std::string_view not_built_command = "This command is not available in this painter.";
constexpr std::string_view not_here = "The style of this control is set in a dialog that is not available here.";

} // namespace

bool kvws_check_name(KvwsSheet& sheet, HWND owner, std::string_view caption, const std::string& name)
{
    // The checks run in order and the first failure shows its message: the form of the name, then
    // a duplicate on the sheet, then a clash with the ancestor's class. Without a painter context
    // the first and last are skipped, and the duplicates are still looked for.
    const SysPainterContext* context = sheet.painter_context;
    const auto refuse = [&](int text) {
        SYS_MESSAGE_BOX(context, owner, caption, MB_ICONEXCLAMATION, style_module(), text, {name});
        return false;
    };
    std::string checked = name;
    if (sheet.painter_context && !PL_VALIDATEOBJECTNAME(*sheet.painter_context, checked, false))
        return refuse(kvws_text_invalid_name);
    for (const auto& control : sheet.controls)
        if (control.get() != sheet.styled_control && names_equal(control->name, checked))
            return refuse(kvws_text_duplicate_name);
    const KvwsControl* styled = sheet.styled_control;
    // A control whose class has an ancestor must not take that ancestor's class name, as the two
    // classes would then share one name.
    if (styled && sheet.painter_context && !styled->class_id.is_none()
        && (styled->is(kvws_user_class) || styled->system_class() == class_user_object)) {
        ObContext& objects = sheet.objects();
        const ObClassId ancestor = OB_GET_SEC_CLASS_ANCESTOR(objects, styled->class_id);
        if (!ancestor.is_none() && names_equal(OB_CLASS_NAME(objects, ancestor), checked))
            return refuse(kvws_text_invalid_name);
    }
    return true;
}

// Takes numbers separated by spaces or commas, in rising order, at most 16. "8, 16" gives 8 and
// 16, "16 8" and "8;16" give no value, and a blank text gives an empty list, which counts as
// valid.
std::optional<std::vector<int>> kvws_parse_tab_stops(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::vector<int> stops;
    int value = 0;
    int count = 0;
    int previous = 0;
    bool in_number = false;
    const auto end_number = [&] {
        // Repeated separators, as in "8, 16", come here with no number open and pass without
        // adding a stop.
        if (!in_number)
            return true;
        in_number = false;
        // A zero is dropped without being counted, so "0 8" gives just 8.
        if (value > 0) {
            // A stop equal to the one before is allowed and a smaller one is not. The count goes
            // up in the same test, so the seventeenth stop is refused.
            if (value < previous || ++count > 16)
                return false;
            previous = value;
            stops.push_back(value);
        }
        value = 0;
        return true;
    };
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Tested before a further digit is added, so the largest number is 3267 followed by 9,
            // or 32679, which fits in 16 signed bits. For "32680" the value is already 3268 when
            // the last digit comes, and the text is refused.
            if (value >= 3268)
                return std::nullopt;
            value = value * 10 + (c - '0');
            in_number = true;
        } else if (c == ' ' || c == ',') {
            if (!end_number())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The last number has no separator behind it, so it is closed here; without this call "8 16"
    // would lose the 16.
    if (!end_number())
        return std::nullopt;
    return stops;
}

// Writes the form that `kvws_parse_tab_stops` reads: 8 and 16 become "8 16", and no stops give an
// empty text.
std::string kvws_tab_stops_text(const std::vector<int>& stops)
{
    std::string text;
    for (const int stop : stops)
        text += std::to_string(stop) + " ";
    if (!text.empty())
        text.pop_back();
    return text;
}

int kvws_run_style_dialog_of(KvwsSheet& sheet, KvwsControl& control)
{
    // A control without a record has nothing to style. The answer is IDOK rather than IDCANCEL, so
    // that a caller going through several controls carries on with the next one.
    if (!control.record)
        return IDOK;
    const KindDialog* kind = kind_dialog(control.system_class());
    // Graphs and edit masks have no row in the table, so they must be sent to their own dialogs
    // before the null row is tested.
    if (control.system_class() == class_graph)
        return kvws_run_graph_dialog(sheet, control);
    if (control.system_class() == class_edit_mask)
        return kvws_run_edit_mask_dialog(sheet, control);
    if (!kind)
        return IDOK;
    const bool external = control.system_class() == class_user_object && control.is(kvws_external);
    if (control.system_class() == class_user_object
        && (sheet.main_object.has(kvws_object_vbx) || control.is(kvws_vbx))) {
        // The VBX dialog's own answer is not passed on: this returns IDOK even after a cancel.
        // That dialog also sets `styled_control` itself, so it can run before the assignment
        // below.
        kvws_run_vbx_style_dialog(sheet, control);
        return IDOK;
    }
    if (control.system_class() == class_user_object && sheet.main_object.has(kvws_object_external_visual)) {
        kvws_sheet_message_box(sheet, sheet.main_window, not_here, MB_OK | MB_ICONEXCLAMATION);
        return IDOK;
    }
    const WaitCursor hourglass;
    // Must be set before the dialog runs, because `kvws_check_name` uses it to leave this control
    // out of the duplicates and to find its class.
    sheet.styled_control = &control;
    StyleRun run{&sheet, &control, *kind, std::string(kind->caption), {}, {}, {}};
    if (external) {
        // Changes the run's copy and not the shared table, so the next custom user object gets its
        // plain dialog again.
        run.kind.features |= with_text;
        run.kind.template_id = 3220;
        run.kind.help = kvws_help_external_user_object;
    }
    if (control.system_class() == class_user_object && control.ancestor)
        run.caption = kvws_format("User Object inherited from %s", {control.ancestor->name});
    // A Picture, PictureButton or Gridform with nothing chosen ends here as cancelled, without its
    // dialog having been shown.
    if (!choose_before_showing(run, sheet.main_window))
        return IDCANCEL;
    DialogTemplate dialog = layout_of(run.kind, external);
    dialog.caption = run.caption;
    // The run lives on this function's stack and the dialog holds a pointer to it; that works
    // because the dialog is modal and is gone before this returns.
    return KVC_DIALOGBOXPARAM(dialog, sheet.main_window, style_procedure, reinterpret_cast<LPARAM>(&run));
}

// Each name becomes a procedure of its own that passes straight on. What is being styled comes
// from the run handed over in lParam, so the procedures do not differ in what they do.
#define KVWS_STYLE_PROCEDURE(name)                                                                                     \
    LRESULT name(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)                                          \
    {                                                                                                                  \
        return style_procedure(dialog, message, wParam, lParam);                                                       \
    }
KVWS_STYLE_PROCEDURE(KVWS_DLGCBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGCBXPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGDDLPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGGFPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGGBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGLBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGLNPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGMLEPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGOVPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGPBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGPICPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRCPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRRPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSLEPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSTPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGUDOPROC)
#undef KVWS_STYLE_PROCEDURE

void kvws_register_style_dialogs()
{
    // The handle is not used here; the call is made so that the messages and help keywords are
    // registered from the start.
    style_module();
    KvwsStyleServices& services = kvws_style_services();
    services.run_style_dialog = kvws_run_style_dialog_of;
    services.reflect_selection = kvws_reflect_selection;
    services.right_mouse = KVWS_RIGHTMOUSE;
    // The handlers are tried from left to right and the first to take the command ends the search,
    // so their order matters if two of them know the same number.
    services.command = [](KvwsSheet& sheet, int command, HWND sender, int code) {
        if (kvws_style_bar_command(sheet, command, sender, code) || kvws_popup_color_command(sheet, command)
            || kvws_painter_command(sheet, command) || kvws_apply_style_command(sheet, command))
            return true;
        // Just a code of 0, as a menu item or a button click sends, gets the message; other
        // notifications that nobody takes, such as a change in an edit, pass silently. The answer
        // is false either way.
        if (code == 0)
            kvws_sheet_message_box(sheet, sheet.main_window, not_built_command, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
}

} // namespace kv
