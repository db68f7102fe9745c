// Encoding and decoding stored values, array shapes and instance tables.
#include "objmgr/stored_value.h"

namespace kv {
namespace {

// An array slot takes 2 bytes of flags, 6 of shape, 8 for the element block, 2 of element flags
// and 2 for the group: 20 in all. This size must agree with that, because the decoder cuts the
// table into pieces of it.
constexpr std::size_t slot_size = stored_slot_size;
// Two 16-bit words and a 32-bit datum, as ObStoredValue::write puts them.
constexpr std::size_t stored_value_size = 8;
// In use, made by a declaration; and in bits 4-5 what the slot holds.
constexpr std::uint16_t array_slot = 0x0003;
constexpr std::uint16_t binding_slot = 0x0023;
constexpr std::uint16_t block_absent = std::uint16_t{storage_owned} | value_unprepared;
constexpr std::uint16_t block_in_pool = std::uint16_t{storage_constant} | value_unprepared;
constexpr std::uint16_t this_group = 0xFFFF;
constexpr std::uint32_t no_stored_instance = 0xFFFFFFFF;
constexpr int slot_word_shift = 16;

std::uint16_t with_storage(std::uint16_t flags, OtStorage storage)
{
    return static_cast<std::uint16_t>((flags & ~value_storage) | storage);
}

bool is_moment(ObTypeWord type)
{
    return type == type_date || type == type_time || type == type_datetime;
}

bool names_a_statement(ObTypeWord type)
{
    // For these types a datum with constant storage is kept as it is, not followed to contents in
    // the pool.
    return type == type_cursor || type == type_dbproc;
}

// The pool form of what a value owns; empty while it has its type's initial contents.
std::string owned_data(const OtValue& value)
{
    // The double is compared by its bits, so 0.0 gives no data, while -0.0 has its sign bit set
    // and is stored.
    ByteWriter out;
    if (value.type == type_string && !value.text().empty())
        out.c_string(value.text());
    else if (value.type == type_double && value.get<std::uint64_t>() != 0)
        out.f64(value.as_double());
    else if (value.type == type_decimal && value.as_decimal().stored != Decimal{}.stored)
        out.bytes(value.as_decimal().stored);
    else if (is_moment(value.type) && value.as_datetime() != ShrDateTime{})
        write_date_time(out, value.as_datetime());
    return std::string(text_of(out.data()));
}

bool read_owned_data(OtValue& value, std::string_view data)
{
    // The type alone decides how the bytes are read, so it must match what owned_data wrote. A
    // type that owns no such data, a malformed decimal or too few bytes make it fail.
    ByteReader in(bytes_of(data));
    if (value.type == type_string) {
        value.set_text(in.c_string());
    } else if (value.type == type_double) {
        value.put(in.f64());
    } else if (is_moment(value.type)) {
        value.put(read_date_time(in));
    } else {
        const std::optional<Decimal> number = decimal_from_stored(in.bytes(decimal_stored_size));
        if (value.type != type_decimal || !number)
            return false;
        value.put(*number);
    }
    return in.ok();
}

void put_word(OtValue& value, std::uint32_t datum)
{
    // The same 16 bits serve both signs: a datum of 65535 becomes 65535 for an unsigned integer
    // and -1 otherwise.
    if (value.type == type_uint)
        value.put(static_cast<std::uint16_t>(datum));
    else
        value.put(static_cast<std::int16_t>(datum));
}

} // namespace

void ObStoredValue::write(ByteWriter& out) const
{
    out.u16(flags);
    out.u16(type);
    out.u32(datum);
}

ObStoredValue ObStoredValue::read(ByteReader& in)
{
    // A braced list is evaluated from left to right, so the fields are read in the order they were
    // written. Constructor-style parentheses would not promise that.
    return {in.u16(), in.u16(), in.u32()};
}

void ObStoredShape::write(ByteWriter& out) const
{
    out.u16(dimensions);
    out.u16(kind);
    out.u16(size);
}

ObStoredShape ObStoredShape::read(ByteReader& in)
{
    return {in.u16(), in.u16(), in.u16()};
}

std::optional<ObArrayDef> ObStoredShape::definition(std::string_view bounds) const
{
    // The size field depends on the kind: the element count of a fixed array, or the pool offset
    // of the bounds of a bounded one, whose bytes the caller passes in.
    if (kind == static_cast<int>(ObArrayKind::Unbounded))
        return ObArrayDef::unbounded();
    if (kind == static_cast<int>(ObArrayKind::Fixed))
        return ObArrayDef::fixed(size);
    if (kind != static_cast<int>(ObArrayKind::Bounded) || dimensions == 0)
        return std::nullopt;

    ByteReader in(bytes_of(bounds));
    ObArrayDef def = ObArrayDef::bounded({});
    std::int64_t elements = 1;
    while (def.bounds.size() < dimensions) {
        def.bounds.push_back({in.i16(), in.i16()});
        // Extents of 10 and 5 make 50 elements. An empty dimension counts as 1, so that it can't
        // bring the product to zero and hide a huge one after it. Testing the limit at every
        // dimension also stops the product before it can overflow.
        elements *= std::max(def.bounds.back().extent(), 1);
        if (!in.ok() || elements > max_array_subscript)
            return std::nullopt;
    }
    return def;
}

std::string ob_stored_bounds(const ObArrayDef& def)
{
    ByteWriter out;
    // Four bytes for each dimension, lower bound first, as definition() reads them. The number of
    // dimensions is kept in the shape.
    for (const ObArrayBounds& bounds : def.bounds) {
        out.i16(static_cast<std::int16_t>(bounds.lower));
        out.i16(static_cast<std::int16_t>(bounds.upper));
    }
    return std::string(text_of(out.data()));
}

ObValueEncoder::ObValueEncoder(ObConstPool& pool, bool of_group)
    : pool_(pool)
    , group_bit_(of_group ? group_const_bit : 0)
{
}

std::uint16_t ObValueEncoder::intern(std::string_view data)
{
    const std::optional<ObConstOffset> offset = pool_.intern(data);
    // A failure is remembered in fits_ and encoding goes on with offset 0, so the output is usable
    // only if fits_ is still true at the end.
    fits_ = fits_ && offset;
    return offset.value_or(0) | group_bit_;
}

ObStoredValue ObValueEncoder::encode(const OtValue& value)
{
    const std::uint16_t flags = value.flags | value_unprepared;
    // Arrays come first, so one passed by reference is still stored with its shape and elements.
    if (const ObArrayDesc* array = value.array())
        return {with_storage(flags, storage_instance), value.type, add_array_slot(*array)};
    if (value.pass_mark() != pass_reference)
        return encode_scalar(value);
    // A reference gets a slot with nothing but its flag word; the zeros fill it up so that the
    // slots after it stay in step.
    slots_.u16(binding_slot);
    slots_.zeros(slot_size - sizeof binding_slot);
    return {with_storage(flags, storage_instance), value.type, next_slot()};
}

ObStoredValue ObValueEncoder::encode_scalar(const OtValue& value)
{
    const std::uint16_t flags = value.flags | value_unprepared;
    // An instance belongs to the running program, so a marker is written in its place.
    if (value.storage() == storage_instance)
        return {flags, value.type, no_stored_instance};
    if (value.storage() == storage_word)
        return {flags, value.type, value.as_uint()};
    if (value.storage() != storage_owned)
        return {flags, value.type, value.datum()};
    // Just the length of a fixed blob is stored, in the datum; its contents are not written.
    if (value.is_fixed_blob())
        return {with_storage(flags, storage_long), value.type, static_cast<std::uint32_t>(value.text().size())};
    const std::string data = owned_data(value);
    // The storage stays owned with a datum of 0, from which decode_scalar makes a value with its
    // type's initial contents.
    if (data.empty())
        return {flags, value.type, 0};
    return {with_storage(flags, storage_constant), value.type, intern(data)};
}

// The block's header counts the elements stored; those behind the last one that was given a value are left out.
ObStoredValue ObValueEncoder::encode_elements(const ObArrayDesc& array)
{
    const ObStoredValue initial = encode_scalar(array.prototype());
    std::vector<ObStoredValue> elements;
    // Elements go through encode_scalar, which adds no slot. That matters because add_array_slot
    // has its own slot half written at this point.
    for (const OtValue& element : array.made_items())
        elements.push_back(encode_scalar(element));
    // With an initial value of 0, the elements 7, 0, 9, 0, 0 are stored as 7, 0, 9. The 0 in the
    // middle stays, since an element is known by its position.
    while (!elements.empty() && elements.back() == initial)
        elements.pop_back();
    if (elements.empty())
        return {block_absent, initial.type, 0};

    ByteWriter block;
    block.count(elements.size());
    for (const ObStoredValue& element : elements)
        element.write(block);
    return {block_in_pool, initial.type, intern(text_of(block.data()))};
}

std::uint32_t ObValueEncoder::add_array_slot(const ObArrayDesc& array)
{
    const ObArrayDef& def = array.def();
    // The field holds the pool offset of the bounds for a bounded array, and the number of
    // elements for the other kinds.
    const std::uint16_t size =
        def.kind == ObArrayKind::Bounded ? intern(ob_stored_bounds(def)) : static_cast<std::uint16_t>(array.count());
    slots_.u16(array_slot);
    ObStoredShape{static_cast<std::uint16_t>(def.dimensions()), static_cast<std::uint16_t>(def.kind), size}.write(
        slots_);
    encode_elements(array).write(slots_);
    // The flags of the prototype let the decoder rebuild it, and with it the elements that were
    // left out.
    slots_.u16(array.prototype().flags);
    slots_.u16(this_group);
    return next_slot();
}

std::uint32_t ObValueEncoder::next_slot()
{
    fits_ = fits_ && slot_count_ < max_stored_slots;
    // The slot number goes in the upper half and the group marker in the lower: the third slot,
    // number 2, gives 0x0002FFFF, plus the group bit in the upper half when the pool is the
    // group's.
    return static_cast<std::uint32_t>(slot_count_++ | group_bit_) << slot_word_shift | this_group;
}

void ObValueEncoder::write_slots(ByteWriter& out) const
{
    out.u16(static_cast<std::uint16_t>(slot_count_));
    out.bytes(slots_.data());
}

ObValueDecoder::ObValueDecoder(const ObConstPool& pool, ByteReader& in)
    : pool_(pool)
{
    // The slots are kept as spans of the reader's bytes, which must outlive the decoder. A table
    // cut short ends the loop and shows in the reader's ok().
    for (int left = in.u16(); left > 0 && in.ok(); --left)
        slots_.push_back(in.bytes(slot_size));
}

std::optional<OtValue> ObValueDecoder::decode(ObStoredValue stored)
{
    // An alias of a global array has the array bit, but no array of its own.
    const bool is_alias =
        (stored.flags & value_storage) == storage_alias && (stored.flags & value_pass_mark) == pass_alias;
    const bool holds_array = (stored.flags & value_array) != 0 && !is_alias;
    return holds_array ? decode_array(stored) : decode_scalar(stored);
}

std::optional<OtValue> ObValueDecoder::decode_scalar(ObStoredValue stored) const
{
    const auto storage = static_cast<OtStorage>(stored.flags & value_storage);
    if (storage == storage_constant && !names_a_statement(stored.type)) {
        // Constant storage exists only in the stored form: in memory the value owns its contents
        // again.
        OtValue value(with_storage(stored.flags, storage_owned), stored.type);
        if (!read_owned_data(value, pool_.bytes_at(static_cast<ObConstOffset>(stored.datum))))
            return std::nullopt;
        return value;
    }
    OtValue value(stored.flags, stored.type);
    if (storage == storage_word)
        put_word(value, stored.datum);
    else if (storage == storage_long && stored.type == type_long)
        value.put(static_cast<std::int32_t>(stored.datum));
    else if (storage != storage_owned && storage != storage_instance)
        value.set_datum(stored.datum);
    return value;
}

std::optional<OtValue> ObValueDecoder::decode_array(ObStoredValue stored)
{
    const std::size_t slot = stored.datum >> slot_word_shift & ObConstPool::max_length;
    // Taking the slot leaves an empty span behind, so two values can't share one array. A slot
    // used twice or out of range gives the reader no bytes, and the check of ok() below rejects
    // it.
    ByteReader in(slot < slots_.size() ? std::exchange(slots_[slot], {}) : ByteSpan());
    const std::uint16_t slot_flags = in.u16();
    const ObStoredShape shape = ObStoredShape::read(in);
    const ObStoredValue block = ObStoredValue::read(in);
    const std::uint16_t element_flags = in.u16();
    const std::optional<ObArrayDef> def = shape.definition(pool_.bytes_at(shape.size));
    if (!in.ok() || slot_flags != array_slot || !def || (stored.flags & value_storage) != storage_instance)
        return std::nullopt;

    ObArrayDesc array(*def, element_flags, stored.type);
    const bool is_unbounded = def->kind == ObArrayKind::Unbounded;
    // An unbounded shape has no count in its definition, so the number of elements it held comes
    // from the slot.
    const std::size_t count = is_unbounded ? shape.size : static_cast<std::size_t>(array.count());
    if (block.flags == block_in_pool) {
        if (!decode_elements(array, pool_.bytes_at(static_cast<ObConstOffset>(block.datum)), count))
            return std::nullopt;
    } else if (is_unbounded) {
        // Without a stored block all elements had the initial value. An unbounded array must still
        // be given its count of them.
        array.set_items(std::vector<OtValue>(count, array.prototype()));
    }
    OtValue value = OtValue::of_array(std::move(array));
    value.flags = stored.flags;
    return value;
}

bool ObValueDecoder::decode_elements(ObArrayDesc& array, std::string_view block, std::size_t count) const
{
    ByteReader in(bytes_of(block));
    const std::size_t stored_count = in.count(stored_value_size);
    // A block may hold fewer elements than the array, as the encoder drops the tail, but not more.
    if (!in.ok() || stored_count > count)
        return false;
    // Every element starts as a copy of the prototype, which restores the tail that was not
    // stored.
    std::vector<OtValue> elements(count, array.prototype());
    for (OtValue& element : std::span(elements).first(stored_count)) {
        std::optional<OtValue> decoded = decode_scalar(ObStoredValue::read(in));
        if (!decoded || decoded->is_array())
            return false;
        element = std::move(*decoded);
    }
    // The items are set after all have been decoded, so a bad block leaves the array as it was.
    array.set_items(std::move(elements));
    return true;
}

} // namespace kv
