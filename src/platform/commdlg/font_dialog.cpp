// The Font dialog. The font on show is always read from the controls, so a hook may set them too.
#include "platform/commdlg/hooked_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/text.h"
#include "platform/user/look.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace {

using namespace font_dialog;

constexpr int largest_size = 999;
constexpr int usual_size = 10;
constexpr int offered_sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The index of a style has a bit for each of the two.
constexpr int bold_style = 1;
constexpr int italic_style = 2;
constexpr const char* style_names[] = {"Regular", "Bold", "Italic", "Bold Italic"};

struct NamedColor {
    const char* name;
    COLORREF color;
};

constexpr NamedColor named_colors[] = {{"Black", RGB(0, 0, 0)}, {"Maroon", RGB(128, 0, 0)}, {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)}, {"Navy", RGB(0, 0, 128)}, {"Purple", RGB(128, 0, 128)}, {"Teal", RGB(0, 128, 128)},
    {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)}, {"Red", RGB(255, 0, 0)}, {"Lime", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)}, {"Blue", RGB(0, 0, 255)}, {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)}};

int screen_resolution()
{
    return GetDeviceCaps(ClientDC({}), LOGPIXELSY);
}

int points_of(const LOGFONT& font)
{
    if (font.lfHeight == 0)
        return usual_size;
    const ClientDC dc({});
    const Owned sized{CreateFontIndirect(font)};
    const Selected selected{dc, sized};
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    const int pixels = font.lfHeight < 0 ? -font.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    return MulDiv(pixels, points_per_inch, screen_resolution());
}

void select_text(HWND combo, const std::string& text)
{
    const LRESULT index = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(text.c_str()));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
    if (index == CB_ERR)
        SetWindowText(combo, text);
}

class FontDialog final : public HookedDialog<CHOOSEFONT> {
public:
    using HookedDialog::HookedDialog;

private:
    bool has(uint32_t flag) const { return (request_.Flags & flag) != 0; }

    void on_init() override
    {
        if (has(CF_INITTOLOGFONTSTRUCT))
            initial_ = *request_.lpLogFont;
        if (initial_.lfFaceName.empty())
            initial_.lfFaceName = "Arial";
        for (const FontFamily& family : families_)
            combo_add(item(face_combo), family.name);
        for (const char* name : style_names)
            combo_add(item(style_combo), name);
        for (const int size : offered_sizes)
            combo_add(item(size_combo), std::to_string(size));
        select_text(item(face_combo), initial_.lfFaceName);
        select_text(item(style_combo),
            style_names[(initial_.lfWeight > FW_NORMAL ? bold_style : 0) | (initial_.lfItalic ? italic_style : 0)]);
        select_text(item(size_combo), std::to_string(points_of(initial_)));

        CheckDlgButton(window(), strikeout_box, initial_.lfStrikeOut);
        CheckDlgButton(window(), underline_box, initial_.lfUnderline);
        fill_colors();
        for (const int id : {effects_group, strikeout_box, underline_box, color_label, color_combo}) {
            if (!has(CF_EFFECTS))
                show_dialog_item(window(), id, false);
        }
        if (!has(CF_SHOWHELP))
            show_dialog_item(window(), common_help_button, false);
    }

    void fill_colors()
    {
        for (const NamedColor& entry : named_colors)
            combo_add(item(color_combo), entry.name);
        const auto* known = std::ranges::find(named_colors, request_.rgbColors, &NamedColor::color);
        if (known == std::end(named_colors))
            combo_add(item(color_combo), "Custom");
        SendMessage(item(color_combo), CB_SETCURSEL, static_cast<WPARAM>(known - named_colors));
    }

    COLORREF shown_color() const
    {
        const auto index = static_cast<std::size_t>(SendMessage(item(color_combo), CB_GETCURSEL));
        return item(color_combo) && index < std::size(named_colors) ? named_colors[index].color : request_.rgbColors;
    }

    std::optional<int> shown_points() const
    {
        const auto points = GetDlgItemInt(window(), size_combo);
        return points && *points >= 1 && *points <= largest_size ? points : std::nullopt;
    }

    const FontFamily* shown_family() const
    {
        const std::string face(trim(GetDlgItemText(window(), face_combo)));
        const auto found = std::ranges::find_if(
            families_, [&](const auto& family) { return equals_ignoring_case(family.name, face); });
        return found == families_.end() ? nullptr : &*found;
    }

    LOGFONT shown_font() const
    {
        LOGFONT font = initial_;
        if (const FontFamily* family = shown_family()) {
            font.lfFaceName = family->name;
            font.lfCharSet = family->charset;
            font.lfPitchAndFamily = family->pitch_and_family;
        }
        if (const auto points = shown_points())
            font.lfHeight = -MulDiv(*points, screen_resolution(), points_per_inch);
        const std::string style = AnsiLower(GetDlgItemText(window(), style_combo));
        font.lfWidth = 0;
        font.lfWeight = style.find("bold") != std::string::npos ? FW_BOLD : FW_NORMAL;
        font.lfItalic = style.find("italic") != std::string::npos;
        if (item(underline_box))
            font.lfUnderline = IsDlgButtonChecked(window(), underline_box);
        if (item(strikeout_box))
            font.lfStrikeOut = IsDlgButtonChecked(window(), strikeout_box);
        return font;
    }

    void draw_sample(const DRAWITEMSTRUCT& target) const
    {
        LOGFONT level = shown_font();
        level.lfEscapement = level.lfOrientation = 0;
        const Owned font{CreateFontIndirect(level)};
        const SavedDC saved(target.hDC);
        SelectObject(target.hDC, font.get());
        SetTextColor(target.hDC, shown_color());
        SetBkMode(target.hDC, TRANSPARENT);
        fill_solid(target.hDC, target.rcItem, GetSysColor(COLOR_WINDOW));
        DrawText(target.hDC, "AaBbYyZz", draw_edge(target.hDC, target.rcItem, Edge::sunken),
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    LRESULT on_unhooked(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CHOOSEFONT_GETLOGFONT && lParam != 0)
            *from_lparam<LOGFONT>(lParam) = shown_font();
        else if (message == WM_DRAWITEM && from_lparam<DRAWITEMSTRUCT>(lParam)->CtlID == sample)
            draw_sample(*from_lparam<DRAWITEMSTRUCT>(lParam));
        else
            return HookedDialog::on_unhooked(message, wParam, lParam);
        return true;
    }

    void on_command(int id, int code) override
    {
        if (item(sample))
            InvalidateRect(item(sample), nullptr, false);
        if (id >= face_combo && id <= size_combo && code == CBN_DBLCLK)
            PostMessage(window(), WM_COMMAND, IDOK);
    }

    bool refuse(int id, std::string_view reason)
    {
        tell(reason);
        focus_dialog_item(window(), id);
        return false;
    }

    bool on_ok() override
    {
        // The font that came in may be one that this machine lacks; it can be kept.
        if (!shown_family() && GetDlgItemText(window(), face_combo) != initial_.lfFaceName)
            return refuse(face_combo, "There is no font with that name. Choose one from the list.");
        if (!shown_points())
            return refuse(
                size_combo, "The size must be a whole number from 1 to " + std::to_string(largest_size) + ".");
        *request_.lpLogFont = shown_font();
        request_.iPointSize = *shown_points() * 10;
        request_.rgbColors = shown_color();
        return true;
    }

    std::vector<FontFamily> families_ = EnumFontFamilies();
    LOGFONT initial_;
};

DialogTemplate standard_template()
{
    using namespace dlg;
    const DialogItem effects = column({
        check(strikeout_box, "Stri&keout"),
        check(underline_box, "&Underline"),
        captioned(label("&Color:").named(color_label), drop_list(color_combo)),
    });
    const DialogItem preview = control(sample, "button", BS_OWNERDRAW).width(32).disabled();
    return {"Font",
        with_buttons(column({lists(), row({group("Effects", effects).named(effects_group), group("Sample", preview)})}),
            {ok(), cancel(), button(common_help_button, "&Help")})};
}

} // namespace

DialogItem font_dialog::lists()
{
    using namespace dlg;
    return row({
        captioned("&Font:", simple_combo(face_combo).width(30).lines(10)),
        captioned("Font St&yle:", simple_combo(style_combo).width(18)),
        captioned("&Size:", simple_combo(size_combo).width(9)),
    });
}

bool ChooseFont(CHOOSEFONT& request)
{
    return request.lpLogFont && FontDialog(request).show(standard_template());
}

} // namespace kv
