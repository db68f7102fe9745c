// The grammar of the script language: routines, event scripts, declarations and embedded SQL.
//
// Bison only builds the automaton (see make_tables.py); parser.cpp runs it. An action is the name
// of a function `bool name(CmContext&)`, and an action that answers false starts error recovery.
// The terminal `otherwise` swallows any token that would else be an error.
//
// Actions take token values from a queue and read the lexer's line and raw text, so they depend on
// when the lookahead is read: moving one, or changing the default reductions, changes the language.

%define lr.default-reduction most
%expect 0

%token otherwise
%token SUBROUTINE FUNCTION ON_EVT END AND OR NOT TRUE_TOKEN FALSE_TOKEN IF THEN ELSE ELSEIF DO LOOP
%token WHILE UNTIL GLOBAL TYPE ENUMERATED DECLARE REF EVENT WITH WITHIN TO EXTERNAL SYSTEM GOTO EXIT
%token CONTINUE FOR RETURN HALT CHOOSE CASE IS STEP NEXT FROM CREATE DESTROY THIS PARENT VARIABLES
%token SHARED FORWARD LIBRARY PROTOTYPES CALL PUBLIC PRIVATE PROTECTED READONLY SUPER DEBUG CLOSE
%token COMMIT CONNECT CURSOR DELETE DESCRIBE DESCRIPTOR DISCONNECT DYNAMIC EXECUTE FETCH FIRST
%token IMMEDIATE INSERT INTO LAST OF OPEN PRIOR ROLLBACK PREPARE PROCEDURE SELECT SELECTBLOB UPDATE
%token UPDATEBLOB USING LPAREN RPAREN COMMA CR SEMI LCURLY RCURLY LBRAC RBRAC EQUAL PLUS PLUSEQUAL
%token PLUSPLUS DASH DASHEQUAL DASHDASH STAR STAREQUAL SLASH SLASHEQUAL CARET CARETEQUAL NEQ GT LT
%token GE LE DOT DOTDOT ELLIPSIS VERTVERT COLON COLONCOLON BANG BACKQUOTE INT_TOKEN FLOAT_TOKEN
%token DOUBLE_TOKEN DECIMAL_TOKEN STRING_TOKEN SQ_STRING_TOKEN IDENTIFIER TIME_TOKEN DATE_TOKEN
%token ENUM_TOKEN DBPARM BRANCH1 BRANCH2 BRANCH3 BRANCH4

%start script_unit

%%

// ---- Program structure and routine definitions

script_unit
    : script_item
    | script_unit script_item;

script_item
    : routine_declaration
    | event_script
    | forward_section
    | type_declaration
    | forward_variable_declaration
    | variables_section
    | type_section
    | forward_prototypes_section;

routine_declaration: routine_modifiers routine_definition;

routine_definition
    : FUNCTION { cm_routine_begin } function_head statement_end routine_body FUNCTION routine_end
    | SUBROUTINE { cm_routine_begin } subroutine_head statement_end routine_body SUBROUTINE
          routine_end;

routine_end: statement_end { cm_routine_end };

routine_modifiers
    : %empty { cm_access_default }
    | routine_scope { cm_access_default }
    | access_keyword
    | access_keyword routine_scope
    | routine_scope access_keyword;

routine_scope
    : GLOBAL { cm_scope_global }
    | SYSTEM { cm_scope_system };

access_keyword
    : PUBLIC { cm_access_public }
    | PRIVATE { cm_access_private }
    | PROTECTED { cm_access_protected };

function_head: function_type_and_name parameter_list { cm_function_args_end };

function_type_and_name: type_spec routine_name_word { cm_function_head };

subroutine_head: subroutine_name parameter_list { cm_function_args_end };

subroutine_name: routine_name_word { cm_function_head };

routine_identifier: IDENTIFIER { cm_routine_name_ident };

event_name
    : CLOSE { cm_routine_name_close }
    | CREATE { cm_routine_name_create }
    | DESTROY { cm_routine_name_destroy }
    | OPEN { cm_routine_name_open }
    | routine_identifier;

routine_name_word
    : CLOSE { cm_routine_name_close }
    | OPEN { cm_routine_name_open }
    | UPDATE { cm_routine_name_update }
    | routine_identifier;

type_spec
    : type_identifier precision_opt
    | IDENTIFIER BACKQUOTE { cm_type_lib_qualified } type_identifier precision_opt;

type_identifier: IDENTIFIER { cm_type_name };

precision_opt
    : %empty
    | LCURLY INT_TOKEN { cm_decimal_precision } RCURLY;

parameter_list
    : LPAREN parameters RPAREN
    | LPAREN RPAREN;

parameters
    : parameter
    | parameters COMMA parameter;

parameter
    : pass_mode type_spec IDENTIFIER { cm_argument }
    | pass_mode type_spec name_identifier LBRAC RBRAC { cm_argument_array }
    | pass_mode type_spec name_identifier dims_open dimension_list RBRAC { cm_argument_array };

pass_mode
    : %empty { cm_arg_pass_value }
    | REF { cm_arg_pass_ref }
    | READONLY { cm_arg_pass_readonly };

statement_end
    : CR
    | SEMI
    | SEMI CR;

string_literal
    : STRING_TOKEN
    | SQ_STRING_TOKEN;

// ---- Event scripts

event_script
    : ON_EVT event_target { cm_event_script_begin } event_target_suffix statement_end routine_body
          ON_EVT routine_end
    | error ON_EVT statement_end;

event_target
    : event_object_name DOT event_name
    | event_object_name COLONCOLON event_name
    | event_name;

event_object_name: IDENTIFIER { cm_event_object_name };

event_target_suffix: %empty;

// ---- Forward section

forward_section: FORWARD { cm_forward_begin } statement_end forward_items forward_end;

forward_end: END FORWARD statement_end { cm_forward_end };

forward_items
    : forward_item
    | forward_items forward_item;

forward_item
    : type_declaration
    | forward_variable_declaration;

// ---- Type declarations

type_declaration
    : TYPE type_definition
    | GLOBAL { cm_global_type } TYPE type_definition
    | SYSTEM { cm_system_type } TYPE type_definition;

type_definition
    : class_definition
    | enumeration_definition;

class_definition: class_head class_body { cm_typedef_end };

class_head: new_type_name ancestor_clause within_clause statement_end { cm_typedef_head };

new_type_name: IDENTIFIER { cm_typedef_name };

class_body
    : member_declarations statement_end END TYPE statement_end
    | END TYPE statement_end;

member_declarations
    : member_declaration
    | member_declarations statement_end member_declaration;

member_declaration
    : instance_variable_declaration
    | event_declaration
    | function_declaration
    | access_section_label;

instance_variable_declaration: member_access readonly_opt type_spec instance_variable_list;

member_access
    : %empty { cm_access_default }
    | access_keyword;

readonly_opt
    : %empty
    | READONLY { cm_decl_readonly_word };

event_declaration: EVENT declared_event_name event_id_opt { cm_event_declare };

declared_event_name
    : IDENTIFIER { cm_event_name_ident }
    | OPEN { cm_event_name_open }
    | CLOSE { cm_event_name_close };

event_id_opt
    : %empty
    | IDENTIFIER { cm_event_system_id };

function_declaration: routine_modifiers prototype;

prototype
    : FUNCTION { cm_routine_begin } prototype_type_and_name prototype_tail
    | SUBROUTINE { cm_routine_begin } prototype_subroutine_name prototype_tail;

prototype_tail: prototype_parameter_list library_clause { cm_prototype_end };

access_section_label: section_keyword COLON;

section_keyword
    : PUBLIC { cm_section_public }
    | PRIVATE { cm_section_private }
    | PROTECTED { cm_section_protected };

instance_variable_list
    : instance_variable
    | instance_variable_list COMMA instance_variable;

instance_variable
    : instance_variable_name
    | instance_variable_name initializer_equal expression { cm_init_field_value };

initializer_equal: EQUAL { cm_init_value_begin };

instance_variable_name
    : member_name { cm_instvar_name }
    | member_name LBRAC RBRAC { cm_instvar_array }
    | member_name dims_open dimension_list RBRAC { cm_instvar_array };

member_name: IDENTIFIER { cm_decl_name };

ancestor_clause
    : %empty
    | FROM type_spec { cm_typedef_from };

within_clause
    : %empty
    | WITHIN type_spec { cm_typedef_within };

enumeration_definition: enumeration_name ENUMERATED enumeration_body { cm_enum_end };

enumeration_name: new_type_name { cm_enum_type_name };

enumeration_body: statement_end enumeration_entries statement_end END TYPE statement_end;

enumeration_entries
    : enumeration_entry
    | enumeration_entries statement_end enumeration_entry;

enumeration_entry
    : enumeration_entry_name { cm_enum_entry }
    | enumeration_entry_name EQUAL signed_integer { cm_enum_entry_value };

enumeration_entry_name
    : ENUM_TOKEN { cm_decl_name }
    | IDENTIFIER { cm_decl_name };

// ---- Type sections and prototypes

type_section
    : TYPE VARIABLES statement_end { cm_type_variables_begin } type_variables_body statement_end
    | TYPE PROTOTYPES statement_end { cm_type_prototypes_begin } prototypes_body statement_end;

type_variables_body: type_variables_items END VARIABLES { cm_type_variables_end };

type_variables_items
    : %empty
    | type_variables_items type_variables_item;

type_variables_item
    : instance_variable_declaration statement_end
    | access_section_label statement_end
    | cursor_declaration;

prototypes_body: prototypes_items END PROTOTYPES { cm_prototypes_end };

prototypes_items
    : %empty
    | prototypes_items prototypes_item;

prototypes_item
    : function_declaration statement_end
    | access_section_label statement_end;

forward_prototypes_section
    : FORWARD PROTOTYPES statement_end { cm_forward_prototypes_begin } prototypes_body
          statement_end;

prototype_type_and_name: type_spec routine_name_word { cm_prototype_head };

prototype_subroutine_name: routine_name_word { cm_prototype_head };

prototype_parameter_list
    : LPAREN prototype_parameters RPAREN
    | LPAREN RPAREN;

prototype_parameters
    : prototype_parameter_items
    | prototype_parameter_items COMMA ELLIPSIS { cm_proto_varargs }
    | ELLIPSIS { cm_proto_varargs };

prototype_parameter_items
    : prototype_parameter
    | prototype_parameter_items COMMA prototype_parameter;

prototype_parameter
    : prototype_pass_mode type_spec IDENTIFIER { cm_proto_arg }
    | prototype_pass_mode type_spec name_identifier LBRAC RBRAC { cm_proto_arg_array }
    | prototype_pass_mode type_spec name_identifier dims_open dimension_list RBRAC
          { cm_proto_arg_array };

prototype_pass_mode
    : %empty { cm_arg_pass_value }
    | REF { cm_arg_pass_ref }
    | READONLY { cm_arg_pass_readonly };

library_clause
    : %empty
    | LIBRARY string_literal { cm_proto_library };

// ---- Variables sections

forward_variable_declaration: variable_declaration;

variables_section: variables_scope_keyword variables_body;

variables_scope_keyword
    : GLOBAL { cm_global_variables_begin }
    | SHARED { cm_shared_variables_begin };

variables_body: VARIABLES statement_end variables_end statement_end;

variables_end: variables_declarations END VARIABLES { cm_variables_end };

variables_declarations
    : %empty
    | variables_declarations declaration_body;

// ---- Routine bodies, local declarations and statement lists

routine_body
    : statements END
    | variables_body statements END;

variable_declaration
    : declaration_body
    | declaration_scope declaration_body;

declaration_scope
    : GLOBAL { cm_decl_global_word }
    | EXTERNAL { cm_decl_external_word };

declaration_body
    : type_spec declarator_list statement_end
    | readonly_keyword type_spec declarator_list statement_end
    | cursor_declaration;

readonly_keyword: READONLY { cm_decl_readonly_word };

declarator_list
    : declarator
    | declarator_list COMMA declarator;

declarator
    : initialised_declarator
    | TYPE { cm_type_as_variable };

initialised_declarator
    : declared_name
    | declared_name initializer_equal expression { cm_init_local_value };

declared_name
    : IDENTIFIER { cm_variable_name }
    | name_identifier LBRAC RBRAC { cm_variable_array }
    | name_identifier dims_open dimension_list RBRAC { cm_variable_array };

dims_open: LBRAC { cm_array_dims_begin };

dimension_list
    : dimension
    | dimension_list COMMA dimension;

dimension
    : signed_integer { cm_upper_subscript }
    | signed_integer { cm_lower_subscript } TO signed_integer { cm_upper_subscript };

statements
    : %empty
    | statements statement;

statement
    : simple_statement statement_end
    | compound_statement statement_end
    | labeled_statement
    | variable_declaration
    | sql_statement
    | error statement_end;

simple_statement
    : assignment
    | increment_statement
    | decrement_statement
    | invocation_statement
    | ancestor_call_statement
    | goto_statement
    | exit_statement
    | continue_statement
    | return_statement
    | halt_statement
    | destroy_statement;

compound_statement
    : if_statement
    | do_statement
    | choose_statement
    | for_statement;

labeled_statement
    : IDENTIFIER COLON { cm_stmt_label } statement
    | IDENTIFIER COLON { cm_stmt_label } statement_end;

// ---- Embedded SQL

sql_statement
    : close_statement
    | commit_statement
    | connect_statement
    | delete_statement
    | describe_statement
    | disconnect_statement
    | execute_statement
    | fetch_statement
    | insert_statement
    | open_statement
    | prepare_statement
    | rollback_statement
    | selectblob_statement
    | select_statement
    | updateblob_statement
    | update_statement;

sql_terminator
    : SEMI CR
    | SEMI;

close_statement: CLOSE IDENTIFIER sql_terminator { cm_sql_close };

commit_statement: COMMIT { cm_sql_begin } commit_rest;

commit_rest: transaction_clause { cm_sql_commit };

connect_statement: CONNECT { cm_sql_begin } connect_rest;

connect_rest: transaction_clause { cm_sql_connect };

cursor_definition
    : CURSOR FOR sql_text sql_end { cm_sql_declare_cursor }
    | dynamic_cursor_definition;

dynamic_cursor_definition: DYNAMIC CURSOR FOR lvalue { cm_sql_staging } dynamic_cursor_end;

dynamic_cursor_end: sql_terminator { cm_sql_declare_dyn_cursor };

dynamic_procedure_definition: DYNAMIC PROCEDURE FOR lvalue { cm_sql_staging } dynamic_procedure_end;

dynamic_procedure_end: sql_terminator { cm_sql_declare_dyn_proc };

procedure_definition
    : PROCEDURE FOR { cm_sql_execute_keyword } procedure_text
    | dynamic_procedure_definition;

procedure_text: sql_text sql_end { cm_sql_declare_proc };

cursor_declaration: DECLARE { cm_sql_begin_text } cursor_declaration_rest;

cursor_declaration_rest: IDENTIFIER { cm_sql_declare_name } cursor_or_procedure;

cursor_or_procedure
    : cursor_definition
    | procedure_definition;

delete_statement: DELETE { cm_sql_begin_text } delete_rest;

delete_rest
    : where_current_of sql_terminator { cm_sql_delete }
    | sql_text sql_end { cm_sql_delete }
    | error sql_terminator;

where_current_of: sql_text of_keyword IDENTIFIER { cm_sql_name };

of_keyword: OF { cm_sql_text_token };

disconnect_statement: DISCONNECT { cm_sql_begin } disconnect_rest;

disconnect_rest: transaction_clause { cm_sql_disconnect };

describe_rest: lvalue { cm_sql_staging } describe_into;

describe_into: INTO lvalue { cm_sql_descriptor } describe_end;

describe_end: sql_terminator { cm_sql_describe };

describe_statement: DESCRIBE { cm_sql_begin } describe_rest;

descriptor_reference: lvalue { cm_sql_descriptor };

sql_command_source
    : string_literal { cm_sql_name }
    | COLON lvalue { cm_sql_text_variable };

host_variable_list
    : host_variable optional_cr
    | host_variable_list COMMA host_variable;

host_variable: COLON lvalue { cm_sql_param };

execute_rest
    : IDENTIFIER sql_terminator { cm_sql_execute_proc }
    | execute_immediate;

execute_immediate
    : IMMEDIATE optional_cr sql_command_source optional_cr sql_end { cm_sql_execute_immediate }
    | execute_dynamic;

execute_dynamic
    : DYNAMIC optional_cr IDENTIFIER { cm_sql_name } optional_cr execute_using_descriptor
    | execute_staging;

execute_using_descriptor
    : USING optional_cr DESCRIPTOR descriptor_reference sql_terminator { cm_sql_execute_dyn_desc }
    | execute_using_parameters;

execute_using_parameters
    : USING optional_cr host_variable_list sql_terminator { cm_sql_execute_dyn }
    | execute_plain_end;

execute_plain_end: sql_terminator { cm_sql_execute_dyn };

execute_staging: lvalue { cm_sql_staging } execute_staging_using;

execute_staging_using
    : optional_cr USING optional_cr host_variable_list sql_terminator { cm_sql_execute_staging };

execute_statement: EXECUTE { cm_sql_begin } optional_cr execute_rest;

fetch_statement: FETCH { cm_sql_begin } optional_cr fetch_rest;

fetch_rest: fetch_direction IDENTIFIER { cm_sql_name } fetch_target;

fetch_target
    : optional_cr INTO into_list sql_terminator { cm_sql_fetch }
    | fetch_using_descriptor;

fetch_using_descriptor: USING DESCRIPTOR descriptor_reference sql_terminator { cm_sql_fetch };

fetch_direction
    : FIRST { cm_sql_fetch_first }
    | LAST { cm_sql_fetch_last }
    | fetch_next_prior;

fetch_next_prior
    : NEXT
    | PRIOR { cm_sql_fetch_prior }
    | %empty;

sql_text
    : sql_text_item
    | sql_text sql_text_item;

sql_text_item
    : otherwise { cm_sql_text_token }
    | COLON lvalue { cm_sql_host_var };

insert_statement: INSERT { cm_sql_begin_text } sql_text sql_end { cm_sql_insert };

open_rest
    : IDENTIFIER sql_terminator { cm_sql_open }
    | DYNAMIC IDENTIFIER { cm_sql_name } open_dynamic_rest;

open_statement: OPEN { cm_sql_begin } open_rest;

open_dynamic_rest
    : USING DESCRIPTOR descriptor_reference sql_terminator { cm_sql_open_dyn_desc }
    | open_using_parameters;

open_using_parameters
    : USING optional_cr host_variable_list sql_terminator { cm_sql_open_dyn }
    | open_plain_end;

open_plain_end: sql_terminator { cm_sql_open_dyn };

into_list_head: into_list COMMA { cm_sql_into_comma };

into_list
    : into_item
    | into_list_head into_item;

into_variable: COLON lvalue { cm_sql_into_var } indicator_variable;

into_item: optional_cr into_variable optional_cr;

indicator_variable
    : COLON lvalue { cm_sql_into_var }
    | %empty;

prepare_rest: lvalue { cm_sql_staging } optional_cr prepare_from;

prepare_from: FROM optional_cr sql_command_source optional_cr sql_end { cm_sql_prepare };

prepare_statement: PREPARE { cm_sql_begin } optional_cr prepare_rest;

rollback_statement: ROLLBACK { cm_sql_begin } rollback_rest;

rollback_rest: transaction_clause { cm_sql_rollback };

selectblob_statement: SELECTBLOB { cm_sql_begin_text } selectblob_rest;

selectblob_rest
    : sql_text INTO { cm_sql_into_begin } into_list FROM { cm_sql_from } sql_text sql_end
          { cm_sql_selectblob };

select_statement: SELECT { cm_sql_begin_text } select_rest;

select_rest
    : sql_text INTO { cm_sql_into_begin } into_list FROM { cm_sql_from } sql_text sql_end
          { cm_sql_select };

transaction_clause: sql_end;

updateblob_rest: sql_text sql_end { cm_sql_updateblob };

updateblob_statement: UPDATEBLOB { cm_sql_begin_text } updateblob_rest;

update_statement: UPDATE { cm_sql_update_begin } update_rest;

update_rest
    : update_where_current_of sql_terminator { cm_sql_update }
    | sql_text sql_end { cm_sql_update };

update_where_current_of: sql_text update_of_keyword IDENTIFIER { cm_sql_name };

update_of_keyword: OF { cm_sql_text_token };

sql_end
    : USING optional_cr lvalue optional_cr sql_terminator { cm_sql_using }
    | sql_terminator;

// A line of an SQL statement may end in a comment, in its INTO and USING lists as among its words.
optional_cr
    : CR
    | sql_comment CR
    | %empty;

sql_comment: DASHDASH { cm_sql_comment };

// ---- Simple and compound statements

assignment: lvalue { cm_assign_target } assignment_tail;

assignment_tail
    : EQUAL assigned_value { cm_assign }
    | PLUSEQUAL assigned_value { cm_plus_assign }
    | DASHEQUAL assigned_value { cm_minus_assign }
    | STAREQUAL assigned_value { cm_times_assign }
    | SLASHEQUAL assigned_value { cm_divide_assign }
    | CARETEQUAL assigned_value { cm_raise_assign };

increment_statement: lvalue PLUSPLUS { cm_increment };

decrement_statement: lvalue DASHDASH { cm_decrement };

invocation_statement
    : lvalue { cm_stmt_expression }
    | invocation_expression { cm_stmt_expression };

assigned_value
    : expression
    | CREATE IDENTIFIER { cm_create_expr };

goto_statement: GOTO IDENTIFIER { cm_stmt_goto };

exit_statement: EXIT { cm_stmt_exit };

continue_statement: CONTINUE { cm_stmt_continue };

return_statement
    : RETURN return_value { cm_stmt_return }
    | RETURN { cm_stmt_return };

return_value: expression { cm_return_expr };

halt_statement
    : HALT { cm_stmt_halt }
    | HALT CLOSE { cm_stmt_halt_close };

destroy_statement
    : DESTROY lvalue { cm_destroy }
    | DESTROY LPAREN lvalue RPAREN { cm_destroy };

if_statement: IF { cm_stmt_begin } if_rest;

if_rest
    : if_condition simple_statement { cm_if_end }
    | if_condition simple_statement else_keyword simple_statement { cm_if_end }
    | if_condition block_statements elseif_parts else_part END IF { cm_if_end }
    | error END IF { cm_if_end };

if_condition: expression then_keyword { cm_if_then };

then_keyword: THEN;

block_statements: statement_end statements;

else_keyword: ELSE { cm_if_else };

elseif_parts
    : %empty
    | elseif_parts elseif_part;

elseif_part: elseif_keyword elseif_condition;

elseif_keyword: ELSEIF { cm_if_else };

elseif_condition: expression then_keyword { cm_elseif_then } block_statements;

else_part
    : %empty
    | else_keyword statement_end statements;

do_statement: DO { cm_stmt_begin } do_rest;

do_rest
    : statement_end { cm_do_body } do_loop_body
    | WHILE { cm_do_body } do_while_rest
    | UNTIL { cm_do_body } do_until_rest
    | error LOOP { cm_do_loop_end };

do_loop_body: statements LOOP loop_condition { cm_do_loop_end };

do_while_rest
    : while_condition statement_end { cm_do_cond_end } statements loop_keyword
    | error loop_keyword;

do_until_rest
    : until_condition statement_end { cm_do_cond_end } statements loop_keyword
    | error loop_keyword;

while_condition: expression { cm_loop_while_cond };

until_condition: expression { cm_loop_until_cond };

loop_condition
    : WHILE expression { cm_loop_while_cond }
    | UNTIL expression { cm_loop_until_cond };

loop_keyword: LOOP { cm_do_while_loop };

choose_statement: CHOOSE { cm_stmt_begin } choose_rest;

choose_rest
    : CASE { cm_choose_begin } choose_expression statement_end case_clauses choose_end
    | error choose_end;

choose_expression: expression { cm_choose_expr };

case_clauses
    : case_list
    | case_list case_else;

case_list
    : case_clause
    | case_list case_clause;

case_clause: case_keyword case_values { cm_case_body } statement_end statements;

case_keyword: CASE { cm_case_begin };

case_values: case_value_list { cm_expr_end };

case_value_list
    : case_value
    | case_value_list COMMA case_value { cm_case_value_next };

case_value
    : or_expression { cm_case_value }
    | or_expression { cm_case_range_from } case_range_end
    | IS GT or_expression { cm_case_is_gt }
    | IS GE or_expression { cm_case_is_ge }
    | IS LT or_expression { cm_case_is_lt }
    | IS LE or_expression { cm_case_is_le };

case_range_end: TO or_expression { cm_case_range_to };

case_else: CASE ELSE { cm_case_else } statement_end statements;

choose_end: END CHOOSE { cm_choose_end };

for_statement: FOR { cm_for_begin } for_rest;

for_rest
    : for_variable for_range for_step { cm_for_body } statement_end for_body
    | error for_end;

for_variable: lvalue { cm_for_variable };

for_range: EQUAL expression { cm_for_init } TO for_limit;

for_limit: expression { cm_for_limit };

for_step
    : %empty
    | STEP step_constant;

for_body: statements for_end;

for_end
    : END FOR { cm_for_next }
    | NEXT { cm_for_next };

// ---- Signed constants

signed_integer
    : INT_TOKEN { cm_decl_int_const }
    | PLUS INT_TOKEN { cm_decl_int_const }
    | DASH INT_TOKEN { cm_decl_negative_int_const };

step_integer
    : INT_TOKEN { cm_step_int_const }
    | PLUS INT_TOKEN { cm_step_int_const }
    | DASH INT_TOKEN { cm_step_negative_int_const };

step_real
    : FLOAT_TOKEN { cm_step_real_const }
    | PLUS FLOAT_TOKEN { cm_step_real_const }
    | DASH FLOAT_TOKEN { cm_step_negative_real_const };

step_double
    : DOUBLE_TOKEN { cm_step_double_const }
    | PLUS DOUBLE_TOKEN { cm_step_double_const }
    | DASH DOUBLE_TOKEN { cm_step_negative_double_const };

step_decimal
    : DECIMAL_TOKEN { cm_step_decimal_const }
    | PLUS DECIMAL_TOKEN { cm_step_decimal_const }
    | DASH DECIMAL_TOKEN { cm_step_negative_decimal_const };

step_constant
    : step_integer
    | step_real
    | step_double
    | step_decimal;

// ---- Expressions, references and calls

arguments_opt
    : %empty
    | arguments;

arguments
    : argument
    | arguments COMMA argument;

argument: expression { cm_add_exprarg };

expression: or_expression { cm_expr_end };

or_expression
    : and_expression
    | or_expression OR and_expression { cm_expr_or };

and_expression
    : not_expression
    | and_expression AND not_expression { cm_expr_and };

not_expression
    : comparison
    | NOT comparison { cm_expr_not };

comparison
    : sum
    | sum EQUAL sum { cm_expr_eq }
    | sum NEQ sum { cm_expr_ne }
    | sum GT sum { cm_expr_gt }
    | sum LT sum { cm_expr_lt }
    | sum GE sum { cm_expr_ge }
    | sum LE sum { cm_expr_le };

sum
    : sum PLUS product { cm_expr_add }
    | sum DASH product { cm_expr_subtract }
    | product;

product
    : product STAR exponentiation { cm_expr_multiply }
    | product SLASH exponentiation { cm_expr_divide }
    | exponentiation;

exponentiation
    : exponentiation CARET signed_factor { cm_expr_raise }
    | signed_factor;

signed_factor
    : PLUS primary
    | DASH primary { cm_expr_negate }
    | primary;

primary
    : reference
    | LPAREN or_expression RPAREN
    | ENUM_TOKEN { cm_expr_enum_const }
    | INT_TOKEN { cm_expr_int_const }
    | FLOAT_TOKEN { cm_expr_real_const }
    | DOUBLE_TOKEN { cm_expr_double_const }
    | DECIMAL_TOKEN { cm_expr_decimal_const }
    | string_literal { cm_expr_string_const }
    | TRUE_TOKEN { cm_expr_true }
    | FALSE_TOKEN { cm_expr_false }
    | TIME_TOKEN { cm_expr_time_const }
    | DATE_TOKEN { cm_expr_date_const }
    | array_list { cm_expr_arraylist };

array_list: array_list_open array_list_items RCURLY;

array_list_open: LCURLY { cm_open_list };

array_list_items
    : array_list_item
    | array_list_items COMMA array_list_item { cm_arraylist_arg_process };

array_list_item: array_list_expression { cm_arraylist_arg };

array_list_expression: expression { cm_add_exprarg };

reference
    : name_identifier { cm_expr_identifier }
    | PARENT { cm_expr_parent }
    | THIS { cm_expr_this }
    | function_call
    | reference subscript
    | reference member;

lvalue: lvalue_path { cm_expr_end };

lvalue_path
    : name_identifier { cm_expr_identifier }
    | name_identifier { cm_expr_identifier } selectors
    | THIS { cm_expr_this } member_path
    | PARENT { cm_expr_parent } member_path;

selectors
    : selector
    | selectors selector;

member_path
    : member
    | member selectors;

selector
    : subscript
    | member;

member
    : DOT field_name { cm_expr_dot }
    | DOT routine_name_word argument_list { cm_expr_dotcall };

field_name: IDENTIFIER { cm_expr_field_name };

name_identifier: IDENTIFIER { cm_keep_name };

invocation_expression: function_call { cm_expr_end };

routine_qualifier
    : type_spec COLONCOLON { cm_qualifier_type }
    | SUPER COLONCOLON { cm_qualifier_super };

ancestor_call_statement: CALL ancestor_event { cm_stmt_call };

ancestor_event
    : routine_qualifier event_name
    | event_name;

function_call
    : routine_qualifier routine_name_word argument_list { cm_expr_funccall }
    | routine_name_word argument_list { cm_expr_funccall };

argument_list: argument_list_open arguments_opt RPAREN;

argument_list_open: LPAREN { cm_open_list };

subscript: subscript_open subscripts_opt RBRAC { cm_expr_index };

subscript_open: LBRAC { cm_open_list };

subscripts_opt
    : %empty
    | subscripts;

subscripts
    : subscript_item
    | subscripts COMMA subscript_item;

subscript_item: subscript_expression { cm_add_exprarg };

subscript_expression: expression { cm_subscript_expr };
