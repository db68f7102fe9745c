// Table aliases, which keep copies of one table apart, and column aliases, which give every item of a cursor's
// or view's select list a name of its own. Both are worked out from the statement itself: the copies of a table
// are lettered a, b, ... in the order of the table lists, and a column's alias is free when no other item of the
// select list has it.
#include "dbi/clause_scan.h"
#include "painters/sql/dialogs/clause_dialog.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"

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
