// The script lexer. It hands tokens to the parse engine, and their values, in the same order, to
// the semantic actions through a queue. Names are folded to lower case.
//
// A line gives a CR token only when it held something, and the last line always ends in one.
#pragma once

#include "compiler/messages.h"
#include "compiler/source_reader.h"
#include "compiler/trace.h"
#include "decimal/decimal.h"
#include "shared/date_time.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>

namespace kv {

enum class CmToken;

using CmLexeme = std::variant<std::string, std::uint32_t, float, double, Decimal, ShrDateTime>;

// What the lexer asks of the compile that it serves.
class CmLexerClient {
public:
    virtual void lexical_error(CmMessage message, std::string argument) = 0;
    virtual bool is_type_name(std::string_view name) const = 0;

protected:
    ~CmLexerClient() = default;
};

struct CmLexerOptions {
    bool dash_identifiers = false; // '-' may continue any name, not only that of a type
    bool long_strings = false;     // string constants are not cut
    SourceReader::Head head = SourceReader::Head::OwnLine;
};

class CmLexer {
public:
    static constexpr int token_too_long = -1;
    static constexpr std::size_t max_string_length = 1024;

    CmLexer() = default;
    // The text must outlive the lexer.
    CmLexer(std::string_view text, CmLexerOptions options, CmLexerClient& client, CmTrace trace);

    // The id of a CmToken, or token_too_long.
    int next_token();

    int line() const { return reader_.line(); }
    int lines_joined() const { return reader_.lines_joined(); }
    // The last token as it was written.
    std::string_view raw_token() const { return raw_token_; }
    // Whether nothing at all stood between the last token and the one before it.
    bool token_was_joined() const { return token_was_joined_; }
    void skip_rest_of_line() { reader_.skip_rest_of_line(); }

    // The oldest value not yet taken; an empty value when there is none.
    template <typename Value>
    Value take()
    {
        if (lexemes_.empty())
            return {};
        CmLexeme lexeme = pop_lexeme();
        Value* value = std::get_if<Value>(&lexeme);
        return value ? std::move(*value) : Value{};
    }
    void clear_lexemes() { lexemes_.clear(); }

private:
    std::optional<CmToken> scan();
    std::optional<CmToken> scan_line_end();
    std::optional<CmToken> scan_punctuation();
    CmToken scan_end_of_text();
    CmToken scan_word();
    void extend_to_dashed_name();
    CmToken scan_parameter();
    CmToken scan_number();
    CmToken scan_string();
    std::optional<char> scan_escape();
    std::optional<char> scan_character_code(int base, int digits, CmMessage when_invalid);

    std::uint32_t integer_value(std::string_view text);
    Decimal decimal_value(std::string_view text);
    CmToken push_real(std::string_view text);
    ShrDateTime time_value(std::string_view text);
    ShrDateTime date_value(std::string_view text);

    std::string_view matched() const { return reader_.text_from(token_start_); }
    void report(CmMessage message, std::string argument = {}) { client_->lexical_error(message, std::move(argument)); }
    void push_lexeme(CmLexeme lexeme);
    CmLexeme pop_lexeme();
    void trace_token(CmToken token) const;

    SourceReader reader_;
    CmLexerOptions options_;
    CmLexerClient* client_ = nullptr;
    CmTrace trace_;
    std::deque<CmLexeme> lexemes_;
    std::string_view raw_token_;
    std::size_t token_start_ = 0;
    bool token_was_joined_ = false;
    bool type_name_expected_ = false;
    bool line_has_content_ = false;
    bool line_has_ended_ = false;
};

} // namespace kv
