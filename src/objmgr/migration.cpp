// Telling the form of a stored entry, and converting old function source.
#include "objmgr/migration.h"

#include "objmgr/group_io.h"
#include "objmgr/group_table.h"

namespace kv {
namespace {

constexpr std::uint32_t last_version_without_prototypes = 5;

std::optional<std::string> with_forward_prototypes(const std::string& text)
{
    // A search from npos finds nothing, so one failure carries through to the last.
    const std::size_t definition_end = text.find('\n', text.find("end type", text.find("type")));
    const std::size_t head = text.find("global", definition_end);
    const std::size_t head_end = text.find(')', head);
    if (head_end == std::string::npos)
        return std::nullopt;
    return text.substr(0, definition_end + 1) + "forward prototypes\r\n" + text.substr(head, head_end + 1 - head)
        + "\r\nend prototypes\r\n" + text.substr(definition_end + 1);
}

} // namespace

bool OB_IS_VERS2_OBJ(ObContext& context, std::string_view library, std::string_view entry_name, bool* found)
{
    const auto header = ob_load_group(context, library, entry_name, ObReadExtent::Header).group;
    if (found)
        *found = header != nullptr;
    context.search_status = ObIoStatus::Done;
    if (header && header->version < group_format_version)
        context.search_status = ObIoStatus::OutOfDate;
    else if (header && header->compile_state == ObCompileState::TypesOnly)
        context.search_status = ObIoStatus::TypesOnly;
    return header && context.search_status == ObIoStatus::Done;
}

bool OB_CONVERT_TO_VER2_SOURCE(ObContext& context, std::string_view library, std::string_view entry_name)
{
    const auto header = ob_load_group(context, library, entry_name, ObReadExtent::Header).group;
    if (!header)
        return false;
    if (ob_entry_class(entry_name) != class_function || header->version > last_version_without_prototypes)
        return true;

    const std::string source_entry = ob_source_entry_name(entry_name);
    std::string text;
    if (ob_read_entry(context, library, source_entry, text) != ObIoStatus::Done)
        return false;
    // The compiled entry stays old until it is compiled, so an interrupted migration comes here again.
    if (text.find("forward prototypes") != std::string::npos)
        return true;
    const std::optional<std::string> converted = with_forward_prototypes(text);
    if (!converted) {
        ob_trace_printf(*context.trace, trace_errors, "Error converting function source\n");
        return false;
    }
    return ob_write_entry(context, library, source_entry, *converted) == ObIoStatus::Done;
}

} // namespace kv
