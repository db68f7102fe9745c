// The current application's string table.
#include "frame/application/application_strings.h"

#include "frame/objects/object_strings.h"
#include "platform/kernel/module.h"

namespace kv {

namespace {

using namespace pa_string;

// Each entry carries its own id, so the order here need not follow the enum. The stock names must
// stay within the ranges of pa_string: nine icons fill 4030 to 4038 and eleven pointers fill 4040
// to 4050. The texts with %s are patterns that the caller fills in. In "Select %sLibraries" no
// blank follows the %s, so an argument that is not empty has to bring its own.
constexpr StringResource strings[] = {
    {first_stock_icon + 0, "Application!"},
    {first_stock_icon + 1, "Hand!"},
    {first_stock_icon + 2, "Question!"},
    {first_stock_icon + 3, "Exclamation!"},
    {first_stock_icon + 4, "Asterisk!"},
    {first_stock_icon + 5, "None!"},
    {first_stock_icon + 6, "Rectangle!"},
    {first_stock_icon + 7, "StopSign!"},
    {first_stock_icon + 8, "Information!"},
    {first_stock_pointer + 0, "Arrow!"},
    {first_stock_pointer + 1, "IBeam!"},
    {first_stock_pointer + 2, "HourGlass!"},
    {first_stock_pointer + 3, "Cross!"},
    {first_stock_pointer + 4, "UpArrow!"},
    {first_stock_pointer + 5, "Size!"},
    {first_stock_pointer + 6, "Icon!"},
    {first_stock_pointer + 7, "SizeNWSE!"},
    {first_stock_pointer + 8, "SizeNESW!"},
    {first_stock_pointer + 9, "SizeWE!"},
    {first_stock_pointer + 10, "SizeNS!"},
    {help_search_path, "library search path, building"},
    {no_search_path_question,
        "The selected application has no library search path. The default is the library it resides in. Do you "
        "want to select a new library search path?"},
    {migrate_question, "The current 2.0 application requires migration to 3.0 format. Do you want to migrate it?"},
    {invalid_library, "Library name %s is invalid"},
    {path_must_include, "Library path must include %s"},
    {search_path_title, "Select %sLibraries"},
    {icon_title, "Select Icon"},
    {pointer_title, "Select Pointer"},
    {drag_icon_title, "Select Drag Icon"},
    {icon_name_label, "Icon &Name:"},
    {pointer_name_label, "Pointer &Name:"},
    {stock_icons_label, "&Stock Icons:"},
    {stock_pointers_label, "&Stock Pointers:"},
    {icon_files_label, "&Icon Files:"},
    {pointer_files_label, "&Pointer Files:"},
    {library_unreadable,
        "Request failed. Possible causes:\n 1 - Library %s not found\n 2 - Library can be used in READ mode only"},
    {painter_title, "Application - %s"},
    {damaged_properties, "The painter properties of application %s cannot be read: the entry %s is damaged."},
};

} // namespace

HINSTANCE pa_module()
{
    // The table is registered on the first call and the handle is kept for the rest of the run, so
    // later calls do not register it again.
    static const HINSTANCE module = register_module("kvsys030", strings);
    return module;
}

std::string pa_load_string(int id)
{
    // Asking pa_module() for the handle makes sure that the table is registered before the first
    // lookup. A pattern comes back with its %s still in it.
    return LoadString(pa_module(), id);
}

} // namespace kv
