// Columns are matched by database name, then by the column part of it ignoring case, so a reordered SELECT keeps
// every attribute. The matching is quadratic in the columns, which at the limit of 1000 is still quick.
#include "painters/gridform/source/select_source.h"

#include "dbi/catalog.h"
#include "dbi/kvselect.h"
#include "dbi/requests.h"
#include "dbi/select_scan.h"
#include "dbi/session.h"
#include "dbi/statements.h"
#include "gf/definition/generate.h"
#include "painters/gridform/data/sparse_dialog.h"
#include "painters/gridform/object_names.h"
#include "painters/gridform/objects/column_objects.h"
#include "painters/gridform/painter_context.h"
#include "painters/gridform/revalidation.h"
#include "painters/gridform/source/arguments_dialog.h"
#include "painters/gridform/source/new_source.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Checks a SELECT against the connected database and rebuilds the definition's table from the
// columns that the database describes. A statement from the SQL painter and one typed in the
// dialog both go through dav_apply_select, which verifies first and changes the model only when
// that succeeds. It then matches described columns to old ones, derives the update settings,
// revalidates the definition with a map of old to new indexes, and places objects for new columns.
// The session's describe_list carries the description between the steps, and the DavSelectEdit
// carries the text, arguments and message.
constexpr std::string_view undefined_argument = "An argument used in the SELECT is not defined.  Use Arguments...";
constexpr std::string_view unused_argument = "Warning: argument '{}' not referenced in SELECT.";
constexpr std::string_view database_error = "Database error: \r\n\r\n{}";
constexpr std::string_view column_limit = "Limit of {} columns reached.";
constexpr std::string_view unsupported_type = "SELECT column has unsupported data type.";
constexpr std::string_view change_ok = "SELECT change OK";
constexpr std::string_view forced_update_change = "SELECT change has forced update specification change.";

// No arguments give an empty list. The type is cast, so both argument enums have to agree in their
// numbers.
DbiArgumentList dbi_arguments(const std::optional<std::vector<DavArgument>>& arguments)
{
    DbiArgumentList list;
    if (arguments)
        for (const DavArgument& argument : *arguments)
            list.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
    return list;
}

// Computed table columns survive a change of the SELECT, so they count towards the column limit
// together with the described ones.
int computed_count(const DavTableDesc& table)
{
    return static_cast<int>(
        std::ranges::count_if(table.columns, [](const DavTableColumn& c) { return !c.compute.empty(); }));
}

// Accepts 1 to 9, 11, 14 and 16 to 22. A single column of another type, such as 10 or 15, makes
// dav_verify_select refuse the whole statement.
bool supported(const DbiColumnBlock& block)
{
    const int type = block.type;
    return (type >= 1 && type <= 9) || type == 11 || type == 14 || (type >= 16 && type <= 22);
}

// What follows the last dot, so "dbo.employee.id" gives "id"; a name without a dot is returned
// whole. The result is a view into the argument, which has to outlive it.
std::string_view column_part(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// A column that is an expression or has no name. One such column is enough for
// dav_derive_update_spec to leave updating off.
bool is_computed(const DbiColumnBlock& block)
{
    return block.not_identifier || block.name.empty();
}

// The name given in the block itself goes first, then that of the table it points to; empty when
// it has neither.
std::string table_of(const DbiColumnBlock& block)
{
    if (!block.table_name.empty())
        return block.table_name;
    return block.table ? block.table->name : std::string();
}

// The SQL that is verified: converted from KVSELECT when it came from the SQL painter, without line comments, on
// one line.
std::string verified_sql(DbiSession& session, DavSelectEdit& edit)
{
    std::string sql = edit.statement;
    // The converted text is also left in edit.converted, from which dav_apply_select later parses
    // the FROM clause. The statement itself stays as it was given.
    if (edit.from_sql_painter && ascii_istarts_with(sql, "KVSELECT"))
        sql = edit.converted = DBI_KVTOSQL(sql, session);
    // Comments have to go before the line breaks do: on one line, a "--" comment would swallow the
    // rest of the statement.
    sql = dav_without_line_comments(sql);
    std::ranges::replace(sql, '\r', ' ');
    std::ranges::replace(sql, '\n', ' ');
    return sql;
}

// Compares the key flag of each old result column with that of its successor in the map. A column
// that is gone counts as a difference, key or not. Computed columns are passed over.
bool same_key_flags(const DavTableDesc& old_table, const DavTableDesc& new_table, const std::vector<int>& map)
{
    for (std::size_t j = 0; j < old_table.columns.size(); ++j) {
        if (!old_table.columns[j].compute.empty())
            continue;
        if (map[j] < 0)
            return false;
        if (old_table.columns[j].key != new_table.columns[static_cast<std::size_t>(map[j])].key)
            return false;
    }
    return true;
}

// The place and look of a column placed for a new result column: that of the columns already there.
DavColumnPlace place_like(const DavGridformModel& model, int column_number)
{
    DavColumnPlace place;
    place.column_number = column_number;
    place.background = {1, dav_transparent_bit};
    const auto existing = std::ranges::find(model.objects, DavObjectKind::Column, &DavDesignObject::kind);
    if (existing != model.objects.end()) {
        place.font = existing->font;
        place.text_color = existing->text_color;
        place.char_height = existing->height;
        // Half the height, but at least 1: a height of 16 gives 8, and a height of 1 would give 0
        // without the limit.
        place.char_width = std::max(existing->height / 2, 1);
    } else {
        place.font = {.face = "Arial", .height = -10, .family = 2, .pitch = 2};
        // With no column object to copy, the size depends on the definition's units: 64 by 32 for
        // units 0, otherwise 16 by 8.
        place.char_height = model.units == 0 ? 64 : 16;
        place.char_width = model.units == 0 ? 32 : 8;
    }
    return place;
}

} // namespace

// Maps the database's type to the type code of a table column: integers, floats and bits become 2,
// decimal and money 10. The caller chooses the code for the rest; dav_apply_select passes 1,
// string. Two results matter further on: only type 10 keeps its scale, and a column of type 6
// cannot serve as a key.
std::uint8_t dav_result_column_type(const DbiColumnBlock& block, std::uint8_t otherwise)
{
    switch (block.type) {
    case DBI_TYPEFLOAT:
    case DBI_TYPEINT:
    case DBI_TYPESINT:
    case DBI_TINYINT:
    case DBI_TYPEBIT:
    case DBI_UINT:
    case DBI_ULONG:
    case DBI_FLOAT4:
    case DBI_LONG:
        return 2;
    case DBI_TYPEDECIMAL:
    case DBI_TYPEMONEY:
        return 10;
    case DBI_TYPEDATE:
        return 4;
    case DBI_TYPETIME:
        return 5;
    case DBI_TYPEDATETIME:
        return 3;
    case DBI_TYPETIMESTAMP:
        return 6;
    default:
        return otherwise;
    }
}

// Runs the checks from cheap to costly and stops at the first that fails, with the reason in
// edit.message. When valid, the message is empty and session.describe_list holds the columns of
// this statement. The model is only read.
DavVerifyResult dav_verify_select(
    HWND owner, DbiSession& session, const DavPainterContext& context, DavSelectEdit& edit, bool with_extras)
{
    WaitCursor hourglass;
    const DavTableDesc& table = context.model.table;
    const auto fail = [&](std::string message, DavVerifyResult result) {
        edit.message = std::move(message);
        return result;
    };
    edit.message.clear();
    const std::string sql = verified_sql(session, edit);
    int unused = -1;
    // Yields the statement to prepare, or nothing when it uses an argument that is not defined.
    // Arguments in the edit, even an empty list, take precedence over those of the table.
    const GfText defaulted =
        GFDEFAULTARGS(sql, session, dbi_arguments(edit.arguments ? edit.arguments : table.arguments), &unused);
    if (!defaulted)
        return fail(std::string(undefined_argument), DavVerifyResult::invalid);
    const std::optional<std::vector<DavArgument>>& arguments = edit.arguments ? edit.arguments : table.arguments;
    // An argument that is defined but not used only brings a warning, and the check goes on. The
    // index stays at -1 when there is none.
    if (unused >= 0 && arguments && unused < static_cast<int>(arguments->size()))
        MessageBox(owner,
            fmt::format(fmt::runtime(unused_argument), (*arguments)[static_cast<std::size_t>(unused)].name),
            context.caption(), MB_OK | MB_ICONEXCLAMATION);
    // The text prepared is the one that GFDEFAULTARGS returned, not the statement with its
    // arguments. The session's result has to be read before the describe below, which is a request
    // of its own.
    DBI_PREPARE(session, *defaulted, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK)
        return fail(fmt::format(fmt::runtime(database_error), session.errtext), DavVerifyResult::invalid);
    // A describe that fails leaves a list that does not describe this statement: it is refused, not taken.
    DBI_DESCRIBE(session, DbiPrepareMode::Check);
    if (session.result != DBI_RESULT_OK)
        return fail(fmt::format(fmt::runtime(database_error), session.errtext), DavVerifyResult::invalid);
    // The extras are optional, so a failure is wiped from the session; otherwise it would look
    // like the result of the verification.
    if (with_extras && !DBI_DESCRIBEEXTRA(session, sql)) {
        session.result = DBI_RESULT_OK;
        session.errtext.clear();
    }
    if (static_cast<int>(session.describe_list.size()) + computed_count(table) > dav_max_columns)
        return fail(fmt::format(fmt::runtime(column_limit), dav_max_columns), DavVerifyResult::column_limit);
    if (!std::ranges::all_of(session.describe_list, supported))
        return fail(std::string(unsupported_type), DavVerifyResult::invalid);
    return DavVerifyResult::valid;
}

// Works out whether the result can be written back, and to which table. It starts with everything
// off, so each early return leaves a table that cannot be updated. Updating is turned on only for
// a single table without expressions, outside report mode, whose whole unique key is among the
// result columns. The first computed.size() columns of the table have to be the described ones, in
// order.
void dav_derive_update_spec(DbiSession& session, DavTableDesc& table, std::string_view sql,
    const std::vector<bool>& computed, bool report_mode, int from_tables)
{
    table.updates_allowed = false;
    table.update_table.clear();
    for (DavTableColumn& column : table.columns)
        column.key = false;
    if (std::ranges::find(computed, true) != computed.end() || report_mode || from_tables > 1)
        return;
    const DbiFromList from = DBI_PARSEFROM(session, sql);
    if (from.size() != 1)
        return;
    const DbiFromItem& source = from.front();
    const std::vector<std::string> keys = DBI_UNIQUEKEY(session, source.name, source.owner);
    if (keys.empty())
        return;
    // Computed table columns stand behind the described ones and are left out of the search.
    const std::size_t described = computed.size();
    for (const std::string& key : keys) {
        DavTableColumn* found = nullptr;
        for (std::size_t i = 0; i < described && !found; ++i) {
            DavTableColumn& column = table.columns[i];
            const std::string_view name = column.db_name;
            const std::size_t dot = name.rfind('.');
            const std::string_view owner_table = dot == std::string_view::npos ? "" : name.substr(0, dot);
            // "dbo.employee.id" splits into "dbo.employee" and "id", and only "employee" is
            // compared with the source. A name without a table matches, as there is only one table
            // it can come from.
            const bool table_matches = owner_table.empty() || ascii_iequals(column_part(owner_table), source.name);
            if (table_matches && ascii_iequals(column_part(name), key))
                found = &column;
        }
        // A key is no use in part: if one of its columns is missing or has type 6, the flags set
        // for the earlier ones are taken back.
        if (!found || found->type == 6) {
            for (DavTableColumn& column : table.columns)
                column.key = false;
            return;
        }
        found->key = true;
    }
    table.updates_allowed = true;
    // The owner is left out when the table belongs to the connected user; a table of another owner
    // is stored as "owner.name".
    table.update_table =
        source.owner.empty() || source.owner == session.userid ? source.name : source.owner + "." + source.name;
}

// Returns false, having said why, with the model unchanged when the statement does not pass. After
// that point it runs through to the end and returns true.
bool dav_apply_select(HWND owner, DbiSession& session, DavPainterContext& context, DavSelectEdit& edit)
{
    if (dav_verify_select(owner, session, context, edit, true) != DavVerifyResult::valid) {
        MessageBox(owner, edit.message, context.caption(), MB_OK | MB_ICONSTOP);
        return false;
    }
    DavGridformModel& model = context.model;
    const DavTableDesc old_table = model.table;
    // Copied, because the session is used for further requests before this function is done.
    const DbiColumnList described = session.describe_list;
    const std::string sql = edit.converted.empty() ? edit.statement : edit.converted;

    // Built from an empty description, not from a copy: what is not carried over here or set below
    // starts at its default.
    DavTableDesc table;
    table.filter = old_table.filter;
    table.source_kind = old_table.source_kind;
    table.sort = old_table.sort;
    table.groups = old_table.groups;
    table.update_where = old_table.update_where;
    table.key_in_place = old_table.key_in_place;
    table.retrieve_as_needed = old_table.retrieve_as_needed;
    table.arguments = edit.arguments ? edit.arguments : old_table.arguments;
    if (table.arguments && table.arguments->empty())
        table.arguments.reset();
    // Stored as it was given, so a KVSELECT stays one; the converted SQL serves only for the
    // analysis below.
    table.statement = edit.statement;

    const DbiFromList from = DBI_PARSEFROM(session, dav_without_line_comments(sql));
    edit.from_tables = static_cast<int>(from.size());

    std::vector<int> map(old_table.columns.size(), -1);
    // An old column can be taken once. In a SELECT that names id twice, the second id finds the
    // old one used and becomes a new column unless another matches.
    std::vector<bool> matched(old_table.columns.size(), false);
    std::vector<bool> computed;
    const auto is_result_column = [&](std::size_t j) { return old_table.columns[j].compute.empty(); };
    int position = 0;
    for (const DbiColumnBlock& block : described) {
        ++position;
        const std::string part(column_part(block.name));
        const bool expression = is_computed(block);
        computed.push_back(expression);
        const std::string table_name = table_of(block);
        // The third column, if an expression, becomes "compute_0003"; a column id of the table
        // employee becomes "employee.id", and without a known table just "id".
        const std::string db_name = expression ? fmt::format("compute_{:04}", position)
            : table_name.empty()               ? part
                                               : table_name + "." + part;
        const std::string generated = GFGENTABLENAME(block, position, {.table_count = edit.from_tables});

        std::optional<std::size_t> found;
        for (std::size_t j = 0; j < old_table.columns.size() && !found; ++j)
            if (is_result_column(j) && !matched[j] && old_table.columns[j].db_name == db_name)
                found = j;
        // The second chance, for a column whose table name has changed: an old "employee.id" is
        // still found for "staff.ID".
        for (std::size_t j = 0; j < old_table.columns.size() && !found; ++j)
            if (is_result_column(j) && !matched[j] && ascii_iequals(column_part(old_table.columns[j].db_name), part))
                found = j;

        DavTableColumn column;
        if (found) {
            matched[*found] = true;
            map[*found] = position - 1;
            column = old_table.columns[*found];
            column.is_new = false;
            // A name that starts with a digit, such as "3=total", carries the column's former
            // place and is dropped, so that the generated name replaces it below.
            if (!column.name.empty() && column.name[0] >= '0' && column.name[0] <= '9')
                column.name.clear();
        } else {
            // Marks the column for placing at the end, once the definition has been revalidated.
            column.is_new = true;
            column.update = false;
        }
        column.type = dav_result_column_type(block, 1);
        column.decimals = column.type == 10 ? static_cast<std::uint8_t>(block.scale) : 0;
        column.length = block.length - 1;
        // The name built now: an old one may name a table that the SELECT no longer has.
        column.db_name = db_name;
        if (column.name.empty())
            column.name = generated;
        table.columns.push_back(std::move(column));
    }
    // Computed table columns follow, unchanged, at their new places.
    for (std::size_t j = 0; j < old_table.columns.size(); ++j)
        if (!is_result_column(j)) {
            map[j] = static_cast<int>(table.columns.size());
            table.columns.push_back(old_table.columns[j]);
        }

    table.update_table = old_table.update_table;
    // The new table goes into the model first, as the update settings are derived in place there.
    model.table = std::move(table);
    dav_derive_update_spec(session, model.table, dav_without_line_comments(sql), computed,
        context.mode == DavPainterMode::report, edit.from_tables);
    if (context.mode != DavPainterMode::report) {
        // The user is told when updating was switched on or off, or, if it was on and still is,
        // when the table or a key flag differs. The old flags are compared through the map, as
        // columns may have moved.
        const bool changed = old_table.updates_allowed != model.table.updates_allowed
            || (old_table.updates_allowed
                && (old_table.update_table.empty() || model.table.update_table.empty()
                    || old_table.update_table != model.table.update_table
                    || !same_key_flags(old_table, model.table, map)));
        if (changed)
            MessageBox(owner, forced_update_change, context.caption(), MB_OK | MB_ICONEXCLAMATION);
    }
    model.modified = true;
    // The objects already there are brought into line with the new table before new ones are
    // added, so the map does not have to deal with the new ones.
    dav_revalidate_definition(model, map, owner, context.caption());
    dav_refresh_sparse(model);
    const bool graph = model.processing == DavProcessing::graph;
    // The mark is cleared for graphs too, although they get no column object. The index passed on
    // is the column's place in the table, from 0.
    for (std::size_t i = 0; i < model.table.columns.size(); ++i) {
        DavTableColumn& column = model.table.columns[i];
        if (!column.is_new)
            continue;
        column.is_new = false;
        if (!graph)
            dav_place_column(model, place_like(model, static_cast<int>(i)), {owner, context.environment});
    }
    return true;
}

// Marks the statement as the SQL painter's, so that a KVSELECT is converted before it is verified.
// Without arguments of its own it keeps those of the table.
bool dav_apply_sql_painter_result(DavPainterContext& context, DbiSession& session, std::string statement,
    std::optional<std::vector<DavArgument>> arguments)
{
    DavSelectEdit edit{.statement = std::move(statement), .arguments = std::move(arguments), .from_sql_painter = true};
    return dav_apply_select(context.painter_window, session, context, edit);
}

namespace {

enum SelectControl {
    id_statement = 110,
    id_verify,
    id_functions,
    id_plus,
    id_minus,
    id_open,
    id_times,
    id_divide,
    id_close,
    id_arguments,
    id_argument_list,
    id_argument_label,
};

// Edits the statement as text. Verify tries it without changing the definition, and OK applies it.
// edit_ lives as long as the dialog, so arguments changed once hold for later tries, while the
// statement is read from the control each time.
class ModifySelectDialog final : public PainterDialog {
public:
    ModifySelectDialog(DavPainterContext& context, DbiSession& session)
        : context_(context)
        , session_(session)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto insert = [](int id, std::string text) { return button(id, std::move(text)).width(4); };
        const DialogItem content = column({
            captioned("&SELECT:", text_area(id_statement).width(60).lines(8)),
            row({
                captioned("&Functions:", list(id_functions).with(LBS_SORT).width(24).lines(5)),
                captioned(
                    label("Retrieve Ar&guments:").named(id_argument_label), list(id_argument_list).width(20).lines(5)),
                grid({{insert(id_plus, "+"), insert(id_minus, "-"), insert(id_times, "*")},
                    {insert(id_divide, "/"), insert(id_open, "("), insert(id_close, ")")}}),
            }),
        });
        return {"Modify SQL Select",
            with_buttons(
                content, {ok(), cancel(), button(id_verify, "&Verify"), button(id_arguments, "&Arguments...")})};
    }

private:
    // The edit's arguments once the arguments dialog was accepted, until then the model's. An
    // accepted empty list counts as a choice and hides the model's.
    const std::optional<std::vector<DavArgument>>& arguments() const
    {
        return edit_.arguments ? edit_.arguments : context_.model.table.arguments;
    }

    void on_init() override
    {
        set_text(id_statement, context_.model.table.statement);
        // A request that gives nothing is passed over, so the list may be short or empty. LBS_SORT
        // mixes the names of both requests into one order.
        for (const DbiRequest request : {DBI_REQ_DEFAULT_FUNCTIONS, DBI_REQ_FUNCTIONS})
            if (const auto names = dbi_query<std::vector<std::string>>(session_, request))
                for (const std::string& name : *names)
                    SendDlgItemMessage(window(), id_functions, LB_ADDSTRING, 0, to_lparam(name.c_str()));
        fill_arguments();
    }

    void fill_arguments()
    {
        SendDlgItemMessage(window(), id_argument_list, LB_RESETCONTENT);
        const bool any = arguments() && !arguments()->empty();
        ShowWindow(item(id_argument_list), any ? SW_SHOW : SW_HIDE);
        ShowWindow(item(id_argument_label), any ? SW_SHOW : SW_HIDE);
        if (any)
            for (const DavArgument& argument : *arguments())
                SendDlgItemMessage(
                    window(), id_argument_list, LB_ADDSTRING, 0, to_lparam((":" + argument.name).c_str()));
    }

    void insert(std::string_view text) { dav_paste_into_expression(window(), id_statement, text); }

    void insert_chosen(int list)
    {
        const LRESULT chosen = SendDlgItemMessage(window(), list, LB_GETCURSEL);
        // LB_GETCURSEL gives a negative value when nothing is selected.
        if (chosen < 0)
            return;
        // LB_GETTEXT also writes a closing null, which falls on the terminator that the string
        // keeps behind its length.
        std::string text(static_cast<std::size_t>(SendDlgItemMessage(window(), list, LB_GETTEXTLEN, chosen)), '\0');
        SendDlgItemMessage(window(), list, LB_GETTEXT, chosen, to_lparam(text.data()));
        // Taking the selection away lets the same entry be inserted twice in a row; a selection
        // set from code sends no LBN_SELCHANGE.
        SendDlgItemMessage(window(), list, LB_SETCURSEL, WPARAM(-1));
        insert(text);
    }

    void on_command(int id, int code) override
    {
        // The spaces keep an operator apart from the text it is inserted into.
        constexpr std::pair<int, std::string_view> operators[] = {{id_plus, " + "}, {id_minus, " - "},
            {id_times, " * "}, {id_divide, " / "}, {id_open, " ( "}, {id_close, " ) "}};
        for (const auto& [button, text] : operators)
            if (id == button) {
                insert(text);
                return;
            }
        if ((id == id_functions || id == id_argument_list) && code == LBN_SELCHANGE) {
            insert_chosen(id);
        } else if (id == id_verify) {
            edit_.statement = text_of(id_statement);
            // The extras are not asked for, since nothing is applied. An empty message afterwards
            // means that the statement passed.
            const DavVerifyResult result = dav_verify_select(window(), session_, context_, edit_, false);
            const unsigned icon = result == DavVerifyResult::valid ? MB_ICONEXCLAMATION
                : result == DavVerifyResult::column_limit          ? MB_ICONQUESTION
                                                                   : MB_ICONSTOP;
            MessageBox(window(), edit_.message.empty() ? std::string(change_ok) : edit_.message, context_.caption(),
                MB_OK | icon);
            edit_.message.clear();
        } else if (id == id_arguments) {
            DbiArgumentList current;
            if (arguments())
                for (const DavArgument& argument : *arguments())
                    current.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
            if (const std::optional<DbiArgumentList> chosen =
                    dav_arguments_dialog(window(), &current, "Specify Retrieval Arguments")) {
                // Set before the loop, so that removing the last argument leaves an empty list
                // that overrides the model's, and not the absence of a choice.
                edit_.arguments.emplace();
                for (const DbiArgument& argument : *chosen)
                    edit_.arguments->push_back({argument.name, static_cast<DavArgumentType>(argument.type)});
                fill_arguments();
            }
        }
    }

    bool on_ok() override
    {
        edit_.statement = text_of(id_statement);
        // On failure the reason has already been shown, and returning false leaves the text open
        // for correction.
        if (dav_apply_select(window(), session_, context_, edit_))
            return true;
        MessageBeep();
        return false;
    }

    DavPainterContext& context_;
    DbiSession& session_;
    DavSelectEdit edit_;
};

} // namespace

bool dav_modify_select_dialog(DavPainterContext& context, DbiSession& session)
{
    ModifySelectDialog dialog(context, session);
    return dialog.run(ModifySelectDialog::layout(), context.painter_window) == 1;
}

} // namespace kv
