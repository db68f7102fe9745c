// The definitions of the catalog tables, and their creation. A table that exists is left alone.
#include "odbc/catalog_tables.h"

#include "dbi/edit_style.h"
#include "dbi/literals.h"
#include "dbi/text.h"
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/patterns.h"
#include "odbc/table_ddl.h"
#include "odbc/types.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Defines the catalog tables as data and creates those that the database lacks. Column types are
// abstract, so that create_table can turn them into SQL types and sizes that fit the data source's
// own types and name limits. odb_create_catalog runs the creation and ends it with a commit, or
// with a rollback if a statement fails. In between, create_table has the statements generated from
// a DbiTableEntry, takes them from session.syntax_list and executes them, then inserts default
// rows. The remaining functions look names up in the same definitions or spell names and values
// for other statements.
enum class TypeClass : std::uint8_t { Char, VarChar, SmallInt, Integer, TableName, OwnerName, ColumnName };
using enum TypeClass;

constexpr bool required = true;
constexpr int long_text = 254;
constexpr int face_size = 31;

struct CatalogColumn {
    std::string name;
    TypeClass type;
    int size = 0;
    bool is_required = false;
};

struct CatalogTable {
    std::string_view name;
    std::vector<CatalogColumn> columns;
    std::string_view index_name;
    // The order matters: a source that cannot index several columns gets an index on the first
    // alone.
    std::vector<std::string_view> index_columns;
};

std::vector<CatalogColumn> table_catalog_columns()
{
    // These types run parallel to odb_font_suffixes and must match it in order and number, as one
    // index reads both. The first font's columns run from kvd_fhgt, a SmallInt, to kvd_ffce, a
    // Char of 31. With three fonts of seven columns, the table has 3 + 21 + 1 = 25 columns.
    constexpr std::pair<TypeClass, int> font_types[] = {
        {SmallInt, 0}, {SmallInt, 0}, {Char, 1}, {Char, 1}, {SmallInt, 0}, {SmallInt, 0}, {Char, face_size}};
    std::vector<CatalogColumn> columns = {
        {"kvt_tnam", TableName, 0, required}, {"kvt_tid", Integer}, {"kvt_ownr", OwnerName, 0, required}};
    for (const OdbFontColumns& font : odb_font_columns) {
        for (std::size_t index = 0; index < std::size(font_types); ++index)
            columns.push_back({std::string(font.prefix).append(odb_font_suffixes[index]), font_types[index].first,
                font_types[index].second});
    }
    columns.push_back({"kvt_cmnt", VarChar, long_text});
    return columns;
}

// The painters insert formats and rules without a column list, so the order of the columns is fixed.
const std::vector<CatalogTable>& catalog_tables()
{
    // Built once at the first call and kept for the program's life, so find_catalog_table may hand
    // out pointers into it.
    static const std::vector<CatalogTable> tables = {
        {odb_table_catalog, table_catalog_columns(), "kvcatt_x", {"kvt_tnam", "kvt_ownr"}},
        {odb_column_catalog,
            {{"kvc_tnam", TableName, 0, required}, {"kvc_tid", Integer}, {"kvc_ownr", OwnerName, 0, required},
                {"kvc_cnam", ColumnName, 0, required}, {"kvc_cid", SmallInt}, {"kvc_labl", VarChar, long_text},
                {"kvc_lpos", SmallInt}, {"kvc_hdr", VarChar, long_text}, {"kvc_hpos", SmallInt}, {"kvc_jtfy", SmallInt},
                {"kvc_mask", VarChar, 31}, {"kvc_case", SmallInt}, {"kvc_hght", SmallInt}, {"kvc_wdth", SmallInt},
                {"kvc_ptrn", VarChar, 31}, {"kvc_bmap", Char, 1}, {"kvc_init", VarChar, long_text},
                {"kvc_cmnt", VarChar, long_text}, {"kvc_edit", VarChar, 31}, {"kvc_tag", VarChar, long_text}},
            "kvcatc_x", {"kvc_tnam", "kvc_ownr", "kvc_cnam"}},
        {odb_format_catalog,
            {{"kvf_name", VarChar, 30, required}, {"kvf_frmt", VarChar, long_text}, {"kvf_type", SmallInt},
                {"kvf_cntr", Integer}},
            "kvcatf_x", {"kvf_name"}},
        {odb_rule_catalog,
            {{"kvv_name", VarChar, 30, required}, {"kvv_vald", VarChar, long_text}, {"kvv_type", SmallInt},
                {"kvv_cntr", Integer}, {"kvv_msg", VarChar, long_text}},
            "kvcatv_x", {"kvv_name"}},
        {odb_style_catalog,
            {{"kve_name", VarChar, 30, required}, {"kve_edit", VarChar, long_text}, {"kve_type", SmallInt},
                {"kve_cntr", Integer}, {"kve_seqn", SmallInt, 0, required}, {"kve_flag", Integer},
                {"kve_work", Char, 32}},
            "kvcate_x", {"kve_name", "kve_seqn"}},
    };
    return tables;
}

// A format may contain no single quote, since default_rows puts it between quotes as it stands.
constexpr std::string_view number_formats[] = {"[General]", "0", "0.00", "#,##0", "#,##0.00", "$#,##0;($#,##0)",
    "$#,##0;[RED]($#,##0)", "$#,##0.00;($#,##0.00)", "$#,##0.00;[RED]($#,##0.00)", "0%", "0.00%", "0.00E+00"};

constexpr std::string_view date_formats[] = {
    "m/d/yy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "h:mm:ss", "m/d/yy h:mm"};

// Each mask with its work text, whose first digit is its data type.
constexpr std::pair<std::string_view, std::string_view> default_masks[] = {
    {"###,###.00", "10"},
    {"#####", "10"},
    {"###-##-####", "00"},
    {"MM/DD/YY", "20"},
    {"DD/MM/YY", "20"},
    {"MM/DD/YYYY", "20"},
    {"DD/MM/YYYY", "20"},
    {"DD/MMM/YY", "20"},
    {"DDD/YY", "20"},
    {"DDD/YYYY", "20"},
    {"HH:MM:SS", "30"},
    {"HH:MM:SS:FFF", "30"},
    {"HH:MM:SS:FFFFFF", "30"},
    {"MM/DD/YY HH:MM:SS", "40"},
    {"DD/MM/YY HH:MM:SS", "40"},
    {"MM/DD/YYYY HH:MM:SS", "40"},
    {"DD/MM/YYYY HH:MM:SS", "40"},
    {"DD/MMM/YY HH:MM:SS", "40"},
    {"DDD/YY HH:MM:SS", "40"},
    {"DDD/YYYY HH:MM:SS", "40"},
    {"DD/MM/YY HH:MM:SS:FFFFFF", "40"},
};

const CatalogTable* find_catalog_table(std::string_view name)
{
    const auto& tables = catalog_tables();
    const auto found =
        std::ranges::find_if(tables, [&](const CatalogTable& table) { return equals_ignoring_case(table.name, name); });
    return found == tables.end() ? nullptr : &*found;
}

const std::string& catalog_owner(DbiSession& session)
{
    const std::string& owner = odb_block(session).options.catalog_owner;
    // The result refers to a string in the block or the session, so it changes when that string
    // does. The user id serves when the options name no owner.
    return owner.empty() ? session.userid : owner;
}

// The first that the data source has, else the last.
SQLSMALLINT first_supported(const OdbSource& source, std::initializer_list<SQLSMALLINT> choices)
{
    // The last choice is left out of the search and returned unasked, so the list must not be
    // empty. For {SQL_VARCHAR, SQL_CHAR}, SQL_CHAR is the result whenever SQL_VARCHAR is missing,
    // whether or not the source lists it.
    return *std::find_if(
        choices.begin(), choices.end() - 1, [&](SQLSMALLINT type) { return odb_type_with_id(source, type); });
}

SQLSMALLINT sql_type_of(const OdbSource& source, TypeClass type)
{
    switch (type) {
    case VarChar:
        return first_supported(source, {SQL_VARCHAR, SQL_CHAR});
    case SmallInt:
        return first_supported(source, {SQL_SMALLINT, SQL_INTEGER, SQL_DOUBLE, SQL_DECIMAL});
    case Integer:
        return first_supported(source, {SQL_INTEGER, SQL_DOUBLE, SQL_DECIMAL});
    default:
        return first_supported(source, {SQL_CHAR, SQL_VARCHAR});
    }
}

int size_of(const OdbSource& source, const CatalogColumn& column, SQLSMALLINT sql_type)
{
    constexpr int default_name_size = 129;
    constexpr int default_owner_size = 31;
    // A known limit gets one character more and zero means unknown: a limit of 64 gives 65, none
    // gives the fallback.
    const auto one_more_or = [](int limit, int fallback) { return limit != 0 ? limit + 1 : fallback; };
    switch (column.type) {
    case TableName:
        return one_more_or(source.max_table_len, default_name_size);
    case OwnerName:
        // Without an owner limit the table limit decides, and 31 is used when both are zero.
        return one_more_or(source.max_owner_len, one_more_or(source.max_table_len, default_owner_size));
    case ColumnName:
        return one_more_or(source.max_column_len, default_name_size);
    case SmallInt:
        // Of the integer choices only SQL_DECIMAL gets a length: 5 digits hold 32767, and the 10
        // below hold 2147483647.
        return sql_type == SQL_DECIMAL ? 5 : 0;
    case Integer:
        return sql_type == SQL_DECIMAL ? 10 : 0;
    default:
        return column.size;
    }
}

DbiColumnList define_columns(const OdbSource& source, const CatalogTable& table)
{
    // With KVNoRequiredFields=YES the key columns too are created as nullable, whatever the
    // definition says.
    const bool enforces_required = !odb_profile_equals(source, "KVNoRequiredFields", "YES");
    DbiColumnList columns;
    for (const CatalogColumn& column : table.columns) {
        DbiColumnBlock& block = columns.emplace_back();
        block.name = odb_folded_name(source, column.name);
        block.sql_type = sql_type_of(source, column.type);
        block.type = odb_column_type(source, block.sql_type, {}).dbi_type;
        block.length = size_of(source, column, block.sql_type);
        block.null_code = column.is_required && enforces_required ? DbiNullCode::NotNull : DbiNullCode::Nullable;
    }
    return columns;
}

// An index that may have only its first column is no longer unique.
void define_index(const OdbSource& source, const CatalogTable& table, DbiTableEntry& entry)
{
    // Only an index of two or more columns can be cut. The first column alone repeats: the rows of
    // kvcatcol for one table share kvc_tnam, so a unique index on it would refuse the table's
    // second column.
    const bool is_cut = table.index_columns.size() > 1 && odb_profile_equals(source, "KVConCatIndex", "NO");
    OdbIndexDef& index = entry.indexes.emplace_back();
    index.name = odb_profile_equals(source, "KVCatNdxIsTblName", "YES") ? table.name : table.index_name;
    index.owner = entry.owner;
    // The table catalog is the exception: with KVFileManager=YES its cut index on kvt_tnam stays
    // unique.
    index.unique = !is_cut || (table.name == odb_table_catalog && odb_profile_equals(source, "KVFileManager", "YES"));
    // The entry's columns now become those of the index. The create table statement must therefore
    // have been generated before this call.
    entry.columns.clear();
    for (const std::string_view name : std::span(table.index_columns).first(is_cut ? 1 : table.index_columns.size()))
        entry.columns.emplace_back().name = odb_folded_name(source, name);
}

std::vector<std::string> default_rows(std::string_view table)
{
    constexpr unsigned edit_mask_flag = 32;
    std::vector<std::string> rows;
    if (table == odb_format_catalog) {
        for (const std::string_view format : number_formats)
            rows.push_back(fmt::format("'{0}', '{0}', {1}, 0", format, static_cast<int>(DBI_STRING_NUMBER)));
        for (const std::string_view format : date_formats)
            rows.push_back(fmt::format("'{0}', '{0}', {1}, 0", format, static_cast<int>(DBI_STRING_DATETIME)));
    } else if (table == odb_style_catalog) {
        // The values fill the seven columns of kvcatedt in order, with counter and sequence 1. The
        // mask ##### with work 10 gives '#####', '#####', the EditMask number, 1, 1, 32, '10'.
        for (const auto& [mask, work] : default_masks)
            rows.push_back(fmt::format("'{0}', '{0}', {1}, 1, 1, {2}, '{3}'", mask,
                static_cast<int>(DbiEditStyleKind::EditMask), edit_mask_flag, work));
    }
    return rows;
}

void create_table(DbiSession& session, const CatalogTable& table)
{
    const OdbExtensionBlock& block = odb_block(session);
    DbiTableEntry entry;
    entry.name = odb_folded_name(block.source, table.name);
    entry.owner = catalog_owner(session);
    entry.columns = define_columns(block.source, table);
    odb_create_table_syntax(session, entry, OdbLayout::Plain);
    define_index(block.source, table, entry);
    odb_create_index_syntax(session, entry, OdbLayout::Plain);
    if (odb_has_pattern(block.source, "GrantTablePrivilege"))
        odb_privilege_syntax(session, entry, {{"ALL"}, {"PUBLIC"}}, OdbLayout::Plain);
    // The exchange empties session.syntax_list before the first statement runs, so a failure
    // leaves none of them behind for a later request. Such a failure is not caught here and stops
    // the whole creation.
    for (const std::string& sql : std::exchange(session.syntax_list, {}))
        OdbStatement(block.connection).execute(sql);

    try {
        for (const std::string& values : default_rows(table.name))
            OdbStatement(block.connection)
                .execute(fmt::format("insert into {} values ({})", odb_catalog_name(session, table.name), values));
    } catch (const OdbFailure&) {
        // The catalog works without its default rows.
    }
}

bool odb_table_exists(DbiSession& session, std::string_view name)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement rows(block.connection);
    // The search names the catalog owner only where the source has owners.
    rows.ask_tables(odb_object_name(block.source, block.source.has_owners() ? catalog_owner(session) : "", name));
    return rows.fetch();
}

void create_missing_tables(DbiSession& session)
{
    const bool may_be_upper_case = odb_block(session).source.identifier_case != SQL_IC_LOWER;
    for (const CatalogTable& table : catalog_tables()) {
        // A source may have stored the name in upper case, so KVCATTBL is looked for as well as
        // kvcattbl. One that reports lower case is asked once.
        if (odb_table_exists(session, table.name)
            || (may_be_upper_case && odb_table_exists(session, ascii_upper(table.name))))
            continue;
        // A read-only session cannot add the table, so the first one missing makes the whole
        // catalog unavailable and ends the loop.
        if (session.read_only) {
            session.catalog_unavailable = true;
            return;
        }
        create_table(session, table);
    }
}

} // namespace

bool odb_is_catalog_table(std::string_view table)
{
    return find_catalog_table(table) != nullptr;
}

bool odb_catalog_has_column(std::string_view table, std::string_view column)
{
    const CatalogTable* found = find_catalog_table(table);
    return found && std::ranges::any_of(found->columns, [&](const CatalogColumn& each) {
        return equals_ignoring_case(each.name, column);
    });
}

std::string odb_catalog_name(DbiSession& session, std::string_view table)
{
    const OdbSource& source = odb_block(session).source;
    const std::string owner = odb_owner_text(source, catalog_owner(session));
    // Where folding leaves the name alone, an owner text of HR gives HR.kvcattbl; an empty one
    // leaves out the dot as well.
    return (owner.empty() ? "" : owner + '.') + odb_folded_name(source, table);
}

std::string odb_key_literal(const OdbSource& source, std::string_view name)
{
    // The name is folded first so that it has the spelling under which the rows are kept;
    // otherwise a case-sensitive comparison could miss them.
    return dbi_string_literal(odb_folded_name(source, name), source.backslash_escapes);
}

std::string odb_text_or_null(const OdbSource& source, std::string_view text)
{
    return text.empty() ? std::string(DBI_NULL_LITERAL) : dbi_string_literal(text, source.backslash_escapes);
}

std::string odb_catalog_text(const OdbSource& source, std::string text)
{
    if (source.trim_catalog_chars)
        SHR_STR_TRIM(text);
    return text;
}

void odb_create_catalog(DbiSession& session)
{
    OdbSource& source = odb_block(session).source;
    // A source without SQL_NUMERIC has its catalog texts trimmed even if the profile does not ask
    // for it.
    source.trim_catalog_chars |= !odb_type_with_id(source, SQL_NUMERIC);
    try {
        create_missing_tables(session);
    } catch (const OdbFailure&) {
        // The transaction is ended before the failure goes on to the caller, so that nothing of a
        // half-made catalog stays pending in it.
        odb_rollback(session);
        throw;
    }
    odb_commit(session);
    session.answer = {};
}

void odb_catalog_owner(DbiSession& session)
{
    // Without owners the request gets no answer from here, which differs from an empty one.
    if (odb_block(session).source.has_owners())
        dbi_answer<DBI_REQ_CATALOG_OWNER>(session, catalog_owner(session));
}

void odb_is_catalog_column(DbiSession& session)
{
    dbi_answer<DBI_REQ_IS_CATALOG_COLUMN>(
        session, odb_catalog_has_column(session.sql_text, odb_arguments<DBI_REQ_IS_CATALOG_COLUMN>(session)));
}

} // namespace kv
