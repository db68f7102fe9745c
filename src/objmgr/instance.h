// Object and structure instances, and the table through which references find them.
//
// The table owns objects, which live until they are destroyed. A structure belongs to the value
// that holds it and is only listed here. Making, finding and freeing are all O(1).
#pragma once

#include "objmgr/value.h"

#include <memory>
#include <vector>

namespace kv {

class ObInstanceTable;

class ObInstance : public OtData {
public:
    // Lists itself in the table for as long as it lives.
    ObInstance(ObInstanceTable* table, ObClassId class_id, std::vector<OtValue> fields);
    ObInstance(const ObInstance& other);
    ObInstance& operator=(const ObInstance&) = delete;
    ~ObInstance();

    ObInstanceRef ref() const { return ref_; }

    ObClassId class_id;           // resolved: the group is the defining one
    ObInstanceRef parent;         // the instance that encloses it
    std::vector<OtValue> fields;  // by field number
    bool being_destroyed = false; // its destroy event has been fired, and is not fired again

private:
    friend class ObInstanceTable;

    ObInstanceTable* table_;
    ObInstanceRef ref_;
};

class ObInstanceTable {
public:
    ObInstanceTable() = default;
    ObInstanceTable(const ObInstanceTable&) = delete;
    ObInstanceTable& operator=(const ObInstanceTable&) = delete;
    ~ObInstanceTable();

    // Null when the reference is none or stale. The slot's place is compared with the table's length in
    // bytes, which needs no division by a slot's size.
    ObInstance* find(ObInstanceRef ref) const
    {
        const auto* const begin = reinterpret_cast<const std::byte*>(slots_.data());
        const auto* const end = reinterpret_cast<const std::byte*>(slots_.data() + slots_.size());
        if (std::size_t{ref.slot} * sizeof(Slot) >= static_cast<std::size_t>(end - begin))
            return nullptr;
        const Slot& slot = slots_[ref.slot];
        return slot.generation == ref.generation ? slot.instance : nullptr;
    }

    ObInstance& add_object(ObClassId class_id, std::vector<OtValue> fields);
    // Frees an object without any event. A structure is left to its owner.
    void free_object(ObInstanceRef ref);
    // Frees the objects of a group's classes, for when the group leaves memory for good.
    void free_group(ObGroupIndex group);

    // Live objects and structures of the group's classes.
    int count_in_group(ObGroupIndex group) const;

    // Creations in progress, and the locked-menu check that the outermost one may have asked for.
    struct Creation {
        int depth = 0;
        bool menu_check_requested = false;
        bool menu_check_active = false;
    };
    Creation creation;

private:
    friend class ObInstance;

    struct Slot {
        ObInstance* instance = nullptr;
        std::unique_ptr<ObInstance> object; // set when the table owns the instance
        std::uint32_t generation = 1;
    };

    ObInstanceRef enter(ObInstance& instance);
    void leave(const ObInstance& instance);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_slots_;
    std::vector<int> group_counts_;
};

} // namespace kv
