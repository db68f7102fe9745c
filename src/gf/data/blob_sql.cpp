// Reading and writing the blobs of a row. Each has a statement of its own, which finds the row by the key clause
// of the column's object.
#include "gf/data/blob_sql.h"

#include "dbi/literals.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "gf/data/ole_item.h"
#include "gf/definition/data.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int32_t no_row_matched = 100;
constexpr int32_t blob_write_failed = -4;
constexpr std::string_view row_is_missing = "Write of blob failed.  Ensure row is inserted before blob is written.";

std::string sql_literal(DbiSession& session, const GfItem& item, GfType type)
{
    switch (item.kind()) {
    case GfItem::Kind::Null:
        return gf_is_blob(type) ? "" : "NULL";
    case GfItem::Kind::Text:
        return dbi_string_literal(session, item.text());
    case GfItem::Kind::Number:
        return dbi_double_literal(item.number());
    case GfItem::Kind::Decimal:
        return dbi_decimal_literal(item.decimal());
    case GfItem::Kind::DateTime:
        return dbi_date_literal(session, item.datetime(),
            type == GfType::Date       ? DBI_TYPEDATE
                : type == GfType::Time ? DBI_TYPETIME
                                       : DBI_TYPEDATETIME);
    case GfItem::Kind::Blob:
        break;
    }
    return {};
}

// The ":name" or ":#number" that the text starts with, without its colon; empty when there is none.
std::string_view column_reference(std::string_view text)
{
    if (text.size() < 2 || text[0] != ':' || !(is_ascii_letter(text[1]) || text[1] == '#'))
        return {};
    const auto continues = [by_number = text[1] == '#'](char c) {
        return is_digit(c) || (!by_number && (is_ascii_letter(c) || c == '_' || c == '$'));
    };
    return {text.begin() + 1, std::find_if_not(text.begin() + 2, text.end(), continues)};
}

std::string expand_key_clause(const GfTable& table, DbiSession& session, const GfRow& row, std::string_view clause)
{
    std::string sql;
    for (bool quoted = false; !clause.empty();) {
        const std::string_view reference = quoted ? std::string_view{} : column_reference(clause);
        if (reference.empty()) {
            quoted ^= clause.front() == '\'';
            sql += clause.front();
        } else {
            const int column = reference.front() == '#'
                ? static_cast<int>(std::min<int64_t>(leading_integer(reference.substr(1)), INT16_MAX))
                : table.find_column(reference);
            const std::string literal =
                table.has_column(column) ? sql_literal(session, row.item(column), table.column(column).type) : "";
            // Two minus signs would start a comment.
            sql += sql.ends_with('-') ? ' ' + literal : literal;
        }
        clause.remove_prefix(reference.size() + 1);
    }
    return sql;
}

struct BlobTarget {
    int number;
    std::string column;
    std::string table;
    std::string from_where;
};

std::string delimited(DbiSession& session, std::string_view name)
{
    const std::string quoted = DBI_DELIMITRESERVEDWORD(session, name);
    return quoted.empty() ? std::string{name} : quoted;
}

std::vector<BlobTarget> blob_targets(const GfTable& table, DbiSession& session, const GfRow& row)
{
    std::vector<BlobTarget> targets;
    for (int number = 1; number <= table.last_column(); ++number) {
        const GfColumn& column = table.column(number);
        if (!gf_is_blob(column.type) || !column.object || column.object->kind != GfObjectKind::TableBlob)
            continue;
        const std::string name = column.db_name.value_or(column.name);
        const std::string from = delimited(session, column.object->blob_table.value_or(""));
        targets.push_back({number, delimited(session, name.substr(name.rfind('.') + 1)), from,
            " FROM " + from + " WHERE "
                + expand_key_clause(table, session, row, column.object->key_clause.value_or(""))});
    }
    return targets;
}

} // namespace

bool gf_read_blob(GfInstance& instance, DbiSession& session, GfRow& row)
{
    OLESTATUS first_failure = OLE_OK;
    for (const BlobTarget& target : blob_targets(instance.table, session, row)) {
        const std::string stream = DBI_READBLOB(session, target.column, target.table, target.from_where);
        if (session.result == no_row_matched)
            session.result = DBI_RESULT_OK;
        if (session.result != DBI_RESULT_OK)
            return false;
        if (stream.empty())
            continue;
        const auto item = std::make_shared<GfOleItem>();
        if (const OLESTATUS status = OleLoadFromStream(stream, item->object.emplace()); status != OLE_OK) {
            item->object.reset();
            item->unreadable = stream;
            first_failure = status;
        }
        row.put(target.number, GfItem(item));
    }
    if (first_failure != OLE_OK)
        gf_ole_error(instance, first_failure);
    return true;
}

bool gf_write_blob(GfInstance& instance, DbiSession& session, const GfRow& row, std::string& statement)
{
    const bool all = row.key_changed && !instance.table.update_key_in_place;
    for (const BlobTarget& target : blob_targets(instance.table, session, row)) {
        const auto item = row.item(target.number).blob();
        if (!item || !(all || item->changed))
            continue;
        DBI_WRITEBLOB(session, target.column, target.table, target.from_where,
            item->object ? OleSaveToStream(*item->object) : item->unreadable);
        if (session.sqlcode == no_row_matched)
            dbi_fail(session, row_is_missing, blob_write_failed);
        if (session.result != DBI_RESULT_OK) {
            session.result = blob_write_failed;
            statement = "UPDATEBLOB " + target.column + target.from_where;
            return false;
        }
    }
    return true;
}

} // namespace kv
