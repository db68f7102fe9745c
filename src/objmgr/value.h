// OtValue carries every script value: variables, fields, elements, arguments and results.
//
// A value owns what it holds, so copying, moving and dropping one needs no context. Numbers, dates
// and object references lie inline. Strings and blobs are shared until written, so copying them is
// O(1); arrays and structures are copied deeply. Reading a value as a type it does not hold gives a
// meaningless but harmless answer.
#pragma once

#include "decimal/decimal.h"
#include "shared/date_time.h"
#include "typedefs/ids.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kv {

class ObArrayDesc;
class ObInstance;

// Names an object or structure instance. Destroying the instance makes every reference to it stale
// at once, because its slot's generation moves on; ObInstanceTable::find tells.
struct ObInstanceRef {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    // True when it never named an instance. A stale reference is not "none".
    constexpr bool is_none() const { return generation == 0; }
    friend constexpr auto operator<=>(ObInstanceRef, ObInstanceRef) = default;
};
inline constexpr ObInstanceRef no_instance{};

// The bits of a value's flag word. They are stored in libraries.
enum OtValueFlag : std::uint16_t {
    value_low_flags = 0x001F, // a decimal's places, or the three flags below
    value_fixed_blob = 0x0001,
    value_enumerated = 0x0001,
    value_structure = 0x0002,
    value_pass_mark = 0x0060,
    value_unprepared = 0x0080,
    value_null = 0x0100,
    value_quiet = 0x0200, // an instance variable, whose changes no window hears of; a shared variable
    value_storage = 0x1C00,
    value_array = 0x2000,
    value_access = 0xC000,
};
inline constexpr int no_decimal_places = 31;

// The values of the value_storage bits.
enum OtStorage : std::uint16_t {
    storage_none = 0,
    storage_word = 0x0400,
    storage_real = 0x0800,
    storage_owned = 0x0C00,
    storage_constant = 0x1000, // in memory only a cursor or procedure: the datum is a constant offset
    storage_alias = 0x1400,    // the datum is an index into the global symbol table
    storage_instance = 0x1800,
    storage_long = 0x1C00, // for a blob, the datum is its declared length
};

// The values of the value_pass_mark bits.
enum OtPassMark : std::uint16_t {
    pass_plain = 0,
    pass_alias = 0x0020, // stands for a global variable; in a field table, redeclares an inherited field
    pass_reference = 0x0040,
    pass_readonly = 0x0060,
};

// How a computed value of a basic type is stored.
constexpr OtStorage ot_storage_of(ObTypeWord type)
{
    switch (type) {
    case type_int:
    case type_uint:
    case type_boolean:
    case type_char:
        return storage_word;
    case type_long:
    case type_ulong:
        return storage_long;
    case type_real:
        return storage_real;
    case type_void:
        return storage_none;
    default:
        return is_basic_type(type) ? storage_owned : storage_instance;
    }
}

// What a value keeps outside itself.
class OtData {
public:
    enum class Kind : std::uint8_t { Bytes, Array, Instance };

    Kind data_kind() const { return kind_; }

protected:
    explicit OtData(Kind kind)
        : kind_(kind)
    {
    }
    ~OtData() = default;

private:
    Kind kind_;
};

class OtValue {
public:
    // The void value.
    OtValue() = default;
    // A declared variable with its type's initial contents. For an array see of_array.
    OtValue(std::uint16_t flag_word, ObTypeWord type_word);

    OtValue(const OtValue& other)
        : flags(other.flags)
        , type(other.type)
        , group(other.group)
        , data_(other.data_ ? copy_data(other.data_) : nullptr)
        , inline_(other.inline_)
    {
    }
    OtValue(OtValue&& other) noexcept
        : flags(other.flags)
        , type(other.type)
        , group(other.group)
        , data_(std::exchange(other.data_, nullptr))
        , inline_(other.inline_)
    {
    }
    // These replace the whole value, type and all. A script's assignment is OT_SET_LVALUE.
    OtValue& operator=(const OtValue& other) { return *this = OtValue(other); }
    OtValue& operator=(OtValue&& other) noexcept
    {
        flags = other.flags;
        type = other.type;
        group = other.group;
        take_contents(std::move(other));
        return *this;
    }
    ~OtValue() { release(); }

    static OtValue of_int(std::int16_t number) { return of(type_int, number); }
    static OtValue of_uint(std::uint16_t number) { return of(type_uint, number); }
    static OtValue of_long(std::int32_t number) { return of(type_long, number); }
    static OtValue of_ulong(std::uint32_t number) { return of(type_ulong, number); }
    static OtValue of_real(float number) { return of(type_real, number); }
    static OtValue of_double(double number) { return of(type_double, number); }
    static OtValue of_decimal(const Decimal& number) { return of(type_decimal, number); }
    static OtValue of_boolean(bool truth) { return of(type_boolean, std::int16_t{truth}); }
    static OtValue of_char(char letter) { return of(type_char, std::int16_t{static_cast<signed char>(letter)}); }
    static OtValue of_date(const ShrDateTime& date) { return of(type_date, date); }
    static OtValue of_time(const ShrDateTime& time) { return of(type_time, time); }
    static OtValue of_datetime(const ShrDateTime& moment) { return of(type_datetime, moment); }
    // A string ends at its first zero byte.
    static OtValue of_string(std::string text);
    static OtValue of_blob(std::string bytes);
    static OtValue of_enum(ObTypeWord enumeration, std::int16_t number);
    static OtValue of_object(ObClassId class_id, ObInstanceRef instance);
    static OtValue of_structure(std::unique_ptr<ObInstance> instance);
    // Takes its flag word and type from the array's element prototype.
    static OtValue of_array(ObArrayDesc array);
    static OtValue null(ObTypeWord type);

    bool is_null() const { return flags & value_null; }
    bool is_array() const { return flags & value_array; }
    bool is_object() const { return holds_instance() && !(flags & value_structure); }
    bool is_structure() const { return holds_instance() && (flags & value_structure); }
    bool is_fixed_blob() const { return type == type_blob && (flags & value_low_flags) == value_fixed_blob; }
    OtStorage storage() const { return static_cast<OtStorage>(flags & value_storage); }
    OtPassMark pass_mark() const { return static_cast<OtPassMark>(flags & value_pass_mark); }
    int decimal_places() const { return flags & value_low_flags; }

    // A null integer or real keeps its datum.
    void set_null(bool null = true)
    {
        flags = static_cast<std::uint16_t>(null ? flags | value_null : flags & ~value_null);
    }
    void set_storage(OtStorage storage) { flags = static_cast<std::uint16_t>((flags & ~value_storage) | storage); }

    // The contents, unconverted and whether null or not. OT_GET_INT_VALUE and its family convert.
    std::int16_t as_int() const { return get<std::int16_t>(); } // also boolean, char and enumerations
    std::uint16_t as_uint() const { return get<std::uint16_t>(); }
    std::int32_t as_long() const { return get<std::int32_t>(); }
    std::uint32_t as_ulong() const { return get<std::uint32_t>(); }
    float as_real() const { return get<float>(); }
    double as_double() const { return get<double>(); }
    bool as_boolean() const { return as_int() != 0; }
    char as_char() const { return static_cast<char>(as_int()); }
    Decimal as_decimal() const { return get<Decimal>(); }
    ShrDateTime as_datetime() const { return get<ShrDateTime>(); } // also date and time
    // The characters of a string or the bytes of a blob.
    const std::string& text() const;
    // The object referred to, or the structure held.
    ObInstanceRef instance_ref() const;
    // Null unless it holds one. A structure variable holds none until it is prepared; a variable of an
    // ancestor of all structures holds the one that was assigned to it.
    ObArrayDesc* array() const;
    ObInstance* structure() const;
    // What the value keeps outside itself; null when it lies wholly inline, and copying it is copying its
    // fields. ob_array_of reads an array from it without a call.
    const OtData* held_data() const { return data_; }

    // The stored 32-bit datum of words, longs, reals, aliases, cursors and fixed-size blobs.
    std::uint32_t datum() const { return as_ulong(); }
    void set_datum(std::uint32_t datum) { put(datum); }

    // These change the contents and leave flags and type alone.
    void set_text(std::string text);
    std::string& edit_text();
    void take_contents(OtValue&& other) noexcept
    {
        // The other value may lie inside what this one holds, so that is freed last.
        inline_ = other.inline_;
        if (OtData* old = std::exchange(data_, std::exchange(other.data_, nullptr)))
            free_data(old);
    }
    void release() noexcept
    {
        if (data_)
            free_data(std::exchange(data_, nullptr));
    }

    template <typename T>
    T get() const
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Inline));
        T contents;
        std::memcpy(static_cast<void*>(&contents), &inline_, sizeof contents);
        return contents;
    }

    template <typename T>
    void put(const T& contents)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Inline));
        if constexpr (std::is_integral_v<T>)
            inline_.low = static_cast<std::uint64_t>(static_cast<std::int64_t>(contents));
        else
            std::memcpy(static_cast<void*>(&inline_), &contents, sizeof contents);
    }

    // Becomes a computed value of a basic type that lies inline.
    template <typename T>
    void become(ObTypeWord basic_type, const T& contents, bool null = false)
    {
        release();
        const int places = basic_type == type_decimal ? no_decimal_places : 0;
        flags =
            static_cast<std::uint16_t>(places | ot_storage_of(basic_type) | value_unprepared | (null ? value_null : 0));
        type = basic_type;
        put(contents);
    }

    std::uint16_t flags = 0;
    ObTypeWord type = type_void;
    // The group in which a type word of group scope is read. Set when the value is prepared; not stored.
    ObGroupIndex group = no_group;

private:
    struct Inline {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };

    template <typename T>
    static OtValue of(ObTypeWord basic_type, const T& contents)
    {
        OtValue value;
        value.become(basic_type, contents);
        return value;
    }

    bool holds_instance() const
    {
        return (flags & (value_storage | value_array)) == storage_instance && is_class_type(type);
    }
    static OtData* copy_data(OtData* data);
    static void free_data(OtData* data) noexcept;

    OtData* data_ = nullptr;
    Inline inline_;
};

} // namespace kv
