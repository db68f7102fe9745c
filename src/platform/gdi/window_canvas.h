// How the window layer lends a window's pixels to a device context.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

#include <memory>

namespace kv {

struct DrawTarget {
    std::shared_ptr<Surface> surface; // none: drawing goes nowhere
    POINT origin;                     // of the DC, on the surface
    Region visible;                   // on the surface: all that the DC may change
};

class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;

    // Asked before every operation, since the window may have moved, been covered or gone while the
    // DC was held. Keep the answer, and work it out again only after such a change.
    virtual const DrawTarget& target() = 0;
    // These pixels of the surface have changed.
    virtual void damage(const RECT& area) = 0;
    // Pixels are about to be read, from anywhere on the surface.
    virtual void before_reading() {}
};

// With no canvas, a DC that measures like the screen and draws nowhere. DeleteDC ends it.
HDC create_window_dc(std::shared_ptr<WindowCanvas> canvas);
// For a window that keeps its DC, with all that is selected into it, between uses.
void set_dc_canvas(HDC dc, std::shared_ptr<WindowCanvas> canvas);

// What GetDeviceCaps reports for the screen; 1024 by 768 until the display says otherwise.
void set_screen_size(SIZE size);

} // namespace kv
