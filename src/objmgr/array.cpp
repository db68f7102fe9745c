// Array shapes, subscripts and growth.
#include "objmgr/array.h"

#include <algorithm>

namespace kv {
namespace {

// Several dimensions can multiply to more than memory holds. Such an array has no elements, so every
// access to it is out of bounds.
constexpr std::int64_t max_element_count = 1 << 24;

// The product is compared with the limit after each factor, while it still fits 64 bits. Bounds of
// [4096, 8192] multiply to 2^25, which is over 2^24, so the count is 0. An empty dimension also
// makes the count 0.
int declared_count(const ObArrayDef& def)
{
    if (def.kind == ObArrayKind::Unbounded || def.bounds.empty())
        return 0;
    std::int64_t count = 1;
    for (const ObArrayBounds& bounds : def.bounds) {
        count *= bounds.extent();
        if (count > max_element_count)
            return 0;
    }
    return static_cast<int>(count);
}

} // namespace

ObArrayDesc::ObArrayDesc(ObArrayDef def, std::uint16_t element_flags, ObTypeWord element_type)
    : ObArrayDesc(std::move(def), OtValue(element_flags, element_type))
{
}

ObArrayDesc::ObArrayDesc(ObArrayDef def, OtValue prototype)
    : OtData(Kind::Array)
    , def_(std::move(def))
    , prototype_(std::move(prototype))
    , count_(declared_count(def_))
{
    prototype_.flags &= static_cast<std::uint16_t>(~value_array);
}

ObArrayBounds ObArrayDesc::bounds(int dimension) const
{
    const auto index = static_cast<std::size_t>(dimension);
    // A negative dimension becomes a huge index in the cast, so it takes the same fallback as one
    // past the end.
    return index < def_.bounds.size() ? def_.bounds[index] : ObArrayBounds{1, count_};
}

std::span<OtValue> ObArrayDesc::items()
{
    // reach() raises only count_, so the elements can lag behind it. Resizing here adds the
    // missing tail and keeps the existing elements, but may move them, which ends earlier pointers
    // and spans.
    if (items_.size() != static_cast<std::size_t>(count_))
        items_.resize(static_cast<std::size_t>(count_), prototype_);
    return items_;
}

void ObArrayDesc::set_items(std::vector<OtValue> items)
{
    items_ = std::move(items);
    // An unbounded array takes its count from the vector. An empty vector given to a declared
    // array stays empty, and items() fills it on the next access.
    if (def_.kind == ObArrayKind::Unbounded)
        count_ = static_cast<int>(items_.size());
    else if (!items_.empty())
        items_.resize(static_cast<std::size_t>(count_), prototype_);
}

std::vector<OtValue> ObArrayDesc::take_items()
{
    // Elements not yet made are made first, so the caller gets the full count. Afterwards a
    // declared array keeps its count and starts again from the prototype, while an unbounded one
    // is back to 0.
    items();
    if (def_.kind == ObArrayKind::Unbounded)
        count_ = 0;
    return std::exchange(items_, {});
}

std::optional<ObArrayDesc::Position> ObArrayDesc::reach(std::int32_t subscript)
{
    const int limit = def_.kind == ObArrayKind::Unbounded ? max_array_subscript : count_;
    if (subscript < 1 || subscript > limit)
        return std::nullopt;
    const bool grown = subscript > count_;
    // This changes the count only for an unbounded array, since the limit of a fixed one is its
    // count. With 3 elements, subscript 10 makes the count 10 and returns index 9, grown.
    count_ = std::max(count_, subscript);
    return Position{subscript - 1, grown};
}

std::optional<ObArrayDesc::Position> ObArrayDesc::locate(std::span<const std::int32_t> subscripts)
{
    if (subscripts.empty())
        return std::nullopt;
    if (def_.kind != ObArrayKind::Bounded)
        return reach(subscripts.front());
    // A shape over the element limit has count 0 and must stop here, since its subscripts could
    // pass the bounds checks below and overflow the stride.
    if (subscripts.size() != def_.bounds.size() || count_ == 0)
        return std::nullopt;

    int index = 0;
    int stride = 1;
    for (std::size_t dimension = 0; dimension < subscripts.size(); ++dimension) {
        const ObArrayBounds bounds = def_.bounds[dimension];
        if (subscripts[dimension] < bounds.lower || subscripts[dimension] > bounds.upper)
            return std::nullopt;
        // For [10, 2 TO 5], subscripts 3 and 4 give 2 * 1 + 2 * 10 = 22.
        index += (subscripts[dimension] - bounds.lower) * stride;
        stride *= bounds.extent();
    }
    return Position{index, false};
}

OtValue* ob_get_array_item(ObArrayDesc& array, std::int32_t subscript)
{
    // Called only for its growth. A subscript out of range leaves the count alone and fails the
    // test below.
    if (array.def().kind == ObArrayKind::Unbounded)
        array.locate({&subscript, 1});
    if (subscript < 1 || subscript > array.count())
        return nullptr;
    return &array.items()[static_cast<std::size_t>(subscript - 1)];
}

std::string ob_array_bounds_text(const ObArrayDef& def)
{
    std::string text;
    for (const ObArrayBounds& bounds : def.bounds) {
        if (!text.empty())
            text += ", ";
        if (bounds.lower != 1)
            text += std::to_string(bounds.lower) + " TO ";
        text += std::to_string(bounds.upper);
    }
    return "[" + text + "]";
}

std::span<OtValue> OT_GET_ARRAY_VALUES(const OtValue& value)
{
    ObArrayDesc* array = value.array();
    return array ? array->items() : std::span<OtValue>{};
}

void OT_RESET_ARRAY(OtValue& value, int count)
{
    if (ObArrayDesc* array = value.array()) {
        const auto size = static_cast<std::size_t>(std::clamp(count, 0, max_array_subscript));
        array->set_items(std::vector<OtValue>(size, array->prototype()));
    }
}

} // namespace kv
