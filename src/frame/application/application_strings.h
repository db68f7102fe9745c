// The texts of the current application's dialogs and questions, by their ids in the frame's module.
#pragma once

#include "platform/types.h"

#include <string>

namespace kv {

namespace pa_string {
enum : int {
    first_stock_icon = 4030, // "Application!" to "Information!"
    last_stock_icon = 4038,
    first_stock_pointer = 4040, // "Arrow!" to "SizeNS!"
    last_stock_pointer = 4050,
    help_search_path = 4109,
    no_search_path_question = 7400,
    migrate_question,
    invalid_library,
    path_must_include,
    search_path_title,
    icon_title,
    pointer_title,
    drag_icon_title,
    icon_name_label,
    pointer_name_label,
    stock_icons_label,
    stock_pointers_label,
    icon_files_label,
    pointer_files_label,
    damaged_properties,
    library_unreadable,
    painter_title,
};
} // namespace pa_string

HINSTANCE pa_module();
std::string pa_load_string(int id);

} // namespace kv
