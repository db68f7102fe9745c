// The dialogs in which the user supplies what a script left out. Each gives nothing when it is cancelled, and throws
// GfEscape when the Gridform is destroyed while it is open.
#pragma once

#include "gf/data/requests.h"
#include "gf/definition/instance.h"

namespace kv {

class DialogHandler;
struct DialogTemplate;

GfText gf_sort_dialog(GfInstance& instance);
GfText gf_filter_dialog(GfInstance& instance);
std::optional<GfRetrievalArguments> gf_prompt_retrieval_arguments(GfInstance& instance);
std::optional<GfImportRequest> gf_select_import_file(GfInstance& instance);

std::optional<GfSaveRequest> gf_run_save_rows_dialog(GfInstance& instance, GfSaveRequest request);

// Runs a dialog over the Gridform's top-level window, under the hourglass. True after OK.
bool gf_run_dialog(GfInstance& instance, DialogHandler& handler, const DialogTemplate& dialog);

} // namespace kv
