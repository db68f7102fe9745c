// Writing the source of a new Gridform from a SELECT or from a list of columns, in the look that a style string
// asks for. On failure there is no text, and the message is in `error`.
#pragma once

#include "dbi/kvselect.h"
#include "gf/definition/expr.h"

namespace kv {

// `statement` is SQL, a KVSELECT text or a procedure call. When the session is marked as already described, its
// describe_list is taken as it stands, and the statement may be empty.
GfText GFSYNTAXFROMSQL(DbiSession& session, std::string_view statement, const DbiArgumentList& arguments,
    std::string_view style, std::string& error);

struct GfColumnDescription {
    std::string name;
    GfType type = GfType::String;
    int32_t length = 0; // in characters
    GfText text;        // the heading or label; in a crosstab, the column's expression
    int16_t decimals = 0;
    int32_t width = 0; // in the definition's units; 0 to derive it from the length
};

GfText GFSYNTAXFROMDESC(const std::vector<GfColumnDescription>& description, std::string_view statement,
    const DbiArgumentList& arguments, std::string_view style, std::string& error);

struct GfNameOptions {
    bool heading = false; // adds "_t"
    int row = -1;         // from 0; adds "_1" and so on when there are several rows per detail
    int rows_per_detail = 1;
    int table_count = 1;     // with more than one, the table's name comes first
    bool short_name = false; // unless this is set
};

// The name of the result column at `position` (from 1), or of an object for it: a valid identifier, in lower case.
std::string GFGENTABLENAME(const DbiColumnBlock& column, int position, const GfNameOptions& options = {});

// The statement with a harmless literal for each ":name", so that it can be described. Nothing when a name is no
// argument. `first_unused` gets the index of the first argument it never names, or -1.
GfText GFDEFAULTARGS(
    std::string_view statement, DbiSession& session, const DbiArgumentList& arguments, int* first_unused = nullptr);

} // namespace kv
