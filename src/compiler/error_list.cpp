// Recording messages. A script's message begins with its line; a block's ends with where it arose.
#include "compiler/context.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"

#include <algorithm>

namespace kv {

namespace {

// Turns a message number and its arguments into a CmErrorEntry and files it in one of two lists.
// CM_COMPILER_ERROR, lexical_error and report_source_fault all end in cm_compiler_error_at_line,
// which fills the entry from the block, group and lexer state of the CmContext. A warning raised
// inside a block goes to block_warnings, anything else to error_list, and CM_FREE_ERROR_LIST
// empties both.
struct Severity {
    char letter;
    CmMessageKind kind;
    std::string_view word;
    bool is_warning;
};

// Searched by letter for a new message and by kind for cm_severity_word. Both use the hit without
// testing for the end, so a letter or kind in use must have a row here.
constexpr Severity severities[] = {
    {'W', CmMessageKind::Warning, "Warning", true},
    {'D', CmMessageKind::DatabaseWarning, "Database Warning", true},
    {'F', CmMessageKind::Fatal, "Fatal", false},
    {'E', CmMessageKind::Error, "Error", false},
};

// Both the block and the group must be set, because the type name is looked up before the switch
// whatever the kind of block.
std::string block_description(const CmContext& cm)
{
    const std::string_view type = ob_type_name(cm.ob(), *cm.group, cm.type_index);
    const std::string& routine = cm.routine.head.name;
    switch (cm.block->kind) {
    case CmBlockKind::Forward:
        return "forward declarations";
    case CmBlockKind::Variables:
        return cm.section == CmSection::GlobalVariables ? "global variables" : "shared variables";
    case CmBlockKind::DeclarationLine:
        return "object variable declarations";
    case CmBlockKind::Type:
        return fmt::format("{} type declaration", cm.definition.name.empty() ? type : cm.definition.name);
    case CmBlockKind::Event:
        return fmt::format("{} event of object {}", routine, type);
    case CmBlockKind::Function:
    case CmBlockKind::Subroutine:
        return "function " + (cm.routine_is_global ? routine : fmt::format("{} of object {}", routine, type));
    case CmBlockKind::TypePrototypes:
        return "external function declarations";
    case CmBlockKind::InstanceVariables:
        return "instance variables";
    case CmBlockKind::ForwardPrototypes:
        break;
    }
    return "forward prototype declarations";
}

// The object that the message is about, so that a list of many objects' messages can lead to each.
void name_the_group(CmContext& cm, CmErrorEntry& entry)
{
    if (!cm.group)
        return;
    const ObGroupItem* item = ob_group_item(cm.ob(), cm.group->index);
    if (!item || item->entry_name.empty())
        return;
    entry.entry = ob_source_entry_name(item->entry_name);
    // A library that has no path is told by its name instead.
    if (item->library)
        entry.library = item->library->path.empty() ? item->library->name : item->library->path;
}

} // namespace

// Returns true for a warning and false for an error, so that an action can return the result
// directly and go on after a mere warning.
bool cm_compiler_error_at_line(CmContext& cm, int line, CmMessage message, std::initializer_list<std::string> arguments)
{
    const Severity& severity = *std::ranges::find(severities, cm_message_severity(message), &Severity::letter);
    CmErrorEntry entry{.kind = severity.kind, .line = line, .number = static_cast<int>(message)};
    entry.detail = cm_message_text(message, arguments);
    // The mark of an internal name would show as a blot.
    std::erase(entry.detail, internal_name_mark);
    entry.source_line = cm.block ? cm.block->first_line + line - 1 + cm.lexer.lines_joined() : line;
    name_the_group(cm, entry);
    entry.text = fmt::format("{} C{:04}: {}", severity.word, entry.number, entry.detail);
    if (cm.block) {
        entry.script = block_description(cm);
        entry.text += fmt::format(" at line {} of {}", line, entry.script);
    } else
        entry.text = fmt::format("({:04}): {}", line, entry.text);

    cm.trace().print(trace_errors, "{}\n", entry.text);
    // A block compile does not fail for a warning, but keeps it apart, so that what was left out is
    // still told.
    if (severity.is_warning && cm.block) {
        // Returns before messages_recorded is set, so a block's warning does not count as a
        // recorded message.
        cm.block_warnings.push_back(std::move(entry));
        return true;
    }
    cm.error_list.push_back(std::move(entry));
    cm.messages_recorded = true;
    return severity.is_warning;
}

bool CM_COMPILER_ERROR(CmContext& cm, CmMessage message, std::initializer_list<std::string> arguments)
{
    return cm_compiler_error_at_line(cm, cm.lexer.line(), message, arguments);
}

void CmContext::lexical_error(CmMessage message, std::string argument)
{
    CM_COMPILER_ERROR(*this, message, {std::move(argument)});
}

void CmContext::report_source_fault(ObSourceFault fault)
{
    if (fault != ObSourceFault::Unscannable) {
        cm_compiler_error_at_line(*this, 0, CmMessage::CannotReadSource);
        return;
    }
    cm_compiler_error_at_line(*this, failed_scan.line, CmMessage::CannotScanSource);
    if (const std::string cause = scn_failure_cause(failed_scan); !cause.empty()) {
        // The entry just made is the last of error_list unless it was a block's warning, which
        // would have gone to the other list. The cause is added to both the detail and the
        // finished text, as the text was composed earlier.
        error_list.back().detail.append(" ").append(cause);
        error_list.back().text.append(" ").append(cause);
    }
}

std::string_view cm_severity_word(CmMessageKind kind)
{
    return std::ranges::find(severities, kind, &Severity::kind)->word;
}

const std::vector<CmErrorEntry>& CM_GET_ERROR_LIST(const CmContext& compiler)
{
    return compiler.error_list;
}

void CM_FREE_ERROR_LIST(CmContext& compiler)
{
    compiler.error_list.clear();
    compiler.block_warnings.clear();
}

const std::vector<CmErrorEntry>& cm_block_warnings(const CmContext& compiler)
{
    return compiler.block_warnings;
}

} // namespace kv
