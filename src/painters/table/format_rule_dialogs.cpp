// The display format and validation rule dialogs of a column and of the catalog.
#include "painters/table/attribute_commands.h"
#include "painters/table/messages.h"

namespace kv {
namespace {

void not_built(HWND owner, std::string_view what)
{
    pdt_database_error(owner, std::string("The ") + std::string(what) + " dialog is not available.");
}

} // namespace

int pdt_column_display_command(PdtSheet&, HWND owner, PdtColumnDef&)
{
    not_built(owner, "display format");
    return 0;
}

int pdt_column_validation_command(PdtSheet&, HWND owner, PdtColumnDef&)
{
    not_built(owner, "validation rule");
    return 0;
}

int pdt_open_display_dialog(PdtSheet&, HWND owner)
{
    not_built(owner, "display format");
    return 0;
}

int pdt_open_column_validation(PdtSheet&, HWND owner)
{
    not_built(owner, "validation rule");
    return 0;
}

} // namespace kv
