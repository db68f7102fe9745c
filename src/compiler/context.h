// The state of a compiler, which the semantic actions share.
//
// The compiler makes one pass and builds no tree: each action of grammar/script_grammar.y declares
// or emits what it can at once, and leaves here what a later action needs. All of that, but for the
// class being compiled, starts afresh with every text.
#pragma once

#include "compiler/block_scanner.h"
#include "compiler/compiler.h"
#include "compiler/lexer.h"
#include "compiler/sql_state.h"
#include "objmgr/basic_types.h"
#include "objmgr/context.h"
#include "objmgr/functions.h"
#include "objmgr/types.h"

#include <span>
#include <utility>

namespace kv {

// One compiled operand: what the value stack will hold at that point of the code.
struct CmTypeEntry {
    ObTypeWord type = type_void; // void also stands for a type that is known only at run time
    ObGroup* group = nullptr;    // in which a class's type word is read
    bool is_array = false;
    int dimensions = 1;
    bool is_lvalue = false;
    bool is_call = false;
    bool is_constant = false;
    // Set when the operand's code is a single push of this number, which can then be rewritten.
    std::optional<OtValue> literal;
    int code_offset = 0;

    OtTypeClass type_class() const { return OT_TYPE_ATTR(type); }
    bool is_untyped() const { return type_class() == OtTypeClass::None; }
    bool may_be_number() const { return is_untyped() || type_class() == OtTypeClass::Numeric; }
    bool may_be(ObTypeWord wanted) const { return is_untyped() || type == wanted; }
    OtTypeUse use() const { return {group, type, is_array}; }
};

struct CmQualifier {
    std::string name;
    ObTypeWord type = no_type;
};

struct CmRoutineName {
    std::string name;
    std::optional<CmQualifier> qualifier;
};

struct CmExpressionState {
    std::vector<CmTypeEntry> type_stack;
    // The argument, subscript and array lists that are open, innermost last.
    std::vector<std::vector<ObActualArg>> lists;
    std::vector<CmRoutineName> name_stack;
    std::optional<CmQualifier> pending_qualifier;
    CmTypeEntry last;                             // the last completed expression
    std::optional<CmTypeEntry> assignment_target; // set while the right side is compiled
    std::string kept_name;
    std::string field_name;
    // While set, instructions go here instead of into the routine, to be run or placed later.
    std::optional<ObPcodeBlock> side_code;
};

// The type that a declaration names.
struct CmDeclaredType {
    std::string name;
    ObTypeWord type = type_void;
    std::uint16_t low_flags = 0;
    std::uint32_t blob_length = 0;
};

struct CmDeclarationState {
    CmDeclaredType type;
    std::string library_qualifier;
    std::string name; // of the member or enumeration entry being declared
    bool is_global = false;
    bool is_external = false;
    std::int64_t integer = 0; // the last signed constant
    std::optional<std::int64_t> lower_bound;
    std::vector<ObArrayBounds> dimensions;
    int last_declared = not_found; // the variable or field that an initial value is for
    std::size_t pool_length = 0;   // of the constant pool, before an initial value was compiled
};

enum class CmTypeScope : std::uint8_t { Object, Global, System };
enum class CmEnumMode : std::uint8_t { Undecided, Plain, Valued };

// The type definition being compiled, or the class whose section is.
struct CmDefinitionState {
    CmTypeScope scope = CmTypeScope::Object;
    std::string name;
    ObTypeWord type = no_type;
    ObTypeWord ancestor = no_type;
    ObTypeWord within = no_type;
    ObAccess section_access = ObAccess::Public;
    CmEnumMode enum_mode = CmEnumMode::Undecided;
    ObEventEntry event;
};

enum class CmSection : std::uint8_t {
    None,
    Forward,
    GlobalVariables,
    SharedVariables,
    InstanceVariables,
    TypePrototypes,
    ForwardPrototypes,
};

// The routine or prototype being compiled.
struct CmRoutineState {
    ObFuncEntry head;                          // an event has only its name here
    std::vector<std::uint16_t> argument_flags; // of the locals that a definition's arguments become
    ObArgPassMode pass_mode = ObArgPassMode::Value;
    bool in_prototype_head = false;
    bool return_has_value = false;
    bool return_seen = false;
};

enum class CmConstruct : std::uint8_t { If, Do, For, Choose };

// An open IF, DO, FOR or CHOOSE.
struct CmControlEntry {
    CmConstruct construct = CmConstruct::If;
    int pending = not_found; // the jump to the next branch
    int loop_start = 0;      // where CONTINUE goes
    std::vector<int> exits;  // the jumps to the construct's end
    int choose_variable = not_found;
    ObTypeWord choose_type = type_void;
};

// A label, or a GOTO with the offset of its jump.
struct CmLabel {
    std::string name;
    int line = 0;
    int offset = 0;
};

// An expression compiled aside.
struct CmCodePiece {
    ObPcodeBlock code;
    CmTypeEntry entry;
};

// A FOR head is emitted in another order than it is written.
struct CmForHead {
    CmCodePiece counter;
    CmCodePiece limit;
    std::optional<OtValue> step;
    bool counts_down = false;
    int jump_to_test = not_found;
};

struct CmStatementState {
    std::vector<CmControlEntry> constructs;
    // False from a construct's keyword until its entry is pushed, so that the end of a construct
    // whose head failed does not close the one around it.
    bool control_pushed = true;
    bool loops_while = true; // rather than until
    CmForHead for_head;
    std::vector<CmLabel> labels;
    std::vector<CmLabel> gotos;
};

// What lasts for one text.
struct CmTextState {
    CmLexer lexer;
    bool messages_recorded = false;
    bool size_reported = false;
    CmSection section = CmSection::None;
    ObAccess access = ObAccess::Public; // of the member being declared
    bool routine_is_global = false;
    int routine_number = not_found; // the routine id of the last script begun
    ObTypeWord event_object_type = no_type;
    // A text compiled alone into its class replaces the class's instance variables, or its external functions,
    // at the first section of the kind; the sections after it add to it.
    bool instance_variables_replaced = false;
    bool type_prototypes_replaced = false;
    CmExpressionState expression;
    CmDeclarationState declaration;
    CmDefinitionState definition;
    CmRoutineState routine;
    CmStatementState statements;
    CmSqlState sql;
};

struct CmContext final : CmTextState, ObCompilerServices, CmLexerClient {
    CmContext(ObContext& context, CmOptions compiler_options)
        : ob_context(&context)
        , options(std::move(compiler_options))
    {
    }

    ObContext* ob_context;
    CmOptions options;
    std::vector<CmErrorEntry> error_list;
    std::vector<CmErrorEntry> block_warnings; // of block compiles, which they neither list nor fail for
    ScnFailure failed_scan;

    // What is being compiled, and how.
    ObGroup* group = nullptr;
    ObTypeWord type_index = no_type;
    const ObSourceBlock* block = nullptr;          // null outside a block compile
    std::span<const ObSourceBlock> blocks_after;   // the blocks of the same compile that follow it
    std::optional<std::size_t> failed_block_index; // of the last block compile that failed in a block
    CmCompilePass compile_pass = CmCompilePass::Everything;
    bool gen_code = true; // false while a script is only checked
    DbiSession* sql_session = nullptr;
    bool sql_session_asked = false; // the connect callback is asked once a compile, however it answers

    ObContext& ob() const { return *ob_context; }
    CmTrace trace() const { return ob_context->trace.get(); }
    // False for a text that belongs to no type.
    ObClass compiled_class() const { return ob_resolve_class(ob(), group, type_index); }
    bool declarations_only() const { return compile_pass == CmCompilePass::Declarations; }
    bool code_will_run() const { return gen_code && !declarations_only(); }
    bool in_type_block() const { return section >= CmSection::InstanceVariables; }
    std::string take_name() { return lexer.take<std::string>(); }

    std::optional<std::vector<ScnBlock>> scan_source(std::string_view text) override;
    bool compile_blocks(
        ObContext& context, ObGroupIndex index, std::span<const ObSourceBlock> blocks, CmCompilePass pass) override;
    std::optional<std::size_t> failed_block() const override { return failed_block_index; }
    std::size_t message_count() const override { return error_list.size(); }
    void forget_messages_after(std::size_t count) override { error_list.resize(std::min(count, error_list.size())); }
    bool compile_group(ObContext& context, ObGroupIndex index) override;
    void report_source_fault(ObSourceFault fault) override;
    void lexical_error(CmMessage message, std::string argument) override;
    bool is_type_name(std::string_view name) const override;
};

// Records a message. Answers whether the action may go on, which it may after a warning.
bool cm_compiler_error_at_line(
    CmContext& cm, int line, CmMessage message, std::initializer_list<std::string> arguments = {});
bool CM_COMPILER_ERROR(CmContext& cm, CmMessage message, std::initializer_list<std::string> arguments = {});

// Parses one text into the context's group and class.
bool cm_compile_text(CmContext& cm, std::string_view text);

// The group to compile into; null, after the message that its source cannot be read, when there is none.
ObGroup* group_to_compile(CmContext& cm, ObGroupIndex index);

// Does one job in another object manager than the compiler's own.
template <typename Job>
bool working_in(CmContext& cm, ObContext& context, Job job)
{
    ObContext* own = std::exchange(cm.ob_context, &context);
    const bool compiled = job();
    cm.ob_context = own;
    return compiled;
}

// The semantic actions. Each answers false, after a message, to start error recovery.
#define ACTION(name) bool name(CmContext& cm);
#include "compiler/script_grammar_actions.inc"
#undef ACTION

} // namespace kv
