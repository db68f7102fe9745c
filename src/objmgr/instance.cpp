// The instance table. Freeing an object frees the structures in its fields, which then leave the
// table, so an instance is always taken out of its slot before it is deleted.
#include "objmgr/instance.h"

namespace kv {

ObInstance::ObInstance(ObInstanceTable* table, ObClassId class_id, std::vector<OtValue> fields)
    : OtData(Kind::Instance)
    , class_id(class_id)
    , fields(std::move(fields))
    , table_(table)
    , ref_(table ? table->enter(*this) : no_instance)
{
}

ObInstance::ObInstance(const ObInstance& other)
    : ObInstance(other.table_, other.class_id, other.fields)
{
    parent = other.parent;
}

ObInstance::~ObInstance()
{
    if (table_)
        table_->leave(*this);
}

ObInstanceTable::~ObInstanceTable()
{
    // A structure value may outlive its context.
    for (Slot& slot : slots_) {
        if (slot.instance)
            slot.instance->table_ = nullptr;
    }
}

ObInstance& ObInstanceTable::add_object(ObClassId class_id, std::vector<OtValue> fields)
{
    auto object = std::make_unique<ObInstance>(this, class_id, std::move(fields));
    Slot& slot = slots_[object->ref().slot];
    slot.object = std::move(object);
    return *slot.object;
}

void ObInstanceTable::free_object(ObInstanceRef ref)
{
    if (find(ref))
        slots_[ref.slot].object.reset();
}

void ObInstanceTable::free_group(ObGroupIndex group)
{
    if (count_in_group(group) == 0)
        return;
    for (Slot& slot : slots_) {
        if (slot.object && slot.object->class_id.group == group)
            slot.object.reset();
    }
}

int ObInstanceTable::count_in_group(ObGroupIndex group) const
{
    const auto index = static_cast<std::size_t>(group);
    return index < group_counts_.size() ? group_counts_[index] : 0;
}

ObInstanceRef ObInstanceTable::enter(ObInstance& instance)
{
    if (free_slots_.empty()) {
        free_slots_.push_back(static_cast<std::uint32_t>(slots_.size()));
        slots_.emplace_back();
    }
    const std::uint32_t number = free_slots_.back();
    free_slots_.pop_back();
    slots_[number].instance = &instance;

    if (instance.class_id.group >= 0) {
        const auto group = static_cast<std::size_t>(instance.class_id.group);
        if (group >= group_counts_.size())
            group_counts_.resize(group + 1);
        ++group_counts_[group];
    }
    return {number, slots_[number].generation};
}

void ObInstanceTable::leave(const ObInstance& instance)
{
    Slot& slot = slots_[instance.ref().slot];
    slot.instance = nullptr;
    // A slot whose generations have run out is retired.
    if (++slot.generation != 0)
        free_slots_.push_back(instance.ref().slot);
    if (instance.class_id.group >= 0)
        --group_counts_[static_cast<std::size_t>(instance.class_id.group)];
}

} // namespace kv
