// The fields that the kinds share, each filled from the node and its record when the dialog opens
// and read back only on OK: border, alignment and case, the check boxes, name and text, items, tab
// stops and limits.
#include "painters/surface/style/style_dialog_parts.h"

#include "painters/kit/kit.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/style/style_bars.h"

#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cctype>

namespace kv::style_dialog {

namespace {

// The order of these names is the order in which the border list offers them. The index is used
// unchecked, so it must stay within 0 to 4, which is what the loop in fill_border passes.
std::string_view border_name(int index)
{
    static constexpr std::string_view names[] = {"None", "ShadowBox", "Box", "3D Raised", "3D Lowered"};
    return names[index];
}

// What a name in the list writes to the control: the border flag and the record's code, which are
// stored together.
struct BorderMeaning {
    std::string_view name;
    bool on;
    sys::BorderStyle code;
};

// "None" and "Box" share StyleBox, so only the flag tells them apart. read_border finds its row by
// text, so the names must be spelled exactly as in border_name, or a choice would be dropped
// without effect.
constexpr BorderMeaning border_meanings[] = {
    {"None", false, sys::BorderStyle::StyleBox},
    {"ShadowBox", true, sys::BorderStyle::StyleShadowBox},
    {"Box", true, sys::BorderStyle::StyleBox},
    {"3D Raised", true, sys::BorderStyle::StyleRaised},
    {"3D Lowered", true, sys::BorderStyle::StyleLowered},
};

// Picks the name to preselect, by a different test for each choice. Under "all" the border flag
// decides between "None" and the code's name. Under "buttons" the flag is not asked: StyleBox and
// StyleShadowBox both read as "None", so StyleRaised gives "3D Raised" while StyleBox gives
// "None". The other choices go by the code alone.
std::string_view current_border(const KvwsControl& control, BorderChoice choice)
{
    const auto code = control.record->border_style;
    const auto by_code = [&] {
        for (const BorderMeaning& m : border_meanings)
            if (m.on && m.code == code)
                return m.name;
        // Reached when no row with the flag on has the code. The row for "None" is passed over
        // above, so StyleBox is named "Box" here and never "None".
        return std::string_view("Box");
    };
    switch (choice) {
    case BorderChoice::all:
        return control.has(kvws_border) ? by_code() : "None";
    case BorderChoice::buttons:
        return code == sys::BorderStyle::StyleBox || code == sys::BorderStyle::StyleShadowBox ? "None" : by_code();
    default:
        return by_code();
    }
}

} // namespace

// Offers only the names that suit the kind, then selects the current one. If the current name is
// not offered, such as "ShadowBox" under "boxed", nothing gets selected, and read_border then
// leaves the control's border as it was.
void fill_border(HWND dialog, const KvwsControl& control, BorderChoice choice)
{
    const HWND combo = GetDlgItem(dialog, id_border);
    for (int i = 0; i < 5; ++i) {
        const std::string_view name = border_name(i);
        // "all" offers the five names, "buttons" None and the two 3D ones, "boxed" Box and the two
        // 3D ones. The remaining choices have no list and offer nothing.
        const bool offered = choice == BorderChoice::all
            || (choice == BorderChoice::buttons && (name == "None" || name.starts_with("3D")))
            || (choice == BorderChoice::boxed && (name == "Box" || name.starts_with("3D")));
        if (offered)
            combo_add(combo, name);
    }
    // The -1 starts the search at the top of the list. The message matches by prefix, which works
    // because no name here begins with another one. The copy into a string supplies the
    // terminating null that a view does not promise, and it lives until the call returns.
    SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
        to_lparam(std::string(current_border(control, choice)).c_str()));
}

std::optional<std::string> chosen_text(HWND dialog, int id)
{
    const HWND combo = GetDlgItem(dialog, id);
    const auto index = static_cast<int>(SendMessage(combo, CB_GETCURSEL));
    // CB_GETCURSEL answers CB_ERR, which is negative, when nothing is selected. The readers take
    // the empty result as "leave the control alone".
    if (index < 0)
        return std::nullopt;
    return combo_text(combo, index);
}

// Goes by the chosen text and not by its position, because the position depends on which names
// fill_border offered. Choosing "None" clears the flag and still stores StyleBox, which
// current_border reads back as "None" under "all" and "buttons" alike.
void read_border(HWND dialog, KvwsControl& control)
{
    const auto chosen = chosen_text(dialog, id_border);
    if (!chosen)
        return;
    for (const BorderMeaning& m : border_meanings) {
        if (m.name != *chosen)
            continue;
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
        // The numbers are positions in the list just filled, so they must change with the order of
        // the names: Center 0, Left 1, Right 2. Left has no flag of its own; it is what remains
        // when neither is set, and center wins if both are.
        SendMessage(align, CB_SETCURSEL, control.has(kvws_align_center) ? 0 : control.has(kvws_align_right) ? 2 : 1);
    }
    if (!with_case)
        return;
    const HWND letter_case = GetDlgItem(dialog, id_case);
    for (const std::string_view name : {"Any", "lower", "UPPER"})
        combo_add(letter_case, name);
    // Again positions in the list above: with neither flag set the result is 0, "Any".
    SendMessage(letter_case, CB_SETCURSEL, control.has(kvws_lower_case) ? 1 : control.has(kvws_upper_case) ? 2 : 0);
}

void read_align_case(HWND dialog, KvwsControl& control, bool with_align, bool with_case)
{
    // Both flags are written from the one text, so at most one is on afterwards, and "Left" clears
    // both. With with_align off, or with no selection, the flags keep their values.
    if (const auto align = with_align ? chosen_text(dialog, id_alignment) : std::nullopt) {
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

// Reads the field as an unsigned number. A field that yields no number gives 0, so callers cannot
// tell it from a typed 0.
int number_in(HWND dialog, int id)
{
    return GetDlgItemInt(dialog, id, false).value_or(0);
}

namespace {

// Finds the bool inside the record's class data that a holder stands for. The answer is null when
// the record holds another kind's data, and for the two flag holders, which box_value and
// set_box_value deal with themselves. The pointer leads into the variant, so it is good only until
// class_data is given another alternative.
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

} // namespace

// Flags are looked up by the box's bit; the other holders ignore the bit and go through
// class_value. A value that the record does not have reads as unchecked.
bool box_value(KvwsControl& control, const BitBox& box)
{
    switch (box.holder) {
    case Holder::attribute:
        return control.has(box.bit);
    case Holder::state:
        return control.is(box.bit);
    default: {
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
    // The counterpart of box_value: a value that the record does not have is skipped silently.
    default:
        if (bool* value = class_value(control, box.holder))
            *value = on;
    }
}

// Selects the whole text but does not move the focus; that is left to the caller.
void select_all(HWND box)
{
    edit_select(box, 0, static_cast<int>(GetWindowText(box).size()));
}

namespace {

// The digits after a name's last underscore, which a default name offers for overtyping.
std::optional<std::size_t> number_part(std::string_view name)
{
    const auto underscore = name.rfind('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    // For "cb_12" the answer is 3, the position of the "1". For "cb_ok" there is none. A name
    // ending in the underscore passes too, since the test holds for an empty rest, and the answer
    // is then the name's length.
    const auto rest = name.substr(underscore + 1);
    if (!std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return underscore + 1;
}

} // namespace

// Compares without regard to case; texts of different length are never equal. The casts are needed
// because tolower is undefined for negative char values.
bool names_equal(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Fills the name and text boxes and decides which takes the focus. name_focused really means that
// the text box must not take it, which is why some paths set it without focusing anything.
void fill_name_text(StyleRun& run, HWND dialog)
{
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    const bool standard_visual = sheet.main_object.has(kvws_object_standard_visual);
    bool name_focused = false;
    if (control.is(kvws_inherited)) {
        // The name is shown with its ancestor only for reading. read_name_text skips inherited
        // controls by the same test, so this combined form never becomes the control's name.
        SetDlgItemText(dialog, id_name, kvws_format("%s::%s", {sheet.main_object.ancestor_name, control.name}));
        enable_dialog_item(dialog, id_name, false);
        if (standard_visual)
            enable_dialog_item(dialog, id_visible, false);
        name_focused = true; // no field takes it
    } else {
        SetDlgItemText(dialog, id_name, control.name);
        if (standard_visual) {
            enable_dialog_item(dialog, id_name, false);
            enable_dialog_item(dialog, id_visible, false);
            name_focused = true;
        } else {
            const HWND name = GetDlgItem(dialog, id_name);
            // The limit holds for typing but not for text set by the program, so read_name_text
            // cuts to the same length again.
            SendMessage(name, EM_LIMITTEXT, name_limit);
            const int length = static_cast<int>(control.name.size());
            // Only the number is selected, so typing replaces it and keeps the prefix: for "cb_12"
            // the selection runs from 3 to 5. A name without an underscore, on a control without
            // text, is selected whole. In the remaining case with text, the text box gets the
            // focus below.
            if (const auto digits = number_part(control.name)) {
                SetFocus(name);
                edit_select(name, static_cast<int>(*digits), length);
                name_focused = true;
            } else if (control.name.find('_') == std::string::npos && !control.has(kvws_has_text)) {
                SetFocus(name);
                edit_select(name, 0, length);
                name_focused = true;
            } else if (!control.has(kvws_has_text)) {
                name_focused = true; // the dialog leaves the focus where it is
            }
        }
    }
    // A Picture's dialog uses id_text for its file name, so the control's text must not be put
    // there. Kinds without the box are skipped as well.
    if (!control.has(kvws_has_text) || !GetDlgItem(dialog, id_text) || (run.kind.features & with_picture))
        return;
    const HWND text = GetDlgItem(dialog, id_text);
    SetDlgItemText(dialog, id_text, control.record->text);
    SendMessage(text, EM_LIMITTEXT, text_limit);
    if (name_focused)
        return;
    SetFocus(text);
    const int length = static_cast<int>(control.record->text.size());
    // The text "none", in any case, is selected whole so that typing replaces it; for other texts
    // the caret goes to the end.
    if (names_equal(control.record->text, "none"))
        edit_select(text, 0, length);
    else
        edit_select(text, length, length);
}

void read_name_text(StyleRun& run, HWND dialog)
{
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    // The same condition under which fill_name_text leaves the name box enabled.
    if (!control.is(kvws_inherited) && !sheet.main_object.has(kvws_object_standard_visual)) {
        std::string name = GetDlgItemText(dialog, id_name).substr(0, name_limit);
        // The class is renamed only if the name differs by more than case. Going from "cb_ok" to
        // "CB_OK" takes the second branch, which stores the new spelling alone.
        if (!names_equal(name, control.name)) {
            control.name = name;
            if (sheet.painter_context && !control.class_id.is_none())
                sys_rename_class(*sheet.painter_context, sheet.objects(), control.class_id, control.name);
        } else if (name != control.name) {
            control.name = name;
        }
    }
    if (!control.has(kvws_has_text) || !GetDlgItem(dialog, id_text) || (run.kind.features & with_picture))
        return;
    const std::string text = GetDlgItemText(dialog, id_text);
    // Unchanged text ends here, without repainting or refreshing the selection display.
    if (text == control.record->text)
        return;
    control.record->text = text;
    // The record is already up to date; without a window there is nothing to redraw.
    if (const HWND window = control.window()) {
        if (!control.has(kvws_windowless))
            SetWindowText(window, text);
        // These two classes are repainted in full with their background erased, so nothing of the
        // old text stays behind.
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
    // Only a control that goes from visible to hidden, on a sheet that does not show invisible
    // ones, has to vanish now. Its area is invalidated first and then it leaves the selection, if
    // it was in it.
    if (!visible && was && !sheet.show_invisibles) {
        kvws_invalidate_control(sheet, control, {.hide_selection = true, .update_now = false});
        if (std::ranges::find(sheet.selection, &control) != sheet.selection.end())
            KVWS_UTILSELECTOBJECT(sheet, &control, false);
    }
    // Without the feature the dialog has no Enabled box, and reading it would give 0 and wrongly
    // clear the flag.
    if ((run.kind.features & with_enabled) && control.has(kvws_has_enabled))
        control.set(kvws_enabled, IsDlgButtonChecked(dialog, id_enabled) != 0);
    kvws_show_enabled_state(sheet, control);
}

void fill_items(HWND dialog, const std::vector<std::string>& items)
{
    std::string text;
    // The last item gets a line break too; items_of drops the empty remainder that follows it.
    for (const std::string& item : items)
        text += item + "\r\n";
    SetDlgItemText(dialog, id_items, text);
    // Clears the modified mark, so that it later stands for the user's typing and not for this
    // filling.
    SendDlgItemMessage(dialog, id_items, EM_SETMODIFY, 0);
}

std::vector<std::string> items_of(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        // Either character ends a line, so "\r\n" yields an extra empty line, which is dropped
        // below. "Red  \r\n\r\nBlue" thus gives "Red" and "Blue". Leading blanks are kept.
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty())
            items.emplace_back(line);
    }
    return items;
}

// Points into the record for list and edit data, so writing through it changes the control
// directly; other kinds give null.
std::vector<int>* tab_stops_of(KvwsControl& control)
{
    if (auto* list = std::get_if<FnListData>(&control.record->class_data))
        return &list->tab_stops;
    if (auto* edit = std::get_if<FnEditData>(&control.record->class_data))
        return &edit->tab_stops;
    return nullptr;
}

// Found in the same two kinds of data as the tab stops, with null for others.
int* limit_of(KvwsControl& control)
{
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

} // namespace kv::style_dialog
