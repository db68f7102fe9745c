// The catalog's tables are read once for the dialog; a table's columns when it is chosen. Without a
// connection, or when the catalog cannot be read, the lists stay empty and every text can still be typed.
// No registration database of OLE servers exists here, so the class list starts empty and a class is typed.
#include "painters/gridform/objects/blob_dialog.h"

#include "dbi/catalog.h"
#include "painters/gridform/expression_checks.h"
#include "painters/gridform/object_names.h"
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "shared/strings.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

enum Control {
    id_table = 110,
    id_column = 111,
    id_key_clause = 112,
    id_name = 113,
    id_template = 114,
    id_client_name = 115,
    id_ole_class = 116,
    id_client_class = 117,
    id_client_object = 118,
    id_browse = 119,
    id_help = 120,
};

constexpr std::string_view need_table = "Table name must be provided.";
constexpr std::string_view need_column = "Blob column name must be provided.";
constexpr std::string_view need_key = "Key clause must be provided.";
constexpr std::string_view need_source = "Either template file name or Ole class name must be provided.";
constexpr std::string_view need_client_name = "Client name expression must be provided.";
constexpr std::string_view client_name_not_string = "Client name must be a valid expression resulting in a string.";
// This text and the next are filled through fmt::runtime, which skips the compile-time check of
// the placeholders: one argument here, two for the database error. A change to the placeholders
// needs the same change at the call.
constexpr std::string_view name_in_use = "'{}' is not a valid name or is already in use.";
constexpr std::string_view database_error = "Database error {}.\r\n\r\n{}";
constexpr std::string_view help_keyword = "report OLE definition";
constexpr std::size_t name_limit = 40;

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The type as shown behind a column's name in the list: a character column of length 20 gives
// "text(20)". A timestamp gives no text, and a type without a case of its own shows as a number.
std::string type_text(const DbiColumnBlock& column)
{
    switch (column.type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return fmt::format("text({})", column.length);
    case DBI_TYPEDATE:
        return "date";
    case DBI_TYPETIME:
        return "time";
    case DBI_TYPEDATETIME:
        return "datetime";
    case DBI_TYPESTRINGLONG:
        return "long text";
    case DBI_TYPEBLOB:
        return "blob";
    case DBI_TYPETIMESTAMP:
        return {};
    default:
        return "number";
    }
}

// Edits its own copies of the blob part, the name and the client texts. on_ok fills them and
// dav_blob_dialog stores them, so a cancelled dialog changes nothing in the model. The model,
// object and environment are held by reference and must outlive it.
class BlobDialog final : public PainterDialog {
public:
    BlobDialog(const DavGridformModel& model, const DavDesignObject& object, const DavDialogEnvironment& where)
        : blob(object.blob)
        , name(object.name)
        , client_class(model.ole_client_class.empty() ? "Gridform" : model.ole_client_class)
        , client_object(model.ole_client_name.empty() ? "untitled" : model.ole_client_name)
        , model_(model)
        , object_(object)
        , where_(where)
    {
        // Defaults for a blob that has no table or key clause yet. The clause is built from the
        // Gridform's update table, also when the blob itself names another table; without an
        // update table it stays empty and on_ok will ask for one.
        if (blob.table.empty())
            blob.table = model.table.update_table;
        if (blob.key_clause.empty())
            blob.key_clause = dav_default_key_clause(model.table);
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        const DialogItem content = column({
            grid({{label("&Name:"), edit(id_name).width(30)}}),
            group("Source of Data",
                grid({{label("&Table:"), combo(id_table).with(CBS_SORT).lines(8).width(30)},
                    {label("&Large Binary/Text Column:"), combo(id_column).lines(8).width(30)},
                    {label("&Key Clause:"), edit(id_key_clause).width(40)}})),
            group("OLE Object",
                grid({{label("Tem&plate:"), edit(id_template).width(30), button(id_browse, "B&rowse...")},
                    {label("OLE &Class: Description:"), combo(id_ole_class).lines(8).width(30)},
                    {label("Client Name &Expression:"), edit(id_client_name).width(40)}})),
            group("OLE Client",
                grid({{label("Client Cl&ass:"), edit(id_client_class).width(30)},
                    {label("Client Na&me:"), edit(id_client_object).width(30)}})),
        });
        return {"Database Binary/Text Large Object", with_buttons(content, {ok(), cancel(), button(id_help, "&Help")})};
    }

    DavBlobPart blob;
    std::string name;
    std::string client_class;
    std::string client_object;

private:
    // The order matters: the tables must be loaded and the table's name be in its box before
    // list_columns, which reads that box. The column's text comes last, because list_columns may
    // have chosen a default column; when it returned early, this line still shows the stored one.
    void on_init() override
    {
        SendDlgItemMessage(window(), id_name, EM_LIMITTEXT, name_limit);
        set_text(id_name, name);
        set_text(id_key_clause, blob.key_clause);
        set_text(id_client_name, blob.client_name);
        set_text(id_client_class, client_class);
        set_text(id_client_object, client_object);
        set_text(id_template, blob.template_file);
        set_text(id_ole_class, blob.ole_class);
        load_tables();
        set_text(id_table, blob.table);
        list_columns();
        set_text(id_column, blob.column);
    }

    void load_tables()
    {
        DbiSession* session = where_.session;
        if (!session)
            return;
        WaitCursor hourglass;
        tables_ = DBI_DATABASELOAD(*session);
        if (session->result != DBI_RESULT_OK) {
            MessageBox(window(), fmt::format(fmt::runtime(database_error), session->sqlcode, session->errtext),
                where_.caption, MB_ICONSTOP);
            // Drops whatever was read before the error, so that list_columns finds no table and
            // leaves the column list alone.
            tables_.clear();
            return;
        }
        // Puts the user's own tables first, then sorts by owner and name: false sorts before true,
        // hence the negated flags. The combo box sorts its lines itself, so this order counts for
        // the search in list_columns, where an own table "orders" is found before one without an
        // owner that shows the same name.
        std::ranges::stable_sort(tables_, [&](const DbiTableEntry& a, const DbiTableEntry& b) {
            const bool a_own = a.owner == session->userid, b_own = b.owner == session->userid;
            return std::tuple(!a_own, a.owner, a.name) < std::tuple(!b_own, b.owner, b.name);
        });
        for (const DbiTableEntry& table : tables_) {
            // System tables are left out of the list but stay in tables_, so a blob that already
            // names one still gets its columns listed.
            if (!table.is_system)
                SendDlgItemMessage(window(), id_table, CB_ADDSTRING, 0, to_lparam(shown_name(table).c_str()));
        }
    }

    // The name as listed, and the key by which list_columns finds the table again. For the user
    // "dba", the table "orders" of "dba" shows as "orders" and that of "sales" as "sales.orders".
    std::string shown_name(const DbiTableEntry& table) const
    {
        const bool own = where_.session && table.owner == where_.session->userid;
        return own || table.owner.empty() ? table.name : table.owner + "." + table.name;
    }

    // Fills the column list for the table named in the table box. A name that is not in tables_,
    // or the table already listed, leaves the list as it is.
    void list_columns()
    {
        const std::string wanted = text_of(id_table);
        const auto found =
            std::ranges::find_if(tables_, [&](const DbiTableEntry& t) { return shown_name(t) == wanted; });
        if (found == tables_.end() || wanted == listed_)
            return;
        listed_ = wanted;
        WaitCursor hourglass;
        // Columns are read into the entry in tables_, so a table chosen a second time needs no new
        // read once it has some.
        if (found->columns.empty() && where_.session)
            DBI_TABLEEXPLODE(*where_.session, *found, false);
        // Saved first because CB_RESETCONTENT also clears the edit part of the combo box.
        const std::string kept = text_of(id_column);
        SendDlgItemMessage(window(), id_column, CB_RESETCONTENT);
        std::size_t width = 0;
        for (const DbiColumnBlock& column : found->columns)
            width = std::max(width, column.name.size());
        for (const DbiColumnBlock& column : found->columns) {
            std::string line = column.name;
            // Pads each name to the longest one plus two blanks, so the types start at the same
            // character. With "id" and "picture" the width is 7 and both are filled up to 9. on_ok
            // relies on the blank after the name to cut the type off again.
            line.append(width + 2 - column.name.size(), ' ');
            SendDlgItemMessage(window(), id_column, CB_ADDSTRING, 0, to_lparam((line + type_text(column)).c_str()));
            // With no column stored yet, the first blob or long text column becomes the default.
            // Once set it is not replaced by a later table's column.
            if (blob.column.empty() && (column.type == DBI_TYPEBLOB || column.type == DBI_TYPESTRINGLONG))
                blob.column = column.name;
        }
        // A text that was already in the box wins over the default.
        set_text(id_column, kept.empty() ? blob.column : kept);
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_table:
            if (code == CBN_SELCHANGE) {
                // CBN_SELCHANGE arrives before the edit part shows the new choice, so the chosen
                // line is put there first; otherwise list_columns would read the previous table's
                // name.
                const LRESULT index = SendDlgItemMessage(window(), id_table, CB_GETCURSEL);
                if (index != CB_ERR)
                    set_text(id_table, combo_text(item(id_table), static_cast<int>(index)));
                list_columns();
            }
            return;
        case id_browse:
            return browse();
        case id_help:
            return dav_help_for_dialog(where_.environment, window(), help_keyword);
        }
    }

    void browse()
    {
        std::string file = text_of(id_template);
        OPENFILENAME request{.hwndOwner = window()};
        request.lpstrFilter = {{" (*.OLE)", "*.OLE"}};
        request.lpstrFile = file;
        request.lpstrTitle = "Select a File Name";
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        if (KVC_GETOPENFILENAME(request))
            set_text(id_template, request.lpstrFile);
    }

    // Shows the reason and moves the focus to the control to correct. Returns false so that on_ok
    // can hand the result straight on.
    bool refuse(std::string_view text, int focus)
    {
        MessageBox(window(), text, where_.caption, MB_ICONSTOP);
        focus_dialog_item(window(), focus);
        return false;
    }

    // Stops at the first check that fails, so the user sees one message at a time. The values are
    // stored only after all checks have passed. Either a template file or an OLE class is enough;
    // both may be given.
    bool on_ok() override
    {
        if (text_of(id_table).empty())
            return refuse(need_table, id_table);
        if (text_of(id_column).empty())
            return refuse(need_column, id_column);
        if (text_of(id_key_clause).empty())
            return refuse(need_key, id_key_clause);
        if (text_of(id_template).empty() && text_of(id_ole_class).empty())
            return refuse(need_source, id_template);
        const std::string client_name = text_of(id_client_name);
        if (client_name.empty())
            return refuse(need_client_name, id_client_name);
        const DavCheckedExpression checked =
            dav_verify_expression(model_.table, client_name, DavExpressionKind::compute);
        // A valid expression is not enough: its result must be of type 1, the string that the
        // message asks for.
        if (!checked.ok || checked.result_type != 1)
            return refuse(client_name_not_string, id_client_name);
        const std::string new_name = ascii_lower(text_of(id_name));
        // An unchanged name is let through because the object itself holds it, which the check for
        // unused names would refuse. An empty name is allowed too and leaves the blob unnamed.
        if (new_name != object_.name && !new_name.empty()) {
            if (!dav_name_is_valid(model_, new_name, true))
                return refuse(fmt::format(fmt::runtime(name_in_use), new_name), id_name);
        }
        const std::string column = text_of(id_column);
        const std::string ole_class = text_of(id_ole_class);
        blob.table = text_of(id_table);
        // Takes the name off a list line: "picture  blob" is stored as "picture". A typed name
        // without a blank is kept whole, since substr accepts npos as the length.
        blob.column = column.substr(0, column.find(' '));
        blob.key_clause = text_of(id_key_clause);
        blob.client_name = client_name;
        blob.template_file = text_of(id_template);
        // Keeps what stands before the colon, as the box's label gives the form "Class:
        // Description". Without a colon the whole text is the class.
        blob.ole_class = ole_class.substr(0, ole_class.find(':'));
        name = new_name;
        client_class = text_of(id_client_class);
        client_object = text_of(id_client_object);
        return true;
    }

    const DavGridformModel& model_;
    const DavDesignObject& object_;
    const DavDialogEnvironment& where_;
    DbiTableList tables_;
    // The table whose columns the list now shows; empty until the first one is listed.
    std::string listed_;
};

} // namespace

// Gives nothing without an update table or without key columns. If the first column is the key
// "orders.id" named "id", and the third is the key "orders.line" without a name, the clause is "id
// = :id and line = :3".
std::string dav_default_key_clause(const DavTableDesc& table)
{
    if (table.update_table.empty())
        return {};
    std::string clause;
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const DavTableColumn& column = table.columns[index];
        if (!column.key)
            continue;
        // The last dot counts, so an owner in front goes too: "dba.orders.id" becomes "id".
        const std::size_t dot = column.db_name.rfind('.');
        const std::string bare = dot == std::string::npos ? column.db_name : column.db_name.substr(dot + 1);
        // A column whose name does not start with a letter is referred to by its number, counted
        // from 1.
        const bool named = !column.name.empty() && is_letter(column.name.front());
        clause += (clause.empty() ? "" : " and ") + bare + " = :" + (named ? column.name : std::to_string(index + 1));
    }
    return clause;
}

int dav_blob_dialog(DavGridformModel& model, int object_id, const DavDialogEnvironment& where)
{
    DavDesignObject* object = model.find(object_id);
    if (!object || object->kind != DavObjectKind::Blob)
        return 0;
    BlobDialog dialog(model, *object, where);
    if (dialog.run(BlobDialog::layout(), where.owner) != 1)
        return 0;
    object = model.find(object_id);
    object->blob = dialog.blob;
    // Stored directly, without dav_name_set, as on_ok has already put it in lower case and checked
    // it.
    object->name = dialog.name;
    object->modified = model.modified = true;
    // These two belong to the Gridform, not to this object, so a change here also shows in the
    // dialog of its other blobs. An emptied text is stored empty, and the next dialog offers
    // "Gridform" or "untitled" again.
    model.ole_client_class = dialog.client_class;
    model.ole_client_name = dialog.client_object;
    return 1;
}

} // namespace kv
