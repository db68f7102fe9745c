// Builds statements for a session's syntax_list. In the display layout every line fills a slot of 120
// characters, padded with blanks, and continuation lines are indented; the layout adds nothing but
// blanks between the pieces that were written.
#pragma once

#include "dbi/session.h"

namespace kv {

enum class OdbLayout : std::uint8_t { Plain, Display };

class OdbSyntaxWriter {
public:
    OdbSyntaxWriter(DbiSession& session, OdbLayout layout);

    void write(std::string_view piece) { text_ += piece; }
    void line_break();
    void write_line(std::string_view piece);

    const std::string& text() const { return text_; }
    // Starts the statement with text that an earlier one began with.
    void resume(std::string text);

    // Ends the statement and returns it; the next one starts empty.
    std::string finish();
    // Ends the statement, appends it to syntax_list and answers the widest line so far.
    void commit();

private:
    void end_line();

    DbiSession& session_;
    OdbLayout layout_;
    std::string text_;
    std::size_t line_start_ = 0;
};

} // namespace kv
