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

forward_block: FORWARD { opens(Forward) } forward_body FORWARD { closes(Forward) } block_line_end;

forward_body
    : any_tokens END
    | forward_body any_tokens END;

prototypes_block: FORWARD PROTOTYPES { opens(ForwardPrototypes) } prototypes_body PROTOTYPES { closes(ForwardPrototypes) } block_line_end;

prototypes_body
    : any_tokens END
    | prototypes_body any_tokens END;

variables_block: variables_scope_word VARIABLES { opens(Variables) } variables_body VARIABLES { closes(Variables) } block_line_end;

variables_body
    : any_tokens END
    | variables_body any_tokens END;

variables_scope_word
    : GLOBAL
    | SHARED;

type_block: type_head type_body TYPE { closes(Type) } block_line_end;

type_head
    : TYPE { opens(Type) }
    | GLOBAL TYPE { opens(Type) }
    | SHARED TYPE { opens(Type) };

type_body
    : any_tokens END
    | type_body any_tokens END;

declaration_line: declaration_head block_line_end { closes(DeclarationLine) };

declaration_head: declaration_prefix IDENTIFIER { opens(DeclarationLine) } any_tokens;

declaration_prefix
    : %empty
    | GLOBAL
    | EXTERNAL;

event_block: ON_EVT { opens(Event) } event_body ON_EVT { closes(Event) } block_line_end;

event_body
    : any_tokens END
    | event_body any_tokens END;

function_block: routine_prefix FUNCTION { opens(Function) } function_body FUNCTION { closes(Function) } block_line_end;

function_body
    : any_tokens END
    | function_body any_tokens END;

subroutine_block: routine_prefix SUBROUTINE { opens(Subroutine) } subroutine_body SUBROUTINE { closes(Subroutine) } block_line_end;

subroutine_body
    : any_tokens END
    | subroutine_body any_tokens END;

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
    : TYPE VARIABLES { opens(InstanceVariables) } variables_body VARIABLES { closes(InstanceVariables) } block_line_end
    | TYPE PROTOTYPES { opens(TypePrototypes) } prototypes_body PROTOTYPES { closes(TypePrototypes) } block_line_end;

block_line_end
    : CR
    | SEMI
    | SEMI CR;
