// The stored form of a variable's or a field's value.
//
// A stored value is a flag word, a type word and 32 bits. What does not fit there lies in a constant
// pool, and an array's shape in a slot of the instance table that is stored beside that pool.
// Instances are never stored: a reference or a structure comes back empty, and a blob as declared.
#pragma once

#include "objmgr/array.h"
#include "objmgr/constant_pool.h"
#include "shared/byte_stream.h"

#include <vector>

namespace kv {

// Of a stored named table, and of a stored instance table.
inline constexpr int max_stored_entries = 6553;
inline constexpr int max_stored_slots = 3275;
// The bytes of a slot of a stored instance table.
inline constexpr std::size_t stored_slot_size = 20;

struct ObStoredValue {
    std::uint16_t flags = 0;
    ObTypeWord type = type_void;
    std::uint32_t datum = 0;

    void write(ByteWriter& out) const;
    static ObStoredValue read(ByteReader& in);
    friend bool operator==(const ObStoredValue&, const ObStoredValue&) = default;
};

// An array's shape; the bounds of a Bounded one lie in a pool, and `size` is their offset.
struct ObStoredShape {
    std::uint16_t dimensions = 0;
    std::uint16_t kind = 0;
    std::uint16_t size = 0;

    void write(ByteWriter& out) const;
    static ObStoredShape read(ByteReader& in);
    // `bounds` are the bytes at the offset. Nothing when they do not describe an array.
    [[nodiscard]] std::optional<ObArrayDef> definition(std::string_view bounds) const;
};

std::string ob_stored_bounds(const ObArrayDef& def);

// Turns the values of one routine, or of one group, into their stored form.
class ObValueEncoder {
public:
    ObValueEncoder(ObConstPool& pool, bool of_group);

    ObStoredValue encode(const OtValue& value);
    // The offset, with its group bit, of data that is added to the pool unless it is there.
    std::uint16_t intern(std::string_view data);
    void write_slots(ByteWriter& out) const;
    // False once the pool or the instance table has overflowed.
    [[nodiscard]] bool fits() const { return fits_; }

private:
    ObStoredValue encode_scalar(const OtValue& value);
    ObStoredValue encode_elements(const ObArrayDesc& array);
    std::uint32_t add_array_slot(const ObArrayDesc& array);
    std::uint32_t next_slot();

    ObConstPool& pool_;
    std::uint16_t group_bit_;
    ByteWriter slots_;
    int slot_count_ = 0;
    bool fits_ = true;
};

// The way back. The bytes of the instance table must outlive it.
class ObValueDecoder {
public:
    // Reads the instance table.
    ObValueDecoder(const ObConstPool& pool, ByteReader& in);

    // Nothing when the value leads outside the pool or the table, or to data of the wrong form.
    std::optional<OtValue> decode(ObStoredValue stored);

private:
    [[nodiscard]] std::optional<OtValue> decode_scalar(ObStoredValue stored) const;
    std::optional<OtValue> decode_array(ObStoredValue stored);
    bool decode_elements(ObArrayDesc& array, std::string_view block, std::size_t count) const;

    const ObConstPool& pool_;
    std::vector<ByteSpan> slots_; // emptied when used, since a slot belongs to one variable
};

} // namespace kv
