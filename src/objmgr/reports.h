// Reference reports: the tree of the objects that an application, or one object, refers to.
#pragma once

#include "objmgr/context.h"

#include <list>

namespace kv {

struct ObReportNode {
    std::string library; // empty for a reference that is unresolved
    std::string name;
    ObTypeWord system_class = no_type;
    bool is_opened = false; // by the object above it
    std::list<ObReportNode> children;

    // Null for a scratch object, and for a name that a child has already.
    ObReportNode* add_child(std::string_view child_library, std::string_view entry_name, bool opened = false);
};

// All that the default application reaches. An object has children only where it first appears.
std::optional<ObReportNode> OB_CREATE_APPL_REPORT(ObContext& context);
// What one object refers to directly.
std::optional<ObReportNode> OB_CREATE_OBJECT_REPORT(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class);

} // namespace kv
