// The system's classes and enumerations are written in the script language. This compiles them into
// the system type library, and lists the numbers they got as C macros.
#pragma once

#include "compiler/compiler.h"

namespace kv {

struct CmTypedefFiles {
    std::string script = "typdef.scr";
    std::string library = "./kvtyp030.dll";
    std::string type_ids = "obtypeid.h";
};

// The new group becomes the object manager's typedef group. After any message nothing is written.
bool cm_build_typedefs(CmContext& cm, const CmTypedefFiles& files);

} // namespace kv
