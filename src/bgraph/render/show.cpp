// Building a graph's picture and showing it. As long as nothing changes, showing is one copy from the
// cached bitmap.
#include "bgraph/graph.h"
#include "bgraph/model/numbers.h"
#include "bgraph/render/picture.h"
#include "bgraph/scene/painter.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

namespace kv {

namespace {

// The graph's own rectangle, with its origin at 0,0. Building and painting work in these
// coordinates, and the callers place the result by moving the rectangle or the viewport.
RECT area_of(const BgrGraph& graph)
{
    return {0, 0, graph.width, graph.height};
}

// The texts at the ticks shrink a little with the box that the view had to shrink.
void bgr_scale_3d_axis_texts(BgrGraph& graph, double view_scale)
{
    // Only a third of the view's shrinking reaches the texts: a view scale of 0.7 gives (0.7 + 2)
    // / 3 = 0.9, so a font height of 20 becomes 18.
    const double factor = (view_scale + 2) / 3;
    for (BgrAxis& axis : graph.axes)
        axis.value_style.set_automatic_height(bgr_round(axis.value_style.font.lfHeight * factor));
}

// Where parts share a layer, the later one is drawn over the earlier.
void add_plot(const BgrBuild& build)
{
    const BgrGraph& graph = build.graph;
    // A pie is finished here, before the walls, axis labels and axes are added.
    if (graph.family == BgrFamily::pie)
        return bgr_render_pie(build);
    if (graph.is_3d)
        bgr_draw_axis_walls(build);
    bgr_build_axis_label_parts(build);
    bgr_draw_axes(build);
    if (graph.family == BgrFamily::area)
        bgr_render_area(build);
    else if (graph.family == BgrFamily::bar || graph.family == BgrFamily::column)
        bgr_render_bars(build);
    else if (graph.family == BgrFamily::scatter)
        bgr_render_scatter(build);
    // Lines come last so that they lie over bars or areas in the same layer, in the families that
    // allow overlays.
    if (graph.family == BgrFamily::line || graph.allows_overlays())
        bgr_render_lines(build);
}

// The picture is made on first use and then kept, so its bitmap and layout outlive a single build.
BgrPicture& picture_of(BgrGraph& graph)
{
    if (!graph.picture)
        graph.picture = std::make_shared<BgrPicture>();
    return *graph.picture;
}

void bgr_build(BgrGraph& graph, HDC dc)
{
    BgrPicture& picture = picture_of(graph);
    // Adding to a scene only appends, so without this reset the shapes of the previous build would
    // be painted again.
    picture.scene = {};
    BgrTypesetter typesetter(dc);
    const BgrBuild build{graph, picture.layout, picture.scene, typesetter};
    bgr_set_axis_ranges(graph);
    bgr_graph_resized(graph);

    // Without room for the plot, the title and the legend are still built and the background is
    // still painted.
    const bool has_room = bgr_layout_graph(build);
    const BgrLayout& layout = picture.layout;
    // 3D shapes are projected at the moment they are added, and the text scaling below reads the
    // view's scale, so the view has to be set before either.
    picture.scene.set_view(
        bgr_make_transform(graph, {layout.plot.size(), layout.centre, layout.depth}), graph.family == BgrFamily::pie);
    bgr_build_title_part(build);
    bgr_legend_build(build);
    if (has_room) {
        bgr_adjust_layout_3d(build);
        if (graph.is_3d)
            bgr_scale_3d_axis_texts(graph, picture.scene.view().scale());
        add_plot(build);
    }
    // The background covers the whole area and so must go before the scene. This painter lives for
    // one statement and restores the DC before the scene makes its own.
    BgrPainter(dc).background(area_of(graph), graph.colors, graph.border != 0);
    picture.scene.paint(dc, typesetter);
}

// The picture is tested before its bitmap because a graph that was never built has none.
bool has_current_bitmap(const BgrGraph& graph)
{
    return !graph.dirty && graph.picture && graph.picture->bitmap;
}

// False when the graph is too small or too large to have a bitmap.
bool bgr_update(BgrGraph& graph, HDC like)
{
    if (area_of(graph).empty())
        return false;
    Owned<HBITMAP>& bitmap = picture_of(graph).bitmap;
    if (!bitmap)
        bitmap = Owned{CreateBitmap(graph.width, graph.height, 1, 32)};
    if (!bitmap)
        return false;
    const OwnedDC memory(CreateCompatibleDC(like));
    // Declared after the memory DC, so it is destroyed before that DC is.
    const Selected selected{memory, bitmap};
    bgr_build(graph, memory);
    // Cleared only after a build. The early returns above leave the flag as it was, so the next
    // showing tries again.
    graph.dirty = false;
    return true;
}

// The wait cursor appears only when a build is really needed, not for a plain copy.
bool make_bitmap_current(BgrGraph& graph, HDC like)
{
    if (has_current_bitmap(graph))
        return true;
    const WaitCursor waiting;
    return bgr_update(graph, like);
}

// A title of the same extent leaves the layout as it is, so only its band is painted again.
bool repaint_title(BgrGraph& graph, const FormattedText& before)
{
    // Relies on the caller having checked that the cached bitmap is current, because it paints
    // straight into it.
    const OwnedDC memory(CreateCompatibleDC({}));
    const Selected selected{memory, graph.picture->bitmap};
    BgrTypesetter typesetter(memory);
    const BgrTextStyle& style = graph.title.style;
    // This is decided before anything is drawn, so on false the bitmap is untouched and the caller
    // can fall back to a full build.
    if (typesetter.extent(before.text, style) != typesetter.extent(graph.title.formatted().text, style))
        return false;
    // A separate scene holds nothing but the title, so painting it does not repaint the rest of
    // the graph.
    BgrScene title;
    BgrLayout& layout = graph.picture->layout;
    bgr_build_title_part({graph, layout, title, typesetter});
    // The background below is filled over the whole graph area, so without this clip it would wipe
    // out the plot.
    IntersectClipRect(memory, layout.title.left, layout.title.top, layout.title.right, layout.title.bottom + 1);
    BgrPainter(memory).background(area_of(graph), graph.colors, graph.border != 0);
    title.paint(memory, typesetter);
    return true;
}

} // namespace

int BGR_UPDATEGRAPH(BgrGraph* graph, HDC dc)
{
    bgr_update(*graph, dc);
    return bgr_done;
}

int BGR_SHOWGRAPH(BgrGraph* graph, HDC dc, int x, int y, int width, int height)
{
    bgr_resize_graph(*graph, width, height);
    // An empty graph has nothing to show and counts as done. A graph that has an area but got no
    // bitmap is refused.
    if (!make_bitmap_current(*graph, dc))
        return area_of(*graph).empty() ? bgr_done : bgr_refused;
    draw_bitmap(dc, area_of(*graph).moved(x, y), graph->picture->bitmap, SRCCOPY);
    return bgr_done;
}

int BGR_SHOWGRAPHDIRECT(BgrGraph* graph, HDC dc, int x, int y, int width, int height)
{
    bgr_resize_graph(*graph, width, height);
    const SavedDC saved(dc);
    // The origin moves first because the clip rectangle is given in logical coordinates: the
    // graph's 0,0 then falls on x,y, and the clip follows it.
    SetViewportOrg(dc, x, y);
    IntersectClipRect(dc, area_of(*graph));
    bgr_build(*graph, dc);
    return bgr_done;
}

int BGR_CLIPBOARD(BgrGraph* graph)
{
    if (!make_bitmap_current(*graph, ClientDC(graph->window)))
        return bgr_refused;
    // Emptied only once the bitmap is current, so a refusal leaves the clipboard's contents alone.
    EmptyClipboard();
    // The clipboard takes ownership of the bitmap it is given, so it gets a copy and the graph
    // keeps its cached one.
    set_clipboard_bitmap(create_bitmap(*bitmap_pixels(graph->picture->bitmap)));
    return bgr_done;
}

int BGR_SETTITLE(BgrGraph* graph, std::string_view text)
{
    // Taken before the text changes, since the old extent decides whether repainting the band is
    // enough.
    const FormattedText before = graph->title.formatted();
    graph->title.text = text;
    // The first test also keeps repaint_title from reaching through a missing picture. If either
    // fails, the next showing rebuilds everything.
    if (!has_current_bitmap(*graph) || !repaint_title(*graph, before))
        graph->dirty = true;
    return bgr_done;
}

} // namespace kv
