// The pictures that stand for the painter's arranging commands, line styles and fill patterns in its menus. The
// sheet makes each once and destroys them with its window (DavMenuBitmaps); a menu only borrows them.
#pragma once

#include "platform/types.h"

#include <map>

namespace kv {

class DavMenuBitmaps {
public:
    DavMenuBitmaps() = default;
    DavMenuBitmaps(const DavMenuBitmaps&) = delete;
    DavMenuBitmaps& operator=(const DavMenuBitmaps&) = delete;
    ~DavMenuBitmaps();

    // Commands 3076 to 3085: what the command does to three boxes, of which the black one is the first selected.
    HBITMAP arrange(int command);
    // Commands 3041 to 3054: a line drawn with the item's pen.
    HBITMAP line(int command);
    // Commands 3055 to 3061: a framed bar, plain for 3055 and else hatched.
    HBITMAP pattern(int command);

private:
    std::map<int, HBITMAP> made_;
};

// The Edit menu's Align, Space and Size submenus show pictures, with separators between the Align items.
void dav_picture_arrange_items(HMENU menu, DavMenuBitmaps& bitmaps);

} // namespace kv
