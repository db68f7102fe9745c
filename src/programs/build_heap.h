// The heap of a build command; see build_heap.cpp.
#pragma once

namespace kv {

// Lays out the heap for a build that holds many classes at once. Call it first, before the build allocates.
void prepare_build_heap();

} // namespace kv
