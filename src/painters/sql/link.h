// What a caller hands the SQL painter, and what the painter gives back.
#pragma once

#include "painters/sql/statement.h"

namespace kv {

struct PdvPainterRecord;

// Built by the caller; the painter keeps it while its sheet lives.
struct PdvRequestBlock {
    std::string log_file;                     // where a created view is appended
    std::optional<PdvArgumentList> arguments; // a Gridform's retrieval arguments
    std::string statement;                    // KVSELECT text or SQL
    std::string title;
};

// Built by the painter when it opens another painter for a union member or a nested select.
struct PdvSubpainterRequest {
    int union_number = 0; // from 1; 0 when no union is painted
    PdvPainterRecord* opener = nullptr;
    PdvCriterion* receiver = nullptr; // the row that receives a nested select
    const PdvArgumentList* arguments = nullptr;
};

// The painter's four change words.
struct PdvChanges {
    bool statement = false;
    bool options = false;
    bool dialogs = false;
    bool closed_for_gridform = false;

    bool operator==(const PdvChanges&) const = default;
};

// What the painter sends back: the statement as text, or the graph itself for a sub-painter's opener.
struct PdvResultBlock {
    std::string log_file;
    std::optional<PdvArgumentList> arguments;
    std::string statement; // not for a view
    std::string view_name; // a view; empty when the user chose Log Only
    int widest_line = 0;   // of a created view, in pixels
    PdvChanges changes;
    std::unique_ptr<PdvStatementGraph> graph; // the statement form
};

} // namespace kv
