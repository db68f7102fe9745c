// The pieces of a SELECT statement as the scanners and the drivers give them: tables, select items, conditions and
// outer joins. All are plain values.
#pragma once

#include <string>
#include <vector>

namespace kv {

struct DbiFromItem {
    std::string name;
    std::string alias;
    std::string owner;
    bool holdlock = false;
};
using DbiFromList = std::vector<DbiFromItem>;

struct DbiSelectItem {
    std::string text; // a column's name, or the whole expression
    std::string table;
    std::string owner;
    std::string alias; // the table alias that qualified it, once resolved
    bool ascending = true;
    bool is_expression = false;
};
using DbiSelectList = std::vector<DbiSelectItem>;

struct DbiWhereItem {
    std::string left; // both operands keep the parentheses that group comparisons
    std::string comparison;
    std::string right;
    std::string connector; // "and", "or" or empty
    int outer_side = 0;
};
using DbiWhereList = std::vector<DbiWhereItem>;

struct DbiOuterJoin {
    std::string left;
    std::string right;
    std::string comparison;
    std::string outer; // equals the operand whose table keeps all its rows
    std::string left_table;
    std::string right_table;
    std::string left_alias;
    std::string right_alias;
};

} // namespace kv
