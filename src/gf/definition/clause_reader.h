// The parsers of the clauses of Gridform source, for the compiler and for Modify's create and table commands.
//
// A parser starts after its "(" and stops before its ")". It throws GfSyntaxError at the first fault; the object
// and table parsers have then changed nothing. An expression that does not compile is no fault: the attribute gets
// the default of its kind and keeps its text.
#pragma once

#include "gf/definition/attribute_tables.h"
#include "gf/definition/instance.h"
#include "gf/definition/syntax.h"

#include <map>
#include <tuple>

namespace kv {

struct GfCompileContext {
    GfCompileContext(GfInstance& target, Tokenizer& source, bool is_whole_source)
        : instance(target)
        , tokens(source)
        , whole_source(is_whole_source)
    {
    }

    GfInstance& instance;
    Tokenizer& tokens;
    bool whole_source; // groups still carry the levels written in the source
    GfExprSymbols symbols;

    // A whole source keeps its computed columns out of the table: each object that shows one becomes a computed
    // field, and the other columns close the gaps. Both are empty when it has none.
    std::vector<int> column_numbers;          // by number in the source; 0 for a computed column
    std::map<int, GfColumn> computed_columns; // by number in the source, not yet compiled

    bool crosstab_ignore_data = false;
    bool crosstab_ignore_new = false;

    std::map<std::tuple<GfAttrKind, GfAxisKind, GfType, std::string>, GfAttrRef> shared_values;

    int column_number(int in_source) const; // 0 for a computed column or one that does not exist
    // What does not compile has its form's default; `error`, when given, tells why.
    GfAttrRef compile(std::string_view text, GfForm form, std::string* error = nullptr);
    void compile_deferred(const GfAttributes& attributes);
    GfAttrRef share(const GfAttrRef& value);

    // Reads a keyword and its "="; nothing when no word is next.
    std::optional<std::string> next_keyword();

    // Reads the value of the attribute of that keyword, which must be in the list.
    enum class Values { Compile, Defer };
    void read_attribute(const GfAttributes& attributes, std::string_view keyword, Values values = Values::Compile);
    void read_attributes(const GfAttributes& attributes, Values values = Values::Compile);
};

// Places the object in its band. Its aggregates are not registered.
GfObjectRef gf_parse_object(GfCompileContext& context, GfObjectKind kind);

GfTable gf_parse_table(GfCompileContext& context);
void gf_parse_data(GfCompileContext& context);

} // namespace kv
