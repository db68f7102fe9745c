// OLE objects in table-blob columns. The window calls these only when the table has such columns.
#pragma once

#include "gf/definition/row_store.h"
#include "gf/window/paint.h"

namespace kv {

void gf_init_ole_document(GfInstance& instance); // harmless to repeat
void gf_revoke_ole_document(GfInstance& instance);

// The border is the caller's.
void gf_draw_ole_item(GfInstance& instance, GfPaint& paint, int32_t row, GfObject& object, const RECT& rect);

// Opens the cell's object in its server, making one for an empty cell. 0, or -1.
int gf_activate_ole_item(GfInstance& instance, GfObject& object, int32_t row, int verb);
void gf_save_ole_item(GfInstance& instance, LPARAM item_id); // GFM_OLE_SAVE_ITEM

// Row and column count from 1. 0; -1 for a cell that is no blob; -5 for a bad window.
int GFOLEACTIVATEITEM(HWND window, int32_t row, int column, int verb);

} // namespace kv
