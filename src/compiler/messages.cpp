// The compiler's string table. Each text begins with its severity letter and a blank.
#include "compiler/messages.h"

#include <algorithm>
#include <string_view>

namespace kv {

namespace {

// Keeps the compiler's messages in one table and builds the text shown to the user. A caller asks
// for the severity letter and for the text separately, and both requests go through the same
// lookup by message. The text is made by replacing the printf-like conversions from left to right
// with arguments that are strings already, so nothing is formatted here. The table is constant and
// no state is kept between calls.
struct MessageText {
    CmMessage message;
    std::string_view text;
};

using enum CmMessage;

// The order of the rows has no meaning, since the lookup compares the message itself; with two
// rows for one message the first would win. Two rows may share their wording and differ in
// severity: "Undefined variable: %s" is a warning as ImplicitVariable and an error as
// UndefinedVariable. The conversions in use are %s, %d, %ld and %lu, and a new text must keep to
// endings that cm_message_text looks for. There is no escape for a literal percent sign. Braces
// are plain text, as in "{%ld} meaningless with type %s".
constexpr MessageText message_texts[] = {
    {IllegalType, "E Illegal data type: %s"},
    {SubscriptNotInteger, "E Array subscript is not an integer"},
    {IfNotBoolean, "E Condition for if statement must be a boolean"},
    {ElseifNotBoolean, "E Condition for elseif statement must be a boolean"},
    {LoopNotBoolean, "E Condition for do loop must be a boolean"},
    {UnusedLabel, "W Unused label: %s"},
    {NoLabel, "E No label for goto: %s"},
    {IncompatibleAssignment, "E Incompatible types in assignment: %s, %s"},
    {TooManyInitializers, "E Array initialization has too many members"},
    {NestedArrayList, "E Nested array list expressions are illegal"},
    {IncompatibleOperands, "E Incompatible types in expression: %s, %s"},
    {IncompatibleStringOperands, "E Incompatible types in string expression: %s, %s"},
    {IncompatibleBooleanOperands, "E Incompatible types in boolean expression: %s, %s"},
    {ImplicitVariable, "W Undefined variable: %s"},
    {UndefinedVariable, "E Undefined variable: %s"},
    {IncompatibleOperand, "E Incompatible type in expression: %s"},
    {IncompatibleNotOperand, "E Incompatible type for NOT operator: %s"},
    {DotOnUndeterminedType, "E Cannot use dot operator on expression of undetermined type"},
    {UnknownField, "E Incompatible field %s for type %s"},
    {NoReturnValue, "E Function with no return value used in expression"},
    {MisplacedGlobal, "E Global variables must be declared inside a routine"},
    {MixedEnumeration, "E Cannot mix valued enumerated fields with non-valued enumerated fields"},
    {IllegalAncestor, "E Illegal data type for parent: %s"},
    {EnumerationAsAncestor, "E Cannot inherit from enumerated type: %s"},
    {CannotOpenRoutine, "E Error opening routine: %s"},
    {IllegalEvent, "E Event (%s) is illegal for current object"},
    {UnknownSystemEvent, "E System event type %s not found"},
    {ParserStackOverflow, "F Stack overflow in parser"},
    {SyntaxError, "E Syntax error"},
    {UndeterminedError, "F Undetermined error"},
    {CannotCreateTypeIds, "E Error creating obtypeid.h"},
    {CannotOpenTypedefs, "E Error opening typedef.scr"},
    {UnclosedComment, "E Unclosed comment beginning at line: %d"},
    {IllegalSymbol, "E Illegal symbol: %s"},
    {UnclosedString, "E Unclosed quoted string"},
    {DatabaseMessage, "D %s"},
    {CursorNotDeclared, "E Cursor/Procedure (%s) has not been declared"},
    {CursorAlreadyDeclared, "E Cursor/Procedure (%s) has already been declared"},
    {FetchCountMismatch, "E Count mismatch between fetch and declare variable references"},
    {NoDatabaseSession, "E Cannot compile without valid database signon"},
    {TransactionExpected, "E Database command must reference transaction object"},
    {UnsupportedHostVariable, "E Variable reference in database statement has unsupported data type"},
    {IndicatorNotInteger, "E Indicator variable reference in database statement must be an integer"},
    {IllegalWithin, "E Illegal data type for within clause: %s"},
    {IllegalCreate, "E Illegal data type for create statement: %s"},
    {IllegalDestroy, "E Illegal data type for destroy statement: %s"},
    {IllegalOnType, "E Illegal data type for on statement: %s"},
    {CreatedOutsideWithin, "E Data type %s must be created in context of it's 'within' class"},
    {UnknownFunction, "E Unknown function name: %s"},
    {BadArguments, "E Bad argument list for function: %s"},
    {DuplicateSymbol, "E Duplicate symbol %s in library %s"},
    {NotSupportedByDbms, "D Database command not supported for this DBMS"},
    {IllegalCounterType, "E Illegal for loop counter variable type: %s"},
    {IllegalStartType, "E Illegal for loop initializor expression type: %s"},
    {IllegalLimitType, "E Illegal for loop terminator expression type: %s"},
    {ExitOutsideLoop, "W Exit statement occurs outside loop construct"},
    {ContinueOutsideLoop, "W Continue statement occurs outside loop construct"},
    {IllegalEnumConstant, "E Illegal enumerated constant: %s"},
    {NoParent, "E Current object has no parent"},
    {InvalidCase, "E Invalid case"},
    {InvalidDotOperand, "E Invalid operand type for Dot operator: %s"},
    {BadOctalEscape, "E Invalid ~ octal character sequence in string"},
    {BadHexEscape, "E Invalid ~ hex character sequence in string"},
    {BadDecimalEscape, "E Invalid ~ decimal character sequence in string"},
    {ArrayAsCounter, "E Illegal to use array as for loop counter variable"},
    {IllegalArrayUse, "E Illegal use of array in expression"},
    {NotAnArray, "E Subscripted expression not an array"},
    {MixedArrayAssignment, "E Mixing array and non-array in assignment statement"},
    {OutOfDateEntry, "E Out of date entry referenced during compile: %s"},
    {PrecisionOutOfRange, "E Decimal precision value out of range: %d"},
    {MeaninglessPrecision, "W {%ld} meaningless with type %s"},
    {IllegalArrayDeclaration, "E Illegal array declaration"},
    {ReturnPrecisionIgnored, "W Decimal precision value used in function declaration ignored"},
    {DuplicateRoutine, "E Duplicate subroutine reference: %s"},
    {IntegerOutOfRange, "E Integer constant out of range, max = %lu"},
    {InvalidTime, "E Invalid time constant"},
    {InvalidDate, "E Invalid date constant"},
    {InvalidObjectName, "E Invalid object name: %s"},
    {DuplicateVariable, "E Duplicate variable: %s"},
    {ReferenceNotVariable, "E Reference argument must evaluate to a variable address"},
    {IllegalStep, "E Illegal for loop step value"},
    {BadArgumentCount, "E Bad number of arguments for function: %s"},
    {InvalidInitializer, "E Invalid variable declaration initialization"},
    {DuplicateInstanceVariable, "W Duplicate instance variable name: %s"},
    {InstanceVariableIsAttribute, "W Instance variable with same name as attribute: %s"},
    {DuplicateAttribute, "W Duplicate attribute name: %s"},
    {StringTooLong, "W Maximum string constant length exceeded"},
    {IncompatibleListElements, "E Incompatible types in array list expression: %s, %s"},
    {ArrayReturned, "E Returned expression may not be an array"},
    {ReturnValueIgnored, "W Returned expression ignored"},
    {IncompatibleReturn, "E Incompatible type %s returned for function"},
    {MustReturnValue, "E Function must return value."},
    {TypeAsVariable, "E Reserved keyword 'type' used as a variable"},
    {WrongSubscriptCount, "E Referencing %d dimensional array with %d subscripts"},
    {InvalidStatement, "E Invalid statement"},
    {QualifierNotAncestor, "E Function qualifier type %s not ancestor of current object"},
    {FixedBlobArray, "W Fixed length binary arrays not supported, using unbounded"},
    {BlobInitializer, "E Initialization of binary variables not supported"},
    {ObjectOutOfDate, "E Referenced object %s is out of date, must be converted"},
    {SqlTextNotString, "E Dynamic SQL command variable must be a string"},
    {StagingAreaExpected, "E Dynamic SQL command must reference DynamicStagingArea object"},
    {ParametersNeedDynamic, "E Open/execute command with parameters must reference dynamic cursor/procedure"},
    {DescriptionAreaExpected, "E Dynamic SQL command must reference DynamicDescriptionArea object"},
    {SuperWithoutAncestor, "E 'Super' keyword may only be used within an inherited type"},
    {DescriptorNeedsDynamic, "E Open/execute command with descriptor must reference dynamic cursor/procedure"},
    {BlobExpected, "E Database command must reference blob variable"},
    {FunctionNotAccessible, "E Private or protected function cannot be accessed: %s"},
    {MixedSignsInFor, "W Mixing signed and unsigned values in for statement"},
    {ScriptTooLarge, "E Maximum script size exceeded"},
    {IncompatibleArrayAssignment, "E Incompatible types in array assignment: %s, %s"},
    {CannotReadSource, "E Error reading object source entry."},
    {CannotScanSource, "E Error scanning object source entry."},
    {BoundOutOfRange, "E Array subscript is out of bounds"},
    {ReferenceTypeMismatch, "E Reference argument type doesn't match function definition"},
    {IllegalIncrement, "E Illegal data type for increment statement: %s"},
    {IllegalDecrement, "E Illegal data type for decrement statement: %s"},
};

// Covers the letter and the blank. "E Syntax error" has the severity E and, from position 2 on,
// the text "Syntax error". A row without this prefix would lose the first two characters of its
// wording.
constexpr std::size_t severity_prefix_length = 2;

// The view points into a string literal, so it stays valid for the whole run and callers may cut
// it down without copying.
std::string_view stored_text(CmMessage message)
{
    // The result of the search is used without a test for the end of the table, so each message
    // that is passed in must have a row. Add the row together with the enumerator. The search is
    // linear, which is enough for a path taken only when there is something to report.
    return std::ranges::find(message_texts, message, &MessageText::message)->text;
}

} // namespace

// The letter exists nowhere but in the table, so editing the first character of a row is all it
// takes to change a message's severity here. UnusedLabel gives W, ParserStackOverflow F and
// DatabaseMessage D.
char cm_message_severity(CmMessage message)
{
    return stored_text(message).front();
}

// Arguments are matched to conversions by position alone. IncompatibleOperands with "integer" and
// "string" becomes "Incompatible types in expression: integer, string". Whether a conversion says
// %s or %d makes no difference, so numbers must be turned into strings by the caller.
std::string cm_message_text(CmMessage message, std::span<const std::string> arguments)
{
    // What is still to be copied from the table. Each round cuts off the part it has dealt with,
    // and the row itself is unchanged.
    std::string_view rest = stored_text(message).substr(severity_prefix_length);
    std::string text;
    for (const std::string& argument : arguments) {
        // The search covers the remaining template only, never the text built so far, so a percent
        // sign inside an argument is copied as it is and takes no later argument.
        std::size_t conversion = rest.find('%');
        // More arguments than conversions: the surplus is dropped. The rest of the template is
        // still appended after the loop.
        if (conversion == std::string_view::npos)
            break;
        text.append(rest.substr(0, conversion)).append(argument);
        // Skips the conversion up to and including its final letter, whatever its length: two
        // characters for %s, three for %lu. The search starts at the percent sign, so an s, d or u
        // in the words before it can't be taken for the end. In "Integer constant out of range,
        // max = %lu" it passes the l and stops at the u.
        rest.remove_prefix(rest.find_first_of("sdu", conversion) + 1);
    }
    // Adds what follows the last replaced conversion, or the whole text when there were no
    // arguments. Conversions that got no argument remain visible: UnknownField with only "x" gives
    // "Incompatible field x for type %s".
    return text.append(rest);
}

} // namespace kv
