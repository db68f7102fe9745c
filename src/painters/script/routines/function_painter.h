// The function painter: a global function, which is a library entry of its own, or a function of an
// object, opened from that object's painter. Declaration and body become function source, which is
// compiled, stored in the object manager and, for a global function, saved into its library at once.
#pragma once

#include "painters/script/sheet.h"

namespace kv {

void ps_start_function_sheet(PsSheet& sheet, const PlObjectRequest* request);
// An object function's sheet on the function of that name, as a compile error's Go To opens it; asks which
// when there is none.
void ps_start_object_function_sheet(PsSheet& sheet, std::string_view name);
bool ps_load_function(PsSheet& sheet, std::string_view library, std::string_view name);
void ps_open_function(PsSheet& sheet);
std::string ps_sheet_function_source(const PsSheet& sheet);
bool ps_compile_function(PsSheet& sheet);
bool ps_store_function(PsSheet& sheet);
bool ps_save_function(PsSheet& sheet);
bool ps_save_function_as(PsSheet& sheet, bool ask);
// With Cancel when closing; answers whether to go on.
bool ps_ask_save_function(PsSheet& sheet, bool with_cancel);
void ps_unlock_function_group(PsSheet& sheet);
void ps_fill_argument_list(PsSheet& sheet);
// The types that the declaration dialog's lists offer.
inline constexpr std::string_view ps_argument_type_names[] = {"any", "blob", "boolean", "char", "date", "datetime",
    "decimal", "double", "integer", "long", "real", "string", "time", "uint", "ulong"};
// The declaration dialog: mode 0 a new function, 1 the declaration of this one.
void ps_function_declaration(PsSheet& sheet, int mode);
void ps_create_function(PsSheet& sheet);
// Takes out of its object a new function that the sheet never stored, as the sheet turns away from it.
void ps_leave_function(PsSheet& sheet);

} // namespace kv
