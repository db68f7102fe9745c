// The status help and the labels of the text-editing tools, Undo to Select All, which the painters that edit text
// show under the same ids: for each tool its status text, then the label under its picture.
#pragma once

#include "platform/kernel/module.h"

#include <span>

namespace kv {

std::span<const StringResource> edit_tool_strings();

} // namespace kv
