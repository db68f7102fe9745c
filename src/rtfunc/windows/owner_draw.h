// The controls that the runtime paints itself: static texts, pictures, picture buttons and graphs.
// These routines work from the record alone, so a painter can use them without a run.
#pragma once

#include "bgraph/graph.h"
#include "platform/gdi/scoped.h"
#include "platform/user/owner_draw.h"
#include "rtfunc/windows/registry.h"
#include "shared/gui/bitmaps.h"

namespace kv {

// A picture is kept as it was loaded and stretched as it is drawn, so resizing loses nothing.
struct FnOwnerDrawState {
    Owned<HBITMAP> bitmap;
    SIZE size;
    BgrGraphPtr graph;
};

// Loads the picture, or builds the graph, into the record's `owner_draw`, in place of what it had.
void FN_OWNERINIT(RtContext& run, FnControlRecord& record);
// False when the record is of no such class, or there is nothing to draw for the action.
bool FN_OWNERDRAW(RtContext& run, FnControlRecord& record, const DRAWITEMSTRUCT& item);

// The record takes the bitmap over. With none it is left without a picture.
void fn_set_control_picture(FnControlRecord& record, Picture picture);
// Fits the window of a picture or picture button to its picture, if it has one.
void fn_size_to_picture(const FnControlRecord& record);

} // namespace kv
