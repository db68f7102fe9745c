// The records that instructions name in a constant pool. The compiler writes them and the
// interpreter reads them, both through these definitions.
//
// Each is a row of 16-bit little-endian words, so its bytes in memory are its stored form.
#pragma once

#include "typedefs/ids.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kv {

static_assert(std::endian::native == std::endian::little);

// In a record: no such constant, block or variable.
inline constexpr std::uint16_t absent_word = 0xFFFF;

// SM_PUSH_CONST_REF, for the SM_DOT that follows.
struct OtFieldConst {
    std::uint16_t field = 0;
    ObConstOffset name = absent_word; // absent for a field of a system class
};

// SM_GLOBFUNCCALL, SM_DLLFUNCCALL and SM_DOTFUNCCALL.
struct OtCallConst {
    std::uint16_t function = 0;
    ObTypeWord class_word = no_type; // no_type: the class of the object at run time
    ObConstOffset name = absent_word;
};

// SM_EVENTCALL.
struct OtEventConst {
    std::uint16_t event = absent_word;
    ObTypeWord class_word = no_type;
    ObConstOffset name = absent_word;
};

// SM_ARRAYLIST.
struct OtArrayListConst {
    std::uint16_t element_flags = 0;
    ObTypeWord element_type = type_void;
};

// The head of an expression block; the code follows it.
struct OtBlockHead {
    std::uint16_t code_length = 0;
    std::uint16_t unused = 0;
};

enum class OtFetchDirection : std::uint16_t { None, Next, First, Prior, Last };

// Where the hidden variable of a cursor or procedure lives.
enum class OtSqlScope : std::uint16_t { Variable, OwnField, ParentField, PrimaryField };
// In the number of a variable of that scope: it is the group's, not the routine's.
inline constexpr std::uint16_t group_variable_bit = 0x8000;

// An embedded SQL statement, or the declaration of a cursor or procedure.
struct OtSqlStatement {
    std::uint16_t is_declaration = 0;
    ObConstOffset host_vars = absent_word;  // host_var_count OtSqlVarRef records
    ObConstOffset into_vars = absent_word;  // into_count OtSqlVarRef records
    ObConstOffset inner = absent_word;      // the statement of a SELECT or SELECTBLOB
    ObConstOffset descriptor = absent_word; // block
    ObConstOffset name = absent_word;       // of the cursor or procedure; or the block of a dynamic statement's text
    ObConstOffset positions = absent_word;  // host_var_count OtSqlPlaceholder records
    ObConstOffset staging = absent_word;    // block
    ObConstOffset text = absent_word;
    ObConstOffset transaction = absent_word; // block
    std::uint16_t cursor_variable = absent_word;
    OtFetchDirection direction = OtFetchDirection::None;
    std::uint16_t host_var_count = 0;
    std::uint16_t into_count = 0;
};
static_assert(sizeof(OtSqlStatement) == 28);

struct OtSqlVarRef {
    ObConstOffset variable = absent_word;  // block
    ObConstOffset indicator = absent_word; // block
    std::uint16_t unused[2] = {};
};

// The bytes of a statement's text that a host variable's value replaces.
struct OtSqlPlaceholder {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
};

template <typename Record>
std::string_view ot_record_bytes(const Record& record)
{
    static_assert(std::has_unique_object_representations_v<Record>);
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

// Record `index` of the row that `bytes` begins with; nothing when the bytes end before it does.
template <typename Record>
std::optional<Record> ot_read_record(std::string_view bytes, std::size_t index = 0)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    if (bytes.size() / sizeof(Record) <= index)
        return std::nullopt;
    Record record;
    std::memcpy(static_cast<void*>(&record), bytes.data() + index * sizeof record, sizeof record);
    return record;
}

} // namespace kv
