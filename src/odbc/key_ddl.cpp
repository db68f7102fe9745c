// Statements and clauses that define and drop primary and foreign keys.
#include "odbc/handlers.h"
#include "odbc/names.h"
#include "odbc/patterns.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <bit>

namespace kv {
namespace {

// Builds the text of key definitions and drops from patterns in the data source's profile. The
// handlers at the end take the session's key arguments, turn each key into named parameters and
// have a pattern expanded with them. On creation the keys become clauses inside the CREATE TABLE
// statement that already stands last in session.syntax_list, so that statement has to be there
// first. On alteration each drop or addition is a statement of its own. Delete rules are tied to
// the profile by position: a rule's bit number is the index of its option in ForeignKeyDeleteRule.
struct DeleteRuleOption {
    std::string label;
    std::string clause;
};

// Entries read "Cascade (ON DELETE CASCADE)", or just the clause. One without a clause voids the list.
std::vector<DeleteRuleOption> odb_load_fk_options(const OdbSource& source)
{
    std::vector<DeleteRuleOption> options;
    for (const std::string& label : odb_split_list(odb_dsn_string(source, "ForeignKeyDeleteRule"))) {
        // Without a parenthesis find gives npos, and npos + 1 wraps to 0, so the whole label is
        // taken as the clause. "Cascade (ON DELETE CASCADE)" yields "ON DELETE CASCADE".
        const std::string_view inside = std::string_view(label).substr(label.find('(') + 1);
        const std::string_view clause = trim(inside.substr(0, inside.find(')')));
        if (clause.empty())
            return {};
        options.push_back({label, std::string(clause)});
    }
    return options;
}

// The rules are single bits, in the order of the profile's options.
std::string delete_rule_clause(const OdbSource& source, DbiDeleteRule rule)
{
    const std::vector<DeleteRuleOption> options = odb_load_fk_options(source);
    // The bit's position is the index: 1 gives 0, 2 gives 1, 4 gives 2. A rule of 0 has no bit set
    // and gives the width of unsigned, which lies past a list of ordinary length, so no clause is
    // written.
    const auto index = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(rule)));
    // The spaces keep the clause apart from the words beside it in the pattern.
    return index < options.size() ? ' ' + options[index].clause + ' ' : "";
}

const DbiTableEntry& key_table(DbiSession& session)
{
    // The request being handled decides which arguments are read, so this may be called only while
    // a key syntax request is in progress. Altering foreign keys takes the last branch as well.
    const DbiTableEntry* table =
        session.request == DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX || session.request == DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX
        ? odb_arguments<DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX>(session).table
        : odb_arguments<DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX>(session).table;
    if (!table)
        odb_throw(odb_text::internal_error);
    return *table;
}

std::vector<std::string> key_column_names(DbiSession& session, const std::vector<int>& positions)
{
    const DbiColumnList& columns = key_table(session).columns;
    std::vector<std::string> names;
    for (const int position : positions) {
        // Positions count from 1, so with three columns position 3 reads columns[2]. A position
        // outside the table, such as the 0 that stands for a column not found, is passed over.
        if (position >= 1 && position <= std::ssize(columns))
            names.push_back(
                odb_quoted_name(odb_block(session).source, columns[static_cast<std::size_t>(position - 1)].name));
    }
    return names;
}

OdbParameters primary_key_parameters(DbiSession& session, const OdbPrimaryKeyDef& key)
{
    OdbParameters parameters = odb_table_parameters(session, key_table(session), OdbThen::BreakLine);
    parameters.push_back({"ColumnName", key_column_names(session, key.columns)});
    return parameters;
}

// Every primary key is described as "primary", but some data sources drop one only by its own name.
std::string primary_key_name(DbiSession& session, const OdbPrimaryKeyDef& key)
{
    // SQLPrimaryKeys returns the key's own name, PK_NAME, in its sixth result column.
    constexpr int key_name_column = 6;
    const OdbExtensionBlock& block = odb_block(session);
    const DbiTableEntry& table = key_table(session);
    // The earlier name goes first, since a table being renamed may still be known to the database
    // under it. A table without one is looked up by its present name alone.
    for (const std::string& name : {table.previous_name, table.name}) {
        if (name.empty())
            continue;
        const OdbStatement keys(block.connection);
        keys.ask(SQLPrimaryKeys, odb_object_name(block.source, table.owner, name));
        // The rows of one primary key differ by column but share the key name, so the first row is
        // enough.
        if (keys.fetch())
            return keys.text(key_name_column);
    }
    return key.name;
}

// The rule is passed apart from the key because creation replaces None with Restrict, while
// alteration hands over the key's own rule.
OdbParameters foreign_key_parameters(DbiSession& session, const OdbForeignKeyDef& key, DbiDeleteRule rule)
{
    const OdbSource& source = odb_block(session).source;
    OdbParameters parameters = odb_table_parameters(session, key_table(session), OdbThen::BreakLine);
    parameters.insert(parameters.end(),
        {
            {"KeyName", {odb_quoted_name(source, key.name)}},
            {"ColumnName", key_column_names(session, key.columns), OdbThen::BreakLine},
            {"RefTableOwner", {odb_owner_text(source, key.referenced_owner)}},
            {"RefTableName", {odb_quoted_name(source, key.referenced_table)}, OdbThen::BreakLine},
            {"DeleteRule", {delete_rule_clause(source, rule)}, OdbThen::BreakLine},
        });
    return parameters;
}

OdbPatternUse key_pattern(std::string_view name)
{
    return {.name = name, .missing_message = odb_text::internal_error};
}

void add_statement(DbiSession& session, std::string_view pattern, const OdbParameters& parameters)
{
    OdbSyntaxWriter writer(session, OdbLayout::Display);
    odb_expand_pattern(session, writer, key_pattern(pattern), parameters);
    writer.commit();
}

// Puts one clause for each key before the closing parenthesis of the last statement.
void extend_create_table(DbiSession& session, std::string_view pattern, const std::vector<OdbParameters>& keys)
{
    // Without a connection, a profile that lacks the pattern leaves the statement as it is instead
    // of ending in the missing pattern's error.
    const bool only_shown = session.connection == 0 && !odb_has_pattern(odb_block(session).source, pattern);
    // The last parenthesis is the one that ends the column list: in "CREATE TABLE t (a
    // varchar(20))" an earlier one belongs to the type. An empty list counts as having none.
    const std::size_t closing = session.syntax_list.empty() ? std::string::npos : session.syntax_list.back().rfind(')');
    if (only_shown || closing == std::string::npos || keys.empty())
        return;

    OdbSyntaxWriter writer(session, OdbLayout::Display);
    // The text must be taken over before pop_back removes the entry it comes from; the finished
    // statement then replaces that entry.
    writer.resume(session.syntax_list.back().substr(0, closing));
    session.syntax_list.pop_back();
    writer.line_break();
    for (const OdbParameters& key : keys)
        odb_expand_pattern(session, writer, key_pattern(pattern), key);
    writer.write(")");
    writer.commit();
}

// Key names pair up without regard to case. The pointer leads into the given list and holds only
// while that list is not changed; null means no partner.
const OdbForeignKeyDef* partner_in(const DbiForeignKeyList& keys, const OdbForeignKeyDef& key)
{
    const auto found = std::ranges::find_if(
        keys, [&](const OdbForeignKeyDef& each) { return equals_ignoring_case(each.name, key.name); });
    return found == keys.end() ? nullptr : &*found;
}

} // namespace

void odb_create_primary_key_syntax(DbiSession& session)
{
    const std::optional<OdbPrimaryKeyDef>& key = odb_arguments<DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX>(session).new_key;
    if (!key)
        odb_throw(odb_text::internal_error);
    if (!key->columns.empty())
        extend_create_table(session, "CreatePrimaryKey", {primary_key_parameters(session, *key)});
}

void odb_alter_primary_key_syntax(DbiSession& session)
{
    const DbiPrimaryKeySyntax& keys = odb_arguments<DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX>(session);
    // The old key is dropped before the new one is added, as a table can have only one primary
    // key.
    if (const std::optional<OdbPrimaryKeyDef>& old_key = keys.old_key) {
        const OdbSource& source = odb_block(session).source;
        OdbParameters parameters = primary_key_parameters(session, *old_key);
        // Finding the real name costs a catalog query, so it is done only for a pattern that uses
        // it.
        if (find_ignoring_case(odb_syntax_pattern(source, "DropPrimaryKey").text, "&KeyName") != std::string::npos)
            parameters.push_back({"KeyName", {odb_quoted_name(source, primary_key_name(session, *old_key))}});
        add_statement(session, "DropPrimaryKey", parameters);
    }
    // A new key without columns means that the key is only dropped.
    if (keys.new_key && !keys.new_key->columns.empty())
        add_statement(session, "AlterPrimaryKey", primary_key_parameters(session, *keys.new_key));
}

void odb_create_foreign_key_syntax(DbiSession& session)
{
    std::vector<OdbParameters> keys;
    const DbiForeignKeyList* new_keys = odb_arguments<DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX>(session).new_keys;
    if (!new_keys)
        odb_throw(odb_text::internal_error);
    // A key with no rule is created with the Restrict option's clause.
    for (const OdbForeignKeyDef& key : *new_keys)
        keys.push_back(foreign_key_parameters(
            session, key, key.delete_rule == DbiDeleteRule::None ? DbiDeleteRule::Restrict : key.delete_rule));
    extend_create_table(session, "CreateForeignKey", keys);
}

void odb_alter_foreign_key_syntax(DbiSession& session)
{
    const DbiForeignKeySyntax& keys = odb_arguments<DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX>(session);
    if (!keys.new_keys)
        odb_throw(odb_text::internal_error);
    DbiForeignKeyList& new_keys = *keys.new_keys;
    const DbiForeignKeyList& old_keys = keys.old_keys;
    const auto add = [&](std::string_view pattern, const OdbForeignKeyDef& key) {
        add_statement(session, pattern, foreign_key_parameters(session, key, key.delete_rule));
    };

    // Keys that have no namesake in the new list are dropped first, before any key is added.
    for (const OdbForeignKeyDef& old_key : old_keys) {
        if (!partner_in(new_keys, old_key))
            add("DropForeignKey", old_key);
    }
    for (OdbForeignKeyDef& key : new_keys) {
        const OdbForeignKeyDef* old_key = partner_in(old_keys, key);
        // The exchange stands first so that the changed mark is cleared for each new key, whatever
        // the rest decides. A key is left alone only if it was unmarked and equals its old
        // partner; a marked one is dropped and added again even when both are equal.
        if (!std::exchange(key.changed, false) && old_key && *old_key == key)
            continue;
        if (old_key)
            add("DropForeignKey", *old_key);
        add("AlterForeignKey", key);
    }
}

void odb_foreign_key_options(DbiSession& session)
{
    if (!session.driver_block)
        return;
    DbiForeignKeyOptions options{std::string(odb_text::delete_rule_title), {}};
    // Labels keep the profile's order, which delete_rule_clause relies on: the first item belongs
    // to rule bit 1, the second to 2, the third to 4.
    for (const DeleteRuleOption& option : odb_load_fk_options(odb_block(session).source))
        options.items.push_back(option.label);
    if (!options.items.empty())
        dbi_answer<DBI_REQ_FOREIGN_KEY_OPTIONS>(session, std::move(options));
}

} // namespace kv
