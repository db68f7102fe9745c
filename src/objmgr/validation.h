// Checks that the classes of a group still fit their ancestors, which may have changed since.
#pragma once

#include "objmgr/types.h"

namespace kv {

struct ObAncestorProblem {
    // MissingAncestor; or ConflictingAncestor, when an ancestor has gained a control of the same name.
    ObIoStatus kind = ObIoStatus::MissingAncestor;
    std::string group_name;
    std::string other_group_name; // the last one reached, or the one in conflict
    std::string class_name;
};

// Checks the groups of the class's ancestors and then its own. A group that passes is not checked again.
std::vector<ObAncestorProblem> OB_VALIDATE_CLASS(ObContext& context, ObClassId id);
// During a run: raises the first problem as a runtime error, and answers whether there was none.
bool ob_report_ancestor_error(ObContext& context, ObClass checked);
// The group's classes whose ancestor is missing.
std::vector<ObClassId> OB_GET_ORPHANED_CLASSES(ObContext& context, ObGroupIndex group);

} // namespace kv
