/*
 * Keeps two views of the category labels in step: the list by position, and a map from each label
 * to the first position that has it. Appending adds one map entry, while replacing, inserting and
 * erasing rebuild the map through index_all, at a cost that grows with the list.
 */
#include "bgraph/model/categories.h"

namespace kv {

std::optional<std::string> BgrCategoryList::label(int position) const
{
    return position >= 1 && position <= count() ? labels_[position - 1] : std::nullopt;
}

std::optional<int> BgrCategoryList::find(std::string_view label) const
{
    const auto found = positions_.find(std::string(label));
    if (found == positions_.end())
        return std::nullopt;
    return found->second;
}

bool BgrCategoryList::set_label(int position, std::string_view label)
{
    if (position < 1 || position > max_count)
        return false;
    if (position <= count()) {
        labels_[position - 1] = label;
        index_all();
        return true;
    }
    // Positions skipped over get no label: with 2 entries, setting position 5 leaves 3 and 4
    // unlabelled.
    labels_.resize(position);
    labels_.back() = label;
    // emplace keeps an entry that is already there, so a repeated label is still found at its
    // first position.
    positions_.emplace(label, position);
    return true;
}

void BgrCategoryList::insert(int position, std::string_view label)
{
    labels_.emplace(labels_.begin() + (position - 1), label);
    index_all();
}

void BgrCategoryList::erase(int position)
{
    labels_.erase(labels_.begin() + (position - 1));
    index_all();
}

void BgrCategoryList::index_all()
{
    positions_.clear();
    for (int position = 1; position <= count(); ++position) {
        if (const auto& label = labels_[position - 1])
            positions_.emplace(*label, position);
    }
}

} // namespace kv
