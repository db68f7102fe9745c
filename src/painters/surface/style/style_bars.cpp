// Both copies of each bar are written together, with the sheet's guard up so that the boxes' own
// change notices are not taken for the user's edits.

#include "painters/surface/style/style_bars.h"

#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/surface_geometry.h"

#include "frame/current_application.h"
#include "frame/messages.h"
#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "objmgr/script_index.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/units.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kv {
namespace {

// A position in this table is also the index into style_pressed and style_buttons and the offset
// from kvws_bar_bold, so the entries must keep the order of the kvws_button constants.
constexpr std::array<int, kvws_style_button_count> frame_buttons = {
    sys_style_bold, sys_style_italic, sys_style_underline, sys_style_left, sys_style_center, sys_style_right};

// Holds selection_busy up for a scope. Guards may nest: the destructor puts back the value found
// at construction, not false, so an inner guard that ends does not open the sheet while an outer
// one still runs.
struct Guard {
    explicit Guard(KvwsSheet& sheet)
        : sheet_(sheet)
        , was_(std::exchange(sheet.selection_busy, true))
    {
    }
    ~Guard() { sheet_.selection_busy = was_; }
    KvwsSheet& sheet_;
    bool was_;
};

// Answers the painter's box first and the frame's second; `which` is 0 for the text, 1 for the
// face and 2 for the size, and is not range-checked. Either handle may be null, so callers test
// each before using it.
std::array<HWND, 2> boxes(const KvwsSheet& sheet, int which)
{
    const HWND own[] = {sheet.text_box, sheet.face_box, sheet.size_box};
    return {own[which], sheet.frame_style_controls[static_cast<std::size_t>(which)]};
}

std::array<HWND, 2> color_bars(const KvwsSheet& sheet)
{
    return {sheet.color_bar, sheet.frame_color_bar};
}

// Decides both whether the text box is shown for a control and whether typing in it reaches the
// record, so a kind added here gains both at once.
bool shows_text(const KvwsControl& control)
{
    switch (control.system_class()) {
    case class_static_text:
    case class_check_box:
    case class_command_button:
    case class_drop_down_list_box:
    case class_gridform:
    case class_graph:
    case class_group_box:
    case class_multi_line_edit:
    case class_radio_button:
    case class_single_line_edit:
    case class_edit_mask:
    case class_picture_button:
        return true;
    case class_user_object:
        // A user object has a text of its own only when it carries the external flag.
        return control.is(kvws_external);
    default:
        return false;
    }
}

// Used for showing colours and for applying them alike, so the bar never shows a text and
// background pair for a kind that would not take it back. A command button, for one, is absent and
// is left uncoloured.
bool is_text_colored(ObTypeWord kind)
{
    switch (kind) {
    case class_static_text:
    case class_check_box:
    case class_drop_down_list_box:
    case class_group_box:
    case class_list_box:
    case class_multi_line_edit:
    case class_radio_button:
    case class_single_line_edit:
    case class_edit_mask:
    case class_graph:
        return true;
    default:
        return false;
    }
}

bool is_filled_shape(ObTypeWord kind)
{
    return kind == class_oval || kind == class_rectangle || kind == class_round_rectangle;
}

// The colours that the bar shows for the control: its text and background, as the bar names them.
std::optional<std::pair<std::uint32_t, std::uint32_t>> bar_colors_of(const KvwsControl& control)
{
    const FnControlRecord& record = *control.record;
    const ObTypeWord kind = control.system_class();
    if (is_text_colored(kind))
        return std::pair{record.text_color, record.back_color};
    // Reached only by kinds outside the text-coloured list. The pair given here is the reverse of
    // what color_control writes back, and the two must change together.
    if (const auto* shape = std::get_if<FnShapeData>(&record.class_data)) {
        // A shape's fill is the bar's text colour and its line the background; a line has only a line.
        if (kind == class_line)
            return std::pair{shape->line_color, std::uint32_t{0}};
        return std::pair{shape->fill_color, shape->line_color};
    }
    if (kind == class_user_object)
        return std::pair{record.text_color, record.back_color};
    // No colours to show: show_colors then leaves the bars with whatever they held.
    return std::nullopt;
}

void show_colors(KvwsSheet& sheet, const KvwsControl& control)
{
    const auto colors = bar_colors_of(control);
    if (!colors)
        return;
    for (const HWND bar : color_bars(sheet)) {
        if (!bar)
            continue;
        // A user object takes only a background from the bar, as in color_control, so its text
        // colour is not sent.
        if (control.system_class() != class_user_object)
            SendMessage(bar, sysm_color_set_text, 0, static_cast<LPARAM>(colors->first));
        // The second colour of a line is only a filler of 0 and must not reach the bar as a
        // background.
        if (control.system_class() != class_line)
            SendMessage(bar, sysm_color_set_background, 0, static_cast<LPARAM>(colors->second));
    }
}

// Boxes that already hold the text are skipped, since setting it again would raise another change
// notice and move the caret of someone typing there.
void set_box_text(const std::array<HWND, 2>& pair, std::string_view text)
{
    for (const HWND box : pair)
        if (box && GetWindowText(box) != text)
            SetWindowText(box, text);
}

void show_text(KvwsSheet& sheet, const KvwsControl& control)
{
    const bool has_text = shows_text(control);
    const auto pair = boxes(sheet, 0);
    // A kind without text empties both boxes before they are hidden, so no text of the control
    // selected earlier stays behind.
    set_box_text(pair, has_text ? control.record->text : std::string());
    // The painter's box shows with its bar wherever the bar stands, so that it is there when the bar comes
    // onto the painter; the frame's only while the bar stands on the frame.
    const bool frame = sheet.style_bar_placement == KvwsBarPlacement::Frame;
    if (pair[0])
        ShowWindow(pair[0], has_text ? SW_SHOWNA : SW_HIDE);
    if (pair[1])
        ShowWindow(pair[1], has_text && frame ? SW_SHOWNA : SW_HIDE);
}

void show_font(KvwsSheet& sheet, const KvwsControl& control)
{
    // For a control without a font the boxes and buttons keep their last state.
    if (!control.has(kvws_has_font))
        return;
    const std::optional<LOGFONT>& font = control.record->font_description;
    const std::string face = font ? font->lfFaceName : "System";
    // The height is held as negative points: -12 shows 12. A missing font, or a height of zero or
    // more, shows 10, which is also the size change_fonts starts from.
    const int points = font && font->lfHeight < 0 ? -font->lfHeight : 10;
    for (const HWND box : boxes(sheet, 1))
        if (box && GetWindowText(box) != face)
            SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(face.c_str()));
    set_box_text(boxes(sheet, 2), std::to_string(points));
    // Forced, because the frame's buttons may still show the state of another sheet even where
    // this sheet's own state is unchanged.
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_bold, font && font->lfWeight >= 700, true);
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_italic, font && font->lfItalic, true);
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_underline, font && font->lfUnderline, true);
}

// Both face boxes choose the face, when the screen has it, and both size boxes show the points.
void show_face_and_size(KvwsSheet& sheet, const std::string& face, int points)
{
    const std::array<HWND, 2> faces = boxes(sheet, 1);
    const HWND own = faces[0] ? faces[0] : faces[1];
    // One box speaks for both, the painter's where there is one. If it does not list the exact
    // face, nothing is changed, the size boxes included.
    if (!own || SendMessage(own, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(face.c_str())) == CB_ERR)
        return;
    for (const HWND box : faces)
        if (box && GetWindowText(box) != face)
            SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(face.c_str()));
    const std::string size = std::to_string(points);
    for (const HWND box : boxes(sheet, 2)) {
        if (!box || GetWindowText(box) == size)
            continue;
        // CB_SELECTSTRING matches by prefix, so a size of 2 could select 20. The text is therefore
        // read back, and a size that is missing or wrongly matched is written into the box as
        // plain text.
        if (SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(size.c_str())) == CB_ERR
            || GetWindowText(box) != size)
            SetWindowText(box, size);
    }
}

void show_alignment(KvwsSheet& sheet, const KvwsControl& control)
{
    switch (control.system_class()) {
    case class_check_box:
    case class_radio_button:
        // For these kinds the buttons tell on which side the text stands, and center has no
        // meaning. Pressing one button releases the other two inside KVWS_UTILSETTOOLBARBUTTON.
        KVWS_UTILSETTOOLBARBUTTON(sheet, control.has(kvws_left_text) ? kvws_bar_left : kvws_bar_right, true, true);
        return;
    case class_static_text:
    case class_multi_line_edit:
    case class_edit_mask:
    case class_picture_button: {
        // Right wins if both alignment flags are set; with neither set the control counts as left
        // aligned.
        const int button = control.has(kvws_align_right) ? kvws_bar_right
            : control.has(kvws_align_center)             ? kvws_bar_center
                                                         : kvws_bar_left;
        KVWS_UTILSETTOOLBARBUTTON(sheet, button, true, true);
        return;
    }
    default:
        return;
    }
}

// Every selected control that has a font takes the change, and its fonts are made again.
template <typename Change>
void change_fonts(KvwsSheet& sheet, Change&& change)
{
    // The loop runs over a copy of the selection, so it stays valid should a call in the body
    // alter the sheet's own list.
    for (KvwsControl* control : std::vector<KvwsControl*>(sheet.selection)) {
        if (!control->has(kvws_has_font) || !control->record)
            continue;
        FnControlRecord& record = *control->record;
        if (!record.font_description) {
            // The default font, spelled out so that one part of it can change.
            LOGFONT font;
            // These values agree with what show_font displays for a missing description, so
            // changing only the weight does not alter the face or size the user sees.
            font.lfFaceName = "System";
            font.lfHeight = -10;
            font.lfWeight = 400;
            record.font_description = font;
        }
        // The description must be changed before the call below, which makes the fonts from the
        // record. Without a painter context only the record changes.
        change(*record.font_description);
        sheet.modified = true;
        if (sheet.painter_context)
            FN_CTLRESCREATE(sheet.runtime(), record);
        kvws_invalidate_control(sheet, *control);
    }
}

void apply_face(KvwsSheet& sheet, HWND source)
{
    const auto index = static_cast<int>(SendMessage(source, CB_GETCURSEL));
    // CB_GETCURSEL answers a negative value when no item is selected; the fonts then stay as they
    // are.
    if (index < 0)
        return;
    const std::string face = combo_text(source, index);
    for (const HWND box : boxes(sheet, 1))
        if (box && box != source && SendMessage(box, CB_GETCURSEL) != index)
            SendMessage(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(face.c_str()));
    // Character set and pitch belong to the face and change along with it. If the face is not
    // among the enumerated families, this stays empty and the font keeps its former two values.
    std::optional<FontFamily> family;
    for (const FontFamily& each : EnumFontFamilies())
        if (each.name == face)
            family = each;
    change_fonts(sheet, [&](LOGFONT& font) {
        font.lfFaceName = face;
        if (family) {
            font.lfCharSet = family->charset;
            font.lfPitchAndFamily = family->pitch_and_family;
        }
    });
}

// `chosen` tells a pick from the list from typing. At the moment of a pick the edit part may still
// hold the old text, so the size is taken from the selected item instead.
void apply_size(KvwsSheet& sheet, HWND source, bool chosen)
{
    std::string text;
    if (chosen) {
        const auto index = static_cast<int>(SendMessage(source, CB_GETCURSEL));
        if (index < 0)
            return;
        text = combo_text(source, index);
    } else {
        // Five characters at most are read, so the number below cannot pass 99999 and cannot
        // overflow an int.
        text = GetWindowText(source).substr(0, 5);
    }
    for (const HWND box : boxes(sheet, 2))
        if (box && box != source && GetWindowText(box) != text)
            SetWindowText(box, text);
    // Only leading digits count: "12pt" gives 1, then 1 * 10 + 2 = 12, and stops at the p. An
    // empty text, or one that starts with another character, gives 0.
    int points = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        points = points * 10 + (c - '0');
    }
    // Zero leaves the fonts alone, so clearing the box in order to type a new size does not
    // disturb the controls. The other box has already followed the text by then.
    if (points == 0)
        return;
    change_fonts(sheet, [&](LOGFONT& font) { font.lfHeight = -points; });
}

// What a kind needs beside its text, in average character widths (halves for a static text); kinds
// that are not widened need nothing.
std::optional<int> text_margin(ObTypeWord kind)
{
    // With an average width of 8, a static text gets 4 pixels, a check box 24 and a command button
    // 16.
    const int cx = kvws_char_size().cx;
    switch (kind) {
    case class_static_text:
        return cx / 2;
    case class_check_box:
    case class_group_box:
    case class_radio_button:
        return 3 * cx;
    case class_command_button:
        return 2 * cx;
    default:
        return std::nullopt;
    }
}

// A text that no longer fits widens its control; a shorter one leaves it as it is.
void widen_to_fit(KvwsSheet& sheet, KvwsControl& control)
{
    const std::optional<int> margin = text_margin(control.system_class());
    const HWND window = control.window();
    // Objects with the standard visual flag are never widened, nor are controls that have no
    // window to measure with.
    if (!margin || !window || sheet.main_object.has(kvws_object_standard_visual))
        return;
    FnControlRecord& record = *control.record;
    int needed = 0;
    {
        const ClientDC dc(window);
        // A window without a font of its own answers zero, and the text is then measured in the
        // font the device context starts with.
        const HFONT font{static_cast<std::uint16_t>(SendMessage(window, WM_GETFONT))};
        const HFONT previous = font ? SelectObject(dc, font) : HFONT{};
        // With an average width of 8, a check box whose text measures 90 needs 90 + 24 = 114: a
        // width of 100 grows to 114, while 120 stays.
        needed = GetTextExtent(dc, record.text).cx + *margin;
        if (font)
            SelectObject(dc, previous);
    }
    if (record.width >= needed)
        return;
    // This comes before the width changes, so the control is invalidated and its handles are
    // hidden while the record still has the old extent.
    kvws_invalidate_control(sheet, control, {.hide_selection = true});
    record.width = needed;
    MoveWindow(window, record.x, record.y, record.width, record.height, true);
    InvalidateRect(window, nullptr, true);
    // Pending painting is finished first, because handles drawn before it could be painted over.
    if (sheet.surface)
        UpdateWindow(sheet.surface);
    kvws_draw_handles(sheet, control);
    kvws_refresh_status_window(sheet);
}

// Only what the user types goes to the control: the frame's box is shared by every sheet, and another
// sheet emptying it must not empty this sheet's control.
void apply_text(KvwsSheet& sheet, HWND source)
{
    // The guard stops notices caused by the program's own writes, and the check for an empty
    // selection is what allows front() below.
    if (sheet.selection_busy || sheet.selection.empty() || GetFocus() != source)
        return;
    const std::string text = GetWindowText(source);
    for (const HWND box : boxes(sheet, 0))
        if (box && box != source && GetWindowText(box) != text) {
            // Setting the other box raises its own change notice, which comes back to this
            // function; with the guard up it returns at once.
            const Guard guard(sheet);
            SetWindowText(box, text);
        }
    // Only the first selected control takes the text, unlike fonts, colours and alignment, which
    // go to the whole selection.
    KvwsControl& control = *sheet.selection.front();
    if (!shows_text(control) || control.record->text == text)
        return;
    sheet.modified = true;
    control.record->text = text;
    // A windowless control has only its record changed here, and it is not widened.
    if (const HWND window = control.window(); window && !control.has(kvws_windowless)) {
        SetWindowText(window, text);
        InvalidateRect(window, nullptr, control.system_class() == class_group_box);
        widen_to_fit(sheet, control);
    }
}

void apply_alignment(KvwsSheet& sheet)
{
    const bool left = sheet.style_pressed[kvws_button_left];
    const bool center = sheet.style_pressed[kvws_button_center];
    const bool right = sheet.style_pressed[kvws_button_right];
    for (KvwsControl* control : std::vector<KvwsControl*>(sheet.selection)) {
        if (!control->record)
            continue;
        const ObTypeWord kind = control->system_class();
        // The record is copied before any flag changes, since kvws_apply_control_attrs needs the
        // former state to compare with.
        const FnControlRecord before = *control->record;
        if (kind == class_check_box || kind == class_radio_button) {
            // Only the left button matters here: center and right both clear the flag.
            control->set(kvws_left_text, left);
        } else if (kind == class_static_text || kind == class_multi_line_edit || kind == class_edit_mask
            || kind == class_picture_button) {
            // Both flags are written each time, so left alignment is simply both of them cleared.
            control->set(kvws_align_center, center);
            control->set(kvws_align_right, right);
        } else {
            continue;
        }
        sheet.modified = true;
        // False means that the control was left as it was before, so there is nothing new to draw.
        if (kvws_apply_control_attrs(sheet, *control, before))
            kvws_invalidate_control(sheet, *control);
    }
}

void press(KvwsSheet& sheet, int index)
{
    const bool down = !sheet.style_pressed[static_cast<std::size_t>(index)];
    // This updates style_pressed, which the cases below read, so it must come first. An alignment
    // button that is already down ignores the unforced release and stays down, and the same
    // alignment is then applied again.
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_bold + index, down, false);
    switch (index) {
    case kvws_button_bold:
        // 700 is also the weight from which show_font shows the button down, so a font made bold
        // here reads back as bold.
        change_fonts(sheet, [&](LOGFONT& font) { font.lfWeight = sheet.style_pressed[kvws_button_bold] ? 700 : 400; });
        return;
    case kvws_button_italic:
        change_fonts(sheet, [&](LOGFONT& font) { font.lfItalic = sheet.style_pressed[kvws_button_italic]; });
        return;
    case kvws_button_underline:
        change_fonts(sheet, [&](LOGFONT& font) { font.lfUnderline = sheet.style_pressed[kvws_button_underline]; });
        return;
    default:
        apply_alignment(sheet);
        return;
    }
}

// Answers whether the field was changed, so that callers can leave an unaltered control and the
// sheet's modified mark alone.
template <typename Record>
bool set_if_differs(Record& field, std::uint32_t value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void color_control(KvwsSheet& sheet, KvwsControl& control, std::uint32_t text, std::uint32_t back)
{
    FnControlRecord& record = *control.record;
    const FnControlRecord before = record;
    const ObTypeWord kind = control.system_class();
    bool changed = false;
    if (is_text_colored(kind)) {
        changed = set_if_differs(record.text_color, text);
        // The call stands before `|| changed` on purpose: the other way round, a changed text
        // colour would short-circuit the expression and the background would never be written.
        changed = set_if_differs(record.back_color, back) || changed;
    } else if (kind == class_user_object) {
        changed = set_if_differs(record.back_color, back);
    } else if (auto* shape = std::get_if<FnShapeData>(&record.class_data)) {
        if (kind == class_line)
            changed = set_if_differs(shape->line_color, text);
        else if (is_filled_shape(kind)) {
            // The bar's background becomes the outline and its text colour the fill, matching what
            // bar_colors_of shows for a shape.
            changed = set_if_differs(shape->line_color, back);
            changed = set_if_differs(shape->fill_color, text) || changed;
        }
    }
    // The modified mark, the new fonts and the redraw are all skipped when the control already had
    // these colours.
    if (!changed)
        return;
    sheet.modified = true;
    // A graph's colours are drawn by its engine, which its own apply routine tells.
    if (kind == class_graph)
        kvws_apply_control_attrs(sheet, control, before);
    else if (sheet.painter_context && !control.has(kvws_windowless))
        FN_CTLRESCREATE(sheet.runtime(), record);
    kvws_invalidate_control(sheet, control);
}

} // namespace

void KVWS_UTILSETTOOLBARBUTTON(KvwsSheet& sheet, int button, bool down, bool forced)
{
    // Numbers outside the style buttons are ignored. The offset from kvws_bar_bold indexes all the
    // tables used here.
    const int index = button - kvws_bar_bold;
    if (index < 0 || index >= kvws_style_button_count)
        return;
    bool& pressed = sheet.style_pressed[static_cast<std::size_t>(index)];
    // The frame's bar is shared by every sheet, so a forced state is shown there even when this sheet
    // already holds it: a new sheet would otherwise keep the buttons the sheet before it left down.
    if (pressed == down && !forced)
        return;
    const bool alignment = index >= kvws_button_left;
    // One alignment button is released only by pressing another, so a plain release does nothing.
    // Only a forced call can leave all three up.
    if (alignment && !down && !forced)
        return;
    // The state is stored before the button is redrawn, because UpdateWindow paints at once.
    pressed = down;
    if (sheet.painter_context && sheet.painter_context->frame && sheet.main_window)
        SYS_SET_STYLEBAR_BUTTON(
            *sheet.painter_context, sheet.main_window, frame_buttons[static_cast<std::size_t>(index)], down ? 1 : 0);
    if (const HWND own = sheet.style_buttons[static_cast<std::size_t>(index)]) {
        InvalidateRect(own, nullptr, true);
        UpdateWindow(own);
    }
    // The others need a forced release, since a plain one returns above. Pressing center thus
    // releases left and right, and the recursion ends there because those calls pass false.
    if (alignment && down)
        for (int other = kvws_button_left; other <= kvws_button_right; ++other)
            if (other != index)
                KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_bold + other, false, true);
}

void KVWS_UTILRESETCOLOR(KvwsSheet& sheet)
{
    if (sheet.surface)
        UpdateWindow(sheet.surface);
    // The bar standing where the user works is the source; the painter's also serves when there is
    // no frame bar. The other bar then takes over its colours.
    const HWND bar = sheet.color_bar_placement == KvwsBarPlacement::Painter || !sheet.frame_color_bar
        ? sheet.color_bar
        : sheet.frame_color_bar;
    if (!bar)
        return;
    const auto text = static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_text));
    const auto back = static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_background));
    for (const HWND other : color_bars(sheet))
        if (other && other != bar) {
            SendMessage(other, sysm_color_set_text, 0, static_cast<LPARAM>(text));
            SendMessage(other, sysm_color_set_background, 0, static_cast<LPARAM>(back));
        }
    // With nothing selected only the background is used, and it goes to the main object; the text
    // colour has no effect there.
    if (sheet.selection.empty()) {
        if (back != sheet.main_object.background_color) {
            KVWS_RESETMAINCOLOR(sheet, back);
            sheet.modified = true;
        }
        return;
    }
    // Both colours go to each selected control, even if the user chose only one. Two controls with
    // different text colours therefore both end up with the bar's when just a background is
    // picked.
    for (KvwsControl* control : std::vector<KvwsControl*>(sheet.selection))
        if (control->record)
            color_control(sheet, *control, text, back);
}

void kvws_reset_text_style(KvwsSheet& sheet)
{
    const Guard guard(sheet);
    const PaCurrentApplication* application =
        sheet.painter_context ? sheet.painter_context->application.get() : nullptr;
    const PaFont font =
        application ? application->fonts[static_cast<std::size_t>(PaFontRole::text)] : PaFont{.weight = 400};
    // Without a face or a size of its own the application's text keeps the system font, which the
    // boxes show as System at 12 points.
    const int height = font.height > 0 ? -FN_CONVERTUNITS(font.height, sys::UnitConversion::YUnitsToPixels)
                                       : static_cast<int>(font.height);
    if (font.face.empty() || height == 0)
        show_face_and_size(sheet, "System", 12);
    else
        show_face_and_size(sheet, font.face, -height);
    // Any weight above 500 shows as bold here, so 600 does, whereas show_font asks at least 700 of
    // a control.
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_bold, font.weight > 500, true);
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_italic, font.italic, true);
    KVWS_UTILSETTOOLBARBUTTON(sheet, kvws_bar_underline, font.underline, true);
    // No alignment applies without a control, so all three go up; without forcing, the release
    // would be ignored.
    for (const int button : {kvws_bar_left, kvws_bar_center, kvws_bar_right})
        KVWS_UTILSETTOOLBARBUTTON(sheet, button, false, true);

    std::uint32_t text = 0;
    std::uint32_t back = kvws_window_color;
    // The 3D default takes precedence over the application's own colours; with neither, the values
    // set above remain.
    if (sheet.default_3d) {
        text = kvws_window_text_color;
        back = RGB(192, 192, 192);
    } else if (application) {
        text = application->text_color;
        back = application->background_color;
    }
    for (const HWND bar : color_bars(sheet)) {
        if (!bar)
            continue;
        SendMessage(bar, sysm_color_set_text, 0, static_cast<LPARAM>(text));
        SendMessage(bar, sysm_color_set_background, 0, static_cast<LPARAM>(back));
    }
}

void kvws_reflect_selection(KvwsSheet& sheet, KvwsControl* control)
{
    // Without a control the bars keep what they show; kvws_reset_text_style is what returns them
    // to the defaults.
    if (!control || !control->record)
        return;
    // The guard must be up before any box is written, or the notices from filling the boxes would
    // be applied to the selection as edits.
    const Guard guard(sheet);
    if (ObContext* objects = kvws_objects(sheet))
        kvws_set_script_command(sheet, !control->class_id.is_none() && OB_HAS_SCRIPTS(*objects, control->class_id));
    show_text(sheet, *control);
    show_font(sheet, *control);
    show_colors(sheet, *control);
    show_alignment(sheet, *control);
}

// True means that the command belongs to the bars, even when its notice code was of no interest
// and nothing was done; false leaves it to the caller.
bool kvws_style_bar_command(KvwsSheet& sheet, int command, HWND sender, int code)
{
    switch (command) {
    case sys_style_text:
        if (code == EN_CHANGE && sender)
            apply_text(sheet, sender);
        return true;
    case sys_style_face:
        if (code == CBN_SELCHANGE && sender && !sheet.selection_busy)
            apply_face(sheet, sender);
        return true;
    case sys_style_size:
        // Both notices change the size, but only a pick from the list reads the selected item;
        // typing reads the edit part.
        if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && sender && !sheet.selection_busy)
            apply_size(sheet, sender, code == CBN_SELCHANGE);
        return true;
    case sys_colorbar_chosen:
        KVWS_UTILRESETCOLOR(sheet);
        return true;
    default:
        break;
    }
    // A button may arrive under the frame's number or the painter's, and both lead to one index:
    // sys_style_italic and kvws_bar_bold + 1 each press index 1.
    for (int index = 0; index < kvws_style_button_count; ++index)
        if (command == frame_buttons[static_cast<std::size_t>(index)] || command == kvws_bar_bold + index) {
            press(sheet, index);
            return true;
        }
    return false;
}

} // namespace kv
