/*
 * Splits a text of SQL into statements at the terminator, in one pass by a scanner that lives for
 * a single call. Each step consumes at least one character, adding to the current statement or
 * closing it, and keeps the line number for the results. Quoted text and comments are taken first,
 * so a terminator inside them doesn't split. Scanning stops at the first problem, and the
 * statements found until then are still returned.
 */
#include "painters/script/sql_statements.h"

namespace kv {
namespace {

bool is_line_end(char c)
{
    return c == '\r' || c == '\n';
}

class SqlScanner {
public:
    SqlScanner(std::string_view text, const PsSqlOptions& options)
        : text_(text)
        , options_(options)
    {
    }

    PsSqlScan scan()
    {
        while (at_ < text_.size() && result_.problem == PsSqlProblem::none)
            step();
        // Text after the last terminator is a problem only if it held something like a word;
        // trailing blanks, digits or comments are dropped silently.
        if (result_.problem == PsSqlProblem::none && pending_) {
            result_.problem = PsSqlProblem::missing_terminator;
            result_.problem_line = line_;
        }
        return std::move(result_);
    }

private:
    bool starts(std::string_view what) const { return text_.substr(at_).starts_with(what); }

    void step()
    {
        const char c = text_[at_];
        if (quoted_) {
            if (c == '\n')
                ++line_;
            // A doubled quote inside a string closes it and opens it again at once, so 'it''s'
            // passes through whole.
            if (c == '\'')
                quoted_ = false;
            statement_ += c;
            ++at_;
            return;
        }
        if (is_line_end(c))
            return line_end(c);
        if (options_.strip_comments && starts("/*"))
            return block_comment();
        if (options_.strip_comments && starts("//"))
            return line_comment(true);
        if (starts("--"))
            return line_comment(options_.strip_comments);
        ++at_;
        if (c == options_.terminator)
            return end_statement();
        if (c == '\'')
            quoted_ = true;
        // True for letters, but also for a few signs such as the underscore and for bytes above
        // ASCII. Blanks, digits, quotes and most punctuation don't count.
        if (static_cast<unsigned char>(c) >= 'A')
            pending_ = true;
        statement_ += c;
    }

    void line_end(char c)
    {
        if (c == '\n')
            ++line_;
        statement_ += options_.keep_line_ends || keep_next_line_end_ ? c : ' ';
        // Cleared only at the line feed, so both characters of a CR LF pair are kept.
        if (c == '\n')
            keep_next_line_end_ = false;
        ++at_;
    }

    void block_comment()
    {
        const std::size_t end = text_.find("*/", at_ + 2);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end + 2;
        for (; at_ < stop; ++at_) {
            if (text_[at_] == '\n')
                ++line_;
            // One blank per character, line ends included, even when line ends are otherwise kept.
            statement_ += ' ';
        }
        if (end == std::string_view::npos) {
            result_.problem = PsSqlProblem::open_comment;
            result_.problem_line = line_;
        }
    }

    void line_comment(bool strip)
    {
        for (; at_ < text_.size() && !is_line_end(text_[at_]); ++at_)
            statement_ += strip ? ' ' : text_[at_];
        // A comment left in the statement needs its line end; with a blank instead, "a -- x" and
        // the following line "b" would join, and b would become part of the comment.
        keep_next_line_end_ = !strip;
    }

    void end_statement()
    {
        // The line is that of the terminator, not of the statement's start. The terminator isn't
        // stored, and two in a row give an empty statement.
        result_.statements.push_back({std::move(statement_), line_});
        statement_.clear();
        pending_ = false;
        keep_next_line_end_ = false;
    }

    std::string_view text_;
    const PsSqlOptions& options_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool quoted_ = false;
    bool pending_ = false;
    bool keep_next_line_end_ = false;
    std::string statement_;
    PsSqlScan result_;
};

} // namespace

PsSqlScan ps_split_sql(std::string_view text, const PsSqlOptions& options)
{
    return SqlScanner(text, options).scan();
}

} // namespace kv
