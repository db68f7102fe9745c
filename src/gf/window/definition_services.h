// What Modify and Describe ask of the window. They call these only for an instance that has one.
#pragma once

#include "gf/window/crosstab.h"
#include "gf/window/current_row.h"
#include "gf/window/editing.h"
#include "gf/window/geometry.h"
#include "gf/window/grid.h"
#include "gf/window/input.h"
#include "gf/window/label.h"
#include "gf/window/layout.h"
#include "gf/window/printing.h"
#include "gf/window/query_mode.h"
#include "gf/window/scrolling.h"

namespace kv {

// Builds what the window derives from the definition: dependency lists, tab order, editors, grid columns.
void gf_prepare_runtime(GfInstance& instance);

void gf_scroll_to_row(GfInstance& instance, int32_t row); // an index
void gf_resolve_sparse_columns(GfInstance& instance);     // also unmarks the objects it resolved before
void gf_restart_timer(GfInstance& instance); // for timer_interval, when there are time-dependent expressions

// The object is about to leave the definition. The window drops its editor, its child windows and every pointer
// to it: tab order, grid columns, selection, sparse list, clicked and dragged object.
void gf_forget_object(GfInstance& instance, GfObject& object);

} // namespace kv
