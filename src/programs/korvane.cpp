// The korvane program. It links the painters' libraries and has each register itself with the
// environment's frame, which knows none of them.
#include "painters/application/application_painter.h"
#include "painters/gridform/arguments_dialog.h"
#include "painters/gridform/painter.h"
#include "painters/kit/kit.h"
#include "painters/library/painter.h"
#include "painters/menu/menu_painter.h"
#include "painters/preview/preview.h"
#include "painters/script/painter.h"
#include "painters/shared/surface_edit_mask.h"
#include "painters/sql/dialogs/dialogs.h"
#include "painters/sql/sheet/painter.h"
#include "painters/structure/structure_painter.h"
#include "painters/surface/painter.h"
#include "painters/table/workspace.h"
#include "painters/userobject/userobject_painter.h"
#include "painters/window/reports/reports.h"
#include "painters/window/window_painter.h"
#include "programs/commands.h"

#include <vector>

int main(int argc, char** argv)
{
    kv::kvc_init_library();
    kv::kvws_register_painter();
    kv::pw_register_painter();
    kv::pw_register_reports();
    kv::pa_register_painter();
    kv::pm_register_painter();
    kv::ps_register_painter();
    kv::pgft_register_painter();
    kv::dav_register_painter();
    kv::dav_register_surface_edit_mask();
    kv::pl_register_painter();
    kv::pst_register_painter();
    kv::pu_register_painter();
    kv::pdt_register_painter();
    kv::pdv_register_painter();
    // The Gridform painter's data sources take their retrieval arguments in the SQL painter's dialog.
    kv::dav_register_arguments_dialog([](kv::HWND owner, const kv::DbiArgumentList* current, std::string_view caption) {
        return kv::pdv_args_dialog(owner, current, {.caption = std::string(caption)});
    });
    return kv::run_korvane(std::vector<std::string>(argv + 1, argv + argc));
}
