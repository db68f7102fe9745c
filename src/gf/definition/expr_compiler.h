// The expression compiler: texts into typed trees. It needs only a symbol table, so the painters can check an
// expression against a bare column list. It shows nothing and changes nothing but the `referenced` marks.
#pragma once

#include "gf/definition/expr.h"

#include <string_view>
#include <unordered_map>

namespace kv {

struct ObContext;

struct GfExprSymbol {
    GfType type = GfType::None;
    std::string name;
    int32_t length = 0;
    bool referenced = false;
};

class GfExprSymbols {
public:
    ObContext* context = nullptr; // where script functions are found; without one there are none
    int group_count = 0;

    // Columns are numbered from 1 in the order added. Of two with one name, the first is found.
    void add_column(std::string_view name, GfType type, int32_t length);
    void reserve(size_t columns);                 // room for that many in all
    int find_column(std::string_view name) const; // ignoring case; 0 when there is none
    bool has_column(int number) const { return number >= 1 && number <= column_count(); }
    int column_count() const { return static_cast<int>(columns_.size()); }
    GfExprSymbol& column(int number) { return columns_[static_cast<size_t>(number - 1)]; }
    const GfExprSymbol& column(int number) const { return columns_[static_cast<size_t>(number - 1)]; }

private:
    std::vector<GfExprSymbol> columns_;
    // Made at the first search: many symbol tables are made for a text that names no column.
    mutable std::unordered_map<std::string, int> numbers_;
    mutable bool has_numbers_ = false;
};

enum class GfTextForm {
    Expression,    // the whole text is the expression
    DefaultAndTab, // a constant, optionally followed by a tab and an expression
};

// Without a root and without an error, the text held no expression.
struct GfParsedExpr {
    std::shared_ptr<GfAttr> root; // not yet shared, so the caller may still mark it
    std::string error;
    GfType result_type = GfType::String; // String (also for a boolean), Number, DateTime or Time
    int32_t result_length = 0;
};

GfParsedExpr gf_parse_expr(GfExprSymbols& symbols, std::string_view text, GfAttrKind kind, GfTextForm form);
GfParsedExpr gf_parse_expr_list(GfExprSymbols& symbols, std::string_view text);

// What stands in for an attribute whose text does not compile. It keeps the text.
std::shared_ptr<GfAttr> gf_make_default_expr(std::string_view text, GfAttrKind kind);

// A root that reads one column; null for a type that expressions cannot hold.
GfAttrRef gf_make_column_expr(const GfExprSymbols& symbols, int column);

// Keys with optional directions. An error ends the list silently.
GfSortKeys gf_parse_sort_order(GfExprSymbols& symbols, std::string_view text);

// A sort specification in the short form ("2D name A") or the full one; nullopt when it is neither.
// A blank text gives no keys.
std::optional<GfSortKeys> gf_parse_sort_spec(GfExprSymbols& symbols, std::string_view text);

// The longest text that the value can have, as far as the compiler can tell.
int32_t gf_expr_length(const GfExprSymbols& symbols, const GfExpr& node);

} // namespace kv
