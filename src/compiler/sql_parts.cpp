// The actions that read the parts of an embedded SQL statement: text, variables and objects.
#include "compiler/sql_parts.h"

#include "compiler/emit.h"
#include "compiler/operands.h"
#include "dbi/literals.h"

#include <utility>

namespace kv {

namespace {

// On failure the place is set to absent_word, so the record does not keep an older offset.
bool store(ObConstOffset& place, std::optional<ObConstOffset> offset)
{
    place = offset.value_or(absent_word);
    return offset.has_value();
}

// Stores the expression just compiled, and begins the next.
bool store_expression(CmContext& cm, ObConstOffset& place)
{
    const CmCodePiece piece = cm_take_side_code(cm);
    // Side code is opened again before the block goes to the pool, so a failed store still leaves
    // the statement compiling aside.
    cm_begin_side_code(cm);
    return store(place, cm_store_const_block(cm, piece.code));
}

// Lays the records end to end in one constant; the count is kept elsewhere. An empty list is a
// success that leaves the place untouched.
template <typename Record>
bool store_records(CmContext& cm, ObConstOffset& place, const std::vector<Record>& records)
{
    std::string bytes;
    for (const Record& record : records)
        bytes += ot_record_bytes(record);
    return records.empty() || store(place, cm_store_const(cm, bytes));
}

// Works on the expression compiled last, so it must run before another one is compiled. The class
// is checked first, and a rejected object does not reach the pool.
bool store_object(CmContext& cm, ObConstOffset& place, ObSystemClass wanted, CmMessage when_other)
{
    const CmTypeEntry& object = cm.expression.last;
    if (object.is_array || !object.may_be(wanted))
        return CM_COMPILER_ERROR(cm, when_other);
    return store_expression(cm, place);
}

bool store_variable(CmContext& cm, ObConstOffset& place)
{
    const CmTypeEntry& variable = cm.expression.last;
    // Boolean and blob are let through by name, since the type class alone would turn away a type
    // of class Object. Of arrays, those of char pass.
    const bool is_value =
        variable.type_class() != OtTypeClass::Object || variable.type == type_boolean || variable.type == type_blob;
    if (!is_value || (variable.is_array && variable.type != type_char))
        return CM_COMPILER_ERROR(cm, CmMessage::UnsupportedHostVariable);
    return store_expression(cm, place);
}

// A literal of the variable's type, so that the DBMS can check the statement before any value is known.
std::string placeholder_for(CmContext& cm, ObTypeWord type)
{
    if (OT_TYPE_ATTR(type) == OtTypeClass::Numeric || type == type_boolean)
        return "0";
    if (type != type_date && type != type_time && type != type_datetime)
        return "' '";
    // The current moment serves as the sample value. The half that the type lacks is marked
    // absent: a date gets no time, a time gets no date, and a datetime keeps both.
    ShrDateTime now = SHR_DATETIME_NOW();
    if (type == type_date)
        now.hour = ShrDateTime::no_time;
    if (type == type_time)
        now.year_offset = ShrDateTime::no_date;
    // The session decides how a date is written; without a session, or when it gives no literal,
    // an empty quoted string stands in.
    const std::string literal = cm.sql_session ? DBI_DATESTRING(*cm.sql_session, now) : "";
    return literal.empty() ? "''" : literal;
}

// Moves the pending variable to its list. Pending is cleared at once, so a second flush does
// nothing. Host variables also leave a placeholder in the text, which keeps positions in step with
// the list; INTO variables leave no trace there. The placeholder lands at the text's present end,
// so the flush must come before the next token is appended.
void cm_sql_flush_var(CmContext& cm, CmSqlVariables& variables, ObConstOffset indicator = absent_word)
{
    const auto pending = std::exchange(variables.pending, std::nullopt);
    if (!pending)
        return;
    variables.list.push_back({pending->block, indicator});
    if (&variables == &cm.sql.host)
        cm.sql.positions.push_back(cm.sql.text.append_placeholder(placeholder_for(cm, pending->type)));
}

// A variable that directly follows another is its indicator.
bool cm_sql_variable(CmContext& cm, CmSqlVariables& variables)
{
    ObConstOffset block = absent_word;
    if (!store_variable(cm, block))
        return false;
    if (!variables.pending) {
        variables.pending = {block, cm.expression.last.type};
        return true;
    }
    if (!cm.expression.last.may_be(type_int))
        return CM_COMPILER_ERROR(cm, CmMessage::IndicatorNotInteger);
    // The two variables make one entry: ":a :b" is listed as a with indicator b, and a third
    // variable would start a new entry.
    cm_sql_flush_var(cm, variables, block);
    return true;
}

// Without a session the statement is still read to its end, so that the next one is found.
bool begin_text(CmContext& cm, std::string_view keyword)
{
    if (!cm_sql_get_session(cm))
        CM_COMPILER_ERROR(cm, CmMessage::NoDatabaseSession);
    // This clears the state of the previous statement, so the keyword has to be appended after it.
    cm_sql_begin(cm);
    cm.sql.text.append(keyword);
    return true;
}

bool set_direction(CmContext& cm, OtFetchDirection direction)
{
    cm.sql.direction = direction;
    return true;
}

} // namespace

DbiSession* cm_sql_get_session(CmContext& cm)
{
    // A connect that failed is not tried again at every statement: it can take the driver's timeout.
    if (!cm.sql_session && !std::exchange(cm.sql_session_asked, true) && cm.options.connect)
        cm.sql_session = cm.options.connect();
    return cm.sql_session;
}

void cm_sql_flush_host_var(CmContext& cm)
{
    cm_sql_flush_var(cm, cm.sql.host);
}

void cm_sql_flush_into_var(CmContext& cm)
{
    cm_sql_flush_var(cm, cm.sql.into);
}

// The count is kept in 16 bits. Positions are empty when the variables came through cm_sql_param,
// and then no constant is made for them.
bool cm_sql_store_host_vars(CmContext& cm, OtSqlStatement& record)
{
    record.host_var_count = static_cast<std::uint16_t>(cm.sql.host.list.size());
    return store_records(cm, record.host_vars, cm.sql.host.list)
        && store_records(cm, record.positions, cm.sql.positions);
}

bool cm_sql_store_into_vars(CmContext& cm, OtSqlStatement& record)
{
    record.into_count = static_cast<std::uint16_t>(cm.sql.into.list.size());
    return store_records(cm, record.into_vars, cm.sql.into.list);
}

bool cm_sql_store_text(CmContext& cm, ObConstOffset& place, std::string_view text)
{
    return store(place, cm_store_text(cm, text));
}

bool cm_sql_transaction(CmContext& cm, OtSqlStatement& record)
{
    // Without USING, sqlca is compiled as though the script had named it, and then passes the same
    // class check. With USING, the object must still be the last expression compiled.
    if (!cm.sql.using_given && !(cm_push_identifier(cm, "sqlca") && cm_expr_end(cm)))
        return false;
    return store_object(cm, record.transaction, class_transaction, CmMessage::TransactionExpected);
}

bool cm_sql_begin(CmContext& cm)
{
    // Variables, text, name and flags of the statement before are dropped here, so nothing of it
    // leaks into this one.
    cm.sql = {};
    cm_begin_side_code(cm);
    return true;
}

bool cm_sql_begin_text(CmContext& cm)
{
    return begin_text(cm, cm.lexer.raw_token());
}

// The parser has read past the keyword, to tell the statement from a call of Update().
bool cm_sql_update_begin(CmContext& cm)
{
    return begin_text(cm, "update");
}

bool cm_sql_name(CmContext& cm)
{
    cm.sql.name = cm.take_name();
    return true;
}

bool cm_sql_declare_name(CmContext& cm)
{
    // Drops the text gathered so far, so that what is stored for the declaration starts behind the
    // name. Variables are kept.
    cm.sql.text = {};
    return cm_sql_name(cm);
}

bool cm_sql_execute_keyword(CmContext& cm)
{
    cm.sql.text.append("execute");
    return true;
}

// The text is stored as one line, on which a comment would swallow the rest of the statement.
bool cm_sql_text_token(CmContext& cm)
{
    // A variable read just before this token gets its placeholder first, or it would land behind
    // the token.
    cm_sql_flush_host_var(cm);
    const std::string_view token = cm.lexer.raw_token();
    if (token == "--")
        cm.lexer.skip_rest_of_line();
    else if (token != "\n")
        cm.sql.text.append(token, cm.lexer.token_was_joined());
    return true;
}

bool cm_sql_comment(CmContext& cm)
{
    cm.lexer.skip_rest_of_line();
    return true;
}

bool cm_sql_host_var(CmContext& cm)
{
    return cm_sql_variable(cm, cm.sql.host);
}

// A parameter goes straight into the list: it has no pending stage, so no indicator is looked for,
// and no placeholder is put in the text.
bool cm_sql_param(CmContext& cm)
{
    return store_variable(cm, cm.sql.host.list.emplace_back().variable);
}

bool cm_sql_into_begin(CmContext& cm)
{
    // A host variable in the select list may still be pending, and its placeholder belongs before
    // what follows the INTO list.
    cm_sql_flush_host_var(cm);
    return true;
}

bool cm_sql_into_var(CmContext& cm)
{
    return cm_sql_variable(cm, cm.sql.into);
}

// Settles that the variable before the comma has no indicator. Without this, b in "into :a, :b"
// would be taken for the indicator of a.
bool cm_sql_into_comma(CmContext& cm)
{
    cm_sql_flush_into_var(cm);
    return true;
}

bool cm_sql_from(CmContext& cm)
{
    // Ends the INTO list, which is not part of the text: "select a into :x from t" is kept as
    // "select a from t ".
    cm_sql_flush_into_var(cm);
    cm.sql.text.append(cm.lexer.raw_token());
    return true;
}

bool cm_sql_using(CmContext& cm)
{
    cm.sql.using_given = true;
    return true;
}

bool cm_sql_staging(CmContext& cm)
{
    return store_object(cm, cm.sql.staging, class_dynamic_staging_area, CmMessage::StagingAreaExpected);
}

bool cm_sql_descriptor(CmContext& cm)
{
    return store_object(cm, cm.sql.descriptor, class_dynamic_description_area, CmMessage::DescriptionAreaExpected);
}

bool cm_sql_text_variable(CmContext& cm)
{
    const CmTypeEntry& text = cm.expression.last;
    // A char variable may be an array here; a variable of another type must be single and able to
    // be a string.
    if (text.type != type_char && (text.is_array || !text.may_be(type_string)))
        return CM_COMPILER_ERROR(cm, CmMessage::SqlTextNotString);
    return store_expression(cm, cm.sql.text_variable);
}

bool cm_sql_fetch_first(CmContext& cm)
{
    return set_direction(cm, OtFetchDirection::First);
}

bool cm_sql_fetch_last(CmContext& cm)
{
    return set_direction(cm, OtFetchDirection::Last);
}

bool cm_sql_fetch_prior(CmContext& cm)
{
    return set_direction(cm, OtFetchDirection::Prior);
}

} // namespace kv
