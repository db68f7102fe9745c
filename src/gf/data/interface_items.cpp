// The interface to items and their status. Every function here sees the data rows, also in query mode.
#include "gf/data/interface.h"
#include "gf/data/window_sync.h"
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

static_assert(gf_bad_argument == gf_bad_window && gf_bad_row == gf_abandoned);

namespace {

using Types = std::initializer_list<GfType>;
constexpr Types number_types = {GfType::Number, GfType::Decimal};
constexpr Types moment_types = {GfType::DateTime, GfType::Date, GfType::Time};
constexpr Types printable_types = {
    GfType::String, GfType::Number, GfType::DateTime, GfType::Date, GfType::Time, GfType::Timestamp, GfType::Decimal};

bool is_buffer(GfBuffer buffer)
{
    return buffer == GfBuffer::Primary || buffer == GfBuffer::Delete || buffer == GfBuffer::Filter;
}

GfRow* find_row(const GfInstance& instance, GfBuffer buffer, int32_t number)
{
    GfRows& rows = instance.data->rows->buffer(buffer);
    return is_buffer(buffer) && number >= 1 && number <= std::ssize(rows) ? &rows[static_cast<size_t>(number - 1)]
                                                                          : nullptr;
}

// The expression of the computed field that was given this number, or null.
GfAttrRef computed_field(const GfInstance& instance, int number)
{
    const auto& objects = instance.data->computed_objects;
    if (number <= gf_object_id_base || number - gf_object_id_base > std::ssize(objects))
        return nullptr;
    const GfObjectRef object = objects[static_cast<size_t>(number - gf_object_id_base - 1)].lock();
    return object && object->band ? object->compute_expr : nullptr;
}

// Its own number, unless it has none or shares it with another.
int number_computed_field(GfData& data, const GfObjectRef& object)
{
    auto& objects = data.computed_objects;
    const auto known = std::ranges::find(objects, object, [](const auto& entry) { return entry.lock(); });
    auto index = static_cast<size_t>(known - objects.begin());
    if (known == objects.end() && object->object_id > gf_object_id_base) {
        const auto own = static_cast<size_t>(object->object_id - gf_object_id_base - 1);
        index = own >= objects.size() || objects[own].expired() ? own : index;
    }
    objects.resize(std::max(objects.size(), index + 1));
    objects[index] = object;
    return gf_object_id_base + static_cast<int>(index) + 1;
}

std::optional<GfType> column_type(const GfInstance& instance, int column)
{
    if (const GfAttrRef root = computed_field(instance, column))
        return root->kind == GfAttrKind::Integer ? GfType::Number : gf_attr_value_type(*root);
    return instance.table.has_column(column) ? std::optional(instance.table.column(column).type) : std::nullopt;
}

struct ItemAddress {
    int32_t row;
    int column;
    GfBuffer buffer;
    bool original;
};

// Checks the address and the type, and gives the item to use(instance, item, type).
template <typename Use>
int read_item(HWND window, const ItemAddress& address, Types accepted, const Use& use)
{
    return gf_guarded(window, [&](GfInstance& instance) -> int {
        const GfOutsideQueryMode data_rows(instance);
        const GfRow* row = find_row(instance, address.buffer, address.row);
        const std::optional<GfType> type = column_type(instance, address.column);
        if (!row || !type)
            return row ? gf_bad_column : gf_bad_row;
        if (std::ranges::count(accepted, *type) == 0)
            return gf_bad_type;
        if (const GfAttrRef root = computed_field(instance, address.column))
            return use(instance, gf_eval_root(root, {instance, address.row - 1, address.buffer}), *type);
        return use(instance, address.original ? row->original(address.column) : row->item(address.column), *type);
    });
}

// The same for a reader that has nothing to give for a null.
template <typename Take>
int read_value(HWND window, const ItemAddress& address, Types accepted, const Take& take)
{
    return read_item(window, address, accepted, [&](GfInstance& instance, const GfItem& item, GfType type) {
        if (item.is_null())
            return gf_null_value;
        take(instance, item, type);
        return gf_ok;
    });
}

int item_length(GfInstance&, const GfItem& item, GfType type)
{
    if (type == GfType::String || type == GfType::Timestamp)
        return item.is_null() ? gf_null_value : static_cast<int>(item.text().size());
    if (type == GfType::Number)
        return gf_number_length;
    return type == GfType::Decimal ? gf_decimal_length : gf_datetime_length;
}

template <typename Value>
int write_item(HWND window, int32_t row, int column, Types accepted, const std::optional<Value>& value)
{
    return gf_guarded(window, [&](GfInstance& caller) {
        const GfHandle owner = gf_share_owner(caller);
        const GfOutsideQueryMode data_rows(*owner);
        if (!find_row(*owner, GfBuffer::Primary, row))
            return gf_bad_row;
        if (!owner->table.has_column(column))
            return gf_bad_column;
        if (std::ranges::count(accepted, owner->table.column(column).type) == 0)
            return gf_bad_type;
        gf_change_item(*owner, row - 1, column, value ? GfItem(*value) : GfItem());
        gf_reload_editor_on(*owner, row - 1, column);
        return gf_ok;
    });
}

// Checks the address, where column 0 is the row itself, and gives the row to use(row).
template <typename Use>
int with_status(HWND window, int32_t number, int column, GfBuffer buffer, const Use& use)
{
    return gf_guarded(window, [&](GfInstance& instance) -> int {
        const GfOutsideQueryMode data_rows(instance);
        GfRow* row = find_row(instance, buffer, number);
        if (!row)
            return gf_bad_row;
        return column == 0 || instance.table.has_column(column) ? use(*row) : gf_bad_column;
    });
}

// A key change must go too, or the update would delete the row and not insert it again.
void mark_unmodified(GfRow& row)
{
    row.forget_originals();
    row.modified = false;
    row.key_changed = false;
}

int set_row_status(GfRow& row, int status)
{
    if (status < gf_not_modified || status > gf_new_modified)
        return gf_bad_argument;
    if (status == gf_not_modified)
        mark_unmodified(row);
    else
        row.is_new = status != gf_modified;
    if (status == gf_modified || status == gf_new_modified)
        row.modified = true;
    return gf_ok;
}

int set_item_status(GfRow& row, int column, int status)
{
    if (status != gf_modified && status != gf_not_modified)
        return gf_bad_argument;
    if (row.is_item_modified(column) == (status == gf_modified))
        return gf_ok;
    if (status == gf_modified) {
        row.keep_original(column);
        row.modified = true;
        return gf_ok;
    }
    row.forget_original(column);
    for (int other = 1; other <= row.column_count(); ++other) {
        if (row.is_item_modified(other))
            return gf_ok;
    }
    mark_unmodified(row);
    return gf_ok;
}

} // namespace

int GFGETITEMSTRING(HWND window, int32_t row, int column, std::string& text, GfBuffer buffer, bool original)
{
    text.clear();
    if (!is_buffer(buffer))
        return gf_bad_argument;
    return read_value(window, {row, column, buffer, original}, printable_types,
        [&](GfInstance& instance, const GfItem& item, GfType type) {
            text = *gf_format_item_text(instance, item, type, nullptr);
        });
}

int GFGETITEMDOUBLE(HWND window, int32_t row, int column, double& value, GfBuffer buffer, bool original)
{
    return read_value(window, {row, column, buffer, original}, number_types,
        [&](GfInstance&, const GfItem& item, GfType) { value = gf_item_number(item); });
}

int GFGETITEMDECIMAL(HWND window, int32_t row, int column, Decimal& value, GfBuffer buffer, bool original)
{
    return read_item(
        window, {row, column, buffer, original}, number_types, [&](GfInstance&, const GfItem& item, GfType) {
            const GfItem decimal = gf_normalize_item(item, GfType::Decimal);
            value = decimal.decimal();
            return decimal.is_null() ? gf_null_value : gf_ok;
        });
}

int GFGETITEMDATETIME(HWND window, int32_t row, int column, ShrDateTime& value, GfBuffer buffer, bool original)
{
    return read_value(window, {row, column, buffer, original}, moment_types,
        [&](GfInstance&, const GfItem& item, GfType) { value = item.datetime(); });
}

int GFGETITEMLENGTH(HWND window, int32_t row, int column, GfBuffer buffer, bool original)
{
    const int length = read_item(window, {row, column, buffer, original}, printable_types, item_length);
    return length == gf_bad_type ? gf_bad_column : length;
}

int GFGETITEMTYPE(HWND window, int column)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const std::optional<GfType> type = column_type(instance, column);
        return type ? static_cast<int>(*type) : gf_bad_column;
    });
}

int GFGETCOLUMNTYPE(HWND window, int column)
{
    const int code = GFGETITEMTYPE(window, column);
    if (code < 0)
        return code;
    const auto type = static_cast<GfType>(code);
    if (std::ranges::count(printable_types, type) == 0)
        return gf_bad_argument;
    return static_cast<int>(type == GfType::Timestamp ? GfType::String : type);
}

int GFGETCOLUMNNUMBER(HWND window, std::string_view name)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        name = name.substr(0, name.find('\t'));
        if (const int column = instance.table.find_column(name))
            return column;
        const GfObject* object = gf_find_object(instance, name);
        if (!object || object->kind != GfObjectKind::Compute)
            return 0;
        return number_computed_field(
            *instance.data, *std::ranges::find(object->band->objects, object, &GfObjectRef::get));
    });
}

int GFSETITEMSTRING(HWND window, int32_t row, int column, std::optional<std::string_view> text)
{
    return write_item(window, row, column, {GfType::String}, text);
}

int GFSETITEMDOUBLE(HWND window, int32_t row, int column, std::optional<double> value)
{
    return write_item(window, row, column, number_types, value);
}

int GFSETITEMDECIMAL(HWND window, int32_t row, int column, std::optional<Decimal> value)
{
    return write_item(window, row, column, number_types, value);
}

int GFSETITEMDATETIME(HWND window, int32_t row, int column, std::optional<ShrDateTime> value)
{
    return write_item(window, row, column, moment_types, value);
}

int GFGETITEMSTATUS(HWND window, int32_t row, int column, GfBuffer buffer)
{
    return with_status(window, row, column, buffer, [&](const GfRow& found) -> int {
        if (column == 0)
            return (found.is_new ? gf_new : 0) | (found.modified ? gf_modified : 0);
        return found.is_new ? found.modified && !found.item(column).is_null() : found.is_item_modified(column);
    });
}

int GFSETITEMSTATUS(HWND window, int32_t row, int column, GfBuffer buffer, int status)
{
    if (!is_buffer(buffer))
        return gf_bad_argument;
    return with_status(window, row, column, buffer, [&](GfRow& found) {
        return column == 0 ? set_row_status(found, status) : set_item_status(found, column, status);
    });
}

int32_t GFGETNEXTMODIFIEDROW(HWND window, int32_t row, GfBuffer buffer)
{
    if (row < 0 || !is_buffer(buffer))
        return gf_bad_argument;
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfOutsideQueryMode data_rows(instance);
        const GfRows& rows = instance.data->rows->buffer(buffer);
        for (int32_t index = row; index < std::ssize(rows); ++index) {
            if (rows[static_cast<size_t>(index)].modified)
                return index + 1;
        }
        return 0;
    });
}

} // namespace kv
