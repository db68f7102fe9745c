// KVSELECT text as a tree. The reader checks the grammar and the required keys, so whoever walks the
// tree can rely on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class KvselKind : std::uint8_t { Column, Compute, Distinct, Group, Having, Join, Table, Where, Order, Union, Arg };

enum class KvselKey : std::uint8_t {
    Name,
    Alias,
    Holdlock,
    All,
    Asc,
    Type,
    Exp1,
    Exp2,
    Op,
    Logic,
    Nest,
    Left,
    Right,
    Outer1,
    Outer2
};

struct KvselClause {
    struct Setting {
        KvselKey key;
        std::string value; // a yes/no value is "yes" or "no"; a type is in lower case
    };

    KvselKind kind = KvselKind::Column;
    std::vector<Setting> settings;
    std::vector<KvselClause> statement; // of a NEST or a UNION

    bool has(KvselKey key) const;
    // Empty when the key is absent.
    std::string_view value(KvselKey key) const;
    bool is_yes(KvselKey key) const { return value(key) == "yes"; }
};

using KvselStatement = std::vector<KvselClause>;

struct KvselText {
    KvselStatement statement;
    std::vector<KvselClause> trailing; // the ORDER and UNION clauses
};

// Reads up to the first ARG clause; nothing on any error.
std::optional<KvselText> kvsel_read(std::string_view text);

// Reads a text of ARG clauses only; nothing on any error.
std::optional<std::vector<KvselClause>> kvsel_read_arguments(std::string_view text);

} // namespace kv
