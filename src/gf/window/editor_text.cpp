// Text into and out of the current editor. Outside it a text is a data value; inside, a code table or a drop-down
// Gridform shows its display value and a mask its formatted one.
#include "edit/mask.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/dropdown.h"
#include "gf/window/dropdown_gridform.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"

namespace kv {
namespace {

// Carries text between data values and what the current editor's window shows. Setting parses the
// text into an item of the column's type, looks for its code-table entry and writes to the window
// as the edit kind requires; getting runs the other way and returns null for no value. Both begin
// with gf_current_cell, so they act on whichever cell is current at the time of the call.
// Restoring formats the stored item for editing and sends it through the setter.
bool is_numeric(GfType type)
{
    return type == GfType::Number || type == GfType::Decimal;
}

// The column's code table, when the editor shows its display values.
const GfCodeTable* shown_code_table(const GfInstance& instance, const GfCurrentCell& cell)
{
    const GfObjectEditor& editor = *cell.editor;
    const auto& table = instance.table.column(cell.object.column_id).code_hash;
    // A drop-down list uses the table by its kind; other editors need style.code_table.
    const bool uses_table = editor.is(GfEditKind::DropDownList) || editor.style.code_table;
    // The sort row holds sort choices, not the column's codes, so the table must not translate
    // them.
    return uses_table && table && !gf_is_sort_row(instance, cell.row) ? &*table : nullptr;
}

// A number is also looked up in its shortest form, so that 1.00 finds the entry for 1.
const GfCodeEntry* find_code(const GfCodeTable& table, const GfText& text, const GfItem& item)
{
    // Null is looked up under gf_null_code, which lets a table give null a display value of its
    // own.
    if (const GfCodeEntry* entry = table.find_data(text.value_or(gf_null_code)))
        return entry;
    if (item.kind() != GfItem::Kind::Number && item.kind() != GfItem::Kind::Decimal)
        return nullptr;
    // Two more spellings are tried in turn: the plain Number format, used for decimals too, then
    // the text of the value as a double.
    const GfCodeEntry* entry = table.find_data(gf_format_value_plain(item, GfType::Number));
    return entry ? entry : table.find_data(double_to_text(gf_item_number(item)));
}

GfItem item_of(const GfColumn& column, const GfText& text)
{
    // Text that does not parse as the column's type gives a null item, just as null text does, so
    // the caller cannot tell the two apart.
    return text ? gf_item_from_text(column, *text).value_or(GfItem()) : GfItem();
}

KveValue mask_value_of(const GfItem& item)
{
    switch (item.kind()) {
    case GfItem::Kind::Number:
        return item.number();
    case GfItem::Kind::Decimal:
        return item.decimal();
    case GfItem::Kind::DateTime:
        return item.datetime();
    case GfItem::Kind::Text:
        return std::string(item.text());
    default:
        return {};
    }
}

// The control keeps its text for a value that its mask or its list has no room for, and that would be another row's.
void set_masked_value(HWND edit, const KveValue& value)
{
    // Emptied first so that the length test below sees only text that this value brought.
    // Otherwise a refused value would leave the old text standing and the fallback would be
    // skipped.
    SetWindowText(edit, "");
    KVE_FMTSETDATA(edit, value);
    if (GetWindowTextLength(edit) == 0)
        SetWindowText(edit, KVE_FMTFORMATDATA(edit, value).value_or(KveFormatResult{}).text);
}

GfText masked_text(HWND edit, GfType type)
{
    const std::optional<KveData> data = KVE_FMTGETDATA(edit);
    // Without data a numeric column reads as 0 and the others as an empty text; neither is null.
    if (!data)
        return is_numeric(type) ? "0" : "";
    // Trailing spaces are dropped: "AB  " is returned as "AB".
    if (const auto* text = std::get_if<std::string>(&*data))
        return std::string(trim_right(*text, " "));
    const ShrDateTime& moment = std::get<ShrDateTime>(*data);
    // A Time column needs the time part and other types need the date part. A moment with only a
    // time is therefore kept for Time but is null for Date.
    if (type == GfType::Time ? !moment.has_time() : !moment.has_date())
        return std::nullopt;
    return gf_format_value_plain(GfItem(moment), type);
}

// Text that matches no display value is returned unchanged, so a data value typed directly still
// gets through.
GfText gf_code_table_to_data(const GfCodeTable& table, const std::string& text)
{
    const GfCodeEntry* entry = table.find_display(text);
    if (!entry)
        return text;
    return equals_ignoring_case(entry->data, gf_null_code) ? GfText() : entry->data;
}

} // namespace

GfText gf_format_item_for_edit(GfInstance& instance, int32_t row, const GfObject& object)
{
    // A row that does not exist gives a null item, and so a null text.
    const GfItem item = instance.data->has_row(row) ? instance.data->row(row).item(object.column_id) : GfItem();
    const GfType type = instance.table.column(object.column_id).type;
    if (item.is_null())
        return std::nullopt;
    // In query mode the item holds a criterion, which is edited as it stands, without the column's
    // format.
    if (instance.data->query_mode)
        return std::string(item.text());
    // The plain data value is wanted here, because gf_set_editor_text has the drop-down find the
    // display value for it.
    if (object.edit_style.kind == GfEditKind::DropDownGridform)
        return gf_format_value_plain(item, type);
    // Named so that it lives until the return; an unnamed temporary would be gone before the item
    // is formatted.
    const GfEvalRowScope scope(instance, row);
    return gf_format_item_text(instance, item, type, &object);
}

void gf_set_editor_text(GfInstance& instance, const GfText& text)
{
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    if (!cell || !cell->editor->window)
        return;
    // cell holds a shared reference, so the editor outlives the calls below even if one of them
    // replaces it.
    GfObjectEditor& editor = *cell->editor;
    const GfItem item = item_of(instance.table.column(cell->object.column_id), text);
    const GfCodeTable* table = shown_code_table(instance, *cell);
    const GfCodeEntry* entry = table ? find_code(*table, text, item) : nullptr;
    // With an entry of data 1 and display Open, the text 1 is shown as Open. A text without an
    // entry is shown as it is, and null as empty.
    const std::string shown = entry ? entry->display : text.value_or("");

    // Text set here is not the user's typing. The flag stays up through whichever return is taken,
    // and then gets back its earlier value, so nested use works.
    const GfScopedValue quiet(instance.view->ignore_editor_changes, true);
    // The mask gets the entry's data, not its display value, since give_code_table has handed the
    // control the table itself.
    if (editor.is(GfEditKind::EditMask))
        return set_masked_value(editor.window, entry ? KveValue(entry->data) : mask_value_of(item));
    // The drop-down's own answer comes first; the text worked out above serves only when it has
    // none.
    if (editor.is(GfEditKind::DropDownGridform))
        return SetWindowText(editor.window, gf_ddgf_select_data(editor, text).value_or(shown));
    SetWindowText(editor.window, shown);
    if (editor.is(GfEditKind::DropDownList))
        gf_select_list_entry(editor.dropdown, shown);
}

GfText gf_get_editor_text(GfInstance& instance)
{
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    if (!cell)
        return std::nullopt;
    GfObjectEditor& editor = *cell->editor;
    // Check boxes and radio buttons have no window to read, so their value comes from the stored
    // item.
    if (!editor.window)
        return gf_format_item_for_edit(instance, cell->row, cell->object);

    const GfCodeTable* table = shown_code_table(instance, *cell);
    if (editor.is(GfEditKind::EditMask)) {
        const GfText text = masked_text(editor.window, instance.table.column(cell->object.column_id).type);
        // The null code read from a mask means null only if the table has an entry for it;
        // otherwise it is ordinary text.
        return text == gf_null_code && table && table->find_data(gf_null_code) ? GfText() : text;
    }
    const std::string text = GetWindowText(editor.window);
    // Elsewhere an empty text stays an empty string, distinct from null, and goes on to the
    // lookups below.
    if (text.empty() && (editor.style.nil_is_null || instance.data->query_mode))
        return std::nullopt;
    if (editor.is(GfEditKind::DropDownGridform))
        return gf_ddgf_display_to_data(editor, text);
    return table ? gf_code_table_to_data(*table, text) : text;
}

void gf_restore_edit_text(GfInstance& instance)
{
    // Cleared before the cell is looked up, so the mark goes even when there is no current cell.
    instance.view->editor_text_changed = false;
    const std::optional<GfCurrentCell> cell = gf_current_cell(instance);
    if (!cell)
        return;
    gf_set_editor_text_limit(instance, cell->object.edit_limit);
    gf_set_editor_text(instance, gf_format_item_for_edit(instance, cell->row, cell->object));
    // Selected last, because replacing the text would drop the selection.
    gf_editor_select_text(*cell->editor);
}

// A criterion is longer than the value in it, so it has no limit.
void gf_set_editor_text_limit(GfInstance& instance, int limit)
{
    const GfEditorRef editor = gf_current_editor(instance);
    // Zero tells the control to use its largest limit, so a negative limit also means no limit.
    if (editor && (editor->is(GfEditKind::Edit) || editor->style.allow_edit))
        SendMessage(editor->window, EM_LIMITTEXT, instance.data->query_mode ? 0 : std::max(limit, 0));
}

void gf_editor_select_text(const GfObjectEditor& editor)
{
    // The end position lies beyond any text, so this selects the whole of it.
    if (editor.style.auto_select || editor.style.allow_edit)
        edit_select(editor.window, 0, INT32_MAX);
}

FormattedText gf_code_table_to_display(GfInstance& instance, int32_t row, int column)
{
    if (!instance.data->has_row(row) || !instance.table.has_column(column))
        return {};
    const GfItem item = instance.data->row(row).item(column);
    // In query mode this raw criterion is what gets looked up and, without an entry, shown.
    FormattedText shown{std::string(item.text()), {}};
    if (!instance.data->query_mode) {
        const GfObject* object = instance.table.column(column).object;
        const GfType type = instance.table.column(column).type;
        // A column without an object, or an object without a format, falls back to the default for
        // its type.
        const DisplayFormat format =
            object && object->format ? gf_eval_attr_format(instance, object->format) : gf_default_format(type);
        shown = gf_format_item(format, item, type);
    }
    const auto& table = instance.table.column(column).code_hash;
    // An empty criterion must stay blank and not take on the display value of the null code.
    if (!table || gf_is_sort_row(instance, row) || (instance.data->query_mode && item.is_null()))
        return shown;
    // A null item that formats to nothing is looked up as null. If the format gives null a text of
    // its own, that text is looked up instead. Only the text is replaced; the rest of the
    // formatted result stays.
    if (const GfCodeEntry* entry =
            find_code(*table, item.is_null() && shown.text.empty() ? GfText() : shown.text, item))
        shown.text = entry->display;
    return shown;
}

} // namespace kv
