// The columns and the table clause of a Gridform generated from a statement: describing it, deciding whether it
// can be updated, and taking over what the catalog says about each column.
#include "dbi/catalog.h"
#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "dbi/text.h"
#include "dbi/widest_value.h"
#include "gf/definition/database_types.h"
#include "gf/definition/generator.h"
#include "gf/definition/procedure.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/text.h"
#include "platform/user/system.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {

namespace {

// Goes as a number into the alignment attributes of the generated columns and headings, as do the
// two below, so the values belong to the generated syntax.
constexpr int left_aligned = 0;
constexpr int right_aligned = 1;
constexpr int centred = 2;

struct TypeTraits {
    GfType type;
    int characters;               // how wide its column is; 0 for as wide as it is long
    std::string_view typed_value; // what a rule's placeholder stands for
};

// Each type that reaches traits_of needs a row here, because the lookup dereferences what it finds
// without testing for the end of the table.
constexpr TypeTraits type_traits[] = {
    {GfType::String, 0, " gettext() "},
    {GfType::Timestamp, 0, " gettext() "},
    {GfType::Number, 12, " real(gettext()) "},
    {GfType::Decimal, 12, " real(gettext()) "},
    {GfType::Date, 12, " date(gettext()) "},
    {GfType::Time, 10, " time(gettext()) "},
    {GfType::DateTime, 22, " datetime(gettext()) "},
};

const TypeTraits& traits_of(GfType type)
{
    return *std::ranges::find(type_traits, type, &TypeTraits::type);
}

// The part after the last dot: "emp.id" gives "id". Without a dot rfind returns npos, which wraps
// to 0 when 1 is added, so the whole name is kept. Text that is not an identifier stays whole,
// since a dot in "price * 1.5" does not separate names.
std::string unqualified_name(const DbiColumnBlock& block)
{
    return block.not_identifier ? block.name : block.name.substr(block.name.rfind('.') + 1);
}

// Replaces each "@name" outside quotes.
std::string fill_placeholders(std::string_view rule, std::string_view value)
{
    const auto starts_name = [](char c) { return is_ascii_letter(c) || c == '_'; };
    std::string filled;
    // The quote character that is open at the moment, or 0 outside quotes. Inside '...' a double
    // quote is plain text, and the other way round.
    char quote = 0;
    for (size_t at = 0; at < rule.size(); ++at) {
        const char next = at + 1 < rule.size() ? rule[at + 1] : '\0';
        // An @ that no letter or underscore follows is no placeholder and is copied. For a number,
        // "@age > 0 and '@x' <> ''" has its first name replaced by " real(gettext()) " and keeps
        // the quoted one.
        if (quote == 0 && rule[at] == '@' && starts_name(next)) {
            // Stops on the last character of the name, not after it, because the loop's own
            // increment steps past that one.
            while (at + 1 < rule.size() && (starts_name(rule[at + 1]) || is_digit(rule[at + 1]) || rule[at + 1] == '$'))
                ++at;
            filled += value;
            continue;
        }
        filled += rule[at];
        // A tilde escapes the next character. The two are copied together, so that an escaped
        // quote neither opens nor closes a string.
        if (rule[at] == '~' && next != '\0')
            filled += rule[++at];
        else if (quote == 0 && (rule[at] == '\'' || rule[at] == '"'))
            quote = rule[at];
        else if (rule[at] == quote)
            quote = 0;
    }
    return filled;
}

// Made for one call of generate(). The private methods pass their findings on through the fields,
// so they depend on the order in which generate() calls them.
class SelectTable {
public:
    SelectTable(GfGenContext& context, DbiSession& session)
        : context_(context)
        , style_(context.style)
        , session_(session)
    {
    }

    void generate();

private:
    void describe();
    void check_result() const;
    void find_update_table();
    bool find_keys(const std::vector<std::string>& names);
    void add_column(const DbiColumnBlock& block);
    void choose_texts(GfGenColumn& column) const;
    void choose_size(GfGenColumn& column, GfType type) const;
    void choose_attributes(GfGenColumn& column, GfType type) const;
    std::string unique_name(const DbiColumnBlock& block, int position);
    std::string validation_attributes(const DbiColumnBlock& block, GfType type) const;
    void write_column(const GfGenColumn& column, GfType type);

    GfGenContext& context_;
    const GfGenStyle& style_;
    DbiSession& session_;
    // The statement as it is prepared and parsed, with a KVSELECT already translated to SQL. The
    // generated retrieve or procedure attribute takes context_.statement instead, which keeps the
    // wording that came in.
    std::string sql_;
    bool is_procedure_ = false;
    // Set only if the Gridform can be updated. It decides on the update clause, on update=yes for
    // the columns and, outside queries, on the tab order.
    GfText update_table_;
    // Positions count from 1, like GfGenColumn::position. After a failed find_keys it may hold the
    // keys matched so far; that does no harm, as it is read only when update_table_ is set.
    std::vector<int> key_positions_;
    // One counter for all names: a second "id" becomes "id_1", and a second "name" after it
    // "name_2".
    int next_suffix_ = 1;
};

// The update table has to be known before the first column is added, since write_column marks the
// columns by it. The table clause itself runs in a fixed order: columns, then retrieve or
// procedure, then update.
void SelectTable::generate()
{
    sql_ = context_.statement;
    if (ascii_istarts_with(sql_, "KVSELECT"))
        sql_ = DBI_KVTOSQL(sql_, session_);
    // A statement that starts with a digit counts as a procedure too, not only one that starts
    // with "execute".
    is_procedure_ = !sql_.empty() && (is_digit(sql_[0]) || DBI_DOCOMPAREFIRST(sql_, "execute"));
    // A session that is already described is not prepared again; its describe_list is used as it
    // stands. The same goes for an empty statement.
    if (!sql_.empty() && !session_.already_described)
        describe();
    context_.blocks = session_.describe_list;
    gf_check_column_count(context_.blocks.size());
    if (!sql_.empty() && !is_procedure_)
        find_update_table();
    // Without this Layout::column writes no tabsequence, so a Gridform that is neither updatable
    // nor a query has no tab order.
    context_.has_tab_order = update_table_ || style_.query;
    // front() must not be called on an empty list, hence the null pointer when there are no
    // columns.
    context_.measure_fonts(context_.blocks.empty() ? nullptr : context_.blocks.front().table.get());

    context_.out += "\r\ntable(";
    for (const DbiColumnBlock& block : context_.blocks)
        add_column(block);
    context_.out +=
        fmt::format("\r\n\t{}={}", is_procedure_ ? "procedure" : "retrieve", gf_generated_text(context_.statement));
    if (update_table_)
        context_.out += fmt::format("\r\n\tupdate={} updatewhere=1", gf_generated_text(*update_table_));
    gf_generate_table_end(context_);
}

// Leaves the columns in session_.describe_list, where generate() picks them up. Each failure but
// that of the catalog step ends the generation with a GfGenError.
void SelectTable::describe()
{
    const GfText statement = GFDEFAULTARGS(sql_, session_, *context_.arguments);
    if (!statement)
        throw GfGenError{"Arguments for select are invalid or incomplete."};
    if (is_procedure_)
        gf_prepare_procedure(session_, *statement);
    else
        DBI_PREPARE(session_, *statement, DbiPrepareMode::Check);
    // Prepare and describe both report through session_.result, so it is checked after each;
    // otherwise a statement that failed to prepare would still be described.
    check_result();
    DBI_DESCRIBE(session_, DbiPrepareMode::Check);
    check_result();

    // Without the catalog the Gridform is plainer, but it is still a Gridform.
    if (!is_procedure_ && !DBI_DESCRIBEEXTRA(session_, sql_)) {
        // Clears the failure of the catalog step, so that the next reader of the session does not
        // take it for a failure of the statement.
        session_.result = DBI_RESULT_OK;
        session_.errtext.clear();
    }
}

void SelectTable::check_result() const
{
    // The message shows sql_, the translated text, because that is what the database was given and
    // what its error refers to.
    if (session_.result != DBI_RESULT_OK)
        throw GfGenError{session_.errtext + "\n\n" + sql_};
}

// Only plain columns of one table, with its whole key among them, can be written back.
void SelectTable::find_update_table()
{
    // Leaves table_count as it came in, and choose_texts reads that count to decide whether
    // headings name their table.
    if (style_.report)
        return;
    const DbiFromList from = DBI_PARSEFROM(session_, sql_);
    // Counts at least one table, even if the parser finds none in the statement.
    context_.table_count = std::max(static_cast<int>(from.size()), 1);
    // The describe list and the parsed select list are both asked, here and in the next test: one
    // expression reported by either of them rules out updating.
    if (from.size() != 1 || std::ranges::any_of(context_.blocks, &DbiColumnBlock::not_identifier))
        return;
    if (std::ranges::any_of(DBI_PARSECOLLIST(session_, sql_, from, dbi_has_alias(from)), &DbiSelectItem::is_expression))
        return;
    const DbiFromItem& table = from.front();
    // The owner is written only if it is somebody other than the session's user: "orders" of the
    // connected user stays "orders", while that of "sales" becomes "sales.orders".
    if (find_keys(DBI_UNIQUEKEY(session_, table.name, table.owner)))
        update_table_ =
            table.owner.empty() || table.owner == session_.userid ? table.name : table.owner + "." + table.name;
}

// True only if every key column is among the result columns. A table without a unique key gives an
// empty list and is refused at the end, since its rows could not be told apart.
bool SelectTable::find_keys(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const auto block = std::ranges::find_if(context_.blocks,
            [&](const DbiColumnBlock& entry) { return equals_ignoring_case(unqualified_name(entry), name); });
        // A timestamp cannot serve as part of the key, even when it is selected.
        if (block == context_.blocks.end() || block->type == DBI_TYPETIMESTAMP)
            return false;
        key_positions_.push_back(static_cast<int>(block - context_.blocks.begin()) + 1);
    }
    return !names.empty();
}

// The steps build on one another: choose_size reads column.numeric, and write_column needs the
// final name and position. The column joins context_.columns last, because its position is the
// count before it plus one.
void SelectTable::add_column(const DbiColumnBlock& block)
{
    const std::optional<GfType> type = gf_type_of(block.type);
    if (!type)
        throw GfGenError{block.name + "'s data type is not supported."};

    // Keeps a pointer into context_.blocks, which the layout still follows later. The blocks must
    // not be added to or moved while the columns are in use.
    GfGenColumn column{static_cast<int>(context_.columns.size()) + 1, &block};
    column.name = unique_name(block, column.position);
    column.numeric = type == GfType::Number || type == GfType::Decimal;
    column.takes_input = type != GfType::Timestamp;
    // A justification from the catalog wins. Without one, numbers go to the right and the rest
    // keeps the default, so a number is left aligned only if the catalog says so.
    if (block.justification == DBI_STRING_CENTER)
        column.heading_alignment = centred;
    else if (block.justification == DBI_STRING_RIGHT || (block.justification != DBI_STRING_LEFT && column.numeric))
        column.heading_alignment = right_aligned;
    // In a query form the entry fields are all left aligned, while the headings keep their own
    // alignment.
    column.alignment = style_.query ? left_aligned : column.heading_alignment;
    choose_texts(column);
    choose_size(column, *type);
    choose_attributes(column, *type);
    write_column(column, *type);
    context_.columns.push_back(std::move(column));
}

void SelectTable::choose_texts(GfGenColumn& column) const
{
    const DbiColumnBlock& block = *column.block;
    column.heading = SHR_STR_MAKE_LABEL(unqualified_name(block));
    // Falls back on the heading made from the name, so this must come before the catalog's heading
    // replaces it below.
    column.label = block.label.empty() ? column.heading + ":" : DBI_TEXT2CTRLCHARS(block.label);
    column.label_on_right = block.label_position == DBI_STRING_RIGHT;
    if (!block.heading.empty() && !style_.query)
        column.heading = DBI_TEXT2CTRLCHARS(block.heading);
    else if (context_.table_count > 1 && !block.table_name.empty())
        column.heading = SHR_STR_MAKE_LABEL(block.table_name) + "\r\n" + column.heading;
}

// The catalog measures in character units.
void SelectTable::choose_size(GfGenColumn& column, GfType type) const
{
    // Used when the described length is zero or less: a string of length 21 is 20 characters wide,
    // but one of length 1 leaves 0 and is given 8.
    constexpr int unknown_length = 8;
    const DbiColumnBlock& block = *column.block;
    const GfScreenUnits catalog;
    int characters = traits_of(type).characters;
    if (characters == 0) {
        // A described text column's length counts its terminator; char(20) is 20 characters wide.
        const int32_t length = type == GfType::String ? block.length - 1 : block.length;
        characters = length > 0 ? length : unknown_length;
    }
    // A width from the catalog is turned into pixels and then into the style's units; without one
    // the width follows from the number of characters.
    column.size.width = block.width != 0 ? style_.to.x(catalog.x_pixels(block.width)) : context_.width_of(characters);
    // A column is as wide as the widest value of its declared type in digits, which are wider than the font's
    // average character.
    if (block.width == 0 && (column.numeric || type == GfType::String) && !style_.query) {
        // The width is measured on a row of zeros, so a char(20) takes at least the room of twenty
        // of them, up to the limit below.
        const int32_t digits = type == GfType::String
            ? characters
            : std::max(characters, dbi_widest_value_characters(block.type, block.length, block.scale));
        // Limits the widening to three quarters of the screen, 1440 pixels of 1920. The outer max
        // still keeps a column that was wider than this from the start.
        const int32_t widest = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        column.size.width = std::max(column.size.width,
            std::min(context_.column_font.extent(std::string(static_cast<std::size_t>(digits), '0')).width,
                style_.to.x(widest)));
    }
    // A query field is at least screen_dpi pixels wide, one inch, so that even a char(1) leaves
    // room to type a condition.
    if (style_.query)
        column.size.width = std::max(column.size.width, style_.to.x(screen_dpi));
    const bool has_height = block.height != 0 && !style_.query;
    column.size.height = has_height ? style_.to.y(catalog.y_pixels(block.height)) : context_.default_height();
}

// Each piece of text ends in a space, because the layout puts them one after another without a
// separator.
void SelectTable::choose_attributes(GfGenColumn& column, GfType type) const
{
    const DbiColumnBlock& block = *column.block;
    // Kept apart from column.display because the totals of a group report take over the format
    // alone.
    if (!block.display_format.empty() && !style_.query)
        column.format = "format=" + gf_generated_text(block.display_format) + " ";
    column.display = (block.is_bitmap && !style_.query ? "bitmapname=yes " : "") + column.format;

    // No value and an empty text differ here. A column with a named edit style gets no limit,
    // letter case or general edit flags of its own, even if that style adds no attributes.
    const GfText named_style = gf_edit_style_attributes(session_, block.edit_style, style_.query);
    column.editing = named_style.value_or("");
    if (!named_style && type == GfType::String)
        column.editing += fmt::format("edit.limit={} ", style_.query ? 0 : std::max(block.length - 1, 0));
    if (!named_style && (block.text_case == DBI_STRING_UPPER || block.text_case == DBI_STRING_LOWER))
        column.editing += block.text_case == DBI_STRING_UPPER ? "edit.case=upper " : "edit.case=lower ";

    if (!block.comment.empty())
        column.look = "tag=" + gf_generated_text(DBI_TEXT2CTRLCHARS(block.comment)) + " ";
    column.look += context_.column_font.attributes() + (named_style ? "" : context_.edit_flags());
}

std::string SelectTable::unique_name(const DbiColumnBlock& block, int position)
{
    const std::string wanted = GFGENTABLENAME(block, position, context_.name_options());
    std::string name = wanted;
    // insert both tests the name and reserves it. Suffixed names pass the same test, so a column
    // that is really called "id_1" is not given a double.
    while (!context_.names.insert(name).second)
        name = fmt::format("{}_{}", wanted, next_suffix_++);
    return name;
}

// Empty if the session has no rules or the column names none of them. The rule and its message are
// independent; either may be missing.
std::string SelectTable::validation_attributes(const DbiColumnBlock& block, GfType type) const
{
    if (!session_.valid_hash || !session_.valid_hash->contains(block.validation))
        return {};
    const DbiAttrEntry& rule = session_.valid_hash->find(block.validation)->second;
    std::string text;
    if (!rule.value.empty())
        text += " validation=" + gf_generated_text(fill_placeholders(rule.value, traits_of(type).typed_value));
    // The message quotes the typed text itself whatever the type, whereas the rule above needs it
    // converted, as in date(gettext()).
    if (!rule.second_text.empty())
        text += " validationmsg=" + gf_generated_text(fill_placeholders(rule.second_text, " gettext() "));
    return text;
}

void SelectTable::write_column(const GfGenColumn& column, GfType type)
{
    const DbiColumnBlock& block = *column.block;
    std::string& out = context_.out;
    out += "\r\n\tcolumn=(type=";
    out += gf_column_type_text({type, block.length, static_cast<uint8_t>(block.scale)});
    out += validation_attributes(block, type);
    // In an updatable table every column is marked for update, and those in key_positions_ as keys
    // as well.
    if (update_table_)
        out += std::ranges::count(key_positions_, column.position) ? " update=yes key=yes" : " update=yes";
    if (!block.initial_value.empty())
        out += " initial=" + gf_generated_text(block.initial_value) + " ";
    out += gf_edit_style_values(session_, block.edit_style, style_.query);

    std::string db_name = (block.table ? block.table->name + "." : "") + unqualified_name(block);
    // An expression or a nameless column has no name in the database, so a generated one is used.
    // It does not go through unique_name; only the name attribute has to be unique.
    if (block.not_identifier || block.name.empty())
        db_name = GFGENTABLENAME(block, column.position);
    out += fmt::format(" name={}  dbname={})", column.name, gf_generated_text(db_name));
}

} // namespace

// A new SelectTable for each call, so that keys, update table and suffixes start afresh.
void gf_generate_table(GfGenContext& context, DbiSession& session)
{
    SelectTable(context, session).generate();
}

} // namespace kv
