// The parts of OtValue that deal with data kept outside the value.
#include "objmgr/value.h"

#include "objmgr/array.h"
#include "objmgr/instance.h"

namespace kv {
namespace {

// A counted buffer that copies of one string or blob value point at together; the value that
// brings the count to zero deletes it. The count is a plain int, so values sharing a buffer must
// not be copied or dropped on two threads at once.
struct SharedBytes final : OtData {
    explicit SharedBytes(std::string text)
        : OtData(Kind::Bytes)
        , bytes(std::move(text))
    {
    }

    int owners = 1;
    std::string bytes;
};

// Null stands both for no data and for data of another kind, so callers may ask for the kind they
// want without testing the value's type first.
template <typename T>
T* data_as(OtData* data, OtData::Kind kind)
{
    return data && data->data_kind() == kind ? static_cast<T*>(data) : nullptr;
}

std::uint16_t flag_word(int bits)
{
    return static_cast<std::uint16_t>(bits | value_unprepared);
}

} // namespace

OtValue::OtValue(std::uint16_t flag_word, ObTypeWord type_word)
    : flags(flag_word)
    , type(type_word)
{
    // With any other storage, such as an alias, the inline bytes are left alone, because a datum
    // belongs there.
    const bool is_moment = type == type_date || type == type_time || type == type_datetime;
    if (is_moment && storage() == storage_owned)
        put(ShrDateTime{});
}

OtValue OtValue::of_string(std::string text)
{
    if (const auto end = text.find('\0'); end != std::string::npos)
        text.resize(end);
    OtValue value(flag_word(storage_owned), type_string);
    value.set_text(std::move(text));
    return value;
}

OtValue OtValue::of_blob(std::string bytes)
{
    OtValue value(flag_word(storage_owned), type_blob);
    // No cut at a zero byte here, as a blob's zeros are data.
    value.set_text(std::move(bytes));
    return value;
}

OtValue OtValue::of_enum(ObTypeWord enumeration, std::int16_t number)
{
    OtValue value(flag_word(storage_word), enumeration);
    value.put(number);
    return value;
}

OtValue OtValue::of_object(ObClassId class_id, ObInstanceRef instance)
{
    OtValue value(flag_word(storage_instance), class_id.type);
    value.group = class_id.group;
    value.put(instance);
    return value;
}

OtValue OtValue::of_structure(std::unique_ptr<ObInstance> instance)
{
    // The instance must not be null, since its class is read first. From release() on the value
    // owns it, and free_data deletes it.
    OtValue value = of_object(instance->class_id, no_instance);
    value.flags |= value_structure;
    value.data_ = instance.release();
    return value;
}

OtValue OtValue::of_array(ObArrayDesc array)
{
    // The prototype must be read before the descriptor is moved into the heap copy below. Its
    // storage bits describe an element, so they are replaced for the array as a whole.
    OtValue value(array.prototype().flags | value_array, array.prototype().type);
    value.set_storage(storage_instance);
    value.group = array.prototype().group;
    value.data_ = new ObArrayDesc(std::move(array));
    return value;
}

OtValue OtValue::null(ObTypeWord type)
{
    OtValue value(flag_word(ot_storage_of(type)), type);
    // flag_word leaves the low five bits zero, so the OR yields exactly 31.
    if (type == type_decimal)
        value.flags |= no_decimal_places;
    value.set_null();
    return value;
}

const std::string& OtValue::text() const
{
    static const std::string empty;
    // set_text keeps no buffer for an empty text, so a missing one reads as empty.
    const auto* shared = data_as<SharedBytes>(data_, OtData::Kind::Bytes);
    return shared ? shared->bytes : empty;
}

ObInstanceRef OtValue::instance_ref() const
{
    if (const ObInstance* held = structure())
        return held->ref();
    return is_object() ? get<ObInstanceRef>() : no_instance;
}

ObArrayDesc* OtValue::array() const
{
    return ob_array_of(*this);
}

ObInstance* OtValue::structure() const
{
    return data_as<ObInstance>(data_, OtData::Kind::Instance);
}

void OtValue::set_text(std::string text)
{
    // The text came by value, so it survives this release even if it was copied from this same
    // value.
    release();
    if (!text.empty())
        data_ = new SharedBytes(std::move(text));
}

std::string& OtValue::edit_text()
{
    auto* shared = data_as<SharedBytes>(data_, OtData::Kind::Bytes);
    // Copy on write: with two owners, the text goes into a new buffer with one owner, and release
    // then lowers the old count to 1. The copy must come before the release. The returned
    // reference must not be used after the value is copied, or the edit would show in both.
    if (!shared || shared->owners > 1) {
        shared = new SharedBytes(text());
        release();
        data_ = shared;
    }
    return shared->bytes;
}

OtData* OtValue::copy_data(OtData* data)
{
    switch (data->data_kind()) {
    case OtData::Kind::Bytes:
        ++static_cast<SharedBytes*>(data)->owners;
        return data;
    case OtData::Kind::Array:
        return new ObArrayDesc(*static_cast<ObArrayDesc*>(data));
    case OtData::Kind::Instance:
        return new ObInstance(*static_cast<ObInstance*>(data));
    }
    return nullptr;
}

void OtValue::free_data(OtData* data) noexcept
{
    // OtData's destructor is protected and not virtual, so each kind must be deleted as its own
    // type. A kind added to the enumeration needs a case here and in copy_data.
    switch (data->data_kind()) {
    case OtData::Kind::Bytes:
        if (auto* shared = static_cast<SharedBytes*>(data); --shared->owners == 0)
            delete shared;
        break;
    case OtData::Kind::Array:
        delete static_cast<ObArrayDesc*>(data);
        break;
    case OtData::Kind::Instance:
        delete static_cast<ObInstance*>(data);
        break;
    }
}

} // namespace kv
