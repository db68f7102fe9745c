// What a design surface keeps: its bands, its objects in drawing order, the selection, the view's settings and
// the mouse's tracking.
#pragma once

#include "painters/canvas/canvas.h"

#include <unordered_map>

namespace kv {

struct GfObject;

struct GfdBand {
    int id = 0;
    std::string label;
    std::int32_t height = 0; // units
    std::int32_t color = 0x20000000;
};

struct GfdObject {
    int id = 0;
    GfdKind kind = GfdKind::text;
    int band = 0;
    GfdRect rect; // relative to its band's top; in a layer, to the surface's top
    std::uint16_t flags = 0;
    void* record = nullptr;
    std::int32_t tab_sequence = 0;
    int decoration = 0;
    GfdCrosstabPart crosstab_highlight;
    bool modified = false;
    GfObject* painted = nullptr; // its object in the definition, while that is the surface's
};

enum class GfdTrack : std::uint8_t { none, move, size, lasso, bar, grid_column };

// Which edges follow the mouse while sizing.
struct GfdEdges {
    bool left = false, top = false, right = false, bottom = false;
};

struct GfdSurface {
    HWND window;
    HWND gridform; // hidden: its instance paints the objects
    GfHandle definition;
    std::function<void()> rebuild;

    std::vector<GfdBand> bands;
    std::vector<GfdObject> objects;
    std::unordered_map<int, std::size_t> index; // id to place in `objects`
    int last_band = gfd_first_band - 1;
    int last_object = 0;
    std::vector<int> selection;

    GfdGrid grid;
    int zoom = 100;
    bool show_edges = false;
    bool tab_order_mode = false;
    std::int32_t next_tab_sequence = 10;
    bool modified = false;
    POINT scroll{0, 0};                   // pixels
    int grid_header = 0, grid_detail = 0; // the bands that grid columns cross; 0 without them
    std::int32_t dragged_edge = 0;
    int label_band = 0;
    std::optional<GfdLabelOutline> label;
    int style_graph = 0; // the Graph style's graph, below the bars; 0 in the other styles

    // The last notification's
    POINT click_units{0, 0};
    int clicked_object = 0;
    int clicked_band = 0;
    std::optional<GfdRect> lasso;
    GfdRect delta;
    char typed = 0;

    // Tracking, in client pixels
    GfdTrack track = GfdTrack::none;
    GfdEdges edges;
    POINT press{0, 0};
    POINT last{0, 0};
    bool outline_shown = false;
    std::vector<RECT> outlines; // the selection's at the press

    GfdObject* find(int id);
    void reindex();
};

GfdSurface& gfd_state(HWND surface);

// Pixels on the client area of the surface, scrolling included.
int gfd_band_top_pixels(GfdSurface& surface, const GfdBand& band);
int gfd_bar_pixels();
RECT gfd_object_pixels(GfdSurface& surface, const GfdObject& object);
std::int32_t gfd_surface_height_units(GfdSurface& surface);
// From the surface's top left to the far edge of its rightmost object and the foot of its last band, unscrolled.
SIZE gfd_content_pixels(GfdSurface& surface);

void gfd_paint(GfdSurface& surface, HDC dc, const RECT& update, bool printing);
void gfd_paint_crosstab(GfdSurface& surface, HDC dc, const GfdObject& object);
void gfd_resolve_painted(GfdSurface& surface);
void gfd_fit_style_graph(GfdSurface& surface);
// Whether the object is the style graph drawn as big as the surface, which then follows the window.
bool gfd_fills_surface(const GfdSurface& surface, const GfdObject& object);
void gfd_changed(GfdSurface& surface); // marks modified, rebuilds and repaints

LRESULT gfd_on_mouse(GfdSurface& surface, unsigned message, WPARAM wParam, POINT point);
void gfd_update_scroll_bars(GfdSurface& surface);
LRESULT gfd_on_scroll(GfdSurface& surface, unsigned message, WPARAM wParam);
LRESULT gfd_on_key(GfdSurface& surface, unsigned message, WPARAM wParam);

} // namespace kv
