/*
 * Registers the table's columns as symbols, parses the text against them and hands back either the
 * result type or the parser's message.
 */
#include "painters/gridform/expression_checks.h"

#include "gf/definition/expr_compiler.h"

namespace kv {

DavCheckedExpression dav_verify_expression(
    const DavTableDesc& table, std::string_view text, DavExpressionKind kind, int groups)
{
    GfExprSymbols symbols;
    symbols.group_count = groups;
    for (const DavTableColumn& column : table.columns)
        symbols.add_column(column.name, static_cast<GfType>(column.type), column.length);
    // A filter has to come out as a boolean, while a computed expression may have any type.
    const GfParsedExpr parsed = gf_parse_expr(symbols, text,
        kind == DavExpressionKind::filter ? GfAttrKind::Boolean : GfAttrKind::Any, GfTextForm::Expression);
    if (!parsed.root)
        return {.ok = false, .error = parsed.error.empty() ? std::string("Expression is not valid.") : parsed.error};
    return {.ok = true, .result_type = static_cast<int>(parsed.result_type)};
}

} // namespace kv
