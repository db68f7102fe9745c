// The object dialogs, as the function painter uses them: which function to open, and under which
// name and library to save one.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

struct PsFunctionChoice {
    enum class Status { chosen, cancelled, new_function, changed };
    Status status = Status::cancelled;
    std::string name;
    std::string library;
    std::optional<std::string> comment; // none keeps the entry's comment
    int function_index = -1;            // of an object function
};

PsFunctionChoice ps_choose_function_to_open(PsSheet& sheet);
// With `ask` the user names the function and its library; otherwise only the given ones are checked.
PsFunctionChoice ps_choose_function_save(PsSheet& sheet, bool ask);
void ps_show_open_error(PsSheet& sheet, std::string_view name, std::string_view library);

} // namespace kv
