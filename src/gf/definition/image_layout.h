// The blocks of a whole definition.
#pragma once

#include "gf/definition/image_values.h"
#include "gf/definition/instance.h"

namespace kv {

// These throw GfImageError for a damaged image, and for a definition that does not fit the format.

// Saves the instance into the image, or loads a new instance from it.
void gf_transfer_instance(GfImage& image, GfInstance& instance);

// The fields of one object, without its links to its band and its neighbours.
void gf_transfer_object(GfImageValues& values, const GfImageBlock& block, GfObject& object);

// What the layouts alone cannot tell: that every number which indexes something does, and that every value is
// of the kind its attribute takes.
void gf_check_loaded_definition(GfDefinition& definition, const GfImageValues& values);

} // namespace kv
