// Resolving the references of a group, by name, to the groups that declare them.
//
// A reference is resolved when its group is linked, or else when it is first used. During a run a
// failure is a runtime error; at any other time it is added to the context's link errors.
#pragma once

#include "objmgr/context.h"

namespace kv {

struct ObReportNode;

// The value is the string id.
enum class ObLinkError : std::uint16_t {
    UnresolvedGridform = 901,
    UnresolvedResource,
    UnresolvedClass,
    UnresolvedFunction,
    UnresolvedVariable,
    CannotCreateExecutable = 951,
    MissingApplication,
};

// What a link, a build or a report has gathered so far. It is the context's link_job while it lives.
struct ObLinkJob {
    explicit ObLinkJob(ObContext& owner);
    ~ObLinkJob();
    ObLinkJob(const ObLinkJob&) = delete;
    ObLinkJob& operator=(const ObLinkJob&) = delete;

    [[nodiscard]] bool is_dynamic(const ObLibNode* library) const;

    ObContext& context;
    ObLinkJob* outer;
    bool quiet = false;      // failures are not even recorded
    bool transitive = false; // a group that a reference leads to is linked in its turn
    std::vector<const ObLibNode*> dynamic_libraries;
    std::vector<ObGroupIndex> groups;   // those linked, in order
    std::vector<std::string> resources; // file names, and "library(object)" for Gridforms
};

// Links the application and all that it reaches. Nothing, unless the application itself is missing:
// other failures are in link_errors, and stop a run only when it gets to them.
std::optional<ObLinkError> OB_LINK_PROJECT(ObContext& context, ObGroupIndex application);

// These need a link job. With a node they also build the report of the objects referred to.
void ob_reset_link_state(ObContext& context);
void ob_link_group(ObContext& context, ObGroup& group, ObReportNode* node = nullptr);

// The symbol of a reference, resolved now unless it is so already; null when it cannot be.
const ObGlbsymEntry* ob_resolved_symbol(ObContext& context, ObGroup& group, int index);
// Whether the symbol is resolved, and its declaring group is still the one it was resolved against.
bool ob_is_resolved(ObContext& context, const ObGlbsymEntry& symbol);
void ob_mark_resolved(ObContext& context, ObGlbsymEntry& symbol);

void ob_link_error(
    ObContext& context, ObLinkError error, const ObGroup* referrer = nullptr, std::string_view name = {});

} // namespace kv
