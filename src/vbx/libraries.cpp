// The VBX libraries of a task, counted by file name, and the models they register. A library is
// loaded once however many user objects name it, by a full path or by its bare name; the last
// VBX_FREELIBRARY calls its VBTERMCC and unloads it.

#include "platform/kernel/module.h"
#include "shared/strings.h"
#include "vbx/vbx_host.h"

#include <algorithm>

namespace kv {
namespace {

constexpr unsigned korvane_init_version = 768;
constexpr unsigned init_version = 256;

// The host value last handed to a library's VBINITCC, which KVINITCC gets too.
int& last_host_value()
{
    static int value = 1;
    return value;
}

// Libraries are one when their names are, ignoring case, folder and extension, and the "lib" of a
// shared object's file name: "KVGAUGE.VBX" is "/opt/korvane/lib/libkvgauge.so".
std::string library_key(std::string_view file_name)
{
    std::string key = ascii_lower(VBX_STRIPFILEPATH(file_name));
    const bool is_shared_object = key.ends_with(".so");
    key = key.substr(0, key.rfind('.'));
    return is_shared_object && key.starts_with("lib") ? key.substr(3) : key;
}

std::int32_t unload_failed(VbxLibrary* library, std::int32_t result)
{
    VBX_FREELIBRARY(library);
    return result;
}

// Calls the library's entries; the models registered meanwhile go to it.
std::int32_t initialise(VbxAnchor& anchor, VbxLibrary& library)
{
    if (auto* korvane_init = find_entry<KvVbxKorvaneInit>(library.module, "KVINITCC");
        korvane_init && !korvane_init(korvane_init_version, last_host_value(), VBX_SETCONTROLREFRESHFLAG))
        return vbx::init_refused;
    auto* init = find_entry<KvVbxInit>(library.module, "VBINITCC");
    if (!init)
        return vbx::no_init_entry;
    last_host_value() = anchor.host_value;
    return init(init_version, anchor.host_value, &vbx_host_table()) ? vbx::ok : vbx::init_refused;
}

} // namespace

std::string VBX_STRIPFILEPATH(std::string_view path)
{
    path = path.substr(path.find_last_of(':') + 1);
    return std::string(path.substr(path.find_last_of("\\/") + 1));
}

VbxLibrary* VBX_FINDLIBRARY(std::string_view file_name)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return nullptr;
    const std::string key = library_key(file_name);
    for (const auto& library : anchor->libraries) {
        if (library_key(library->file_name) == key)
            return library.get();
    }
    return nullptr;
}

std::int32_t VBX_LOADLIBRARY(VbxLibrary*& out, HINSTANCE instance, std::string_view file_name)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    if (VbxLibrary* loaded = VBX_FINDLIBRARY(file_name)) {
        ++loaded->references;
        out = loaded;
        return vbx::ok;
    }
    auto record = std::make_unique<VbxLibrary>();
    record->instance = instance;
    record->file_name = VBX_STRIPFILEPATH(file_name);
    VbxLibrary* library = anchor->libraries.insert(anchor->libraries.begin(), std::move(record))->get();
    anchor->loading = library;
    library->module = load_external_library(file_name);
    if (!library->module)
        return unload_failed(library, vbx::load_failed);
    if (const std::int32_t result = initialise(*anchor, *library); result != vbx::ok)
        return unload_failed(library, result);
    out = library;
    return vbx::ok;
}

std::int32_t VBX_FREELIBRARY(VbxLibrary* library)
{
    if (!library)
        return vbx::null_library;
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    const auto held = std::ranges::find_if(anchor->libraries, [&](const auto& each) { return each.get() == library; });
    if (held == anchor->libraries.end())
        return vbx::null_library;
    if (--library->references != 0)
        return vbx::ok;
    if (library->module) {
        if (auto* term = find_entry<KvVbxTerm>(library->module, "VBTERMCC"))
            term();
        FreeLibrary(library->module);
    }
    for (const auto& control : library->controls)
        control->library = nullptr;
    if (anchor->loading == library)
        anchor->loading = nullptr;
    anchor->libraries.erase(held);
    return vbx::ok;
}

std::int32_t VBX_ENUMLIBCLASSES(const VbxLibrary* library, const std::function<void(std::string_view)>& callback)
{
    if (!library)
        return vbx::null_library;
    if (!callback)
        return vbx::null_callback;
    for (const KvVbxModel* model : library->models) {
        if (model && model->class_name)
            callback(model->class_name);
    }
    return vbx::ok;
}

const KvVbxModel* VBX_GETCLASSMODELENTRY(const VbxLibrary* library, std::string_view class_name)
{
    if (!library || library->models.empty())
        return nullptr;
    if (class_name.empty())
        return library->models.front();
    const auto found = std::ranges::find_if(library->models, [&](const KvVbxModel* model) {
        return model && model->class_name && ascii_iequals(model->class_name, class_name);
    });
    return found == library->models.end() ? nullptr : *found;
}

const KvVbxModel* VBX_GETMODELSTRUCT(const VbxControl* control)
{
    return control ? control->model : nullptr;
}

} // namespace kv
