// Standing in for retrieval arguments, so that a statement can be described before any value is known.
#include "dbi/literals.h"
#include "gf/definition/generate.h"
#include "gf/definition/table.h"

#include <algorithm>

namespace kv {

namespace {

// Rewrites a statement so that each reference to a retrieval argument becomes a literal of the
// argument's type. GFDEFAULTARGS lets a scratch GfTable find the references, overwrites their
// names with literals from default_literal, and has the text put together again from the altered
// list.
std::string default_literal(DbiSession& session, DbiArgumentType type)
{
    using enum DbiArgumentType;
    const bool is_list =
        type == NumberList || type == StringList || type == DateTimeList || type == DateList || type == TimeList;
    std::string literal;
    if (type == Number || type == NumberList) {
        literal = "0";
    } else if (type == String || type == StringList) {
        literal = "' '";
    } else {
        // The date and time types share one value; a marker blanks the half that the type lacks,
        // and a DateTime keeps both.
        ShrDateTime value;
        if (type == Date || type == DateList)
            value.hour = ShrDateTime::no_time;
        if (type == Time || type == TimeList)
            value.year_offset = ShrDateTime::no_date;
        literal = DBI_DATESTRING(session, value);
    }
    // A list needs parentheses to stand after IN: a NumberList gives (0).
    return is_list ? "(" + literal + ")" : literal;
}

} // namespace

GfText GFDEFAULTARGS(
    std::string_view statement, DbiSession& session, const DbiArgumentList& arguments, int* first_unused)
{
    GfTable table;
    // Declared in the caller's order, so that variable.argument also indexes `arguments` and
    // `used`.
    for (const DbiArgument& argument : arguments)
        table.arg_decls.push_back({argument.name});
    if (!gf_set_data_source(table, GfSourceKind::Select, statement))
        return std::nullopt;

    std::vector<bool> used(arguments.size());
    for (GfHostVariable& variable : table.arg_refs) {
        used[variable.argument] = true;
        variable.name = default_literal(session, arguments[variable.argument].type);
    }
    if (first_unused) {
        // With three arguments, of which the statement names the first and third, this gives 1;
        // with none left over it gives -1.
        const auto unused = std::find(used.begin(), used.end(), false);
        *first_unused = unused == used.end() ? -1 : static_cast<int>(unused - used.begin());
    }
    return gf_restore_host_variables(table, table.select_text);
}

} // namespace kv
