/*
 * Sleeps until a descriptor is ready or time runs out.
 */
#include "platform/display/offscreen_display.h"

namespace kv {

bool OffscreenDisplay::wait(std::optional<int> milliseconds, std::span<const int> descriptors)
{
    // With neither, the poll would block for ever.
    if (!milliseconds && descriptors.empty())
        return false;
    readable_descriptors(descriptors, milliseconds);
    return true;
}

} // namespace kv
