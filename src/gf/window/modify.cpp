// Modify: the statement loop, the values that statements share, and the refresh that follows the last statement.
#include "gf/data/definition_services.h"
#include "gf/definition/data.h"
#include "gf/definition/language.h"
#include "gf/window/definition_services.h"
#include "gf/window/modify_context.h"
#include "gf/window/notify.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {

namespace {

// Runs a Modify text statement by statement against an instance, then brings the window up to date
// in one go. gf_modify sets up the tokenizer and context, run_statement picks a handler by the
// leading token, and the handlers read their own tokens, change the instance directly and leave
// flags or changed editors in the context. refresh acts on those notes after the loop, also when a
// GfSyntaxError ended it, so statements that were already applied still reach the screen.
constexpr int32_t all_rows = -1;
constexpr int grid_column_gap = 2;

// Where a number is wanted, it may stand without quotes.
std::string read_value_text(Tokenizer& tokens, GfForm form)
{
    // The three integer forms take an integer and Real takes an integer or a decimal, each with an
    // optional minus. A quoted string is accepted for them too, and every other form must have
    // one.
    const bool is_integer = form == GfForm::Number || form == GfForm::Horizontal || form == GfForm::Vertical;
    if ((!is_integer && form != GfForm::Real) || gf_next_is(tokens, TokenKind::string))
        return gf_expect(tokens, TokenKind::string);
    // The minus is a token of its own, so it is put back in front of the digits: "-" followed by
    // 12 gives the text "-12".
    const std::string sign = tokens.skip_punctuation("-") ? "-" : "";
    const bool has_fraction = !is_integer && gf_next_is(tokens, TokenKind::decimal);
    return sign + gf_expect(tokens, has_fraction ? TokenKind::decimal : TokenKind::integer);
}

void run_column_number_statement(GfModifyContext& context)
{
    const GfTable& table = context.instance.table;
    const int64_t number = leading_integer(gf_expect(context.tokens, TokenKind::column_number));
    gf_expect(context.tokens, TokenKind::period);
    // Must precede the table.column call below. Columns count from 1, and 0 stands for no column.
    gf_require(number >= 1 && number <= table.last_column());
    const std::string path = gf_read_word(context.tokens);
    gf_expect_mark(context.tokens, "=");

    // The column may have no object, or one of another kind. In both cases a null object goes on,
    // and the column number alone says what is meant.
    const GfObject* object = table.column(static_cast<int>(number)).object;
    const bool has_object = object && object->kind == GfObjectKind::Column;
    gf_modify_column_attr(context, has_object ? gf_hold_object(*object) : nullptr, path, static_cast<int>(number));
}

void run_named_statement(GfModifyContext& context, std::string_view name, std::string_view path)
{
    if (name == "gridform")
        return gf_modify_gridform_attr(context, path);

    // An object takes precedence over a column of the same name. A column without an object is
    // still reached through the table, with a null object.
    const GfObject* object = gf_find_object(context.instance, name);
    const int column = object ? object->column_id : context.instance.table.find_column(name);
    gf_require(object || column != 0);
    gf_expect_mark(context.tokens, "=");
    if (!object || object->kind == GfObjectKind::Column)
        gf_modify_column_attr(context, object ? gf_hold_object(*object) : nullptr, path, column);
    else if (!object->is_crosstab_only())
        gf_modify_object_attr(context, gf_hold_object(*object), path);
}

void run_statement(GfModifyContext& context)
{
    // Anything that is not a word must begin with a column number; gf_expect there turns down
    // other tokens.
    if (!gf_next_is(context.tokens, TokenKind::word))
        return run_column_number_statement(context);

    const std::string word = gf_read_word(context.tokens);
    if (word == "create")
        return gf_modify_create(context);
    if (word == "destroy")
        return gf_modify_destroy(context);
    if (word == "table")
        return gf_modify_table(context);
    // Splits at the first period only: "gridform.table.filter" gives the name "gridform" and the
    // path "table.filter".
    const size_t period = word.find('.');
    gf_require(period != std::string::npos);
    run_named_statement(context, word.substr(0, period), word.substr(period + 1));
}

void recreate_editors(GfModifyContext& context)
{
    GfInstance& instance = context.instance;
    for (const GfObjectRef& object : context.changed_editors) {
        // Tested in every pass, because creating an editor or retrieving children may run a script
        // that destroys the window.
        if (!instance.window || !object->band)
            continue;
        gf_create_column_editor(instance, *object);
        if (object->edit_style.kind == GfEditKind::DropDownGridform)
            gf_retrieve_ddgf_children(instance, object.get());
    }
}

void refresh_grid(GfModifyContext& context)
{
    GfInstance& instance = context.instance;
    if (context.needs_grid_rebuild) {
        gf_rebuild_grid_columns(instance);
    } else {
        gf_calc_grid_column_positions(instance, grid_column_gap);
        context.redraw_all();
    }
    gf_calc_content_width(instance);
    // When a relayout is pending, refresh updates the scroll bars after it, so doing it here would
    // be wasted.
    if (!context.needs_relayout)
        gf_update_scroll_bars(instance);
}

void refresh(GfModifyContext& context, int32_t first_visible_row)
{
    GfInstance& instance = context.instance;
    recreate_editors(context);
    if (instance.window && context.needs_aggregates)
        gf_refresh_after_modify(instance);
    if (instance.window && context.needs_label_layout && instance.style == GfStyle::Label) {
        // Set here because the new label layout takes effect through the relayout step further
        // down, which tests this flag.
        context.needs_relayout = true;
        gf_remove_label_copies(instance);
        gf_init_label_layout(instance);
    }
    if (instance.window && instance.has_grid() && (context.needs_grid_rebuild || context.needs_grid_positions))
        refresh_grid(context);
    if (instance.window && context.needs_relayout) {
        gf_relayout(instance);
        gf_update_scroll_bars(instance);
        gf_calc_visible_rows(instance);
        context.redraw_all();
        // This is the row that was on top before the first statement; a negative value means there
        // is none to return to.
        if (first_visible_row >= 0)
            gf_scroll_to_row(instance, first_visible_row);
    }
    if (instance.window)
        UpdateWindow(instance.window);
}

} // namespace

GfModifyContext::GfModifyContext(GfInstance& target, Tokenizer& source)
    : GfCompileContext(target, source, false)
{
    // Expressions resolve their names through these symbols, so they are built again whenever a
    // statement changes the table's columns.
    symbols = gf_build_expr_symbols(target);
}

GfAttrRef GfModifyContext::read_value(GfForm form, bool empty_is_none)
{
    const std::string text = read_value_text(tokens, form);
    if (empty_is_none && text.empty())
        return nullptr;
    GfAttrRef value = gf_compile_attribute(symbols, text, form, gf_in_modify);
    gf_require(value != nullptr);
    return value;
}

void GfModifyContext::assign(const GfAttribute& attribute)
{
    // The slot is overwritten only after read_value has returned, so a value that fails to compile
    // leaves the old one standing.
    if (attribute.value())
        *attribute.value() = read_value(attribute.form);
    else
        gf_read_plain_attribute(tokens, attribute, gf_in_modify);
}

void GfModifyContext::note_editor(const GfObjectRef& object)
{
    // Several statements may change one object; noting it once means its editor is recreated once.
    if (std::ranges::find(changed_editors, object) == changed_editors.end())
        changed_editors.push_back(object);
}

void GfModifyContext::redraw(GfObject& object)
{
    if (instance.window && object.band)
        gf_refresh_dependent_object(instance, object, all_rows, true);
}

void GfModifyContext::redraw_all()
{
    if (instance.window)
        gf_invalidate_rect(instance, nullptr);
}

void GfModifyContext::reset_pointer()
{
    if (!instance.window)
        return;
    // The cursor position comes in screen coordinates, while gf_on_setcursor is given client ones.
    POINT mouse = GetCursorPos();
    ScreenToClient(instance.window, mouse);
    gf_on_setcursor(instance, mouse);
}

GfObjectRef gf_hold_object(const GfObject& object)
{
    // Finds the owning reference by comparing raw pointers. The object must stand in its band's
    // list, since the result of the search is dereferenced directly.
    return *std::ranges::find(object.band->objects, &object, &GfObjectRef::get);
}

std::optional<std::string> gf_modify(GfInstance& instance, std::string_view text)
{
    // Keeps the instance alive until the end, even if a script destroys the window during a
    // statement.
    const GfHandle held = instance.shared_from_this();
    const int32_t first_visible_row = instance.data->first_visible_row;
    instance.syntax_modified = true;

    // Text from the first NUL on is ignored; without a NUL, find returns npos and the whole text
    // is kept.
    Tokenizer tokens(text.substr(0, text.find('\0')));
    GfModifyContext context(instance, tokens);
    std::optional<std::string> error;
    try {
        while (!gf_next_is(tokens, TokenKind::end))
            run_statement(context);
    } catch (const GfSyntaxError&) {
        // The tokenizer still stands where reading failed, so the message is built from it before
        // anything else happens.
        error = gf_syntax_error_text(tokens);
    }
    refresh(context, first_visible_row);
    return error;
}

std::optional<std::string> GFMODIFY(HWND window, std::string_view text)
{
    const GfHandle instance = gf_instance_of(window);
    try {
        // No value is returned on success, but also for a window without an instance and after a
        // GfEscape.
        return instance ? gf_modify(*instance, text) : std::nullopt;
    } catch (const GfEscape&) {
        return std::nullopt;
    }
}

} // namespace kv
