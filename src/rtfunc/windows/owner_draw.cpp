#include "rtfunc/windows/owner_draw.h"

#include "library/picture_files.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/graph_control.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

// The frame and the bevel around a picture button's face.
constexpr int button_margin = 3;

const std::string& picture_name_of(const FnControlRecord& record)
{
    if (record.system_class == class_picture)
        return record.data<FnPictureData>().picture_name;
    const auto& button = record.data<FnButtonData>();
    return record.has_style(WS_DISABLED) ? button.disabled_name : button.picture_name;
}

unsigned format_of(sys::Alignment alignment)
{
    if (alignment == sys::Alignment::Center)
        return DT_CENTER;
    return alignment == sys::Alignment::Right ? DT_RIGHT : DT_LEFT;
}

unsigned format_of(sys::VTextAlign alignment)
{
    switch (alignment) {
    case sys::VTextAlign::Top:
        return DT_SINGLELINE | DT_TOP;
    case sys::VTextAlign::VCenter:
        return DT_SINGLELINE | DT_VCENTER;
    case sys::VTextAlign::Bottom:
        return DT_SINGLELINE | DT_BOTTOM;
    default:
        return DT_WORDBREAK;
    }
}

class ItemPainter {
public:
    ItemPainter(RtContext& run, const FnControlRecord& record, const DRAWITEMSTRUCT& item)
        : run_(run)
        , record_(record)
        , dc_(item.hDC)
        , bounds_(item.rcItem)
        , state_(item.itemState)
        , saved_(dc_)
    {
    }

    void picture() const;
    void graph() const;
    void static_text() const;
    void picture_button() const;

private:
    bool draw_bitmap(const RECT& place) const;
    void draw_text(const RECT& place, COLORREF color, unsigned format) const;
    void draw_outline(int pen_style, COLORREF color, StockBrush inside) const;
    void draw_button_frame(bool thick) const;
    void draw_button_bevel(const RECT& inner, bool pressed) const;
    void draw_focus(const RECT& place, bool wanted) const;

    RtContext& run_;
    const FnControlRecord& record_;
    HDC dc_;
    RECT bounds_;
    unsigned state_;
    SavedDC saved_;
};

bool ItemPainter::draw_bitmap(const RECT& place) const
{
    return record_.owner_draw
        && SHR_DRAW_BITMAP(dc_, record_.owner_draw->bitmap, place.left, place.top, place.width(), place.height());
}

void ItemPainter::draw_text(const RECT& place, COLORREF color, unsigned format) const
{
    SelectObject(dc_, record_.font ? record_.font.get() : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, color);
    DrawText(dc_, record_.text, place, format);
}

void ItemPainter::draw_outline(int pen_style, COLORREF color, StockBrush inside) const
{
    const Owned pen{CreatePen(pen_style, 1, color)};
    const Selected use_pen{dc_, pen};
    SelectObject(dc_, GetStockObject(inside));
    Rectangle(dc_, bounds_);
}

void ItemPainter::draw_focus(const RECT& place, bool wanted) const
{
    if (wanted && (state_ & ODS_FOCUS))
        DrawFocusRect(dc_, place);
}

void ItemPainter::picture() const
{
    const auto& data = record_.data<FnPictureData>();
    if (!draw_bitmap(bounds_))
        draw_outline(PS_DOT, GetSysColor(COLOR_WINDOWFRAME), WHITE_BRUSH);
    if (data.invert)
        InvertRect(dc_, bounds_);
    draw_focus(bounds_.inflated(-1, -1), data.focus_rectangle);
}

void ItemPainter::graph() const
{
    if (BgrGraph* graph = fn_graph_of(record_)) {
        BGR_SHOWGRAPH(graph, dc_, bounds_.left, bounds_.top, bounds_.width(), bounds_.height());
        fn_draw_inner_edge(run_, record_);
    } else {
        draw_outline(PS_DOT, GetSysColor(COLOR_WINDOWFRAME), NULL_BRUSH);
    }
    draw_focus(bounds_.inflated(-1, -1), record_.data<FnGraphData>().focus_rectangle);
}

void ItemPainter::static_text() const
{
    const auto& data = record_.data<FnStaticTextData>();
    const RECT inside = bounds_.inflated(-1, -1);
    draw_text(data.border ? inside : bounds_, fn_resolve_colour(record_.text_color),
        DT_WORDBREAK | format_of(data.alignment));
    if (data.border) {
        draw_outline(PS_SOLID, fn_resolve_colour(data.border_color), NULL_BRUSH);
        fn_draw_inner_edge(run_, record_);
    }
    draw_focus(inside, data.focus_rectangle);
}

void ItemPainter::draw_button_frame(bool thick) const
{
    constexpr int corner = 2;
    const Owned pen{CreatePen(PS_INSIDEFRAME, thick ? 2 : 1, GetSysColor(COLOR_WINDOWFRAME))};
    const Selected use_pen{dc_, pen};
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    RoundRect(dc_, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, corner, corner);
}

void ItemPainter::draw_button_bevel(const RECT& inner, bool pressed) const
{
    const auto [left, top, right, bottom] = inner;
    if (pressed)
        return fn_draw_polyline(dc_, COLOR_BTNSHADOW, {{left, bottom - 1}, {left, top}, {right, top}});
    for (const int inset : {0, 1}) {
        fn_draw_polyline(dc_, COLOR_BTNHIGHLIGHT,
            {{left + inset, bottom - 2 - inset}, {left + inset, top + inset}, {right - 1 - inset, top + inset}});
    }
    fn_draw_polyline(dc_, COLOR_BTNSHADOW, {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1}});
}

void ItemPainter::picture_button() const
{
    constexpr int text_margin = 2;
    const auto& data = record_.data<FnButtonData>();
    const bool enabled = IsWindowEnabled(record_.window);
    const bool pressed = (state_ & ODS_SELECTED) != 0;
    const int extra_frame = data.is_default && enabled ? 1 : 0;
    const RECT inner = bounds_.inflated(-1 - extra_frame, -1 - extra_frame);
    const RECT face = bounds_.inflated(-button_margin, -button_margin).moved(pressed, pressed);

    FillRect(dc_, inner, GetSysColorBrush(COLOR_BTNFACE));
    draw_bitmap(face);
    draw_text(face.inflated(-text_margin, -text_margin), GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW),
        format_of(data.horizontal_alignment) | format_of(data.vertical_alignment));
    draw_button_frame(extra_frame != 0);
    draw_button_bevel(inner, pressed);
    draw_focus(face.inflated(-extra_frame, -extra_frame), true);
}

} // namespace

void FN_OWNERINIT(RtContext& run, FnControlRecord& record)
{
    if (record.system_class == class_graph) {
        record.owner_draw = std::make_shared<FnOwnerDrawState>();
        record.owner_draw->graph = fn_create_graph(record);
    } else if (record.system_class == class_picture || record.system_class == class_picture_button) {
        const std::string& name = picture_name_of(record);
        fn_set_control_picture(
            record, name.empty() ? Picture{} : SHR_PICTURE_LOAD(name, fn_context(run).gdi_cache.libraries));
    }
}

bool FN_OWNERDRAW(RtContext& run, FnControlRecord& record, const DRAWITEMSTRUCT& item)
{
    if (item.itemAction == ODA_SELECT && record.system_class != class_picture_button)
        return false;
    const ItemPainter painter(run, record, item);
    switch (record.system_class) {
    case class_picture:
        painter.picture();
        return true;
    case class_graph:
        painter.graph();
        return true;
    case class_static_text:
        painter.static_text();
        return true;
    case class_picture_button:
        painter.picture_button();
        return true;
    default:
        return false;
    }
}

void fn_set_control_picture(FnControlRecord& record, Picture picture)
{
    record.owner_draw = picture
        ? std::make_shared<FnOwnerDrawState>(Owned{picture.bitmap}, SIZE{picture.width, picture.height})
        : nullptr;
}

void fn_size_to_picture(const FnControlRecord& record)
{
    if (!record.owner_draw)
        return;
    const int margins = record.system_class == class_picture_button ? 2 * button_margin : 0;
    const SIZE size = record.owner_draw->size;
    fn_invalidate_border(record);
    SetWindowPos(
        record.window, {}, 0, 0, size.cx + margins, size.cy + margins, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fn_invalidate_border(record);
}

} // namespace kv
