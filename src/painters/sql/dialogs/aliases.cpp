// Table aliases, which keep copies of one table apart, and column aliases, which give every item of a cursor's
// or view's select list a name of its own. Both are worked out from the statement itself: the copies of a table
// are lettered a, b, ... in the order of the table lists, and a column's alias is free when no other item of the
// select list has it.
#include "dbi/clause_scan.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "painters/sql/link.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

#include <set>

namespace kv {

namespace {

using namespace pdv_dialog;

constexpr int letters = 26;

enum Control : int {
    id_alias = 4304,
    id_column_label = 4316,
    id_alias_label = 4317,
};

constexpr std::string_view alias_exists = "This alias already exists, try again.";
constexpr std::string_view alias_invalid = "Invalid characters in name, try again.";

// Every table list that a table alias must be unique across, in order.
std::vector<PdvTable*> related_tables(const PdvDialogScope& scope)
{
    std::vector<PdvTable*> tables;
    const auto add = [&](const PdvStatementGraph& statement) {
        for (const auto& table : statement.tables)
            tables.push_back(table.get());
    };
    if (scope.opener)
        add(*scope.opener);
    add(*scope.statement);
    const PdvStatementGraph& main = scope.opener ? *scope.opener : *scope.statement;
    if (main.unions) {
        for (const auto& member : *main.unions) {
            if (member.get() != scope.statement)
                add(*member);
        }
    }
    return tables;
}

void give_alias(PdvTable& table, int letter)
{
    const std::string own = table.own_name();
    const std::size_t dot = own.find('.');
    const std::string base = dot == std::string::npos ? own : own.substr(dot + 1);
    table.table_name = own;
    table.name = base + "_" + static_cast<char>('a' + letter);
}

void drop_alias(PdvTable& table)
{
    if (!table.aliased())
        return;
    table.name = table.table_name;
    table.table_name.clear();
}

bool aliases_apply(const PdvDialogScope& scope)
{
    const PdvCallerMode mode = scope.mode;
    if (mode == PdvCallerMode::Insert)
        return false;
    return !((mode == PdvCallerMode::Update || mode == PdvCallerMode::Delete) && !scope.capabilities.dml_table_aliases);
}

std::set<std::string> aliases_in_use(const PdvStatementGraph& statement, const PdvColumn& besides)
{
    std::set<std::string> used;
    for (const PdvColumn* column : statement.selection) {
        if (column != &besides && !column->alias.empty())
            used.insert(column->alias);
    }
    return used;
}

std::string qualified_name(const PdvDialogScope& scope, const PdvColumn& column)
{
    if (!column.table)
        return column.name;
    std::string table = column.table->name;
    if (scope.capabilities.strip_owner && table.find('.') != std::string::npos)
        table = table.substr(table.find('.') + 1);
    return delimited(scope.session, table) + "." + delimited(scope.session, column.name);
}

class AliasDialog final : public ClauseDialog {
public:
    AliasDialog(PdvDialogScope& scope, PdvColumn& column)
        : ClauseDialog(scope)
        , column_(column)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const bool computed = column_.kind != PdvColumnKind::Table;
        const DialogItem heading = computed ? output(id_alias_label, "Specify Alias Name:").width(40)
                                            : output(id_column_label, qualified_name(scope_, column_)).width(40);
        return {"Alias",
            with_buttons(column({heading, captioned("&Alias:", edit(id_alias).width(40))}),
                {ok().disabled(), cancel(), button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        SendDlgItemMessage(
            window(), id_alias, EM_LIMITTEXT, static_cast<WPARAM>(scope_.capabilities.identifier_length));
        if (column_.kind != PdvColumnKind::Table) {
            set_text(id_alias, column_.alias.empty() ? pdv_proposed_alias(column_.name) : column_.alias);
            enable(IDOK, !text_of(id_alias).empty());
        }
        place();
        SetFocus(item(id_alias));
    }

    void on_command(int id, int code) override
    {
        if (id == id_alias && code == EN_CHANGE)
            enable(IDOK, !text_of(id_alias).empty());
        if (id == id_help)
            help(scope_.mode == PdvCallerMode::CreateView ? "create view" : "column aliases");
    }

    bool on_ok() override
    {
        const std::string alias(trim_right(text_of(id_alias), " "));
        if (alias.empty() || (scope_.session && !dbi_is_identifier(*scope_.session, alias))) {
            tell(alias_invalid);
            SetFocus(item(id_alias));
            return false;
        }
        if (aliases_in_use(statement(), column_).contains(alias) && alias != column_.alias) {
            tell(alias_exists);
            SetFocus(item(id_alias));
            return false;
        }
        column_.alias = alias;
        return true;
    }

    PdvColumn& column_;
};

constexpr int shown_rows = 4;

enum AliasGrid : int {
    id_first_alias_row = 4318, // marker, name and alias of each row in turn
    id_alias_scroll_bar = 4261,
};

class ColumnAliasesDialog final : public ClauseDialog {
public:
    explicit ColumnAliasesDialog(PdvDialogScope& scope)
        : ClauseDialog(scope)
    {
        for (const PdvColumn* column : statement().selection)
            aliases_.push_back(column->alias);
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        std::vector<Items> rows{{space().fixed(), label("Column"), label("Alias")}};
        for (int row = 0; row < shown_rows; ++row) {
            rows.push_back({output(id_of(row, 0)).width(2), output(id_of(row, 1)).width(30),
                edit(id_of(row, 2)).with(ES_AUTOHSCROLL).width(24)});
        }
        const DialogItem bar =
            control(id_alias_scroll_bar, "scrollbar", SBS_VERT).pixels(17, 0).lines(6).without(WS_TABSTOP);
        return {
            "Modify Column Aliases ", with_buttons(row({grid(rows), bar}), {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    static constexpr int id_of(int row, int part) { return id_first_alias_row + row * 3 + part; }
    int count() const { return static_cast<int>(aliases_.size()); }

    void on_init() override
    {
        for (int row = 0; row < shown_rows; ++row)
            SendDlgItemMessage(
                window(), id_of(row, 2), EM_LIMITTEXT, static_cast<WPARAM>(scope_.capabilities.identifier_length));
        for (int row = count(); row < shown_rows; ++row) {
            for (int part = 0; part < 3; ++part)
                show_dialog_item(window(), id_of(row, part), false);
        }
        show_dialog_item(window(), id_alias_scroll_bar, count() > shown_rows);
        SetScrollRange(item(id_alias_scroll_bar), SB_CTL, 0, std::max(0, count() - shown_rows), false);
        show_rows();
        place();
        focus_row(0);
    }

    void show_rows()
    {
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row) {
            const PdvColumn& column = *statement().selection[static_cast<std::size_t>(first_ + row)];
            set_text(id_of(row, 1), column.kind == PdvColumnKind::Table ? qualified_name(scope_, column) : column.name);
            set_text(id_of(row, 2), aliases_[static_cast<std::size_t>(first_ + row)]);
        }
    }

    void store_rows()
    {
        for (int row = 0; row < shown_rows && first_ + row < count(); ++row)
            aliases_[static_cast<std::size_t>(first_ + row)] = std::string(trim_right(text_of(id_of(row, 2)), " "));
    }

    void focus_row(int row)
    {
        if (row >= count())
            return;
        for (int other = 0; other < shown_rows; ++other)
            set_text(id_of(other, 0), other == row ? marker_text : "");
        const HWND box = item(id_of(row, 2));
        SetFocus(box);
        SendMessage(box, EM_SETSEL, 0, MAKELONG(32767, 32767));
    }

    // The first alias that cannot stand, shown with its message; false when there is none.
    bool refused()
    {
        store_rows();
        for (int index = 0; index < count(); ++index) {
            const std::string& alias = aliases_[static_cast<std::size_t>(index)];
            const bool valid = !alias.empty() && (!scope_.session || dbi_is_identifier(*scope_.session, alias));
            const bool repeated = std::ranges::count(aliases_, alias) > 1;
            if (valid && !repeated)
                continue;
            if (index < first_ || index >= first_ + shown_rows) {
                first_ = std::clamp(index, 0, std::max(0, count() - shown_rows));
                SetScrollPos(item(id_alias_scroll_bar), SB_CTL, first_, true);
                show_rows();
            }
            tell(valid ? alias_exists : alias_invalid);
            focus_row(index - first_);
            return true;
        }
        return false;
    }

    void on_command(int id, int code) override
    {
        if (id >= id_first_alias_row && id < id_of(shown_rows, 0) && (id - id_first_alias_row) % 3 == 2
            && code == EN_SETFOCUS) {
            const int row = (id - id_first_alias_row) / 3;
            for (int other = 0; other < shown_rows; ++other)
                set_text(id_of(other, 0), other == row ? marker_text : "");
        }
        if (id == id_help)
            help("column aliases");
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_VSCROLL)
            return ClauseDialog::on_message(message, wParam, lParam);
        if (refused())
            return true;
        const int code = static_cast<int>(wParam);
        const int target =
            grid_scroll_target(code, first_, static_cast<int16_t>(LOWORD(lParam)), std::max(0, count() - shown_rows));
        if (target != first_) {
            first_ = target;
            SetScrollPos(item(id_alias_scroll_bar), SB_CTL, first_, true);
            show_rows();
        }
        return true;
    }

    bool on_ok() override
    {
        if (refused())
            return false;
        for (std::size_t index = 0; index < aliases_.size(); ++index)
            statement().selection[index]->alias = aliases_[index];
        if (scope_.changes)
            scope_.changes->dialogs = true;
        return true;
    }

    std::vector<std::string> aliases_; // of the select list's items, in order
    int first_ = 0;
};

} // namespace

bool pdv_table_alias_add(PdvTable& table, const PdvDialogScope& scope)
{
    if (!aliases_apply(scope) || table.aliased())
        return true;
    std::vector<PdvTable*> copies;
    for (PdvTable* other : related_tables(scope)) {
        if (other != &table && other->own_name() == table.own_name())
            copies.push_back(other);
    }
    if (copies.empty())
        return true;
    const auto lettered = static_cast<int>(std::ranges::count_if(copies, &PdvTable::aliased));
    if (lettered == 0) {
        give_alias(*copies.front(), 0);
        give_alias(table, 1);
        return true;
    }
    if (lettered >= letters)
        return false;
    give_alias(table, lettered);
    return true;
}

void pdv_table_alias_remove(const PdvTable& table, const PdvDialogScope& scope)
{
    std::vector<PdvTable*> copies;
    for (PdvTable* other : related_tables(scope)) {
        if (other != &table && other->own_name() == table.own_name())
            copies.push_back(other);
    }
    if (!table.aliased() && copies.empty())
        return;
    for (PdvTable* copy : copies)
        drop_alias(*copy);
    if (copies.size() < 2)
        return;
    for (std::size_t letter = 0; letter < copies.size(); ++letter)
        give_alias(*copies[letter], static_cast<int>(letter));
}

bool pdv_column_alias_default(HWND owner, PdvDialogScope& scope, PdvColumn& column)
{
    const std::set<std::string> used = aliases_in_use(*scope.statement, column);
    if (!used.contains(column.name)) {
        column.alias = column.name;
        return true;
    }
    for (int letter = 0; letter < letters; ++letter) {
        std::string alias = column.name + "_" + static_cast<char>('a' + letter);
        if (!used.contains(alias)) {
            column.alias = std::move(alias);
            return true;
        }
    }
    return pdv_alias_dialog(owner, scope, column);
}

void pdv_column_alias_remove(PdvColumn& column)
{
    column.alias.clear();
}

bool pdv_column_aliases_dialog(HWND owner, PdvDialogScope& scope)
{
    ColumnAliasesDialog dialog(scope);
    return dialog.run(dialog.layout(), owner) == 1;
}

bool pdv_alias_dialog(HWND owner, PdvDialogScope& scope, PdvColumn& column)
{
    AliasDialog dialog(scope, column);
    return dialog.run(dialog.layout(), owner) == 1;
}

std::string pdv_proposed_alias(std::string_view expression)
{
    std::string alias;
    for (const unsigned char c : trim_left(expression, " "))
        alias += std::isalnum(c) ? static_cast<char>(c) : '_';
    return alias.substr(std::min(alias.find_first_not_of('_'), alias.size()));
}

} // namespace kv
