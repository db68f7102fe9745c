// The sources of the dialogs' Gridforms, which the build embeds from dialog_gridforms/. Their measures are pixels.
#include "gf/definition/dialog_library.h"

#include "shared/strings.h"

namespace kv {

namespace {

// Looks up embedded Gridform sources by name, ignoring case, and compiles them on request. Loading
// returns the handle of the first match, while the error lookup compiles only to collect the
// message.
struct DialogGridform {
    std::string_view name;
    std::string_view source;
};

constexpr DialogGridform entries[] = {
#include "gf/definition/dialog_gridforms.inc"
};

} // namespace

GfHandle gf_load_dialog_gridform(std::string_view name)
{
    for (const DialogGridform& entry : entries) {
        if (ascii_iequals(entry.name, name))
            return GFCOMPILE(entry.source, nullptr);
    }
    return nullptr;
}

// An unknown name gives an empty text too, just like one that compiles, so names to check should
// come from gf_dialog_gridform_names.
std::string gf_dialog_gridform_error(std::string_view name)
{
    std::string error;
    for (const DialogGridform& entry : entries) {
        if (ascii_iequals(entry.name, name) && !GFCOMPILE(entry.source, &error))
            return error;
    }
    return error;
}

// The views point into the static table and stay valid after the call.
std::vector<std::string_view> gf_dialog_gridform_names()
{
    std::vector<std::string_view> names;
    for (const DialogGridform& entry : entries)
        names.push_back(entry.name);
    return names;
}

} // namespace kv
