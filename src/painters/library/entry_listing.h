// What the library painter's tree shows of a library: its entries, one for each object, with the
// comment of the object's own source entry, filtered by kind and by an Include name.
//
// A library is listed in one pass of the library manager, which gives the entries in order of their
// names; the source entries' comments are found by name in a hash table, so that listing n entries
// costs O(n).
#pragma once

#include "library/library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class PlTreeKind : int {
    open_directory = 2,
    closed_directory = 3,
    open_library = 4,
    closed_library = 5,
    application = 6,
    gridform = 7,
    function = 8,
    menu = 9,
    other_entry = 10,
    query = 11,
    structure = 12,
    user_object = 13,
    window = 14,
};

inline bool pl_is_entry_kind(PlTreeKind kind)
{
    return static_cast<int>(kind) >= static_cast<int>(PlTreeKind::application);
}

// Which kinds the tree lists, and the Include name ("*" and "?" as wildcards).
struct PlIncludeFilter {
    bool applications = true;
    bool gridforms = true;
    bool functions = true;
    bool menus = true;
    bool queries = true;
    bool structures = true;
    bool user_objects = true;
    bool windows = true;
    std::string name = "*";
};

// One listed entry. `entry` is the library entry as stored ("w_main.win", "q_x.srq"); `name`
// the object name without its suffix.
struct PlListedEntry {
    PlTreeKind kind = PlTreeKind::other_entry;
    std::string entry;
    std::string name;
    std::string shown_suffix; // "qry" for a query
    std::uint32_t size = 0;
    std::uint32_t time_stamp = 0;
    std::string comment;
};

// The library manager's pattern for an Include name, which names objects: anchored, followed by
// any suffix, with every character but the wildcards taken as itself.
std::string pl_include_pattern(std::string_view include_name);

// In the tree's order: by type letter, then by name, ignoring case. Nothing when the library does
// not open or cannot be listed, with the reason in `why`.
std::optional<std::vector<PlListedEntry>> pl_list_library(
    std::string_view library, const PlIncludeFilter& filter, LmiResult* why = nullptr);

// The kind of an entry by its suffix, or none when the tree does not list that entry ("srw",
// "pra" and the like).
std::optional<PlTreeKind> pl_entry_kind(std::string_view entry);
// The type letter of a tree kind: a, d, f, m, q, s, u, w.
char pl_kind_letter(PlTreeKind kind);
// The entries that make up an object of that kind: the compiled one (none for a query) and the source.
std::string pl_compiled_entry(std::string_view name, PlTreeKind kind);
std::string pl_source_entry_of(std::string_view name, PlTreeKind kind);

// "dd/mm/yy hh:mm:ss" of a time stamp, in local time.
std::string pl_date_text(std::uint32_t time_stamp);

} // namespace kv
