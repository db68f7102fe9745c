// The context's making and its fonts.
#include "frame/context.h"

#include "dbi/session.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "platform/kernel/mul_div.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

LOGFONT font_of(std::string_view face, int points, int weight = FW_NORMAL)
{
    LOGFONT font;
    font.lfHeight = -MulDiv(points, 96, 72);
    font.lfWeight = weight;
    font.lfFaceName = face;
    return font;
}

} // namespace

SysPainterContext::SysPainterContext()
{
    sys_init_context_fonts(*this);
}

SysPainterContext::~SysPainterContext()
{
    // The run context goes before the object manager that it runs in, and its window layer first.
    if (runtime && window_context)
        FN_UNINIT(*runtime);
    runtime.reset();
    compiler.reset();
    ob_context.reset();
}

void sys_init_context_fonts(SysPainterContext& context)
{
    context.system_font_cell = {8, 16};
    context.dialog_font = font_of("MS Sans Serif", 8);
    context.sheet_font = font_of("Arial", 8);
    context.table_fonts[static_cast<int>(SysTableFont::Data)] = font_of("Arial", 10);
    context.table_fonts[static_cast<int>(SysTableFont::Heading)] = font_of("Arial", 10, FW_BOLD);
    context.table_fonts[static_cast<int>(SysTableFont::Label)] = font_of("Arial", 10);
}

} // namespace kv
