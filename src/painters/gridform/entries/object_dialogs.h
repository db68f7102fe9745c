// Opening and saving a Gridform through the environment's object dialogs, and the sheet's title.
#pragma once

#include "painters/gridform/painter_context.h"

#include <optional>
#include <string>

namespace kv {

struct SysPainterContext;
struct DavSaveRequest;

enum class DavOpenChoice { cancelled = 0, open = 1, new_object = 2 };

// The object the user chose to open, or why there is none.
DavOpenChoice dav_open_dialog(DavPainterContext& context, SysPainterContext& environment, DavObjectName& chosen);

// Save and Save As: an untitled object, or Save As, asks for the name; otherwise the name is checked. On
// success the object has that name, is no longer modified, and the sheet shows it.
bool dav_save(DavPainterContext& context, SysPainterContext& environment, bool save_as);

// Sets the sheet's title from the object's name.
void dav_set_title(const DavPainterContext& context);

} // namespace kv
