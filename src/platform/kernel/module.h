// Modules: the system's own libraries and plug-ins, and the resources that each declares.
//
// Names ignore case, folder, "lib" and extension: "KVODB030.DLL", "kvodb030" and "libkvodb030.so"
// are one module. Resources are data in the module's code, declared once:
//
//     HINSTANCE print_module()
//     {
//         static const HINSTANCE module = register_module("kvprt030", print_strings);
//         return module;
//     }
#pragma once

#include "platform/types.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace kv {

struct StringResource {
    int id;
    std::string_view text; // must outlive the program's use of it
};

// The same name always gives the same handle; strings add to those it has.
HINSTANCE register_module(std::string_view name, std::span<const StringResource> strings = {});
HINSTANCE GetModuleHandle(std::string_view name);
// With no module, the running program's file.
std::string GetModuleFileName(HINSTANCE module = {});
// The folder that holds the system's libraries.
std::string installation_folder();

// Loads libNAME.so from the installation's folder, and from nowhere else.
HINSTANCE LoadLibrary(std::string_view name);
// For libraries that a script names: a path is taken as it stands, and a bare name is looked for in
// the installation's folder and then among the system's libraries, never in the current folder.
HINSTANCE load_external_library(std::string_view name);
// Why the last load failed.
std::string load_error();
// Letter case matters only between exports that differ in nothing else.
void* GetProcAddress(HINSTANCE module, std::string_view name);
// Balances one load. The code stays mapped, as window classes and resources may still point into it.
void FreeLibrary(HINSTANCE module);

template <typename Function>
Function* find_entry(HINSTANCE module, std::string_view name)
{
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

// Empty when the module has no such string.
std::string LoadString(HINSTANCE module, int id);

// A resource goes by a number or by a name that ignores case.
class ResourceId {
public:
    ResourceId(int number);
    ResourceId(std::string_view name);
    ResourceId(const char* name);
    ResourceId(const std::string& name);

    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// Any type can be a resource: a picture, a menu, a dialog. Each type has its own ids.
void add_resource(HINSTANCE module, const std::type_info& type, const ResourceId& id, std::shared_ptr<const void> data);
const void* find_resource(HINSTANCE module, const std::type_info& type, const ResourceId& id);

template <typename T>
void add_resource(HINSTANCE module, const ResourceId& id, T resource)
{
    add_resource(module, typeid(T), id, std::make_shared<const T>(std::move(resource)));
}

template <typename T>
const T* FindResource(HINSTANCE module, const ResourceId& id)
{
    return static_cast<const T*>(find_resource(module, typeid(T), id));
}

} // namespace kv
