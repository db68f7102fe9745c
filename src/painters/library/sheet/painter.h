// The library painter's start-up: registers PL_CREATE and its painter bar button with the frame.
#pragma once

namespace kv {

void pl_register_painter();

} // namespace kv
