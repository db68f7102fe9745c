// The line layout of generated statements, and the measure of their widest line.
#include "odbc/syntax_writer.h"

#include "platform/gdi/font.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::size_t slot_size = 120;
constexpr std::size_t continuation_indent = 7;

// The painters show a ";" after a statement, so there is room for one after every line.
int line_width(HWND window, std::string_view line)
{
    const ClientDC dc(window);
    return GetTextExtent(dc, line).cx + GetTextExtent(dc, ";").cx;
}

} // namespace

OdbSyntaxWriter::OdbSyntaxWriter(DbiSession& session, OdbLayout layout)
    : session_(session)
    , layout_(layout)
{
}

void OdbSyntaxWriter::end_line()
{
    do {
        if (session_.syntax_window) {
            const std::string_view line = std::string_view(text_).substr(line_start_, slot_size);
            session_.syntax_width = std::max(session_.syntax_width, line_width(session_.syntax_window, line));
        }
        line_start_ += slot_size;
    } while (line_start_ < text_.size());
    text_.resize(line_start_, ' ');
}

void OdbSyntaxWriter::line_break()
{
    if (layout_ == OdbLayout::Plain)
        return;
    end_line();
    text_.append(continuation_indent, ' ');
}

void OdbSyntaxWriter::write_line(std::string_view piece)
{
    write(piece);
    line_break();
}

void OdbSyntaxWriter::resume(std::string text)
{
    text_ = std::move(text);
    line_start_ = text_.size() - text_.size() % slot_size;
}

std::string OdbSyntaxWriter::finish()
{
    if (layout_ == OdbLayout::Display)
        end_line();
    line_start_ = 0;
    return std::exchange(text_, {});
}

void OdbSyntaxWriter::commit()
{
    session_.syntax_list.push_back(finish());
    session_.answer = DbiNumber{session_.syntax_width};
}

} // namespace kv
