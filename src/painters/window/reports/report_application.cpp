// The application report: the declarations, scripts, functions and structures of the
// application's source, and the objects that it refers to.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// "global type s from structure ... end type" blocks that are not the object's own type.
void list_structure_blocks(std::span<const ObSourceBlock> blocks)
{
    // Room for five lines is asked for before the first output, so that the opening blank line
    // does not stand alone at the foot of a page.
    check_page(5);
    flow("\r\n");
    for (const ObSourceBlock& block : blocks) {
        // Cancellation does not leave the loop; the remaining blocks are passed over without
        // printing. Blocks that start with "global " are dropped here, because the name below is
        // read straight after "type ".
        if (state.cancelled || block.kind != CmBlockKind::Type || block.text.starts_with("global "))
            continue;
        std::string_view text = block.text;
        if (!text.starts_with("type "))
            continue;
        check_page(5);
        text.remove_prefix(5);
        // The name runs from behind "type " to the next blank or line break. The min turns "not
        // found" into the length of the text, so a bare "type s" still gives "s" and the search
        // for the line end below starts at a valid position.
        const std::size_t blank = std::min(text.find_first_of(" \r\n"), text.size());
        flow(fmt::format("\r\n\nStructure  {}", text.substr(0, blank)));
        // The rest of the heading line is dropped. From "type s_point from structure\r\nlong
        // x\r\nend type" the name is "s_point" and the text that goes on starts at the first
        // "\r\n".
        const std::size_t eol = text.find_first_of("\r\n", blank);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol);
        // The last "end type" is the one that closes the block, hence the search from the back; an
        // earlier occurrence stays in the listing. Without a closing line the text is listed to
        // its end.
        if (const std::size_t end = text.rfind("end type"); end != std::string_view::npos)
            text = text.substr(0, end);
        text_block(text);
        flow("End of Structure\r\n");
    }
}

// "function integer f (integer a, string b)": the name, the return type and one line per argument.
void list_function_block(std::string_view text)
{
    check_page(5);
    // The prototype ends at the first semicolon or line break, whichever comes first. With
    // neither, the whole text is the prototype and the body is empty.
    const std::size_t split = text.find_first_of(";\r\n");
    std::string_view prototype = text.substr(0, split);
    std::string_view body = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    if (prototype.starts_with("global "))
        prototype.remove_prefix(7);
    while (prototype.starts_with(' '))
        prototype.remove_prefix(1);
    const std::size_t open = prototype.find('(');
    // Only a function with an argument list is taken apart. A subroutine, or a function without a
    // parenthesis, goes to the other branch, which writes its prototype as one line.
    if (prototype.starts_with("function ") && open != std::string_view::npos) {
        // Nine is the length of "function ". The prefix holds no parenthesis, so open is at least
        // 9 and the subtraction cannot wrap.
        std::string_view head = prototype.substr(9, open - 9);
        while (head.starts_with(' '))
            head.remove_prefix(1);
        // For "function integer f (integer a, string b)" the head is "integer f ", the blank is at
        // 7, the return type is "integer" and the name " f " is trimmed to "f". A head without a
        // blank counts wholly as return type and leaves the name empty.
        const std::size_t blank = std::min(head.find(' '), head.size());
        std::string_view name = head.substr(blank);
        while (name.starts_with(' '))
            name.remove_prefix(1);
        while (name.ends_with(' '))
            name.remove_suffix(1);
        flow(fmt::format(
            "\r\n\nFunction    :  {}\r\nReturn Type :  {}\r\nArguments   :\r\n", name, head.substr(0, blank)));
        std::string_view arguments = prototype.substr(open + 1);
        // The list is cut at the first closing parenthesis, or runs to the end of the prototype if
        // there is none.
        arguments = arguments.substr(0, std::min(arguments.find(')'), arguments.size()));
        // "integer a, string b" gives "integer a" in the first round; the second starts at "
        // string b" and loses its leading blank. The exit test comes after the output, so an empty
        // list still writes one line with nothing but the indent.
        for (;;) {
            const std::size_t comma = arguments.find(',');
            std::string_view argument = arguments.substr(0, comma);
            while (argument.starts_with(' '))
                argument.remove_prefix(1);
            check_page(4);
            flow(fmt::format("    {}\r\n", argument));
            if (comma == std::string_view::npos)
                break;
            arguments.remove_prefix(comma + 1);
        }
        flow("End of Arguments\r\n\n");
    } else {
        flow("\r\n");
        flow(prototype);
        flow("\r\n");
    }
    // When the prototype ended at '\r', the '\n' of the same line break is still at the front of
    // the body; it goes here together with any empty lines after it.
    while (body.starts_with('\n') || body.starts_with('\r'))
        body.remove_prefix(1);
    text_block(body);
    flow("\r\n");
}

// Prints a node, then its direct children as a list, and only then descends into those children
// that have children of their own. A leaf thus appears just once, in its parent's list, and that
// list is not broken up by nested blocks.
void print_reference_node(const ObReportNode& node, int indent)
{
    const auto label = [](ObTypeWord type) -> std::string_view {
        switch (type) {
        case class_function:
            return "Function";
        case class_window:
            return "Window";
        case class_gridform:
            return "Gridform";
        case class_menu:
            return "Menu";
        case class_user_object:
            return "User Object";
        case class_structure:
            return "Structure";
        case class_application:
            return "Application";
        case no_type:
            return "** Undeclared **";
        default:
            return "Object";
        }
    };
    check_page(6);
    flow("\r\n");
    flow_text(indent, label(node.system_class), indent + 2200);
    // The last argument is -1 for a text that ends its line; otherwise it is the column where the
    // next text begins.
    flow_text(indent + 2200, node.name, -1);
    if (!node.library.empty())
        flow_text(indent + 2200, node.library, -1);
    for (const ObReportNode& child : node.children) {
        check_page(3);
        flow_text(600, label(child.system_class), 2800);
        flow_text(2800, child.name, -1);
        if (!child.library.empty())
            flow_text(2800, child.library, -1);
    }
    // The indent passed on is 300 at any depth, so deeper levels do not move further to the right.
    for (const ObReportNode& child : node.children)
        if (!child.children.empty() && !state.cancelled)
            print_reference_node(child, 300);
}

// The declarations, scripts, functions and structures found in the application's source, and the
// objects that it refers to.
void report_application(SysPainterContext& context, std::string_view entry)
{
    const std::optional<std::string> source = read_entry_source(entry);
    if (!source)
        return;
    begin_report(Kind::application, fmt::format("Application: {}", state.entry));
    // The report can already be cancelled when begin_report returns, so this is tested before
    // anything is written.
    if (state.cancelled)
        return;
    flow(fmt::format("\r\nApplication: {}\r\n", state.entry));
    // The two entries of state.second select the parts of the report independently: the first the
    // source listing, the second the references.
    if (state.second[0]) {
        const auto blocks = OB_SCAN_SOURCE_BLOCKS(*context.ob_context, *source);
        if (!blocks) {
            // Not object source: listed as it stands, line by line.
            text_block(*source);
        } else {
            // The block list is walked once for each part, so the report has variables, events,
            // functions and structures in that order however the source mixes them.
            for (const ObSourceBlock& block : *blocks) {
                if (block.kind != CmBlockKind::Variables && block.kind != CmBlockKind::InstanceVariables)
                    continue;
                std::string_view heading;
                // The tests run in this order and the first match gives the heading. A variables
                // block that matches none of the three words is left out.
                if (match_word(block.text, "global ") >= 0)
                    heading = "Global";
                else if (match_word(block.text, "shared ") >= 0)
                    heading = "Shared";
                else if (match_word(block.text, "type ") >= 0)
                    heading = "Instance";
                else
                    continue;
                check_page(4);
                flow(fmt::format("\r\n\n{} Variables\r\n", heading));
                text_block(declaration_body(block.text));
                flow(fmt::format("\r\nEnd of {} Variables\r\n\n", heading));
            }
            for (const ObSourceBlock& block : *blocks)
                if (block.kind == CmBlockKind::Event && !state.cancelled)
                    list_script(block.text);
            check_page(6);
            flow("\r\n");
            for (const ObSourceBlock& block : *blocks)
                if ((block.kind == CmBlockKind::Function || block.kind == CmBlockKind::Subroutine) && !state.cancelled)
                    list_function_block(block.text);
            list_structure_blocks(*blocks);
        }
    }
    if (state.second[1] && !state.cancelled)
        if (const std::optional<ObReportNode> tree = OB_CREATE_APPL_REPORT(*context.ob_context)) {
            check_page(10);
            flow("\r\n\nApplication References\r\n");
            // A root without a name that has children is merely a holder, so its children are
            // printed as the top level. A named root is printed itself, and so is one without
            // children.
            if (tree->children.empty() || !tree->name.empty())
                print_reference_node(*tree, 0);
            else
                for (const ObReportNode& top : tree->children)
                    print_reference_node(top, 0);
            check_page(2);
            flow("\r\nEnd of Application References\r\n");
        }
}

} // namespace kv::reports_detail
