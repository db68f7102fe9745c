// Columns are offered by their names, and matched with the catalog by the part of their database name after the
// last period, so "parts.name" is the table's column "name" whichever table the name was qualified with.
#include "painters/gridform/data/update_dialog.h"

#include "dbi/catalog.h"
#include "dbi/kvselect.h"
#include "dbi/select_scan.h"
#include "dbi/session.h"
#include "painters/gridform/painter_context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Edits how changed rows are saved: whether updates are allowed, to which table, which columns are
// written, which form the key, and how the where clause and key changes are made. on_init loads
// the table description into the controls, and follow_allow keeps the controls and OK in step with
// the choices. on_ok checks them against the catalog before it writes straight into the context's
// model. The session serves the catalog calls and gives the owner for a table name typed without
// one. Positions in both column lists lead to table columns through listed_.
enum Control {
    id_allow = 111,
    id_table,
    id_updatable,
    id_keys,
    id_primary_key,
    id_where_key,
    id_where_key_updatable,
    id_where_key_modified,
    id_use_update,
    id_delete_insert,
    id_help,
};
constexpr int table_text_limit = 267;
constexpr std::string_view table_not_found = "Table '{}' not found.\r\n\r\nUse table name anyway?";
constexpr std::string_view column_not_in_table = "Column '{}' is not in table '{}'.";
constexpr std::string_view key_not_unique =
    "The key columns do not include a unique key of table '{}', so a row saved or deleted may change "
    "every row that shares its key.\r\n\r\nUse these key columns anyway?";

// "dba.parts.name" gives "name", and a name without a period comes back whole. The result is a
// view into the argument, which must outlive it.
std::string_view after_last_period(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

class UpdateDialog final : public PainterDialog {
public:
    UpdateDialog(DavPainterContext& context, DbiSession& session)
        : context_(context)
        , session_(session)
    {
        const std::vector<DavTableColumn>& columns = context.model.table.columns;
        // The loop ends at the first computed column, so columns after it are not listed. Columns
        // of type 6 are passed over, which makes list positions differ from table indexes: with
        // such a column at index 1 of three, listed_ holds 0 and 2.
        for (std::size_t n = 0; n < columns.size() && columns[n].compute.empty(); ++n)
            if (columns[n].type != 6)
                listed_.push_back(n);
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const auto multiple = [](int id) { return list(id).with(LBS_MULTIPLESEL).width(22).lines(7); };
        const DialogItem content = column({
            check(id_allow, "&Allow Updates"),
            grid({{label("&Table to Update:"), combo(id_table).with(CBS_SORT).width(30).lines(6)}}),
            row({captioned("&Updateable Columns:", multiple(id_updatable)),
                captioned("Uni&que Key Column(s):", multiple(id_keys))}),
            row({group("Where Clause for Update/Delete",
                     column({radio(id_where_key, "&Key Columns"),
                         radio(id_where_key_updatable, "Key and U&pdateable Columns"),
                         radio(id_where_key_modified, "Key and &Modified Columns")})),
                group("Key Modification",
                    column({radio(id_delete_insert, "Use &Delete then Insert").with(WS_GROUP),
                        radio(id_use_update, "Use Updat&e")}))}),
        });
        return {"Specify Update Characteristics",
            with_buttons(content, {ok(), cancel(), button(id_primary_key, "Primary &Key"), button(id_help, "&Help")})};
    }

private:
    const DavTableDesc& table() const { return context_.model.table; }
    // Leads from a position in either list box to its column. This holds because on_init fills
    // both boxes in the order of listed_.
    const DavTableColumn& listed(std::size_t at) const { return table().columns[listed_[at]]; }

    void on_init() override
    {
        set_checked(id_allow, table().updates_allowed);
        set_checked(table().key_in_place ? id_use_update : id_delete_insert, true);
        // 1 and 2 have buttons of their own, and other values show as key columns alone. on_ok
        // writes the choice back as 1, 2 or 0.
        set_checked(table().update_where == 1 ? id_where_key_updatable
                : table().update_where == 2   ? id_where_key_modified
                                              : id_where_key,
            true);
        if (table().source_kind == DavSourceKind::select)
            fill_tables();
        // Set after fill_tables, so the stored table name is shown even when the statement does
        // not mention that table.
        set_text(id_table, table().update_table);
        for (std::size_t at = 0; at < listed_.size(); ++at) {
            for (const int list : {id_updatable, id_keys})
                SendDlgItemMessage(window(), list, LB_ADDSTRING, 0, to_lparam(listed(at).name.c_str()));
            SendDlgItemMessage(window(), id_updatable, LB_SETSEL, listed(at).update, static_cast<LPARAM>(at));
            SendDlgItemMessage(window(), id_keys, LB_SETSEL, listed(at).key, static_cast<LPARAM>(at));
        }
        SendDlgItemMessage(window(), id_table, CB_LIMITTEXT, table_text_limit);
        // Comes last because the state of OK depends on the table text and the selections set
        // above.
        follow_allow();
    }

    void fill_tables()
    {
        // A statement kept in KVSELECT form is turned into SQL before its tables are parsed out;
        // other statements are passed on as they are.
        const std::string sql = ascii_istarts_with(table().statement, "KVSELECT")
            ? DBI_KVTOSQL(table().statement, session_)
            : table().statement;
        for (const DbiFromItem& from : DBI_PARSEFROM(session_, sql)) {
            // The user's own tables are listed without owner. For the user dba, dba.parts appears
            // as "parts" while sales.orders keeps its owner; owner_and_table puts the missing
            // owner back.
            const std::string name =
                from.owner.empty() || from.owner == session_.userid ? from.name : from.owner + "." + from.name;
            // The combo box is sorted, so the position comes from the message's result and not
            // from a count of the names added.
            const LRESULT at = SendDlgItemMessage(window(), id_table, CB_ADDSTRING, 0, to_lparam(name.c_str()));
            if (ascii_iequals(name, table().update_table))
                SendDlgItemMessage(window(), id_table, CB_SETCURSEL, static_cast<WPARAM>(at));
        }
    }

    std::string table_text() const { return GetDlgItemText(window(), id_table); }

    bool any_selected(int list) const { return SendDlgItemMessage(window(), list, LB_GETSELCOUNT) > 0; }

    void follow_allow()
    {
        const bool allow = checked(id_allow);
        // This runs through the numbers, so the enumerators from id_table to id_delete_insert must
        // stay together, and a control placed among them is disabled along with updates. The
        // Primary Key button is one of them.
        for (int id = id_table; id <= id_delete_insert; ++id)
            enable(id, allow);
        // With updates off, OK is free. With updates on it needs a table name, an updateable
        // column and a key column; on_ok does not test for these again.
        enable(IDOK, !allow || (!table_text().empty() && any_selected(id_updatable) && any_selected(id_keys)));
    }

    // The typed table split at its first period; without one the owner is the user.
    std::pair<std::string, std::string> owner_and_table() const
    {
        const std::string text = table_text();
        const std::size_t dot = text.find('.');
        if (dot == std::string::npos)
            return {session_.userid, text};
        return {text.substr(0, dot), text.substr(dot + 1)};
    }

    // Replaces the key selection with the unique key that the catalog gives for the typed table.
    // It is all or nothing, because part of a key does not identify a row: for a key of order_id
    // and line with line not listed, nothing stays selected.
    void select_primary_key()
    {
        const HWND keys = item(id_keys);
        SendMessage(keys, WM_SETREDRAW, false);
        SendMessage(keys, LB_SETSEL, false, -1);
        const auto [owner, name] = owner_and_table();
        for (const std::string& key : DBI_UNIQUEKEY(session_, name, owner)) {
            std::optional<std::size_t> found;
            for (std::size_t at = 0; at < listed_.size() && !found; ++at) {
                const std::string_view db_name = listed(at).db_name;
                const std::size_t dot = db_name.rfind('.');
                // A bare database name is compared with the key column alone. A qualified one must
                // also name the table: "dba.parts.id" is cut to "dba.parts", whose last part
                // "parts" is compared with the table name.
                const bool matches = dot == std::string_view::npos
                    ? ascii_iequals(db_name, key)
                    : ascii_iequals(after_last_period(db_name.substr(0, dot)), name)
                        && ascii_iequals(db_name.substr(dot + 1), key);
                if (matches)
                    found = at;
            }
            if (!found) {
                SendMessage(keys, LB_SETSEL, false, -1);
                // Leaves the loop only, since redrawing must still be switched on again below.
                break;
            }
            SendMessage(keys, LB_SETSEL, true, static_cast<LPARAM>(*found));
        }
        SendMessage(keys, WM_SETREDRAW, true);
        // Switching redraw on does not paint what changed in the meantime, so the list is
        // invalidated as well.
        InvalidateRect(keys, nullptr, true);
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_allow:
        case id_updatable:
        case id_keys:
            follow_allow();
            return;
        case id_table:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)
                follow_allow();
            return;
        case id_primary_key:
            select_primary_key();
            // Selections made by message send no notification, so OK is brought up to date here.
            follow_allow();
            return;
        case id_help:
            dav_help_for_dialog(context_.environment, window(), "report update characteristics");
            return;
        default:
            return;
        }
    }

    // The table's columns and keys from the catalog; nothing when the catalog does not know the table.
    std::optional<DbiTableEntry> catalog_table()
    {
        const auto [owner, name] = owner_and_table();
        DbiTableList found = DBI_TABLELOAD(session_, name, owner);
        // The session's result belongs to the latest call, so it is tested after each of the two.
        // When several entries are found, the first is used.
        if (session_.result != DBI_RESULT_OK || found.empty())
            return std::nullopt;
        DBI_TABLEEXPLODE(session_, found.front(), true);
        if (session_.result != DBI_RESULT_OK)
            return std::nullopt;
        return std::move(found.front());
    }

    bool updatable_columns_are_in(const DbiColumnList& columns)
    {
        for (std::size_t at = 0; at < listed_.size(); ++at) {
            // Only selected columns are tested. The first one the table does not have is reported,
            // and the dialog stays open without an offer to go on.
            if (SendDlgItemMessage(window(), id_updatable, LB_GETSEL, at) <= 0)
                continue;
            const std::string_view part = after_last_period(listed(at).db_name);
            const bool known = std::ranges::any_of(columns,
                [&](const DbiColumnBlock& column) { return ascii_iequals(after_last_period(column.name), part); });
            if (!known) {
                MessageBox(window(), fmt::format(fmt::runtime(column_not_in_table), part, table_text()),
                    context_.caption(), MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
        }
        return true;
    }

    // A key that the table's primary key or one of its unique indexes does not lie within finds more than
    // the row it was read from, and every row it finds is changed. A table that tells of no unique key
    // cannot be judged, and is taken as it is.
    bool key_is_unique_in(const DbiTableEntry& table) const
    {
        std::vector<std::string_view> chosen;
        for (std::size_t at = 0; at < listed_.size(); ++at)
            if (SendDlgItemMessage(window(), id_keys, LB_GETSEL, at) > 0)
                chosen.push_back(after_last_period(listed(at).db_name));
        // A key is covered when each of its columns is chosen; further chosen columns do no harm.
        // A key of a and b is covered by a, b and c, but not by a and c.
        const auto covered = [&](const std::vector<int>& positions) {
            // all_of is true for an empty list, so a key without columns is ruled out first.
            // Positions count from 1, and one outside the column list leaves the key uncovered.
            return !positions.empty() && std::ranges::all_of(positions, [&](int position) {
                return position > 0 && position <= static_cast<int>(table.columns.size())
                    && std::ranges::any_of(chosen, [&](std::string_view name) {
                           return ascii_iequals(after_last_period(table.columns[position - 1].name), name);
                       });
            });
        };
        bool has_unique_key = false;
        if (table.primary_key && !table.primary_key->columns.empty()) {
            has_unique_key = true;
            if (covered(table.primary_key->columns))
                return true;
        }
        for (const OdbIndexDef& index : table.indexes) {
            if (!index.unique || index.columns.empty())
                continue;
            has_unique_key = true;
            if (covered(index.columns))
                return true;
        }
        return !has_unique_key;
    }

    // The second button, Cancel, is the default, so a quick Enter does not go on. The format is
    // checked at run time and gets the table name as its one argument.
    bool ask(std::string_view format)
    {
        return MessageBox(window(), fmt::format(fmt::runtime(format), table_text()), context_.caption(),
                   MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION)
            == IDOK;
    }

    bool on_ok() override
    {
        WaitCursor hourglass;
        const bool allow = checked(id_allow);
        if (allow) {
            const std::optional<DbiTableEntry> found = catalog_table();
            if (!found) {
                // The user may keep a table the catalog does not know. The column and key checks
                // are then skipped, as there is nothing to compare with.
                if (!ask(table_not_found))
                    return false;
            } else if (!updatable_columns_are_in(found->columns)
                || (!key_is_unique_in(*found) && !ask(key_not_unique))) {
                return false;
            }
        }
        // The first write to the model comes after the checks, so a refused OK leaves it
        // unchanged.
        DavTableDesc& changed = context_.model.table;
        changed.updates_allowed = allow;
        changed.update_table = allow ? table_text() : std::string();
        // Cleared for all columns first, because the loop below reaches just the listed ones. With
        // updates off the flags stay cleared.
        for (DavTableColumn& column : changed.columns)
            column.update = column.key = false;
        if (allow)
            for (std::size_t at = 0; at < listed_.size(); ++at) {
                DavTableColumn& column = changed.columns[listed_[at]];
                column.update = SendDlgItemMessage(window(), id_updatable, LB_GETSEL, at) > 0;
                column.key = SendDlgItemMessage(window(), id_keys, LB_GETSEL, at) > 0;
            }
        // The key and where choices are stored with updates off too, so they show again when the
        // dialog is next opened on this model.
        changed.key_in_place = checked(id_use_update);
        changed.update_where = checked(id_where_key_updatable) ? 1 : checked(id_where_key_modified) ? 2 : 0;
        context_.model.modified = true;
        return true;
    }

    DavPainterContext& context_;
    DbiSession& session_;
    std::vector<std::size_t> listed_; // the listed columns' indexes in the table
};

} // namespace

bool dav_edit_update_spec(DavPainterContext& context, DbiSession& session)
{
    // The dialog writes into the model itself, so the result only tells whether it was confirmed.
    UpdateDialog dialog(context, session);
    return dialog.run(UpdateDialog::layout(), context.painter_window) == 1;
}

} // namespace kv
