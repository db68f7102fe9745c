// The attributes of each record of a definition. A list points into the record it was made for.
// Keywords that are no field (band, type, a clause within a clause) are handled by the language that has them.
#pragma once

#include "gf/definition/attribute.h"

namespace kv {

// "text", "roundrectangle": the object's clause, and what Describe answers for its type.
std::string_view gf_object_kind_name(GfObjectKind kind);
std::optional<GfObjectKind> gf_object_kind_named(std::string_view name);

// A new object with nothing set.
GfObjectRef gf_make_object(GfObjectKind kind);

// An object's own attributes first, then those of its background, brush, pen, font and graph texts.
GfAttributes gf_object_attributes(GfObject& object);

// What gf_find_attribute finds in that list, without making the list.
std::optional<GfAttribute> gf_find_object_attribute(GfObject& object, std::string_view name, GfUse language);

// That list as made for a blank object of the same shape, which needs no copy; null for an object of a shape that no
// blank object has. gf_object_attribute_of moves one of its attributes onto the object.
const GfAttributes* gf_blank_object_attributes(const GfObject& object);
GfAttribute gf_object_attribute_of(GfObject& object, const GfAttribute& blank_attribute);

GfAttributes gf_cross_column_attributes(GfCrossColumn& entry);
GfAttributes gf_cross_header_attributes(GfCrossColumn& entry);

// Every attribute of an object that is held as a GfAttrRef and is set, once each, crosstab columns included.
GfAttributes gf_object_values(GfObject& object);

GfAttributes gf_column_attributes(GfColumn& column);
GfAttributes gf_band_attributes(GfBand& band, std::string_view prefix = {});

// As the table clause names them; as Modify and Describe name them, they are among the Gridform's.
GfAttributes gf_table_attributes(GfTable& table);
GfAttributes gf_gridform_attributes(GfDefinition& definition);

// That list as made for a blank definition, which needs no copy; gf_gridform_attribute_of moves one of its attributes
// onto a definition.
const GfAttributes& gf_blank_gridform_attributes();
GfAttribute gf_gridform_attribute_of(GfDefinition& definition, const GfAttribute& blank_attribute);

} // namespace kv
