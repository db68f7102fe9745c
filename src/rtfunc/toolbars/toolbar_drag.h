// Dragging a group to another side or into a floating window. An inverted outline follows the mouse
// in the shape that the group would take there. Points are in the frame's client area.
#pragma once

#include "rtfunc/toolbars/toolbar.h"

namespace kv {

class FnToolbarDrag {
public:
    FnToolbarDrag(FnToolbar& toolbar, FnToolGroupRef group, POINT point);

    void move(POINT point);
    // Ends the drag. This may destroy the group's window.
    void drop(POINT point);

private:
    std::optional<FnToolAlignment> zone_at(POINT point) const;
    SIZE outline_size(FnToolAlignment zone) const;
    void invert_outline() const;

    FnToolbar& toolbar_;
    FnToolGroupRef group_;
    FnToolAlignment zone_;
    RECT outline_;
    POINT start_;
    POINT point_;
};

} // namespace kv
