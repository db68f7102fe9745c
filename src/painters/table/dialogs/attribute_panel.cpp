// The table dialog's extended attributes panel. Sizes are shown in thousandths of the user's unit and kept in
// display units; formats and rules are offered by the exact value type of the column's type.
#include "painters/table/dialogs/attribute_panel.h"

#include "dbi/catalog.h"
#include "dbi/dialogs.h"
#include "dbi/edit_style.h"
#include "dbi/session.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/attribute_dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/units.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// Moves a column's extended attributes between its PdtColumnDef row and the dialog's controls.
// pdt_init_panel has to run first: it loads the catalog hashes that fill the lists and puts into
// PdtPanel the unit and device metrics that size conversion needs. pdt_show_panel fills the
// controls from a row, with panel.filling set so that the notifications this causes are not taken
// for typing. pdt_panel_command carries the user's changes back into the row, and pdt_reset_row
// writes defaults into the row and shows it again.
constexpr std::string_view none_entry = "(None)";
constexpr std::string_view general_format = "[General]";
constexpr std::size_t attribute_text_limit = 254;
constexpr std::size_t size_text_limit = 30;

// Pairs the word kept in a row's initial_value with the text the list shows for it. pdt_show_panel
// maps keyword to label and pdt_panel_command maps label back to keyword, both ignoring case, so a
// stored "TODAY" is shown as "Set To Today's Date" and becomes "today" when the field next loses
// focus.
struct InitialKeyword {
    std::string_view keyword;
    std::string_view label;
};

constexpr InitialKeyword text_keywords[] = {
    {"spaces", "Fill With Spaces"}, {"null", "Set To Null"}, {"empty", "Set To Empty String"}};
constexpr InitialKeyword number_keywords[] = {{"0", "Set To Zero"}, {"null", "Set To Null"}};
constexpr InitialKeyword date_keywords[] = {{"today", "Set To Today's Date"}, {"null", "Set To Null"}};

// A type without a case here gets an empty span: its list offers no entries, but a typed initial
// value is still taken as it stands.
std::span<const InitialKeyword> keywords_of(DbiType type)
{
    switch (type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return text_keywords;
    case DBI_TYPEFLOAT:
    case DBI_TYPEDECIMAL:
    case DBI_TYPEINT:
    case DBI_TYPESINT:
    case DBI_TINYINT:
    case DBI_TYPEMONEY:
    case DBI_ULONG:
    case DBI_FLOAT4:
    case DBI_LONG:
        return number_keywords;
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
        return date_keywords;
    default:
        return {};
    }
}

constexpr int text_fields[] = {pdt_id_heading, pdt_id_label, pdt_id_comment};
// Used both to enable the controls and to recognise their notifications. A control left out of
// this list would have its commands turned away by pdt_panel_command before the switch is reached.
constexpr int all_fields[] = {pdt_id_format, pdt_id_justify, pdt_id_edit_style, pdt_id_height, pdt_id_validation,
    pdt_id_width, pdt_id_heading, pdt_id_initial, pdt_id_label, pdt_id_comment, pdt_id_reset};

// Lets one piece of code read or write the right string member for a control. Callers apply the
// result with row->* without a check, so they must pass one of the six ids named here; another id
// gives a null member pointer.
std::string PdtColumnDef::* text_field(int id)
{
    switch (id) {
    case pdt_id_heading:
        return &PdtColumnDef::heading;
    case pdt_id_label:
        return &PdtColumnDef::label;
    case pdt_id_comment:
        return &PdtColumnDef::comment;
    case pdt_id_format:
        return &PdtColumnDef::display_format;
    case pdt_id_validation:
        return &PdtColumnDef::validation;
    case pdt_id_edit_style:
        return &PdtColumnDef::edit_style;
    default:
        return nullptr;
    }
}

// The names of a hash that suit the row, then "(None)"; the row's own name is selected.
// An edit mask is for one data type, named by the first digit of its work text as the format kinds
// count from string; every other edit style suits a column of any type.
bool edit_style_fits(const DbiAttrEntry& style, std::uint16_t column_kind)
{
    constexpr std::uint16_t first_kind = 80;
    if (style.type != static_cast<std::uint16_t>(DbiEditStyleKind::EditMask) || style.second_text.empty())
        return true;
    // A work text starting with "2" gives digit 2 and kind 82, so the mask is offered to date
    // columns and no others. A first character outside 0 to 4 names no kind, and the mask then
    // fits every column.
    const int digit = style.second_text[0] - '0';
    return digit < 0 || digit > 4 || column_kind == first_kind + digit;
}

// Rebuilds one of the three name lists: format, validation or edit style. Without a row the list
// is left empty, without even "(None)". A null hash still gives "(None)", so a row can be shown
// before the catalog's names are loaded.
void fill_names(
    HWND dialog, int id, const DbiAttrHash* hash, const PdtColumnDef* row, bool by_type, std::string_view preferred)
{
    const HWND combo = GetDlgItem(dialog, id);
    SendMessage(combo, CB_RESETCONTENT);
    if (!row)
        return;
    const std::uint16_t kind = pdt_format_type_of_column(row->type);
    const auto fits = [&](const DbiAttrEntry& entry) {
        // A row not yet marked as defined is offered every name, since its type is not used to
        // narrow the list.
        if (!by_type || !row->defined)
            return true;
        return id == pdt_id_edit_style ? edit_style_fits(entry, kind) : entry.type == kind;
    };
    std::string last;
    if (hash) {
        for (const auto& [name, entry] : *hash) {
            // Skips a repeat of the name just added, which relies on equal names following one
            // another in the hash. `last` changes only when a name is added, so a name whose first
            // entry does not fit can still come in through a later entry that does.
            if (name == last || !fits(entry))
                continue;
            combo_add(combo, name);
            last = name;
        }
    }
    combo_add(combo, none_entry);
    const auto select = [&](std::string_view text) {
        // An exact search, because a prefix search for "Date" could stop at "Date Long".
        const LRESULT at = SendMessage(
            combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(std::string(text).c_str()));
        if (at >= 0)
            SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at));
        return at >= 0;
    };
    // Later choices override earlier ones: the preferred name or "(None)" first, then the row's
    // own name if the list holds it. Only the selection changes here; a row whose name is not in
    // the list keeps that name until the user picks another.
    if (preferred.empty() || !select(preferred))
        select(none_entry);
    const std::string& own = row->*text_field(id);
    if (!own.empty())
        select(own);
}

std::string size_text(std::int32_t thousandths)
{
    // Zero means no size is set and is shown as an empty field.
    return thousandths == 0 ? std::string() : pdt_format_thousandths(thousandths);
}

const DbiAttrHash* hash_of(const std::optional<DbiAttrHash>& hash)
{
    return hash ? &*hash : nullptr;
}

bool panel_editable(PdtSheet& sheet)
{
    const DbiSession& session = sheet.session();
    return !session.read_only && !session.catalog_unavailable;
}

} // namespace

std::uint16_t pdt_data_font_height_units(PdtSheet& sheet, HWND dialog)
{
    const DbiFont& font = sheet.current_table->data_font;
    // The sign of the height tells its unit. Zero or above is already in display units and
    // returned as is; below zero it is a point size, as the font dialog stores it (-12 for 12
    // points), and has to be measured on a device context.
    if (font.height >= 0)
        return static_cast<std::uint16_t>(font.height);
    const HDC dc = GetDC(dialog);
    const int pixels = pdt_font_line_height(dc, font);
    ReleaseDC(dialog, dc);
    return static_cast<std::uint16_t>(y_to_units(pixels));
}

// The result is compared with the type of a catalog entry when the lists are filled, and its order
// matters: edit_style_fits adds a digit to 80 and expects numbers at 81, dates at 82, times at 83
// and datetimes at 84.
std::uint16_t pdt_format_type_of_column(DbiType type)
{
    switch (type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
    case DBI_TYPESTRINGLONG:
        return 80;
    case DBI_TYPEFLOAT:
    case DBI_TYPEDECIMAL:
    case DBI_TYPEINT:
    case DBI_TYPESINT:
    case DBI_TINYINT:
    case DBI_TYPEBLOB:
    case DBI_TYPEMONEY:
    case DBI_TYPETIMESTAMP:
    case DBI_UINT:
    case DBI_FLOAT4:
        return 81;
    case DBI_TYPEDATE:
        return 82;
    case DBI_TYPETIME:
        return 83;
    case DBI_TYPEDATETIME:
        return 84;
    default:
        return 0;
    }
}

void pdt_init_panel(PdtSheet& sheet, PdtPanel& panel, HWND dialog)
{
    DbiSession& session = sheet.session();
    // Without a catalog there is nothing to load the names from. The hashes belong to the session,
    // so the edit styles are read only if no one has loaded them yet.
    if (!session.catalog_unavailable) {
        pdt_ensure_format_hash(sheet, dialog);
        pdt_ensure_valid_hash(sheet, dialog);
        if (!session.editstyle_hash)
            session.editstyle_hash = DBI_EDITSTYLEHASH(session);
    }
    // These metrics are kept because the conversions between display units and the user's unit
    // need them on each show and each edit of a size.
    const HDC dc = GetDC(dialog);
    panel.ppi_x = GetDeviceCaps(dc, LOGPIXELSX);
    panel.ppi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    panel.char_height = metrics.tmHeight;
    panel.char_width = metrics.tmAveCharWidth;
    ReleaseDC(dialog, dc);
    panel.measure = GetProfileInt("intl", "iMeasure", 1);
    const std::string_view unit = panel.measure == 0 ? "cm" : "in";
    SetDlgItemText(dialog, pdt_id_height_unit, unit);
    SetDlgItemText(dialog, pdt_id_width_unit, unit);
    const bool editable = panel_editable(sheet);
    for (const int id : all_fields)
        EnableWindow(GetDlgItem(dialog, id), editable);
    const std::size_t limit = session.catalog_unavailable ? 0 : attribute_text_limit;
    for (const int id : {pdt_id_heading, pdt_id_label, pdt_id_comment})
        SendMessage(GetDlgItem(dialog, id), EM_LIMITTEXT, limit);
    SendMessage(GetDlgItem(dialog, pdt_id_initial), CB_LIMITTEXT, limit);
    for (const int id : {pdt_id_height, pdt_id_width})
        SendMessage(GetDlgItem(dialog, id), EM_LIMITTEXT, size_text_limit);
}

void pdt_show_panel(PdtSheet& sheet, PdtPanel& panel, HWND dialog, const PdtColumnDef* row)
{
    DbiSession& session = sheet.session();
    // Setting the text of an edit control sends EN_CHANGE. Without this flag pdt_panel_command
    // would write the rounded sizes and half-filled fields back into the row being shown.
    panel.filling = true;
    fill_names(dialog, pdt_id_format, hash_of(session.format_hash), row, true, general_format);
    fill_names(dialog, pdt_id_validation, hash_of(session.valid_hash), row, true, {});
    fill_names(dialog, pdt_id_edit_style, hash_of(session.editstyle_hash), row, true, {});

    const HWND justify = GetDlgItem(dialog, pdt_id_justify);
    SendMessage(justify, CB_RESETCONTENT);
    const HWND initial = GetDlgItem(dialog, pdt_id_initial);
    SendMessage(initial, CB_RESETCONTENT);
    if (row) {
        DBI_COMBOLIST(pdt_id_justify, dialog);
        DBI_FINDCOMBOSTRING(pdt_id_justify, row->justification, dialog);
        // A value that matches no keyword is shown literally; a match replaces it with the label,
        // so "0" in an integer column reads "Set To Zero".
        std::string shown = row->initial_value;
        for (const InitialKeyword& keyword : keywords_of(row->type)) {
            combo_add(initial, keyword.label);
            if (equals_ignoring_case(keyword.keyword, row->initial_value))
                shown = keyword.label;
        }
        SetWindowText(initial, shown);
    } else {
        SetWindowText(initial, "");
    }
    if (!session.catalog_unavailable) {
        for (const int id : text_fields)
            SetDlgItemText(dialog, id, row ? row->*text_field(id) : std::string());
    }
    SetDlgItemText(dialog, pdt_id_height,
        row ? size_text(
                  pdt_height_units_to_thousandths(row->display_height, panel.measure, panel.ppi_y, panel.char_height))
            : std::string());
    SetDlgItemText(dialog, pdt_id_width,
        row ? size_text(
                  pdt_width_units_to_thousandths(row->display_width, panel.measure, panel.ppi_x, panel.char_width))
            : std::string());
    panel.filling = false;
}

// Returns true for a control of the panel even when nothing is done, as while the panel is filling
// or no row is current, so the caller does not look for another handler.
bool pdt_panel_command(PdtSheet& sheet, PdtPanel& panel, HWND dialog, PdtColumnDef* row, int id, int code)
{
    if (std::ranges::find(all_fields, id) == std::end(all_fields))
        return false;
    if (panel.filling || !row)
        return true;
    switch (id) {
    case pdt_id_heading:
    case pdt_id_label:
    case pdt_id_comment:
        if (code == EN_CHANGE) {
            // The text must be cut to length before it is read, so the row receives what the edit
            // finally holds. With the limit of 254, a line break counts four, so 250 plain
            // characters and one break just fit.
            pdt_keep_stored_text_within(GetDlgItem(dialog, id), attribute_text_limit);
            row->*text_field(id) = GetDlgItemText(dialog, id);
        }
        break;
    case pdt_id_format:
    case pdt_id_validation:
    case pdt_id_edit_style:
        if (code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(dialog, id);
            const std::string chosen = combo_text(combo, static_cast<int>(SendMessage(combo, CB_GETCURSEL)));
            // "(None)" is a list entry and not a name, so it is stored as an empty string.
            row->*text_field(id) = chosen == none_entry ? std::string() : chosen;
        }
        break;
    case pdt_id_justify:
        if (code == CBN_SELCHANGE)
            row->justification = static_cast<std::uint16_t>(DBI_MATCHCOMBO(pdt_id_justify, dialog));
        break;
    case pdt_id_initial:
        if (code == CBN_KILLFOCUS || code == CBN_SELCHANGE) {
            const HWND combo = GetDlgItem(dialog, id);
            // During CBN_SELCHANGE the edit part of a combo box still holds the old text, so the
            // choice is read from the list by its index. On CBN_KILLFOCUS the edit part is read,
            // which also catches typed values.
            std::string text = code == CBN_SELCHANGE
                ? combo_text(combo, static_cast<int>(SendMessage(combo, CB_GETCURSEL)))
                : GetWindowText(combo);
            for (const InitialKeyword& keyword : keywords_of(row->type)) {
                if (equals_ignoring_case(keyword.label, text))
                    text = keyword.keyword;
            }
            row->initial_value = text;
        }
        break;
    case pdt_id_height:
        // The size is converted on each keystroke with the same metrics that pdt_show_panel uses,
        // so the row follows even a half-typed number.
        if (code == EN_CHANGE)
            row->display_height = static_cast<std::uint16_t>(pdt_thousandths_to_height_units(
                pdt_parse_thousandths(GetDlgItemText(dialog, id)), panel.measure, panel.ppi_y, panel.char_height));
        break;
    case pdt_id_width:
        if (code == EN_CHANGE)
            row->display_width = static_cast<std::uint16_t>(pdt_thousandths_to_width_units(
                pdt_parse_thousandths(GetDlgItemText(dialog, id)), panel.measure, panel.ppi_x, panel.char_width));
        break;
    case pdt_id_reset:
        pdt_reset_row(sheet, panel, dialog, *row);
        break;
    default:
        break;
    }
    return true;
}

// Resets names, heading, label and display size; justification, initial value and comment stay as
// they are. sheet.current_table must be set, because it is dereferenced for the fonts.
void pdt_reset_row(PdtSheet& sheet, PdtPanel& panel, HWND dialog, PdtColumnDef& row)
{
    row.display_format.clear();
    row.validation.clear();
    row.edit_style.clear();
    row.heading = SHR_STR_MAKE_LABEL(row.name);
    // Built from the new heading, so the heading has to be set first: "Salary" gives the label
    // "Salary:".
    row.label = row.heading + ':';
    PdtTableDef& table = *sheet.current_table;
    // A data font height of 0 means no fonts are set yet. The defaults must be in place before the
    // sizes are worked out, since pdt_data_font_height_units would return that 0 as the row's
    // height.
    if (table.data_font.height == 0)
        pdt_apply_default_fonts(sheet, table);
    row.display_width = pdt_default_display_width(sheet, dialog, row);
    row.display_height = pdt_data_font_height_units(sheet, dialog);
    pdt_show_panel(sheet, panel, dialog, &row);
}

} // namespace kv
