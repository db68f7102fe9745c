// Measuring, placing and drawing the texts of a graph, which may have tilde escapes, several lines
// and any angle. One object serves one build on one DC, and makes each font once.
#pragma once

#include "bgraph/model/text_style.h"
#include "platform/gdi/scoped.h"

#include <array>
#include <list>
#include <vector>

namespace kv {

enum class BgrVerticalAlignment { top, bottom, baseline };

// Which point of a text its anchor is, before the text is turned.
struct BgrTextAlignment {
    BgrAlignment horizontal = BgrAlignment::left;
    BgrVerticalAlignment vertical = BgrVerticalAlignment::top;
};

struct BgrText {
    FormattedText content;
    const BgrTextStyle* style = nullptr; // the graph's
    POINT anchor;
    BgrTextAlignment alignment;
    // Its lines are cut to the room in this, unless it has no width or there is an outline to clip to.
    RECT box;
    std::vector<POINT> outline;
};

class BgrTypesetter {
public:
    explicit BgrTypesetter(HDC dc)
        : dc_(dc)
    {
    }

    // Of the text unturned, and of the upright rectangle around it as it is drawn. Zero when empty.
    SIZE measure(std::string_view text, const BgrTextStyle& style);
    SIZE extent(std::string_view text, const BgrTextStyle& style);
    // The anchor, at the text's top, that centres it in the box's height and aligns it as its style says.
    POINT anchor_in(const RECT& box, std::string_view text, const BgrTextStyle& style);
    void draw(const BgrText& text);

private:
    struct Font {
        LOGFONT description;
        Owned<HFONT> handle;
        std::array<int, 256> widths{};
        int line_height = 0;

        int width_of(char character) const;
        std::string cut(std::string_view line, int length) const;
    };

    const Font& font_for(const BgrTextStyle& style);

    HDC dc_;
    std::list<Font> fonts_;
};

unsigned bgr_text_align_flags(BgrTextAlignment alignment);

} // namespace kv
