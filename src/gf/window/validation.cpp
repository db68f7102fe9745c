// Accepting the editor's text: it is checked, offered to the parent and stored. A refused text stays in the
// editor, still marked as changed, so that the next attempt to leave the cell checks it again.
//
// Scripts run in the middle of all this. An accept that one of them asks for is the one in progress, and succeeds;
// when they have moved or removed rows, nothing is stored.
#include "gf/window/validation.h"

#include "gf/data/operations.h"
#include "gf/data/window_services.h"
#include "gf/definition/services.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/criteria.h"
#include "gf/window/editors.h"
#include "platform/user/control_messages.h"
#include "platform/user/message_box.h"

#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view value_required = "Value required for this item.";
constexpr std::string_view item_not_valid = "Item '{}' does not pass validation test.";
constexpr std::string_view criteria_invalid = "Specified criteria is invalid.";
constexpr size_t longest_shown_text = 80;

enum class ChangeAnswer : int32_t { Store = 0, Reject = 1, Discard = 2 };
enum class ErrorAnswer : int32_t { Report = 0, Reject = 1, TakeAnyway = 2, Discard = 3 };
enum class Fault { Invalid, Missing };

struct ItemText {
    GfText text;
    int32_t row;
    int column;
    const GfItem* value = nullptr; // what the text converts to, once it does
};

// While the column's own rule or message is evaluated, the column reads the value being entered.
GfScopedValue<GfCandidateItem> reading_candidate(GfInstance& instance, const ItemText& item)
{
    return {instance.data->candidate, {item.row, item.column, item.value}};
}

std::string error_message(GfInstance& instance, const ItemText& item, Fault fault)
{
    if (instance.data->query_mode)
        return std::string(criteria_invalid);
    if (instance.table.has_column(item.column)) {
        const GfEvalRowScope scope(instance, item.row);
        const auto candidate = reading_candidate(instance, item);
        const GfText own = gf_eval_attr_string(instance, GfAttrRef(instance.table.column(item.column).validation_msg));
        if (own && !own->empty())
            return *own;
    }
    if (fault == Fault::Missing)
        return std::string(value_required);
    return fmt::format(item_not_valid, item.text.value_or(gf_null_code).substr(0, longest_shown_text));
}

ErrorAnswer gf_report_validation_error(GfInstance& instance, const ItemText& item, Fault fault)
{
    std::string message;
    {
        const GfScopedValue offered(instance.data->item_text, item.text);
        const auto answer = static_cast<ErrorAnswer>(gf_notify_parent(instance, GFN_ITEMVALIDATIONERROR));
        if (answer >= ErrorAnswer::Reject && answer <= ErrorAnswer::Discard)
            return answer;
        message = error_message(instance, item, fault);
    }
    gf_message_box(instance, message, MB_OK | MB_ICONEXCLAMATION);
    return ErrorAnswer::Report;
}

// An edit mask shows a null as its mask with nothing in it, the text a new row's cell holds: leaving that cell is no
// change. Its `required` is asked of the rows when they are saved (FindRequired), never of the cell being left.
bool asks_for_a_value(const GfEditStyle& style)
{
    return style.required && style.kind != GfEditKind::EditMask;
}

bool fits_column(const GfColumn& column, const std::string& text)
{
    const bool is_string = column.type == GfType::String || column.type == GfType::Timestamp;
    return !is_string || column.length < 2 || std::ssize(text) < column.length;
}

bool passes_rule(GfInstance& instance, const ItemText& item)
{
    const GfAttrRef rule = instance.table.column(item.column).validation;
    const GfScopedValue offered(instance.data->item_text, item.text);
    const auto candidate = reading_candidate(instance, item);
    const bool passes = !rule || gf_eval_condition(rule, {instance, item.row});
    gf_escape_if_destroyed(instance);
    return passes;
}

// What follows a fault. A text that is no value of the column's type cannot be taken even when the parent says so.
GfParsedText after_fault(GfInstance& instance, ItemText item, Fault fault, std::optional<GfItem> value)
{
    item.value = value ? &*value : nullptr;
    const ErrorAnswer answer = gf_report_validation_error(instance, item, fault);
    if (answer == ErrorAnswer::TakeAnyway)
        return {true, std::move(value)};
    return {answer == ErrorAnswer::Discard, std::nullopt};
}

GfParsedText parse_criterion(GfInstance& instance, const ItemText& item)
{
    const std::string text = item.text.value_or("");
    const GfItem value = text.empty() ? GfItem() : GfItem(text);
    if (gf_parse_criteria_text(instance, text, item.column, item.row))
        return {true, value};
    return after_fault(instance, item, Fault::Invalid, value);
}

bool is_same_value(const GfItem& a, const GfItem& b)
{
    return a.kind() == b.kind()
        && (a.kind() == GfItem::Kind::Text ? a.text() == b.text() : gf_compare_items(a, b) == 0);
}

// A value the parent refused is reported as the editor would show it, so 1.50 in a number column is offered as 1.5.
// The parent may have changed the current cell meanwhile, so its object is looked up again.
ItemText formatted_back(GfInstance& instance, const ItemText& item, const GfItem& value)
{
    if (!instance.table.has_column(item.column))
        return item;
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    const GfObject* object = cell && cell->object.column_id == item.column ? &cell->object : nullptr;
    return {
        gf_format_item_text(instance, value, instance.table.column(item.column).type, object), item.row, item.column};
}

void store(GfInstance& instance, const ItemText& item, GfItem value)
{
    if (!instance.data->query_mode)
        return gf_change_item(instance, item.row, item.column, std::move(value));
    instance.data->row(item.row).put(item.column, std::move(value));
    gf_invalidate_row(instance, item.row);
}

bool accept_changed_text(GfInstance& instance, const ItemText& item, const GfEditStyle& style)
{
    GfData& data = *instance.data;
    const uint32_t change_count = data.change_count;
    const auto is_still_there = [&] {
        return data.change_count == change_count && data.has_row(item.row) && instance.table.has_column(item.column);
    };
    const GfParsedText parsed = data.query_mode
        ? parse_criterion(instance, item)
        : gf_parse_item_text(instance, item.text, item.row, item.column, &style);
    if (!parsed.value || !is_still_there())
        return parsed.accepted;
    const bool lacks_required = parsed.value->is_null() && asks_for_a_value(style) && !data.query_mode;
    if (lacks_required || is_same_value(*parsed.value, data.row(item.row).item(item.column)))
        return true;

    const auto answer = [&] {
        const GfScopedValue offered(data.item_text, item.text);
        return static_cast<ChangeAnswer>(gf_notify_parent(instance, GFN_ITEMCHANGE));
    }();
    if (answer == ChangeAnswer::Reject)
        return gf_report_validation_error(instance, formatted_back(instance, item, *parsed.value), Fault::Invalid)
            == ErrorAnswer::Discard;
    if (answer != ChangeAnswer::Discard && is_still_there())
        store(instance, item, *parsed.value);
    return true;
}

bool accept_untouched_cell(GfInstance& instance, const GfCurrentCell& cell)
{
    const GfData& data = *instance.data;
    if (data.query_mode || !asks_for_a_value(cell.editor->style)
        || !data.row(cell.row).item(cell.object.column_id).is_null())
        return true;
    return after_fault(instance, {std::nullopt, cell.row, cell.object.column_id}, Fault::Missing, {}).accepted;
}

// The current cell, unless there is nothing to accept in it just now.
std::optional<GfCurrentCell> cell_to_accept(GfInstance& instance)
{
    const std::optional<GfCurrentCell> cell = instance.view ? gf_current_cell(instance) : std::nullopt;
    if (!cell || instance.read_only || instance.view->editing->accepting
        || instance.data->row(cell->row).left_out_of_aggregates)
        return std::nullopt;
    return cell;
}

} // namespace

GfParsedText gf_parse_item_text(
    GfInstance& instance, const GfText& text, int32_t row, int column, const GfEditStyle* style)
{
    const GfColumn& described = instance.table.column(column);
    std::optional<GfItem> value = text ? gf_item_from_text(described, *text) : GfItem();
    const ItemText item{text, row, column, value ? &*value : nullptr};
    if (!text && style && asks_for_a_value(*style))
        return after_fault(instance, item, Fault::Missing, std::move(value));

    const bool lacks_code =
        text && style && style->validate_code && !(described.code_hash && described.code_hash->find_data(*text));
    if (!value || (text && !fits_column(described, *text)) || lacks_code || !passes_rule(instance, item))
        return after_fault(instance, item, Fault::Invalid, std::move(value));
    return {true, std::move(value)};
}

bool gf_set_criteria_from_text(GfInstance& instance, std::string_view text, int column, int32_t row)
{
    const ItemText item{std::string(text), row, column};
    const GfParsedText parsed = parse_criterion(instance, item);
    if (parsed.value && instance.data->query_mode && instance.data->has_row(row))
        store(instance, item, *parsed.value);
    return parsed.accepted;
}

bool gf_accept_text(GfInstance& instance)
{
    const std::optional<GfCurrentCell> cell = cell_to_accept(instance);
    if (!cell)
        return true;
    GfWindowState& view = *instance.view;
    const GfScopedValue accepting(view.editing->accepting, true);
    if (!view.editor_text_changed)
        return accept_untouched_cell(instance, *cell);
    if (!accept_changed_text(
            instance, {gf_get_editor_text(instance), cell->row, cell->object.column_id}, cell->editor->style))
        return false;
    view.editor_text_changed = false;
    // What is typed next is a change of its own: undoing it must not bring back a text from before the value taken.
    if (const GfEditorRef editor = gf_current_editor(instance); editor && editor->window)
        SendMessage(editor->window, EM_EMPTYUNDOBUFFER);
    return true;
}

bool gf_accept_value(GfInstance& instance, GfText text)
{
    const std::optional<GfCurrentCell> cell = cell_to_accept(instance);
    if (!cell)
        return true;
    const GfScopedValue accepting(instance.view->editing->accepting, true);
    const ItemText item{text == gf_null_code ? GfText() : std::move(text), cell->row, cell->object.column_id};
    return accept_changed_text(instance, item, cell->editor->style);
}

} // namespace kv
