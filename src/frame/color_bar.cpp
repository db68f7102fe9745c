// The colour bar, class kvdrawcolor030: the frame has one and so may each painter's sheet. It holds a
// text colour and a background colour and offers sixteen fixed colours and four of the user's own,
// which it keeps in the profile as [colors] color1 to color4, then transparent, or for the window
// painters the system's colours instead. A left click chooses the text colour, a right click the
// background; a double click on one of the user's own changes it.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "platform/commdlg/common_dialogs.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "shared/gui/color_swatch.h"

#include <array>
#include <optional>
#include <vector>

namespace kv {
namespace {

// Stored colour values of the system's colours, which follow the system's settings.
constexpr std::uint32_t window_text_value = 0x02000000;
constexpr std::uint32_t workspace_value = 0x10000000;
constexpr std::uint32_t window_value = 0x40000000;
constexpr std::uint32_t transparent_value = 0x20FFFFFF;

constexpr std::uint32_t fixed_colors[] = {0x000000, 0xFFFFFF, 0x0000FF, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFF0000,
    0xFFFF00, 0x000080, 0x800080, 0x008000, 0x008080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
constexpr int custom_count = 4;
constexpr int swatch = 14;
constexpr int gap = 2;
constexpr int sample_width = 30;

struct ColorBar {
    std::uint32_t text = 0x000000;
    std::uint32_t background = window_value;
    bool window_choices = false;
};

// White while it is not set, as the kit's colour lists take it.
std::uint32_t custom_color(int number)
{
    const std::string stored = sys_profile_string(nullptr, "colors", "color" + std::to_string(number));
    std::uint32_t color = 0;
    for (const char digit : stored) {
        if (digit < '0' || digit > '9')
            break;
        color = color * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    color &= 0xFFFFFF;
    return color != 0 ? color : 0xFFFFFF;
}

std::vector<std::uint32_t> choices(const ColorBar& bar)
{
    std::vector<std::uint32_t> colors(std::begin(fixed_colors), std::end(fixed_colors));
    for (int number = 1; number <= custom_count; ++number)
        colors.push_back(custom_color(number));
    if (bar.window_choices) {
        colors.push_back(window_value);
        colors.push_back(workspace_value);
        colors.push_back(window_text_value);
    } else {
        colors.push_back(transparent_value);
    }
    return colors;
}

// A system colour shows as the system has it now.
std::uint32_t shown_value(std::uint32_t value)
{
    const std::uint32_t flags = value & 0xFF000000;
    if (value & window_value)
        return flags | GetSysColor(COLOR_WINDOW);
    if (value & workspace_value)
        return flags | GetSysColor(COLOR_APPWORKSPACE);
    if (value & window_text_value)
        return flags | GetSysColor(COLOR_WINDOWTEXT);
    return value;
}

void draw_swatch(HDC dc, const RECT& place, std::uint32_t value, SwatchLabelAt at = SwatchLabelAt::middle)
{
    SHR_DRAW_COLOR_SWATCH(dc, place, shown_value(value), SwatchLabel::short_, at);
}

RECT swatch_rect(int index, int height)
{
    const int top = std::max(0, (height - swatch) / 2);
    const int left = sample_width + 2 * gap + index * (swatch + gap);
    return {left, top, left + swatch, top + swatch};
}

// The first cell shows the background with the text colour's box inside it. The box keeps to the cell's right,
// so that the label of a special background stands whole at its left edge.
struct FirstCell {
    RECT background;
    RECT text_box;
};

FirstCell first_cell(int height)
{
    const int top = std::max(0, (height - swatch) / 2) - 1;
    const RECT background{gap, top, gap + sample_width, top + swatch + 2};
    constexpr int margin = 3;
    constexpr int text_box_width = swatch - 2;
    return {background,
        {background.right - margin - text_box_width, background.top + margin, background.right - margin,
            background.bottom - margin}};
}

std::optional<int> swatch_at(HWND window, POINT point, std::size_t count)
{
    const int height = GetClientRect(window).height();
    for (std::size_t index = 0; index < count; ++index) {
        if (swatch_rect(static_cast<int>(index), height).contains(point))
            return static_cast<int>(index);
    }
    return std::nullopt;
}

void paint(HWND window, const ColorBar& bar)
{
    PAINTSTRUCT paint_info;
    const HDC dc = BeginPaint(window, paint_info);
    const RECT client = GetClientRect(window);
    fill_solid(dc, client, GetSysColor(COLOR_BTNFACE));
    // The system font's "wt" is wider than a swatch; the small font's fits.
    const Selected small_labels{dc, GetStockObject(ANSI_VAR_FONT)};
    const FirstCell first = first_cell(client.height());
    draw_swatch(dc, first.background, bar.background, SwatchLabelAt::left_edge);
    draw_swatch(dc, first.text_box, bar.text);
    frame_solid(dc, first.background, GetSysColor(COLOR_WINDOWFRAME));
    const std::vector<std::uint32_t> colors = choices(bar);
    for (std::size_t index = 0; index < colors.size(); ++index) {
        const RECT place = swatch_rect(static_cast<int>(index), client.height());
        draw_swatch(dc, place, colors[index]);
        frame_solid(dc, place, GetSysColor(COLOR_BTNSHADOW));
    }
    EndPaint(window, paint_info);
}

void choose(HWND window, ColorBar& bar, POINT point, bool background)
{
    const std::vector<std::uint32_t> colors = choices(bar);
    const auto index = swatch_at(window, point, colors.size());
    if (!index)
        return;
    std::uint32_t& chosen = background ? bar.background : bar.text;
    chosen = colors[*index];
    InvalidateRect(window, nullptr, false);
    const std::uint32_t reported = chosen | (background ? sys_colorbar_background_bit : 0);
    SendMessage(GetParent(window), WM_COMMAND, static_cast<WPARAM>(sys_colorbar_chosen), static_cast<LPARAM>(reported));
}

void edit_custom_color(HWND window, const ColorBar& bar, POINT point)
{
    const auto index = swatch_at(window, point, choices(bar).size());
    const int number = index ? *index - static_cast<int>(std::size(fixed_colors)) + 1 : 0;
    if (number < 1 || number > custom_count)
        return;
    CustomColors own{};
    CHOOSECOLOR request{
        .hwndOwner = window, .rgbResult = custom_color(number), .lpCustColors = &own, .Flags = CC_RGBINIT};
    if (!ChooseColor(request))
        return;
    SYS_PROFILE_SET_STRING(
        nullptr, "colors", "color" + std::to_string(number), std::to_string(request.rgbResult & 0xFFFFFF));
    InvalidateRect(window, nullptr, false);
}

LRESULT color_bar_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto bar = window_record<ColorBar>(window);
    if (!bar && message != WM_NCCREATE)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        set_window_record(window, std::make_shared<ColorBar>());
        return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT:
        paint(window, *bar);
        return 0;
    case WM_LBUTTONDOWN:
        choose(window, *bar, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}, false);
        return 0;
    case WM_RBUTTONDOWN:
        choose(window, *bar, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}, true);
        return 0;
    case WM_LBUTTONDBLCLK:
        edit_custom_color(window, *bar, {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
        return 0;
    case sysm_color_get_text:
        return static_cast<LRESULT>(bar->text);
    case sysm_color_set_text:
        bar->text = static_cast<std::uint32_t>(lParam);
        InvalidateRect(window, nullptr, false);
        return 0;
    case sysm_color_get_background:
        return static_cast<LRESULT>(bar->background);
    case sysm_color_set_background:
        bar->background = static_cast<std::uint32_t>(lParam);
        InvalidateRect(window, nullptr, false);
        return 0;
    case sysm_color_window_choices:
        // The frame's bar serves every sheet: the choices are the asking sheet's, for the times it is active.
        if (const auto frame = window_record<SysFrameRecord>(GetParent(window)); frame && frame->color_window == window)
            if (const auto asking = sys_sheet_record(frame->color_bar_taker))
                asking->window_colors = true;
        sys_offer_window_colors(window, true);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

void sys_offer_window_colors(HWND bar, bool window_choices)
{
    const auto held = window_record<ColorBar>(bar);
    if (!held || held->window_choices == window_choices)
        return;
    held->window_choices = window_choices;
    InvalidateRect(bar, nullptr, false);
}

void sys_register_color_bar()
{
    if (GetClassInfo({}, sys_colorbar_class))
        return;
    RegisterClass({.style = CS_DBLCLKS,
        .lpfnWndProc = color_bar_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_BTNFACE + 1},
        .lpszClassName = std::string(sys_colorbar_class)});
}

} // namespace kv
