// Reading the statements of a release-1 source. The text is read twice: first for its TABLE statement, so that the
// columns are known before anything refers to them, then for everything else.
#include "gf/definition/release1.h"

#include "gf/definition/release1_records.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

using Kind = GfR1Kind;
using Converter = GfR1Converter;
using WordPair = std::pair<std::string_view, std::string_view>;

constexpr size_t max_argument_name = 40;
constexpr size_t max_face_name = 32;
// Characters at the start of a database name that read_keys skips before it compares.
constexpr size_t db_name_prefix_size = 3;

constexpr WordPair column_types[] = {{"double", "number"}, {"bitmapname", "char(128)"}, {"date$", "date"},
    {"datetime$", "datetime"}, {"time$", "time"}, {"timestamp$", "timestamp"}};

constexpr WordPair argument_types[] = {{"double", "number"}, {"doublelist", "numberlist"}, {"textstring", "string"},
    {"textstringlist", "stringlist"}, {"datetime$", "datetime"}, {"datetimelist$", "datetimelist"}, {"date$", "date"},
    {"datelist$", "datelist"}, {"time$", "time"}, {"timelist$", "timelist"}};

// Attribute names, separated by blanks, by the token that gives their value.
struct RecordForm {
    Kind kind;
    // The statement word that creates such a record. Empty for tables and columns, which
    // read_statement does not create through this table.
    std::string_view keyword;
    std::string_view numbers;
    std::string_view strings;
    std::string_view labels;
};

// assign takes the row for a record's kind without testing that there is one, so each kind that
// gets a record needs a row. Numbers are read as integers or named words, strings as quoted text,
// labels as bare words.
constexpr RecordForm record_forms[] = {
    {Kind::Background, "abkgrnd", "mode color"},
    {Kind::Brush, "abrush", "hatch color"},
    {Kind::Font, "afont", "height charset pitch family weight underline italic strikeout width escapement orientation",
        "face"},
    {Kind::Pen, "apen", "style width color"},
    {Kind::Table, "", "", "filter"},
    {Kind::Column, "", "width height x y color editstyle accent tabseq bitmap alignment",
        "format pattern initial values", "font bk"},
};

struct NamedNumber {
    std::string_view attribute;
    std::string_view word;
    int32_t value;
};

// With these, "alignment = textaligncenter" stores 2. A word counts only for its own attribute.
constexpr NamedNumber named_numbers[] = {{"mode", "bkgrndtransparent", 1}, {"alignment", "textalignleft", 0},
    {"alignment", "textalignright", 1}, {"alignment", "textaligncenter", 2}};

// A column appears as an object once it is given one of these.
constexpr std::string_view showing_attributes = "width height x y color font bk";

// Compares whole words. The test for an empty word keeps it from matching an empty piece of a
// list.
bool is_among(std::string_view word, std::string_view words)
{
    return !word.empty() && std::ranges::count(split(words, ' '), word) > 0;
}

// A word that is not in the table is a syntax error; it is not passed through.
std::string translate(std::span<const WordPair> table, const std::string& word)
{
    const auto found = std::ranges::find(table, word, &WordPair::first);
    gf_require(found != table.end());
    return std::string(found->second);
}

// Stops after the semicolon. The end of the text or an invalid token fails, so an unfinished
// statement cannot loop forever.
void skip_statement(Tokenizer& tokens)
{
    while (!tokens.skip_punctuation(";"))
        gf_require(!gf_next_is(tokens, TokenKind::end) && tokens.take().kind != TokenKind::invalid);
}

// The release line may be absent, but when present it must say 1.
void read_release_line(Tokenizer& tokens)
{
    if (!gf_next_is(tokens, TokenKind::word) || tokens.peek().text != "release")
        return;
    tokens.take();
    gf_require(gf_read_integer(tokens) == 1);
    gf_expect_mark(tokens, ";");
}

struct StatementHead {
    std::string label;
    std::string word;
};

StatementHead read_head(Tokenizer& tokens)
{
    std::string first = gf_read_word(tokens);
    if (SHR_LEX_SKIP(tokens, TokenKind::label_mark))
        return {std::move(first), gf_read_word(tokens)};
    return {"", std::move(first)};
}

// A record without a label is dropped, as no assignment could name it. A label must be new among
// columns and records alike, because read_assignment looks a name up in both.
void register_record(Converter& converter, const std::string& label, Kind kind)
{
    if (!label.empty())
        gf_require(
            !converter.column_labels.contains(label) && converter.records.emplace(label, GfR1Record{kind}).second);
}

void read_column(Converter& converter)
{
    Tokenizer& tokens = converter.tokens;
    const std::string name = ascii_lower(gf_expect(tokens, TokenKind::string));
    gf_require(tokens.skip_word("as"));
    GfR1Column column;
    // A string after "as" is the expression of a computed column. Its type stays empty, and
    // read_database_names relies on that.
    if (gf_next_is(tokens, TokenKind::string)) {
        column.expression = tokens.take().text;
    } else if (tokens.skip_word("text")) {
        column.type = fmt::format("char({})", static_cast<int16_t>(gf_read_integer(tokens)));
    } else {
        const std::string word = gf_read_word(tokens);
        column.type = translate(column_types, word);
        // The type becomes plain char(128), so this flag is what still tells a bitmap name from
        // text.
        column.attributes.numbers["bitmap"] = word == "bitmapname";
    }
    // Both labels lead to the same column. They store the index it is about to get, so this must
    // come before the push_back.
    for (const std::string prefix : {"gf.col.", "gf.in."})
        gf_require(converter.column_labels.emplace(prefix + name, converter.columns.size()).second);
    converter.columns.push_back(std::move(column));
}

void read_data_source(Converter& converter)
{
    const std::string word = gf_read_word(converter.tokens);
    if (word == "data") {
        gf_require(converter.tokens.skip_word("none$"));
    } else if (word == "from" || word == "procedure") {
        converter.source_keyword = word == "from" ? "retrieve" : "procedure";
        converter.source_text = gf_expect(converter.tokens, TokenKind::string);
    }
}

void read_database_names(Converter& converter)
{
    auto column = converter.columns.begin();
    // Names go to the columns in order. With more names than columns, the loop leaves the comma
    // unread and first_pass fails where it expects the semicolon.
    do {
        (column++)->db_name = gf_expect(converter.tokens, TokenKind::string);
    } while (column != converter.columns.end() && converter.tokens.skip_punctuation(","));
    // The list may end early only in front of a computed column, which has no type.
    gf_require(column == converter.columns.end() || column->type.empty());
}

void read_keys(Converter& converter)
{
    const std::string table = converter.update_table.value_or("");
    // For the update table "owner.emp" the prefix is "emp.", so the key "id" looks for "emp.id"
    // behind the first three characters of a database name, ignoring case. Without a period, npos
    // + 1 is 0 and the whole name is used.
    const std::string prefix = table.substr(table.find('.') + 1) + ".";
    do {
        const std::string wanted = prefix + gf_expect(converter.tokens, TokenKind::string);
        const auto column = std::ranges::find_if(converter.columns, [&](const GfR1Column& entry) {
            return entry.db_name && entry.db_name->size() > db_name_prefix_size
                && ascii_iequals(entry.db_name->substr(db_name_prefix_size), wanted);
        });
        gf_require(column != converter.columns.end());
        column->key = true;
    } while (converter.tokens.skip_punctuation(","));
}

void first_pass(Converter& converter)
{
    Tokenizer& tokens = converter.tokens;
    StatementHead head = read_head(tokens);
    for (; head.word != "table"; head = read_head(tokens)) {
        // "true" is a complete statement without a semicolon; skipping from there would swallow
        // the next statement.
        if (head.word != "true")
            skip_statement(tokens);
    }
    converter.table_label = head.label;
    register_record(converter, head.label, Kind::Table);
    do {
        read_column(converter);
    } while (tokens.skip_punctuation(","));

    // The clauses are accepted in this order only. Keys come last because read_keys needs the
    // update table and the database names.
    read_data_source(converter);
    if (tokens.skip_word("update"))
        converter.update_table = gf_expect(tokens, TokenKind::string);
    if (tokens.skip_word("using"))
        read_database_names(converter);
    if (tokens.skip_word("key"))
        read_keys(converter);
    gf_expect_mark(tokens, ";");
}

void read_column_defaults(Converter& converter)
{
    constexpr int unused_words = 6;
    Tokenizer& tokens = converter.tokens;
    const auto item = [&] {
        std::string word = gf_read_word(tokens);
        gf_expect_mark(tokens, ",");
        return word;
    };
    gf_expect(tokens, TokenKind::open_paren);
    // The values are known by position alone: six words are read and dropped, then come the
    // background and font labels.
    for (int count = 0; count < unused_words; ++count)
        item();
    converter.default_background = item();
    converter.default_font = item();
    gf_read_integer(tokens);
    gf_expect(tokens, TokenKind::close_paren);
}

void read_sort(Converter& converter)
{
    Tokenizer& tokens = converter.tokens;
    gf_read_word(tokens);
    gf_read_word(tokens);
    // A second sort statement replaces the first.
    converter.sort = "";
    do {
        const auto column = converter.column_labels.find(gf_read_word(tokens));
        gf_require(column != converter.column_labels.end());
        // Without a direction the order is ascending. Columns count from 1 in the result, so the
        // first column ascending and the third descending give "1A 3D ".
        const bool descending = !tokens.skip_word("asc") && tokens.skip_word("desc");
        *converter.sort += fmt::format("{}{} ", column->second + 1, descending ? 'D' : 'A');
    } while (tokens.skip_punctuation(","));
}

void read_arguments(Converter& converter)
{
    Tokenizer& tokens = converter.tokens;
    gf_expect(tokens, TokenKind::open_paren);
    gf_read_word(tokens);
    gf_expect_mark(tokens, ",");
    converter.arguments = "";
    do {
        // Longer names are cut, not refused. An argument of type double is written as its quoted
        // name followed by number, in parentheses.
        const std::string name = gf_expect(tokens, TokenKind::string).substr(0, max_argument_name);
        gf_require(tokens.skip_word("as"));
        *converter.arguments += fmt::format("({},{})", gf_quote(name), translate(argument_types, gf_read_word(tokens)));
    } while (tokens.skip_punctuation(","));
    gf_expect(tokens, TokenKind::close_paren);
}

int32_t read_number(Tokenizer& tokens, std::string_view attribute)
{
    for (const NamedNumber& named : named_numbers) {
        // The attribute is compared first, since skip_word consumes a word that matches.
        if (named.attribute == attribute && tokens.skip_word(named.word))
            return named.value;
    }
    return gf_read_integer(tokens);
}

void assign(Tokenizer& tokens, GfR1Record& record, const std::string& attribute)
{
    const RecordForm& form = *std::ranges::find(record_forms, record.kind, &RecordForm::kind);
    if (is_among(attribute, form.numbers)) {
        record.numbers[attribute] = read_number(tokens, attribute);
    } else if (is_among(attribute, form.labels)) {
        record.texts[attribute] = gf_read_word(tokens);
    } else {
        // What is in none of the three lists is a syntax error, unlike an assignment to an unknown
        // target.
        gf_require(is_among(attribute, form.strings));
        const std::string text = gf_expect(tokens, TokenKind::string);
        record.texts[attribute] = attribute == "face" ? text.substr(0, max_face_name) : text;
    }
}

// An assignment to something that has no record here is passed over.
void read_assignment(Converter& converter, const std::string& target)
{
    // Column labels contain periods themselves, so the last one separates the attribute:
    // "gf.col.pay.width" splits into "gf.col.pay" and "width".
    const size_t period = target.rfind('.');
    gf_require(period != std::string::npos);
    gf_expect_mark(converter.tokens, "=");
    const std::string name = target.substr(0, period);
    const std::string attribute = target.substr(period + 1);

    if (const auto label = converter.column_labels.find(name); label != converter.column_labels.end()) {
        GfR1Column& column = converter.columns[label->second];
        assign(converter.tokens, column.attributes, attribute);
        // One showing attribute is enough, and later assignments never clear the mark.
        column.shown |= is_among(attribute, showing_attributes);
    } else if (const auto record = converter.records.find(name); record != converter.records.end()) {
        assign(converter.tokens, record->second, attribute);
    } else {
        // skip_statement takes the semicolon too, so the check below must not run.
        return skip_statement(converter.tokens);
    }
    gf_expect_mark(converter.tokens, ";");
}

void read_statement(Converter& converter)
{
    const auto [label, word] = read_head(converter.tokens);
    // gf_r1_object gets its chance before the words below; when it returns true, nothing more is
    // read for this statement.
    if (word == "true" || gf_r1_object(converter, word))
        return;
    // first_pass has already read it, and reading it again would register its labels twice.
    if (word == "table")
        return skip_statement(converter.tokens);
    if (word == "aregion")
        return gf_r1_region(converter, label);

    // Any word not recognised from here on is taken as the target of an assignment, which reads
    // its own semicolon. The other branches share the check at the end, and "awindow" needs
    // nothing more than that.
    const RecordForm* form = std::ranges::find(record_forms, word, &RecordForm::keyword);
    if (form != std::end(record_forms))
        register_record(converter, label, form->kind);
    else if (word == "dtable")
        read_column_defaults(converter);
    else if (word == "sort")
        read_sort(converter);
    else if (word == "tableargs")
        read_arguments(converter);
    else if (word != "awindow")
        return read_assignment(converter, word);
    gf_expect_mark(converter.tokens, ";");
}

} // namespace

// A number that was never assigned reads as 0 and cannot be told from an assigned 0.
int32_t GfR1Record::number(std::string_view attribute) const
{
    const auto found = numbers.find(attribute);
    return found == numbers.end() ? 0 : found->second;
}

GfText GfR1Record::text(std::string_view attribute) const
{
    const auto found = texts.find(attribute);
    return found == texts.end() ? GfText() : found->second;
}

// A label that leads to a record of another kind fails just like an unknown one.
const GfR1Record& GfR1Converter::record(const std::string& label, GfR1Kind kind) const
{
    const auto found = records.find(label);
    gf_require(found != records.end() && found->second.kind == kind);
    return found->second;
}

std::optional<std::string> gf_convert_release1(std::string_view source, std::string& error)
{
    Converter converter(source);
    try {
        read_release_line(converter.tokens);
        // Taken after the release line, so that the second pass starts at the first statement and
        // does not meet that line again.
        const size_t first_statement = converter.tokens.position();
        first_pass(converter);
        converter.tokens.seek(first_statement);
        while (!gf_next_is(converter.tokens, TokenKind::end))
            read_statement(converter);
        // Kept as a statement of its own, so that it is finished before the bands and objects are
        // joined to its result.
        const std::string table = gf_r1_write_table(converter);
        return "release 2;\r\n" + converter.bands + table + converter.objects;
    } catch (const GfSyntaxError&) {
        // The message is made from the tokenizer where reading stopped. Only syntax errors end
        // here; other exceptions pass on to the caller, and error is left alone on success.
        error = gf_syntax_error_text(converter.tokens);
        return std::nullopt;
    }
}

} // namespace kv
