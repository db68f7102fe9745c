// Rows, their original values, and the buffers.
#include "gf/definition/row_store.h"

namespace kv {

static_assert(sizeof(GfRow) == 24);

const GfItem GfRow::null_item;

GfRow::GfRow(int columns, uint32_t id)
    : items_(std::make_unique<GfItem[]>(static_cast<size_t>(columns)))
    , id_(id)
    , column_count_(static_cast<uint16_t>(columns))
{
}

void GfRow::edit(int column, GfItem item, bool is_key)
{
    if (!is_new) {
        keep_original(column);
        key_changed = key_changed || is_key;
    }
    modified = true;
    put(column, std::move(item));
}

bool GfRow::is_item_modified(int column) const
{
    return originals_ && has(column) && originals_[index_of(column)];
}

const GfItem& GfRow::original(int column) const
{
    return is_item_modified(column) ? *originals_[index_of(column)] : item(column);
}

void GfRow::keep_original(int column)
{
    if (has(column) && !is_item_modified(column))
        keep_original(column, item(column));
}

void GfRow::keep_original(int column, GfItem original)
{
    if (!has(column))
        return;
    if (!originals_)
        originals_ = std::make_unique<std::optional<GfItem>[]>(column_count_);
    originals_[index_of(column)] = std::move(original);
}

void GfRow::forget_original(int column)
{
    if (is_item_modified(column))
        originals_[index_of(column)].reset();
}

GfRows& GfRowStore::buffer(GfBuffer which)
{
    if (which == GfBuffer::Primary)
        return primary;
    return which == GfBuffer::Delete ? deleted : filtered;
}

void GfRowStore::clear()
{
    deleted = GfRows();
    filtered = GfRows();
    primary = GfRows();
}

} // namespace kv
