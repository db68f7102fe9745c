// The declarations of an object's variables and external functions, edited as source text in a
// dialog, compiled against the object and stored as its declaration blocks. Other painters open
// these dialogs too.
#pragma once

#include "frame/context.h"
#include "painters/script/script_source.h"
#include "painters/script/sheet.h"
#include "typedefs/ids.h"

#include <optional>
#include <string>

namespace kv {

enum PsDeclareResult : int {
    ps_declare_stored = 1,
    ps_declare_cancelled = 2,
    ps_declare_paste_cursor = 3,
    ps_declare_paste_procedure = 4,
    ps_declare_failed = -1,
};

int PS_DECLVARIABLEDLG(SysPainterContext* context, HWND owner, PsDeclareRequest& request);
int PS_DECLEXTFUNCDLG(SysPainterContext* context, HWND owner, ObClassId& class_id);

// The sheet's Declare commands.
void ps_declare_variables(PsSheet& sheet, PsScope scope);
void ps_declare_external_functions(PsSheet& sheet, bool global);

} // namespace kv
