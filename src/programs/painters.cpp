// The painters that korvane links, registered in the order of the painter bar.
#include "programs/painters.h"

#include "painters/application/application_painter.h"
#include "painters/gridform/objects/compute_dialog.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/gridform/source/arguments_dialog.h"
#include "painters/kit/kit.h"
#include "painters/library/sheet/painter.h"
#include "painters/menu/menu_painter.h"
#include "painters/preview/preview.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/dialogs/format_dialog.h"
#include "painters/shared/edit_styles/surface_edit_mask.h"
#include "painters/shared/profiles/connection.h"
#include "painters/sql/dialogs/dialogs.h"
#include "painters/sql/sheet/painter.h"
#include "painters/structure/structure_painter.h"
#include "painters/surface/sheet/painter.h"
#include "painters/table/sheet/workspace.h"
#include "painters/userobject/userobject_painter.h"
#include "painters/window/reports/reports.h"
#include "painters/window/window_painter.h"

#include "frame/registry.h"

namespace kv {

void register_painters()
{
    kvc_init_library();
    kvws_register_painter();
    pw_register_painter();
    pw_register_reports();
    pa_register_painter();
    pm_register_painter();
    ps_register_painter();
    pgft_register_painter();
    dav_register_painter();
    dav_register_surface_edit_mask();
    pl_register_painter();
    pst_register_painter();
    pu_register_painter();
    pdt_register_painter();
    pdv_register_painter();
    // The Gridform painter's data sources take their retrieval arguments in the SQL painter's dialog.
    dav_register_arguments_dialog([](HWND owner, const DbiArgumentList* current, std::string_view caption) {
        return pdv_args_dialog(owner, current, {.caption = std::string(caption)});
    });
    // Embedded SQL compiles against the painters' connection, signed on for it when none is open.
    sys_register_compile_signon({.sign_on = pdx_quiet_signon, .sign_off = PDX_SIGNOFF});
    // The graph dialogs of every painter offer the catalog's display formats.
    dav_register_format_dialogs();
    // The buttons that the user makes on the painter bar: an aggregate function, a typed display format.
    sys_register_text_picker("PGFTOOLFUNCTIONDLG",
        [](HWND owner, SysPainterContext& context) { return PGFTOOLFUNCTIONDLG(owner, &context); });
    sys_register_text_picker("SHFORMATDLG", [](HWND owner, SysPainterContext& context) {
        return SHFORMATDLG(owner, &context, "Painter Bar", {}, std::nullopt);
    });
}

} // namespace kv
