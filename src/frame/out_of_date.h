// Bringing the compiled entries of the library list up to date before the application is run or built.
#pragma once

#include "frame/context.h"
#include "objmgr/compile_list.h"

#include <functional>
#include <vector>

namespace kv {

// Compiles again, into their libraries, the entries compiled before something they use changed, each after its
// ancestors; Gridforms are left out, and so is an object with changes not yet saved, whose library source is not
// what the painters hold. Their messages are dropped: gives the entries that still do not compile.
std::vector<ObCompileListEntry> sys_compile_out_of_date(SysPainterContext& context);

// Compiles once more those of the entries that `matters` keeps, so that their messages stay in the compiler's
// error list to be shown; gives whether there was any.
bool sys_compile_again_for_messages(SysPainterContext& context, const std::vector<ObCompileListEntry>& entries,
    const std::function<bool(const ObCompileListEntry&)>& matters);

} // namespace kv
