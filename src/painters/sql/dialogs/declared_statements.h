// The cursors and procedures that the script being painted has declared, and their declarations as the
// script compiler keeps them.
#pragma once

#include "painters/sql/dialogs/dialogs.h"
#include "typedefs/ids.h"

namespace kv {

ObContext* pdv_objects(const PdvDialogScope& scope);
CmContext* pdv_compiler(const PdvDialogScope& scope);

// The instance variables of the object of that declared type, then its shared variables and the
// application's globals of that basic type that are not listed yet; without the mark that declared names carry.
std::vector<std::string> pdv_declared_names(const PdvDialogScope& scope, ObBasicType type);

// The compiled declaration, with the number of columns it names; none when the object has not been
// compiled since it was declared.
struct PdvDeclaration {
    std::string text;
    int column_count = 0;
};
std::optional<PdvDeclaration> pdv_describe_declared(const PdvDialogScope& scope, std::string_view name);

// The profile's number of columns that a fetch offers when the declaration names none.
int pdv_fetch_columns(const PdvDialogScope& scope);

} // namespace kv
