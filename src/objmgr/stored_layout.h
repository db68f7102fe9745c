// The sizes and flag bits of a stored group, which its writer and its reader share.
// docs/reference/objects.md shows the layout.
#pragma once

#include <cstdint>

namespace kv::stored {

// The group's flag word.
inline constexpr int link_state_mask = 0x0003;
inline constexpr int linked = 0x0001;
inline constexpr int compile_state_shift = 2;
inline constexpr int compile_state_mask = 0x001C;
// The oldest form whose global symbols can still be read.
inline constexpr std::uint32_t first_version_with_symbols = 0x00010000;

// A global symbol's flag word.
inline constexpr int symbol_kind_mask = 0x0007;
inline constexpr int symbol_declared = 0x0008;
inline constexpr int symbol_resolved = 0x0020;
inline constexpr int symbol_level_shift = 7;
inline constexpr int symbol_level_mask = 0x0007;
inline constexpr int symbol_is_ancestor = 0x0400;
inline constexpr int symbol_instantiated = 0x0800;

// A named table: three growth hints, which this release writes but has no use for, the names and the entries.
struct TableSteps {
    std::uint16_t lookup_step;
    std::uint16_t name_pool_step;
    std::uint16_t bucket_count;
};
inline constexpr TableSteps group_variable_steps{16, 50, 8};
inline constexpr TableSteps local_steps{16, 100, 8};
inline constexpr TableSteps type_name_steps{10, 120, 17};
inline constexpr TableSteps enum_value_steps{20, 240, 17};
inline constexpr TableSteps member_steps{16, 50, 11};
inline constexpr int entry_size = 10;
inline constexpr int entry_in_use = 0x0080;
inline constexpr int entry_names_member = 0x1480; // a type or a routine
inline constexpr int entry_is_reference = 0x0020;
inline constexpr int routine_kind_shift = 14;

// A type entry's flag byte.
inline constexpr int type_in_use = 0x01;
inline constexpr int type_kind_shift = 1;
inline constexpr int type_kind_mask = 0x07;
inline constexpr int has_type_prototypes = 0x10;
inline constexpr int has_instance_variables = 0x20;
inline constexpr int has_forward_prototypes = 0x40;
inline constexpr int has_definition = 0x80;

// A function's flag word and an argument's.
inline constexpr int argument_count_mask = 0x00FF;
inline constexpr int function_kind_shift = 10;
inline constexpr int function_access_shift = 12;
inline constexpr int function_place_shift = 14;
inline constexpr int two_bits = 0x0003;
inline constexpr int pass_mode_mask = 0x0007;
inline constexpr int argument_is_array = 0x0008;

inline constexpr int script_map_record_size = 4;
inline constexpr std::uint16_t absent = 0xFFFF;

} // namespace kv::stored
