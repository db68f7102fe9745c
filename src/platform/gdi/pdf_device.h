// The device that draws a PDF document in memory. Outside a document it only measures.
#pragma once

#include "platform/gdi/cairo_support.h"
#include "platform/gdi/page_layout.h"

namespace kv {

class PdfDevice : public Device {
public:
    explicit PdfDevice(const DEVMODE& mode);

    const PageLayout& layout() const { return layout_; }
    bool has_document() const { return document_ != nullptr; }
    void begin_document(std::string_view title);
    bool end_page();
    // Whether anything has been drawn on the page since the last one ended.
    bool page_has_marks() const { return document_ && document_->page_begun; }
    // The file's bytes, which are empty if it has no page. None if the document could not be made.
    std::optional<std::string> end_document();
    void drop_document() { document_.reset(); }

    DeviceMetrics metrics() const override;
    Region visible(const Clip& clip) override;
    void fill(const Clip& clip, const Region& area, const Paint& paint, RasterOp op) override;
    void draw(const Clip& clip, const Shape& shape, const Stroke& stroke, const std::optional<Paint>& paint,
        RasterOp op) override;
    void draw_text(const Clip& clip, const GlyphRun& run) override;
    void put_image(const Clip& clip, const Image& image, const Paint& paint, RasterOp op) override;
    void blend_image(const Clip& clip, const Image& image) override;

private:
    struct Document {
        std::string bytes; // outlives the surface, which writes to it as it closes
        CairoSurface surface;
        int finished_pages = 0;
        bool page_begun = false;
        bool failed = false;
    };

    void begin_page();
    template <typename Drawing>
    void draw_on_page(const Clip& clip, Drawing drawing);
    void use_paint(cairo_t* cairo, const Paint& paint, RasterOp op) const;
    void use_picture(cairo_t* cairo, Surface picture) const;
    void paint_picture(cairo_t* cairo, Surface picture, const RECT& place) const;
    Pixel ink(Pixel color) const;

    PageLayout layout_;
    bool monochrome_;
    std::unique_ptr<Document> document_;
};

} // namespace kv
