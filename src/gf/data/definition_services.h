// What Modify and Describe ask of the data side. They call these only for an instance that has a window or rows.
#pragma once

#include "gf/data/operations.h"
#include "gf/expr/item_text.h"

namespace kv {

// An object came, changed or is about to go; see dependencies.h.
void gf_register_object_dependencies(GfInstance& instance, GfObject& object);
void gf_unregister_object_dependencies(GfInstance& instance, GfObject& object);

// The aggregate lists have grown or were replaced.
void gf_refresh_after_modify(GfInstance& instance);

} // namespace kv
