// The registered window services.
#include "gf/data/window_services.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

// Holds the one table of function pointers through which the row code reaches the window.
// Registering copies the caller's struct and checks it at once; the getter then hands out a
// reference to that copy, so a later registration shows through references already held. Until a
// table with no null entry is in place, the getter stops the program.
GfWindowServices registered;
bool registered_whole = false; // checked once, since the rows ask for every row they fetch

bool complete(const GfWindowServices& s)
{
    // A service added to the struct is checked only once it is listed here too. A length larger
    // than the list leaves false elements at the end, which make every table count as incomplete;
    // a smaller one does not compile.
    const std::array<bool, 27> present = {
        s.notify_parent != nullptr,
        s.relayout != nullptr,
        s.layout_appended_rows != nullptr,
        s.update_view != nullptr,
        s.update_scroll_bars != nullptr,
        s.calc_visible_rows != nullptr,
        s.band_height != nullptr,
        s.invalidate_rect != nullptr,
        s.invalidate_row != nullptr,
        s.invalidate_from_row != nullptr,
        s.row_visible != nullptr,
        s.refresh_dependent_object != nullptr,
        s.destroy_all_graphs != nullptr,
        s.destroy_crosstab_windows != nullptr,
        s.build_crosstab_data != nullptr,
        s.current_column_object != nullptr,
        s.set_current_cell != nullptr,
        s.change_current_row != nullptr,
        s.accept_text != nullptr,
        s.restore_edit_text != nullptr,
        s.refill_code_list != nullptr,
        s.retrieve_ddgf_children != nullptr,
        s.parse_item_text != nullptr,
        s.set_criteria_from_text != nullptr,
        s.find_required_criteria != nullptr,
        s.criteria_dialog != nullptr,
        s.free_criteria_rows != nullptr,
    };
    return std::ranges::all_of(present, [](bool is) { return is; });
}

} // namespace

void gf_register_window_services(const GfWindowServices& services)
{
    registered = services;
    registered_whole = complete(services);
}

const GfWindowServices& gf_window_services()
{
    if (!registered_whole) {
        std::fputs("Gridform: the rows ask for the window before the window has registered itself\n", stderr);
        std::abort();
    }
    return registered;
}

} // namespace kv
