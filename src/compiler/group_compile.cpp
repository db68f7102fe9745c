// Compiling a group anew from the source that the object manager holds for it. This is the one part of the
// compiler that asks the object manager for source; the compile proper takes only the blocks it is given.
// A failed recompile puts the previous group back, so the group in force is always one that compiled.
#include "compiler/compiler.h"

#include "compiler/context.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "objmgr/source_entry.h"

namespace kv {

bool CM_GROUP_COMPILE(CmContext& cm, ObGroupIndex index)
{
    ObContext& context = cm.ob();
    ObGroup* group = group_to_compile(cm, index);
    if (!group)
        return false;
    const std::vector<ObSourceBlock> blocks = OB_GET_SOURCE_FROM_GROUP(context, *group);
    if (blocks.empty()) {
        const bool unscannable = context.search_status == ObIoStatus::ScanFailed;
        cm.report_source_fault(unscannable ? ObSourceFault::Unscannable : ObSourceFault::Unreadable);
        return false;
    }

    std::shared_ptr<ObGroup> fresh = OB_CREATE_GROUP_STRUCTURE(context, group->name);
    fresh->change_stamp = group->change_stamp;
    fresh->unsaved_changes = group->unsaved_changes;
    std::shared_ptr<ObGroup> previous = OB_REPLACE_GROUP(context, index, std::move(fresh));
    if (CM_SRC_BLOCK_COMPILE(cm, index, blocks, CmCompilePass::Everything)) {
        if (ObGroup* compiled = OB_GROUP_DATA(context, index); compiled && previous)
            ob_keep_selected_routines(context, *previous, *compiled);
        return true;
    }
    OB_REPLACE_GROUP(context, index, std::move(previous));
    return false;
}

bool CmContext::compile_group(ObContext& context, ObGroupIndex index)
{
    return working_in(*this, context, [&] { return CM_GROUP_COMPILE(*this, index); });
}

} // namespace kv
