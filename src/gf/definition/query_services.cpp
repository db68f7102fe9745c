// The registered query mode services.
#include "gf/definition/query_services.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

GfQueryServices registered;

} // namespace

void gf_register_query_services(const GfQueryServices& services)
{
    registered = services;
}

const GfQueryServices& gf_query_services()
{
    // All three functions must be set: a registration that leaves one empty counts as none, even
    // when the caller needs only one of the others.
    if (!registered.toggle_query_mode || !registered.apply_query_where || !registered.apply_query_order) {
        std::fputs("Gridform: query mode is asked for before the window has registered it\n", stderr);
        std::abort();
    }
    return registered;
}

} // namespace kv
