// The data-type list, the painters' questions about it, and date literals.
#include "odbc/types.h"

#include "odbc/handlers.h"
#include "odbc/profile.h"
#include "platform/kernel/text.h"
#include "shared/display_format.h"
#include "shared/number_text.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Builds the source's type list and answers questions from it. odb_load_type_list reads the types
// that the driver reports, completes each from a table of built-in ODBC types, applies the special
// types of the profile, and inserts it by its order. The later functions search that list from the
// front, so where several types qualify the one with the lowest order wins. They return pointers
// into the list, which hold only until it changes. Date literals use the source's formats and not
// the list.
struct BuiltInType {
    SQLSMALLINT sql_type;
    DbiType code;
    std::int32_t fetch_length;
    std::int32_t default_length;
    int order;
};

constexpr std::int32_t number_length = 40;

// built_in_entry looks rows up by sql_type, make_special by code, and a code may occur in several
// rows. A default_length of 0 marks a type that is declared without a length.
constexpr BuiltInType built_in_types[] = {
    {SQL_CHAR, DBI_TYPECHAR, 0, 10, 1},
    {SQL_NUMERIC, DBI_TYPEDECIMAL, number_length, 5, 4},
    {SQL_DECIMAL, DBI_TYPEDECIMAL, number_length, 5, 3},
    {SQL_INTEGER, DBI_TYPEINT, number_length, 0, 5},
    {SQL_SMALLINT, DBI_TYPESINT, number_length, 0, 6},
    {SQL_FLOAT, DBI_TYPEFLOAT, number_length, 0, 8},
    {SQL_REAL, DBI_FLOAT4, number_length, 0, 18},
    {SQL_DOUBLE, DBI_TYPEFLOAT, number_length, 0, 19},
    {SQL_DATE, DBI_TYPEDATE, 11, 0, 15},
    {SQL_TIME, DBI_TYPETIME, 9, 0, 16},
    {SQL_TIMESTAMP, DBI_TYPEDATETIME, 27, 0, 17},
    {SQL_VARCHAR, DBI_TYPEVCHAR, 0, 10, 2},
    {SQL_LONGVARCHAR, DBI_TYPESTRINGLONG, 0, 0, 19},
    {SQL_BINARY, DBI_TYPEBLOB, 0, 10, 9},
    {SQL_VARBINARY, DBI_TYPEBLOB, 0, 8, 10},
    {SQL_LONGVARBINARY, DBI_TYPEBLOB, 0, 0, 11},
    {SQL_BIGINT, DBI_TYPEDECIMAL, number_length, 0, 13},
    {SQL_TINYINT, DBI_TINYINT, number_length, 0, 7},
    {SQL_BIT, DBI_TYPEBIT, number_length, 0, 12},
};

// Types that drivers of a later ODBC report, and the ones that they stand for here.
constexpr std::pair<SQLSMALLINT, SQLSMALLINT> later_types[] = {
    {SQL_WCHAR, SQL_CHAR},
    {SQL_WVARCHAR, SQL_VARCHAR},
    {SQL_WLONGVARCHAR, SQL_LONGVARCHAR},
    {SQL_TYPE_DATE, SQL_DATE},
    {SQL_TYPE_TIME, SQL_TIME},
    {SQL_TYPE_TIMESTAMP, SQL_TIMESTAMP},
};

// The spellings that a profile entry may use for a code. The match is exact, including case.
constexpr std::pair<std::string_view, DbiType> code_names[] = {
    {"DBI_TYPECHAR", DBI_TYPECHAR},
    {"DBI_TYPEVCHAR", DBI_TYPEVCHAR},
    {"DBI_TYPEFLOAT", DBI_TYPEFLOAT},
    {"DBI_TYPEDECIMAL", DBI_TYPEDECIMAL},
    {"DBI_TYPEINT", DBI_TYPEINT},
    {"DBI_TYPESINT", DBI_TYPESINT},
    {"DBI_TYPEDATE", DBI_TYPEDATE},
    {"DBI_TYPETIME", DBI_TYPETIME},
    {"DBI_TYPEDATETIME", DBI_TYPEDATETIME},
    {"DBI_TINYINT", DBI_TINYINT},
    {"DBI_TYPESTRINGLONG", DBI_TYPESTRINGLONG},
    {"DBI_TYPEBLOB", DBI_TYPEBLOB},
    {"DBI_TYPEBIT", DBI_TYPEBIT},
    {"DBI_TYPEMONEY", DBI_TYPEMONEY},
    {"DBI_TYPETIMESTAMP", DBI_TYPETIMESTAMP},
    {"DBI_UINT", DBI_UINT},
    {"DBI_ULONG", DBI_ULONG},
    {"DBI_FLOAT4", DBI_FLOAT4},
    {"DBI_LONG", DBI_LONG},
};

// Falls in the gap that the built-in orders leave between 13 and 15.
constexpr int money_order = 14;
// Above all built-in orders, so special types come after the ordinary ones.
constexpr int first_special_order = 1000;
// A type number above this makes the source match columns by type name as well.
constexpr SQLSMALLINT last_standard_type = 99;

// The columns of SQLGetTypeInfo.
enum TypeInfoColumn { TypeName = 1, DataType = 2, Precision = 3, CreateParams = 6, Money = 11 };

// One entry of the profile's list, written as name=code=number.
struct SpecialType {
    std::string name;
    DbiType code = DBI_TYPECHAR;
    SQLSMALLINT sql_type = 0;
};

std::vector<SpecialType> odb_load_special_types(const OdbSource& source)
{
    const std::string list =
        replace_all(odb_profile_string(odb_dsn_string(source, "KVSpecialDataTypes"), "SpecialDataTypes"), " ", "");
    std::vector<SpecialType> types;
    for (const std::string& entry : odb_split_list(list)) {
        std::vector<std::string_view> fields = split(entry, '=');
        // Missing fields become empty and surplus ones are dropped, so the three reads below are
        // in range. "point=DBI_TYPEBLOB=120" gives the name point, that code and type number 120;
        // an unknown or missing code becomes DBI_TYPECHAR.
        fields.resize(3);
        const auto code = std::ranges::find(code_names, fields[1], &std::pair<std::string_view, DbiType>::first);
        types.push_back({std::string(fields[0]), code == std::end(code_names) ? DBI_TYPECHAR : code->second,
            static_cast<SQLSMALLINT>(leading_integer(fields[2]))});
    }
    return types;
}

SQLSMALLINT standard_type(SQLSMALLINT sql_type)
{
    for (const auto& [later, standard] : later_types) {
        if (later == sql_type)
            return standard;
    }
    // A type without an older counterpart stays as it is.
    return sql_type;
}

OdbTypeEntry built_in_entry(SQLSMALLINT sql_type)
{
    OdbTypeEntry entry;
    // Both start equal. make_special later replaces only data_type, so source_type still tells
    // what the driver reported.
    entry.data_type = entry.source_type = standard_type(sql_type);
    const auto row = std::ranges::find(built_in_types, entry.data_type, &BuiltInType::sql_type);
    // A type that isn't in the table keeps the initial values of OdbTypeEntry.
    if (row != std::end(built_in_types)) {
        entry.dbi_type = row->code;
        entry.fetch_length = row->fetch_length;
        entry.default_length = row->default_length;
        entry.order = row->order;
    }
    return entry;
}

OdbTypeEntry read_entry(const OdbStatement& row)
{
    // The name is column 1 and the type column 2, so it is read before the entry is made, which
    // keeps the reads in column order.
    std::string name = row.text(TypeName);
    OdbTypeEntry entry = built_in_entry(static_cast<SQLSMALLINT>(row.number(DataType)));
    entry.type_name = std::move(name);
    entry.precision = row.number(Precision);
    entry.create_params = row.text(CreateParams);
    // The default may not exceed what the type can hold: a SQL_CHAR type with precision 4 gets 4
    // instead of 10. A precision of zero or less gives 0, which means no length.
    entry.default_length = std::min(entry.default_length, std::max(entry.precision, 0));
    if (row.number(Money)) {
        entry.order = money_order;
        // A money type that takes no parameters can't be declared with a length.
        if (entry.create_params.empty())
            entry.default_length = 0;
    }
    return entry;
}

void make_special(OdbTypeEntry& entry, const SpecialType& special, int order)
{
    entry.dbi_type = special.code;
    entry.data_type = special.sql_type;
    entry.order = order;
    // Cleared first, because a code such as DBI_TYPEMONEY has no row in the table and must not
    // keep the lengths of the type it replaces.
    entry.fetch_length = entry.default_length = 0;
    // The loop runs to the end, so the last row with the code decides. DBI_TYPEDECIMAL ends with
    // the lengths of SQL_BIGINT, 40 and 0.
    for (const BuiltInType& row : built_in_types) {
        if (row.code != special.code)
            continue;
        entry.fetch_length = row.fetch_length;
        entry.default_length = row.default_length;
    }
}

// Where any declaration is accepted, the driver reports decimals as text or as floating point.
void add_decimal_types(std::vector<OdbTypeEntry>& list)
{
    // A double keeps 15 significant decimal digits.
    constexpr std::int32_t exact_digits = 15;
    // Decimal has order 3 and numeric order 4. Appending them in this sequence to an empty list
    // leaves it sorted, as the later insertions need.
    for (const auto& [name, sql_type] : {std::pair("decimal", SQL_DECIMAL), std::pair("numeric", SQL_NUMERIC)}) {
        OdbTypeEntry entry = built_in_entry(static_cast<SQLSMALLINT>(sql_type));
        entry.type_name = name;
        entry.precision = exact_digits;
        entry.create_params = "precision, scale";
        list.push_back(std::move(entry));
    }
}

// Gives the first type that passes, or null. The pointer goes into type_list and is invalid after
// an insertion.
template <typename Test>
const OdbTypeEntry* first_type(const OdbSource& source, Test passes)
{
    const auto found = std::ranges::find_if(source.type_list, passes);
    return found == source.type_list.end() ? nullptr : &*found;
}

std::string sized_type_text(const OdbTypeEntry& entry, DbiTypeSize size)
{
    // create_params names what a declaration takes. When it is empty, or there is no positive
    // length, the bare name is used. One parameter gives "varchar(30)"; a comma in it means two,
    // as in "decimal(10,2)".
    if (entry.create_params.empty() || size.length <= 0)
        return entry.type_name;
    if (entry.create_params.find(',') == std::string::npos)
        return fmt::format("{}({})", entry.type_name, size.length);
    return fmt::format("{}({},{})", entry.type_name, size.length, size.scale);
}

} // namespace

void odb_load_type_list(OdbExtensionBlock& block)
{
    OdbSource& source = block.source;
    const std::vector<SpecialType> special_types = odb_load_special_types(source);
    // Added before the driver's rows, so the duplicate test below keeps these and skips the
    // driver's own "decimal" and "numeric".
    if (source.loose_types)
        add_decimal_types(source.type_list);

    const OdbStatement rows(block.connection);
    rows.check(SQLGetTypeInfo(rows.handle(), SQL_ALL_TYPES));
    // The sequence also advances on skipped rows, so every special type gets an order of its own,
    // in the driver's sequence.
    for (int sequence = first_special_order; rows.fetch(); ++sequence) {
        OdbTypeEntry entry = read_entry(rows);
        // The first type of a name is kept. Names are compared without regard to case.
        if (odb_type_named(source, entry.type_name))
            continue;
        for (const SpecialType& special : special_types) {
            if (equals_ignoring_case(special.name, entry.type_name))
                make_special(entry, special, sequence);
        }
        // Once set it stays set: one type number above 99 is enough to bring in name matching for
        // the whole source.
        source.match_type_names |= entry.data_type > last_standard_type;
        // Inserting after equal orders keeps the driver's sequence, so of two SQL_CHAR types the
        // one reported first stays in front.
        const auto place = std::ranges::upper_bound(source.type_list, entry.order, {}, &OdbTypeEntry::order);
        source.type_list.insert(place, std::move(entry));
    }
}

const OdbTypeEntry* odb_type_with_id(const OdbSource& source, int data_type)
{
    // Compares data_type, so a special type is found under its number from the profile and not
    // under the driver's.
    return first_type(source, [&](const OdbTypeEntry& entry) { return entry.data_type == data_type; });
}

const OdbTypeEntry* odb_type_named(const OdbSource& source, std::string_view name)
{
    return first_type(source, [&](const OdbTypeEntry& entry) { return equals_ignoring_case(entry.type_name, name); });
}

OdbTypeEntry odb_column_type(const OdbSource& source, SQLSMALLINT sql_type, std::string_view type_name)
{
    const OdbTypeEntry* named = odb_type_named(source, type_name);
    // With loose types the driver's number for a decimal column can't be relied on, so a listed
    // decimal name wins over it.
    if (named && source.loose_types && named->dbi_type == DBI_TYPEDECIMAL)
        return *named;
    // Matches the number that the driver reported. When names count too, only the entry with the
    // column's own name will do, and an unlisted name matches nothing.
    const OdbTypeEntry* listed = first_type(source, [&](const OdbTypeEntry& entry) {
        return entry.source_type == standard_type(sql_type)
            && (!source.match_type_names || type_name.empty() || &entry == named);
    });
    // Returned by value, since the fallback is built here and is not part of the list.
    return listed ? *listed : built_in_entry(sql_type);
}

OdbDeclaredType odb_split_declared_type(std::string_view declared)
{
    const std::size_t open = declared.find('(');
    // Without a parenthesis, substr takes the whole text and the size stays empty, which callers
    // can tell from a size of 0.
    OdbDeclaredType type{std::string(trim(declared.substr(0, open))), std::nullopt};
    if (open == std::string_view::npos)
        return type;
    // "decimal(10,2)" leaves "10" and "2)"; reading the leading integer drops the parenthesis.
    // With one number the scale is 0.
    const std::vector<std::string_view> numbers = split(declared.substr(open + 1), ',');
    type.size = {static_cast<std::int32_t>(leading_integer(numbers[0])),
        static_cast<std::int16_t>(numbers.size() > 1 ? leading_integer(numbers[1]) : 0)};
    return type;
}

std::string odb_column_type_text(DbiSession& session, const DbiColumnBlock& column)
{
    // The type number counts only with a connection or the reuse flag, and only if the column has
    // one. Otherwise the first type with the same DbiType is taken.
    const bool by_id = (session.connection != 0 || session.reuse_flag) && column.sql_type != 0;
    const OdbTypeEntry* entry = first_type(odb_block(session).source, [&](const OdbTypeEntry& each) {
        return each.dbi_type == column.type && (!by_id || each.data_type == column.sql_type);
    });
    if (entry)
        return sized_type_text(*entry, {column.length, column.scale});
    // No listed type fits, so the column's own type name is used without a size; it may be empty.
    return column.type_name;
}

void odb_type_text(DbiSession& session)
{
    const DbiSizedType& sized = odb_arguments<DBI_REQ_TYPE_LENGTH_TEXT>(session);
    // Types can share a number and differ in capacity. With precisions 255 and 2000 in that order,
    // a length of 300 picks the second. A precision above odb_max_long_text accepts any length.
    const OdbTypeEntry* entry = first_type(odb_block(session).source, [&](const OdbTypeEntry& each) {
        return each.data_type == sized.type_id
            && (each.precision > odb_max_long_text || each.precision >= sized.size.length);
    });
    if (entry)
        dbi_answer<DBI_REQ_TYPE_LENGTH_TEXT>(session, sized_type_text(*entry, sized.size));
}

void odb_type_property(DbiSession& session)
{
    // The three questions about a type take and give the same types.
    const DbiTypeId type = odb_arguments<DBI_REQ_TYPE_FLAGS>(session);
    const OdbTypeEntry* entry = odb_type_with_id(odb_block(session).source, type.id);
    // An unknown type leaves the session without a new answer.
    if (!entry)
        return;
    if (session.request == DBI_REQ_TYPE_FLAGS)
        dbi_answer<DBI_REQ_TYPE_FLAGS>(session, static_cast<int>(entry->dbi_type));
    else if (session.request == DBI_REQ_TYPE_MAX_WIDTH)
        dbi_answer<DBI_REQ_TYPE_MAX_WIDTH>(session, entry->precision);
    else
        dbi_answer<DBI_REQ_TYPE_DEFAULT>(session, entry->default_length);
}

void odb_decimal_precision(DbiSession& session)
{
    const auto is_decimal = [](const OdbTypeEntry& each) {
        // Tests source_type, so a decimal that the profile made special still counts.
        return each.source_type == SQL_DECIMAL || each.source_type == SQL_NUMERIC;
    };
    if (const OdbTypeEntry* entry = first_type(odb_block(session).source, is_decimal))
        dbi_answer<DBI_REQ_DECIMAL_PRECISION>(session, entry->precision);
}

void odb_default_type(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    const DbiType type = odb_arguments<DBI_REQ_DEFAULT_TYPE>(session);
    const OdbTypeEntry* wanted = first_type(source, [&](const OdbTypeEntry& each) { return each.dbi_type == type; });
    // Falls back to the first type of the list, then to an empty entry, so this request gets an
    // answer even when the list is empty.
    const OdbTypeEntry entry = wanted ? *wanted : source.type_list.empty() ? OdbTypeEntry() : source.type_list.front();
    dbi_answer<DBI_REQ_DEFAULT_TYPE>(session, {entry.data_type, entry.default_length != 0, entry.default_length});
}

void odb_date_literal(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    const ShrDateTime& value = odb_arguments<DBI_REQ_DATE_STRING>(session);
    if (!value.has_date() && !value.has_time()) {
        dbi_answer<DBI_REQ_DATE_STRING>(session, "NULL");
        return;
    }
    // The format follows from the parts that are present; the case with neither has already been
    // answered as NULL.
    const std::string& text = !value.has_time() ? source.date_format
        : value.has_date()                      ? source.datetime_format
                                                : source.time_format;
    DisplayFormat format;
    // The formats are text of the source, so one that doesn't compile ends the request with the
    // formatter's own message.
    if (const FormatError error = SHR_FMT_COMPILE_DATETIME(format, text); error != FormatError::none)
        odb_throw(SHR_FMT_ERROR_TEXT(error));
    dbi_answer<DBI_REQ_DATE_STRING>(session, SHR_FMT_DATETIME(format, value).text);
}

} // namespace kv
