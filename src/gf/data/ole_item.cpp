// The messages of the statuses that an embedded object's server can give.
#include "gf/data/ole_item.h"

#include "gf/definition/services.h"

#include <fmt/core.h>
#include <utility>

namespace kv {
namespace {

// Pairs each status with the sentence shown for it. A status may be left out, since the lookup
// below falls back on its number.
constexpr std::pair<OLESTATUS, std::string_view> status_texts[] = {
    {OLE_ERROR_STREAM, "(OLESTREAM) stream error."},
    {OLE_ERROR_CLASS, "Invalid class."},
    {OLE_ERROR_TEMPLATE, "Server failed to load template."},
    {OLE_ERROR_LAUNCH, "Failed to launch server."},
    {OLE_ERROR_POKE_NATIVE, "Failure of poking native data to server."},
    {OLE_ERROR_REQUEST_NATIVE, "Server failed to render native data."},
    {OLE_ERROR_REGISTRATION, "Server is not registered in regestation data base."},
};

} // namespace

// The first entry that matches ends the search. A status without an entry still reaches the user
// as a number: 250, if the table lacks it, reads "Ole error: 250".
void gf_ole_error(GfInstance& instance, OLESTATUS status)
{
    for (const auto& [known, text] : status_texts) {
        if (known == status)
            return gf_show_error_dialog(instance, text);
    }
    gf_show_error_dialog(instance, fmt::format("Ole error: {}", static_cast<int>(status)));
}

} // namespace kv
