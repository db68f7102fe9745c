// The database painter's combo boxes of data types.
#include "odbc/handlers.h"
#include "odbc/types.h"
#include "platform/controls/combo_box.h"
#include "platform/kernel/text.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Fills and reads the type combo boxes of a painter's dialog, recognised by these control ids.
// Filling adds the source's type names in lower case; selecting goes from a type id to its name
// and finds that item; reading goes from the chosen text back to the type's id. The text is the
// link in both directions, so it must remain a name that odb_type_named can find.
constexpr int type_combo_ids[] = {6601, 6606, 6611, 6616, 6621, 6626, 6631, 6636, 6641, 6646, 6651, 6656, 6111};
// CB_FINDSTRINGEXACT starts after the given item, so -1 makes it search from the first one.
constexpr auto from_the_start = static_cast<WPARAM>(-1);

// None when the item is no type combo box.
HWND type_combo(const DbiDialogItem& item)
{
    // Another id gives a null handle, as does a dialog without the control, so callers need to
    // test only the handle.
    return std::ranges::count(type_combo_ids, item.id) ? GetDlgItem(item.dialog, item.id) : HWND{};
}

} // namespace

void odb_fill_type_combo(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    if (const HWND combo = type_combo(odb_arguments<DBI_REQ_TYPE_COMBO>(session))) {
        for (const OdbTypeEntry& entry : source.type_list)
            combo_add(combo, AnsiLower(entry.type_name));
    }
}

void odb_select_type_in_combo(DbiSession& session)
{
    const DbiTypeInCombo& selected = odb_arguments<DBI_REQ_TYPE_COMBO_SELECT>(session);
    const OdbTypeEntry* entry = odb_type_with_id(odb_block(session).source, selected.type_id);
    const HWND combo = type_combo(selected.item);
    if (!combo || !entry)
        return;
    // The message ignores case, so the list's own spelling finds the lower-case item. If there is
    // none, the result is CB_ERR, which is -1, and CB_SETCURSEL then clears the selection.
    const LRESULT index =
        SendMessage(combo, CB_FINDSTRINGEXACT, from_the_start, reinterpret_cast<LPARAM>(entry->type_name.c_str()));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void odb_type_from_combo(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    const HWND combo = type_combo(odb_arguments<DBI_REQ_TYPE_FROM_COMBO>(session));
    if (!combo)
        return;
    const auto selected = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (const OdbTypeEntry* entry = odb_type_named(source, combo_text(combo, selected)))
        dbi_answer<DBI_REQ_TYPE_FROM_COMBO>(session, entry->data_type);
}

} // namespace kv
