// Bringing the compiled entries of the library list up to date.
#include "frame/out_of_date.h"

#include "compiler/compiler.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

bool is_gridform(std::string_view source_entry)
{
    const std::size_t dot = source_entry.rfind('.');
    return dot != std::string_view::npos && AnsiLower(source_entry.substr(dot)) == ".srd";
}

bool has_unsaved_changes(const ObContext& objects, const ObCompileListEntry& entry)
{
    return std::ranges::any_of(objects.group_table, [&](const ObGroupItem& item) {
        return item.group && item.group->unsaved_changes && item.library && item.library->name == entry.library
            && ob_source_entry_name(item.entry_name) == entry.source_entry;
    });
}

// Keeps the groups that hold changes not yet saved in memory while the compile list and the compiles let go of the
// groups they read.
class UnsavedGroupsKept {
public:
    explicit UnsavedGroupsKept(ObContext& objects)
        : objects_(objects)
    {
        for (std::size_t index = 0; index < objects.group_table.size(); ++index) {
            const ObGroupItem& item = objects.group_table[index];
            const auto group = static_cast<ObGroupIndex>(index);
            if (item.group && item.group->unsaved_changes && OB_LOCK_GROUP(objects, group, false))
                kept_.push_back(group);
        }
    }
    ~UnsavedGroupsKept()
    {
        for (const ObGroupIndex group : kept_)
            OB_UNLOCK_GROUP(objects_, group);
    }
    UnsavedGroupsKept(const UnsavedGroupsKept&) = delete;
    UnsavedGroupsKept& operator=(const UnsavedGroupsKept&) = delete;

private:
    ObContext& objects_;
    std::vector<ObGroupIndex> kept_;
};

} // namespace

std::vector<ObCompileListEntry> sys_compile_out_of_date(SysPainterContext& context)
{
    std::vector<ObCompileListEntry> failed;
    if (!context.ob_context)
        return failed;
    ObContext& objects = *context.ob_context;
    const UnsavedGroupsKept kept(objects);
    const std::vector<ObCompileListEntry> entries = OB_BUILD_ORDERED_COMPILE_LIST(objects);
    const ObModeScope compiling(objects, ObContextMode::Compile);
    for (const ObCompileListEntry& entry : entries) {
        if (is_gridform(entry.source_entry) || has_unsaved_changes(objects, entry))
            continue;
        if (!OB_COMPILE_LIB_ENTRY(objects, entry.library, entry.source_entry))
            failed.push_back(entry);
        if (context.compiler)
            CM_FREE_ERROR_LIST(*context.compiler);
    }
    return failed;
}

bool sys_compile_again_for_messages(SysPainterContext& context, const std::vector<ObCompileListEntry>& entries,
    const std::function<bool(const ObCompileListEntry&)>& matters)
{
    if (!context.ob_context)
        return false;
    ObContext& objects = *context.ob_context;
    const ObModeScope compiling(objects, ObContextMode::Compile);
    bool any = false;
    for (const ObCompileListEntry& entry : entries) {
        if (!matters(entry))
            continue;
        any = true;
        OB_COMPILE_LIB_ENTRY(objects, entry.library, entry.source_entry);
    }
    return any;
}

} // namespace kv
