/*
 * Holds the one pointer through which the window layer reaches the toolbars; it must be set before
 * the first request, which otherwise aborts the process.
 */
#include "rtfunc/windows/toolbar_services.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

constinit FnToolbarServices* registered = nullptr;

} // namespace

void fn_register_toolbar_services(FnToolbarServices& services)
{
    registered = &services;
}

FnToolbarServices& fn_toolbar_services()
{
    if (!registered) {
        std::fputs("The toolbars of the window layer are not registered.\n", stderr);
        std::abort();
    }
    return *registered;
}

} // namespace kv
