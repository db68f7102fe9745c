// The small numbers by which compiled code names things: type words, group
// indexes and class ids. They are stored in libraries and in p-code, so their
// widths and values are fixed.
#pragma once

#include <cstdint>

namespace kv {

// An index or number that names nothing.
inline constexpr int not_found = -1;

// The position of a group in its context's group table. It stays valid while
// the context lives.
using ObGroupIndex = std::int16_t;
inline constexpr ObGroupIndex no_group = -1;

// Bits 14-15 give the scope, bits 0-13 an index within it.
using ObTypeWord = std::uint16_t;
inline constexpr ObTypeWord no_type = 0xC000;
inline constexpr int type_index_bits = 14;
inline constexpr int max_type_index = (1 << type_index_bits) - 1;

enum class ObTypeScope : std::uint8_t {
    Basic,  // the index is an ObBasicType
    System, // an entry of the system typedef group
    Group,  // an entry of the group in which the word is used
    None,
};

constexpr ObTypeScope type_scope(ObTypeWord type)
{
    return static_cast<ObTypeScope>(type >> type_index_bits);
}

constexpr int type_index(ObTypeWord type)
{
    return type & max_type_index;
}

constexpr ObTypeWord make_type_word(ObTypeScope scope, int index)
{
    return static_cast<ObTypeWord>(static_cast<int>(scope) << type_index_bits | (index & max_type_index));
}

constexpr bool is_basic_type(ObTypeWord type)
{
    return type_scope(type) == ObTypeScope::Basic;
}

constexpr bool is_system_type(ObTypeWord type)
{
    return type_scope(type) == ObTypeScope::System;
}

// A class or an enumeration, of the system or of a group.
constexpr bool is_class_type(ObTypeWord type)
{
    return is_system_type(type) || type_scope(type) == ObTypeScope::Group;
}

// The type words of the basic types.
enum ObBasicType : ObTypeWord {
    type_void,
    type_int,
    type_long,
    type_real,
    type_double,
    type_decimal,
    type_string,
    type_boolean,
    type_vartype,
    type_uint,
    type_ulong,
    type_blob,
    type_date,
    type_time,
    type_datetime,
    type_cursor,
    type_dbproc,
    type_basictype,
    type_char,
};
inline constexpr int basic_type_count = type_char + 1;

// The type words of the system classes that the runtime knows by number.
enum ObSystemClass : ObTypeWord {
    class_function = 16440,
    class_structure = 16441,
    class_transaction = 16447,
    class_application = 16451,
    class_dynamic_description_area = 16452,
    class_dynamic_staging_area = 16453,
    class_picture = 16460,
    class_static_text,
    class_window,
    class_check_box,
    class_command_button,
    class_gridform,
    class_drop_down_list_box,
    class_graph,
    class_group_box,
    class_hscroll_bar,
    class_line,
    class_list_box,
    class_mdi_client,
    class_menu,
    class_multi_line_edit,
    class_oval,
    class_radio_button,
    class_rectangle,
    class_round_rectangle,
    class_single_line_edit,
    class_user_object,
    class_vscroll_bar,
    class_edit_mask,
    class_picture_button,
    class_system_functions,
};

// A class as callers outside its group name it.
struct ObClassId {
    ObGroupIndex group = no_group;
    ObTypeWord type = no_type;

    [[nodiscard]] constexpr bool is_none() const { return type == no_type; }
    friend constexpr bool operator==(ObClassId, ObClassId) = default;
};

// Bit 15 set: an offset into a group's constant pool. Clear: into the pool of
// the open routine.
using ObConstOffset = std::uint16_t;
inline constexpr ObConstOffset group_const_bit = 0x8000;

// Every class has these two events; declared events are numbered after them,
// ancestors first.
inline constexpr int create_event = 0;
inline constexpr int destroy_event = 1;
inline constexpr int first_declared_event = 2;

} // namespace kv
