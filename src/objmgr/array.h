// An array value: its shape and its elements.
//
// Elements come into being on first access, as copies of the prototype, so a declared array costs
// nothing until it is used. Growth moves the elements: keep an index, not an address.
#pragma once

#include "objmgr/value.h"

#include <optional>
#include <span>
#include <vector>

namespace kv {

inline constexpr int max_array_subscript = 65535;

enum class ObArrayKind : std::uint8_t {
    Unbounded, // grows on use
    Fixed,     // one dimension from 1
    Bounded,   // any dimensions, each with its own bounds
};

struct ObArrayBounds {
    int lower = 1;
    int upper = 0;

    int extent() const { return upper < lower ? 0 : upper - lower + 1; }
    friend bool operator==(ObArrayBounds, ObArrayBounds) = default;
};

// The shape that a declaration gives.
struct ObArrayDef {
    ObArrayKind kind = ObArrayKind::Unbounded;
    std::vector<ObArrayBounds> bounds; // one per dimension; none when unbounded

    static ObArrayDef unbounded() { return {}; }
    static ObArrayDef fixed(int size) { return {ObArrayKind::Fixed, {{1, size}}}; }
    static ObArrayDef bounded(std::vector<ObArrayBounds> bounds) { return {ObArrayKind::Bounded, std::move(bounds)}; }

    int dimensions() const { return bounds.empty() ? 1 : static_cast<int>(bounds.size()); }
    friend bool operator==(const ObArrayDef&, const ObArrayDef&) = default;
};

class ObArrayDesc : public OtData {
public:
    // Where subscripts led.
    struct Position {
        int index;  // from 0, the first subscript varying fastest
        bool grown; // an unbounded array had to grow to reach it
    };

    // The flag word and type are the elements'; the array bit is ignored.
    ObArrayDesc(ObArrayDef def, std::uint16_t element_flags, ObTypeWord element_type);
    ObArrayDesc(ObArrayDef def, OtValue prototype);

    const ObArrayDef& def() const { return def_; }
    // What a new element is.
    const OtValue& prototype() const { return prototype_; }
    OtValue& prototype() { return prototype_; }

    int count() const { return count_; }
    // For an unbounded array, 1 to the current count.
    ObArrayBounds bounds(int dimension) const;

    // All count() elements.
    std::span<OtValue> items();
    // The elements made so far: none for an array that nobody has touched, else all.
    std::span<const OtValue> made_items() const { return items_; }
    // Takes the elements as they are, cut or padded to the count unless the array is unbounded.
    void set_items(std::vector<OtValue> items);
    std::vector<OtValue> take_items();

    // Nothing when a subscript is out of bounds.
    std::optional<Position> locate(std::span<const std::int32_t> subscripts);

private:
    std::optional<Position> reach(std::int32_t subscript);

    ObArrayDef def_;
    OtValue prototype_;
    int count_ = 0;
    std::vector<OtValue> items_;
};

// OtValue::array(), in line, for the steps that read and store elements.
inline ObArrayDesc* ob_array_of(const OtValue& value)
{
    const OtData* data = value.held_data();
    if (!data || data->data_kind() != OtData::Kind::Array)
        return nullptr;
    return const_cast<ObArrayDesc*>(static_cast<const ObArrayDesc*>(data));
}

// Element `subscript`, counted from 1 whatever the bounds; an unbounded array grows to reach it.
// Null when out of bounds.
OtValue* ob_get_array_item(ObArrayDesc& array, std::int32_t subscript);

// "[]", "[7]" or "[10, 2 TO 5]".
std::string ob_array_bounds_text(const ObArrayDef& def);

// The elements of an array value; none for any other value.
std::span<OtValue> OT_GET_ARRAY_VALUES(const OtValue& value);

// Gives an array `count` fresh elements (a declared size holds over the count).
void OT_RESET_ARRAY(OtValue& value, int count);

} // namespace kv
