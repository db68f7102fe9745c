// Both dialogs read the grid only on OK. Names are checked once each against the rows after it, so a description
// of n columns costs n searches of the grid.
#include "painters/gridform/source/result_set_dialogs.h"

#include "dbi/session.h"
#include "frame/context.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "painters/gridform/data/sparse_dialog.h"
#include "painters/gridform/object_names.h"
#include "painters/gridform/painter_context.h"
#include "painters/gridform/revalidation.h"
#include "painters/gridform/source/arguments_dialog.h"
#include "painters/gridform/source/procedure_picker.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Lets the user describe a result set by hand in an embedded grid, one row a column. A shared base
// class fills, extends and reads the grid, and each dialog turns the rows into its own result. The
// first hands back a list of column descriptions. The second loads the open definition's columns
// and on OK builds a new table and a map from old column indexes to new ones, with which the rest
// of the definition is revalidated. A position carried in each row ties it to its old column, so a
// renamed row keeps its attributes.
enum Control {
    id_add = 110,
    id_delete,
    id_insert,
    id_grid,
    id_more,
    id_arguments = 115,
    id_paste = 116,
    id_procedures = 118,
    id_execute = 117,
    id_execute_label = 119,
    id_result_set_label = 120,
    id_result_set = 122,
    id_modify_help = 123,
    id_paste_label = 121,
    id_new_help = 114,
};

// Columns count from 1, and the expressions below name them by the same numbers, as #1, #2, #4 and
// #5, so a change of order here must be made there too.
enum GridColumn { name_column = 1, type_column, position_column, length_column, decimals_column };
constexpr std::int32_t button_face = 67108864;
constexpr std::string_view bad_name = "'{}' is not a valid name or is already in use.";
constexpr std::string_view forced_change = "Result set change has forced update specification change. ";

// The word shown in the grid and the type code stored for it. The words are also spelled out in
// the visibility expressions of set_up_grid, and codes 1 and 10 are tested by number on OK.
struct TypeWord {
    std::string_view word;
    std::uint8_t code;
};
constexpr TypeWord type_words[] = {
    {"string", 1}, {"number", 2}, {"datetime", 3}, {"date", 4}, {"time", 5}, {"decimal", 10}};

// An unknown or empty word reads as 1, the string type.
std::uint8_t type_code(std::string_view word)
{
    for (const TypeWord& type : type_words)
        if (type.word == word)
            return type.code;
    return 1;
}

// The inverse of type_code for the codes listed; a code without a word is shown as "string", the
// type that type_code falls back on as well.
std::string_view type_word(std::uint8_t code)
{
    for (const TypeWord& type : type_words)
        if (type.code == code)
            return type.word;
    return "string";
}

// Rows count from 1. The result of the call is not looked at, so text that it leaves untouched
// comes back empty.
std::string cell(HWND grid, std::int32_t row, int column)
{
    std::string text;
    GFGETITEMSTRING(grid, row, column, text);
    return text;
}

// A cell that does not parse as an integer gives the fallback, not an error: read_rows passes -1
// for the position, 10 for the length and 0 for the decimals.
int number_in(HWND grid, std::int32_t row, int column, int fallback)
{
    const std::optional<std::int64_t> value = parse_integer(cell(grid, row, column));
    return value ? static_cast<int>(*value) : fallback;
}

// The defaults are those of a fresh row. Position -1 says that it came from no old column;
// otherwise position is the index, from 0, of the old column in the table.
struct ResultRow {
    std::string name;
    std::uint8_t type = 1;
    int position = -1;
    int length = 10;
    int decimals = 2;
};

// What both dialogs share: the grid and its buttons, and reading its rows on OK.
class ResultSetDialog : public PainterDialog {
protected:
    explicit ResultSetDialog(DavPainterContext& context)
        : context_(context)
    {
    }

    // Static, because DescribeDialog builds its template without an instance.
    static DialogItem grid_control()
    {
        // The rows start right of the row marker and end left of the scroll bar that many rows bring.
        DialogItem grid =
            dlg::control(id_grid, std::string(gf_class_name), WS_BORDER | WS_VSCROLL | WS_TABSTOP).pixels(412, 170);
        grid.text = "kvgfo030.dll(modify_result_set)";
        return grid;
    }

    HWND grid() const { return item(id_grid); }
    std::int32_t row_count() const { return static_cast<std::int32_t>(SendMessage(grid(), GFM_ROW_COUNT)); }

    void set_up_grid()
    {
        GFMODIFY(grid(), fmt::format("gridform.color={}", button_face));
        SendMessage(grid(), GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_hand);
        // Shows the length only in string rows and the decimals only in decimal rows: for
        // "decimal" the expressions give 0 for column 4 and 1 for column 5. On OK the type is
        // tested again before either value is used.
        GFMODIFY(grid(), "#4.visible=\"1\tif(#2 = 'string',1,0)\"");
        GFMODIFY(grid(), "#5.visible=\"1\tif(#2 = 'decimal',1,0)\"");
    }

    // The cells are written to the row number that the insert returns, since the caller does not
    // know where the row lands. Add and the first fill pass 0 for before, Insert the current row.
    std::int32_t add_row(const ResultRow& row, std::int32_t before = 0)
    {
        const auto at = static_cast<std::int32_t>(SendMessage(grid(), GFM_INSERT_ROW, 0, before));
        GFSETITEMSTRING(grid(), at, name_column, row.name);
        GFSETITEMSTRING(grid(), at, type_column, type_word(row.type));
        GFSETITEMDOUBLE(grid(), at, position_column, row.position);
        GFSETITEMDOUBLE(grid(), at, length_column, row.length);
        GFSETITEMDOUBLE(grid(), at, decimals_column, row.decimals);
        return at;
    }

    // Has to follow each change in the number of rows. Delete goes off at one row, so the button
    // cannot empty the grid; Add and Insert are still on at 999 rows and off at 1000.
    void follow_row_count()
    {
        enable(id_delete, row_count() > 1);
        enable(id_add, row_count() < dav_max_result_rows);
        enable(id_insert, row_count() < dav_max_result_rows);
    }

    void new_row(bool before_current)
    {
        // Disabling the buttons is not enough to keep the limit, as tabbing down out of the grid
        // comes here too.
        if (row_count() >= dav_max_result_rows)
            return;
        const auto current = before_current ? static_cast<std::int32_t>(SendMessage(grid(), GFM_GET_ROW)) : 0;
        const std::int32_t row = add_row({}, current);
        SendMessage(grid(), GFM_SCROLL_TO_ROW, 0, row);
        GFSETCURRENTROWCOL(grid(), row, name_column);
        SetFocus(grid());
        follow_row_count();
    }

    void on_common(int id, int code)
    {
        switch (id) {
        case id_add:
            new_row(false);
            return;
        case id_insert:
            new_row(true);
            return;
        case id_delete:
            SendMessage(grid(), GFM_DELETE_ROW);
            SetFocus(grid());
            follow_row_count();
            return;
        case id_grid:
            // Leaving the grid with Tab in either direction goes to OK, while tabbing down out of
            // it starts another row, so columns can be typed one after the other.
            if (code == GFN_TABOUT || code == GFN_BACKTABOUT)
                focus_dialog_item(window(), IDOK);
            else if (code == GFN_TABDOWNOUT)
                new_row(false);
            else if (code == GFN_PROCESSENTER) {
                GFSETRC(grid(), 1);
                // Posted, not sent, so that the grid's notification has returned before OK reads
                // the grid and perhaps closes the dialog around it.
                PostMessage(window(), WM_COMMAND, IDOK);
            }
            return;
        default:
            return;
        }
    }

    // The rows, or nothing after naming the first whose name is invalid or repeated later.
    std::optional<std::vector<ResultRow>> read_rows()
    {
        // Text still being edited has to be taken into the grid first, or the row would be read
        // with its former value. A negative result means that it was refused, and OK is given up.
        if (static_cast<std::int32_t>(SendMessage(grid(), GFM_ACCEPT_TEXT)) < 0)
            return std::nullopt;
        std::vector<ResultRow> rows;
        const std::int32_t count = row_count();
        for (std::int32_t row = 1; row <= count; ++row) {
            std::string name = cell(grid(), row, name_column).substr(0, dav_name_limit);
            // The search is clamped to the rows there are, so from the last row it would find that row itself.
            const bool repeated =
                row < count && GFFIND(grid(), "#1 = \"" + dav_escape_for_find(name) + "\"", row + 1, count + 1) > 0;
            if (!dav_name_is_valid({}, name, false) || repeated) {
                MessageBox(
                    window(), fmt::format(fmt::runtime(bad_name), name), context_.caption(), MB_OK | MB_ICONSTOP);
                SendMessage(grid(), GFM_SCROLL_TO_ROW, 0, row);
                GFSETCURRENTROWCOL(grid(), row, name_column);
                SetFocus(grid());
                return std::nullopt;
            }
            const std::uint8_t type = type_code(cell(grid(), row, type_column));
            rows.push_back({std::move(name), type, number_in(grid(), row, position_column, -1),
                number_in(grid(), row, length_column, 10), number_in(grid(), row, decimals_column, 0)});
        }
        return rows;
    }

    // Puts ~ before a double quote or another ~, so a"b becomes a~"b. A bare quote would end the
    // literal in the search expression and turn the rest of the name into expression text.
    static std::string dav_escape_for_find(std::string_view name)
    {
        std::string escaped;
        for (const char c : name) {
            if (c == '"' || c == '~')
                escaped += '~';
            escaped += c;
        }
        return escaped;
    }

    DavPainterContext& context_;
};

// Starts from a single empty row and leaves its result in description, which the caller takes
// after run.
class DescribeDialog final : public ResultSetDialog {
public:
    explicit DescribeDialog(DavPainterContext& context)
        : ResultSetDialog(context)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Result Set Description",
            with_buttons(grid_control(),
                {ok(), cancel(), button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                    button(id_new_help, "&Help")})};
    }

    std::vector<GfColumnDescription> description;

private:
    void on_init() override
    {
        set_up_grid();
        add_row({});
        follow_row_count();
    }

    void on_command(int id, int code) override
    {
        if (id == id_new_help)
            dav_help_for_dialog(context_.environment, window(), "report result set description");
        else
            on_common(id, code);
    }

    bool on_ok() override
    {
        const std::optional<std::vector<ResultRow>> rows = read_rows();
        if (!rows)
            return false;
        description.clear();
        for (const ResultRow& row : *rows) {
            GfColumnDescription column{.name = row.name, .type = static_cast<GfType>(row.type)};
            // A typed length counts only for a string, and other types get 8. Decimals count only
            // for type 10, so a number row whose hidden cell holds 2 gives 0.
            column.length = row.type == 1 ? row.length : 8;
            column.decimals = static_cast<std::int16_t>(row.type == 10 ? row.decimals : 0);
            description.push_back(std::move(column));
        }
        return true;
    }
};

// Edits the result columns of the open definition and, for a stored procedure, its call and
// arguments. Until OK the changes live in the controls and in working_; on_ok writes the model
// after its last check, so a cancel leaves the definition alone.
class ModifyDialog final : public ResultSetDialog {
public:
    explicit ModifyDialog(DavPainterContext& context)
        : ResultSetDialog(context)
    {
    }

    // Not static, since the controls depend on the kind of source. Without a procedure those for
    // the call do not exist, so the code that uses them tests source_kind first or is started by
    // one of them.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const bool procedure = context_.model.table.source_kind == DavSourceKind::procedure;
        Items content{grid_control()};
        // A procedure's call is edited below the grid, shown on More.
        if (procedure)
            content.push_back(dlg::grid({
                {label("&Result Set:").named(id_result_set_label).hidden(), edit(id_result_set).width(6).hidden()},
                {label("&Edit Execute:").named(id_execute_label).hidden(), edit(id_execute).width(50).hidden()},
                {label("Pa&ste Arguments:").named(id_paste_label).hidden(),
                    drop_list(id_paste).width(24).lines(8).hidden()},
            }));
        Items buttons{
            ok(), cancel(), button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete")};
        if (procedure) {
            buttons.push_back(button(id_more, "&More >>"));
            buttons.push_back(button(id_arguments, "Ar&guments...").hidden());
            buttons.push_back(button(id_procedures, "&Procedures...").hidden());
        }
        buttons.push_back(button(id_modify_help, "&Help"));
        return {"Modify Result Set Description", with_buttons(column(std::move(content)), std::move(buttons))};
    }

private:
    void on_init() override
    {
        set_up_grid();
        const DavTableDesc& table = context_.model.table;
        for (std::size_t n = 0; n < table.columns.size(); ++n) {
            const DavTableColumn& column = table.columns[n];
            // Result columns stand before computed ones, an order that on_ok keeps, so the first
            // computed column ends the list. It also makes n the right position to store in the
            // row.
            if (!column.compute.empty())
                break;
            add_row({column.db_name, column.type, static_cast<int>(n), column.type == 1 ? column.length : 10,
                column.type == 10 ? column.decimals : 0});
        }
        if (row_count() == 0)
            add_row({});
        if (table.source_kind == DavSourceKind::procedure) {
            const std::string& statement = table.statement;
            std::size_t split = 0;
            // Splits after the leading digits and spaces, at most 30 characters in. "1 execute
            // owner.name" splits at 2: "1 " goes to the result set field and the rest to the
            // execute field. on_ok joins them again.
            while (
                split < statement.size() && split < 30 && (std::isdigit(statement[split]) || statement[split] == ' '))
                ++split;
            set_text(id_result_set, statement.substr(0, split));
            set_text(id_execute, statement.substr(split));
            // A copy, so that changes reach the model only with OK. No arguments at all become an
            // empty list here, and on_ok turns an empty list back into none.
            working_ = table.arguments.value_or(std::vector<DavArgument>{});
            fill_paste();
        }
        follow_row_count();
    }

    // ":" and each argument's name; hidden with its label while there are none.
    void fill_paste()
    {
        SendDlgItemMessage(window(), id_paste, CB_RESETCONTENT);
        SendDlgItemMessage(window(), id_paste, CB_ADDSTRING, 0, to_lparam(":"));
        for (const DavArgument& argument : working_)
            SendDlgItemMessage(window(), id_paste, CB_ADDSTRING, 0, to_lparam(argument.name.c_str()));
        // While on_init runs more_ is still false, so the list is filled but stays hidden until
        // More is pressed.
        const bool shown = more_ && !working_.empty();
        ShowWindow(item(id_paste), shown ? SW_SHOW : SW_HIDE);
        ShowWindow(item(id_paste_label), shown ? SW_SHOW : SW_HIDE);
    }

    void show_more()
    {
        // Set before fill_paste, which reads it to decide whether the argument list is shown.
        // Nothing sets it back, and the More button disappears.
        more_ = true;
        for (const int id :
            {id_result_set_label, id_result_set, id_execute_label, id_execute, id_arguments, id_procedures})
            ShowWindow(item(id), SW_SHOW);
        ShowWindow(item(id_more), SW_HIDE);
        fill_paste();
        SetFocus(item(id_execute));
    }

    // The same split as in on_init. Of "1 execute owner.name;1" the first number goes to the
    // result set field, while the one after the semicolon stays in the execute text.
    void take_call(const std::string& statement)
    {
        std::size_t split = 0;
        while (split < statement.size() && split < 30 && (std::isdigit(statement[split]) || statement[split] == ' '))
            ++split;
        set_text(id_result_set, statement.substr(0, split));
        set_text(id_execute, statement.substr(split));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_modify_help:
            dav_help_for_dialog(context_.environment, window(), "report modify result set");
            return;
        case id_more:
            show_more();
            return;
        case id_paste:
            if (code == CBN_SELCHANGE) {
                const std::string chosen = GetDlgItemText(window(), id_paste);
                dav_paste_into_expression(window(), id_execute, chosen);
                // Without a selection the same entry can be chosen again straight away. Setting it
                // from code sends no CBN_SELCHANGE, so this does not run a second time.
                SendDlgItemMessage(window(), id_paste, CB_SETCURSEL, WPARAM(-1));
            }
            return;
        case id_arguments: {
            DbiArgumentList current;
            // Argument types are converted by a plain cast, here and on the way back, so both
            // enums have to use the same numbers for the same types.
            for (const DavArgument& argument : working_)
                current.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
            if (const std::optional<DbiArgumentList> chosen =
                    dav_arguments_dialog(window(), &current, "Specify Retrieval Arguments")) {
                // Reached only when the arguments dialog was accepted: a cancel keeps the former
                // list, while an accepted empty list does empty it.
                working_.clear();
                for (const DbiArgument& argument : *chosen)
                    working_.push_back({argument.name, static_cast<DavArgumentType>(argument.type)});
                fill_paste();
            }
            return;
        }
        case id_procedures: {
            DbiSession* session = context_.environment ? context_.environment->connection.get() : nullptr;
            if (!session)
                return;
            if (const std::optional<DavProcedureCall> call = dav_pick_stored_procedure(context_, *session, window())) {
                take_call(call->execute);
                // Replaced together with the text, because the :names in the new call are those of
                // the new arguments.
                working_ = call->arguments;
                fill_paste();
            }
            return;
        }
        default:
            on_common(id, code);
        }
    }

    bool on_ok() override
    {
        const std::optional<std::vector<ResultRow>> rows = read_rows();
        if (!rows)
            return false;
        DavGridformModel& model = context_.model;
        const DavTableDesc old_table = model.table;
        // Starting from a copy carries over whatever is not cleared or set below. old_table stays
        // whole beside it, as the rows look up their columns there by position.
        DavTableDesc table = old_table;
        table.columns.clear();
        table.retained_data.clear();
        table.crosstab_data.clear();
        table.retrieve_as_needed = false;
        if (old_table.source_kind == DavSourceKind::procedure) {
            // Anything but a number of at least 1 becomes 1, so "0" is stored as "1 execute ...".
            const std::optional<std::int64_t> number = parse_integer(text_of(id_result_set));
            table.statement = fmt::format("{} {}", number && *number >= 1 ? *number : 1, text_of(id_execute));
            table.arguments = working_;
            if (table.arguments->empty())
                table.arguments.reset();
            // The arguments can be checked only with a connection; without one the call is taken
            // as typed. A refusal returns before the model is touched.
            if (DbiSession* session = context_.environment ? context_.environment->connection.get() : nullptr) {
                DbiArgumentList arguments;
                if (table.arguments)
                    for (const DavArgument& argument : *table.arguments)
                        arguments.push_back({argument.name, static_cast<DbiArgumentType>(argument.type)});
                if (!GFDEFAULTARGS(table.statement, *session, arguments)) {
                    MessageBox(window(), "An argument used in the EXECUTE is not defined.  Use Arguments...",
                        context_.caption(), MB_OK | MB_ICONSTOP);
                    return false;
                }
            }
        } else {
            table.statement.clear();
        }
        // For each old column its index in the new table, or -1 when its row is gone. If b is
        // deleted from a, b, c, the remaining rows carry 0 and 2 and the map becomes 0, -1, 1.
        std::vector<int> map(old_table.columns.size(), -1);
        for (const ResultRow& row : *rows) {
            DavTableColumn column;
            // The position is read back from a grid cell, so it is checked before it is used as an
            // index. One that is out of range or belongs to a computed column makes the row a new
            // column.
            if (row.position >= 0 && row.position < static_cast<int>(old_table.columns.size())
                && old_table.columns[static_cast<std::size_t>(row.position)].compute.empty()) {
                const DavTableColumn& old = old_table.columns[static_cast<std::size_t>(row.position)];
                map[static_cast<std::size_t>(row.position)] = static_cast<int>(table.columns.size());
                // Everything the developer gave the column follows it, its rule's message and criteria too.
                column = old;
            }
            column.db_name = row.name;
            column.type = row.type;
            column.length = row.type == 1 ? row.length : column.length;
            column.decimals = static_cast<std::uint8_t>(row.type == 10 ? row.decimals : 0);
            table.columns.push_back(std::move(column));
        }
        // Computed columns were not in the grid and are appended unchanged, which keeps them
        // behind the result columns. With two result columns, one computed column and one row
        // added, the computed one moves from index 2 to 3.
        for (std::size_t j = 0; j < old_table.columns.size(); ++j)
            if (!old_table.columns[j].compute.empty()) {
                map[j] = static_cast<int>(table.columns.size());
                table.columns.push_back(old_table.columns[j]);
            }
        for (std::size_t n = 0; n < table.columns.size(); ++n) {
            DavTableColumn& column = table.columns[n];
            // A name that does not start with a letter is built anew from the column's present
            // place: a column total that is now third becomes "3=total", whatever number it had
            // before.
            if (!column.name.empty() && !is_ascii_letter(column.name[0]))
                column.name.clear();
            if (column.name.empty())
                column.name = fmt::format("{}={}", n + 1, column.compute.empty() ? column.db_name : column.compute);
        }
        model.table = std::move(table);
        // Set on each accepted OK, without comparing the old and the new table.
        model.modified = true;
        // Comes after the new table is in the model, since the map's values are indexes into that
        // table.
        dav_revalidate_definition(model, map, window(), context_.caption());
        dav_refresh_sparse(model);
        // Updating needs at least one key column. When the last one went with its row, updating is
        // turned off and the user is told.
        if (model.table.updates_allowed && std::ranges::none_of(model.table.columns, &DavTableColumn::key)) {
            model.table.updates_allowed = false;
            MessageBox(window(), forced_change, context_.caption(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }

    std::vector<DavArgument> working_; // a procedure's arguments, as the dialog changes them
    bool more_ = false;
};

} // namespace

std::optional<std::vector<GfColumnDescription>> dav_describe_result_set(HWND owner, DavPainterContext& context)
{
    DescribeDialog dialog(context);
    // The template names the grid by its window class, which has to be registered before the
    // dialog creates its controls.
    gf_register_classes();
    if (dialog.run(DescribeDialog::layout(), owner) != 1)
        return std::nullopt;
    return std::move(dialog.description);
}

bool dav_modify_result_set(DavPainterContext& context)
{
    ModifyDialog dialog(context);
    gf_register_classes();
    return dialog.run(dialog.layout(), context.painter_window) == 1;
}

} // namespace kv
