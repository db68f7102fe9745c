// The control kit for a built executable, loaded when a dialog first needs it.
#pragma once

namespace kv {

// Offers the libraries below the kit entries that load the kit on their first call. The kit then offers
// its own entries in their place and the call is passed on to it; a kit that cannot be loaded ends the
// program, as one that is missing at start would.
void offer_control_kit_when_needed();

} // namespace kv
