// The registered view services.
#include "gf/expr/view_services.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

// Holds the one table of window callbacks for the whole program. Registering copies the table
// whole and replaces what was there; each read first checks that every callback is set, and
// otherwise prints a message and aborts.
GfViewServices registered;

bool complete(const GfViewServices& services)
{
    // A callback added to GfViewServices must be added here too, or its absence shows only when it
    // is called.
    return services.units_to_pixels_x && services.units_to_pixels_y && services.has_pages && services.row_page
        && services.shown_sheet && services.last_sheet && services.code_table_display && services.dropdown_display
        && services.editor_text && services.describe;
}

} // namespace

void gf_register_view_services(const GfViewServices& services)
{
    registered = services;
}

const GfViewServices& gf_view_services()
{
    if (!complete(registered)) {
        std::fputs("Gridform: an expression asks for the window before the window has registered itself\n", stderr);
        std::abort();
    }
    return registered;
}

} // namespace kv
