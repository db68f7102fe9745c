// The lists of functions that the painters offer for expressions.
#include "odbc/handlers.h"
#include "odbc/profile.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Answers two requests for lists of functions, one for aggregates and one for scalar functions,
// and leaves the session unanswered when it has no driver block. Both look up KVFunctions for the
// data source, which names a profile section whose list takes precedence. Without a section,
// aggregates are looked up in DEFAULT_FUNCTIONS and then taken from the constant below, while
// scalar functions are worked out from the bit masks that the ODBC driver reports.
constexpr std::string_view default_aggregates = "ave(),count(),max(),min(),sum()";

struct ScalarFunction {
    SQLUSMALLINT family;
    SQLUINTEGER bit;
    // Goes between the braces of the escape as it stands; the commas separate the empty argument
    // places, as in substring(,,).
    std::string_view call;
};

// A bit has a meaning only within its family: SQL_FN_STR_CONCAT and SQL_FN_NUM_ABS are both 1. The
// order of the rows is the order of the reported list.
constexpr ScalarFunction scalar_functions[] = {
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_ASCII, "ascii()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_CHAR, "char()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_CONCAT, "concat(,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_INSERT, "insert(,,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_LEFT, "left(,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_LTRIM, "ltrim()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_LENGTH, "length()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_LOCATE, "locate(,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_LCASE, "lcase()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_REPEAT, "repeat(,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_REPLACE, "replace(,,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_RIGHT, "right(,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_RTRIM, "rtrim()"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_SUBSTRING, "substring(,,)"},
    {SQL_STRING_FUNCTIONS, SQL_FN_STR_UCASE, "ucase()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_NOW, "now()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_CURDATE, "curdate()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_DAYOFMONTH, "dayofmonth()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_DAYOFWEEK, "dayofweek()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_DAYOFYEAR, "dayofyear()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_MONTH, "month()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_QUARTER, "quarter()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_WEEK, "week()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_YEAR, "year()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_CURTIME, "curtime()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_HOUR, "hour()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_MINUTE, "minute()"},
    {SQL_TIMEDATE_FUNCTIONS, SQL_FN_TD_SECOND, "second()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_ABS, "abs()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_ACOS, "acos()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_ASIN, "asin()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_ATAN, "atan()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_ATAN2, "atan2(,)"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_CEILING, "ceiling()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_COS, "cos()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_COT, "cot()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_EXP, "exp()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_FLOOR, "floor()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_LOG, "log()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_MOD, "mod(,)"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_PI, "pi()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_RAND, "rand()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_SIGN, "sign()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_SIN, "sin()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_SQRT, "sqrt()"},
    {SQL_NUMERIC_FUNCTIONS, SQL_FN_NUM_TAN, "tan()"},
    {SQL_SYSTEM_FUNCTIONS, SQL_FN_SYS_USERNAME, "user()"},
    {SQL_SYSTEM_FUNCTIONS, SQL_FN_SYS_DBNAME, "database()"},
    {SQL_SYSTEM_FUNCTIONS, SQL_FN_SYS_IFNULL, "ifnull()"},
};

// Tests each row against its family's mask. A string mask of 3 has the bits for concat (1) and
// insert (2), so that family gives "{fn concat(,)}" and "{fn insert(,,)}".
std::vector<std::string> reported_functions(const OdbConnection& connection)
{
    std::vector<std::string> functions;
    for (const ScalarFunction& function : scalar_functions) {
        // A family that the driver fails to report reads as 0 and so adds nothing. In the format,
        // doubled braces stand for literal ones.
        if (connection.info_number<SQLUINTEGER>(function.family) & function.bit)
            functions.push_back(fmt::format("{{fn {}}}", function.call));
    }
    return functions;
}

} // namespace

void odb_aggregate_functions(DbiSession& session)
{
    if (!session.driver_block)
        return;
    const std::string section = odb_dsn_string(odb_block(session).source, "KVFunctions");
    // There are two separate fallbacks: no section leads to DEFAULT_FUNCTIONS, and an empty list
    // in whichever section was read leads to the constant.
    const std::string list = odb_profile_string(section.empty() ? "DEFAULT_FUNCTIONS" : section, "AggrFuncs");
    dbi_answer<DBI_REQ_DEFAULT_FUNCTIONS>(session, odb_split_list(list.empty() ? default_aggregates : list));
}

void odb_scalar_functions(DbiSession& session)
{
    if (!session.driver_block)
        return;
    const OdbExtensionBlock& block = odb_block(session);
    const std::string section = odb_dsn_string(block.source, "KVFunctions");
    // A named section replaces the driver's report entirely, even if its list is empty. Its
    // entries get no {fn } wrapper here.
    auto functions = section.empty() ? reported_functions(*block.connection)
                                     : odb_split_list(odb_profile_string(section, "Functions"));
    // Unlike the aggregates, an empty list has no default: the request is left without an answer.
    if (!functions.empty())
        dbi_answer<DBI_REQ_FUNCTIONS>(session, std::move(functions));
}

} // namespace kv
