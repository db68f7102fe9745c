// The interface to a column's format, rule, border and code table. A text that does not compile changes nothing.
#include "gf/data/definition_services.h"
#include "gf/data/dependencies.h"
#include "gf/data/interface.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/definition/attribute.h"

namespace kv {

namespace {

template <typename Use>
int with_column(HWND window, int number, const Use& use)
{
    return gf_guarded(window, [&](GfInstance& instance) -> int {
        return instance.table.has_column(number) ? use(instance, instance.table.column(number)) : gf_bad_column;
    });
}

GfObject* column_object(const GfInstance& instance, int number)
{
    return instance.table.has_column(number) ? instance.table.column(number).object : nullptr;
}

void gf_redraw_column(GfInstance& instance, int number)
{
    gf_refresh_dependents(instance, gf_column_dependents(instance, number), gf_all_rows);
}

void show_code_table(GfInstance& instance, int number)
{
    if (instance.view->editing)
        gf_window_services().refill_code_list(instance, number);
    gf_redraw_column(instance, number);
    gf_paint_row_change(instance);
}

} // namespace

int GFGETCOLUMNFORMAT(HWND window, int column, std::string& text)
{
    return with_column(window, column, [&](GfInstance&, const GfColumn& found) {
        text = found.object && found.object->format ? found.object->format->text : "";
        return found.object ? gf_ok : gf_bad_column;
    });
}

int GFSETCOLUMNFORMAT(HWND window, int column, std::string_view text)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        if (!column_object(instance, column))
            return gf_bad_column;
        const GfAttrRef format = gf_compile_expr(instance, text, GfAttrKind::Format);
        if (!format)
            return gf_bad_expression;
        column_object(instance, column)->format = gf_typed_format(format, instance.table.column(column).type);
        gf_definition_changed(instance);
        gf_redraw_column(instance, column);
        gf_paint_row_change(instance);
        return gf_ok;
    });
}

int GFGETCOLUMNVALIDATION(HWND window, int column, std::string& text)
{
    return with_column(window, column, [&](GfInstance&, const GfColumn& found) {
        text = found.validation ? found.validation->text : "";
        return gf_ok;
    });
}

int GFSETCOLUMNVALIDATION(HWND window, int column, std::string_view text)
{
    return with_column(window, column, [&](GfInstance& instance, GfColumn& found) {
        const GfAttrRef rule = text.empty() ? nullptr : gf_compile_expr(instance, text, GfAttrKind::Boolean);
        if (!rule && !text.empty())
            return gf_bad_expression;
        found.validation = rule;
        return gf_ok;
    });
}

int GFGETCOLUMNVALUE(HWND window, int column, std::string& text, int index)
{
    text.clear();
    return with_column(window, column, [&](GfInstance&, const GfColumn& found) {
        if (found.code_hash && index >= 1 && index <= std::ssize(found.code_hash->entries())) {
            const GfCodeEntry& entry = found.code_hash->entries()[static_cast<size_t>(index - 1)];
            text = entry.data.empty() ? entry.display : entry.display + '\t' + entry.data;
        }
        return gf_ok;
    });
}

int GFSETCOLUMNVALUE(HWND window, int column, std::string_view text, int index)
{
    return with_column(window, column, [&](GfInstance& instance, GfColumn& found) {
        if (index < 1 || index > std::numeric_limits<int16_t>::max())
            return gf_bad_argument;
        if (found.code_hash && index > std::ssize(found.code_hash->entries()) + 1)
            return gf_bad_argument;
        // An entry without a data value stands for its display text, as one read from a values text does.
        const size_t tab = text.find('\t');
        const std::string_view data = tab == std::string_view::npos ? text : text.substr(tab + 1);
        GfCodeTable& codes = found.code_hash ? *found.code_hash : found.code_hash.emplace();
        codes.set(static_cast<size_t>(index - 1), {std::string(text.substr(0, tab)), std::string(data)});
        show_code_table(instance, column);
        return gf_ok;
    });
}

int GFRESETCOLUMNVALUES(HWND window, int column)
{
    return with_column(window, column, [&](GfInstance& instance, GfColumn& found) {
        if (!found.code_hash)
            return gf_bad_column;
        found.code_hash.reset();
        show_code_table(instance, column);
        return gf_ok;
    });
}

int gf_get_border_style(GfInstance& instance, int column)
{
    const GfObject* object = column_object(instance, column);
    return object ? gf_constant_units(object->border) : gf_bad_column;
}

int gf_set_border_style(GfInstance& instance, int column, int style)
{
    if (!column_object(instance, column))
        return gf_bad_column;
    if (style < static_cast<int>(GfBorder::None) || style > static_cast<int>(GfBorder::Raised))
        return gf_bad_argument;
    column_object(instance, column)->border = gf_make_integer_attr(style);
    gf_definition_changed(instance);
    gf_window_services().invalidate_rect(instance, nullptr); // the old border may have reached further than the new
    gf_paint_row_change(instance);
    return gf_ok;
}

} // namespace kv
