// The sort and group dialogs share one class: a Gridform of one expression a row, with the table's columns in
// the drop-down of the expression column. Rows are read only on OK, so typing costs nothing here.
#include "painters/gridform/data/group_dialogs.h"

#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "painters/gridform/data/sparse_dialog.h"
#include "painters/gridform/expression_checks.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/edit.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Runs the dialogs that edit a definition's sort order, group levels and page header, and changes
// the model once a dialog's run has returned 1. The free functions copy data into a dialog object,
// run it and copy its public members back. The dialog loads those members into controls in on_init
// and refills them in on_ok, so a cancel leaves the caller's data as it was. Sort and group differ
// by a ListKind that is tested at each step. A group level lives in two parallel vectors,
// table.groups and group_bands, and design objects refer to it by a number counted from 1, so
// these must change together.
enum Control {
    id_delete_all = 110,
    id_grid,
    id_add,
    id_delete,
    id_insert,
    id_new_page, // the group dialog's; the sort dialog's Help has this number
    id_reset_page,
    id_group_help,
};
// The number is free in the sort dialog because layout adds the check boxes for the group kind
// alone. on_command tests the kind before it takes this number for Help.
constexpr int id_sort_help = id_new_page;
constexpr int expression_column = 1, order_column = 2;
constexpr std::int32_t button_face = 67108864;

enum class ListKind { sort, group };

std::string cell(HWND grid, std::int32_t row, int column)
{
    std::string text;
    GFGETITEMSTRING(grid, row, column, text);
    return text;
}

// True for an empty string too. Only spaces count, so a text holding a tab is not blank.
bool blank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A placeholder name "3=price * 2" is offered as "#3 /* price * 2 */".
std::string offered_name(const DavTableColumn& column, ListKind kind)
{
    const std::string& name = column.name;
    // Groups get the plain name because dav_new_group_clause later looks the item up among the
    // table's column names; a "#3" spelling would not be found there.
    if (kind == ListKind::group || name.empty() || !(name[0] >= '0' && name[0] <= '9'))
        return name;
    const std::size_t equals = name.find('=');
    // A digit name without an equals sign, such as "3", becomes "#3".
    if (equals == std::string::npos)
        return "#" + name;
    return "#" + name.substr(0, equals) + " /* " + name.substr(equals + 1) + " */";
}

// One row of the grid. Group rows keep the default order, which dav_group_dialog does not copy
// back.
struct ListRow {
    std::string expression;
    char order = 'a';
};

// The public members carry data both ways: the caller fills them before run, on_init hands them to
// the controls, and on_ok writes them again. Between on_init and a successful on_ok rows is empty,
// so read it only when run returned 1.
class ExpressionListDialog final : public PainterDialog {
public:
    ExpressionListDialog(ListKind kind, const SysPainterContext* environment, const DavTableDesc& table,
        std::vector<ListRow> rows, bool columns_only)
        : rows(std::move(rows))
        , kind_(kind)
        , environment_(environment)
        , table_(table)
        , columns_only_(columns_only)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        gf_register_classes(); // the dialog may be the first Gridform the process shows
        const bool group = kind_ == ListKind::group;
        // Wide enough for the rows' fields beside the scroll bar that many rows bring, so that the rows never
        // scroll sideways under the row marker.
        DialogItem grid =
            control(id_grid, std::string(gf_class_name), WS_BORDER | WS_VSCROLL | WS_TABSTOP).pixels(392, 150);
        grid.text = group ? "kvgfo030.dll(groupby_expr)" : "kvgfo030.dll(sort_expr)";
        Items content{grid};
        if (group) {
            content.push_back(check(id_new_page, "&New Page on Group Break"));
            content.push_back(check(id_reset_page, "&Reset Page Number on Group Break"));
        }
        return {group ? "Specify Group" : "Specify Sort Columns",
            with_buttons(column(std::move(content)),
                {ok(), cancel(), button(id_add, "&Add"), button(id_insert, "&Insert"), button(id_delete, "&Delete"),
                    button(id_delete_all, "D&elete All"), button(group ? id_group_help : id_sort_help, "&Help")})};
    }

    std::vector<ListRow> rows;
    bool new_page = false, reset_page_count = false;

private:
    HWND grid() const { return item(id_grid); }
    std::int32_t row_count() const { return static_cast<std::int32_t>(SendMessage(grid(), GFM_ROW_COUNT)); }

    void on_init() override
    {
        GFMODIFY(grid(), fmt::format("gridform.color={}", button_face));
        // The column is addressed by number, giving "#1.ddlb.allowedit=no". With typing switched
        // off, the expressions come from the names offered in the drop-down, and
        // checks_expressions relies on that.
        if (columns_only_)
            GFMODIFY(grid(), fmt::format("#{}.ddlb.allowedit=no", expression_column));
        SendMessage(grid(), GFM_SET_ROW_FOCUS_INDICATOR, gf_indicator_hand);
        GFRESETCOLUMNVALUES(grid(), expression_column);
        for (const ListRow& row : rows) {
            // The message returns the number of the new row, which the setters below need.
            const auto at = static_cast<std::int32_t>(SendMessage(grid(), GFM_INSERT_ROW));
            GFSETITEMSTRING(grid(), at, expression_column, row.expression);
            if (kind_ == ListKind::sort)
                GFSETITEMSTRING(grid(), at, order_column, std::string(1, row.order));
        }
        // The sort list starts with a spare empty row for the next entry. A group gets one only
        // when it has no items, because update_ok keeps OK disabled while a row is empty.
        if (kind_ == ListKind::sort || rows.empty())
            SendMessage(grid(), GFM_INSERT_ROW);
        int index = 1;
        // Computed columns are not offered. The index advances only for offered names, so the
        // values are numbered without gaps: with columns a, b (computed) and c, a gets 1 and c
        // gets 2.
        for (const DavTableColumn& column : table_.columns)
            if (column.compute.empty())
                GFSETCOLUMNVALUE(grid(), expression_column, offered_name(column, kind_), index++);
        // From here on the grid holds the rows being edited; on_ok builds the vector anew from it.
        rows.clear();
        if (kind_ == ListKind::group) {
            set_checked(id_new_page, new_page);
            set_checked(id_reset_page, reset_page_count);
        }
        after_rows_changed();
    }

    // Call this after each insert, delete or reset of rows. Delete needs at least two rows, so the
    // button cannot empty the grid, and a group's OK depends on the text of each row.
    void after_rows_changed()
    {
        enable(id_delete, row_count() > 1);
        update_ok();
    }

    // A group cannot be confirmed while a row is empty.
    void update_ok()
    {
        // The sort kind leaves OK enabled: on_ok skips empty rows, and an empty list stands for no
        // sort order.
        if (kind_ != ListKind::group)
            return;
        std::int32_t current = 0;
        int column = 0;
        GFGETCURRENTROWCOL(grid(), current, column);
        bool complete = true;
        for (std::int32_t row = 1; row <= row_count() && complete; ++row) {
            std::string text;
            // Text being typed is not in its cell before it is accepted, so the current cell is
            // read from the edit field. Reading the cell instead would leave OK one step behind
            // the typing.
            if (row == current && column == expression_column)
                GFGETCURRENTTEXT(grid(), text);
            else
                text = cell(grid(), row, expression_column);
            complete = !text.empty();
        }
        enable(IDOK, complete);
    }

    // The common end of Add and Insert. The new row's expression cell becomes current first, since
    // update_ok, reached through after_rows_changed, asks the grid which cell is current.
    void place_new_row(std::int32_t row)
    {
        GFSETCURRENTROWCOL(grid(), row, expression_column);
        SendMessage(grid(), GFM_SCROLL_TO_ROW, 0, row);
        SetFocus(grid());
        after_rows_changed();
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_delete_all:
            // The reset leaves no row to type in, so an empty one is put back. For a group this
            // also disables OK until an expression is entered.
            SendMessage(grid(), GFM_RESET);
            SendMessage(grid(), GFM_INSERT_ROW);
            after_rows_changed();
            return;
        case id_add:
            place_new_row(static_cast<std::int32_t>(SendMessage(grid(), GFM_INSERT_ROW)));
            return;
        case id_insert: {
            const auto current = static_cast<std::int32_t>(SendMessage(grid(), GFM_GET_ROW));
            // The current row is passed as the place for the new one; Add passes none.
            place_new_row(static_cast<std::int32_t>(SendMessage(grid(), GFM_INSERT_ROW, 0, current)));
            return;
        }
        case id_delete:
            SendMessage(grid(), GFM_DELETE_ROW);
            // The focus returns to the grid before after_rows_changed may disable the Delete
            // button. A disabled button that still had the focus would leave the keyboard without
            // a target.
            SetFocus(grid());
            after_rows_changed();
            return;
        case id_grid:
            on_grid(code);
            return;
        default:
            break;
        }
        // The kind is tested with the number because id_sort_help equals id_new_page. In the group
        // dialog that number comes from the New Page check box and must not open help; its state
        // is read in on_ok.
        if (kind_ == ListKind::group && id == id_group_help)
            dav_help_for_dialog(environment_, window(), "report group definition");
        else if (kind_ == ListKind::sort && id == id_sort_help)
            dav_help_for_dialog(environment_, window(), "report specify sort");
    }

    void on_grid(int code)
    {
        switch (code) {
        case GFN_TABOUT:
            // OK is greyed while a row is empty; Tab then goes on to the control after it.
            focus_dialog_item(
                window(), IsWindowEnabled(item(IDOK)) ? IDOK : GetDlgCtrlID(GetNextDlgTabItem(window(), item(IDOK))));
            return;
        case GFN_BACKTABOUT:
            focus_dialog_item(window(), id_insert);
            return;
        case GFN_TABDOWNOUT:
            // Has the same effect as the Add button: a new row is made and becomes current.
            on_command(id_add, 0);
            return;
        case GFN_PROCESSENTER:
            GFSETRC(grid(), 1);
            // Posted rather than sent, so the grid finishes this notification before on_ok accepts
            // its text and perhaps moves the current cell.
            PostMessage(window(), WM_COMMAND, IDOK);
            return;
        case GFN_ITEMCHANGE:
        case GFN_ITEMCHANGEFOCUS:
        case GFN_CHANGING:
            update_ok();
            return;
        default:
            return;
        }
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // Closes an open drop-down when the frame is pressed or the dialog moves, so it is not
        // left behind at the old place. The message still goes on to the base class.
        if (message == WM_MOVE || message == WM_NCLBUTTONDOWN)
            SendMessage(grid(), GFM_CLOSE_DROPDOWN);
        return PainterDialog::on_message(message, wParam, lParam);
    }

    // Only a group limited to column names skips the check, since its texts are picked from the
    // drop-down and not typed.
    bool checks_expressions() const { return kind_ == ListKind::sort || !columns_only_; }

    bool on_ok() override
    {
        // Enter in the grid posts IDOK without looking at the button, so the disabled state has to
        // be tested here as well.
        if (!IsWindowEnabled(item(IDOK)))
            return false;
        // Moves the text still in the edit field into its cell; without this the loop below would
        // miss the last entry. A negative result means the text was refused, and the dialog stays
        // open.
        if (static_cast<std::int32_t>(SendMessage(grid(), GFM_ACCEPT_TEXT)) < 0)
            return false;
        // Collected apart from the member, so a bad expression in a later row leaves rows
        // unchanged.
        std::vector<ListRow> read;
        for (std::int32_t row = 1; row <= row_count(); ++row) {
            std::string text = cell(grid(), row, expression_column);
            if (text.empty())
                continue;
            if (blank(text)) {
                // A row of spaces is left out like an empty one, and its cell is emptied to match.
                GFSETITEMSTRING(grid(), row, expression_column, "");
                continue;
            }
            if (checks_expressions()) {
                // The first expression that fails ends the reading: its error is shown, its row
                // becomes current and the dialog stays open for correction.
                const DavCheckedExpression checked = dav_verify_expression(table_, text, DavExpressionKind::compute);
                if (!checked.ok) {
                    MessageBox(window(), checked.error, "Gridform", MB_OK | MB_ICONSTOP);
                    GFSETCURRENTROWCOL(grid(), row, expression_column);
                    SetFocus(grid());
                    return false;
                }
            }
            const std::string order = kind_ == ListKind::sort ? cell(grid(), row, order_column) : std::string();
            // One character of the order is kept, and an empty order counts as 'a'. Sort rows
            // ("price", "d"), ("", "a") and ("name", "") are read as price with 'd' and name with
            // 'a'.
            read.push_back({std::move(text), order.empty() ? 'a' : order[0]});
        }
        rows = std::move(read);
        if (kind_ == ListKind::group) {
            new_page = checked(id_new_page);
            reset_page_count = checked(id_reset_page);
        }
        return true;
    }

    ListKind kind_;
    const SysPainterContext* environment_;
    // Held by reference, so the table must outlive the dialog. The callers here run the dialog
    // within the call that received the table.
    const DavTableDesc& table_;
    bool columns_only_;
};

enum TitleControl { id_title_help = 111, id_title = 112 };
constexpr int longest_title = 254;

// The member text is the initial value before run and the typed value after on_ok. It is not
// escaped; dav_new_group_clause does that when it builds the clause.
class PageHeaderDialog final : public PainterDialog {
public:
    PageHeaderDialog(const SysPainterContext* environment, std::string text)
        : text(std::move(text))
        , environment_(environment)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Specify Page Header",
            with_buttons(grid({{label("&Page Header:"), edit(id_title).width(40)}}),
                {ok(), cancel(), button(id_title_help, "&Help")})};
    }

    std::string text;

private:
    void on_init() override
    {
        // The limit applies to typing and does not shorten a text set by the program, so a longer
        // initial text is still shown whole; on_ok cuts the result.
        SendDlgItemMessage(window(), id_title, EM_LIMITTEXT, longest_title);
        set_text(id_title, text);
    }

    void on_command(int id, int) override
    {
        if (id == id_title_help)
            dav_help_for_dialog(environment_, window(), "report group title definition");
    }

    bool on_ok() override
    {
        text = text_of(id_title).substr(0, longest_title + 1);
        return true;
    }

    const SysPainterContext* environment_;
};

// The height given to the bands of a new group level. A header of height 0 with a detail of height
// 80 gives 80.
int band_height(const DavGridformModel& model)
{
    return model.header.height > 0 ? model.header.height : model.detail.height;
}

} // namespace

bool dav_group_dialog(
    HWND owner, const SysPainterContext* environment, const DavTableDesc& table, DavGroupRecord& record)
{
    std::vector<ListRow> rows;
    for (const std::string& item : record.items)
        rows.push_back({item});
    ExpressionListDialog dialog(ListKind::group, environment, table, std::move(rows), record.columns_only);
    gf_register_classes();
    dialog.new_page = record.new_page;
    dialog.reset_page_count = record.reset_page_count;
    if (dialog.run(dialog.layout(), owner) != 1)
        return false;
    // The items are replaced as a whole. The record's level and columns_only stay as the caller
    // set them.
    record.items.clear();
    for (ListRow& row : dialog.rows)
        record.items.push_back(std::move(row.expression));
    record.new_page = dialog.new_page;
    record.reset_page_count = dialog.reset_page_count;
    return true;
}

bool dav_sort_dialog(HWND owner, const SysPainterContext* environment, const DavTableDesc& table,
    std::optional<std::vector<DavSortItem>>& sort)
{
    std::vector<ListRow> rows;
    if (sort)
        for (const DavSortItem& item : *sort)
            rows.push_back({item.expression, item.order});
    ExpressionListDialog dialog(ListKind::sort, environment, table, std::move(rows), false);
    gf_register_classes();
    if (dialog.run(dialog.layout(), owner) != 1)
        return false;
    // An empty list clears the optional instead of storing an empty vector, so after a confirmed
    // dialog a set value has at least one item.
    if (dialog.rows.empty()) {
        sort.reset();
        return true;
    }
    // This discards the previous items. The dialog worked on copies in rows, so nothing still
    // needed is lost.
    sort.emplace();
    for (ListRow& row : dialog.rows)
        sort->push_back({std::move(row.expression), row.order});
    return true;
}

std::optional<std::string> dav_page_header_dialog(
    HWND owner, const SysPainterContext* environment, std::string_view initial)
{
    PageHeaderDialog dialog(environment, std::string(initial));
    if (dialog.run(PageHeaderDialog::layout(), owner) != 1)
        return std::nullopt;
    return dialog.text;
}

// The title is placed between double quotes in the style text, so a bare quote would end it early.
// The text a"b~c becomes a~"b~~c.
std::string dav_escape_title(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '"' || c == '~')
            escaped += '~';
        escaped += c;
    }
    return escaped;
}

// The clauses are appended as each dialog is confirmed. If the page header is confirmed and the
// group dialog cancelled, the style already holds the title clause when false is returned.
bool dav_new_group_clause(
    DavPainterContext& context, const DavTableDesc& table, std::string_view page_header, std::string& style)
{
    const std::optional<std::string> title =
        dav_page_header_dialog(context.painter_window, context.environment, page_header);
    if (!title)
        return false;
    style += "title(\"" + dav_escape_title(*title) + "\") ";
    DavGroupRecord record{.columns_only = true};
    if (!dav_group_dialog(context.painter_window, context.environment, table, record))
        return false;
    bool named = true;
    style += " group(";
    for (const std::string& item : record.items) {
        const auto found = std::ranges::find(table.columns, item, &DavTableColumn::name);
        if (found == table.columns.end()) {
            named = false;
            continue;
        }
        // Columns are written by number, counted from 1, so the column at offset 2 becomes " 3".
        // Columns 1 and 3 with a new page give " group( 1 3 newpage) ".
        style += fmt::format(" {}", found - table.columns.begin() + 1);
    }
    if (record.new_page)
        style += " newpage";
    if (record.reset_page_count)
        style += " resetpagecount";
    style += ") ";
    return named;
}

bool dav_edit_sort(DavPainterContext& context)
{
    DavTableDesc& table = context.model.table;
    if (!dav_sort_dialog(context.painter_window, context.environment, table, table.sort))
        return false;
    // Set on each confirmation, whether or not the items differ from before.
    context.model.modified = true;
    return true;
}

bool dav_edit_group(DavPainterContext& context, int level)
{
    DavGridformModel& model = context.model;
    DavGroupRecord record;
    // A level outside the present range counts as new, not just -1.
    const bool existing = level >= 0 && level < static_cast<int>(model.table.groups.size());
    if (existing) {
        const DavGroupLevel& current = model.table.groups[static_cast<std::size_t>(level)];
        // The record holds copies, so the model's level is untouched until the dialog is
        // confirmed.
        record = {current.items, level, current.new_page, current.reset_page_count, false};
    }
    if (!dav_group_dialog(context.painter_window, context.environment, model.table, record))
        return false;
    model.modified = true;
    if (!existing) {
        // Both vectors grow by one, so the same index keeps meaning the same level in each. With
        // two groups present, the new one gets level 2.
        model.table.groups.push_back({});
        const DavBand band{.height = band_height(model)};
        model.group_bands.emplace_back(band, band);
        level = static_cast<int>(model.table.groups.size()) - 1;
    }
    // The reference is taken after the push_back above, which may move the elements to new
    // storage.
    DavGroupLevel& changed = model.table.groups[static_cast<std::size_t>(level)];
    changed.items = std::move(record.items);
    changed.new_page = record.new_page;
    changed.reset_page_count = record.reset_page_count;
    return true;
}

void dav_delete_group(DavPainterContext& context, int level)
{
    DavGridformModel& model = context.model;
    if (level < 0 || level >= static_cast<int>(model.table.groups.size()))
        return;
    // Objects count group levels from 1, the vectors from 0. Deleting level 1 removes the objects
    // numbered 2, and those numbered 3 become 2.
    const int number = level + 1;
    using Kind = DavBandRef::Kind;
    const auto in_group = [](const DavBandRef& band) {
        return band.kind == Kind::group_header || band.kind == Kind::group_trailer;
    };
    // The removal must precede the renumbering. Otherwise objects of the next level, lowered to
    // this number, would be erased as well.
    std::erase_if(model.objects,
        [&](const DavDesignObject& object) { return in_group(object.band) && object.band.level == number; });
    for (DavDesignObject& object : model.objects)
        if (in_group(object.band) && object.band.level > number)
            --object.band.level;
    model.table.groups.erase(model.table.groups.begin() + level);
    if (level < static_cast<int>(model.group_bands.size()))
        model.group_bands.erase(model.group_bands.begin() + level);
    // The sparse candidates are gathered from model.objects, so this must follow the removal of
    // the objects.
    dav_refresh_sparse(model);
    model.modified = true;
}

} // namespace kv
