// The module table. A module keeps its handle for the life of the process.
#include "platform/kernel/module.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/path.h"
#include "platform/kernel/symbols.h"
#include "platform/kernel/text.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <map>
#include <typeindex>

namespace kv {
namespace {

// Keeps one entry for each module key and hands out its handle, whether the module only registered
// strings and resources or was also opened with dlopen. A key leads to a handle and the handle to
// the entry, both through one shared table. Loads by plain name go through `register_module`, so
// they share the entry that a library's own code registers under that name, while external ones
// are keyed by the loader's path. `FreeLibrary` takes back one counted load and leaves the entry,
// so its strings and resources can still be found.
struct Module {
    std::string file;
    void* library = nullptr;
    int loads = 0;
    std::map<int, std::string_view> strings;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> resources;
};

struct Modules {
    HandleTable<HINSTANCE, Module> table;
    std::map<std::string, HINSTANCE> by_name;
    std::string load_error;
};

Modules& modules()
{
    // Made on first use, so a static initializer in another source file can already register a
    // module.
    static Modules all;
    return all;
}

constexpr std::string_view library_prefix = "lib";
constexpr std::string_view library_suffix = ".so";

std::string module_name(std::string_view name)
{
    std::string_view stem = path_stem(name);
    // Only a name ending in ".so" loses its prefix: "libkvodb030.so" gives "kvodb030", but
    // "library.dll" stays "library".
    if (path_extension(name) == library_suffix && stem.starts_with(library_prefix))
        stem.remove_prefix(library_prefix.size());
    return AnsiLower(stem);
}

std::string library_file_name(std::string_view name)
{
    return std::string(library_prefix) + module_name(name) + std::string(library_suffix);
}

HINSTANCE module_for(const std::string& key, std::string file)
{
    // `file` counts only for a new key; a known one keeps the path it began with.
    HINSTANCE& handle = modules().by_name[key];
    if (!handle)
        handle = modules().table.add(std::make_shared<Module>(Module{.file = std::move(file)}));
    return handle;
}

void* open_library(const std::string& native)
{
    // RTLD_NODELETE keeps the code mapped after the last dlclose, which matters because `strings`
    // holds views that may point into it.
    void* library = dlopen(native.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        modules().load_error = from_utf8(dlerror());
    return library;
}

HINSTANCE count_load(HINSTANCE handle, void* library)
{
    if (Module* module = modules().table.find(handle)) {
        // dlopen gives the same pointer for a library that is already open, so a repeated load
        // changes only the count.
        module->library = library;
        ++module->loads;
    }
    return handle;
}

// Two external libraries may share a name, so each goes by its whole path.
HINSTANCE load_by_native_name(const std::string& native)
{
    void* library = open_library(native);
    link_map* loaded = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &loaded) != 0)
        return {};
    // With the loader's path as the key, a bare name found by searching and the full path of the
    // same file give one module. The slash in it keeps it apart from the keys of `module_name`,
    // which have none.
    return count_load(module_for(loaded->l_name, path_from_native(loaded->l_name)), library);
}

} // namespace

HINSTANCE register_module(std::string_view name, std::span<const StringResource> strings)
{
    const HINSTANCE handle = module_for(module_name(name), join_path(installation_folder(), library_file_name(name)));
    if (Module* module = modules().table.find(handle)) {
        // A repeated id takes the later text, within one call or across several.
        for (const StringResource& string : strings)
            module->strings[string.id] = string.text;
    }
    return handle;
}

HINSTANCE GetModuleHandle(std::string_view name)
{
    const auto found = modules().by_name.find(module_name(name));
    return found == modules().by_name.end() ? HINSTANCE{} : found->second;
}

std::string GetModuleFileName(HINSTANCE handle)
{
    if (const Module* module = modules().table.find(handle))
        return module->file;
    std::error_code error;
    // No handle means the program itself; a handle that the table does not know gives empty text.
    return handle ? std::string() : path_from_native(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

std::string installation_folder()
{
    static const std::string folder = [] {
        // The address of a function in this file leads to the binary that holds it. The loader may
        // know that binary by a relative name, so the answer is kept and a later change of the
        // current folder cannot alter it.
        Dl_info self{};
        dladdr(reinterpret_cast<void*>(&modules), &self);
        return full_path(path_folder(path_from_native(self.dli_fname)));
    }();
    return folder;
}

HINSTANCE LoadLibrary(std::string_view name)
{
    void* library = open_library(native_path(join_path(installation_folder(), library_file_name(name))));
    // Opening may run initializers that register the module first; `register_module` then returns
    // that same handle. A failed open registers nothing.
    return library ? count_load(register_module(name), library) : HINSTANCE{};
}

HINSTANCE load_external_library(std::string_view name)
{
    if (name.empty())
        return {};
    if (!path_folder(name).empty())
        return load_by_native_name(native_path(full_path(name)));
    // For "libm.so.6" this tries "liblibm.so.so" in the installation's folder, as the extension is
    // ".6", then "libm.so.6" there, and then leaves "libm.so.6" to the loader's own search. Each
    // dlopen that fails replaces the error text, so the last one is reported.
    if (const HINSTANCE installed = LoadLibrary(name))
        return installed;
    if (const HINSTANCE installed = load_by_native_name(native_path(join_path(installation_folder(), name))))
        return installed;
    if (const HINSTANCE as_named = load_by_native_name(to_utf8(name)))
        return as_named;
    return load_by_native_name(to_utf8(library_file_name(name)));
}

std::string load_error()
{
    return modules().load_error;
}

void* GetProcAddress(HINSTANCE handle, std::string_view name)
{
    const Module* module = modules().table.find(handle);
    // A module that was registered but not loaded has no library to search.
    return module && module->library ? find_symbol_ignoring_case(module->library, name) : nullptr;
}

void FreeLibrary(HINSTANCE handle)
{
    Module* module = modules().table.find(handle);
    if (!module || module->loads == 0)
        return;
    dlclose(module->library);
    // After two loads the first call leaves `library` in place and the second clears it, so
    // `GetProcAddress` finds nothing until the next load.
    if (--module->loads == 0)
        module->library = nullptr;
}

std::string LoadString(HINSTANCE handle, int id)
{
    const Module* module = modules().table.find(handle);
    if (!module)
        return {};
    const auto found = module->strings.find(id);
    return found == module->strings.end() ? std::string() : std::string(found->second);
}

// The number 7 becomes "#7", so the name "#7" means the same resource.
ResourceId::ResourceId(int number)
    : key_('#' + std::to_string(number))
{
}

ResourceId::ResourceId(std::string_view name)
    : key_(AnsiLower(name))
{
}

// Lets a literal be passed as an id: going through string_view would take two user-defined
// conversions, and C++ applies only one implicitly.
ResourceId::ResourceId(const char* name)
    : ResourceId(std::string_view(name))
{
}

ResourceId::ResourceId(const std::string& name)
    : ResourceId(std::string_view(name))
{
}

void add_resource(HINSTANCE handle, const std::type_info& type, const ResourceId& id, std::shared_ptr<const void> data)
{
    // The same type and id again replace the earlier data, and the table gives up its share of it;
    // a pointer from `find_resource` must not be used past that point.
    if (Module* module = modules().table.find(handle))
        module->resources[{type, id.key()}] = std::move(data);
}

const void* find_resource(HINSTANCE handle, const std::type_info& type, const ResourceId& id)
{
    const Module* module = modules().table.find(handle);
    if (!module)
        return nullptr;
    const auto found = module->resources.find({type, id.key()});
    return found == module->resources.end() ? nullptr : found->second.get();
}

} // namespace kv
