// The reports of source entries printed as they are stored: the function, structure and query
// reports.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// A source entry printed as it is stored: the application, function, query and structure reports.
void print_source(Kind kind, std::string_view title, std::string_view entry)
{
    state.page = 1;
    state.font = 0;
    begin_report(kind, fmt::format("{}{}", title, state.entry));
    std::string source;
    LibraryHandle library = LMI_OPEN_LIBRARY(state.library, LibraryMode::read);
    if (!library || lmi_load_entry(*library, entry, source) != LmiResult{}) {
        flow("\r\n(The entry could not be read.)\r\n");
        return;
    }
    LMI_CLOSE_LIBRARY(library);
    flow("\r\n");
    text_block(source);
}

// The stored source of an entry; nothing when it cannot be read.
std::optional<std::string> read_entry_source(std::string_view entry)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(state.library, LibraryMode::read);
    std::string source;
    if (!library || lmi_load_entry(*library, entry, source) != LmiResult::ok)
        return std::nullopt;
    LMI_CLOSE_LIBRARY(library);
    return source;
}

// A global function: its prototype laid out, then its body.
void report_function(SysPainterContext& context, std::string_view entry)
{
    const std::optional<std::string> source = read_entry_source(entry);
    if (!source)
        return;
    begin_report(Kind::function, fmt::format("Function:  {}", state.entry));
    const auto blocks = OB_SCAN_SOURCE_BLOCKS(*context.ob_context, *source);
    if (!blocks) {
        text_block(*source);
        return;
    }
    list_structure_blocks(*blocks);
    const auto function = std::ranges::find_if(*blocks, [](const ObSourceBlock& block) {
        return block.kind == CmBlockKind::Function || block.kind == CmBlockKind::Subroutine;
    });
    if (function != blocks->end())
        list_function_block(function->text);
}

} // namespace kv::reports_detail
