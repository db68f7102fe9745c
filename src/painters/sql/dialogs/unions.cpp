// Union members: the Select Union dialog that lists them, the copy of a member into the painter that paints it,
// and the check that a member may stand beside the main statement. A member is copied whole: its criteria keep
// their nested selects, its tables their HOLDLOCK and its grouping GROUP BY ALL.
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/dialogs/graph_copy.h"
#include "painters/sql/link.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

namespace kv {

namespace {

using namespace pdv_dialog;

enum Control : int {
    id_list = 4200,
    id_delete = 4201,
    id_new = 4330,
};

constexpr std::string_view member_word = "Union";
constexpr std::string_view delete_question = "About to delete %s, are you sure?";
constexpr std::string_view incompatible = "This union is not union compatible.";

// Lists the members in the order of the statement's unions, so a list index is also an index into
// that vector. The dialog itself only deletes; for Modify and New it records the wish in choice,
// and the caller acts on it after the dialog has closed.
class UnionDialog final : public ClauseDialog {
public:
    using ClauseDialog::ClauseDialog;

    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Select Union",
            with_buttons(captioned("&Unions:", list(id_list).with(WS_VSCROLL | LBS_NOTIFY).width(30).lines(8)),
                {default_button(IDOK, "&Modify"), button(id_new, "&New"), button(id_delete, "&Delete"), cancel(),
                    button(id_help, "&Help")})};
    }

    // The number is the member to open, counted from 1, with 0 for none; the last flag is set only
    // after a deletion. Cancel leaves the value as it was constructed.
    PdvUnionChoice choice;

private:
    int chosen() const { return static_cast<int>(SendDlgItemMessage(window(), id_list, LB_GETCURSEL)); }
    int members() const { return statement().unions ? static_cast<int>(statement().unions->size()) : 0; }

    void on_init() override
    {
        for (int member = 1; member <= members(); ++member)
            list_add(item(id_list), std::string(member_word) + " " + std::to_string(member));
        // With no members this selects nothing, and chosen() then gives LB_ERR, which is -1. That
        // is why remove() and on_ok() test for a negative index.
        SendDlgItemMessage(window(), id_list, LB_SETCURSEL, 0);
        place();
        SetFocus(item(IDOK));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_list:
            // A double click does the same as the Modify button, by sending that button's command.
            if (code == LBN_DBLCLK)
                SendMessage(window(), WM_COMMAND, IDOK);
            return;
        case id_new:
            choice = {PdvFollowUp::NewUnion, 0, false};
            EndDialog(window(), 1);
            return;
        case id_delete:
            return remove();
        case id_help:
            return help("modify union");
        }
    }

    void remove()
    {
        // The index is checked against the vector before it is used to erase, as the list may have
        // no selection.
        const int index = chosen();
        if (index < 0 || index >= members())
            return;
        std::string question(delete_question);
        question.replace(question.find("%s"), 2, list_text(item(id_list), index));
        // No is the default button, so pressing Enter straight away deletes nothing. After No the
        // dialog stays open with Modify as the default again.
        if (tell(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) {
            restore_default_button();
            SetFocus(item(IDOK));
            return;
        }
        statement().unions->erase(statement().unions->begin() + index);
        // The optional is reset with its last member, so a statement without unions looks the same
        // whether it never had one or lost them all.
        if (statement().unions->empty())
            statement().unions.reset();
        if (scope_.changes)
            scope_.changes->statement = true;
        choice = {PdvFollowUp::None, 0, true};
        EndDialog(window(), 1);
    }

    bool on_ok() override
    {
        const int index = chosen();
        if (index < 0 || index >= members())
            return false;
        // Choosing a member for modification already marks the statement as changed, before
        // anything in the member is edited.
        if (scope_.changes)
            scope_.changes->statement = true;
        // Counted from 1, so the first list entry gives 1 and can't be confused with the 0 that
        // stands for no member.
        choice = {PdvFollowUp::None, index + 1, false};
        return true;
    }
};

// The column of the statement that a member's column stands for: same table name, same column name.
PdvColumn* counterpart(const PdvStatementGraph& into, const PdvColumn* column)
{
    // Covers a join without a right column as well as a computed column, which belongs to no
    // table.
    if (!column || !column->table)
        return nullptr;
    // The first table that matches decides: if it lacks the column, later tables are not tried.
    // The member's table name may equal either the name or the table_name of the opened table.
    for (const auto& table : into.tables) {
        if (table->name == column->table->name || table->table_name == column->table->name)
            return table->find_column(column->name);
    }
    return nullptr;
}

} // namespace

PdvUnionChoice pdv_union_dialog(HWND owner, PdvDialogScope& scope)
{
    UnionDialog dialog(scope);
    dialog.run(UnionDialog::layout(), owner);
    return dialog.choice;
}

// Adds to the selection, joins and criteria that the target already holds. Tables must be opened
// first, because counterpart() searches only into.tables, so open_table has to put the table
// there. The sort order is not copied: the KVSELECT reader gives one to the main statement only.
void pdv_open_union_member(const PdvStatementGraph& member, PdvStatementGraph& into, const PdvTableOpener& open_table)
{
    into.distinct = member.distinct;
    into.mode = member.mode;
    into.group_all = member.group_all;
    for (const auto& table : member.tables) {
        PdvTable* opened = open_table(table->own_name());
        // A table that can't be opened is passed over, and its selected columns, its grouping and
        // the joins that have it on the left drop out with it.
        if (!opened)
            continue;
        opened->holdlock = table->holdlock;
        // An alias is set on the opened table before columns are looked up, since counterpart()
        // compares these names.
        if (table->aliased()) {
            opened->table_name = table->table_name;
            opened->name = table->name;
        }
    }
    for (const PdvColumn* selected : member.selection) {
        // pdv_compute_create() already appends to the selection, so only the other branch needs
        // push_back.
        if (selected->kind == PdvColumnKind::Computed && !selected->table) {
            PdvColumn& made = pdv_compute_create(into, selected->name);
            made.alias = selected->alias;
            made.into_variable = selected->into_variable;
        } else if (PdvColumn* column = counterpart(into, selected)) {
            column->ticked = true;
            column->alias = selected->alias;
            column->into_variable = selected->into_variable;
            into.selection.push_back(column);
        }
    }
    for (const auto& join : member.joins) {
        // The copy still points at the member's own columns until both sides are redirected;
        // otherwise the join would refer into another graph. A null right side is kept, but a join
        // without a left column is dropped.
        auto copied = std::make_unique<PdvJoin>(*join);
        copied->left = counterpart(into, join->left);
        copied->right = counterpart(into, join->right);
        if (copied->left)
            into.joins.push_back(std::move(copied));
    }
    for (const auto& row : member.where)
        into.where.push_back(pdv_copy_criterion(*row));
    if (member.group_by) {
        into.group_by.emplace();
        for (const PdvColumn* grouped : *member.group_by) {
            if (PdvColumn* column = counterpart(into, grouped))
                into.group_by->push_back(column);
        }
    }
    for (const auto& row : member.having)
        into.having.push_back(pdv_copy_criterion(*row));
}

// Compares by position: main (id, name) against member (id) fails on the count, and against (name,
// id) it fails if the types or widths differ. A failure is reported to the user here, so the
// caller need not show its own message.
bool pdv_check_union_compatible(
    HWND owner, const PdvDialogScope& scope, const PdvStatementGraph& member, const PdvStatementGraph& main)
{
    // A member that has no tables yet passes without a check.
    if (member.tables.empty())
        return true;
    bool compatible = member.selection.size() == main.selection.size();
    // When neither side selects columns, the tables stand in for them: same number, same names,
    // same order.
    if (compatible && member.selection.empty()) {
        compatible = member.tables.size() == main.tables.size()
            && std::ranges::equal(
                member.tables, main.tables, [](const auto& a, const auto& b) { return a->name == b->name; });
    }
    // Testing compatible first also keeps the index in range, because it is true only when both
    // selections have the same length.
    for (std::size_t at = 0; compatible && at < main.selection.size(); ++at) {
        const PdvColumn& ours = *main.selection[at];
        const PdvColumn& theirs = *member.selection[at];
        // Where the main statement has a computed column, the member may have any column in that
        // place.
        if (ours.kind == PdvColumnKind::Table)
            compatible = theirs.data_type == ours.data_type && theirs.width == ours.width;
    }
    if (!compatible) {
        MessageBeep(0);
        MessageBox(owner, incompatible, scope.caption, MB_OK | MB_ICONEXCLAMATION);
    }
    return compatible;
}

} // namespace kv
