// The compiler's entry points, and the driver that parses one text.
#include "compiler/compiler.h"

#include "compiler/block_scanner.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/keywords.h"
#include "compiler/parser.h"
#include "compiler/typedef_bootstrap.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "objmgr/source_slots.h"
#include "objmgr/stored_group.h"
#include "platform/kernel/file.h"

namespace kv {

namespace {

// One row of the table that turns a grammar action number into a call; the name only labels the
// trace.
struct ScriptAction {
    const char* name;
    bool (*run)(CmContext&);
};

// The parser's action number is the index into this table, so the list's order must agree with the
// numbering in script_grammar. The same list declares the actions in context.h.
constexpr ScriptAction script_actions[] = {
#define ACTION(name) {#name, name},
#include "compiler/script_grammar_actions.inc"
#undef ACTION
};

class ScriptParse final : public GrClient {
public:
    explicit ScriptParse(CmContext& cm)
        : cm_(cm)
    {
    }

    // A script too large to hold its code is compiled no further: what would follow are the syntax
    // errors of the statements that its failed action left open.
    int next_token() override { return cm_.size_reported ? -1 : cm_.lexer.next_token(); }
    void on_error() override
    {
        // Once the size error is out, next_token answers -1 early, and the parser's complaint
        // about that cut-off text is not worth a second message.
        if (!cm_.size_reported)
            CM_COMPILER_ERROR(cm_, CmMessage::SyntaxError);
    }
    // Actions fetch token values with lexer.take, so the values of tokens that the parser throws
    // away must go too, or a later action would take a stale one.
    void on_tokens_dropped() override { cm_.lexer.clear_lexemes(); }

    bool run_action(int number) override
    {
        const ScriptAction& action = script_actions[number];
        const ObTraceScope scope(*cm_.ob().trace, trace_semantics, action.name);
        return action.run(cm_);
    }

    // Nothing of the broken statement may spoil the next.
    void on_recovery() override
    {
        cm_.lexer.clear_lexemes();
        // This also drops side_code, without which the next statement's instructions would go on
        // being diverted from the routine. The open constructs in cm_.statements are kept, so that
        // an END IF after a broken statement still finds its IF.
        cm_.expression = {};
        cm_.declaration = {};
        // Only the flags of the unfinished statement are cleared; the head and the arguments stay,
        // because the routine itself goes on.
        cm_.routine.return_has_value = false;
        cm_.routine.in_prototype_head = false;
    }

private:
    CmContext& cm_;
};

// Silences a trace channel for the length of a scope.
class MutedChannel {
public:
    MutedChannel(ObTrace& trace, ObTraceChannel channel)
        : trace_(trace)
        , channel_(channel)
        , was_on_(trace.output_on && ob_trace_del_channel(trace, channel))
    {
    }
    // Turns the channel on again only if the constructor turned it off, so a channel that was off
    // before the scope stays off.
    ~MutedChannel()
    {
        if (was_on_)
            ob_trace_add_channel(trace_, channel_);
    }

private:
    ObTrace& trace_;
    ObTraceChannel channel_;
    bool was_on_;
};

// Holds a group open for compiling, and gives back what the compile borrowed.
class GroupCompile {
public:
    // The destructor's body runs before mode_ is destroyed, so the group is popped while the
    // context is still in compile mode. Messages and failed_block_index are left for the caller to
    // read after the scope ends.
    GroupCompile(CmContext& cm, ObGroup& group, ObTypeWord type, CmCompilePass pass)
        : cm_(cm)
        , mode_(cm.ob(), ObContextMode::Compile)
    {
        cm.group = &group;
        cm.type_index = type;
        cm.compile_pass = pass;
        group.linked = false;
        rt_push_current_group(cm.ob(), &group);
    }

    ~GroupCompile()
    {
        // With both the flag and the pointer cleared, the next compile asks the connect callback
        // anew. The release callback runs only if a session was really lent.
        cm_.sql_session_asked = false;
        if (std::exchange(cm_.sql_session, nullptr) && cm_.options.release)
            cm_.options.release();
        rt_pop_current_group(cm_.ob());
        cm_.group = nullptr;
        cm_.block = nullptr;
        cm_.blocks_after = {};
        // Block compiles never set this flag and rely on finding it true, so a check without code
        // must not leave it false.
        cm_.gen_code = true;
    }

private:
    CmContext& cm_;
    ObModeScope mode_;
};

bool compile_script(CmContext& cm, ObTypeWord type, ObGroupIndex index, std::string_view text, bool gen_code)
{
    ObGroup* group = group_to_compile(cm, index);
    if (!group)
        return false;
    // Built only once the group is known to exist, so the early return has nothing to undo. The
    // flag below must follow it, and its destructor resets that flag.
    GroupCompile compile(cm, *group, type, CmCompilePass::Everything);
    cm.gen_code = gen_code;
    return cm_compile_text(cm, text);
}

bool is_script(CmBlockKind kind)
{
    return kind == CmBlockKind::Event || kind == CmBlockKind::Function || kind == CmBlockKind::Subroutine;
}

// A script belongs to the type defined last, or to the one that an event script names, even in a pass that
// skips them.
void select_defined_type(CmContext& cm, std::string_view definition)
{
    // A lexer of its own leaves cm.lexer undisturbed. Words with tokens of their own are passed
    // over up to the first plain identifier: "type w_main from window" selects w_main.
    CmLexer lexer(definition, {}, cm, {});
    int token = 0;
    do
        token = lexer.next_token();
    while (token > 0 && static_cast<CmToken>(token) != CmToken::IDENTIFIER);
    cm.type_index = OB_TYPE_REFERENCE(cm.ob(), cm.group, lexer.take<std::string>());
}

// A structure within an object owns no section or script, so the blocks after it go on with the type before it.
bool defines_plain_structure(CmContext& cm)
{
    const ObTypeDesc* desc = OB_GET_CLASS_DESC(cm.ob(), *cm.group, cm.type_index);
    return desc && ob_is_plain_structure(*desc);
}

// Hands the first block's text to the type it was compiled for, so that the group carries its source.
void store_source(CmContext& cm, std::span<const ObSourceBlock> blocks)
{
    // The compile just finished has set type_index and routine_number, so this must run before
    // either is changed for the next block.
    ObTypeDesc* desc = OB_GET_CLASS_DESC(cm.ob(), *cm.group, cm.type_index);
    if (!desc)
        return;
    std::string text = blocks.front().text;
    switch (blocks.front().kind) {
    case CmBlockKind::Type:
        // Declaration lines that directly follow a type block are part of its definition: a type
        // block, two such lines and an event give one text made of the first three. That is why a
        // declaration line stores nothing when its own turn comes.
        for (auto next = blocks.begin() + 1; next != blocks.end() && next->kind == CmBlockKind::DeclarationLine; ++next)
            text += next->text;
        [[fallthrough]];
    case CmBlockKind::Forward:
    case CmBlockKind::Variables:
        return desc->definition.set(std::move(text));
    case CmBlockKind::TypePrototypes:
        return desc->type_prototypes.set(std::move(text));
    case CmBlockKind::InstanceVariables:
        return desc->instance_variables.set(std::move(text));
    case CmBlockKind::ForwardPrototypes:
        return desc->forward_prototypes.set(std::move(text));
    case CmBlockKind::Event:
    case CmBlockKind::Function:
    case CmBlockKind::Subroutine:
        if (ObRoutine* routine = ob_get_routine_entry(*desc, cm.routine_number))
            routine->script = std::move(text);
        return;
    case CmBlockKind::DeclarationLine:
        return;
    }
}

// A script's lines are those that the script painter and the debugger show: a head that stands alone on its line,
// as in source read from files, shares the line of the body's first, as in the form "on clicked;x = 1" that the
// painter writes.
SourceReader::Head head_of(const CmContext& cm, std::string_view text)
{
    // In "on clicked\nx = 1" the line break at index 10 comes first, so the head shares the body's
    // first line. In "on clicked;x = 1" the semicolon comes first, and the head counts as a line
    // of its own. Outside a block compile the answer is OwnLine.
    const std::size_t end = text.find_first_of(";\n");
    const bool alone = cm.block && is_script(cm.block->kind) && end != std::string_view::npos && text[end] == '\n';
    return alone ? SourceReader::Head::BodyLine : SourceReader::Head::OwnLine;
}

} // namespace

ObGroup* group_to_compile(CmContext& cm, ObGroupIndex index)
{
    ObGroup* group = OB_GROUP_DATA(cm.ob(), index);
    if (!group)
        cm.report_source_fault(ObSourceFault::Unreadable);
    return group;
}

bool cm_compile_text(CmContext& cm, std::string_view text)
{
    ObModeScope mode(cm.ob(), ObContextMode::Compile);
    MutedChannel no_calls(*cm.ob().trace, trace_calls);
    MutedChannel no_lines(*cm.ob().trace, trace_lines);
    // A compile may start while another routine is open; that one is set aside here and put back
    // before returning.
    ObRoutine* running = std::exchange(cm.ob().open_routine, nullptr);

    // Assigns only the base part of the context: the state of the previous text goes, while the
    // group, type_index, block, options and error list stay. It clears messages_recorded, so the
    // result speaks for this text alone, and it must precede the new lexer, which lies in the same
    // part.
    static_cast<CmTextState&>(cm) = {};
    cm.lexer = CmLexer(text, {cm.options.dash_identifiers, cm.block != nullptr, head_of(cm, text)}, cm, cm.trace());
    ScriptParse parse(cm);
    const GrParseResult result = gr_parse_basic(script_grammar, parse, cm.trace());
    // The last branch makes sure that no failed parse ends without a message; it stays quiet when
    // an action or the lexer has already recorded one.
    if (result == GrParseResult::StackOverflow)
        CM_COMPILER_ERROR(cm, CmMessage::ParserStackOverflow);
    else if (result == GrParseResult::UnexpectedEnd && !cm.size_reported)
        CM_COMPILER_ERROR(cm, CmMessage::SyntaxError);
    else if (result != GrParseResult::Success && !cm.messages_recorded)
        CM_COMPILER_ERROR(cm, CmMessage::UndeterminedError);

    cm.ob().open_routine = running;
    // The parse result is not enough, since error recovery can carry the parser to a successful
    // end after messages were recorded.
    return !cm.messages_recorded;
}

CmContextPtr CM_INIT_SCRIPT_COMPILER(ObContext& context, CmOptions options)
{
    CmContextPtr compiler(new CmContext(context, std::move(options)));
    const CmTrace trace = compiler->trace();
    if (trace.is_on(trace_parse_tables) && !write_whole_file("dump_out", gr_dump_tables(script_grammar)))
        return nullptr;
    if (!SCN_INIT(context.trace.get()))
        return nullptr;

    // With this trace channel on, the system types are built; otherwise opening and closing their
    // group proves that they can be read.
    if (trace.is_on(trace_typedef_build)) {
        if (!cm_build_typedefs(*compiler, {}))
            return nullptr;
    } else {
        if (!OB_OPEN_TYPEDEF_GROUP(context))
            return nullptr;
        OB_CLOSE_TYPEDEF_GROUP(context);
    }
    // Registration comes last, so the early returns above, which delete the compiler, do not leave
    // its pointer registered here.
    context.compiler = compiler.get();
    return compiler;
}

void CM_TERMINATE(CmContext* compiler)
{
    // Another compiler may have registered with the same context since, and its registration must
    // survive. Null is accepted.
    if (compiler && compiler->ob().compiler == compiler)
        compiler->ob().compiler = nullptr;
    delete compiler;
}

void CM_SET_COMPILER_CONTEXT(CmContext& compiler, ObContext& context)
{
    // Must come before ob_context changes, because ob() would then name the new context and the
    // old one would keep its pointer.
    if (compiler.ob().compiler == &compiler)
        compiler.ob().compiler = nullptr;
    compiler.ob_context = &context;
    context.compiler = &compiler;
}

CmContext* CM_GET_CURR_THIS(ObContext& context)
{
    // Null also when the registered services are not a CmContext.
    return dynamic_cast<CmContext*>(context.compiler);
}

bool CM_RUN_SCRIPT_COMPILER(CmContext& compiler, ObTypeWord type, ObGroupIndex group, std::string_view text)
{
    return compile_script(compiler, type, group, text, true);
}

bool CM_COMPILE_SCRIPT(CmContext& compiler, ObTypeWord type, ObGroupIndex group, std::string_view text)
{
    return compile_script(compiler, type, group, text, false);
}

bool CM_SRC_BLOCK_COMPILE(CmContext& cm, ObGroupIndex index, std::span<const ObSourceBlock> blocks, CmCompilePass pass)
{
    ObGroup* group = group_to_compile(cm, index);
    if (!group)
        return false;
    GroupCompile compile(cm, *group, no_type, pass);
    // Stays empty when the compile fails only in the checks after the last block, which tells that
    // case from a failure within a block.
    cm.failed_block_index.reset();
    for (std::size_t at = 0; at < blocks.size(); ++at) {
        const ObSourceBlock& block = blocks[at];
        cm.block = &block;
        cm.blocks_after = blocks.subspan(at + 1);
        const ObTypeWord before = cm.type_index;
        // Outside Everything, a block is compiled when being a script and the pass being Scripts
        // agree: an event runs in Scripts and is skipped in Declarations, and a type block the
        // other way round.
        if (pass == CmCompilePass::Everything || is_script(block.kind) == (pass == CmCompilePass::Scripts)) {
            if (!cm_compile_text(cm, block.text)) {
                cm.failed_block_index = at;
                return false;
            }
            store_source(cm, blocks.subspan(at));
        } else if (block.kind == CmBlockKind::Type) {
            // A skipped block still moves type_index, or the scripts after it would be compiled
            // into the wrong class.
            select_defined_type(cm, block.text);
        } else if (block.kind == CmBlockKind::Event) {
            if (const std::string named = cm_type_named_by_event(block.text); !named.empty())
                cm.type_index = OB_TYPE_REFERENCE(cm.ob(), cm.group, named);
        }
        // Holds for compiled and skipped type blocks alike. It follows store_source, so the
        // structure's text still reaches the structure itself.
        if (block.kind == CmBlockKind::Type && defines_plain_structure(cm))
            cm.type_index = before;
    }
    if (!OB_CONVERT_VARS_TO_CONST(cm.ob(), *group) || !ob_group_fits(cm.ob(), *group))
        return CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
    // Reached only when every selected block compiled and the group fits; a group that failed is
    // not stamped.
    ob_stamp_compile(cm.ob(), *group, cm.declarations_only() ? ObCompileState::TypesOnly : ObCompileState::Compiled);
    return true;
}

bool CM_IS_WORD_RESERVED(std::string_view word)
{
    return cm_lookup_keyword(AnsiLower(word)).has_value();
}

extern "C" bool KV_IsWordReserved(const char* word, std::size_t length)
{
    // The length is passed on, so the word need not end in a null character.
    return CM_IS_WORD_RESERVED({word, length});
}

std::optional<std::vector<ScnBlock>> CmContext::scan_source(std::string_view text)
{
    return SCN_SOURCE(ob().trace.get(), text, &failed_scan);
}

bool CmContext::compile_blocks(
    ObContext& context, ObGroupIndex index, std::span<const ObSourceBlock> blocks, CmCompilePass pass)
{
    // The block compile reaches its object manager through ob() throughout, so the context is
    // swapped for the whole job and then put back.
    return working_in(*this, context, [&] { return CM_SRC_BLOCK_COMPILE(*this, index, blocks, pass); });
}

bool CmContext::is_type_name(std::string_view name) const
{
    // Needs a current group, which GroupCompile sets for the length of a compile.
    return group->types.names.reference(name) != not_found;
}

} // namespace kv
