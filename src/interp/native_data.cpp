// Packing script values for external functions, and reading them back.
#include "interp/native_data.h"

#include "interp/lvalue.h"
#include "objmgr/basic_types.h"
#include "objmgr/objects.h"

#include <algorithm>

namespace kv {
namespace {

// Lays a script value out in one byte buffer for an external function and assigns back whatever
// the function changed. The constructor packs the value recursively, noting a piece with its
// offset for each scalar that has a native form, and then keeps a snapshot of the buffer. The
// caller passes on address(), makes the call and finishes with write_back, which compares each
// piece with its value and stores differences through OT_SET_LVALUE. Data that is reached by
// pointer lies in buffers of its own, which live as long as the object.
bool is_moment(ObTypeWord type)
{
    return type == type_date || type == type_time || type == type_datetime;
}

bool is_pointed_to(const OtValue& value)
{
    return value.type == type_string || (value.type == type_blob && !value.is_fixed_blob()) || is_moment(value.type);
}

template <typename T>
std::string bytes_of_datum(const T& datum)
{
    return {reinterpret_cast<const char*>(&datum), sizeof datum};
}

template <typename T>
T read_datum(const char* bytes)
{
    T datum;
    // Copying bytes works at any address, whereas reading through a cast pointer would need an
    // aligned one.
    std::memcpy(static_cast<void*>(&datum), bytes, sizeof datum);
    return datum;
}

// Empty for a type that has no native form.
std::string native_bytes(const OtValue& value)
{
    switch (value.type) {
    case type_char:
        return bytes_of_datum(value.as_char());
    case type_int:
    case type_uint:
    case type_boolean:
        return bytes_of_datum(value.as_int());
    case type_long:
    case type_ulong:
        return bytes_of_datum(value.as_long());
    case type_real:
        return bytes_of_datum(value.as_real());
    case type_double:
    case type_decimal:
        // Decimals travel as doubles, so a changed one comes back with no more than a double's
        // precision.
        return bytes_of_datum(OT_GET_DOUBLE_VALUE(value));
    case type_string:
    case type_blob:
        return value.text();
    default:
        return is_moment(value.type) ? bytes_of_datum(value.as_datetime()) : std::string();
    }
}

// `size` is that of the data that was handed out.
OtValue from_native(ObTypeWord type, const char* bytes, std::size_t size)
{
    switch (type) {
    case type_char:
        return OtValue::of_char(*bytes);
    case type_int:
    case type_uint:
    case type_boolean:
        return OtValue::of_int(read_datum<std::int16_t>(bytes));
    case type_long:
    case type_ulong:
        return OtValue::of_long(read_datum<std::int32_t>(bytes));
    case type_real:
        return OtValue::of_real(read_datum<float>(bytes));
    case type_double:
    case type_decimal:
        return OtValue::of_double(read_datum<double>(bytes));
    case type_string:
        return OtValue::of_string({bytes, size});
    case type_blob:
        return OtValue::of_blob({bytes, size});
    default:
        // Only dates, times and datetimes reach this, because pack_scalar records no piece for a
        // type without a native form.
        return OtValue::of_datetime(read_datum<ShrDateTime>(bytes));
    }
}

} // namespace

OtNativeData::OtNativeData(ObContext& context, OtValue& value)
    : context_(context)
    , is_scalar_(!value.is_array() && !value.is_structure())
{
    pack(value);
    // Ends a char array that fills its buffer, and gives even empty data an address.
    bytes_.push_back('\0');
    bytes_before_ = bytes_;
}

void* OtNativeData::address()
{
    // A lone string or date has its data in the first referent. Arrays and structures get the main
    // buffer even when they have referents, since those belong to their members. A lone null
    // string still yields the address of its copy, not a null pointer.
    return is_scalar_ && !referents_.empty() ? referents_.front().data() : bytes_.data();
}

void OtNativeData::pack(OtValue& value)
{
    if (value.is_array()) {
        for (OtValue& element : OT_GET_ARRAY_VALUES(value))
            pack(element);
    } else if (!value.is_structure()) {
        pack_scalar(value);
    } else if (ObInstance* structure = ot_init_value_data(context_, value)) {
        // Aligning at both ends to the widest member keeps structures in an array on their
        // boundaries. A long and a char fill bytes 0 to 4, and the end is padded to 8.
        const std::size_t alignment = alignment_of(value);
        align_to(alignment);
        for (OtValue& field : structure->fields)
            pack(field);
        align_to(alignment);
    }
}

void OtNativeData::pack_scalar(OtValue& value)
{
    std::string bytes = native_bytes(value);
    Buffer* referent = nullptr;
    if (is_pointed_to(value)) {
        // The extra byte copies the terminating zero. A deque leaves its existing elements in
        // place as it grows, so the pointers already packed stay valid.
        referent = &referents_.emplace_back(bytes.c_str(), bytes.c_str() + bytes.size() + 1);
        bytes = bytes_of_datum<const char*>(value.is_null() ? nullptr : referent->data());
    }
    // A type without a native form, or an empty fixed blob, takes no room and is not read back.
    if (bytes.empty())
        return;
    align_to(alignment_of(value));
    pieces_.push_back({&value, bytes_.size(), referent});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::size_t OtNativeData::alignment_of(OtValue& value)
{
    if (const ObArrayDesc* array = value.array()) {
        OtValue element = array->prototype();
        return array->count() == 0 ? 1 : alignment_of(element);
    }
    if (value.is_structure()) {
        std::size_t widest = 1;
        if (ObInstance* structure = ot_init_value_data(context_, value)) {
            for (OtValue& field : structure->fields)
                widest = std::max(widest, alignment_of(field));
        }
        return widest;
    }
    if (is_pointed_to(value))
        return alignof(void*);
    // Numbers align to their own size, such as 2 for a 16-bit integer, and fixed blobs to single
    // bytes. The minimum of 1 keeps align_to from dividing by zero.
    return value.type == type_blob ? 1 : std::max<std::size_t>(native_bytes(value).size(), 1);
}

void OtNativeData::align_to(std::size_t alignment)
{
    // Rounds up to the next multiple: 5 bytes at alignment 4 give (5 + 3) / 4 * 4 = 8.
    bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment);
}

bool OtNativeData::write_back()
{
    bool changed = false;
    for (const Piece& piece : pieces_)
        changed |= unpack(piece);
    return changed;
}

// What is unchanged is left alone, so that it keeps its null flag and a decimal its digits.
bool OtNativeData::unpack(const Piece& piece)
{
    OtValue& value = *piece.value;
    const std::string before = native_bytes(value);
    const char* now = &bytes_[piece.offset];

    if (piece.referent) {
        const auto* pointer = read_datum<const char*>(now);
        // The function may have replaced a string's pointer with its own, which is then read up to
        // its zero byte, or with null, which makes the string null. Replaced pointers to blobs and
        // dates are ignored, and only the copies handed out are read.
        if (value.type == type_string && pointer != read_datum<const char*>(&bytes_before_[piece.offset]))
            return OT_SET_LVALUE(context_, value, pointer ? OtValue::of_string(pointer) : OtValue::null(type_string));
        now = piece.referent->data();
    }
    // Only as many bytes as were handed out are compared and read back.
    if (std::equal(before.begin(), before.end(), now))
        return false;
    return OT_SET_LVALUE(context_, value, from_native(value.type, now, before.size()));
}

} // namespace kv
