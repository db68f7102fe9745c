/*
 * Registers the painter's dialogs by passing on to the format dialogs.
 */
#include "painters/gridform/painter.h"

#include "painters/shared/format_dialog.h"

namespace kv {

void dav_register_painter()
{
    dav_register_format_dialogs();
}

} // namespace kv
