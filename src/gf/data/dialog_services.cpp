// The registered dialogs.
#include "gf/data/dialog_services.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

// Holds the program's one table of dialogs, which gf_register_dialog_services replaces whole and
// gf_dialog_services hands out by reference.
GfDialogServices registered;

} // namespace

void gf_register_dialog_services(const GfDialogServices& services)
{
    registered = services;
}

const GfDialogServices& gf_dialog_services()
{
    const GfDialogServices& s = registered;
    // All five are tested whichever is wanted, so a partly filled table stops here too.
    if (!s.sort || !s.filter || !s.retrieval_arguments || !s.import_file || !s.save_rows) {
        std::fputs("Gridform: the rows ask for a dialog before the dialogs have registered themselves\n", stderr);
        std::abort();
    }
    return registered;
}

} // namespace kv
