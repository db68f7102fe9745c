// An attribute of the definition language: a keyword, the form of its value and the field that holds it.
//
// The lists of attribute_tables.h are made of these, bound to one record at a time. The same list serves the
// compiler, Modify, Describe, the source writer and everyone who wants to visit every expression of an object.
#pragma once

#include "gf/definition/definition.h"
#include "gf/definition/expr_compiler.h"

#include <span>
#include <variant>

namespace kv {

class Tokenizer;

enum class GfForm : uint8_t {
    // Held as a GfAttrRef. The first six are a constant, optionally followed by a tab and an expression.
    Number,
    Horizontal,
    Vertical,
    String,
    Format,
    Pointer,
    Real,     // in source an expression, in Modify as the six above
    Message,  // likewise, and a string
    Rule,     // a boolean expression
    Computed, // an expression of any type
    List,     // of expressions

    // Held as a plain field.
    Text,
    Name, // a word, or a text
    Character,
    Integer,
    Switch, // an integer, of which only zero or not is kept
    Flag,
    Case,
    Shape,
};

// Which languages know an attribute.
enum GfUse : uint8_t { gf_in_source = 1, gf_in_modify = 2, gf_in_describe = 4, gf_everywhere = 7 };

// What a window must do after Modify has set one of the Gridform's own attributes.
enum class GfEffect : uint8_t {
    None,
    Redraw,
    Pointer,
    GridLines,
    Sparse,
    RelayoutNow,
    RelayoutAtEnd,
    LabelLayout,
    PrintMetrics,
    PageLayout,
    Rulers,
    PreviewZoom,
    Zoom,
    FontBias,
    Timer,
    AsNeeded,
};

using GfSlot = std::variant<GfAttrRef*, GfText*, char*, bool*, int16_t*, int32_t*, GfCase*, GfObjectKind*, GfUnits*,
    GfStyle*, GfGridLines*, GfUpdateWhere*>;

struct GfAttribute {
    std::string_view keyword; // lower case, without the prefix
    GfForm form;
    GfSlot slot;

    std::string_view prefix;
    unsigned uses = gf_everywhere;
    bool is_required = false; // in source
    int32_t minimum = std::numeric_limits<int32_t>::min();
    int32_t maximum = std::numeric_limits<int32_t>::max();
    unsigned range_uses = gf_everywhere;
    GfEffect effect = GfEffect::None;
    std::optional<GfEditKind> edit_kind; // the edit style it belongs to
    bool is_escaped = false;             // in Describe's answer
    std::string_view unset_answer = "?";

    GfAttribute only(unsigned languages) const { return with(&GfAttribute::uses, languages); }
    GfAttribute required() const { return with(&GfAttribute::is_required, true); }
    GfAttribute then(GfEffect consequence) const { return with(&GfAttribute::effect, consequence); }
    GfAttribute escaped() const { return with(&GfAttribute::is_escaped, true); }
    GfAttribute when_unset(std::string_view answer) const { return with(&GfAttribute::unset_answer, answer); }
    GfAttribute range(int32_t low, int32_t high, unsigned languages = gf_everywhere) const;

    std::string name() const { return std::string(prefix).append(keyword); }
    bool holds(const void* field) const;

    // Null for the plain forms, and for the others in turn. Asked for every attribute a list is walked for.
    GfAttrRef* value() const
    {
        GfAttrRef* const* field = std::get_if<GfAttrRef*>(&slot);
        return field ? *field : nullptr;
    }
    GfText* text() const
    {
        GfText* const* field = std::get_if<GfText*>(&slot);
        return field ? *field : nullptr;
    }

    // For the forms from Character on.
    int32_t integer() const;
    void set_integer(int32_t number) const;

private:
    template <typename T>
    GfAttribute with(T GfAttribute::* property, std::type_identity_t<T> setting) const
    {
        GfAttribute copy = *this;
        copy.*property = setting;
        return copy;
    }
};

using GfAttributes = std::vector<GfAttribute>;

// A list made for the record at `from`, for the record of the same type at `to`: each field keeps its place within
// the record. Every field of the list must lie in the record's `size` bytes.
GfAttributes gf_rebased_attributes(const GfAttributes& list, const void* from, void* to, size_t size);
GfAttribute gf_rebased_attribute(const GfAttribute& attribute, const void* from, void* to, size_t size);

// `name` is in lower case. Null when that language has no such attribute in the list.
const GfAttribute* gf_find_attribute(std::span<const GfAttribute> attributes, std::string_view name, GfUse language);
bool gf_attribute_is_named(const GfAttribute& attribute, std::string_view name, GfUse language);

// Compiles the text of an attribute held as a GfAttrRef. Null when it does not compile; then `error`, when given,
// holds the expression compiler's complaint, which is empty for a text that holds no expression.
GfAttrRef gf_compile_attribute(
    GfExprSymbols& symbols, std::string_view text, GfForm form, GfUse language, std::string* error = nullptr);

// What such an attribute holds when its text does not compile, or until it is compiled.
GfAttrRef gf_default_attribute(std::string_view text, GfForm form);

// Where the expression starts in the text of such an attribute; the text's size when it has none.
size_t gf_expression_start(std::string_view text, GfForm form);

// Reads and stores the value of a plain attribute. Throws GfSyntaxError, with nothing stored, for a bad one.
void gf_read_plain_attribute(Tokenizer& tokens, const GfAttribute& attribute, GfUse language);

// A plain attribute from Integer on as it is written: "12", "yes", "upper", "oval".
std::string gf_plain_attribute_text(const GfAttribute& attribute);

// A format for values of that type; the same one when it already is.
GfAttrRef gf_typed_format(const GfAttrRef& format, GfType type);

// Gives the formats of a column object or computed field the type of the values it shows.
void gf_type_formats(const GfTable& table, GfObject& object);

} // namespace kv
