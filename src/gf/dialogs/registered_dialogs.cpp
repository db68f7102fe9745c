// The dialogs that the rows ask for. They are registered when the library is loaded, before anything can ask.
#include "gf/data/dialog_services.h"
#include "gf/dialogs/dialogs.h"

namespace kv {
namespace {

[[maybe_unused]] const bool registered = [] {
    gf_register_dialog_services({
        .sort = gf_sort_dialog,
        .filter = gf_filter_dialog,
        .retrieval_arguments = gf_prompt_retrieval_arguments,
        .import_file = gf_select_import_file,
        .save_rows = gf_run_save_rows_dialog,
    });
    return true;
}();

} // namespace
} // namespace kv
