/*
 * Keeps one process-wide pointer to the interpreter, which registration sets and a request checks
 * for null before dereferencing it.
 */
#include "objmgr/interpreter_services.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

// Constant-initialized, so a registration made during another file's static initialization is not
// overwritten later.
constinit ObInterpreterServices* registered = nullptr;

} // namespace

void ob_register_interpreter(ObInterpreterServices& interpreter)
{
    registered = &interpreter;
}

ObInterpreterServices& ob_interpreter()
{
    if (!registered) {
        std::fputs("The interpreter is not registered with the object manager.\n", stderr);
        std::abort();
    }
    return *registered;
}

} // namespace kv
