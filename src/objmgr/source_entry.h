// The source of a whole group: cutting a text into blocks, joining a group's blocks into a text, and
// compiling a library entry from that text.
#pragma once

#include "objmgr/compiler_services.h"
#include "objmgr/context.h"

namespace kv {

// Nothing when the text is no object source.
std::optional<std::vector<ObSourceBlock>> OB_SCAN_SOURCE_BLOCKS(ObContext& context, std::string_view text);

// Reads the group's source entry into its source slots, once.
bool OB_LOAD_GROUP_SOURCE(ObContext& context, ObGroupIndex index);
// The group's blocks in the order of its source entry, loading them first; on failure none, with the
// reason in search_status. The group may have been replaced in its item already.
std::vector<ObSourceBlock> OB_GET_SOURCE_FROM_GROUP(ObContext& context, ObGroup& group);
// The text of the source entry, from the slots as they are.
std::string ob_group_source_text(ObContext& context, ObGroup& group);
// Builds the class's forward prototypes from the heads of its function scripts.
void ob_build_prototype_block(ObTypeDesc& desc);

// Compiles blocks or a whole text into a new group for the entry, which is not saved. Null on failure,
// with the messages in the compiler's error list and the group table as it was. The group counts as
// changed now, unless the time of its last change is given.
ObGroup* ob_compile_source_blocks(ObContext& context, std::string_view library, std::string_view entry_name,
    std::span<const ObSourceBlock> blocks, CmCompilePass pass,
    std::optional<std::uint32_t> change_stamp = std::nullopt);
ObGroup* ob_compile_source(ObContext& context, std::string_view library, std::string_view entry_name,
    std::string_view text, CmCompilePass pass = CmCompilePass::Everything);

// Compile the entry's source entry and store the result. Either entry's name will do.
bool OB_COMPILE_LIB_ENTRY(ObContext& context, std::string_view library, std::string_view entry_name);
bool OB_COMPILE_LIB_TYPEDEFS(ObContext& context, std::string_view library, std::string_view entry_name);

// Source stored in place of what the compiled entry was compiled from, which does not compile, leaves that entry
// holding another object: it is marked as holding declarations only, which a run, an executable or a painter
// compiles again before using. Either entry's name will do; false when the compiled entry holds no whole compile
// of this release or cannot be written.
bool ob_mark_compiled_entry_types_only(ObContext& context, std::string_view library, std::string_view entry_name);

// The class of an object that a painter opens to change it, as OB_GLOBAL_REFERENCE_IN_LIB finds it. When what
// the library holds cannot be opened because the object's scripts do not all compile, as an import or a
// regenerate may leave it (with its compiled entry for its types alone, or none), the object is made whole in memory
// from its source: each script that fails is compiled empty, while the group's source keeps it as written, so the
// painter shows it and the user can mend it there. Such a group counts as compiled for its types alone, so it is
// neither stored nor run as it stands. That compile leaves no messages behind.
ObClassId ob_reference_for_painter(
    ObContext& context, std::string_view name, std::string_view library, ObTypeWord system_class);

} // namespace kv
