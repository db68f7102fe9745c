// Modify's three commands: create an object, destroy an object or a column, and replace the table.
#include "gf/data/definition_services.h"
#include "gf/definition/data.h"
#include "gf/window/definition_services.h"
#include "gf/window/modify_context.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {

namespace {

using Context = GfModifyContext;

// Carries out create, destroy and table, the statements that change which objects and columns an
// instance has. The commands read their operands from the context's tokens, update the definition
// and, where there is a window, its dependencies and tab order, and leave flags for the costlier
// refresh at the end. Destroying a column and replacing the table both release objects through
// free_object and then rebuild the context's symbols, so that later statements see the new
// columns. Replacing the table depends on a map from old to new column numbers, which has to be
// made while both tables still exist.
bool shows_column(const GfObject& object)
{
    return object.kind == GfObjectKind::Column || object.kind == GfObjectKind::TableBlob;
}

// gf_modify_create compares this total before and after registering an object, to learn whether
// the object brought new aggregates.
size_t aggregate_count(const GfDefinition& definition)
{
    size_t count = definition.total_aggs.size() + definition.page_aggs.size() + definition.object_aggs.size();
    for (const auto& group : definition.groups)
        count += group->aggs.size();
    return count;
}

void show_new_object(Context& context, const GfObjectRef& object)
{
    GfInstance& instance = context.instance;
    gf_register_object_dependencies(instance, *object);
    if (object->kind == GfObjectKind::Column) {
        gf_rebuild_tab_order(instance);
        context.note_editor(object);
    }
    const bool is_layer =
        object->band == instance.background_band.get() || object->band == instance.foreground_band.get();
    // A size of 1 means the new object is the first in its layer. Only then are the band
    // rectangles calculated again; later objects in the layer leave them alone.
    if (is_layer && object->band->objects.size() == 1)
        gf_calc_band_rects(instance);
    context.redraw(*object);
}

void free_object(Context& context, const GfObjectRef& object)
{
    GfInstance& instance = context.instance;
    // Comes first, while the object still has its band: redraw does nothing for an object without
    // one.
    context.redraw(*object);
    if (instance.window && object->band) {
        gf_unregister_object_dependencies(instance, *object);
        gf_forget_object(instance, *object);
    }
    gf_remove_object(instance, *object);
    if (instance.window && object->kind == GfObjectKind::Column)
        gf_rebuild_tab_order(instance);
    // Set with or without a grid; refresh looks at the flag only when there is a window with a
    // grid.
    context.needs_grid_rebuild = true;
}

// Label copies borrow from their masters, so they go before a master does; the refresh makes them again.
void remove_label_copies(Context& context)
{
    if (!context.instance.window || context.instance.style != GfStyle::Label)
        return;
    gf_remove_label_copies(context.instance);
    context.needs_label_layout = true;
}

// 0 when the text names no column.
int read_column_to_destroy(Context& context)
{
    const GfTable& table = context.instance.table;
    if (gf_next_is(context.tokens, TokenKind::word))
        return table.find_column(context.tokens.take().text);
    // A missing number token or a number past the last column gives 0. With 5 columns, 7 becomes
    // 0, and destroy_column then does nothing instead of failing the statement.
    const auto digits = SHR_LEX_GET(context.tokens, TokenKind::column_number);
    const int64_t number = digits ? leading_integer(digits->text) : 0;
    return number <= table.last_column() ? static_cast<int>(number) : 0;
}

void destroy_column(Context& context, int number)
{
    GfInstance& instance = context.instance;
    // Destroying a column twice is no error; the second statement has no effect.
    if (number == 0 || instance.table.column(number).destroyed)
        return;
    for (const GfObjectRef& object : gf_objects(instance)) {
        if (shows_column(*object) && object->column_id == number)
            free_object(context, object);
    }
    if (!instance.table.has_column(number))
        return; // a script replaced the table meanwhile

    GfRowStore& store = *instance.data->rows;
    // Each row in these four lists loses both the original and the current value of the column.
    // The row keeps the column's place, so the other columns stay under their numbers.
    for (GfRows* rows : {&store.deleted, &store.filtered, &store.primary, &instance.data->stored_rows}) {
        for (GfRow& row : *rows) {
            row.forget_original(number);
            row.put(number, {});
        }
    }
    // The column is blanked and marked, not erased. After column 2 of 4 is destroyed, 3 and 4 keep
    // their numbers, on which the rows and the objects' column_id depend.
    instance.table.column(number) = {.destroyed = true};
    context.symbols = gf_build_expr_symbols(instance);
}

// For each old column number, the new one of the column with that name, or 0.
std::vector<int> match_columns(const GfTable& old_table, const GfTable& new_table)
{
    std::vector<int> new_numbers(old_table.columns.size());
    // Runs downwards so that the lowest number is written last and wins if new columns share a
    // name. Old columns a, b and new columns b, c, a give 3 for old number 1 and 1 for old number
    // 2; c has no old number and is skipped.
    for (int number = new_table.last_column(); number >= 1; --number) {
        if (const int old_number = old_table.find_column(new_table.column(number).name))
            new_numbers[old_number] = number;
    }
    return new_numbers;
}

// In a grid, what stands above and below a vanished column goes with it.
void free_objects_of_vanished_columns(Context& context, const GfTable& new_table, std::span<const int> new_numbers)
{
    GfInstance& instance = context.instance;
    const auto vanishes = [&](const GfObject& object) {
        if (!shows_column(object))
            return false;
        const int number = new_numbers[object.column_id];
        // A TableBlob also vanishes when its column survives under the same name but is no longer
        // a blob.
        return number == 0 || (object.kind == GfObjectKind::TableBlob && !gf_is_blob(new_table.column(number).type));
    };
    // The objects are gathered first and freed at the end, because freeing them changes the
    // definition from which both lists are drawn.
    std::vector<GfObjectRef> doomed = gf_objects(instance);
    std::erase_if(doomed, [&](const GfObjectRef& object) { return !vanishes(*object); });
    if (instance.window && instance.has_grid()) {
        for (const std::vector<GfObject*>& members : gf_grid_column_objects(instance)) {
            // The first member decides for the whole grid column. It may already be in the list,
            // so an object can appear there twice.
            if (!vanishes(*members.front()))
                continue;
            for (const GfObject* member : members)
                doomed.push_back(gf_hold_object(*member));
        }
    }
    for (const GfObjectRef& object : doomed)
        free_object(context, object);
}

void install_table(GfInstance& instance, GfTable table, std::span<const int> new_numbers)
{
    for (int old_number = 1; old_number < std::ssize(new_numbers); ++old_number) {
        // Must run before the old table is overwritten, as the object pointers are taken from it.
        // The has_column test matters because freeing objects may have let a script replace the
        // table.
        if (new_numbers[old_number] != 0 && instance.table.has_column(old_number))
            table.column(new_numbers[old_number]).object = instance.table.column(old_number).object;
    }
    for (const GfObjectRef& object : gf_objects(instance)) {
        // Dependencies are withdrawn while the object still has its old column number and the old
        // table is in place.
        if (instance.window)
            gf_unregister_object_dependencies(instance, *object);
        if (shows_column(*object))
            object->column_id = static_cast<int16_t>(new_numbers[object->column_id]);
    }
    instance.table = std::move(table);
    for (GfColumn& column : instance.table.columns)
        gf_build_code_table(column);
}

// An expression that no longer compiles leaves its attribute unset.
void recompile(GfExprSymbols& symbols, const GfAttributes& attributes)
{
    for (const GfAttribute& attribute : attributes) {
        GfAttrRef* value = attribute.value();
        // Only values with an expression or a list of items are bound to columns; plain constants
        // are left as they are.
        if (!value || !*value || (!(*value)->expr && (*value)->items.empty()))
            continue;
        // A tab in the text marks a default in front of the expression, which calls for the rules
        // of Modify; other texts are compiled by those of the source.
        const bool has_default = (*value)->text.find('\t') != std::string::npos;
        *value =
            gf_compile_attribute(symbols, (*value)->text, attribute.form, has_default ? gf_in_modify : gf_in_source);
    }
}

// The crosstab style's own lists speak of the source's columns, not the table's, so they are not compiled again.
// They keep their texts, but no tree may read a column beyond the table.
void drop_stale_lists(const GfTable& table, GfCrosstab& crosstab)
{
    for (GfAttrRef* list : {&crosstab.columns, &crosstab.rows, &crosstab.values}) {
        bool is_stale = false;
        // One node is enough to make a list stale. With 3 columns in the table, a list that reads
        // column 3 stays and one that reads column 4 is replaced.
        gf_walk_attr(*list, [&](const GfExpr& node) { is_stale |= node.column > table.last_column(); });
        if (is_stale)
            *list = gf_default_attribute((*list)->text, GfForm::List);
    }
}

void recompile_definition(Context& context)
{
    GfInstance& instance = context.instance;
    // The aggregate lists are emptied before anything is compiled, since the steps below register
    // the aggregates anew and the old entries would otherwise remain beside them.
    instance.total_aggs.clear();
    instance.page_aggs.clear();
    instance.object_aggs.clear();
    for (const auto& group : instance.groups) {
        group->aggs.clear();
        for (GfAttrRef& item : group->by_exprs)
            item = context.compile(item->text, GfForm::Computed);
    }
    for (GfColumn& column : instance.table.columns)
        gf_register_expr_aggregates(instance, column.compute_expr);
    recompile(context.symbols, {{"pointer", GfForm::Pointer, &instance.pointer}});
    for (GfBand* band : gf_bands(instance))
        recompile(context.symbols, gf_band_attributes(*band));

    std::vector<GfObjectRef> lost;
    for (const GfObjectRef& object : gf_objects(instance)) {
        // Skips the compiling, the formats and the aggregates below; only the lists of a crosstab
        // are checked.
        if (object->is_crosstab_only()) {
            drop_stale_lists(instance.table, *object->crosstab);
            continue;
        }
        // Holds on to the old expression, whose text is still needed when recompile unsets the
        // attribute. Such an object gets a value made from that text and is freed after the loop,
        // so that the objects are not removed while they are being walked.
        const GfAttrRef expression = object->compute_expr;
        recompile(context.symbols, gf_object_values(*object));
        if (expression && !object->compute_expr) {
            object->compute_expr = gf_default_attribute(expression->text, GfForm::Computed);
            lost.push_back(object);
        }
        gf_type_formats(instance.table, *object);
        gf_register_object_aggregates(instance, *object);
    }
    for (const GfObjectRef& object : lost)
        free_object(context, object);
}

void show_new_table(Context& context, std::span<const int> new_numbers, bool was_in_query_mode)
{
    GfInstance& instance = context.instance;
    gf_prepare_runtime(instance);
    gf_refresh_after_modify(instance);
    // The criteria rows must follow the new column numbers before query mode, left in
    // gf_modify_table, is entered again.
    gf_rebuild_criteria_rows(instance, new_numbers);
    if (was_in_query_mode)
        gf_toggle_query_mode(instance, false);
    gf_calc_visible_rows(instance);
    gf_update_scroll_bars(instance);
    SendMessage(instance.window, WM_VSCROLL, SB_TOP);
    // SendMessage returns only after the window has handled the scroll, which may run a script, so
    // the window is asked for again.
    if (instance.window)
        gf_set_current_cell(instance, 0, 0, false);
    context.redraw_all();
    context.needs_grid_rebuild = true;
}

} // namespace

void gf_modify_create(GfModifyContext& context)
{
    GfInstance& instance = context.instance;
    const std::optional<GfObjectKind> kind = gf_object_kind_named(gf_read_word(context.tokens));
    gf_require(kind.has_value());
    gf_expect(context.tokens, TokenKind::open_paren);
    const GfObjectRef object = gf_parse_object(context, *kind);

    const size_t aggregates_before = aggregate_count(instance);
    gf_register_object_aggregates(instance, *object);
    context.needs_aggregates |= aggregate_count(instance) != aggregates_before;
    // Another object on the same column may have had the code table built already; it is built
    // only when missing.
    if (*kind == GfObjectKind::Column && !instance.table.column(object->column_id).code_hash)
        gf_build_code_table(instance.table.column(object->column_id));
    context.needs_grid_rebuild = true;
    remove_label_copies(context);
    if (instance.window)
        show_new_object(context, object);
    // Checked last, so if the parenthesis is missing the statement fails but the object stays.
    gf_expect(context.tokens, TokenKind::close_paren);
}

void gf_modify_destroy(GfModifyContext& context)
{
    const std::string name = gf_read_word(context.tokens);
    remove_label_copies(context);
    if (name == "column") {
        destroy_column(context, read_column_to_destroy(context));
    } else {
        const GfObject* object = gf_find_object(context.instance, name);
        // An unknown object name fails the statement, unlike an unknown column, which is passed
        // over.
        gf_require(object);
        free_object(context, gf_hold_object(*object));
    }
    if (context.instance.window)
        gf_resolve_sparse_columns(context.instance);
}

void gf_modify_table(GfModifyContext& context)
{
    GfInstance& instance = context.instance;
    gf_expect(context.tokens, TokenKind::open_paren);
    // Read to its closing parenthesis before any rows or objects are dropped, so a syntax error in
    // the new table throws before that loss.
    GfTable table = gf_parse_table(context);
    gf_expect(context.tokens, TokenKind::close_paren);

    const bool was_in_query_mode = instance.data->query_mode;
    // Query mode is left before the rows are freed; show_new_table enters it again once the new
    // table is in place.
    if (instance.window && was_in_query_mode)
        gf_toggle_query_mode(instance, false);
    if (instance.window)
        gf_free_all_rows(instance, true);
    else
        instance.data->rows->clear();
    instance.data->stored_rows.clear();
    remove_label_copies(context);

    const std::vector<int> new_numbers = match_columns(instance.table, table);
    free_objects_of_vanished_columns(context, table, new_numbers);
    install_table(instance, std::move(table), new_numbers);
    // Has to come between installing and recompiling: recompile_definition resolves column names
    // through these symbols.
    context.symbols = gf_build_expr_symbols(instance);
    recompile_definition(context);
    if (instance.window)
        show_new_table(context, new_numbers, was_in_query_mode);
}

} // namespace kv
