// The files and Gridform objects that windows and user objects name in their attributes, and which an
// executable therefore has to carry.
#pragma once

#include "objmgr/context.h"

namespace kv {

struct ObReportNode;

// What the object manager needs of the Gridform engine, which lies above it.
class ObGridformServices {
public:
    virtual ~ObGridformServices() = default;

    // GFINFORESOURCENAMES: the files that a stored Gridform uses, and "name.gfo" for a nested Gridform.
    virtual std::vector<std::string> resource_names(std::string_view library, std::string_view name) = 0;
};

// These need a link job. They add to its resources, or to the node in a report, and record a link
// error for each thing that is missing.
void ob_check_resources(ObContext& context, ObGroup& group, ObReportNode* node = nullptr);
void ob_check_gridform(
    ObContext& context, std::string_view name, const ObGroup* referrer, ObReportNode* node = nullptr);

} // namespace kv
