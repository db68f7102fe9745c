// The retrieval arguments dialog, which the SQL painter owns and this painter opens on its data source's list.
// The painters do not link against each other, so the program hands it over at start-up.
#pragma once

#include "dbi/kvselect.h"
#include "platform/types.h"

#include <functional>
#include <optional>
#include <string_view>

namespace kv {

// Nothing when cancelled; an empty list when the user confirmed no arguments.
using DavArgumentsDialog =
    std::function<std::optional<DbiArgumentList>(HWND owner, const DbiArgumentList* current, std::string_view caption)>;

void dav_register_arguments_dialog(DavArgumentsDialog dialog);

// Says so in a box, and gives nothing, when no dialog was handed over.
std::optional<DbiArgumentList> dav_arguments_dialog(
    HWND owner, const DbiArgumentList* current, std::string_view caption);

} // namespace kv
