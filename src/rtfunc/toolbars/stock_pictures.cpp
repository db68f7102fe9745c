#include "rtfunc/toolbars/stock_pictures.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "rtfunc/toolbars/drawn_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "shared/strings.h"

#include <algorithm>
#include <mutex>
#include <optional>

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

// Pictures are numbered in steps of two, in runs that follow the table; the id after each is its pressed form.
// Library! and UserObject! are two steps apart, so that the commands that borrow a picture find the one they mean.
struct NumberedRun {
    std::string_view first_name;
    int first_id;
    int count;
};

enum PictureId : int {
    bold_picture = 610, // the seven text styles, Bold! to Right!
    application_picture = 1000,
    window_picture = 1002,
    menu_picture = 1004,
    gridform_picture = 1006,
    database_picture = 1014,
    function_picture = 1016,
    user_object_picture = 1022,
    run_picture = 1024,
    form_picture = 1030,
    query_picture = 1032,
    report_picture = 1034,
    custom_picture = 1080, // Custom001! to Custom080!
    custom007_picture = custom_picture + 2 * 6,
    custom008_picture = custom_picture + 2 * 7,
};

constexpr int text_style_count = 7;
constexpr int custom_count = 80;

constexpr NumberedRun numbered_runs[] = {
    {"Bold!", bold_picture, text_style_count},
    {"Application!", application_picture, 10}, // to Library!
    {"UserObject!", user_object_picture, 18},  // to ConfigODBC!
    {"Custom001!", custom_picture, custom_count},
};

// The environment's commands whose button shows another picture than their own.
enum BorrowingCommand : int {
    open_application = 1056,
    command_shown_as_custom008 = 1058,
    return_to_application_painter = 1280,
    return_to_window_painter = 1282,
    return_to_menu_painter = 1284,
    return_to_user_object_painter = 1286,
    return_to_database_painter = 1288,
    function_update = 1310,
    return_to_script_painter = 1312,
    form_design = 1314,
    gridform_control_tool = 1424,
    user_object_tool = 1426,
    run_this_form = 1428,
    report_control_tool = 1430,
    tool_shown_as_database = 1434,
    preview = 1746,
    query_design = 2008,
    display_columns = 2124,
    create_computed_column = 2126,
    gridform_design = 2138,
    sql_return_to_script_painter = 2146,
    return_to_database_administration = 2148,
    return_to_declare_cursor_painter = 2150,
    return_to_view_painter = 2154,
    return_to_delete_painter = 2162,
    sql_return_to_database_painter = 2174,
    application_update = 2290,
    update_shown_as_function = 2296,
};

// The commands whose picture is borrowed in turn; their own buttons name their pictures.
enum LendingCommand : int {
    delete_command = 1266,
    script_command = 1414,
    move_command = 1552,
    new_view_command = 1680,
    data_grid_command = 1682,
    database_administration_command = 1684,
    computed_field_tool = 1738,
    cursors_command = 2144,
};

// Searched in this order.
constexpr std::pair<int, int> picture_ids[] = {{gridform_control_tool, gridform_picture},
    {user_object_tool, user_object_picture}, {run_this_form, run_picture}, {report_control_tool, report_picture},
    {return_to_database_painter, database_picture}, {display_columns, move_command},
    {create_computed_column, computed_field_tool}, {gridform_design, gridform_picture},
    {tool_shown_as_database, database_picture}, {return_to_application_painter, application_picture},
    {return_to_window_painter, window_picture}, {return_to_menu_painter, menu_picture},
    {return_to_user_object_painter, user_object_picture}, {function_update, function_picture},
    {return_to_script_painter, script_command}, {form_design, form_picture}, {application_update, function_picture},
    {update_shown_as_function, function_picture}, {sql_return_to_database_painter, database_picture},
    {return_to_view_painter, new_view_command}, {return_to_database_administration, database_administration_command},
    {sql_return_to_script_painter, script_command}, {return_to_declare_cursor_painter, cursors_command},
    {return_to_delete_painter, delete_command}, {preview, data_grid_command}, {open_application, custom007_picture},
    {command_shown_as_custom008, custom008_picture}, {query_design, query_picture}};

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

// A button asks for the released and the pressed form of its picture one after the other, so the last
// picture decoded is kept for the second; the pictures are built in, so it cannot go out of date.
std::optional<Surface> fitted_picture(const StockPicture& stock)
{
    struct LastFitted {
        std::mutex guard;
        const StockPicture* stock = nullptr;
        std::optional<Surface> picture;
    };
    static auto& last = *new LastFitted;
    const std::scoped_lock lock(last.guard);
    if (last.stock != &stock) {
        const auto icon = stock.png.empty() ? decode_art(fn_drawn_picture(stock.name)) : decode_png(stock.png);
        last.picture = icon ? std::optional<Surface>(fit_to_button(*icon)) : std::nullopt;
        last.stock = &stock;
    }
    return last.picture;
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
    const std::optional<Surface> picture = fitted_picture(*stock);
    return picture ? create_bitmap(*picture, pressed ? tool_pressed_color : tool_face_color) : HBITMAP{};
}

} // namespace kv
