// The paths with a number in them, which Modify and Describe read alike.
#pragma once

#include "gf/definition/attribute_tables.h"

namespace kv {

// An attribute of the Gridform: a keyword, and what follows it from a period and a digit on.
struct GfGridformPath {
    explicit GfGridformPath(std::string_view path);

    std::string_view keyword;
    std::string_view suffix;

    bool names_group_band() const { return keyword == "header" || keyword == "trailer"; }
};

// These throw GfSyntaxError for a path that leads nowhere.

// "header.2.height"
GfAttribute gf_group_band_attribute(GfDefinition& definition, const GfGridformPath& path);

// "3.column.width" or "3.header.color"; nothing for a path that does not start with a number.
std::optional<GfAttribute> gf_crosstab_cell_attribute(GfCrosstab& crosstab, std::string_view path, GfUse language);

// "crosstab.rows" and its like, of the crosstab style's own crosstab; nothing for another keyword.
std::optional<GfAttribute> gf_style_crosstab_attribute(GfDefinition& definition, std::string_view keyword);

} // namespace kv
