// Builds the painter's model from a compiled definition: the settings of the whole, the bands, the table
// clause with its data source, groups and retained rows, and one design object per presentation object.
#pragma once

#include "painters/gridform/model.h"

namespace kv {

struct GfInstance;

DavGridformModel dav_load_definition(GfInstance& definition);

} // namespace kv
