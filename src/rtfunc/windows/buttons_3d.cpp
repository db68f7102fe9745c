// The marks are drawn in a square of 14 pixels, the size of the system's check mark.

#include "rtfunc/windows/buttons_3d.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/drawing_objects.h"

#include <algorithm>

namespace kv {
namespace {

// Side of the square that the marks' coordinates assume; draw_button also uses it to place the
// mark and the text beside it.
constexpr int mark_size = 14;
// FillRect leaves out the right and bottom edges, so the well covers pixels 2 to 11 and spares the
// two-pixel bevel of a check box. The radio dot likewise covers 5 to 8.
constexpr RECT mark_well{2, 2, 12, 12};
constexpr RECT radio_dot{5, 5, 9, 9};
constexpr COLORREF disabled_text_color = RGB(128, 128, 128);
constexpr int check_state_bits = BST_CHECKED | BST_INDETERMINATE;

using Strokes = std::initializer_list<std::initializer_list<POINT>>;

// System colours. The light falls from the top left.
struct Bevel {
    int outer_near;
    int inner_near;
    int inner_far;
    int outer_far;
};

// The lowered set holds the raised colours in reverse order, so the same strokes turn from raised
// to sunken by changing the set alone.
constexpr Bevel raised_bevel{COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_WINDOWFRAME, COLOR_BTNSHADOW};
constexpr Bevel lowered_bevel{COLOR_BTNSHADOW, COLOR_WINDOWFRAME, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};

// Null for the platform's own look.
const Bevel* bevel_of(const FnControlRecord& record)
{
    if (record.border_style == sys::BorderStyle::StyleRaised)
        return &raised_bevel;
    return record.border_style == sys::BorderStyle::StyleLowered ? &lowered_bevel : nullptr;
}

void stroke(HDC dc, int system_color, Strokes strokes)
{
    for (const auto& points : strokes)
        fn_draw_polyline(dc, system_color, points);
}

void fill_well(HDC dc, bool grey)
{
    FillRect(dc, mark_well, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
}

// A grey well stands for the indeterminate state and for a button held down, while the cross
// depends on BST_CHECKED alone. State 2 gives a grey well without a cross, state 5 (checked and
// pushed) a grey well with one.
void draw_check_mark(HDC dc, const Bevel& bevel, int state)
{
    stroke(dc, bevel.outer_near, {{{12, 0}, {0, 0}}, {{0, 1}, {0, 13}}});
    stroke(dc, bevel.inner_near, {{{11, 1}, {1, 1}, {1, 13}}});
    stroke(dc, bevel.inner_far, {{{2, 12}, {12, 12}, {12, 0}}});
    stroke(dc, bevel.outer_far, {{{1, 13}, {13, 13}}, {{13, 12}, {13, 0}}});
    fill_well(dc, (state & (BST_INDETERMINATE | BST_PUSHED)) != 0);
    if (state & BST_CHECKED) {
        // Three neighbouring strokes per diagonal thicken the arms of the cross, and all of them
        // stay inside the well.
        stroke(dc, COLOR_WINDOWFRAME, {{{3, 3}, {11, 11}}, {{4, 3}, {11, 10}}, {{3, 4}, {10, 11}}});
        stroke(dc, COLOR_WINDOWFRAME, {{{3, 10}, {11, 2}}, {{3, 9}, {10, 2}}, {{4, 10}, {11, 3}}});
    }
}

void draw_radio_mark(HDC dc, const Bevel& bevel, int state)
{
    // The well is square, so it has to be filled before the ring: strokes such as the one from
    // (2,3) to (4,1) cross its corners and would be wiped out by a later fill.
    fill_well(dc, (state & BST_PUSHED) != 0);
    stroke(dc, bevel.outer_near,
        {{{8, 0}, {3, 0}}, {{2, 1}, {0, 3}}, {{2, 3}, {4, 1}}, {{0, 4}, {0, 9}}, {{1, 10}, {3, 12}}, {{3, 11}, {3, 10}},
            {{4, 12}, {10, 12}}, {{9, 12}, {13, 8}}, {{12, 9}, {12, 3}}, {{11, 3}, {11, 1}}, {{10, 1}, {10, 3}}});
    stroke(dc, bevel.inner_near, {{{9, 1}, {3, 1}, {0, 4}}, {{1, 4}, {1, 9}, {3, 11}}});
    stroke(dc, bevel.outer_far, {{{4, 13}, {10, 13}}, {{9, 13}, {13, 9}}, {{13, 9}, {13, 3}}});
    if (state & check_state_bits) {
        FillRect(dc, radio_dot, GetStockObject(BLACK_BRUSH));
        // Edges the dot on its four sides, in the window frame colour on a lowered button and in
        // the face colour on a raised one.
        stroke(dc, bevel.inner_near, {{{4, 5}, {4, 9}}, {{9, 5}, {9, 9}}, {{5, 4}, {9, 4}}, {{5, 9}, {9, 9}}});
    }
}

using MarkPainter = void(HDC dc, const Bevel& bevel, int state);

// Gives the DC the control's font and colours, and answers its background.
HBRUSH prepare_for_text(RtContext& run, const FnControlRecord& record, HDC dc)
{
    // FN_CTLCOLOR may set the text colour, so the grey of a disabled window must come after it.
    // The DC is left changed, which is why the callers hold a SavedDC.
    const HBRUSH background = FN_CTLCOLOR(run, record, dc);
    SelectObject(dc, record.font ? record.font.get() : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(record.window))
        SetTextColor(dc, disabled_text_color);
    return background;
}

void draw_label(HDC dc, const std::string& text, const RECT& place, bool focused)
{
    constexpr int focus_margin = 2;
    DrawText(dc, text, place, DT_SINGLELINE | DT_VCENTER);
    if (!focused)
        return;
    // Measured without the prefix, because DrawText does not show the mnemonic's ampersand and the
    // focus frame would otherwise be too wide.
    const SIZE size{GetTextExtent(dc, without_prefix(text)).cx, GetTextMetrics(dc).tmHeight};
    // The vertical centre is taken from the height alone, so `place` must start at the top of the
    // client area. With a height of 20 and a font height of 16 the frame runs from 2 to 18, then 1
    // to 19 once inflated.
    DrawFocusRect(dc, RECT::at({place.left, place.height() / 2 - size.cy / 2}, size).inflated(focus_margin, 1));
}

struct ButtonParts {
    bool mark;
    bool text;
};

// The record must have a bevel, which draw_3d_button checks first, as the result of bevel_of is
// dereferenced here.
void draw_button(RtContext& run, const FnControlRecord& record, HDC dc, MarkPainter* draw_mark, ButtonParts parts)
{
    const SavedDC saved(dc);
    const auto state = static_cast<int>(SendMessage(record.window, BM_GETSTATE));
    const HBRUSH background = prepare_for_text(run, record, dc);
    const RECT client = GetClientRect(record.window);
    // Read after prepare_for_text, so that the width belongs to the control's own font.
    const int gap = GetTextMetrics(dc).tmAveCharWidth - 1;
    const bool text_first = record.has_style(BS_LEFTTEXT);
    const int mark_left = text_first ? client.right - mark_size : 0;
    if (parts.text) {
        // In a client 100 wide, the text area is 14 to 100, or 0 to 86 with BS_LEFTTEXT, where the
        // mark starts at 86.
        const RECT beside{text_first ? 0 : mark_size, 0, text_first ? mark_left : client.right, client.bottom};
        // When the mark is not redrawn as well, only the area beside it is filled, so the mark
        // already on the screen survives.
        FillRect(dc, parts.mark ? client : beside, background);
        draw_label(dc, GetWindowText(record.window), {beside.left + gap, 0, beside.right, beside.bottom},
            (state & BST_FOCUS) != 0);
    }
    if (parts.mark) {
        // Moves the origin to the corner of the mark, so the painters can count from zero. It
        // comes after the text, which is placed in client coordinates; the SavedDC undoes it.
        OffsetViewportOrg(dc, mark_left, client.height() / 2 - mark_size / 2);
        draw_mark(dc, *bevel_of(record), state);
    }
}

bool draw_3d_button(RtContext& run, const FnControlRecord& record, bool paint, MarkPainter* mark, ButtonParts parts)
{
    // Tested before a PaintDC exists, since that would validate the window and leave nothing for
    // the platform's own painting after a false answer.
    if (!bevel_of(record))
        return false;
    if (paint)
        draw_button(run, record, PaintDC(record.window), mark, parts);
    else
        draw_button(run, record, ClientDC(record.window), mark, parts);
    return true;
}

// Open along the top between the two ends of the gap.
void draw_group_frame(HDC dc, int system_color, const RECT& frame, int gap_start, int gap_end)
{
    // Runs from the start of the gap round the left, bottom and right sides to its end. Equal ends
    // close the frame.
    const auto [left, top, right, bottom] = frame;
    fn_draw_polyline(dc, system_color,
        {{gap_start, top}, {left, top}, {left, bottom}, {right, bottom}, {right, top}, {gap_end, top}});
}

} // namespace

bool FN_DRAW3DCHECKBOX(RtContext& run, const FnControlRecord& record, bool paint, bool draw_box, bool draw_text)
{
    return draw_3d_button(run, record, paint, draw_check_mark, {draw_box, draw_text});
}

bool FN_DRAW3DRADIOBUTTON(RtContext& run, const FnControlRecord& record, bool paint, bool draw_box, bool draw_text)
{
    return draw_3d_button(run, record, paint, draw_radio_mark, {draw_box, draw_text});
}

bool FN_DRAW3DGROUPBOX(RtContext& run, const FnControlRecord& record)
{
    constexpr int label_padding = 4;
    const Bevel* bevel = bevel_of(record);
    if (!bevel)
        return false;
    const PaintDC dc(record.window);
    const SavedDC saved(dc);
    // The returned brush is not used: only the label and the frame lines are drawn, and the inside
    // is left as it is.
    prepare_for_text(run, record, dc);
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    const RECT client = GetClientRect(record.window);
    const int gap_start = metrics.tmAveCharWidth;
    int gap_end = gap_start;
    if (const std::string text = GetWindowText(record.window); !text.empty()) {
        const SIZE size = GetTextExtent(dc, without_prefix(text));
        // With an average width of 6 and a text 40 wide, the label spans 12 to 56 and the frame is
        // open from 6 to 56. An empty text leaves gap_end at gap_start, so there is no opening.
        const RECT label = RECT::at({2 * gap_start, 0}, {size.cx + label_padding, size.cy});
        DrawText(dc, text, label, DT_SINGLELINE);
        gap_end = std::min(label.right, client.right);
    }
    // The top line runs through the middle of the label's height. The two pixels kept free at the
    // right and bottom make room for the second frame, which is shifted by one.
    const RECT frame{0, metrics.tmHeight / 2, client.right - 2, client.bottom - 2};
    draw_group_frame(dc, bevel->outer_far, frame.moved(1, 1), gap_start, gap_end);
    draw_group_frame(dc, bevel->outer_near, frame, gap_start, gap_end);
    return true;
}

bool fn_paint_3d_button(const FnEntry& button)
{
    // Every class other than the check box is drawn as a radio button, so the caller has to pass
    // one of these two.
    const auto draw = button.system_class() == class_check_box ? FN_DRAW3DCHECKBOX : FN_DRAW3DRADIOBUTTON;
    return draw(button.run, *button.record, true, true, true);
}

} // namespace kv
