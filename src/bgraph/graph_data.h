// A graph's data: its categories, its series and their items, and how each is drawn.
//
// Series are numbered from 1 in list order, and item n of every series belongs to category n. A
// position of 0 appends. A series or item that does not exist is answered with bgr_refused, unless
// the function says otherwise.
#pragma once

#include "bgraph/graph_types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

struct BgrSeries;

inline constexpr int bgr_max_items = 500;
inline constexpr int bgr_series_full = -2;
inline constexpr int bgr_no_such_series = -2;
// A series whose name starts with this, in any case, is drawn as a line over the others.
inline constexpr std::string_view bgr_overlay_prefix = "@OVERLAY\t";

int BGR_RESET(BgrGraph* graph, BgrReset what);
// Built-in data for designers, which is made again whenever the type or a colour changes.
int BGR_CREATETESTDATA(BgrGraph* graph);
// Variant 0 has one series, any other has three.
int BGR_CREATESAMPLEDATA(BgrGraph* graph, int variant);

// Categories

int BGR_GETCATEGORYCOUNT(const BgrGraph* graph);
// Gives the position, which for a label that exists is the one it has.
int BGR_INSERTCATEGORY(BgrGraph* graph, int position, std::string_view label);
int BGR_DELETECATEGORY(BgrGraph* graph, std::string_view label);
// Gives the position, or 0 for one that cannot be.
int BGR_SETCATEGORYLABEL(BgrGraph* graph, int position, std::string_view label);
std::optional<std::string> BGR_GETCATEGORYLABEL(const BgrGraph* graph, int position);
int BGR_FINDCATEGORY(const BgrGraph* graph, std::string_view label);

// Series

// Gives the number, which for a name that exists is the one it has.
int BGR_CREATESERIES(BgrGraph* graph, std::optional<std::string_view> name, int position);
int BGR_DESTROYSERIES(BgrGraph* graph, int series);
int BGR_GETSERIESCOUNT(const BgrGraph* graph);
int BGR_GETSERIESBYNAME(const BgrGraph* graph, std::string_view name);
const BgrSeries* BGR_GETSERIESBYSEQUENCE(const BgrGraph* graph, int series);
// The name finds the series; the label is what the legend shows.
int BGR_SETSERIESNAME(BgrGraph* graph, int series, std::string_view name);
int BGR_SETSERIESLABEL(BgrGraph* graph, int series, std::string_view text);
std::optional<std::string> BGR_GETSERIESNAME(const BgrGraph* graph, int series);

// The colour fills, the background colour outlines and hatches, and the shade fills 3D sides.
int BGR_SETSERIESCOLOR(BgrGraph* graph, int series, BgrColor color);
int BGR_SETSERIESBKCOLOR(BgrGraph* graph, int series, BgrColor color);
int BGR_SETSERIESSHADECOLOR(BgrGraph* graph, int series, BgrColor color);
int BGR_SETSERIESLINECOLOR(BgrGraph* graph, int series, BgrColor color);
int BGR_SETSERIESFILL(BgrGraph* graph, int series, int fill);
int BGR_SETSERIESBITMAPENUM(BgrGraph* graph, int series, BgrSymbol symbol);
int BGR_SETSERIESLINETYPE(BgrGraph* graph, int series, BgrLineStyle style);
// 1 when the graph's type allows no overlays.
int BGR_SETSERIESOVERLAY(BgrGraph* graph, int series, bool overlay);
int BGR_GETSERIESCOLOR(const BgrGraph* graph, int series, BgrColor& color);
int BGR_GETSERIESBKCOLOR(const BgrGraph* graph, int series, BgrColor& color);
int BGR_GETSERIESSHADECOLOR(const BgrGraph* graph, int series, BgrColor& color);
int BGR_GETSERIESFILL(const BgrGraph* graph, int series, int& fill);
// These four answer bgr_no_such_series.
int BGR_GETSERIESLINECOLOR(const BgrGraph* graph, int series, BgrColor& color);
int BGR_GETSERIESBITMAPENUM(const BgrGraph* graph, int series, BgrSymbol& symbol);
int BGR_GETSERIESLINETYPE(const BgrGraph* graph, int series, BgrLineStyle& style);
int BGR_GETSERIESOVERLAY(const BgrGraph* graph, int series, bool& overlay);

// Items

int BGR_GETITEMCOUNT(const BgrGraph* graph, int series);
// 1, 0 or bgr_refused.
int BGR_ITEMISNULL(const BgrGraph* graph, int series, int position);
// 0 for a value that is not there.
double BGR_GETITEMNUMBER(const BgrGraph* graph, int series, int position, BgrItemValue which);
// The category's label (x) or the series' name.
std::optional<std::string> BGR_GETITEMSTRING(const BgrGraph* graph, int series, int position, BgrItemValue which);
// A label that is not empty names the item's category, which is made if need be. These two answer
// bgr_series_full; inserting gives the position, setting gives 0. Scatter graphs take the next two.
int BGR_INSERTITEM(BgrGraph* graph, int series, int position, double value, std::string_view label);
int BGR_SETITEM(BgrGraph* graph, int series, int position, double value, std::string_view label);
// `values` is x and y. Gives the position; -3 for three values, -2 for another count, -4 when full.
int BGR_INSERTITEMDOUBLE(BgrGraph* graph, int series, int position, std::span<const double> values);
// A third value is ignored; -3 for another count.
int BGR_SETITEMDOUBLE(BgrGraph* graph, int series, int position, std::span<const double> values);
int BGR_SETITEMNULL(BgrGraph* graph, int series, int position);
int BGR_DELETEITEM(BgrGraph* graph, int series, int position);

// An item looks like its series until one of these is set.
int BGR_SETITEMCOLOR(BgrGraph* graph, int series, int position, BgrColor color);
int BGR_SETITEMBKCOLOR(BgrGraph* graph, int series, int position, BgrColor color);
int BGR_SETITEMSHADECOLOR(BgrGraph* graph, int series, int position, BgrColor color);
int BGR_SETITEMLINECOLOR(BgrGraph* graph, int series, int position, BgrColor color);
int BGR_SETITEMFILL(BgrGraph* graph, int series, int position, int fill);
int BGR_SETITEMBITMAPENUM(BgrGraph* graph, int series, int position, BgrSymbol symbol);
int BGR_SETITEMLINETYPE(BgrGraph* graph, int series, int position, BgrLineStyle style);
int BGR_SETITEMPIEEXPLODEPERCENT(BgrGraph* graph, int series, int position, int percent);
int BGR_RESETITEMCOLORS(BgrGraph* graph, int series, int position);
int BGR_GETITEMCOLOR(const BgrGraph* graph, int series, int position, BgrColor& color);
int BGR_GETITEMBKCOLOR(const BgrGraph* graph, int series, int position, BgrColor& color);
int BGR_GETITEMSHADECOLOR(const BgrGraph* graph, int series, int position, BgrColor& color);
int BGR_GETITEMFILL(const BgrGraph* graph, int series, int position, int& fill);
// These four answer bgr_no_such_series. For a missing item the first three give all bits set or `invalid`.
int BGR_GETITEMLINECOLOR(const BgrGraph* graph, int series, int position, BgrColor& color);
int BGR_GETITEMBITMAPENUM(const BgrGraph* graph, int series, int position, BgrSymbol& symbol);
int BGR_GETITEMLINETYPE(const BgrGraph* graph, int series, int position, BgrLineStyle& style);
int BGR_GETITEMPIEEXPLODEPERCENT(const BgrGraph* graph, int series, int position, int& percent);

// Importing and saving. A row is a series' name, a category (or an x value) and a value.

enum class BgrImportSource : int16_t { clipboard = 1, string = 2, file = 3 };

struct BgrImportRequest {
    std::string source; // the text, or the file's name
    BgrImportSource kind = BgrImportSource::string;
    int first_row = 1;
    int last_row = 0; // below 1: to the end
    int first_column = 1;
};

// Gives the number of rows. -2: no text on the clipboard, or a short row; -4: an unknown source, or a
// row that the graph refuses; -8: no plug-in for the file; or the plug-in's own error.
int BGR_IMPORT(BgrGraph* graph, const BgrImportRequest& request);

// The format is a RowFormat's number.
inline constexpr uint32_t bgr_save_headers = 0x8000;
constexpr uint32_t bgr_save_options(int format, bool headers)
{
    return static_cast<uint32_t>(format) << 16 | (headers ? bgr_save_headers : 0);
}

// Without a file name it asks for one. 0 when saved, 1 when cancelled, -1 on failure.
int BGR_SAVEAS(BgrGraph* graph, std::string_view file_name, uint32_t options);

} // namespace kv
