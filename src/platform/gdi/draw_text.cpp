// DrawText: prefixes, line breaks, word wrap and alignment in a rectangle. Lines break only at
// blanks, so a word wider than the rectangle stands alone and sticks out.
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

constexpr std::size_t nowhere = std::string_view::npos;

// The text as shown, without its markers. The index counts in this text and not in the marked one.
struct Label {
    std::string text;
    std::size_t underlined = nowhere;
};

// "Save && E&xit" becomes "Save & Exit" with index 8, the x. If several characters are marked, the
// last one wins.
Label parse_prefixes(std::string_view marked)
{
    Label label;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '&') {
            // A lone marker at the very end has nothing to underline and is dropped.
            if (++i == marked.size())
                break;
            if (marked[i] != '&')
                label.underlined = label.text.size();
        }
        label.text += marked[i];
    }
    return label;
}

// Breaks the text into lines once, on construction; measuring and drawing then work from the same
// lines. The lines are views into the label's text, so the label must live unchanged as long as
// they do.
class TextBlock {
public:
    TextBlock(HDC dc, std::string_view text, int width, unsigned format)
        : dc_(dc)
        , format_(format)
        , label_(format & DT_NOPREFIX ? Label{std::string(text)} : parse_prefixes(text))
        , metrics_(GetTextMetrics(dc))
    {
        std::string_view rest = label_.text;
        if (format & DT_SINGLELINE) {
            lines_.push_back(rest);
            return;
        }
        // Runs at least once, so an empty text still counts as one line high.
        do {
            const std::string_view paragraph = rest.substr(0, rest.find_first_of("\r\n"));
            add_paragraph(paragraph, width);
            rest.remove_prefix(paragraph.size());
            // A carriage return with its line feed is one break, and either alone is one too. A
            // break at the very end adds no line: "a\n" gives one, "a\n\nb" three.
            rest.remove_prefix(rest.starts_with("\r\n") ? 2 : std::min<std::size_t>(1, rest.size()));
        } while (!rest.empty());
    }

    // A copy's lines would still point into the text of the first block.
    TextBlock(const TextBlock&) = delete;

    int height() const { return static_cast<int>(lines_.size()) * line_height(); }

    int width() const
    {
        int widest = 0;
        for (std::string_view line : lines_)
            widest = std::max(widest, width_of(line));
        return widest;
    }

    // `down` is 1 where y grows downward, and -1 where it grows upward.
    void draw(const RECT& rect, int down) const
    {
        // Room left over, positive when the text fits in either direction of y. A height of 40
        // with a line of 16 leaves 24: centred text moves 12, bottom text 24.
        const int spare = down * rect.height() - height();
        int y = rect.top;
        if ((format_ & DT_SINGLELINE) && (format_ & (DT_VCENTER | DT_BOTTOM)))
            y += down * (format_ & DT_VCENTER ? spare / 2 : spare);
        for (std::string_view line : lines_) {
            draw_line(line, {left_of(line, rect), y}, down);
            y += down * line_height();
        }
    }

private:
    int line_height() const
    {
        return metrics_.tmHeight + (format_ & DT_EXTERNALLEADING ? metrics_.tmExternalLeading : 0);
    }

    int width_of(std::string_view text) const
    {
        return format_ & DT_EXPANDTABS ? GetTabbedTextExtent(dc_, text).cx : GetTextExtent(dc_, text).cx;
    }

    void add_paragraph(std::string_view rest, int width)
    {
        do {
            const std::string_view line = format_ & DT_WORDBREAK ? words_that_fit(rest, width) : rest;
            lines_.push_back(line);
            // Blanks at the break are dropped, so the next line starts with a word.
            rest = trim_left(rest.substr(line.size()), " ");
        } while (!rest.empty());
    }

    std::string_view words_that_fit(std::string_view text, int width) const
    {
        // Skips blanks first and then runs to the next blank or the end, so calling it from the
        // end of one word finds the end of the next.
        const auto end_of_word = [&](std::size_t from) {
            return std::min(text.find(' ', text.find_first_not_of(' ', from)), text.size());
        };
        // The first word is taken without measuring. That lets a wide word stick out, and it also
        // makes each pass consume something, without which add_paragraph would never finish.
        std::size_t end = end_of_word(0);
        while (end < text.size() && width_of(text.substr(0, end_of_word(end))) <= width)
            end = end_of_word(end);
        return text.substr(0, end);
    }

    int left_of(std::string_view line, const RECT& rect) const
    {
        // Centring wins if both flags are set. A line wider than the rectangle sticks out on both
        // sides.
        if (format_ & DT_CENTER)
            return rect.left + (rect.width() - width_of(line)) / 2;
        return format_ & DT_RIGHT ? rect.right - width_of(line) : rect.left;
    }

    void draw_line(std::string_view line, POINT at, int down) const
    {
        if (format_ & DT_EXPANDTABS)
            TabbedTextOut(dc_, at.x, at.y, line, {}, at.x);
        else
            TextOut(dc_, at.x, at.y, line);

        // From an offset in the whole label to one in this line. If the character lies in an
        // earlier line the unsigned subtraction wraps to a huge number, so one comparison rejects
        // both sides.
        const std::size_t index = label_.underlined - static_cast<std::size_t>(line.data() - label_.text.data());
        if (label_.underlined == nowhere || index >= line.size())
            return;
        // One unit for each 20 of text height, but at least one: 16 gives 1, 40 gives 2.
        const int thickness = std::max(1, metrics_.tmHeight / 20);
        const int top = at.y + down * (metrics_.tmAscent + thickness);
        // Measuring the text up to and through the character places the line exactly under it.
        const RECT underline{at.x + width_of(line.substr(0, index)), top, at.x + width_of(line.substr(0, index + 1)),
            top + down * thickness};
        fill_color(dc_, underline, GetTextColor(dc_));
    }

    HDC dc_;
    unsigned format_;
    Label label_;
    TEXTMETRIC metrics_;
    std::vector<std::string_view> lines_;
};

} // namespace

int DrawText(HDC dc, std::string_view text, RECT& rect, unsigned format)
{
    const DeviceContext* context = find_dc(dc);
    if (!context)
        return 0;
    const int down = context->state.mapping.y.direction();
    const TextBlock block(dc, text, rect.width(), format);
    // Only measures. The rectangle follows the direction of y, so its height may be negative,
    // while the returned height is not.
    if (format & DT_CALCRECT) {
        rect = RECT::at(rect.origin(), {block.width(), down * block.height()});
        return block.height();
    }

    // Must come before the alignment and the clip are changed, since it is what puts both back on
    // return.
    const SavedDC saved(dc);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // An empty clip skips the drawing, but the height is still returned.
    if ((format & DT_NOCLIP) || IntersectClipRect(dc, rect) != NULLREGION)
        block.draw(rect, down);
    return block.height();
}

int DrawText(HDC dc, std::string_view text, const RECT& rect, unsigned format)
{
    // With DT_CALCRECT the measured rectangle is lost with this copy, and only the height comes
    // back.
    RECT copy = rect;
    return DrawText(dc, text, copy, format);
}

std::string without_prefix(std::string_view label)
{
    return parse_prefixes(label).text;
}

} // namespace kv
