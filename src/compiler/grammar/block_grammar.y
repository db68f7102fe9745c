// The outline of object source: where each block begins and ends, with its contents skipped.
//
// The terminal `otherwise` swallows any token that would else be an error, so a block runs to the
// first END that its own closing keyword follows. The actions are defined in block_scanner.cpp.

%define lr.default-reduction most
%expect 0

%token otherwise
%token FUNCTION SUBROUTINE ON_EVT END GLOBAL TYPE EXTERNAL SYSTEM VARIABLES SHARED FORWARD
%token PROTOTYPES PUBLIC PRIVATE PROTECTED CR SEMI STRING_TOKEN SQ_STRING_TOKEN IDENTIFIER
%token MISC_TOKEN

%start block_source

%%

block_source
    : source_block
    | block_source source_block;

source_block
    : forward_block
    | variables_block
    | type_block
    | declaration_line
    | event_block
    | function_block
    | subroutine_block
    | type_section_block
    | prototypes_block;

any_tokens
    : otherwise
    | any_tokens otherwise;

forward_block: FORWARD { opens(Forward) } any_tokens END forward_tail;

forward_tail
    : FORWARD { closes(Forward) } block_line_end
    | any_tokens END forward_tail;

prototypes_block: FORWARD PROTOTYPES { opens(ForwardPrototypes) } any_tokens END prototypes_tail;

prototypes_tail
    : PROTOTYPES { closes(ForwardPrototypes) } block_line_end
    | any_tokens END prototypes_tail;

variables_block: variables_scope_word VARIABLES { opens(Variables) } any_tokens END variables_tail;

variables_tail
    : VARIABLES { closes(Variables) } block_line_end
    | any_tokens END variables_tail;

variables_scope_word
    : GLOBAL
    | SHARED;

type_block
    : TYPE { opens(Type) } any_tokens END type_tail
    | GLOBAL TYPE { opens(Type) } any_tokens END type_tail
    | SHARED TYPE { opens(Type) } any_tokens END type_tail;

type_tail
    : TYPE { closes(Type) } block_line_end
    | any_tokens END type_tail;

declaration_line: declaration_head block_line_end { closes(DeclarationLine) };

declaration_head: declaration_prefix IDENTIFIER { opens(DeclarationLine) } any_tokens;

declaration_prefix
    : %empty
    | GLOBAL
    | EXTERNAL;

event_block: ON_EVT { opens(Event) } any_tokens END event_tail;

event_tail
    : ON_EVT { closes(Event) } block_line_end
    | any_tokens END event_tail;

function_block: routine_prefix FUNCTION { opens(Function) } any_tokens END function_tail;

function_tail
    : FUNCTION { closes(Function) } block_line_end
    | any_tokens END function_tail;

subroutine_block: routine_prefix SUBROUTINE { opens(Subroutine) } any_tokens END subroutine_tail;

subroutine_tail
    : SUBROUTINE { closes(Subroutine) } block_line_end
    | any_tokens END subroutine_tail;

routine_prefix
    : %empty
    | routine_scope_word
    | routine_access_word
    | routine_access_word routine_scope_word
    | routine_scope_word routine_access_word;

routine_scope_word
    : GLOBAL
    | SYSTEM;

routine_access_word
    : PUBLIC
    | PRIVATE
    | PROTECTED;

type_section_block
    : TYPE VARIABLES { opens(InstanceVariables) } any_tokens END type_variables_tail
    | TYPE PROTOTYPES { opens(TypePrototypes) } any_tokens END type_prototypes_tail;

type_variables_tail
    : VARIABLES { closes(InstanceVariables) } block_line_end
    | any_tokens END type_variables_tail;

type_prototypes_tail
    : PROTOTYPES { closes(TypePrototypes) } block_line_end
    | any_tokens END type_prototypes_tail;

block_line_end
    : CR
    | SEMI
    | SEMI CR;
