// The "Graph Type" gallery. Its pictures are small graphs, drawn by the engine itself.
#include "bgraph/dialogs/graph_dialog.h"
#include "bgraph/draw_button.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"

#include <algorithm>

namespace kv {

namespace {

constexpr SIZE picture_size{64, 48};
// Higher than the picture by 28 pixels, which hold the caption and the padding.
constexpr SIZE button_size{78, 76};

// The row and column are the button's place as the arrow keys see it. They must agree with the
// groups in gallery_template, where the three stacked and solid groups together form row 2.
struct Entry {
    BgrGraphType type;
    const char* name;
    int row;
    int column;
};

// In the order of the buttons' ids.
constexpr Entry entries[bgr_graph_type_count] = {
    {BgrGraphType::area, "Area", 0, 0},
    {BgrGraphType::bar, "Bar", 0, 1},
    {BgrGraphType::column, "Column", 0, 2},
    {BgrGraphType::line, "Line", 0, 3},
    {BgrGraphType::pie, "Pie", 0, 4},
    {BgrGraphType::scatter, "Scatter", 0, 5},
    {BgrGraphType::area_3d, "Area", 1, 0},
    {BgrGraphType::bar_3d, "Bar", 1, 1},
    {BgrGraphType::column_3d, "Column", 1, 2},
    {BgrGraphType::line_3d, "Line", 1, 3},
    {BgrGraphType::pie_3d, "Pie", 1, 4},
    {BgrGraphType::stacked_bar, "Bar", 2, 0},
    {BgrGraphType::stacked_column, "Column", 2, 1},
    {BgrGraphType::solid_bar, "Bar", 2, 2},
    {BgrGraphType::solid_column, "Column", 2, 3},
    {BgrGraphType::stacked_solid_bar, "Bar", 2, 4},
    {BgrGraphType::stacked_solid_column, "Column", 2, 5},
};

// The index comes from the entry's address, so this needs a reference into entries and not a copy.
// Pie, at index 4, gets 1854.
int id_of(const Entry& entry)
{
    return bgr_control::first_type + static_cast<int>(&entry - entries);
}

DialogTemplate gallery_template()
{
    using namespace dlg;
    const auto buttons = [](std::string caption, int first, int count) {
        Items items;
        for (const Entry& entry : std::span(entries).subspan(first, count)) {
            items.push_back(
                control(id_of(entry), std::string(draw_button_class)).pixels(button_size.cx, button_size.cy).fixed());
            items.back().text = entry.name;
        }
        return group(std::move(caption), row(std::move(items)));
    };
    // The numbers are ranges of entries: 6, 5, 2, 2 and 2 make up the 17. A new entry shifts the
    // ranges after it.
    return {"Graph Type",
        with_buttons(column({buttons("2D", 0, 6), buttons("3D", 6, 5),
                         row({buttons("Stacked", 11, 2), buttons("Solid", 13, 2), buttons("Stacked/Solid", 15, 2)})}),
            {ok(), cancel(), button(bgr_control::gallery_help, "&Help")})};
}

// Draws a small sample graph in memory and turns its pixels into an icon, which the caller must
// destroy.
HICON picture_of(BgrGraphType type)
{
    constexpr double values[2][3] = {{2, 4, 3}, {5, 7, 9}};
    BgrGraph graph;
    bgr_set_graph_type(graph, type);
    graph.legend_position = BgrLegendPosition::none;
    graph.gap = 50;
    for (BgrAxis& axis : graph.axes)
        axis.primaryline = BgrLineStyle::none;
    // A pie is given the first row of values only; other types get two series.
    for (const auto& row : std::span(values, graph.family == BgrFamily::pie ? 1 : std::size(values))) {
        BgrSeries& series = bgr_create_series(graph, std::nullopt, 0);
        for (const double value : row)
            bgr_series_insert_xy_item(series, 0, series.item_count() + 1, value);
    }
    const MemoryDC dc({}, picture_size);
    BGR_SHOWGRAPHDIRECT(&graph, dc, 0, 0, picture_size.cx, picture_size.cy);
    return create_icon({.picture = *bitmap_pixels(dc.bitmap())});
}

// The next button that way, passing over the empty place; none at the edge.
const Entry* neighbour(const Entry& from, int down, int right)
{
    // The second step crosses a gap. Down from Scatter, at row 0 and column 5, row 1 has no such
    // column, so Stacked/Solid Column in row 2 is found. Left from the first Area, both steps find
    // nothing.
    for (int steps = 1; steps <= 2; ++steps) {
        for (const Entry& entry : entries) {
            if (entry.row == from.row + down * steps && entry.column == from.column + right * steps)
                return &entry;
        }
    }
    return nullptr;
}

class GalleryDialog final : public BgrDialog {
public:
    explicit GalleryDialog(const BgrDialogRequest& request)
        : BgrDialog(request, bgr_control::gallery_help, bgr_help_gallery)
    {
    }

    // The buttons only borrow the icons, so they are destroyed here with the dialog object, after
    // run has returned.
    ~GalleryDialog() override
    {
        for (const HICON icon : icons_)
            DestroyIcon(icon);
    }

private:
    void on_init() override
    {
        for (const Entry& entry : entries) {
            icons_.push_back(picture_of(entry.type));
            SendMessage(item(id_of(entry)), draw_button_set_icon, icons_.back().value);
        }
        const Entry* current = std::ranges::find(entries, request().graph->graph_type, &Entry::type);
        // A type that has no entry falls back to the first button.
        select(current == std::end(entries) ? entries : current);
    }

    void select(const Entry* entry)
    {
        if (!entry)
            return;
        // The old button is cleared before the new one is set. In the other order, selecting the
        // same entry again would leave it unselected.
        SendMessage(item(id_of(*selected_)), draw_button_set_state, false);
        selected_ = entry;
        SendMessage(item(id_of(*entry)), draw_button_set_state, true);
        SetFocus(item(id_of(*entry)));
    }

    void on_command(int control, int code) override
    {
        const int index = control - bgr_control::first_type;
        // Other controls fall outside the range; Help, 1804, gives -46.
        if (index < 0 || index >= bgr_graph_type_count)
            return;
        const Entry& entry = entries[index];
        switch (code) {
        case draw_button_down_key:
            return select(neighbour(entry, 1, 0));
        case draw_button_up_key:
            return select(neighbour(entry, -1, 0));
        case draw_button_left_key:
            return select(neighbour(entry, 0, -1));
        case draw_button_right_key:
            return select(neighbour(entry, 0, 1));
        case draw_button_double_clicked:
            // Posted and not sent, so the fall through to select runs first and on_ok finds the
            // entry that was double-clicked.
            PostMessage(window(), WM_COMMAND, IDOK);
            [[fallthrough]];
        default:
            return select(&entry);
        }
    }

    bool on_ok() override
    {
        // The type goes straight to the request's graph, as this dialog makes no working copy.
        BGR_SETGRAPHTYPE(request().graph, selected_->type);
        return true;
    }

    std::vector<HICON> icons_;
    // Starts at a real entry because the first select already clears the button it points to.
    const Entry* selected_ = entries;
};

} // namespace

int BGR_GRAPHGALLERYDLG(HWND owner, const BgrDialogRequest& request)
{
    // Must come before run, which creates the buttons of this class.
    register_draw_button_class();
    return GalleryDialog(request).run(gallery_template(), owner);
}

} // namespace kv
