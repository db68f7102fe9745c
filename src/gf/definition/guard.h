// Getting out when a script destroys the Gridform's window meanwhile.
//
// Whatever can run a script can destroy the Gridform. The operation in progress is then abandoned by GfEscape,
// which every way into the engine catches with gf_guarded: it must never cross the platform or the interpreter.
#pragma once

#include "gf/definition/handle.h"
#include "gf/definition/instance.h"

namespace kv {

struct GfEscape {};

inline constexpr int gf_abandoned = -1;
inline constexpr int gf_bad_window = -5;

// Throws GfEscape when the instance had a window and has lost it. Call it after a box, a dialog or a pump.
void gf_escape_if_destroyed(const GfInstance& instance);

// Runs operation(GfInstance&) while holding the window's instance, and gives its result.
template <typename Operation>
auto gf_guarded(HWND window, const Operation& operation) -> decltype(operation(std::declval<GfInstance&>()))
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance)
        return gf_bad_window;
    try {
        return operation(*instance);
    } catch (const GfEscape&) {
        return gf_abandoned;
    }
}

} // namespace kv
