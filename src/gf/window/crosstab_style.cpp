// The crosstab style: the Gridform's own rows are the cross table. Its first column holds the row keys, and the
// definition's key list names, for each further column, the column value that it shows.
#include "gf/data/dependencies.h"
#include "gf/definition/attribute.h"
#include "gf/definition/data.h"
#include "gf/definition/info.h"
#include "gf/definition/services.h"
#include "gf/definition/syntax.h"
#include "gf/expr/item_text.h"
#include "gf/window/cross_table.h"
#include "gf/window/crosstab.h"
#include "gf/window/current_row.h"
#include "gf/window/grid_columns.h"
#include "gf/window/layout.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Column 1 holds the row keys, so value column n goes with entry n - 2 of the key list.
constexpr int first_value_column = 2;
constexpr std::string_view mismatch_text = "Please refresh your crosstab definition.";

// String, Number or DateTime.
GfType family_of(GfType type)
{
    // Folding Decimal, Date and Time lets a column of a narrower type still count as matching its
    // values; types not named here come back unchanged.
    if (type == GfType::Decimal)
        return GfType::Number;
    return type == GfType::Date || type == GfType::Time ? GfType::DateTime : type;
}

// The key list holds its keys with a tilde before each quote and tilde.
std::string as_listed(std::string_view key)
{
    // Tildes have to go first: the key a"b becomes a~"b, but with the steps swapped the tilde just
    // added would itself be doubled, giving a~~"b.
    return replace_all(replace_all(key, "~", "~~"), "\"", "~\"");
}

// Fits a cross table into the Gridform, once.
class Filling {
public:
    // The instance and the cross table are held by reference and must outlive this object.
    Filling(GfInstance& instance, const GfCrosstabTable& cross)
        : instance_(instance)
        , table_(instance.table)
        , cross_(cross)
    {
        // Without a stored list or a value column keys_ stays empty, and then both definition_fits
        // and add_missing_columns give up.
        if (table_.crosstab_data && table_.last_column() >= first_value_column) {
            for (const std::string_view key : split(*table_.crosstab_data, '\t'))
                keys_.emplace_back(key);
        }
    }

    // Judges the definition as it stands, so it has to be asked before add_missing_columns extends
    // the columns and keys.
    bool definition_fits() const
    {
        // The std::max keeps a table without columns from turning -1 into a huge size_t. With two
        // values, six value columns pass and five do not, because a key needs one column per
        // value.
        const size_t count = std::max(table_.last_column() - 1, 0);
        if (count == 0 || count % cross_.values.size() != 0 || keys_.size() != count || template_for(0) == 0)
            return false;
        for (int number = first_value_column; number <= table_.last_column(); ++number) {
            if (!holds_its_values(number))
                return false;
        }
        return true;
    }

    // Asks less than definition_fits: column types may be off, but there must be a column on show
    // to copy.
    void add_missing_columns()
    {
        // New keys would get the wrong columns if the list and the table were out of step.
        if (template_for(0) == 0 || std::ssize(keys_) != table_.last_column() - 1)
            return;
        // With two values and columns 2 to 5 in use, a new key is appended as column 6. Its second
        // value then looks for 4 + 2 + 1 = 7, finds no such column and is appended there. This
        // needs a key's values to come one after another, lowest first.
        for (const GfCrosstabColumn& column : cross_.columns) {
            if (data_column(column) == 0)
                add_data_column(column);
            // The number is looked up again because add_data_column may have changed the answer. A
            // column that was in the table but not on show gets its objects here too.
            if (const int number = data_column(column); number != 0 && !table_.column(number).object)
                add_column_objects(number, column);
        }
        if (objects_added_)
            lay_out();
    }

    // Rows are made with last_column() cells, so the columns must be complete before this runs.
    // Primary row i belongs to row_keys[i], which fill_column relies on.
    void fill_rows()
    {
        GfRowStore& store = *instance_.data->rows;
        store.primary.clear();
        for (const std::string& key : cross_.row_keys) {
            store.primary.push_back(store.make_row(table_.last_column()));
            store.primary.back().put(1, GfItem(key));
        }

        // Indexed by column number. Cross table columns without a place land in entry 0, which the
        // loop below never reads; a null entry means that the column has no data in this cross
        // table.
        std::vector<const GfCrosstabColumn*> shown(table_.columns.size());
        for (const GfCrosstabColumn& column : cross_.columns)
            shown[data_column(column)] = &column;
        for (int number = first_value_column; number <= table_.last_column(); ++number) {
            // Stored counting from 1: with two values, columns 2, 3, 4 and 5 get 1, 2, 1 and 2.
            table_.column(number).crosstab_value = static_cast<int16_t>(value_of(number) + 1);
            if (holds_its_values(number))
                fill_column(number, shown[number]);
        }
    }

private:
    size_t value_of(int number) const { return (number - first_value_column) % cross_.values.size(); }

    bool holds_its_values(int number) const
    {
        return family_of(table_.column(number).type) == cross_.type_of(value_of(number));
    }

    // 0 when the Gridform has none for it.
    int data_column(const GfCrosstabColumn& column) const
    {
        const auto first = std::ranges::find(keys_, as_listed(column.key));
        // The key's first position plus the value's index: in the list A, A, B, B, value 1 of B is
        // column 2 + 2 + 1 = 5. For a key that is not listed the sum means nothing, and the return
        // drops it.
        const auto number = static_cast<int>(first - keys_.begin() + first_value_column + column.value);
        return first != keys_.end() && table_.has_column(number) ? number : 0;
    }

    // A column that is on show, of the same values expression if there is one; 0 when none is on show.
    int template_for(size_t value) const
    {
        int found = 0;
        // Going from right to left leaves the leftmost match. With two values and only columns 2
        // and 5 on show, value 1 finds 5 and then refuses 2, while value 0 moves on from 5 to 2.
        for (int number = table_.last_column(); number >= first_value_column; --number) {
            const bool is_better = found == 0 || value_of(number) == value || value_of(found) != value;
            if (table_.column(number).object && is_better)
                found = number;
        }
        return found;
    }

    void fill_column(int number, const GfCrosstabColumn* cells)
    {
        const GfType type = table_.column(number).type;
        // Without cells, a number column is filled with 0 if counts_from_zero(0) holds; otherwise
        // the loop does not run and the cells stay as make_row left them.
        const bool zero = cross_.counts_from_zero(0) && family_of(type) == GfType::Number;
        for (size_t row = 0; row < cross_.row_keys.size() && (cells || zero); ++row)
            instance_.data->rows->primary[row].put(
                number, gf_normalize_item(cells ? cells->cells[row] : GfItem(0.0), type));
    }

    void add_data_column(const GfCrosstabColumn& shown)
    {
        // This has to be a copy, as growing table_.columns below could move the original.
        GfColumn column = table_.column(template_for(shown.value));
        column.name = gf_crosstab_column_name(table_.last_column() + 1);
        column.db_name = column.name;
        // With the template's object left in, the new column would pass for one on show and get no
        // objects of its own.
        column.object = nullptr;
        // Within the same family the template's type is kept, so a Decimal template gives a
        // Decimal column.
        if (family_of(column.type) != cross_.type_of(shown.value))
            column.type = cross_.type_of(shown.value);
        // The columns, keys_ and the stored list grow together, which keeps one key per value
        // column.
        table_.columns.push_back(std::move(column));
        keys_.push_back(as_listed(shown.key));
        *table_.crosstab_data += '\t' + keys_.back();
    }

    GfObjectRef add_copy(const GfObject& original, std::string name, int column)
    {
        const auto copy = std::make_shared<GfObject>(original);
        copy->name = std::move(name);
        copy->column_id = static_cast<int16_t>(column);
        copy->state = nullptr;
        gf_add_object_to_band(instance_, *original.band, copy);
        return copy;
    }

    GfAttrRef constant(std::string_view text, GfForm form) const
    {
        GfExprSymbols no_columns;
        return gf_compile_attribute(no_columns, text, form, gf_in_source);
    }

    void add_column_objects(int number, const GfCrosstabColumn& shown)
    {
        const GfColumn& model = table_.column(template_for(shown.value));
        const std::string name = gf_crosstab_column_name(number);
        const GfObjectRef cell = add_copy(*model.object, name, number);
        // The model's format was copied with its object and may not suit a column of another type.
        if (table_.column(number).type != model.type)
            cell->format = gf_typed_format(constant("[general]", GfForm::Format), table_.column(number).type);

        GfGridColumn grid_column{cell, {cell}};
        // A heading is found by name alone: the one for amount is amount_t. Without it the new
        // column gets just its cell.
        if (const GfObject* heading = gf_find_object(instance_, model.name + "_t"); heading && heading->text) {
            grid_column.objects.push_back(add_copy(*heading, name + "_t", 0));
            // Windows text drawing takes a single ampersand as a shortcut mark, so R&D is stored
            // as R&&D.
            grid_column.objects.back()->text = constant(replace_all(cross_.heading(shown), "&", "&&"), GfForm::String);
        }
        if (instance_.view && instance_.view->grid_columns)
            instance_.view->grid_columns->entries.push_back(std::move(grid_column));
        objects_added_ = true;
    }

    // Computed fields, such as a row's total, stay behind the values.
    void lay_out()
    {
        gf_definition_changed(instance_);
        if (!instance_.view || !instance_.view->grid_columns)
            return;
        std::ranges::stable_partition(instance_.view->grid_columns->entries,
            [](const GfGridColumn& column) { return column.leader->kind != GfObjectKind::Compute; });
        // The tab order holds pointers collected earlier, so the added cells enter it only through
        // a rebuild.
        gf_rebuild_tab_order(instance_);
        gf_calc_grid_column_positions(instance_, gf_grid_column_gap);
        gf_calc_content_width(instance_);
    }

    GfInstance& instance_;
    GfTable& table_;
    const GfCrosstabTable& cross_;
    // Keys in their escaped form; entry i belongs to column i + 2.
    std::vector<std::string> keys_;
    bool objects_added_ = false;
};

void warn(GfInstance& instance, std::string_view text)
{
    gf_message_box(instance, text, MB_ICONWARNING);
}

} // namespace

// Compiles the source's rows into a cross table and replaces this instance's primary rows with it.
// When there is nothing to compile, or compiling fails, the old rows stay.
void gf_build_crosstab_data(GfInstance& instance, GfInstance& source)
{
    const GfObject* object = gf_style_crosstab(instance);
    if (!object || source.data->primary_count() == 0)
        return;
    const GfCrosstab crosstab = *object->crosstab;
    if (!crosstab.columns || !crosstab.rows || !crosstab.values)
        return;
    const auto cross = gf_compile_cross_table(source, crosstab);
    if (!cross)
        return warn(instance, mismatch_text);

    Filling filling(instance, *cross);
    const bool fits = filling.definition_fits();
    if (!crosstab.ignore_new)
        filling.add_missing_columns();
    filling.fill_rows();
    // The rows are filled in either case. A mismatch outranks an overflow, so at most one of the
    // two messages appears.
    if (!fits || cross->overflow)
        warn(instance, fits ? gf_crosstab_overflow_text : mismatch_text);
}

GfText GFCROSSTABDEF(GfInstance& instance)
{
    if (!instance.foreground_band || instance.data->primary_count() == 0)
        return std::nullopt;
    const auto& layer = instance.foreground_band->objects;
    // Only a crosstab object without a width counts here, and the first one in the foreground
    // wins.
    const auto object =
        std::ranges::find_if(layer, [](const GfObjectRef& one) { return one->crosstab && !one->width; });
    if (object == layer.end())
        return std::nullopt;
    const GfCrosstab crosstab = *(*object)->crosstab;
    const auto cross = gf_compile_cross_table(instance, crosstab);
    if (!cross)
        return std::nullopt;
    if (cross->overflow)
        warn(instance, gf_crosstab_overflow_text);

    const std::string style = fmt::format(
        " style(type=crosstab) gridform(units={})  crosstab(crosstabonly = yes columns = {}  rows = {} values = {}) ",
        static_cast<int>(instance.units), gf_quote(crosstab.columns->text), gf_quote(crosstab.rows->text),
        gf_quote(crosstab.values->text));
    std::string error;
    return GFSYNTAXFROMDESC(cross->description(), gf_restore_host_variables(instance.table, instance.table.select_text),
        gf_argument_list(instance.table), style, error);
}

} // namespace kv
