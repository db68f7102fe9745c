// The script lexer: the longest match wins, and scanning goes on after every lexical error.
#include "compiler/lexer.h"

#include "compiler/keywords.h"

#include <charconv>
#include <limits>

namespace kv {

namespace {

// Turns script text into tokens, and queues a value for those that carry one. next_token calls
// scan until it yields a token; scan looks at the first character and hands over to the scanner
// for that form, and an empty result means that something was skipped or rejected. Errors go to
// the client, and a substitute value is queued where a constant is out of range, so tokens and
// values stay in step. The flags on line content and line end, kept from call to call, decide when
// a CR is due.
constexpr std::uint32_t max_integer = std::numeric_limits<std::uint32_t>::max();
// The largest value, 4294967295, has ten digits. The test is on the length of the text, so leading
// zeros count too.
constexpr std::size_t max_integer_digits = 10;
constexpr std::size_t fraction_digits = 6;
constexpr int max_year = 3000;

// An '@' may stand inside a word but does not begin one: scan takes a leading '@' as a parameter.
bool continues_word(char c)
{
    return is_word_char(c) || c == '@';
}

// Gives 0 when the field does not begin with a number. The start must not lie beyond the end of
// the text, or substr throws.
int field_value(std::string_view text, std::size_t start, std::size_t length)
{
    std::string_view digits = text.substr(start, length);
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<int> digit_value(char c, int base)
{
    int value = 0;
    return std::from_chars(&c, &c + 1, value, base).ec == std::errc() ? std::optional(value) : std::nullopt;
}

// Visitor for the lexeme traces. It needs an overload for each alternative of CmLexeme, or
// std::visit does not compile.
struct LexemeText {
    std::string operator()(const std::string& text) const { return "String: " + text; }
    std::string operator()(std::uint32_t value) const { return fmt::format("Integer: {}", value); }
    std::string operator()(float value) const { return fmt::format("Float: {:g}", value); }
    std::string operator()(double value) const { return fmt::format("Double: {:g}", value); }
    std::string operator()(const Decimal&) const { return "Decimal: ??"; }
    std::string operator()(const ShrDateTime& value) const
    {
        return "Date-Time: " + date_time_plain_text(value, DateTimeKind::datetime);
    }
};

} // namespace

// The client is kept as a pointer, so it must outlive the lexer just as the text must.
CmLexer::CmLexer(std::string_view text, CmLexerOptions options, CmLexerClient& client, CmTrace trace)
    : reader_(text, options.head)
    , options_(options)
    , client_(&client)
    , trace_(trace)
{
}

int CmLexer::next_token()
{
    std::size_t previous_end = reader_.position();
    std::optional<CmToken> token;
    while (!token)
        token = scan();

    // The CR made at the end of the text has no characters of its own, so a newline is put in for
    // it.
    raw_token_ = *token == CmToken::CR ? "\n" : matched();
    // Blanks, comments and continuations move the start of the token past the previous end, so any
    // of them makes this false.
    token_was_joined_ = token_start_ == previous_end;
    // Set after the scan, so it bears on the next word: after TYPE or a backquote, a name may take
    // in dashes before it is known as a type.
    type_name_expected_ = *token == CmToken::TYPE || *token == CmToken::BACKQUOTE;
    bool is_string = *token == CmToken::STRING_TOKEN || *token == CmToken::SQ_STRING_TOKEN;
    if (!is_string && raw_token_.size() >= max_token_length)
        return token_too_long;
    // The end of the text leaves the flags alone, so a further call gives END_OF_TEXT again.
    if (*token != CmToken::END_OF_TEXT) {
        line_has_ended_ = *token == CmToken::CR;
        line_has_content_ = !line_has_ended_;
        trace_token(*token);
    }
    return static_cast<int>(*token);
}

std::optional<CmToken> CmLexer::scan()
{
    reader_.skip_while(is_skipped_char);
    char c = reader_.begin_token();
    token_start_ = reader_.position();
    if (c == '\0')
        return scan_end_of_text();
    if (c == '\n')
        return scan_line_end();
    if (reader_.at_number())
        return scan_number();
    if (is_word_char(c))
        return scan_word();
    if (c == '@')
        return scan_parameter();
    if (c == '"' || c == '\'')
        return scan_string();
    return scan_punctuation();
}

// The first call closes an open line with a CR; next_token then marks the line as ended, and the
// next call gives END_OF_TEXT. The text "x" thus gives IDENTIFIER, CR, END_OF_TEXT.
CmToken CmLexer::scan_end_of_text()
{
    return line_has_ended_ ? CmToken::END_OF_TEXT : CmToken::CR;
}

std::optional<CmToken> CmLexer::scan_line_end()
{
    reader_.get();
    // Set here because a blank line gives no token from which next_token could set it.
    line_has_ended_ = true;
    return line_has_content_ ? std::optional(CmToken::CR) : std::nullopt;
}

std::optional<CmToken> CmLexer::scan_punctuation()
{
    // Comments are tried before the operators, since "/" would otherwise match their first
    // character.
    if (reader_.take("//")) {
        reader_.skip_rest_of_line();
        return std::nullopt;
    }
    // The line is noted before the comment is skipped, so that the message can name where it
    // opened and not where the text ran out.
    if (int first_line = line(); reader_.take("/*")) {
        if (!reader_.skip_block_comment())
            report(CmMessage::UnclosedComment, std::to_string(first_line));
        return std::nullopt;
    }
    for (const CmSpelling& spelling : cm_operators()) {
        if (spelling.text.front() == reader_.peek() && reader_.take(spelling.text))
            return spelling.token;
    }

    std::string symbol(1, reader_.get());
    if (symbol == "&" && reader_.skip_continuation())
        return std::nullopt;
    trace_.print(trace_tokens, "Token = Illegal symbol - {}\n", symbol);
    report(CmMessage::IllegalSymbol, symbol);
    // An illegal symbol gives no token, yet it counts as content, so its line still ends in a CR.
    line_has_content_ = true;
    line_has_ended_ = false;
    return std::nullopt;
}

CmToken CmLexer::scan_word()
{
    reader_.skip_while(continues_word);
    if (reader_.peek() == '-')
        extend_to_dashed_name();
    std::string word = AnsiLower(matched());
    // A '!' right after the word makes it an enumerated value even if it is a keyword: "open!"
    // gives ENUM_TOKEN with the value "open", not OPEN. Keywords queue no value.
    bool is_enumerated = reader_.take("!");
    if (auto keyword = cm_lookup_keyword(word); keyword && !is_enumerated)
        return *keyword;
    push_lexeme(std::move(word));
    return is_enumerated ? CmToken::ENUM_TOKEN : CmToken::IDENTIFIER;
}

// A menu's separators are types named like "m_-". Such a name is taken whole where it is declared
// and wherever it is used afterwards, which leaves "i--" and "a-b" their meaning in the same object.
void CmLexer::extend_to_dashed_name()
{
    // Looks ahead on a copy, so the reader stays at the dash unless the longer name is accepted.
    SourceReader longer = reader_;
    longer.skip_while([](char c) { return continues_word(c) || c == '-'; });
    if (options_.dash_identifiers || type_name_expected_
        || client_->is_type_name(AnsiLower(longer.text_from(token_start_))))
        reader_ = longer;
}

CmToken CmLexer::scan_parameter()
{
    reader_.get();
    reader_.skip_while(is_parameter_char);
    // The value keeps its leading '@'.
    push_lexeme(AnsiLower(matched()));
    return CmToken::DBPARM;
}

CmToken CmLexer::scan_number()
{
    switch (reader_.take_number()) {
    case NumberForm::Time:
        push_lexeme(time_value(matched()));
        return CmToken::TIME_TOKEN;
    case NumberForm::Date:
        push_lexeme(date_value(matched()));
        return CmToken::DATE_TOKEN;
    case NumberForm::Integer:
        push_lexeme(integer_value(matched()));
        return CmToken::INT_TOKEN;
    case NumberForm::Decimal:
        push_lexeme(decimal_value(matched()));
        return CmToken::DECIMAL_TOKEN;
    case NumberForm::Real:
        break;
    }
    return push_real(matched());
}

// Beyond the range the largest integer stands in, so the caller still has a value to queue:
// 4294967296 is reported and becomes 4294967295.
std::uint32_t CmLexer::integer_value(std::string_view text)
{
    std::uint32_t value = 0;
    if (text.size() <= max_integer_digits
        && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
        return value;
    report(CmMessage::IntegerOutOfRange, std::to_string(max_integer));
    return max_integer;
}

Decimal CmLexer::decimal_value(std::string_view text)
{
    std::optional<Decimal> value = DEC_FROM_STRING(text);
    // The message gives the limit as a row of nines, as many as a decimal has digits.
    if (!value)
        report(CmMessage::IntegerOutOfRange, std::string(decimal_max_digits, '9'));
    return value.value_or(Decimal{});
}

// A constant is a real when a normalised single holds it, and a double otherwise.
CmToken CmLexer::push_real(std::string_view text)
{
    double value = 0;
    // from_chars leaves the value untouched when out of range, so the sign of the exponent tells
    // which way it went: 1e400 becomes the largest double and 1e-400 becomes 0.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = text.find('-') == std::string_view::npos ? std::numeric_limits<double>::max() : 0;
    // Only the range counts, not the precision, so 0.1 is a float. min() is the smallest
    // normalised positive value, so 0.0 becomes a double.
    if (value > std::numeric_limits<float>::max() || value < std::numeric_limits<float>::min()) {
        push_lexeme(value);
        return CmToken::DOUBLE_TOKEN;
    }
    push_lexeme(static_cast<float>(value));
    return CmToken::FLOAT_TOKEN;
}

// hh:mm:ss[.ffffff]
ShrDateTime CmLexer::time_value(std::string_view text)
{
    int hour = field_value(text, 0, 2);
    int minute = field_value(text, 3, 2);
    int second = field_value(text, 6, 2);
    std::size_t point = text.find('.');
    std::string fraction(point == std::string_view::npos ? "" : text.substr(point + 1));
    if (hour > 23 || minute > 59 || second > 59 || fraction.size() > fraction_digits) {
        report(CmMessage::InvalidTime);
        return {};
    }
    // Padding on the right turns the digits into millionths: ".25" becomes "250000".
    fraction.resize(fraction_digits, '0');
    // The date part is that of every time the run makes, 1 January 1900, so that a format with a date shows it.
    return SHR_DATETIME_MAKE(
        ShrDateTime::base_year, 1, 1, hour, minute, second, field_value(fraction, 0, fraction_digits));
}

// yyyy-mm-dd. February has 29 days in every year.
ShrDateTime CmLexer::date_value(std::string_view text)
{
    static constexpr int days_of_month[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = field_value(text, 0, 4);
    int month = field_value(text, 5, 2);
    int day = field_value(text, 8, 2);
    // The month is checked before it serves as an index. 2023-02-29 passes, 2023-04-31 does not,
    // and the year 3000 is still allowed.
    if (year > max_year || month < 1 || month > std::ssize(days_of_month) || day < 1
        || day > days_of_month[month - 1]) {
        report(CmMessage::InvalidDate);
        return {};
    }
    return SHR_DATETIME_MAKE(year, month, day, 0, 0, 0, 0);
}

CmToken CmLexer::scan_string()
{
    const char quote = reader_.get();
    std::string value;
    bool was_cut = false;
    while (!reader_.take({&quote, 1})) {
        // A string may not run over a line end unless continued. The newline is left unread so
        // that the line still gives its CR, and the text read so far is kept as the value.
        if (reader_.peek() == '\0' || reader_.peek() == '\n') {
            report(CmMessage::UnclosedString);
            break;
        }
        std::optional<char> c = reader_.get();
        // The escape takes the character after '~' itself, so an escaped quote never reaches the
        // test that closes the string.
        if (c == '~')
            c = scan_escape();
        else if (c == '&' && reader_.skip_string_continuation())
            continue;
        // A bad escape adds nothing. After a cut the rest is still read up to the closing quote,
        // but dropped, so the message comes once.
        if (!c || was_cut)
            continue;
        // A string of exactly 1024 characters is whole; the next character causes the cut.
        was_cut = !options_.long_strings && value.size() == max_string_length;
        if (was_cut)
            report(CmMessage::StringTooLong);
        else
            value += *c;
    }
    // ~000 ends the text, as a zero does in every string.
    push_lexeme(value.substr(0, value.find('\0')));
    return quote == '"' ? CmToken::STRING_TOKEN : CmToken::SQ_STRING_TOKEN;
}

// The forms ~065, ~h41 and ~o101 all give 'A'.
std::optional<char> CmLexer::scan_escape()
{
    if (is_digit(reader_.peek()))
        return scan_character_code(10, 3, CmMessage::BadDecimalEscape);
    switch (char c = reader_.get()) {
    case '\0':
        return std::nullopt;
    case 'h':
        return scan_character_code(16, 2, CmMessage::BadHexEscape);
    case 'o':
        return scan_character_code(8, 3, CmMessage::BadOctalEscape);
    default:
        static constexpr std::string_view letters = "ntvrfb";
        static constexpr std::string_view controls = "\n\t\v\r\f\b";
        // The two strings run in parallel, so their order must agree: 't' at index 1 gives the tab
        // at index 1. Any other character stands for itself.
        std::size_t index = letters.find(c);
        return index == std::string_view::npos ? c : controls[index];
    }
}

// Needs exactly the given number of digits and a code of at most 255. ~256 is rejected for its
// value, and ~h4 before a closing quote for its length; the character that is not a digit stays
// unread.
std::optional<char> CmLexer::scan_character_code(int base, int digits, CmMessage when_invalid)
{
    int code = 0;
    for (; digits > 0; --digits) {
        std::optional<int> digit = digit_value(reader_.peek(), base);
        if (!digit)
            break;
        reader_.get();
        code = code * base + *digit;
    }
    if (digits == 0 && code <= std::numeric_limits<unsigned char>::max())
        return static_cast<char>(code);
    report(when_invalid);
    return std::nullopt;
}

void CmLexer::push_lexeme(CmLexeme lexeme)
{
    // Tested first so that the text is not built when the trace is off.
    if (trace_.is_on(trace_lexemes))
        trace_.print(trace_lexemes, "Set Lex {}\n", std::visit(LexemeText(), lexeme));
    lexemes_.push_back(std::move(lexeme));
}

// The queue must not be empty; take() checks that before it calls.
CmLexeme CmLexer::pop_lexeme()
{
    CmLexeme lexeme = std::move(lexemes_.front());
    lexemes_.pop_front();
    if (trace_.is_on(trace_lexemes))
        trace_.print(trace_lexemes, "Get Lex {}\n", std::visit(LexemeText(), lexeme));
    return lexeme;
}

void CmLexer::trace_token(CmToken token) const
{
    if (!trace_.is_on(trace_tokens))
        return;
    using enum CmToken;
    std::string text(gr_token_name(script_grammar, static_cast<int>(token)));
    // The value at the back of the queue is the one that scan has just pushed for this token, so
    // the trace must run before the parser can take it.
    if (token == IDENTIFIER)
        text = fmt::format("IDENT = \"{}\"", std::get<std::string>(lexemes_.back()));
    else if (token == STRING_TOKEN || token == SQ_STRING_TOKEN)
        text = fmt::format("{}STRING = {}", token == STRING_TOKEN ? "" : "SQ_", std::get<std::string>(lexemes_.back()));
    else if (token == DECIMAL_TOKEN)
        text += " = ??";
    else if (token >= INT_TOKEN && token <= DBPARM)
        text += fmt::format(" = {}", raw_token_);
    trace_.print(trace_tokens, "Token = {}\n", text);
}

} // namespace kv
