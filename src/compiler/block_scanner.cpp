// The lexer and the actions of grammar/block_grammar.y. The lexer knows fifteen keywords and passes
// over punctuation, but must agree with the script lexer on strings, comments and line numbers.
#include "compiler/block_scanner.h"

#include "compiler/block_grammar.h"
#include "compiler/parser.h"
#include "compiler/source_reader.h"
#include "platform/kernel/file.h"

#include <algorithm>

#include <fmt/core.h>

namespace kv {

namespace {

// Splits source text into tokens and runs the block grammar over them to get a list of blocks with
// their kind and their first and last lines. SCN_SOURCE hands one ScnScanner to the parser as both
// its token source and its action handler. An opening action stores the current line in
// first_line_, and the closing action turns that into a finished block, so one block at most is
// open at a time. When the parse fails, the same state tells which line to blame, so failure() is
// read after the parse.
struct BlockKeyword {
    std::string_view word;
    ScnToken token;
};

using enum ScnToken;

// Words are stored in lower case and compared without regard to case by scan_word; a word that is
// not listed becomes an IDENTIFIER.
constexpr BlockKeyword block_keywords[] = {{"end", END}, {"external", EXTERNAL}, {"forward", FORWARD},
    {"function", FUNCTION}, {"global", GLOBAL}, {"on", ON_EVT}, {"private", PRIVATE}, {"protected", PROTECTED},
    {"prototypes", PROTOTYPES}, {"public", PUBLIC}, {"shared", SHARED}, {"subroutine", SUBROUTINE}, {"system", SYSTEM},
    {"type", TYPE}, {"variables", VARIABLES}};

// What one grammar action does. The kind counts only when a block closes; run_action does not read
// it for an opening.
struct BlockAction {
    bool opens;
    CmBlockKind kind;
};

#define opens(kind) {true, CmBlockKind::kind}
#define closes(kind) {false, CmBlockKind::kind}
#define ACTION(action) action,
// run_action indexes this table with the parser's action number, so the rows must stay in the
// order in which the grammar numbers its actions.
constexpr BlockAction block_actions[] = {
#include "compiler/block_grammar_actions.inc"
};
#undef ACTION
#undef closes
#undef opens

class ScnScanner final : public GrClient {
public:
    ScnScanner(std::string_view text, CmTrace trace)
        : reader_(text)
        , trace_(trace)
    {
    }

    // Calls scan until it yields a token, since comments, blank lines and ignored characters yield
    // none. Returns -1 in place of a token that is too long.
    int next_token() override
    {
        std::optional<ScnToken> token;
        while (!token)
            token = scan();
        // A CR or the end of the text clears the flag, so the line feeds of blank lines after it
        // produce no further CR.
        line_has_content_ = *token != CR && *token != END_OF_TEXT;
        trace_token(*token);
        bool is_string = *token == STRING_TOKEN || *token == SQ_STRING_TOKEN;
        // Strings may have any length. Other tokens must be shorter than max_token_length, so one
        // of exactly that length is refused.
        if (is_string || matched().size() < max_token_length)
            return static_cast<int>(*token);
        long_token_line_ = reader_.line();
        return -1;
    }

    // A closing action takes first_line_ and empties it, so the grammar must run an opening action
    // before each closing one.
    bool run_action(int number) override
    {
        const BlockAction& action = block_actions[number];
        if (action.opens)
            first_line_ = reader_.line();
        else
            blocks_.push_back({action.kind, *std::exchange(first_line_, std::nullopt), reader_.line()});
        return true;
    }

    std::vector<ScnBlock> take_blocks() { return std::move(blocks_); }
    ScnFailure failure() const
    {
        // A token that is too long outranks the outline, because it is what stopped the parse even
        // when a block was open.
        if (long_token_line_)
            return {*long_token_line_, ScnFailure::Cause::TokenTooLong};
        return {first_line_.value_or(reader_.line()), ScnFailure::Cause::Outline};
    }

private:
    std::string_view matched() const { return reader_.text_from(token_start_); }

    std::optional<ScnToken> scan()
    {
        reader_.skip_while(is_skipped_char);
        char c = reader_.begin_token();
        token_start_ = reader_.position();
        // A last line without a line feed still gets its CR. next_token then clears the flag, and
        // the following call returns END_OF_TEXT.
        if (c == '\0')
            return line_has_content_ ? CR : END_OF_TEXT;
        if (reader_.at_number()) {
            reader_.take_number();
            return MISC_TOKEN;
        }
        if (is_word_char(c))
            return scan_word();
        if (reader_.take("//"))
            reader_.skip_rest_of_line();
        else if (reader_.take("/*"))
            reader_.skip_block_comment();
        else
            return scan_sign(reader_.get());
        return std::nullopt;
    }

    std::optional<ScnToken> scan_sign(char sign)
    {
        switch (sign) {
        case '\n':
            return line_has_content_ ? std::optional(CR) : std::nullopt;
        case '&':
            return reader_.skip_continuation() ? std::nullopt : std::optional(MISC_TOKEN);
        case '@':
            reader_.skip_while(is_parameter_char);
            return MISC_TOKEN;
        case '"':
        case '\'':
            skip_string(sign);
            return sign == '"' ? STRING_TOKEN : SQ_STRING_TOKEN;
        default:
            // Ignored punctuation still counts as content, so a line holding nothing else ends in
            // a CR.
            trace_.print(trace_block_tokens, "Misc Character Ignored \"{}\"\n", sign);
            line_has_content_ = true;
            return std::nullopt;
        }
    }

    ScnToken scan_word()
    {
        // A hyphen may continue a word but not start one, so "end-type" is one identifier and not
        // the keyword END.
        reader_.skip_while([](char c) { return is_word_char(c) || c == '-'; });
        if (reader_.take("!"))
            return MISC_TOKEN;
        const auto* keyword = std::ranges::find_if(
            block_keywords, [this](const BlockKeyword& entry) { return equals_ignoring_case(entry.word, matched()); });
        return keyword == std::end(block_keywords) ? IDENTIFIER : keyword->token;
    }

    // An unclosed string takes its line feed with it.
    void skip_string(char quote)
    {
        for (char c = reader_.get(); c != quote && c != '\n' && c != '\0'; c = reader_.get()) {
            // The character after a tilde is taken unseen, so the quote in "a~"b" does not end the
            // string.
            if (c == '~')
                reader_.get();
            else if (c == '&')
                reader_.skip_string_continuation();
        }
    }

    void trace_token(ScnToken token) const
    {
        if (token == END_OF_TEXT || !trace_.is_on(trace_block_tokens))
            return;
        // The "Reserved" prefix relies on the enum order: tokens that sort before CR get it.
        if (token == IDENTIFIER)
            trace_.print(trace_block_tokens, "Token = IDENT = \"{}\"\n", AnsiLower(matched()));
        else
            trace_.print(trace_block_tokens, "{}Token = {}\n", token < CR ? "Reserved " : "",
                gr_token_name(block_grammar, static_cast<int>(token)));
    }

    SourceReader reader_;
    CmTrace trace_;
    std::size_t token_start_ = 0;
    bool line_has_content_ = false;
    std::optional<int> first_line_; // of the block that is open
    std::optional<int> long_token_line_;
    std::vector<ScnBlock> blocks_;
};

} // namespace

std::optional<std::vector<ScnBlock>> SCN_SOURCE(ObTrace* trace, std::string_view text, ScnFailure* failure)
{
    ScnScanner scanner(text, CmTrace(trace));
    if (gr_parse_basic(block_grammar, scanner, CmTrace(trace)) == GrParseResult::Success)
        return scanner.take_blocks();
    if (failure)
        *failure = scanner.failure();
    return std::nullopt;
}

// The text is empty for an outline failure, so callers must be ready to have nothing to add.
std::string scn_failure_cause(const ScnFailure& failure)
{
    if (failure.cause == ScnFailure::Cause::TokenTooLong)
        return fmt::format("A word, number or symbol of {} characters or more cannot be scanned.", max_token_length);
    return {};
}

bool SCN_INIT(ObTrace* trace)
{
    // With the trace off nothing is written and the result is true; only a failed write gives
    // false.
    return !CmTrace(trace).is_on(trace_block_tables) || write_whole_file("scandump", gr_dump_tables(block_grammar));
}

} // namespace kv
