// The Color dialog: two palettes, a spectrum, and fields for red, green and blue.
//
// Palettes and spectrum are one kind of control, a grid of colours worked by the mouse or the arrow
// keys. The spectrum merely has many small cells.
#include "platform/commdlg/hooked_dialog.h"
#include "platform/gdi/draw.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

using namespace color_dialog;

constexpr std::string_view grid_class_name = "#colorgrid";
constexpr int color_picked = 1; // the grid's notification
constexpr int full_intensity = 255;
// Leaves room around the cells. The mark of a chosen spectrum colour reaches two pixels outside
// its cell, and at the edge of the grid those two pixels are this margin.
constexpr int grid_margin = 2;
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

struct GridShape {
    int columns;
    int rows;
    SIZE cell;
    int inset; // between a cell and its colour

    // The whole control with its margins. The basic palette comes to 8 * 26 + 4 = 212 by 6 * 22 +
    // 4 = 136 pixels, and the spectrum to 48 * 4 + 4 = 196 by 33 * 4 + 4 = 136, the same height.
    SIZE size() const { return {columns * cell.cx + 2 * grid_margin, rows * cell.cy + 2 * grid_margin}; }
};

// Columns times rows must match the number of colours a grid is given: 48 from basic_palette, 16
// custom colours, 1584 from spectrum_colors. The cursor is clamped to the shape alone and then
// indexes the colours unchecked.
constexpr GridShape basic_shape{8, 6, {26, 22}, 3};
constexpr GridShape custom_shape{8, 2, {26, 22}, 3};
// The inset of 0 is also how paint_grid tells the spectrum from a palette.
constexpr GridShape spectrum_shape{48, 33, {4, 4}, 0};

// The state of one grid, kept as its window's record and reached by both the grid's procedure and
// the dialog. The grid moves the cursor and notifies; the dialog reads the colour there, sets
// is_chosen and has the grid repainted. Colours are stored row by row, so an index is row *
// columns + column.
struct ColorGrid {
    GridShape shape;
    std::vector<COLORREF> colors;
    int cursor = 0;
    bool is_chosen = false; // the colour under the cursor is the dialog's

    // In the basic palette index 10 is column 2 of row 1, so its cell starts at 2 + 2 * 26 = 54
    // across and 2 + 1 * 22 = 24 down.
    RECT cell_rect(int index) const
    {
        return RECT::at(
            {grid_margin + index % shape.columns * shape.cell.cx, grid_margin + index / shape.columns * shape.cell.cy},
            shape.cell);
    }
};

// A fully saturated colour; both arguments run from 0 to 1.
COLORREF from_hue(double hue, double lightness)
{
    // The usual conversion from hue, saturation and lightness, with saturation fixed at 1. The
    // three offsets put the channels a third of the circle apart. For hue 0 and lightness 0.5,
    // offset 0 gives a swing of -1 and so 255, while offsets 8 and 4 give a swing of 1 and so 0:
    // pure red.
    const auto channel = [&](double offset) {
        const double position = std::fmod(offset + hue * 12, 12);
        const double swing = std::clamp(std::min(position - 3, 9 - position), -1.0, 1.0);
        return static_cast<int>(std::lround((lightness - std::min(lightness, 1 - lightness) * swing) * full_intensity));
    };
    return RGB(channel(0), channel(8), channel(4));
}

// A row for each lightness, with a grey and then seven hues.
std::vector<COLORREF> basic_palette()
{
    constexpr double hues_in_degrees[] = {0, 30, 60, 120, 180, 240, 300};
    constexpr std::pair<int, double> rows[] = {
        {255, 0.875}, {224, 0.75}, {192, 0.5}, {128, 0.375}, {64, 0.25}, {0, 0.125}};
    std::vector<COLORREF> colors;
    for (const auto& [grey, lightness] : rows) {
        colors.push_back(RGB(grey, grey, grey));
        for (const double hue : hues_in_degrees)
            colors.push_back(from_hue(hue / 360, lightness));
    }
    return colors;
}

// Lightness falls from 33/34 in the top row to 1/34 in the bottom one, so pure white and black,
// where all hues look alike, are left out; row 17 is exactly one half. Each column is 7.5 degrees,
// and the last stops short of 360, which would repeat the red of the first.
std::vector<COLORREF> spectrum_colors()
{
    std::vector<COLORREF> colors;
    for (int row = 1; row <= spectrum_shape.rows; ++row) {
        for (int column = 0; column < spectrum_shape.columns; ++column)
            colors.push_back(from_hue(1.0 * column / spectrum_shape.columns, 1 - row / (spectrum_shape.rows + 1.0)));
    }
    return colors;
}

void paint_grid(HWND window, const ColorGrid& grid)
{
    const PaintDC dc(window);
    const bool is_palette = grid.shape.inset > 0;
    fill_solid(dc, GetClientRect(window), GetSysColor(COLOR_BTNFACE));
    if (!is_palette)
        draw_edge(dc, GetClientRect(window), Edge::sunken);
    for (int index = 0; index < std::ssize(grid.colors); ++index) {
        const RECT swatch = grid.cell_rect(index).inflated(-grid.shape.inset, -grid.shape.inset);
        fill_solid(dc, is_palette ? draw_edge(dc, swatch, Edge::sunken) : swatch,
            grid.colors[static_cast<std::size_t>(index)]);
    }
    // Drawn after all the cells, because in the spectrum the mark covers parts of the neighbours:
    // it lies two pixels outside the cell there, but one pixel inside it in a palette. The
    // spectrum's inner ring is white, so that the mark shows on dark colours too.
    const RECT mark = grid.cell_rect(grid.cursor).inflated(2 - grid.shape.inset, 2 - grid.shape.inset);
    if (grid.is_chosen) {
        frame_solid(dc, mark, black);
        frame_solid(dc, mark.inflated(-1, -1), is_palette ? black : white);
    }
    if (GetFocus() == window)
        DrawFocusRect(dc, mark.inflated(2, 2));
}

// Clamps column and row separately, so a step or a drag past an edge stays in the nearest cell and
// does not wrap into the next row. The parent is notified even if the cursor has not moved, and
// the repaint comes from the dialog's answer, not from here.
void pick(HWND window, ColorGrid& grid, int column, int row)
{
    grid.cursor =
        std::clamp(row, 0, grid.shape.rows - 1) * grid.shape.columns + std::clamp(column, 0, grid.shape.columns - 1);
    notify_parent(window, color_picked);
}

void pick_at(HWND window, ColorGrid& grid, POINT point)
{
    pick(window, grid, (point.x - grid_margin) / grid.shape.cell.cx, (point.y - grid_margin) / grid.shape.cell.cy);
}

void on_grid_key(HWND window, ColorGrid& grid, int key)
{
    const int across = (key == VK_RIGHT) - (key == VK_LEFT);
    const int down = (key == VK_DOWN) - (key == VK_UP);
    // Space picks with no step at all, which chooses the colour under the cursor again, for
    // instance after another grid has taken over the choice.
    if (across != 0 || down != 0 || key == VK_SPACE)
        pick(window, grid, grid.cursor % grid.shape.columns + across, grid.cursor / grid.shape.columns + down);
}

LRESULT grid_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto grid = window_record<ColorGrid>(window);
    // Until the dialog has attached a record there is nothing to draw or pick, so each message
    // takes the default branch.
    switch (grid ? message : WM_NULL) {
    case WM_PAINT:
        paint_grid(window, *grid);
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog would use the arrow keys to move between its controls. Tab is
        // not asked for, so it still leaves the grid.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        on_grid_key(window, *grid, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        pick_at(window, *grid, MAKEPOINT(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
            pick_at(window, *grid, MAKEPOINT(lParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle comes and goes with the focus. No erasing is needed, since
        // paint_grid fills the whole background itself.
        InvalidateRect(window, nullptr, false);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Holds the one chosen colour, color_, and keeps three grids, three number fields and the sample
// in step with it. A pick in a grid goes through choose, which also rewrites the fields; typing
// sets color_ directly and leaves the fields alone. Both end in show_color.
class ColorDialog final : public HookedDialog<CHOOSECOLOR> {
public:
    using HookedDialog::HookedDialog;

private:
    void on_init() override
    {
        // Slots start out white when the caller brings no custom colours. The grid works on a
        // copy, which add_custom_color writes back.
        std::vector<COLORREF> customs(CustomColors().size(), white);
        if (request_.lpCustColors)
            std::ranges::copy(*request_.lpCustColors, customs.begin());
        set_window_record(item(basic_colors), std::make_shared<ColorGrid>(ColorGrid{basic_shape, basic_palette()}));
        set_window_record(item(custom_colors), std::make_shared<ColorGrid>(ColorGrid{custom_shape, customs}));
        set_window_record(item(spectrum), std::make_shared<ColorGrid>(ColorGrid{spectrum_shape, spectrum_colors()}));
        show_dialog_item(window(), common_help_button, (request_.Flags & CC_SHOWHELP) != 0);
        // The mask drops the top byte, since show_color compares whole values and a stray bit
        // there would keep the colour from matching any cell. This comes after the records are
        // set, because show_color skips a grid without one.
        choose((request_.Flags & CC_RGBINIT) ? request_.rgbResult & white : black);
    }

    // The cursor of the custom colours is where the next one goes, so only the user moves it.
    void show_color()
    {
        for (const int id : {basic_colors, custom_colors, spectrum}) {
            const auto grid = window_record<ColorGrid>(item(id));
            if (!grid)
                continue;
            const auto found = std::ranges::find(grid->colors, color_);
            if (found != grid->colors.end() && id != custom_colors)
                grid->cursor = static_cast<int>(found - grid->colors.begin());
            // A colour that a grid does not hold leaves its cursor in place but takes the mark
            // away. A custom slot is marked only when the one under its own cursor happens to have
            // the colour.
            grid->is_chosen = grid->colors[static_cast<std::size_t>(grid->cursor)] == color_;
            InvalidateRect(item(id), nullptr, false);
        }
        InvalidateRect(item(sample), nullptr, false);
    }

    void choose(COLORREF color)
    {
        SetDlgItemInt(window(), red_edit, GetRValue(color));
        SetDlgItemInt(window(), green_edit, GetGValue(color));
        SetDlgItemInt(window(), blue_edit, GetBValue(color));
        // Set after the fields, so that it replaces whatever a change notice computed from a mix
        // of new and old fields.
        color_ = color;
        show_color();
    }

    // An empty or unreadable field counts as 0, and 300 as 255.
    int typed_intensity(int id) const { return std::clamp(GetDlgItemInt(window(), id).value_or(0), 0, full_intensity); }

    void add_custom_color()
    {
        const auto grid = window_record<ColorGrid>(item(custom_colors));
        if (!grid)
            return;
        grid->colors[static_cast<std::size_t>(grid->cursor)] = color_;
        // After the last slot, 15, the next one is 0 again, so further additions replace what is
        // there. Picking a custom colour moves the cursor, and so also decides which slot the next
        // addition replaces.
        grid->cursor = (grid->cursor + 1) % static_cast<int>(grid->colors.size());
        if (request_.lpCustColors)
            std::ranges::copy(grid->colors, request_.lpCustColors->begin());
        show_color();
    }

    void on_command(int id, int code) override
    {
        // Relies on the ids of the red, green and blue fields being consecutive.
        const bool is_intensity = id >= red_edit && id <= blue_edit;
        if (const auto grid = window_record<ColorGrid>(item(id)); grid && code == color_picked) {
            // All three grids arrive here, as they are recognised by their record and not by their
            // id.
            choose(grid->colors[static_cast<std::size_t>(grid->cursor)]);
        } else if (is_intensity && code == EN_CHANGE && GetFocus() == item(id)) {
            // The focus test lets through only what the user types; the changes that choose makes
            // to the fields must not feed back into the colour.
            color_ = RGB(typed_intensity(red_edit), typed_intensity(green_edit), typed_intensity(blue_edit));
            show_color();
        } else if (is_intensity && code == EN_KILLFOCUS) {
            // The clamped number is written back only on leaving the field, so that the text does
            // not change under the user's typing.
            SetDlgItemInt(window(), id, typed_intensity(id));
        } else if (id == add_button) {
            add_custom_color();
        }
    }

    LRESULT on_unhooked(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        const auto* target = message == WM_DRAWITEM ? from_lparam<DRAWITEMSTRUCT>(lParam) : nullptr;
        if (!target || target->CtlID != sample)
            return HookedDialog::on_unhooked(message, wParam, lParam);
        fill_solid(target->hDC, draw_edge(target->hDC, target->rcItem, Edge::sunken), color_);
        return true;
    }

    bool on_ok() override
    {
        // The request's colour is written nowhere else, so Cancel leaves it as it was.
        request_.rgbResult = color_;
        return true;
    }

    COLORREF color_ = black;
};

// Sized in pixels from the shape, so that the cells and margins fill the control exactly and
// pick_at's arithmetic agrees with what is painted.
DialogItem grid_item(int id, const GridShape& shape)
{
    return dlg::control(id, std::string(grid_class_name), WS_TABSTOP).pixels(shape.size().cx, shape.size().cy).fixed();
}

} // namespace

DialogItem color_dialog::layout()
{
    using namespace dlg;
    const auto intensity = [](int id) { return edit(id).width(5).fixed(); };
    const DialogItem palettes = column({
        captioned("&Basic Colors:", grid_item(basic_colors, basic_shape)),
        captioned("&Custom Colors:", grid_item(custom_colors, custom_shape)),
        space(),
        button(add_button, "&Add to Custom Colors"),
    });
    const DialogItem mixer = column({
        captioned("&Spectrum:", grid_item(spectrum, spectrum_shape)),
        row({
            control(sample, "button", BS_OWNERDRAW).width(10).disabled(),
            grid({
                {label("&Red:"), intensity(red_edit)},
                {label("&Green:"), intensity(green_edit)},
                {label("Bl&ue:"), intensity(blue_edit)},
            }),
        }),
    });
    return with_buttons(row({palettes, mixer}), {ok(), cancel(), button(common_help_button, "&Help")});
}

bool ChooseColor(CHOOSECOLOR& request)
{
    // Must come before the dialog is shown, because the layout creates controls of this class.
    RegisterClass({.lpfnWndProc = grid_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(grid_class_name)});
    return ColorDialog(request).show({"Color", layout()});
}

} // namespace kv
