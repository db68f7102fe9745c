// The records behind the handles of DCs and of the objects that are selected into them.
#pragma once

#include "platform/gdi/mapping.h"
#include "platform/gdi/raster_device.h"
#include "platform/gdi/scaled_font.h"
#include "platform/kernel/handle_table.h"

namespace kv {

struct Pen {
    LOGPEN description;
    bool stock = false;
};

struct Brush {
    LOGBRUSH description;
    std::optional<Bitmap> pattern;
    bool stock = false;
};

struct Font {
    LOGFONT description;
    const Typeface* typeface = nullptr; // found when first needed
    bool stock = false;                 // sized in screen pixels, whatever the mapping
};

struct ObjectTables {
    HandleTable<HPEN, Pen> pens;
    HandleTable<HBRUSH, Brush> brushes;
    HandleTable<HFONT, Font> fonts;
    HandleTable<HBITMAP, Bitmap> bitmaps;
};

ObjectTables& object_tables();
// The one monochrome pixel that a new memory DC holds.
HBITMAP stock_bitmap();

template <typename HandleType, typename T>
struct Selection {
    HandleType handle;
    std::shared_ptr<T> object;

    T* operator->() const { return object.get(); }
};

// All that SaveDC saves.
struct DcState {
    Selection<HPEN, Pen> pen;
    Selection<HBRUSH, Brush> brush;
    Selection<HFONT, Font> font;
    Selection<HBITMAP, Bitmap> bitmap;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF background_color = RGB(255, 255, 255);
    int background_mode = OPAQUE;
    int draw_mode = R2_COPYPEN;
    int fill_mode = ALTERNATE;
    int stretch_mode = BLACKONWHITE;
    unsigned text_align = TA_LEFT | TA_TOP;
    int character_extra = 0;
    POINT brush_origin;
    POINT position;
    Mapping mapping;
    Clip clip;
};

struct DeviceContext {
    std::unique_ptr<Device> device;
    DcState state;
    std::vector<DcState> saved;

    // Null for a device of another kind.
    template <typename Kind>
    Kind* device_as() const
    {
        return dynamic_cast<Kind*>(device.get());
    }

    RECT device_rect(const RECT& logical) const { return normalized(state.mapping.to_device(logical)); }
    // None for the null brush.
    std::optional<Paint> paint_of(const Brush& brush) const;
    Stroke stroke() const;
    std::shared_ptr<const ScaledFont> scaled_font() const;
};

HDC create_dc(std::unique_ptr<Device> device);
DeviceContext* find_dc(HDC dc);

} // namespace kv
