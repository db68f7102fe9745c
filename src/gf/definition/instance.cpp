// An instance, and expressions compiled for it.
#include "gf/definition/instance.h"

#include "gf/definition/data.h"
#include "platform/user/message_box.h"

namespace kv {

// Gives each new instance its row data at once, so other code can use data without a null test,
// and compiles expression texts for an instance. The symbol table is built anew for each call and
// not kept, so a change of columns or groups shows in the next one.
GfInstance::GfInstance()
    : data(std::make_shared<GfData>())
{
}

GfExprSymbols gf_build_expr_symbols(const GfInstance& instance)
{
    GfExprSymbols symbols;
    symbols.context = instance.owner_context;
    symbols.group_count = instance.group_count();
    symbols.reserve(static_cast<size_t>(instance.table.last_column()));
    // Columns are numbered from 1 and added without gaps, so their order in the table follows
    // their numbers.
    for (int number = 1; number <= instance.table.last_column(); ++number) {
        const GfColumn& column = instance.table.column(number);
        symbols.add_column(column.name, column.type, column.length);
    }
    return symbols;
}

std::shared_ptr<GfAttr> gf_compile_expr(const GfInstance& instance, std::string_view text, GfAttrKind kind)
{
    const bool has_default = kind == GfAttrKind::Integer || kind == GfAttrKind::Format;
    GfExprSymbols symbols = gf_build_expr_symbols(instance);
    GfParsedExpr parsed =
        gf_parse_expr(symbols, text, kind, has_default ? GfTextForm::DefaultAndTab : GfTextForm::Expression);
    if (!parsed.error.empty() && !instance.quiet_expression_errors) {
        const std::string caption = instance.message_title.value_or("Gridform");
        MessageBox({}, parsed.error, caption, MB_TASKMODAL | MB_ICONEXCLAMATION);
    }
    // The root may be null after an error, with or without a box, so callers must test it.
    return parsed.root;
}

// A root without a compiled expression gives 0.
int32_t gf_get_expr_length(const GfInstance& instance, const GfAttr& root)
{
    return root.expr ? gf_expr_length(gf_build_expr_symbols(instance), *root.expr) : 0;
}

} // namespace kv
