// The frame of the edit-style dialogs. A style chosen by name is loaded into the controls and stays named only
// until the user changes a setting, since the style then differs from the catalog's.
#include "painters/shared/edit_styles/edit_style_frame.h"

#include "dbi/catalog.h"
#include "frame/context.h"
#include "painters/shared/dialogs/dialog_help.h"
#include "painters/shared/edit_styles/code_table_editor.h"
#include "painters/shared/edit_styles/edit_style_forms.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"

#include <charconv>
#include <fmt/core.h>

namespace kv {

// Carries the work common to the edit-style dialogs: finding the catalog, offering its named
// styles, loading one into the controls and delivering the result on OK. on_init chooses the name
// control and the starting style; on_command then sends a chosen name to choose_named_style and
// settings to the derived on_control. on_ok has the derived verify fill a copy of the style, which
// goes to the caller's block or, as rows, to the catalog. request_.named_style_chosen links these
// steps: it decides whether the name in the list is still delivered with the style.
DialogItem EditStyleDialog::name_row() const
{
    using namespace dlg;
    return grid({{label(std::string(spec_.name_label)),
        overlay({drop_list(spec_.name_combo).lines(8).width(30), edit(spec_.name_edit).width(30).hidden()})}});
}

bool EditStyleDialog::offers(const DbiAttrEntry& first_row) const
{
    return first_row.type == static_cast<std::uint16_t>(spec_.catalog_kind);
}

// Null when there is no session or its catalog has not been read, so callers test it before use.
// The pointer leads into the session's own hash and is not a copy.
const DbiAttrHash* EditStyleDialog::catalog() const
{
    return session() && session()->editstyle_hash ? &*session()->editstyle_hash : nullptr;
}

// Resetting the list also drops the selection. setting_changed and choose_named_style rely on this
// to take the name off the screen.
void EditStyleDialog::list_named_styles()
{
    SendDlgItemMessage(window(), spec_.name_combo, CB_RESETCONTENT);
    if (!catalog())
        return;
    for (const auto& [name, row] : *catalog()) {
        // The first row stands for the whole style, and rows of another kind are passed over.
        if (row.sequence == 1 && offers(row))
            SendDlgItemMessage(window(), spec_.name_combo, CB_ADDSTRING, 0, to_lparam(name.c_str()));
    }
}

void EditStyleDialog::on_init()
{
    SendDlgItemMessage(window(), spec_.name_combo, CB_LIMITTEXT, dav_style_name_limit);
    SendDlgItemMessage(window(), spec_.name_edit, EM_LIMITTEXT, dav_style_name_limit);
    // A name is typed for a catalog style or a control, and picked from the list for a column;
    // both controls share one place, so just one is shown.
    const bool typed_name = catalog_mode() || request_.control_mode;
    show_dialog_item(window(), spec_.name_combo, !typed_name);
    show_dialog_item(window(), spec_.name_edit, typed_name);

    if (!request_.session && request_.environment)
        request_.session = request_.environment->connection.get();
    // The hash is kept in the session, so it is read only if the session has none yet.
    if (session() && !session()->editstyle_hash && !request_.control_mode)
        session()->editstyle_hash = DBI_EDITSTYLEHASH(*session());
    if (!catalog() && !request_.control_mode)
        start_.style_name.clear(); // a catalog's name, and there is none
    if (!catalog_mode() && !request_.control_mode)
        list_named_styles();

    std::optional<DavEditStyleBlock> decoded;
    // A name found in the catalog brings in the catalog's present definition in place of the
    // caller's settings. A name not found is cleared and the caller's settings are loaded as an
    // unnamed style.
    if (catalog() && !request_.control_mode && catalog()->contains(start_.style_name))
        decoded = DBI_EDITSTYLEINFO(*session(), start_.style_name);
    else if (!request_.control_mode)
        start_.style_name.clear();
    load_quietly(decoded ? *decoded : start_);
    request_.named_style_chosen = false;

    if (catalog_mode() && !request_.new_style) {
        // An existing style keeps its name: the field is disabled, but store_in_catalog still
        // reads the name from it.
        set_text(spec_.name_edit, start_.style_name);
        enable(spec_.name_edit, false);
    } else if (request_.control_mode) {
        set_text(spec_.name_edit, start_.style_name);
    } else if (!start_.style_name.empty()) {
        // Selecting by message sends no CBN_SELCHANGE, so choose_named_style does not run and the
        // flag is set by hand.
        SendDlgItemMessage(window(), spec_.name_combo, CB_SELECTSTRING, -1, to_lparam(start_.style_name.c_str()));
        request_.named_style_chosen = true;
    }
}

void EditStyleDialog::load_quietly(const DavEditStyleBlock& style)
{
    // Setting an edit's text raises EN_CHANGE, which reaches setting_changed through on_command.
    // Without the flag, loading a style while a named one is chosen would drop its name at once.
    loading_ = true;
    load(style);
    loading_ = false;
}

void EditStyleDialog::on_command(int id, int code)
{
    if (id == spec_.help_button)
        return dav_help_for_dialog(request_.environment, window(), spec_.help_keyword);
    // The name controls return before on_control and setting_changed, since choosing or typing a
    // name is not a change to the style's settings.
    if (id == spec_.name_combo) {
        if (code == CBN_SELCHANGE)
            choose_named_style();
        return;
    }
    if (id == spec_.name_edit)
        return;
    on_control(id, code);
    // The code table is left out because its changes are reported through on_table_notice.
    if (!is_code_table(id) && (code == BN_CLICKED || code == EN_CHANGE || code == CBN_SELCHANGE))
        setting_changed();
}

void EditStyleDialog::choose_named_style()
{
    const LRESULT index = SendDlgItemMessage(window(), spec_.name_combo, CB_GETCURSEL);
    std::string name;
    if (index != CB_ERR)
        name = combo_text(item(spec_.name_combo), static_cast<int>(index));
    request_.style_name = name.substr(0, dav_style_name_limit);
    const std::optional<DavEditStyleBlock> decoded =
        catalog() ? DBI_EDITSTYLEINFO(*session(), request_.style_name) : std::nullopt;
    // The style could not be read: the controls keep their settings, and the fresh list shows no
    // name selected.
    if (!decoded) {
        list_named_styles();
        request_.named_style_chosen = false;
        return;
    }
    load_quietly(*decoded);
    request_.named_style_chosen = true;
}

// Only the first change after a named style was chosen does any work; it clears the flag, and
// later ones return at once.
void EditStyleDialog::setting_changed()
{
    if (loading_ || !request_.named_style_chosen || catalog_mode())
        return;
    list_named_styles();
    request_.named_style_chosen = false;
}

std::string EditStyleDialog::caption() const
{
    return spec_.own_caption ? GetWindowText(window()) : request_.caption;
}

// The focus moves after the message box has closed; a focus_control of 0 leaves it alone.
void EditStyleDialog::refuse(std::string_view text, int focus_control, unsigned icon) const
{
    MessageBox(window(), text, caption(), icon);
    if (focus_control != 0)
        focus_dialog_item(window(), focus_control);
}

bool EditStyleDialog::check_name() const
{
    const std::string name = text_of(spec_.name_edit);
    if (name.empty()) {
        refuse(dav_text::need_style_name, spec_.name_edit);
        return false;
    }
    // Only a new style can clash, as the name of an edited one is expected in the catalog. Without
    // a loaded catalog this test is passed over.
    if (request_.new_style && catalog() && catalog()->contains(name)) {
        refuse(dav_text::style_exists, spec_.name_edit);
        return false;
    }
    return true;
}

bool EditStyleDialog::on_ok()
{
    const bool in_catalog = catalog_mode() && !request_.control_mode;
    if (in_catalog && !checks_name_last() && !check_name())
        return false;
    // verify works on a copy, so a refusal leaves the caller's block as it was, and fields the
    // dialog does not show are carried over.
    DavEditStyleBlock style = request_.block && !catalog_mode() ? *request_.block : start_;
    if (!verify(style))
        return false;
    if (in_catalog && checks_name_last() && !check_name())
        return false;
    if (in_catalog)
        return store_in_catalog(style);
    if (!request_.control_mode) {
        const LRESULT index = SendDlgItemMessage(window(), spec_.name_combo, CB_GETCURSEL);
        // The name goes along only if one is selected and no setting has changed since; otherwise
        // the column gets an unnamed style.
        style.style_name = index == CB_ERR || !request_.named_style_chosen
            ? std::string()
            : combo_text(item(spec_.name_combo), static_cast<int>(index)).substr(0, dav_style_name_limit);
    }
    if (request_.block)
        *request_.block = std::move(style);
    return true;
}

bool EditStyleDialog::store_in_catalog(const DavEditStyleBlock& style)
{
    const std::string name = text_of(spec_.name_edit);
    if (!session()) {
        refuse(fmt::format(fmt::runtime(dav_text::database_error_follows),
                   request_.new_style ? dav_text::add_failed : dav_text::update_failed, name,
                   "There is no connection to a database."),
            0);
        return false;
    }
    std::vector<DbiAttrEntry> rows = dav_catalog_rows(style, name, request_.new_style);
    DBI_EDITUPDATE(*session(), rows);
    // The update reports failure through the session, so the result is read before anything is
    // handed back.
    if (session()->result != DBI_RESULT_OK) {
        refuse(fmt::format(fmt::runtime(dav_text::database_error_follows),
                   request_.new_style ? dav_text::add_failed : dav_text::update_failed, name, session()->errtext),
            0);
        return false;
    }
    // The caller learns a new name only after the rows were stored.
    if (request_.new_style)
        request_.style_name = name;
    return true;
}

// A result of run other than 1, whatever its cause, counts as not confirmed.
int dav_run_style_dialog(EditStyleDialog& dialog, const DialogTemplate& layout, HWND parent)
{
    return dialog.run(layout, parent) == 1 ? 1 : 0;
}

std::optional<int> dav_number_in(std::string_view text, int least, int most)
{
    text = trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be one number: 12 with blanks around it gives 12, while 12a
    // stops early, +5 does not parse, and a value too large for int sets an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// Boxes whose bit is off are cleared too, so no tick from the style shown before remains.
void EditStyleDialog::show_options(std::span<const EditStyleOption> boxes, std::uint32_t flags) const
{
    for (const EditStyleOption& box : boxes)
        set_checked(box.id, flags & box.bit);
}

// Returns the bits of the listed boxes only; the caller adds the kind and the rest.
std::uint32_t EditStyleDialog::checked_options(std::span<const EditStyleOption> boxes) const
{
    std::uint32_t flags = 0;
    for (const EditStyleOption& box : boxes)
        flags |= checked(box.id) ? box.bit : 0;
    return flags;
}

void EditStyleDialog::on_table_notice(CodeTableEditor& table, int code)
{
    switch (table.notice(code)) {
    case CodeTableEditor::Notice::tab_out:
        return focus_dialog_item(window(), IDOK);
    case CodeTableEditor::Notice::enter:
        // Posted and not called, so the table's notification is finished before OK is handled.
        PostMessage(window(), WM_COMMAND, IDOK, 0);
        return;
    case CodeTableEditor::Notice::add:
    case CodeTableEditor::Notice::changed:
        return setting_changed();
    default:
        return;
    }
}

} // namespace kv
