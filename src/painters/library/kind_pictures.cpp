// Each kind's stock picture, recoloured for the ground it sits on. A picture is loaded and
// recoloured each time it is asked for, so callers keep the ones they draw often.
#include "painters/library/kind_pictures.h"

#include "rtfunc/toolbars/stock_pictures.h"
#include "shared/gui/bitmaps.h"

#include <string_view>

namespace kv {
namespace {

// The stock pictures are drawn on light grey, colour 7 of the 16-colour palette.
constexpr int picture_ground_index = 7;

std::string_view picture_of(PlTreeKind kind)
{
    switch (kind) {
    case PlTreeKind::open_directory:
        return "Browse!";
    case PlTreeKind::closed_directory:
        return "Custom005!";
    case PlTreeKind::open_library:
        return "Custom057!";
    case PlTreeKind::closed_library:
        return "Library!";
    case PlTreeKind::application:
        return "Application!";
    case PlTreeKind::gridform:
        return "Gridform!";
    case PlTreeKind::function:
        return "Function!";
    case PlTreeKind::menu:
        return "Menu!";
    case PlTreeKind::query:
        return "Query!";
    case PlTreeKind::structure:
        return "Structure!";
    case PlTreeKind::user_object:
        return "UserObject!";
    case PlTreeKind::window:
        return "Window!";
    case PlTreeKind::other_entry:
        break;
    }
    return "ScriptNo!";
}

} // namespace

Owned<HBITMAP> pl_kind_picture(PlTreeKind kind, int ground_system_color)
{
    Owned<HBITMAP> picture{fn_load_stock_picture(picture_of(kind))};
    if (picture)
        SHR_BITMAP_RECOLOR_SYS(picture.get(), picture_ground_index, ground_system_color);
    return picture;
}

} // namespace kv
