/*
 * Supplies the operator buttons and the two lists of the expression dialogs, and turns their
 * notices into pasted text. A dialog places both rows in its template, fills the lists once its
 * window exists, and then offers its commands to dav_expression_builder_command with the id of its
 * own expression box. No state is kept here between calls; everything is read from the controls.
 */
#include "painters/gridform/objects/expression_builder.h"

#include "gf/definition/info.h"
#include "painters/gridform/object_names.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Indexed by control id minus dav_expression_plus, so the order must follow the ids: 117 gives
// index 3, " * ". The blanks keep an operator apart from the text around it.
constexpr std::string_view operator_texts[] = {" + ", " - ", " ( ", " * ", " / ", " ) "};

bool begins_with_letter(std::string_view name)
{
    return !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// The focus moves to the expression box, so that the user can go on typing there after a click on
// a button or in a list.
void insert(HWND dialog, int expression_box, std::string_view text)
{
    const HWND edit = GetDlgItem(dialog, expression_box);
    SetFocus(edit);
    edit_replace_selection(edit, text);
}

// A name that begins with a letter is pasted as it is, any other by its place in the list.
void insert_column(HWND dialog, int expression_box)
{
    const LRESULT index = SendDlgItemMessage(dialog, dav_expression_columns, LB_GETCURSEL);
    if (index == LB_ERR)
        return;
    const std::string name = list_text(GetDlgItem(dialog, dav_expression_columns), static_cast<int>(index));
    // The name is read before the selection is cleared. Setting the selection by message raises no
    // LBN_SELCHANGE, so this does not paste a second time.
    SendDlgItemMessage(dialog, dav_expression_columns, LB_SETCURSEL, static_cast<WPARAM>(-1));
    // The place counts from 1: a name such as "2nd_qty" at index 2 is pasted as " #3 ".
    insert(dialog, expression_box, begins_with_letter(name) ? " " + name + " " : fmt::format(" #{} ", index + 1));
}

void insert_function(HWND dialog, int expression_box)
{
    const LRESULT index = SendDlgItemMessage(dialog, dav_expression_functions, LB_GETCURSEL);
    if (index == LB_ERR)
        return;
    const std::string text = list_text(GetDlgItem(dialog, dav_expression_functions), static_cast<int>(index));
    SendDlgItemMessage(dialog, dav_expression_functions, LB_SETCURSEL, static_cast<WPARAM>(-1));
    dav_paste_into_expression(dialog, expression_box, text);
}

} // namespace

DialogItem dav_expression_operators()
{
    using namespace dlg;
    // The ids and captions must keep the order of operator_texts, or a button would paste another
    // operator than it shows.
    return row({button(dav_expression_plus, "+"), button(dav_expression_plus + 1, "-"),
        button(dav_expression_plus + 2, "("), button(dav_expression_plus + 3, "*"),
        button(dav_expression_plus + 4, "/"), button(dav_expression_close, ")")});
}

DialogItem dav_expression_lists()
{
    using namespace dlg;
    return row({captioned("&Columns:", list(dav_expression_columns).with(WS_VSCROLL).lines(6).width(20)),
        captioned("&Functions:", list(dav_expression_functions).with(WS_VSCROLL | WS_HSCROLL).lines(6).width(28))});
}

// A column with a compute text counts as computed. The columns are appended without emptying the
// list first, so a second call on the same dialog would show them twice.
void dav_fill_expression_lists(HWND dialog, const DavTableDesc& table, int scope, bool computed)
{
    for (const DavTableColumn& column : table.columns)
        if (computed || column.compute.empty())
            SendDlgItemMessage(dialog, dav_expression_columns, LB_ADDSTRING, 0, to_lparam(column.name.c_str()));
    GFINFOFUNCTIONS(GetDlgItem(dialog, dav_expression_functions), scope);
}

// Other notices of the two lists, such as a focus change, paste nothing but still return true, so
// the dialog need not look at them.
bool dav_expression_builder_command(HWND dialog, int expression_box, int id, int code)
{
    if (id >= dav_expression_plus && id <= dav_expression_close) {
        insert(dialog, expression_box, operator_texts[id - dav_expression_plus]);
        return true;
    }
    if (id == dav_expression_columns) {
        if (code == LBN_SELCHANGE)
            insert_column(dialog, expression_box);
        return true;
    }
    if (id == dav_expression_functions) {
        if (code == LBN_SELCHANGE)
            insert_function(dialog, expression_box);
        return true;
    }
    return false;
}

} // namespace kv
