// The business graphics engine: making, showing and pointing at a graph, and its own attributes.
// Axes are in graph_axes.h, data in graph_data.h and the dialogs in graph_dialogs.h.
//
// Every function but BGR_DESTROYGRAPH needs a live graph. A change marks the graph dirty, and the
// next show builds its picture again; nothing here invalidates a window.
#pragma once

#include "bgraph/graph_types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Life

BgrGraph* BGR_CREATEGRAPH(HWND window, int width, int height);
BgrGraph* BGR_RECREATEGRAPH(const BgrGraphDefinition& definition);
// The copy's series get new automatic colours.
BgrGraph* BGR_COPYGRAPH(const BgrGraph* source);
// The graph made last; null once that is destroyed.
BgrGraph* BGR_GETLASTGRAPH();
int BGR_DESTROYGRAPH(BgrGraph* graph);
// Graphs made from now on project their 3D points in fixed point.
int BGR_FORCENOCOPROCESSOR(bool forced);
// Appends a report of what the graph holds.
int BGR_DUMPSTORAGE(const BgrGraph* graph, std::string& destination);

struct BgrGraphDeleter {
    void operator()(BgrGraph* graph) const { BGR_DESTROYGRAPH(graph); }
};
using BgrGraphPtr = std::unique_ptr<BgrGraph, BgrGraphDeleter>;

// Showing. Sizes and places are in device units.

// Builds the picture into the graph's cached bitmap.
int BGR_UPDATEGRAPH(BgrGraph* graph, HDC dc);
// Takes the size, updates the cached bitmap if need be, and copies it.
int BGR_SHOWGRAPH(BgrGraph* graph, HDC dc, int x, int y, int width, int height);
// Takes the size and draws straight on the DC, as printing needs.
int BGR_SHOWGRAPHDIRECT(BgrGraph* graph, HDC dc, int x, int y, int width, int height);
// Puts the picture on the clipboard; -1 when the graph has no area to make one of.
int BGR_CLIPBOARD(BgrGraph* graph);

// Pointing. Points are relative to the graph's corner, in the picture built last.

// `series` and `item` are 0 unless the object has them.
int BGR_GETCLICKEDOBJECT(const BgrGraph* graph, POINT point, BgrObjectKind& kind, int& series, int& item);
// What a designer would edit there.
int BGR_GETPAINTEROBJECT(const BgrGraph* graph, POINT point, BgrObjectKind& kind);
// Inverts the title, the legend, an axis or its label in a window that shows the graph at (x, y).
int BGR_INVERTPAINTEROBJECT(const BgrGraph* graph, HWND window, int x, int y, BgrObjectKind kind);
std::optional<std::string_view> BGR_GETCLICKEDOBJECTTYPENAME(BgrObjectKind kind);

// Attributes

// A new type resets the 3D view, moves the legend and gives the axes and series that type's looks.
int BGR_SETGRAPHTYPE(BgrGraph* graph, BgrGraphType type);
BgrGraphType BGR_GETGRAPHTYPE(const BgrGraph* graph);
// Only the 3D types can be switched on.
int BGR_SET3D(BgrGraph* graph, bool is_3d);
bool BGR_GET3D(const BgrGraph* graph);
int BGR_SET3DOBJECTS(BgrGraph* graph, bool objects_3d);
bool BGR_GET3DOBJECTS(const BgrGraph* graph);
int BGR_SETSTACKED(BgrGraph* graph, bool stacked);
bool BGR_GETSTACKED(const BgrGraph* graph);
int BGR_SETXISSTRING(BgrGraph* graph, bool x_is_string);
bool BGR_GETXISSTRING(const BgrGraph* graph);
int BGR_SETBORDER(BgrGraph* graph, int border);
int BGR_GETBORDER(const BgrGraph* graph);
int BGR_SETLEGEND(BgrGraph* graph, BgrLegendPosition position);
BgrLegendPosition BGR_GETLEGEND(const BgrGraph* graph);
int BGR_SETTITLE(BgrGraph* graph, std::string_view text);
std::string BGR_GETTITLE(const BgrGraph* graph);

// These answer bgr_clamped for a value outside the range beside them.
int BGR_SETELEVATION(BgrGraph* graph, int degrees);       // -90..90
int BGR_SETROTATION(BgrGraph* graph, int degrees);        // -90..90
int BGR_SETPERSPECTIVE(BgrGraph* graph, int perspective); // 1..100
int BGR_SETDEPTH(BgrGraph* graph, int percent);           // 10..500
int BGR_SETGAP(BgrGraph* graph, int percent);             // 0..999
int BGR_SETOVERLAP(BgrGraph* graph, int percent);         // 0..100; only plain bars and columns
int BGR_GETELEVATION(const BgrGraph* graph);
int BGR_GETROTATION(const BgrGraph* graph);
int BGR_GETPERSPECTIVE(const BgrGraph* graph);
int BGR_GETDEPTH(const BgrGraph* graph);
int BGR_GETGAP(const BgrGraph* graph);
int BGR_GETOVERLAP(const BgrGraph* graph);

int BGR_SETCOLOR(BgrGraph* graph, BgrColor color);
int BGR_SETALLCOLORS(BgrGraph* graph, BgrColor color);
int BGR_SETBKCOLOR(BgrGraph* graph, BgrColor color);
int BGR_SETALLBKCOLORS(BgrGraph* graph, BgrColor color);
int BGR_SETSHADECOLOR(BgrGraph* graph, BgrColor color);
int BGR_SETFILL(BgrGraph* graph, int fill);
BgrColor BGR_GETCOLOR(const BgrGraph* graph);
BgrColor BGR_GETBKCOLOR(const BgrGraph* graph);
BgrColor BGR_GETSHADECOLOR(const BgrGraph* graph);
int BGR_GETFILL(const BgrGraph* graph);

// An unknown code is refused.
int BGR_SETDISPLAYATTRIBUTES(BgrGraph* graph, BgrTextCode code, const BgrDisplayAttributes& attributes);
int BGR_GETDISPLAYATTRIBUTES(const BgrGraph* graph, BgrTextCode code, BgrDisplayAttributes& attributes);
int BGR_SETFONTHEIGHT(BgrGraph* graph, BgrTextCode code, int height);
int BGR_GETFONTHEIGHT(const BgrGraph* graph, BgrTextCode code);

} // namespace kv
