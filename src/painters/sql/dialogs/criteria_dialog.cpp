// The Where Criteria and Having Criteria dialog. Four grid rows are a window onto the working rows, which
// live in the painter's work record so that they survive the dialog while a nested select is painted.
// Every routine that moves the window, reads the rows or ends the dialog first stores the grid.
//
// Confirming writes the rows back with plain character values in quotes (the profile's Autoquote), and
// refuses a text that would reach beyond its own place in the statement: an open quote or parenthesis, a
// ";" or a comment outside quotes.
#include "dbi/literals.h"
#include "dbi/session.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/sql_condense.h"
#include "painters/sql/link.h"
#include "painters/sql/sql_text.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <fmt/core.h>

#include <algorithm>

namespace kv {

namespace {

using namespace pdv_dialog;

// The control numbers depend on this: four rows of four fields fill 4217 to 4232, so another row
// count also needs another id_last_field.
constexpr int shown_rows = 4;

enum Control : int {
    id_first_field = 4217, // Expression 1, Operator, Expression 2 and Logical of each row in turn
    id_last_field = 4232,
    id_scroll_bar = 4261,
    id_clear = 4332,
};
// The order matches the columns of the grid, and parts_per_row, coming last, is the number of
// fields in a row.
enum Part : int { exp1_part, op_part, exp2_part, logic_part, parts_per_row };

constexpr int id_of(int row, int part)
{
    // Row 2, exp2_part gives 4217 + 2 * 4 + 2 = 4227; row_of and part_of take it apart again as 10
    // / 4 = 2 and 10 % 4 = 2.
    return id_first_field + row * parts_per_row + part;
}
constexpr int row_of(int id)
{
    return (id - id_first_field) / parts_per_row;
}
constexpr int part_of(int id)
{
    return (id - id_first_field) % parts_per_row;
}
constexpr bool is_grid_field(int id)
{
    // row_of and part_of make sense for these numbers alone, so other controls must be ruled out
    // with this test first.
    return id >= id_first_field && id <= id_last_field;
}
constexpr bool is_expression(int id)
{
    return is_grid_field(id) && (part_of(id) == exp1_part || part_of(id) == exp2_part);
}

constexpr std::string_view where_caption = "Where Criteria";
constexpr std::string_view having_caption = "Having Criteria";
constexpr std::string_view clear_where = "About to clear where criteria, are you sure?";
constexpr std::string_view clear_having = "About to clear having criteria, are you sure?";
constexpr std::string_view help_keyword = "specify HAVING criteria";
// Filled into the Logical lists in this order, so selecting entry 0 as the default means "and".
constexpr std::string_view logic_texts[] = {"and", "or"};

// Operators that take no single value, whose second expression is never put in quotes.
bool takes_no_single_value(std::string_view op)
{
    return op == "is" || op == "is not" || op == "between" || op == "not between";
}

std::string trimmed(std::string_view text)
{
    return std::string(trim(text, " "));
}

// Whether a text is more than a plain value: it holds an operator or a colon, or leaves a quote open.
bool looks_like_expression(std::string_view text)
{
    // One of these characters anywhere is enough, even inside quotes: "a-b" already counts as an
    // expression and is then left as typed by quoted_if_plain.
    if (text.find_first_of("(+)*-/:%=") != std::string_view::npos)
        return true;
    bool in_single = false;
    bool in_double = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\'' && !in_double) {
            if (!in_single && at + 1 < text.size() && text[at + 1] == '\'') {
                ++at;
                continue;
            }
            in_single = !in_single;
        } else if (c == '"' && !in_single) {
            if (!in_double)
                in_double = true;
            else if (at + 1 < text.size() && text[at + 1] == '"')
                continue;
            else
                in_double = false;
        }
    }
    return in_single || in_double;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    // tolower is undefined for negative values other than EOF, so the characters are taken as
    // unsigned. Texts of different length are never equal.
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The column of the statement that a text names: column, table.column or owner.table.column.
const PdvColumn* expression_column(const PdvStatementGraph& statement, DbiSession* session, std::string_view text)
{
    // Without a session, names are compared regardless of case.
    const bool exact = session && dbi_ask(*session, DBI_REQ_IDENTIFIER_CASE) != 0;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        // Splits at each dot: owner.emp.name gives three parts, of which the last is the column
        // and the others, joined again as owner.emp, the qualifier. A text with more than three
        // parts names no column.
        const std::size_t dot = text.find('.', start);
        std::string part(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (part.size() >= 2 && part.front() == '"')
            part = part.substr(1, part.size() - 2);
        parts.push_back(std::move(part));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() > 3 || statement.tables.empty())
        return nullptr;
    const std::string column = parts.back();
    parts.pop_back();
    std::string qualifier;
    for (const std::string& part : parts)
        qualifier += (qualifier.empty() ? "" : ".") + part;
    // A bare column name is looked up in the first table of the statement; a qualifier replaces
    // that choice, or leaves no table if none matches.
    const PdvTable* table = statement.tables.front().get();
    if (!qualifier.empty()) {
        // An aliased table answers to its alias and also to its real table name. The real name is
        // compared regardless of case, even where the session asks for exact identifiers.
        const auto names = [&](const auto& candidate) {
            return (exact ? candidate->name == qualifier : equal_ignoring_case(candidate->name, qualifier))
                || (candidate->aliased() && equal_ignoring_case(candidate->table_name, qualifier));
        };
        const auto found = std::ranges::find_if(statement.tables, names);
        table = found == statement.tables.end() ? nullptr : found->get();
    }
    return table ? table->find_column(column) : nullptr;
}

// Edits the rows of one clause through a grid of four. fill copies the clause into work_,
// store_rows brings the grid back into it, and show_rows paints the part that starts at
// first_shown. The clause itself stays untouched until on_ok replaces it. Ending for a nested
// select leaves work_ active, so the next dialog on the same record goes on where this one
// stopped; OK and Cancel release it.
class CriteriaDialog final : public ClauseDialog {
public:
    CriteriaDialog(PdvDialogScope& scope, PdvClause clause, PdvCriteriaWork& work)
        : ClauseDialog(scope)
        , clause_(clause)
        , work_(work)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> grid_rows{
            {label("Expression 1"), label("Operator"), label("Expression 2"), label("Logical")}};
        for (int row = 0; row < shown_rows; ++row) {
            // The numbers of a row's fields run from left to right, which lets hide_rows show and
            // hide the grid by comparing numbers.
            grid_rows.push_back({edit(id_of(row, exp1_part)).with(ES_AUTOHSCROLL).width(24),
                drop_list(id_of(row, op_part)).with(WS_VSCROLL).lines(10).width(16),
                edit(id_of(row, exp2_part)).with(ES_AUTOHSCROLL).width(24),
                drop_list(id_of(row, logic_part)).lines(2).width(8)});
        }
        // Without a tab stop, so Tab goes past the scroll bar to the next control.
        const DialogItem bar = control(id_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        const DialogItem content =
            column({row({grid(grid_rows), bar}), picker_block(scope_, OperatorButtons::NotAndSelect)});
        return {std::string(clause_ == PdvClause::Having ? having_caption : where_caption),
            with_buttons(content, {ok(), cancel(), button(id_clear, "&Clear"), button(id_help, "&Help")})};
    }

    // Starts as Cancelled, so an ending that sets nothing else reads as a cancel.
    PdvCriteriaOutcome outcome = PdvCriteriaOutcome::Cancelled;

private:
    std::vector<std::unique_ptr<PdvCriterion>>& clause() const
    {
        // Returns the statement's own list by reference; assigning to it in on_ok is what changes
        // the statement.
        return clause_ == PdvClause::Having ? statement().having : statement().where;
    }

    void on_init() override
    {
        fill_pickers(clause_ == PdvClause::Having ? FunctionKinds::WithAggregates : FunctionKinds::Plain);
        // An UPDATE or DELETE of one table lists that table's columns alone, and names them bare.
        const bool single_table = (scope_.mode == PdvCallerMode::Update || scope_.mode == PdvCallerMode::Delete)
            && !scope_.capabilities.multi_table_dml;
        if (single_table)
            show_dialog_item(window(), id_tables, false);
        // The lists need their entries before fill, because select_text can select just what it
        // finds in them.
        for (int row = 0; row < shown_rows; ++row) {
            for (const std::string_view op : pdv_operator_texts)
                combo_add(item(id_of(row, op_part)), op);
            for (const std::string_view logic : logic_texts)
                combo_add(item(id_of(row, logic_part)), logic);
        }
        fill();
        place();
        focus_field(id_of(0, exp1_part));
    }

    void fill()
    {
        // An inactive record means a fresh start: store_rows then copies the clause into it and
        // marks it active. An active one comes back from painting a nested select and holds rows
        // the clause does not have yet.
        if (!work_.active) {
            focus_control_ = id_of(0, exp1_part);
            row_count_ = 0;
            work_.first_shown = 0;
            store_rows();
        } else {
            if (work_.returned_nested)
                attach_returned_nested();
            const int count = static_cast<int>(work_.rows.size());
            // From four rows on, one more is counted, so that a blank row can be reached by
            // scrolling: 4 rows count as 5 and give a scroll range of 0 to 1, whereas 3 rows leave
            // a grid row free anyway.
            row_count_ = count + (count >= shown_rows ? 1 : 0);
        }
        work_.first_shown = 0;
        SetScrollRange(item(id_scroll_bar), SB_CTL, 0, std::max(0, row_count_ - shown_rows), false);
        SetScrollPos(item(id_scroll_bar), SB_CTL, 0, true);
        // The order matters: show_rows fills the fields, then hide_rows decides from row_count_
        // which of them are seen.
        show_rows();
        hide_rows();
    }

    void attach_returned_nested()
    {
        // The nested select may have been started from a blank row that was never stored. With 2
        // rows and saved_row 2 a row is appended and becomes row 2.
        if (work_.saved_row < 0 || work_.saved_row >= static_cast<int>(work_.rows.size())) {
            work_.rows.emplace_back();
            work_.saved_row = static_cast<int>(work_.rows.size()) - 1;
        }
        // Taken after the append above, since appending may move the rows in memory.
        PdvWorkingCriterion& row = work_.rows[static_cast<std::size_t>(work_.saved_row)];
        row.row.nested = std::move(work_.returned_nested);
        // The row now owns its nested select. Dropping the pointer to the clause's former one
        // keeps on_ok from treating that as the row's; the former stays with the clause until
        // on_ok replaces it, so Cancel still leaves it in place.
        row.clause_nested = nullptr;
        row.row.exp2 = nested_text(*row.row.nested);
    }

    // The nested select as one line; a HAVING row, which keeps only this text, has it in parentheses.
    std::string nested_text(PdvStatementGraph& nested) const
    {
        if (!scope_.session)
            return {};
        const PdvCallerMode kept = nested.mode;
        // The mode is switched just for generating the text and is put back before the result is
        // looked at, so a failure leaves the nested statement as it was.
        nested.mode = PdvCallerMode::NestedSelect;
        const std::optional<std::string> sql = pdv_sql_generate(nested, *scope_.session);
        nested.mode = kept;
        if (!sql)
            return {};
        const std::string text = pdv_condense_sql(*sql);
        return clause_ == PdvClause::Having ? "( " + text + " )" : text;
    }

    // Grid

    std::string field_text(int id) const { return text_of(id); }

    std::string combo_selection(int id, int* index = nullptr) const
    {
        // CB_GETCURSEL gives a negative value when nothing is selected, which reads as an empty
        // text.
        const auto chosen = static_cast<int>(SendDlgItemMessage(window(), id, CB_GETCURSEL));
        if (index)
            *index = chosen;
        return chosen < 0 ? std::string() : combo_text(item(id), chosen);
    }

    void select_text(int id, std::string_view text) const
    {
        // Searching from -1 covers the whole list. An empty or unknown text gives -1, and setting
        // that as the selection clears the field.
        const auto found = text.empty() ? -1
                                        : static_cast<int>(SendDlgItemMessage(window(), id, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1), to_lparam(std::string(text).c_str())));
        SendDlgItemMessage(window(), id, CB_SETCURSEL, static_cast<WPARAM>(found));
    }

    // Paints the four rows from first_shown on, with empty fields past the end of the working
    // rows. It overwrites what is in the grid, so anything typed must have been stored before.
    void show_rows() const
    {
        for (int row = 0; row < shown_rows; ++row) {
            const std::size_t index = static_cast<std::size_t>(work_.first_shown + row);
            const PdvWorkingCriterion* shown = index < work_.rows.size() ? &work_.rows[index] : nullptr;
            set_text(id_of(row, exp1_part), shown ? shown->row.exp1 : "");
            select_text(id_of(row, op_part), shown ? shown->row.op : "");
            set_text(id_of(row, exp2_part), shown ? shown->row.exp2 : "");
            // The second expression of a nested row is text made from the nested select, so it is
            // locked against typing.
            enable(id_of(row, exp2_part), !shown || !shown->nested());
            select_text(id_of(row, logic_part), shown ? shown->row.logic : "");
        }
    }

    void hide_rows() const
    {
        // With no rows, the first three fields of row 0 stay visible for a first entry. With 2
        // rows the first hidden number is 4217 + 4 * 2 = 4225, the start of row 2. From 4 rows on,
        // nothing in the grid is hidden.
        const int first_hidden = row_count_ == 0 ? id_of(0, logic_part) : id_first_field + parts_per_row * row_count_;
        for (int id = id_first_field; id <= id_last_field; ++id)
            show_dialog_item(window(), id, id < first_hidden);
        show_dialog_item(window(), id_scroll_bar, row_count_ > shown_rows);
    }

    // Copies the clause on the first call and the grid on later ones, and recounts row_count_ both
    // ways. It pairs grid row r with working row first_shown + r, so it must run before
    // first_shown changes; otherwise the texts land in the wrong rows.
    void store_rows()
    {
        row_count_ = 0;
        if (!work_.active) {
            work_.active = true;
            for (const auto& row : clause()) {
                PdvWorkingCriterion& copy = work_.rows.emplace_back();
                // A blank is added so that a pick from the lists does not run into the text; on_ok
                // trims it off.
                copy.row.exp1 = row->exp1.empty() ? "" : row->exp1 + " ";
                copy.row.exp2 = row->exp2.empty() ? "" : row->exp2 + " ";
                copy.row.op = row->op;
                copy.row.logic = row->logic;
                // Points at the nested select the clause row still owns. The clause must therefore
                // keep its rows while the working record is active.
                copy.clause_nested = row->nested.get();
                ++row_count_;
            }
            // The grid has not been painted yet, so reading it now would overwrite the rows just
            // copied with blanks.
            if (!clause().empty())
                return;
        } else {
            // Counts the rows above the window; the loop adds those in it and the last line those
            // below. With 7 rows and first_shown 2 that is 2 + 4 + 1 = 7.
            row_count_ = std::min(work_.first_shown, static_cast<int>(work_.rows.size()));
        }
        for (int row = 0; row < shown_rows; ++row) {
            const std::size_t index = static_cast<std::size_t>(work_.first_shown + row);
            PdvCriterion read;
            read.exp1 = field_text(id_of(row, exp1_part));
            read.op = combo_selection(id_of(row, op_part));
            read.exp2 = field_text(id_of(row, exp2_part));
            read.logic = combo_selection(id_of(row, logic_part));
            const bool anything = !read.exp1.empty() || !read.op.empty() || !read.exp2.empty() || !read.logic.empty();
            const bool paired = index < work_.rows.size();
            // A blank grid row past the end creates no working row. A blank one that has a working
            // row is kept and counted, so the rows after it do not shift; on_ok leaves it out.
            if (!anything && !paired)
                continue;
            ++row_count_;
            // Just the four texts are replaced, so a nested select belonging to the row survives
            // being stored.
            PdvCriterion& target = paired ? work_.rows[index].row : work_.rows.emplace_back().row;
            target.exp1 = std::move(read.exp1);
            target.op = std::move(read.op);
            target.exp2 = std::move(read.exp2);
            target.logic = std::move(read.logic);
        }
        row_count_ += std::max(0, static_cast<int>(work_.rows.size()) - (work_.first_shown + shown_rows));
    }

    void focus_field(int id) const
    {
        const HWND field = item(id);
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, MAKELONG(32767, 32767));
    }

    void enable_tools(bool on) const
    {
        // Relies on the controls from id_plus to id_close having consecutive numbers.
        for (int id = id_plus; id <= id_close; ++id)
            enable(id, on);
        enable(id_not, on);
        enable(id_select, on);
    }

    // These operators need one expression, so check_row lets such a row go on to its Logical field
    // with either side filled.
    bool holds_exists(int row) const
    {
        const std::string op = combo_selection(id_of(row, op_part));
        return op == "exists" || op == "not exists";
    }

    bool visible(int id) const { return IsWindowVisible(item(id)); }

    void reveal(int id) const
    {
        if (!visible(id))
            show_dialog_item(window(), id, true);
    }

    // Opens the grid step by step: a row filled far enough reveals its Logical field, and entering
    // that reveals the next row. It does not hide anything again when a text is removed.
    void check_row(int id)
    {
        const int row = row_of(id);
        const bool exp1 = !field_text(id_of(row, exp1_part)).empty();
        const bool exp2 = !field_text(id_of(row, exp2_part)).empty();
        switch (part_of(id)) {
        case exp1_part:
            if (exp1 && exp2)
                reveal(id_of(row, logic_part));
            return;
        case op_part:
            if (holds_exists(row) && (exp1 || exp2))
                reveal(id_of(row, logic_part));
            return;
        case exp2_part:
            if (exp2 && (exp1 || holds_exists(row)))
                reveal(id_of(row, logic_part));
            return;
        case logic_part:
            if (row + 1 < shown_rows) {
                if (!visible(id_of(row + 1, exp1_part))) {
                    for (const int part : {exp1_part, op_part, exp2_part})
                        reveal(id_of(row + 1, part));
                }
                return;
            }
            store_rows();
            // True when the last grid row is also the last working row. With 4 rows and
            // first_shown 0, the range becomes 0 to 1 and the window moves to 1, so rows 1 to 3
            // take the first three places and the fourth is free for a new one. If more rows
            // follow below, nothing is added.
            if (row_count_ - work_.first_shown == shown_rows) {
                SetScrollRange(item(id_scroll_bar), SB_CTL, 0, row_count_ - shown_rows + 1, false);
                work_.first_shown = row_count_ - shown_rows + 1;
                SetScrollPos(item(id_scroll_bar), SB_CTL, work_.first_shown, true);
                scroll(SB_BOTTOM, 0);
            }
            return;
        }
    }

    // Handles the scroll bar and, as SB_BOTTOM, the opening of a new row by check_row, which has
    // stored the grid and moved first_shown beforehand. The other moves just choose a target, and
    // the common part at the end stores, moves and repaints.
    void scroll(int code, int thumb)
    {
        const int last_row = shown_rows - 1;
        const bool fresh_blank = !visible(id_of(last_row, logic_part)) && visible(id_of(last_row, exp2_part))
            && field_text(id_of(last_row, exp1_part)).empty() && combo_selection(id_of(last_row, op_part)).empty()
            && field_text(id_of(last_row, exp2_part)).empty();
        // Selecting an operator makes store_rows keep the new row although it is otherwise empty.
        // With 4 rows plus a blank fifth, scrolling up would otherwise leave a count of 4 and a
        // bottom of 0, and the blank row could not be reached again by scrolling down.
        if (fresh_blank && code != SB_BOTTOM)
            SendDlgItemMessage(window(), id_of(last_row, op_part), CB_SETCURSEL, 0);
        const int position = work_.first_shown;
        // The last position that still fills the grid: 7 rows give 3. With fewer than four rows it
        // is negative, and no downward move is possible.
        const int bottom = row_count_ - shown_rows;
        std::optional<int> target;
        switch (code) {
        case SB_LINEUP:
            if (position > 0)
                target = position - 1;
            break;
        case SB_LINEDOWN:
            if (position < bottom)
                target = position + 1;
            break;
        case SB_PAGEUP:
            // A page is three rows, so one row stays in view for orientation. From position 5 it
            // goes to 2, and from 2 to 0 instead of -1.
            if (position > 0)
                target = std::max(0, position - 3);
            break;
        case SB_PAGEDOWN:
            if (position < bottom)
                target = std::min(bottom, position + 3);
            break;
        case SB_THUMBPOSITION:
            // The rows already followed the thumb during SB_THUMBTRACK, so just the thumb is set
            // here.
            SetScrollPos(item(id_scroll_bar), SB_CTL, thumb, true);
            break;
        case SB_THUMBTRACK:
            if (thumb != position)
                target = thumb;
            break;
        case SB_BOTTOM:
            set_text(id_of(last_row, exp1_part), "");
            set_text(id_of(last_row, exp2_part), "");
            SendDlgItemMessage(window(), id_of(last_row, op_part), CB_SETCURSEL, static_cast<WPARAM>(-1));
            SendDlgItemMessage(window(), id_of(last_row, logic_part), CB_SETCURSEL, static_cast<WPARAM>(-1));
            show_dialog_item(window(), id_of(last_row, logic_part), false);
            show_dialog_item(window(), id_scroll_bar, true);
            show_rows();
            // The row whose Logical field was just entered has moved up one place, so the focus
            // goes to the same field there. Its focus notice runs check_row again, which now finds
            // a next row within the grid and does not extend a second time.
            focus_control_ = id_of(last_row - 1, logic_part);
            SetFocus(item(focus_control_));
            break;
        }
        if (!target)
            return;
        // Stored while first_shown still names the old position, because store_rows uses it to
        // match the fields to their rows.
        store_rows();
        work_.first_shown = *target;
        SetScrollPos(item(id_scroll_bar), SB_CTL, work_.first_shown, true);
        show_rows();
        for (int row = 0; row < shown_rows; ++row) {
            // Row 0 stays visible even if nothing is listed, so there is a place to type. The
            // Logical field shows just where the row has a text for it; check_row reveals it later
            // for a row being filled.
            const bool listed = work_.first_shown + row < row_count_;
            for (const int part : {exp1_part, op_part, exp2_part})
                show_dialog_item(window(), id_of(row, part), listed || row == 0);
            const std::size_t index = static_cast<std::size_t>(work_.first_shown + row);
            show_dialog_item(
                window(), id_of(row, logic_part), index < work_.rows.size() && !work_.rows[index].row.logic.empty());
        }
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VSCROLL) {
            scroll(static_cast<int>(wParam), static_cast<int16_t>(LOWORD(lParam)));
            return true;
        }
        return ClauseDialog::on_message(message, wParam, lParam);
    }

    // Commands

    void on_command(int id, int code) override
    {
        if (is_grid_field(id))
            return on_grid_field(id, code);
        switch (id) {
        case id_clear:
            return clear();
        case id_select:
            return start_nested();
        case id_help:
            return help(help_keyword);
        }
        // A pick from the lists needs an expression field to go into. focus_control_ still names
        // the last grid field entered, since the lists do not change it when they take the focus.
        const bool list_pick =
            ((id == id_columns || id == id_variables) && (code == LBN_SELCHANGE || code == LBN_DBLCLK))
            || (id == id_functions && code == CBN_SELCHANGE);
        // With an Operator or Logical field as the last one entered, the pick is refused: the
        // selection is cleared, a beep sounds and the focus returns to that field.
        if (!is_expression(focus_control_) && list_pick && !moved_by_keys(id, code)) {
            if (id == id_columns || id == id_variables)
                SendDlgItemMessage(window(), id, LB_SETCURSEL, static_cast<WPARAM>(-1));
            beep();
            // SetFocus sends its focus notices before it returns, and these may lead back here;
            // the flag stops a second SetFocus inside the first.
            if (!refusing_) {
                refusing_ = true;
                SetFocus(item(focus_control_));
                refusing_ = false;
            }
            return;
        }
        // A target of 0 stands for no expression field, so no operator or list text is aimed at a
        // drop-down list.
        picker_command(id, code, is_expression(focus_control_) ? focus_control_ : 0, ColumnQualifier::ByMode);
    }

    void on_grid_field(int id, int code)
    {
        if (is_expression(id)) {
            if (code == EN_SETFOCUS) {
                focus_control_ = id;
                enable_tools(true);
                // Moving on to the second expression without an operator takes the first one in
                // the list. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not run check_row by
                // itself.
                if (part_of(id) == exp2_part && combo_selection(id_of(row_of(id), op_part)).empty())
                    SendDlgItemMessage(window(), id_of(row_of(id), op_part), CB_SETCURSEL, 0);
            } else if (code == EN_UPDATE || code == EN_CHANGE) {
                check_row(id);
            }
            return;
        }
        if (code == CBN_SETFOCUS) {
            focus_control_ = id;
            enable_tools(false);
            // Entering an empty list selects its first entry, which is "and" for Logical. Tabbing
            // into that field is thus enough for check_row to open the next row.
            if (combo_selection(id).empty())
                SendDlgItemMessage(window(), id, CB_SETCURSEL, 0);
            if (part_of(id) == logic_part)
                check_row(id);
        } else if (code == CBN_SELCHANGE && part_of(id) == op_part) {
            check_row(id);
        }
    }

    void clear()
    {
        // Stored first, so that text typed into a grid not stored so far counts as something to
        // clear.
        store_rows();
        restore_default_button();
        if (work_.rows.empty())
            return;
        const std::string_view question = clause_ == PdvClause::Having ? clear_having : clear_where;
        if (tell(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) {
            SetFocus(item(IDOK));
            return;
        }
        work_.rows.clear();
        // The single blank row keeps the record in use while row_count_ stays 0, which makes
        // hide_rows show just the first three fields. The clause is still unchanged: on_ok skips
        // the blank row and writes an empty clause, and Cancel keeps the old criteria.
        work_.rows.emplace_back();
        row_count_ = 0;
        focus_control_ = id_of(0, exp1_part);
        work_.first_shown = 0;
        for (int row = 0; row < shown_rows; ++row) {
            set_text(id_of(row, exp1_part), "");
            set_text(id_of(row, exp2_part), "");
            // show_rows may have locked the field for a nested row that has now gone.
            enable(id_of(row, exp2_part), true);
            SendDlgItemMessage(window(), id_of(row, op_part), CB_SETCURSEL, static_cast<WPARAM>(-1));
            SendDlgItemMessage(window(), id_of(row, logic_part), CB_SETCURSEL, static_cast<WPARAM>(-1));
        }
        SetScrollPos(item(id_scroll_bar), SB_CTL, 0, true);
        hide_rows();
        SetFocus(item(focus_control_));
    }

    // Ends the dialog without on_ok or release, so the working rows stay active for the next one.
    // saved_row tells attach_returned_nested where the painted select belongs, and it may lie one
    // past the last row if the focus was in a blank one.
    void start_nested()
    {
        store_rows();
        const int row = is_grid_field(focus_control_) ? row_of(focus_control_) : 0;
        work_.saved_row = work_.first_shown + row;
        const std::size_t index = static_cast<std::size_t>(work_.saved_row);
        // Null means the row has no nested select yet. The pointer does not own the select, which
        // stays with the working row or the clause.
        work_.edited_nested = index < work_.rows.size() ? work_.rows[index].nested() : nullptr;
        outcome = PdvCriteriaOutcome::NestedSelect;
        EndDialog(window(), 0);
    }

    // Confirming

    struct Written {
        std::string exp1;
        std::string op;
        std::string exp2;
        std::string logic;
        // Points into work_.rows, so no row may be added or removed until the new clause is built.
        PdvWorkingCriterion* source;
    };

    // Quotes a bare value compared with a character column. For a character column name, Smith
    // becomes 'Smith'. It stays as typed if it already begins with a quote, looks like an
    // expression, names a column itself, or if the left side names no column that is found.
    std::string quoted_if_plain(
        const PdvWorkingCriterion& row, const std::string& exp1, std::string exp2, bool autoquote) const
    {
        if (row.nested() || !autoquote || exp2.empty() || exp2.front() == '\'' || exp1.empty()
            || takes_no_single_value(row.row.op) || looks_like_expression(exp1) || looks_like_expression(exp2))
            return exp2;
        const PdvColumn* compared = expression_column(statement(), scope_.session, exp1);
        if (!compared || !holds_characters(*compared) || expression_column(statement(), scope_.session, exp2))
            return exp2;
        return scope_.session ? dbi_string_literal(*scope_.session, exp2) : dbi_string_literal(exp2);
    }

    // Shows the field and tells the user why its text cannot be taken.
    void refuse(int index, int expression, std::string_view problem)
    {
        if (index < work_.first_shown || index >= work_.first_shown + shown_rows) {
            // Brings the row into view without moving past the last full grid. With 7 rows, index
            // 5 gives a position of 3 and so grid row 2. The grid must have been stored before,
            // since show_rows overwrites it.
            work_.first_shown = std::clamp(index, 0, std::max(0, row_count_ - shown_rows));
            SetScrollPos(item(id_scroll_bar), SB_CTL, work_.first_shown, true);
            show_rows();
        }
        const int row = index - work_.first_shown;
        // The fields may still be hidden, and the focus is about to go to one of them.
        for (const int part : {exp1_part, op_part, exp2_part})
            show_dialog_item(window(), id_of(row, part), true);
        tell(fmt::format("Expression {} of row {} cannot be used as it stands: {}.", expression, index + 1, problem),
            MB_OK | MB_ICONSTOP);
        focus_field(id_of(row, expression == 1 ? exp1_part : exp2_part));
    }

    // Works in two stages: all rows are quoted and checked into written first, and the clause is
    // replaced after that. A refusal thus returns with the statement untouched and the dialog
    // open.
    bool on_ok() override
    {
        const bool autoquote = profile_int("database", "Autoquote", 1) != 0;
        store_rows();
        std::vector<Written> written;
        // A group of comparisons, ( a OR b ), opens in one row and closes in a later one, so the parentheses pair
        // up over the whole clause; the row and expression that opened a group still open is refused at the end.
        int groups = 0;
        int opened_row = 0;
        int opened_expression = 1;
        const auto check = [&](std::size_t index, int expression, const std::string& text) {
            const int before = groups;
            const std::string problem = pdv_expression_problem(text, &groups);
            if (!problem.empty()) {
                refuse(static_cast<int>(index), expression, problem);
                return false;
            }
            // Records where the count leaves 0, that is the outermost open group. If "( a" in row
            // 0 is closed by "b )" in row 1, the count is back at 0 and a later group records its
            // own place.
            if (before == 0 && groups > 0) {
                opened_row = static_cast<int>(index);
                opened_expression = expression;
            }
            return true;
        };
        for (std::size_t index = 0; index < work_.rows.size(); ++index) {
            PdvWorkingCriterion& row = work_.rows[index];
            std::string exp1 = trimmed(row.row.exp1);
            std::string exp2 = trimmed(row.row.exp2);
            // A row without either expression is dropped, even if it has an operator or a Logical
            // text, such as the blank row that scrolling keeps.
            if (exp1.empty() && exp2.empty())
                continue;
            // Quoting comes before the check, so a ";" in a plain character value ends up inside
            // quotes and is not refused. The second expression of a nested row is generated text
            // and is not checked.
            exp2 = quoted_if_plain(row, exp1, std::move(exp2), autoquote);
            if (!check(index, 1, exp1) || (!row.nested() && !check(index, 2, exp2)))
                return false;
            written.push_back({std::move(exp1), row.row.op, std::move(exp2), row.row.logic, &row});
        }
        if (groups > 0) {
            refuse(opened_row, opened_expression, "\"(\" is not closed");
            return false;
        }
        // Nothing follows the last row to be joined. This is done on the written rows, because
        // blank rows after it have been dropped by now.
        if (!written.empty())
            written.back().logic.clear();

        // The old rows are kept alive here because clause_nested pointers still refer to nested
        // selects they own; those kept are moved out below, and the others go with the old rows.
        std::vector<std::unique_ptr<PdvCriterion>> old = std::move(clause());
        std::vector<std::unique_ptr<PdvCriterion>> rows;
        for (Written& row : written) {
            auto criterion = std::make_unique<PdvCriterion>();
            criterion->exp1 = std::move(row.exp1);
            criterion->op = std::move(row.op);
            criterion->exp2 = std::move(row.exp2);
            criterion->logic = std::move(row.logic);
            // A select painted during this editing is owned by the working row and comes first.
            // Otherwise the one the clause had is found by its address and moved over, so it stays
            // the same object.
            if (row.source->row.nested) {
                criterion->nested = std::move(row.source->row.nested);
            } else if (row.source->clause_nested) {
                for (auto& kept : old) {
                    if (kept->nested.get() == row.source->clause_nested)
                        criterion->nested = std::move(kept->nested);
                }
            }
            rows.push_back(std::move(criterion));
        }
        clause() = std::move(rows);
        // Comes after the nested selects have been moved out, since it destroys the working rows.
        release();
        if (scope_.changes)
            scope_.changes->dialogs = true;
        outcome = PdvCriteriaOutcome::Accepted;
        return true;
    }

    // The clause was not written to, so dropping the working record is enough to undo everything,
    // including nested selects painted in the meantime.
    bool on_cancel() override
    {
        release();
        outcome = PdvCriteriaOutcome::Cancelled;
        return true;
    }

    // Returns the record to its inactive state, so the next dialog copies the clause afresh.
    // saved_row at -1 means no row is waiting for a nested select.
    void release()
    {
        work_.rows.clear();
        work_.active = false;
        work_.saved_row = -1;
        work_.first_shown = 0;
        work_.edited_nested = nullptr;
        work_.returned_nested.reset();
    }

    PdvClause clause_;
    PdvCriteriaWork& work_;
    // Rows the grid and scroll bar reckon with. It can differ from work_.rows.size(): fill adds
    // one for a blank row, and clear sets 0 while one blank row exists.
    int row_count_ = 0;
    // The grid field that had the focus last. It keeps its value while the focus is on a button or
    // a list, which is how picks and the nested select find their row.
    int focus_control_ = id_first_field;
    bool refusing_ = false; // the focus is being sent back to the grid
};

} // namespace

// After NestedSelect the caller must keep work as it is, paint the select for saved_row, put the
// result in returned_nested and call again with the same record. After Accepted or Cancelled set
// by the dialog, the record is empty and inactive.
PdvCriteriaOutcome pdv_criteria_dialog(HWND owner, PdvDialogScope& scope, PdvClause clause, PdvCriteriaWork& work)
{
    CriteriaDialog dialog(scope, clause, work);
    if (dialog.run(dialog.layout(), owner) < 0)
        return PdvCriteriaOutcome::Cancelled;
    return dialog.outcome;
}

} // namespace kv
