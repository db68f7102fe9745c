// The pointer: its picture and its position.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/user/input.h"
#include "platform/user/input_queue.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv {

namespace {

// Cursors marked as picture are the ones drawn from the art below; the desktop supplies the rest.
constexpr std::pair<int, CursorShape> stock_shapes[] = {
    {IDC_ARROW, CursorShape::arrow},
    {IDC_IBEAM, CursorShape::text},
    {IDC_WAIT, CursorShape::wait},
    {IDC_CROSS, CursorShape::cross},
    {IDC_UPARROW, CursorShape::picture},
    {IDC_SIZE, CursorShape::move},
    {IDC_ICON, CursorShape::picture},
    {IDC_SIZENWSE, CursorShape::size_nwse},
    {IDC_SIZENESW, CursorShape::size_nesw},
    {IDC_SIZEWE, CursorShape::size_we},
    {IDC_SIZENS, CursorShape::size_ns},
};

constexpr std::string_view up_arrow_art = R"(
....w....
...w#w...
..w###w..
.w#####w.
w#######w
wwww#wwww
...w#w...
...w#w...
...w#w...
...w#w...
...w#w...
...w#w...
...w#w...
...w#w...
...www...
)";

constexpr std::string_view icon_art = R"(
###########
#wwwwwwwww#
#wwwwwwwww#
#www###www#
#www###www#
#www###www#
#wwwwwwwww#
#wwwwwwwww#
###########
)";

// The pointer's state, shared by all windows. It is visible while show_count is 0 or more, and
// limit, when set, confines its position.
struct Pointer {
    HCURSOR cursor;
    int show_count = 0;
    POINT position;
    std::optional<RECT> limit;
};

constinit Pointer pointer;

const CursorShape* stock_shape(int id)
{
    const auto found = std::ranges::find(stock_shapes, id, &std::pair<int, CursorShape>::first);
    return found == std::end(stock_shapes) ? nullptr : &found->second;
}

// The desktop draws most stock cursors in its own theme, and they need no picture.
IconImage stock_image(int id)
{
    // The id must be in the table, as the result is dereferenced unchecked; LoadCursor tests that
    // first.
    if (*stock_shape(id) != CursorShape::picture)
        return {.system_cursor = id};
    Surface picture = *decode_art(id == IDC_UPARROW ? up_arrow_art : icon_art);
    const POINT middle = picture.bounds().center();
    // The up arrow's hot spot is its tip, in the top row; the icon's is its center.
    return {std::move(picture), {middle.x, id == IDC_UPARROW ? 0 : middle.y}};
}

// The order of the tests matters: a negative count hides any cursor, a missing image falls back to
// the arrow, and only then is a desktop shape preferred to the image's own pixels.
PointerImage pointer_image()
{
    const IconImage* image = icon_image(pointer.cursor);
    if (pointer.show_count < 0)
        return {CursorShape::hidden};
    if (!image)
        return {CursorShape::arrow};
    if (const CursorShape* shape = stock_shape(image->system_cursor))
        return {*shape};
    return {
        CursorShape::picture, {image->picture.row(0), image->picture.size(), image->picture.width()}, image->hotspot};
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, int id)
{
    if (instance)
        return LoadIcon(instance, id);
    if (!stock_shape(id))
        return {};
    static auto& loaded = *new std::map<int, HCURSOR>;
    // Indexing adds an empty handle for a new id. The test also catches a cursor that has since
    // been destroyed, and makes it anew.
    if (!icon_image(loaded[id]))
        loaded[id] = create_icon(stock_image(id));
    return loaded[id];
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR before = std::exchange(pointer.cursor, cursor);
    // The display is told only of a real change, so setting the same cursor on every mouse move
    // costs little.
    if (before != cursor)
        display().set_pointer(pointer_image());
    return before;
}

HCURSOR GetCursor()
{
    return pointer.cursor;
}

int ShowCursor(bool show)
{
    // Calls add up: after two hides the count is -2, and two shows are needed to bring the pointer
    // back.
    pointer.show_count += show ? 1 : -1;
    display().set_pointer(pointer_image());
    return pointer.show_count;
}

POINT user::note_pointer_moved(POINT position)
{
    // Right and bottom are exclusive: with a limit from 0 to 100, an x of 150 becomes 99.
    if (const auto& limit = pointer.limit)
        position = {std::clamp(position.x, limit->left, limit->right - 1),
            std::clamp(position.y, limit->top, limit->bottom - 1)};
    return pointer.position = position;
}

POINT GetCursorPos()
{
    return pointer.position;
}

void SetCursorPos(int x, int y)
{
    // The display gets the position after limiting, so both agree on where the pointer is.
    display().move_pointer(user::note_pointer_moved({x, y}));
}

void ClipCursor(const RECT* bounds)
{
    // An empty rectangle lifts the limit just as null does; clamping to it would need a lower
    // bound above the upper one.
    pointer.limit = bounds && !bounds->empty() ? std::optional(*bounds) : std::nullopt;
    // Brings the recorded position inside a new limit at once, without waiting for the next move.
    user::note_pointer_moved(pointer.position);
}

} // namespace kv
