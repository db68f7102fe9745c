// The paper sizes, and the page that a set of printer settings describes.
#include "platform/gdi/page_layout.h"
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Lists paper sizes in tenths of a millimetre by code, and works out from printer settings where
// the printable area lies. The PageLayout constructor settles the paper's size first, then the
// size of a device unit, and then expresses paper, margins and printable area in those units. The
// first entry also serves as the paper for an unknown code.
constexpr Paper papers[] = {
    {1, "Letter", {2159, 2794}},
    {2, "Letter Small", {2159, 2794}},
    {3, "Tabloid", {2794, 4318}},
    {4, "Ledger", {4318, 2794}},
    {5, "Legal", {2159, 3556}},
    {6, "Statement", {1397, 2159}},
    {7, "Executive", {1842, 2667}},
    {8, "A3", {2970, 4200}},
    {9, "A4", {2100, 2970}},
    {10, "A4 Small", {2100, 2970}},
    {11, "A5", {1480, 2100}},
    {12, "B4", {2500, 3540}},
    {13, "B5", {1820, 2570}},
    {14, "Folio", {2159, 3302}},
    {15, "Quarto", {2150, 2750}},
    {16, "10 x 14 in", {2540, 3556}},
    {17, "11 x 17 in", {2794, 4318}},
    {18, "Note", {2159, 2794}},
    {19, "Envelope #9", {984, 2254}},
    {20, "Envelope #10", {1048, 2413}},
    {21, "Envelope #11", {1143, 2635}},
    {22, "Envelope #12", {1207, 2794}},
    {23, "Envelope #14", {1270, 2921}},
    {24, "C Sheet", {4318, 5588}},
    {25, "D Sheet", {5588, 8636}},
    {26, "E Sheet", {8636, 11176}},
    {27, "Envelope DL", {1100, 2200}},
    {28, "Envelope C5", {1620, 2290}},
    {29, "Envelope C3", {3240, 4580}},
    {30, "Envelope C4", {2290, 3240}},
    {31, "Envelope C6", {1140, 1620}},
    {32, "Envelope C65", {1140, 2290}},
    {33, "Envelope B4", {2500, 3530}},
    {34, "Envelope B5", {1760, 2500}},
    {35, "Envelope B6", {1760, 1250}},
    {36, "Envelope Italy", {1100, 2300}},
    {37, "Envelope Monarch", {984, 1905}},
    {38, "Envelope 6 3/4", {921, 1651}},
    {39, "US Fanfold", {3778, 2794}},
    {40, "German Fanfold", {2159, 3048}},
    {41, "German Legal Fanfold", {2159, 3302}},
};

// Letter's width of 2159 divided by this is 8.5 inches.
constexpr double tenths_of_millimetre_per_inch = 254;
constexpr double margin_in_points = 18;
constexpr int smallest_scale = 10;
constexpr int largest_scale = 1000;

} // namespace

const Paper* find_paper(int code)
{
    // The search gives a pointer into the table, which lasts as long as the program; an unlisted
    // code gives null.
    const auto found = std::ranges::find(papers, code, &Paper::code);
    return found == std::end(papers) ? nullptr : found;
}

std::vector<int> paper_codes()
{
    std::vector<int> codes;
    for (const Paper& paper : papers)
        codes.push_back(paper.code);
    return codes;
}

PageLayout::PageLayout(const DEVMODE& mode)
{
    const Paper* stock = find_paper(mode.dmPaperSize);
    SIZE size = (stock ? *stock : papers[0]).size;
    // Width and length each replace the stock size on their own, so one can be set without the
    // other.
    if (mode.dmPaperWidth > 0)
        size.cx = std::min<int>(mode.dmPaperWidth, INT16_MAX);
    if (mode.dmPaperLength > 0)
        size.cy = std::min<int>(mode.dmPaperLength, INT16_MAX);
    // Swapped after the custom sizes are in, so those too are given for the upright sheet.
    if (mode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(size.cx, size.cy);

    // A scale of zero or less means 100 percent; others are held between 10 and 1000.
    const int scale = mode.dmScale > 0 ? std::clamp(mode.dmScale, smallest_scale, largest_scale) : 100;
    // At 50 percent a unit is half as large, so twice as many cross the page. Starting with a
    // double avoids integer division.
    points_per_unit = static_cast<double>(points_per_inch) / printer_dpi * scale / 100;
    width_in_points = size.cx * static_cast<double>(points_per_inch) / tenths_of_millimetre_per_inch;
    height_in_points = size.cy * static_cast<double>(points_per_inch) / tenths_of_millimetre_per_inch;

    // Reads points_per_unit, so it may be called only once that is set. The margins stay 18 points
    // on paper at any scale.
    const auto units = [this](double points) { return static_cast<int>(std::lround(points / points_per_unit)); };
    paper = {units(width_in_points), units(height_in_points)};
    // Stock cut to length is continuous, and can be printed from one end to the other.
    const bool cut_to_length = mode.dmPaperLength > 0;
    // Landscape has turned the length sideways, so the margins dropped are then those at left and
    // right.
    const bool landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
    margin = {cut_to_length && landscape ? 0 : units(margin_in_points),
        cut_to_length && !landscape ? 0 : units(margin_in_points)};
    // Paper smaller than its margins still leaves one unit each way, never zero or less.
    printable = {std::max(1, paper.cx - 2 * margin.x), std::max(1, paper.cy - 2 * margin.y)};
}

} // namespace kv
