// The Gridform built-ins that connect it to a database and move its rows: retrieving, updating,
// sorting, filtering, importing, saving and sharing.

#include "gf/definition/generate.h"
#include "interp/errors.h"
#include "interp/transactions.h"
#include "objmgr/array.h"
#include "objmgr/basic_types.h"
#include "rtfunc/builtins/gridform_arguments.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/events.h"

namespace kv {
namespace {

// Retrieving and updating

GfType argument_type(ObTypeWord type)
{
    switch (type) {
    case type_date:
        return GfType::Date;
    case type_time:
        return GfType::Time;
    case type_datetime:
        return GfType::DateTime;
    default:
        // Booleans and the numeric types travel as Number. Whatever is left, blobs and objects
        // included, falls to String, and argument_item then sorts out what is real text.
        return type == type_boolean || OT_TYPE_ATTR(type) == OtTypeClass::Numeric ? GfType::Number : GfType::String;
    }
}

// What a statement cannot take, such as a blob or an object, counts as null.
GfItem argument_item(const OtValue& value)
{
    if (value.is_null())
        return {};
    switch (argument_type(value.type)) {
    case GfType::String:
        // String is also the answer of argument_type for types it has no match for, so the type is
        // tested again before the text is read. A blob ends up as an empty item.
        return value.type == type_string || value.type == type_char ? GfItem(ot_text_of(value)) : GfItem{};
    case GfType::Number:
        // A decimal is handed over as it is, because a double cannot hold every decimal fraction
        // exactly.
        if (value.type == type_decimal)
            return GfItem(value.as_decimal());
        return GfItem(value.type == type_boolean ? value.as_int() : OT_GET_DOUBLE_VALUE(value));
    default:
        return GfItem(value.as_datetime());
    }
}

// A single value becomes a list of one item with is_list false. An array gives one item for each
// element, converted by the element's own type, and an array without a descriptor gives an empty
// list.
GfRetrievalArgument retrieval_argument(const OtValue& value)
{
    GfRetrievalArgument argument{argument_type(value.type), value.is_array()};
    if (!argument.is_list) {
        argument.values.push_back(argument_item(value));
    } else if (ObArrayDesc* array = value.array()) {
        for (const OtValue& element : array->items())
            argument.values.push_back(argument_item(element));
    }
    return argument;
}

// Nulls reach this routine through its table entry and become empty items. The list is a local
// whose address travels in lParam; SendMessage waits for the answer, which keeps the list alive
// while the message is handled.
OtValue fn_retrieve(HWND window, OtArgList& args)
{
    GfRetrievalArguments arguments;
    for (int index = 0; index < args.count(); ++index)
        arguments.push_back(retrieval_argument(args.value(index)));
    const FnEntryRef control = target_entry(args);
    // Row notices are asked for only when the control has a script for that event, so a retrieval
    // without one is spared a call for each row.
    const bool notify_each_row = control && fn_has_event_script(*control, kvm_gfnretrieverow);
    return long_result(answer_or_failure(
        ask_gridform(window, GFM_RETRIEVE, notify_each_row, arguments.empty() ? 0 : to_lparam(&arguments))));
}

OtValue fn_update(HWND window, OtArgList& args)
{
    // An argument that is left out counts as true, and the message carries the refusals. Update()
    // sends 0 and 0, and Update(true, false) sends 0 and 1.
    const auto is_declined = [&](int index) { return index < args.count() && !args.boolean(index); };
    return success_unless_negative(ask_gridform(window, GFM_UPDATE, is_declined(0), is_declined(1)));
}

// Hands the row and the buffer back through the script's own two arguments. When either answer is
// negative, both arguments keep their old values.
OtValue fn_get_update_status(HWND window, OtArgList& args)
{
    const std::int32_t row = GFUPDATESQLGETROW(window);
    const auto buffer = static_cast<std::int16_t>(GFUPDATESQLGETQ(window));
    if (row < 0 || buffer < 0)
        return success_if(false);
    args.assign(0, long_result(row));
    // The second argument keeps the type the script gave it: a plain integer receives the buffer's
    // number, and otherwise an enumerated value of that argument's type is made.
    args.assign(1, args.type(1) == type_int ? int_result(buffer) : OtValue::of_enum(args.type(1), buffer));
    return success_if(true);
}

OtValue fn_db_error_code(HWND window, OtArgList&)
{
    // GFGETDBERROR delivers the message together with the code. Only the code is wanted here, so
    // the text is dropped. With no window the result is 0, not -1.
    std::string text;
    return long_result(window ? GFGETDBERROR(window, text) : 0);
}

OtValue fn_set_action_code(HWND window, OtArgList& args)
{
    return success_unless_negative(GFSETRC(window, args.long_value(0)));
}

// Statements

// A null text has the engine ask the user.
template <GfMessage message>
OtValue send_text(HWND window, OtArgList& args)
{
    // The text needs a name of its own so that the address taken from it stays valid until the
    // message has been answered.
    const std::string text = args.text(0);
    // Null must go out as 0, since the address of an empty text would be a different request.
    // SetFilter and SetSort are entered with ReachRoutine for this reason.
    return success_unless_negative(ask_gridform(window, message, 0, args.is_null(0) ? 0 : to_lparam(text.c_str())));
}

OtValue fn_get_sql_select(HWND window, OtArgList&)
{
    std::string statement;
    // The engine fills the string whose address it gets in lParam. With no window nothing is sent
    // and the result stays empty.
    ask_gridform(window, GFM_GET_SQL_SELECT, 0, to_lparam(&statement));
    return OtValue::of_string(std::move(statement));
}

OtValue fn_get_sql_preview(HWND window, OtArgList&)
{
    return OtValue::of_string(GFSQLGETSYNTAX(window).value_or(""));
}

OtValue fn_set_sql_preview(HWND window, OtArgList& args)
{
    return success_unless_negative(GFSQLSETSYNTAX(window, args.text(0)));
}

// This one is called on a transaction object, so its table entry has no on_gridform around it.
OtValue fn_syntax_from_sql(OtArgList& args)
{
    // The table lets nulls through, so the two texts are tested here. The third argument is only
    // written to, and a null in it does not matter.
    if (args.is_null(0) || args.is_null(1))
        return OtValue::null(type_string);
    const RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(args.run(), args.object());
    const bool connected = binding && binding->session;
    // Without a session the engine is not called. The script then gets the not-connected text in
    // argument 2 and an empty result. Past the null test, argument 2 is overwritten on success and
    // on failure.
    std::string error = connected ? "" : rt_error_text(RtError::NotConnected);
    const GfText source =
        connected ? GFSYNTAXFROMSQL(*binding->session, args.text(0), {}, args.text(1), error) : GfText{};
    args.assign(2, OtValue::of_string(std::move(error)));
    return OtValue::of_string(source.value_or(""));
}

// Transactions

struct ConnectionSetting {
    // A field of the transaction object, paired below with the engine functions that read and
    // write the same setting.
    int field;
    int (*get)(HWND, std::string&);
    int (*set)(HWND, std::string_view);
};

// copy_settings_in and copy_settings_out both walk this table, so a row added here is copied in
// both directions. Each row must name a getter and a setter of the same setting.
constexpr ConnectionSetting connection_settings[] = {
    {sys::transaction::DBMS, GFGETDBVENDOR, GFSETDBVENDOR},
    {sys::transaction::Database, GFGETDBDATABASE, GFSETDBDATABASE},
    {sys::transaction::UserId, GFGETDBUSERID, GFSETDBUSERID},
    {sys::transaction::DatabasePassword, GFGETDBDATABASEPASS, GFSETDBDATABASEPASS},
    {sys::transaction::LoginId, GFGETDBLOGID, GFSETDBLOGID},
    {sys::transaction::LoginPassword, GFGETDBLOGPASS, GFSETDBLOGPASS},
    {sys::transaction::ServerName, GFGETDBSERVER, GFSETDBSERVER},
    {sys::transaction::DBParm, GFGETDBPARM, GFSETDBPARM},
};

// Wraps the routines whose argument 0 is a transaction object, and turns their true or false into
// the script's answer.
template <bool (*use)(RtContext& run, HWND window, const ObjectFields& transaction)>
OtValue with_transaction(HWND window, OtArgList& args)
{
    const ObjectFields transaction(args.context(), args.instance(0));
    if (!transaction.exists())
        RT_ERROR(args.run(), RtError::NullObject);
    // The object is tested again so that `use` is skipped if control comes back from RT_ERROR.
    return success_if(transaction.exists() && use(args.run(), window, transaction));
}

// Gives the Gridform the session of the transaction object itself, while copy_settings_in passes
// only the settings. A binding without a session is not stopped here; the engine's answer decides.
bool lend_session(RtContext& run, HWND window, const ObjectFields& transaction)
{
    const RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(run, transaction.instance());
    return binding && GFSETTRANS(window, binding->session) >= 0;
}

bool copy_settings_in(RtContext&, HWND window, const ObjectFields& transaction)
{
    for (const ConnectionSetting& setting : connection_settings)
        setting.set(window, transaction.text(setting.field));
    // The setters' answers are not collected, so the result tells only whether there was a window.
    return static_cast<bool>(window);
}

bool copy_settings_out(RtContext&, HWND window, const ObjectFields& transaction)
{
    // This has to come before the loop: with no window the getters would leave `text` empty, and
    // the script's settings would be overwritten with empty texts.
    if (!window)
        return false;
    for (const ConnectionSetting& setting : connection_settings) {
        // A new string for each setting keeps one value from turning up in the next field when a
        // getter fills in nothing.
        std::string text;
        setting.get(window, text);
        transaction.set_text(setting.field, std::move(text));
    }
    return true;
}

// Moving rows

OtValue fn_filter(HWND window, OtArgList&)
{
    // The answer is not used: the script gets success whatever the engine says, and also with no
    // window.
    ask_gridform(window, GFM_FILTER);
    return success_if(true);
}

template <GfImportKind kind>
OtValue fn_import(HWND window, OtArgList& args)
{
    // Position of the first row argument. A file or a string comes first as argument 0 and pushes
    // the range to 1; the clipboard needs no such argument, so its range starts at 0.
    const int range = kind == GfImportKind::Clipboard ? 0 : 1;
    const bool asks_for_file = kind == GfImportKind::File && args.is_null(0);
    // Only a file import may have a null, and only as its file name. Any other null, or no window,
    // makes the result null.
    if (!window || any_null_except(args, asks_for_file ? 0 : not_found))
        return OtValue::null(type_long);
    // The first source column may be given by the name of the Gridform's column.
    const int first_column = range + 2;
    const std::optional<int> first_source_column =
        first_column < args.count() ? fn_gridform_column_arg(window, args, first_column) : 1;
    // Reached when the name given for the column is unknown; fn_gridform_column_arg has already
    // raised the error.
    if (!first_source_column)
        return OtValue::null(type_long);
    // For a file or a string the arguments 1 to 5 are the first row, last row, first source
    // column, last source column and first target column. For the clipboard the same five are 0 to
    // 4.
    const GfImportRequest request{
        .source = kind == GfImportKind::Clipboard ? "" : args.text(0),
        .kind = kind,
        .first_row = range < args.count() ? args.long_value(range) : 1,
        .last_row = args.long_value(range + 1),
        .first_source_column = static_cast<std::int16_t>(*first_source_column),
        .last_source_column = args.int_value(range + 3),
        .first_target_column = int_argument_or(args, range + 4, 1),
    };
    // With a null file name lParam is 0, so the row and column range is not passed on. The answer
    // is not reduced to -1, so the engine's different negative codes reach the script.
    return long_result(ask_gridform(window, GFM_IMPORT, 0, asks_for_file ? 0 : to_lparam(&request)));
}

OtValue fn_save_as(HWND window, OtArgList& args)
{
    // With no arguments there is no file name to pass, so nullptr goes down together with the text
    // format and true for the flag that argument 2 sets otherwise.
    if (args.count() == 0)
        return success_if(fn_gridform_save_rows(window, fn_text_format_code, nullptr, true));
    const int type = args.int_value(1);
    return success_if(
        fn_gridform_save_rows(window, fn_save_format_code(type, type), args.text(0).c_str(), args.boolean(2)));
}

OtValue fn_share_data(HWND window, OtArgList& args)
{
    // The other Gridform is looked up in the same way as the object of the call, so either of them
    // may be a control or a child object.
    return success_if(GFSHAREDATA(window, fn_gridform_window(args.run(), args.instance(0))) == gf_ok);
}

// ReachRoutine marks the routines that deal with null arguments themselves. A routine entered that
// way has to test or convert each argument that may be null.
constexpr BuiltinEntry entries[] = {
    {Builtin::DBCancel, gridform_call<GFDBCANCEL>},
    {Builtin::DBErrorCode, on_gridform<fn_db_error_code>},
    {Builtin::DBErrorMessage, gridform_text<GFGETDBERROR>},
    {Builtin::Filter, on_gridform<fn_filter>},
    {Builtin::GetSQLSelect, on_gridform<fn_get_sql_select>},
    {Builtin::GetTrans, on_gridform<with_transaction<copy_settings_out>>},
    {Builtin::ImportClipboard, on_gridform<fn_import<GfImportKind::Clipboard>>},
    {Builtin::ImportFile, on_gridform<fn_import<GfImportKind::File>>, NullArguments::ReachRoutine},
    {Builtin::ImportString, on_gridform<fn_import<GfImportKind::String>>},
    {Builtin::ReselectRow, gridform_command<GFM_RESELECT_ROW>},
    {Builtin::ResetTransObject, gridform_call<GFRESETTRANS>},
    {Builtin::Retrieve, on_gridform<fn_retrieve>, NullArguments::ReachRoutine},
    {Builtin::SaveAs, on_gridform<fn_save_as>},
    {Builtin::SetActionCode, on_gridform<fn_set_action_code>},
    {Builtin::SetFilter, on_gridform<send_text<GFM_SET_FILTER>>, NullArguments::ReachRoutine},
    {Builtin::SetSort, on_gridform<send_text<GFM_SET_SORT>>, NullArguments::ReachRoutine},
    {Builtin::SetSQLSelect, on_gridform<send_text<GFM_SET_SQL_SELECT>>},
    {Builtin::SetTrans, on_gridform<with_transaction<copy_settings_in>>},
    {Builtin::SetTransObject, on_gridform<with_transaction<lend_session>>},
    {Builtin::Sort, gridform_command<GFM_SORT>},
    {Builtin::Update, on_gridform<fn_update>},
    {Builtin::gfGetSQLPreview, on_gridform<fn_get_sql_preview>},
    {Builtin::gfGetUpdateStatus, on_gridform<fn_get_update_status>},
    {Builtin::gfResetUpdate, gridform_call<GFCLEARORIGINALVALUES>},
    {Builtin::gfSetSQLPreview, on_gridform<fn_set_sql_preview>},
    {Builtin::gfShareData, on_gridform<fn_share_data>},
    {Builtin::gfShareDataOff, gridform_call<GFSHAREDATAOFF>},
    {Builtin::gfSyntaxFromSQL, fn_syntax_from_sql, NullArguments::ReachRoutine},
};

} // namespace

OtValue fn_gridform_reset(OtArgList& args)
{
    // Here 0 counts as failure, unlike in gridform_command, where only a negative answer does.
    return success_if(ask_gridform(fn_gridform_window(args.run(), args.object()), GFM_RESET) > 0);
}

BuiltinFamily gridform_data_builtins()
{
    return entries;
}

} // namespace kv
