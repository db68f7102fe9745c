// Any bytes as a compiled library entry. A group that is accepted must bear every question about its
// classes, and must be accepted again after it has been written.
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/object_source.h"
#include "objmgr/source_entry.h"
#include "objmgr/stored_group.h"
#include "objmgr/validation.h"
#include "objmgr/value_queries.h"

#include <cstdlib>

namespace {

using namespace kv;

// The library list is given the address of this string, as a list of one.
const std::string library = "absent.kvl";

// Builds the context once and shares it between inputs, so each input has to take out again what
// it put in.
ObContext& shared_context()
{
    static const std::unique_ptr<ObContext> context = [] {
        std::unique_ptr<ObContext> made = OB_MGR_INIT();
        if (!OB_OPEN_TYPEDEF_GROUP(*made))
            std::abort();
        OB_SET_LIBLIST(*made, {&library, 1});
        OB_SET_MODE(*made, ObContextMode::Compile);
        return made;
    }();
    return *context;
}

void question(ObContext& context, ObClassId id)
{
    OB_GET_CLASS_FIELD_INFO(context, id);
    OB_GET_CLASS_EVENT_INFO(context, id);
    OB_GET_FUNCTION_NAMES(context, id);
    OB_GET_FUNCARG_INFO(context, id, 0);
    // Functions count from 0 here, so a class with three is asked about number 2, its last.
    OB_GET_FUNC_INFO(context, id, OB_TOTAL_NUMBER_OF_FUNCS(context, id) - 1);
    OB_VALIDATE_CLASS(context, id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Read as a deployed group first. The check at the end reads the written bytes in the
    // context's own mode, which is Compile.
    const ObReadResult read = ob_group_read(text_of({data, size}), ObContextMode::Deployed);
    if (!read.group)
        return 0;
    ObContext& context = shared_context();
    ObGroup& group = *read.group;
    // A new group is made only to obtain an index in the context; the group that was read then
    // takes its place there. `group` goes on referring to the one that was read.
    const ObGroupIndex index = ob_new_group(context, library, "w_base.win")->index;
    OB_REPLACE_GROUP(context, index, read.group);
    group.unsaved_changes = true;

    for (const ObClass& type : ob_get_types(group))
        question(context, type.id());
    OB_GET_SHARED_VAR_INFO(context, index, true, true);
    ob_group_source_text(context, group);
    OB_LINK_PROJECT(context, index);
    // A group that cannot be written passes. One that is written but then refused by the reader
    // aborts.
    if (const auto bytes = ob_group_write(context, group); bytes && !ob_group_read(*bytes, context.mode).group)
        std::abort();
    // Link errors and the group's entry live in the shared context and would otherwise carry over
    // into the next input.
    OB_FREE_LINK_ERROR_LIST(context);
    ob_free_group_item(context, index);
    return 0;
}
