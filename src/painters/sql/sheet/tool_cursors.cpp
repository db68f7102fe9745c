// The painter's three cursors, drawn as text art: the join tool's, the selection strip's and the column
// tool's. They are resources of the painter's module, so that every sheet loads the same handles.
#include "painters/sql/sheet/painter.h"

#include "platform/gdi/bitmap.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"

namespace kv {
namespace {

// Cross hairs over a small link of two rings: a join is drawn from one column row to another.
constexpr std::string_view join_art = R"(
.......w.........
......w#w........
......w#w........
......w#w........
......w#w........
......w#w........
wwwwwww#wwwwwww..
#######.#######..
wwwwwww#wwwwwww..
......w#w........
......w#w..wwwww.
......w#w.w##w##w
......w#w.w#ww#ww
.......w..w##w##w
...........wwwww.
)";

// Two arrows apart: a box of the strip is dragged left or right along it.
constexpr std::string_view strip_art = R"(
.....ww.....ww.....
....w#w.....w#w....
...w##wwwwwww##w...
..w#############w..
.w###############w.
..w#############w..
...w##wwwwwww##w...
....w#w.....w#w....
.....ww.....ww.....
)";

// An arrow pointing up at a column row, over a small ticked row.
constexpr std::string_view column_art = R"(
....w....
...w#w...
..w###w..
.w#####w.
w#######w
wwww#wwww
...w#w...
...w#w...
...w#w...
wwwwwwwww
w#######w
w#wwwww#w
w#######w
wwwwwwwww
)";

} // namespace

void pdv_add_cursors(HINSTANCE module)
{
    add_resource(module, pdv_cursor_join, IconResource{join_art, {7, 7}});
    add_resource(module, pdv_cursor_strip, IconResource{strip_art, {9, 4}});
    add_resource(module, pdv_cursor_column, IconResource{column_art, {4, 0}});
}

HCURSOR pdv_cursor(PdvCursor id)
{
    return LoadCursor(pdv_module(), id);
}

} // namespace kv
