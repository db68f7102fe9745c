// The grammar of KVSELECT text, and its retrieval arguments.
#include "dbi/kvselect_reader.h"

#include "dbi/kvselect.h"
#include "platform/kernel/text.h"
#include "shared/tokenizer.h"

#include <algorithm>
#include <span>

namespace kv {
namespace {

using enum KvselKey;

// Reads KVSELECT text by recursive descent into a tree of clauses. Tables of ClauseRule say which
// clauses may stand in a statement, behind it or in an argument list, and which keys each one
// takes; Reader::read_clause applies them to the tokens. A NEST or UNION calls read_statement
// again, with nesting_ limiting the depth. kvsel_read stops before the first ARG clause, and
// DBI_KVTOARGS reads the arguments in a pass of its own. A failure at any level gives up the whole
// read.
constexpr int max_nesting = 64;

using KeySet = unsigned;

// One bit for each key, at the position of its enum value; without arguments the set is 0.
template <typename... Keys>
constexpr KeySet keys(Keys... key)
{
    return (0U | ... | (1U << static_cast<unsigned>(key)));
}

// A clause must have all the required keys and may have the optional ones; any other key fails the
// read.
struct ClauseRule {
    std::string_view word;
    KvselKind kind;
    KeySet required;
    KeySet optional;
};

constexpr ClauseRule statement_rules[] = {
    {"COLUMN", KvselKind::Column, keys(Name), keys()},
    {"COMPUTE", KvselKind::Compute, keys(Name), keys()},
    {"DISTINCT", KvselKind::Distinct, keys(), keys()},
    {"GROUP", KvselKind::Group, keys(), keys(All, Name)},
    {"HAVING", KvselKind::Having, keys(Exp1, Exp2, Op), keys(Logic)},
    {"JOIN", KvselKind::Join, keys(Left, Right, Op), keys(Outer1, Outer2)},
    {"TABLE", KvselKind::Table, keys(Name), keys(Alias, Holdlock)},
    {"WHERE", KvselKind::Where, keys(), keys(Exp1, Exp2, Op, Logic, Nest)},
};

constexpr ClauseRule trailing_rules[] = {
    {"ORDER", KvselKind::Order, keys(Name), keys(Asc)},
    {"UNION", KvselKind::Union, keys(), keys()},
};

// NAME and TYPE are both required, so DBI_KVTOARGS finds both in each clause it gets.
constexpr ClauseRule argument_rules[] = {{"ARG", KvselKind::Arg, keys(Name, Type), keys()}};

// In the order of KvselKey.
constexpr std::string_view key_words[] = {"NAME", "ALIAS", "HOLDLOCK", "ALL", "ASC", "TYPE", "EXP1", "EXP2", "OP",
    "LOGIC", "NEST", "LEFT", "RIGHT", "OUTER1", "OUTER2"};

// In the order of DbiArgumentType.
constexpr std::string_view type_words[] = {
    "number", "numberlist", "string", "stringlist", "datetime", "datetimelist", "date", "datelist", "time", "timelist"};

class Reader {
public:
    explicit Reader(std::string_view text)
        : lexer_(text)
    {
    }

    bool at_end() const { return lexer_.peek().kind == TokenKind::end; }
    bool at_argument() const
    {
        return lexer_.peek().kind == TokenKind::word && equals_ignoring_case(lexer_.peek().text, "ARG");
    }

    bool read_statement(KvselStatement& statement)
    {
        // The outermost statement is level 1, so 64 levels are read and the 65th fails. This
        // bounds the recursion on deeply nested text.
        if (!lexer_.skip_word("KVSELECT") || ++nesting_ > max_nesting)
            return false;
        SHR_LEX_SKIP(lexer_, TokenKind::open_paren);
        // At the end of the text there is neither a parenthesis nor a known clause, so an unclosed
        // statement fails instead of looping.
        while (!SHR_LEX_SKIP(lexer_, TokenKind::close_paren)) {
            if (!skip_empty_select_list() && !read_clause(statement_rules, statement))
                return false;
        }
        --nesting_;
        return true;
    }

    bool read_clause(std::span<const ClauseRule> rules, std::vector<KvselClause>& clauses)
    {
        const auto rule =
            std::ranges::find_if(rules, [this](const ClauseRule& each) { return lexer_.skip_word(each.word); });
        if (rule == rules.end() || !SHR_LEX_SKIP(lexer_, TokenKind::open_paren))
            return false;
        // The reference stays valid during the recursion below, because nested statements are
        // appended to clause.statement and not to clauses. On failure the half-read clause stays
        // in the list, and the callers drop the whole tree.
        KvselClause& clause = clauses.emplace_back();
        clause.kind = rule->kind;
        if (clause.kind == KvselKind::Union && !read_statement(clause.statement))
            return false;

        KeySet given = 0;
        while (!SHR_LEX_SKIP(lexer_, TokenKind::close_paren)) {
            if (!read_setting(*rule, clause))
                return false;
            // read_setting has just appended the setting, so back() is the key it read. A key
            // given twice is stored twice, and KvselClause::value finds the first.
            given |= keys(clause.settings.back().key);
        }
        // GROUP requires no single key but must have at least one, which the rule table cannot
        // express. A JOIN with LEFT and OP but no RIGHT fails the mask test.
        return (given & rule->required) == rule->required && (given != 0 || clause.kind != KvselKind::Group);
    }

private:
    // An empty select list leaves no clause in the tree; the writer puts "*" when it finds no
    // column.
    bool skip_empty_select_list()
    {
        if (lexer_.skip_punctuation("*"))
            return true;
        const std::size_t start = lexer_.position();
        if (lexer_.skip_punctuation("<") && lexer_.skip_word("not") && lexer_.skip_word("specified")
            && lexer_.skip_punctuation(">"))
            return true;
        // A partial match may already have taken "<", so the position is put back.
        lexer_.seek(start);
        return false;
    }

    bool read_setting(const ClauseRule& rule, KvselClause& clause)
    {
        const auto word =
            std::ranges::find_if(key_words, [this](std::string_view each) { return lexer_.skip_word(each); });
        // When no word matches, the index is 15, one past the last key. No rule has that bit, so
        // the test below refuses it as well. key_words must therefore keep the length and order of
        // KvselKey.
        const auto key = static_cast<KvselKey>(word - std::begin(key_words));
        if (!((rule.required | rule.optional) & keys(key)) || !lexer_.skip_punctuation("="))
            return false;
        std::optional<std::string> value = read_value(key, clause);
        if (value)
            clause.settings.push_back({key, std::move(*value)});
        return value.has_value();
    }

    std::optional<std::string> read_value(KvselKey key, KvselClause& clause)
    {
        switch (key) {
        case Nest:
            // The statement goes into the clause itself; the empty value only records the key, so
            // that has(Nest) is true.
            return read_statement(clause.statement) ? std::optional<std::string>("") : std::nullopt;
        case Holdlock:
        case All:
        case Asc:
            return read_yes_or_no();
        case Type:
            return read_type();
        default:
            const std::optional<Token> quoted = SHR_LEX_GET(lexer_, TokenKind::string);
            return quoted ? std::optional(quoted->text) : std::nullopt;
        }
    }

    std::optional<std::string> read_yes_or_no()
    {
        if (lexer_.skip_word("yes") || lexer_.skip_word("true"))
            return "yes";
        if (lexer_.skip_word("no") || lexer_.skip_word("false"))
            return "no";
        return std::nullopt;
    }

    std::optional<std::string> read_type()
    {
        // Returns the word of the table, so the lookup in DBI_KVTOARGS finds it again.
        for (const std::string_view word : type_words) {
            if (lexer_.skip_word(word))
                return std::string(word);
        }
        return std::nullopt;
    }

    Tokenizer lexer_;
    int nesting_ = 0;
};

// The text from its first ARG clause on. Words inside quoted values do not count.
std::string_view from_first_argument(std::string_view text)
{
    Tokenizer lexer(text);
    for (Token token = lexer.take(); token.kind != TokenKind::end; token = lexer.take()) {
        if (token.kind == TokenKind::word && equals_ignoring_case(token.text, "ARG"))
            return text.substr(token.begin);
    }
    return {};
}

} // namespace

// Tells a key with an empty value from an absent one, which value() cannot do.
bool KvselClause::has(KvselKey key) const
{
    return std::ranges::find(settings, key, &Setting::key) != settings.end();
}

std::string_view KvselClause::value(KvselKey key) const
{
    const auto setting = std::ranges::find(settings, key, &Setting::key);
    return setting == settings.end() ? std::string_view() : setting->value;
}

std::optional<KvselText> kvsel_read(std::string_view text)
{
    Reader reader(text);
    KvselText tree;
    if (!reader.read_statement(tree.statement))
        return std::nullopt;
    // ARG clauses are left unread, so an error in them does not stop the conversion to SQL.
    while (!reader.at_end() && !reader.at_argument()) {
        if (!reader.read_clause(trailing_rules, tree.trailing))
            return std::nullopt;
    }
    return tree;
}

std::optional<std::vector<KvselClause>> kvsel_read_arguments(std::string_view text)
{
    Reader reader(text);
    std::vector<KvselClause> clauses;
    while (!reader.at_end()) {
        if (!reader.read_clause(argument_rules, clauses))
            return std::nullopt;
    }
    return clauses;
}

DbiArgumentList DBI_KVTOARGS(std::string& text)
{
    std::string written;
    if (text.starts_with("KVSELECT")) {
        written = from_first_argument(text);
    } else if (const std::size_t mark = text.find(DBI_ARGUMENT_MARK); mark != std::string::npos) {
        // Copied before the text is cut, as the arguments stand behind the mark. KVSELECT text is
        // not changed.
        written = text.substr(mark + 1);
        text.resize(mark);
    }

    DbiArgumentList arguments;
    // One bad clause empties the whole list; arguments are never returned in part.
    for (const KvselClause& clause : kvsel_read_arguments(written).value_or(std::vector<KvselClause>())) {
        // The table counts from 0 and DbiArgumentType from 1: "string" is at index 2 and becomes
        // 3, String.
        const auto type_index = std::ranges::find(type_words, clause.value(Type)) - std::begin(type_words);
        arguments.push_back({std::string(clause.value(Name)), static_cast<DbiArgumentType>(type_index + 1)});
    }
    return arguments;
}

} // namespace kv
