// What the statements of a release-1 source build up, and how it is written as clauses.
#pragma once

#include "gf/definition/syntax.h"
#include "gf/definition/table.h"

#include <map>

namespace kv {

enum class GfR1Kind { Background, Brush, Column, Font, Pen, Table };

// Assignments fill a record by attribute name. What was not assigned is zero or absent.
struct GfR1Record {
    GfR1Kind kind;
    std::map<std::string, int32_t, std::less<>> numbers;
    std::map<std::string, std::string, std::less<>> texts;

    int32_t number(std::string_view attribute) const;
    int16_t word(std::string_view attribute) const { return static_cast<int16_t>(number(attribute)); }
    GfText text(std::string_view attribute) const;
};

struct GfR1Column {
    std::string type; // as release 2 writes it; empty for a computed column
    std::string expression;
    GfText db_name; // after a prefix such as "(u)"
    bool key = false;
    bool shown = false;
    GfR1Record attributes{GfR1Kind::Column};
};

struct GfR1Converter {
    explicit GfR1Converter(std::string_view source)
        : tokens(source)
    {
    }

    Tokenizer tokens;
    std::map<std::string, GfR1Record> records;        // by label, in lower case
    std::map<std::string, size_t> column_labels;      // index in `columns`
    std::map<std::string, std::string> region_labels; // by band name
    std::string table_label, default_font, default_background;

    std::vector<GfR1Column> columns;
    std::string_view source_keyword; // "retrieve", "procedure" or empty
    std::string source_text;
    GfText update_table, sort, arguments; // the last two as release 2 writes them

    std::string bands, objects; // the clauses so far

    // Throws GfSyntaxError when the label names no record of that kind.
    const GfR1Record& record(const std::string& label, GfR1Kind kind) const;
};

// Each starts after its keyword and ends after its ";". The second returns false for another keyword.
void gf_r1_region(GfR1Converter& converter, const std::string& label);
bool gf_r1_object(GfR1Converter& converter, std::string_view keyword);

// Returns the table clause, and adds the column objects to `objects`.
std::string gf_r1_write_table(GfR1Converter& converter);

} // namespace kv
