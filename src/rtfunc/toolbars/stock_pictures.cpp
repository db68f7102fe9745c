#include "rtfunc/toolbars/stock_pictures.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "rtfunc/toolbars/drawn_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

using namespace std::string_view_literals;

constexpr char released_mark = '!';
constexpr char pressed_mark = '%';

struct StockPicture {
    std::string_view name;
    std::string_view png; // empty for a drawn one
};

constexpr StockPicture stock_pictures[] = {
#include "rtfunc/toolbars/stock_pictures.inc"
};

// Pictures are numbered in steps of two, in runs that follow the table.
struct NumberedRun {
    std::string_view first_name;
    int first_id;
    int count;
};

constexpr NumberedRun numbered_runs[] = {{"Bold!", 610, 7}, {"Application!", 1000, 28}, {"Custom001!", 1080, 80}};

// The commands whose number is not that of their picture.
constexpr std::pair<int, int> picture_ids[] = {{1424, 1006}, {1426, 1022}, {1428, 1024}, {1430, 1034}, {1288, 1014},
    {2124, 1552}, {2126, 1738}, {2138, 1006}, {1434, 1014}, {1280, 1000}, {1282, 1002}, {1284, 1004}, {1286, 1022},
    {1310, 1016}, {1312, 1414}, {1314, 1030}, {2290, 1016}, {2296, 1016}, {2174, 1014}, {2154, 1680}, {2148, 1684},
    {2146, 1414}, {2150, 2144}, {2162, 1266}, {1746, 1682}, {1056, 1092}, {1058, 1094}, {2008, 1032}};

int fn_map_tool_picture_id(int command)
{
    const auto found = std::ranges::find(picture_ids, command, &std::pair<int, int>::first);
    return found == std::end(picture_ids) ? command : found->second;
}

const StockPicture* find_picture(std::string_view name)
{
    const auto found = std::ranges::find_if(
        stock_pictures, [&](const StockPicture& picture) { return ascii_iequals(picture.name, name); });
    return found == std::end(stock_pictures) ? nullptr : found;
}

int row_coverage(const Surface& icon, int y)
{
    constexpr int alpha_shift = 24;
    int coverage = 0;
    for (const Pixel pixel : std::span(icon.row(y), icon.width()))
        coverage += static_cast<int>(pixel >> alpha_shift);
    return coverage;
}

// An icon is one row too high, and loses the emptier of its first and last.
Surface fit_to_button(const Surface& icon)
{
    Surface picture(FnToolbarMetrics{}.picture, clear_pixel);
    const bool drop_first =
        icon.height() > picture.height() && row_coverage(icon, 0) <= row_coverage(icon, icon.height() - 1);
    picture.copy_from(icon, picture.bounds().moved(0, drop_first ? 1 : 0), {});
    return picture;
}

} // namespace

const std::vector<std::string>& fn_stock_picture_names()
{
    static const auto names = [] {
        std::vector<std::string> all;
        for (const StockPicture& picture : stock_pictures)
            all.emplace_back(picture.name);
        return all;
    }();
    return names;
}

std::string fn_pressed_picture_name(std::string_view name)
{
    std::string pressed(name);
    if (const auto mark = pressed.find(released_mark); mark != std::string::npos)
        pressed[mark] = pressed_mark;
    return pressed;
}

std::string_view fn_command_picture_name(int command)
{
    const int id = fn_map_tool_picture_id(command);
    for (const NumberedRun& run : numbered_runs) {
        if (const int step = (id - run.first_id) / 2; id >= run.first_id && step < run.count)
            return find_picture(run.first_name)[step].name;
    }
    return fn_missing_picture_name;
}

HBITMAP fn_load_stock_picture(std::string_view name)
{
    const bool pressed = name.ends_with(pressed_mark);
    std::string released(name);
    if (pressed)
        released.back() = released_mark;
    const StockPicture* stock = find_picture(released);
    if (!stock)
        return {};
    const auto icon = stock->png.empty() ? decode_art(fn_drawn_picture(stock->name)) : decode_png(stock->png);
    return icon ? create_bitmap(fit_to_button(*icon), pressed ? tool_pressed_color : tool_face_color) : HBITMAP{};
}

} // namespace kv
