// The painters that the environment offers. Each registers itself with the frame, which knows none of them.
#pragma once

namespace kv {

// Registers every painter, and the services that one painter lends another, once per process.
void register_painters();

} // namespace kv
