// The statement's tables: the Select Tables dialog over the database's table directory, adding a table
// with the joins that its foreign keys (or failing them one pair of same-named columns) give, and
// removing a table with whatever in the statement depended on it.
//
// A second use of a table enters under a generated alias: the table's name, "_" and a letter, the
// copies being lettered from "a" in the order they were placed.
#include "painters/sql/sheet/painter.h"

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/select_tables_dialog.h"
#include "painters/shared/dts_strings.h"
#include "painters/sql/sheet/dialog_entries.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

using enum PdvCallerMode;

constexpr int id_tables = 4200;
constexpr int id_new = 4330;
constexpr int id_system = 4351;
constexpr int id_help = 4397;

// Gives the name used both as the list text and as the table's name in the statement, so
// find_foreign_key can later split an owner off at its dot. Without a session the user id passed
// on is empty.
std::string display_name(const PdvPainterRecord& painter, const DbiTableEntry& entry)
{
    return pdv_table_display_name(entry, painter.session() ? painter.session()->userid : "", false);
}

// The statement's Select Tables offers every table, as a table may enter a statement more than once. The chosen
// tables join the statement; a statement that takes a single table takes the first chosen one, and the painter
// goes straight on to its values or criteria.
class StatementTables final : public SelectTablesDialog {
public:
    StatementTables(PdvPainterRecord& painter, DbiSession& session)
        : SelectTablesDialog(painter.context, session,
              {.list = id_tables,
                  .system_tables = id_system,
                  .new_table = id_new,
                  .help = id_help,
                  .help_keyword = dts_help_select_tables,
                  .default_button = DefaultButton::cancel,
                  .system_box_needs_system_tables = true})
        , painter_(painter)
    {
    }

private:
    void place() override;

    std::string list_text(const DbiTableEntry& entry) const override { return display_name(painter_, entry); }

    // Shows a message only when the session has error text, and returns false either way.
    bool directory_failed() override
    {
        if (!session().errtext.empty())
            pdv_message_box(painter_, 0, MB_OK | MB_ICONEXCLAMATION, session().errtext);
        return false;
    }

    bool open_tables(const std::vector<Chosen>& chosen, bool keep) override;

    PdvPainterRecord& painter_;
};

// Left of the painter's middle and below its column list, so that the tables already placed stay in sight; where
// that leaves the screen, in the screen's middle.
void StatementTables::place()
{
    const RECT dialog = GetWindowRect(window());
    const RECT painter = GetWindowRect(painter_.sheet);
    const int width = dialog.width();
    const int height = dialog.height();
    const int screen_width = GetSystemMetrics(SM_CXSCREEN);
    const int screen_height = GetSystemMetrics(SM_CYSCREEN);
    // Three quarters of the dialog lie left of the painter's middle. With the painter at 100 and
    // 800 wide, a dialog 400 wide goes to 100 + 400 - 300 = 200. With a painter only 300 wide the
    // sum is -50, and the left edge plus one caption button's width wins.
    int x = std::max(painter.left + painter.width() / 2 - 3 * (width / 4), painter.left + GetSystemMetrics(SM_CXSIZE));
    if (x + width > screen_width || x < 0)
        x = screen_width / 2 - width / 2;
    int y = painter.top + 2 * painter_.text_height + painter_.list_height + GetSystemMetrics(SM_CYCAPTION);
    if (y + height > screen_height || y < 0)
        y = screen_height / 2 - height / 2;
    // The two zeros for the size are ignored because of SWP_NOSIZE; only the position changes.
    SetWindowPos(window(), {}, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

bool StatementTables::open_tables(const std::vector<Chosen>& chosen, bool keep)
{
    if (chosen.empty())
        return !keep;
    PdvPainterRecord& painter = painter_;
    // An insert takes one table in every case; an update or delete does so only where the DBMS has
    // no dml_aliases.
    const bool single =
        painter.mode == Insert || ((painter.mode == Update || painter.mode == Delete) && !painter.dbms.dml_aliases);
    // The handle is copied because adding a table can show a message box, and the painter may be
    // gone afterwards. The handle can still be looked up then, while the reference must not be
    // touched.
    const HWND sheet = painter.sheet;
    for (const Chosen& line : chosen) {
        if (!pdv_record_of(sheet))
            break;
        // The result is not looked at, so a table that cannot be placed does not keep the later
        // chosen ones out.
        pdv_add_table(painter, *line.entry, true);
        if (single)
            break;
    }
    // Covers the last table added, after which the loop makes no further check of its own.
    if (!pdv_record_of(sheet))
        return true;
    deselect_all();
    if (painter.mode == Insert
        || ((painter.mode == Update || painter.mode == Delete) && painter.statement->tables.size() <= 1)) {
        painter.changes.statement = true;
        // Posted rather than sent, so the command is handled only after this function has returned
        // to the message loop.
        PostMessage(painter.sheet, WM_COMMAND, painter.mode == Delete ? pdv_cmd_where : pdv_cmd_values);
        return true;
    }
    return !keep;
}

// The first foreign key of `referencing` that references `referenced`.
const OdbForeignKeyDef* find_foreign_key(
    const PdvPainterRecord& painter, const PdvTable& referenced, const PdvTable& referencing)
{
    // Without a primary key there are no column numbers for join_along to pair with. A key
    // returned from here therefore guarantees that referenced.primary_key is set.
    if (!referenced.primary_key)
        return nullptr;
    std::string owner = painter.session() ? painter.session()->userid : "";
    std::string name = referenced.name;
    // A name such as "hr.dept" splits into owner "hr" and name "dept"; a name without a dot keeps
    // the session's user id as its owner.
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        owner = name.substr(0, dot);
        name = name.substr(dot + 1);
    }
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    // Names are compared without regard to case. The owner decides only if both sides know one: an
    // empty owner on either side matches, so the table name alone is then enough.
    for (const OdbForeignKeyDef& key : referencing.foreign_keys)
        if (same(key.referenced_table, name)
            && (key.referenced_owner.empty() || owner.empty() || same(key.referenced_owner, owner)))
            return &key;
    return nullptr;
}

// Column numbers in keys count from 1, so number 1 is columns[0]. Zero, a negative number or one
// past the end gives null. The column stays owned by the table.
PdvColumn* column_at(const PdvTable& table, int number)
{
    if (number < 1 || number > static_cast<int>(table.columns.size()))
        return nullptr;
    return table.columns[static_cast<std::size_t>(number - 1)].get();
}

// Pairs the key columns by position, one join for each pair, and returns whether at least one was
// made. It stops at the shorter list: three foreign key columns against two primary key columns
// give at most two joins. A pair with a column number out of range is skipped. The caller must
// have found the key with find_foreign_key, as primary_key is dereferenced unchecked.
bool join_along(PdvPainterRecord& painter, PdvTable& referenced, PdvTable& referencing, const OdbForeignKeyDef& key)
{
    bool any = false;
    for (std::size_t i = 0; i < key.columns.size() && i < referenced.primary_key->columns.size(); ++i) {
        PdvColumn* left = column_at(referenced, referenced.primary_key->columns[i]);
        PdvColumn* right = column_at(referencing, key.columns[i]);
        if (left && right) {
            pdv_join_show(painter, pdv_add_join(painter, *left, *right));
            any = true;
        }
    }
    return any;
}

// Tells whether a column may carry a join by name alone. Computed columns, dates and times, long
// strings, blobs and bits are out; a character column passes up to and including width 40, so 41
// fails.
bool natural_candidate(const PdvColumn& column)
{
    if (column.kind != PdvColumnKind::Table || column.name.size() > 129)
        return false;
    switch (column.data_type) {
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
    case DBI_TYPESTRINGLONG:
    case DBI_TYPEBLOB:
    case DBI_TYPEBIT:
        return false;
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return column.width <= 40;
    default:
        return true;
    }
}

// Works in two passes, both from the most recently placed table backwards. The first joins the
// added table with every other table that a foreign key links it to; the second runs only if the
// first made no join, and makes a single one.
void autojoin(PdvPainterRecord& painter, PdvTable& added)
{
    PdvStatementGraph& statement = *painter.statement;
    bool joined = false;
    for (auto other = statement.tables.rbegin(); other != statement.tables.rend(); ++other) {
        PdvTable& table = **other;
        if (&table == &added)
            continue;
        // Two uses of one table are passed over only when both carry an alias; a plain use and an
        // aliased one are still tried.
        if (added.aliased() && table.aliased() && added.table_name == table.table_name)
            continue;
        // The added table is tried as the referenced side first. The reverse is looked up only if
        // that finds no key, so two tables that reference each other are joined along one key, not
        // both.
        if (const OdbForeignKeyDef* key = find_foreign_key(painter, added, table))
            joined |= join_along(painter, added, table, *key);
        else if (const OdbForeignKeyDef* back = find_foreign_key(painter, table, added))
            joined |= join_along(painter, table, added, *back);
    }
    if (joined)
        return;
    for (auto other = statement.tables.rbegin(); other != statement.tables.rend(); ++other) {
        PdvTable& table = **other;
        if (&table == &added)
            continue;
        // The other table's column order decides which pair wins. Names must match exactly here,
        // case included, and the types must be equal.
        for (const auto& column : table.columns)
            for (const auto& candidate : added.columns)
                if (natural_candidate(*candidate) && candidate->name == column->name
                    && candidate->data_type == column->data_type) {
                    pdv_join_show(painter, pdv_add_join(painter, *column, *candidate));
                    // Leaves both loops over columns and the one over tables, which keeps the
                    // fallback to one join.
                    return;
                }
    }
}

} // namespace

void pdv_select_tables(PdvPainterRecord& painter)
{
    if (!painter.session())
        return;
    // Kept for the lookup after the dialog, since the painter may be closed while the dialog runs.
    const HWND sheet = painter.sheet;
    StatementTables(painter, *painter.session()).run(painter.sheet);
    if (PdvPainterRecord* still = pdv_record_of(sheet))
        UpdateWindow(still->sheet);
}

// Returns false, with the statement's tables as they were, if no alias or no window can be had. A
// failure to load the columns does not stop it: the message is shown and the table is placed with
// what the entry holds.
bool pdv_add_table(PdvPainterRecord& painter, const DbiTableEntry& given, bool autojoin_flag)
{
    // The columns are loaded into a copy, so the caller's entry stays as it was.
    DbiTableEntry entry = given;
    if (entry.columns.empty() && painter.session()) {
        WaitCursor wait;
        // A table without indexes explodes as false too; only a failure has a message of its own to show.
        if (!DBI_TABLEEXPLODE(*painter.session(), entry, true) && painter.session()->result != DBI_RESULT_OK
            && !painter.session()->errtext.empty())
            pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, painter.session()->errtext);
    }
    PdvStatementGraph& statement = *painter.statement;
    auto table = std::make_unique<PdvTable>();
    table->name = display_name(painter, entry);
    table->owner = entry.owner;
    table->comment = entry.comment;
    table->comments_loaded = entry.attributes_loaded;
    table->catalogue_flag = entry.is_view;
    table->primary_key = entry.primary_key;
    table->foreign_keys = entry.foreign_keys;
    for (const DbiColumnBlock& block : entry.columns) {
        PdvColumn& column = table->add_column(block.name);
        column.width = block.length;
        column.data_type = static_cast<std::int16_t>(block.type);
        column.comment = block.comment;
        // The kind matters later: natural_candidate refuses such a column, and pdv_remove_table
        // takes it out of the selection whichever table is removed.
        if (block.not_identifier)
            column.kind = PdvColumnKind::Computed;
    }
    // The statement holds its tables by pointer, so this reference stays valid when the vector
    // grows.
    PdvTable& placed = *statement.tables.emplace_back(std::move(table));
    PdvDialogScope scope = pdv_dialog_scope(painter);
    if (!pdv_table_alias_add(placed, scope)) {
        // The new table is still the last one, so taking off the end undoes exactly this addition.
        statement.tables.pop_back();
        pdv_message_box(painter, pdv_str_too_many_aliases, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!pdv_table_window_create(painter, placed)) {
        statement.tables.pop_back();
        return false;
    }
    painter.changes.statement = true;
    // The count includes the table just placed, so two means there is one other to join with.
    if (autojoin_flag && statement.tables.size() >= 2)
        autojoin(painter, placed);
    pdv_refresh_show_sql(painter);
    return true;
}

// The statement refers to columns by plain pointers, so each list is purged before the table that
// owns the columns is freed near the end. The table must belong to this statement, and the
// caller's reference is dead on return.
void pdv_remove_table(PdvPainterRecord& painter, PdvTable& table)
{
    PdvStatementGraph& statement = *painter.statement;
    // Matches the table's own columns and also every column not of kind Table, whichever table
    // holds it.
    const auto of_table = [&](const PdvColumn* column) {
        return column->table == &table || column->kind != PdvColumnKind::Table;
    };
    // The boxes go first, because erasing the pointers would leave no way to reach them.
    for (PdvColumn* column : statement.selection)
        if (of_table(column))
            pdv_destroy_box(*column);
    std::erase_if(statement.selection, of_table);
    for (PdvValueItem& item : statement.insert_values)
        if (item.column)
            pdv_destroy_box(*item.column);
    statement.insert_values.clear();
    bool joins_gone = false;
    for (auto join = statement.joins.begin(); join != statement.joins.end();) {
        // A join may have no right column, hence the test before its table is read.
        if ((*join)->left->table == &table || ((*join)->right && (*join)->right->table == &table)) {
            if ((*join)->label && IsWindow((*join)->label))
                DestroyWindow((*join)->label);
            join = statement.joins.erase(join);
            joins_gone = true;
        } else {
            ++join;
        }
    }
    if (joins_gone) {
        if (painter.tool == PdvTool::joins) {
            // Clearing the tool first makes pdv_set_tool enter the joins tool afresh, now that
            // joins have gone.
            painter.tool = PdvTool::none;
            pdv_set_tool(painter, PdvTool::joins);
        }
        InvalidateRect(painter.sheet, nullptr, true);
    }
    // Narrower than of_table: computed columns of other tables stay in the grouping.
    const auto table_column = [&](const PdvColumn* column) { return column->table == &table; };
    if (statement.group_by) {
        std::erase_if(*statement.group_by, table_column);
        // An emptied grouping becomes an absent one.
        if (statement.group_by->empty())
            statement.group_by.reset();
    }
    // The computed columns left the selection with the table, so no sort position may name them either.
    std::erase_if(statement.order_by, of_table);
    for (PdvValueItem& item : statement.set_values)
        if (item.column)
            pdv_destroy_box(*item.column);
    statement.set_values.clear();
    statement.unions.reset();
    // The table is still in the list here, so a size of 1 means that the last table is being
    // removed.
    if ((painter.mode == Update || painter.mode == Delete || painter.mode == Select) && statement.tables.size() == 1)
        statement.where.clear();
    statement.insert_select.reset();
    if (table.window && IsWindow(table.window))
        DestroyWindow(table.window);
    // Needs the table alive, so it comes before the erase.
    pdv_table_alias_remove(table, pdv_dialog_scope(painter));
    for (const auto& other : statement.tables)
        if (other.get() != &table && other->window)
            InvalidateRect(other->window, nullptr, true);
    // Frees the table; nothing below may use the reference. From here on the count leaves it out,
    // so the next test for at most one table looks at those that remain.
    std::erase_if(statement.tables, [&](const auto& held) { return held.get() == &table; });
    if ((painter.mode == Update || painter.mode == Delete) && statement.tables.size() <= 1
        && painter.tool == PdvTool::joins)
        pdv_set_tool(painter, PdvTool::none);
    painter.changes.statement = true;
    pdv_layout_selection(painter);
    pdv_update_commands(painter, true);
    pdv_refresh_show_sql(painter);
    if (statement.tables.empty())
        PostMessage(painter.sheet, WM_COMMAND, pdv_cmd_tables);
}

} // namespace kv
