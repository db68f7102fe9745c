/*
 * Sets up a sheet that can hold controls and write them out as object source, with the library,
 * object manager, compiler, runtime and window contexts it needs. The constructor builds these in
 * order, as the later ones are made from the object manager's context or the runtime. Controls
 * then go from the factory into the sheet, and the source is written from whatever the sheet holds
 * at that moment.
 */
#include "surface_fixture.h"

#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/library_list.h"
#include "painters/surface/sheet/surface.h"
#include "platform/kernel/file.h"
#include "rtfunc/windows/window_context.h"
#include "support/sandbox.h"

namespace kv::test {

PaintedObject::PaintedObject(KvwsPainterKind kind, std::string library)
    : library_(library.empty() ? scratch_path("painted.kvl") : std::move(library))
{
    // A library already at the path is kept, so a second object can be given the first one's
    // library.
    if (!file_exists(library_))
        LMI_CREATE_LIBRARY(library_);
    context.ob_context = OB_MGR_INIT();
    context.ob_context->typedef_library_path = build_path("lib/kvtyp030.dll");
    OB_SET_LIBLIST(*context.ob_context, {&library_, 1});
    context.compiler = CM_INIT_SCRIPT_COMPILER(*context.ob_context);
    context.runtime = RT_INIT(*context.ob_context);
    context.window_context = &FN_INIT(*context.runtime);
    sheet.painter_context = &context;
    sheet.kind = kind;
    object.library = library_;
    object.style = kind == KvwsPainterKind::UserObject ? WS_BORDER : 0xCF0000;
    if (kind != KvwsPainterKind::UserObject)
        object.icon_name = "application!";
    object.pointer_name = "arrow!";
}

PaintedObject::~PaintedObject()
{
    // The context ends its window layer itself.
    kvws_free_all_controls(sheet);
}

KvwsControl& PaintedObject::place(int tool, std::string_view name, RECT at)
{
    auto control = kvws_make_control(sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
    control->name = name;
    // Taken before the move, because the pointer is handed over in the next call.
    KvwsControl& placed = *control;
    kvws_insert_control(sheet, std::move(control));
    return placed;
}

KvwsObjectSource PaintedObject::source()
{
    return kvws_write_object_source(sheet, objects());
}

std::string crlf(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // "a\nb" becomes "a\r\nb". The text must hold bare LFs, since an existing CR LF would come
        // out as CR CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace kv::test
