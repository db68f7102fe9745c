// The forms of Describe's answers, and the answers for each kind of name. A look-up throws GfSyntaxError for an
// attribute that its target does not have.
#pragma once

#include "gf/definition/attribute.h"
#include "gf/definition/instance.h"

namespace kv {

// The answer for an attribute that is not set, or does not apply.
constexpr std::string_view gf_unset_answer = "?";

std::string gf_attribute_answer(const GfAttribute& attribute);

// The answer to "attributes": the extra keywords and the record's own, sorted; then those of its groups.
std::string gf_keyword_list(const GfAttributes& attributes, std::vector<std::string> keywords);

// Nothing: the item gives no line at all.
GfText gf_describe_gridform(GfInstance& instance, std::string_view path);
std::string gf_describe_object(GfInstance& instance, GfObject& object, std::string_view path);
std::string gf_describe_column(GfInstance& instance, GfObject* object, std::string_view path, int number);

} // namespace kv
