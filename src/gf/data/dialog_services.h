// The dialogs in which the user supplies what a script left out. They stand above the window, whose control the sort
// dialog shows, and register these when the library is loaded; a call before then is a fault, and stops the
// program. Each gives nothing when it is cancelled, and throws GfEscape when the Gridform is destroyed while it is
// open.
#pragma once

#include "gf/data/requests.h"
#include "gf/definition/instance.h"

namespace kv {

struct GfDialogServices {
    GfText (*sort)(GfInstance& instance) = nullptr;   // Specify Sort Columns
    GfText (*filter)(GfInstance& instance) = nullptr; // Specify Filter
    std::optional<GfRetrievalArguments> (*retrieval_arguments)(GfInstance& instance) = nullptr;
    std::optional<GfImportRequest> (*import_file)(GfInstance& instance) = nullptr;
    std::optional<GfSaveRequest> (*save_rows)(GfInstance& instance, GfSaveRequest request) = nullptr;
};

void gf_register_dialog_services(const GfDialogServices& services);
const GfDialogServices& gf_dialog_services();

} // namespace kv
