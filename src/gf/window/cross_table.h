// The cross table of a Gridform's rows: a row for each value of the row expressions, and for each value of the
// column expressions a column for each values expression.
#pragma once

#include "gf/definition/generate.h"
#include "gf/definition/instance.h"
#include "gf/definition/row_store.h"

namespace kv {

struct GfCrosstabColumn {
    std::string key;  // it has no tab
    size_t value = 0; // which values expression it shows
    std::vector<GfItem> cells;
};

struct GfCrosstabTable {
    std::vector<GfAttrRef> values;
    std::vector<std::string> row_keys;
    std::vector<GfCrosstabColumn> columns; // each has a cell for every row
    bool overflow = false;                 // there were more column values than fit

    GfType type_of(size_t value) const; // String, Number or DateTime
    bool counts_from_zero(size_t value) const;
    std::string heading(const GfCrosstabColumn& column) const; // "Sum For Boston"

    // The row key and then the columns, as the columns of a Gridform to be generated.
    std::vector<GfColumnDescription> description() const;
};

constexpr std::string_view gf_crosstab_overflow_text = "Warning: Crosstab can only hold up to 300 columns.";

// "col2" and so on.
std::string gf_crosstab_column_name(int number);

// Whether each of the three lists has an expression.
bool gf_has_crosstab_lists(const GfCrosstab& crosstab);

// The lists must be there, compiled for the columns of `source`, with their aggregates registered in it.
GfCrosstabTable gf_build_cross_table(GfInstance& source, const GfObject& object);

// The same for the crosstab of the crosstab style, whose lists are compiled for `source` first.
// Nothing when one of them does not compile.
std::optional<GfCrosstabTable> gf_compile_cross_table(GfInstance& source, const GfCrosstab& crosstab);

} // namespace kv
