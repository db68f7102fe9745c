// The Column Display Format dialog: a column's display format, chosen by name among the catalog's formats of its
// value type, with its justification, case, bitmap flag and display size; without a column, Display Formats lists
// every format to edit, add and delete. A format's text is typed and tested in the shared Display Formats dialog,
// and written to the catalog at once; a column's choice only when its table's attributes are stored.
#include "dbi/dialogs.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/shared/dialogs/format_dialog.h"
#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/attribute_commands.h"
#include "painters/table/dialogs/attribute_panel.h"
#include "painters/table/messages.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/kernel/profile.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Runs one dialog class in two modes, chosen by whether a column is passed: with a column it picks
// that column's format and display settings, without one it maintains the catalog's formats.
// on_init loads the session's format hash, fills the controls and then the list; the list's names
// lead back to entries in that hash for editing and deleting. Changes to formats go through the
// pdt_ calls straight away, while on_ok copies the column's settings from the controls into the
// row. pdt_column_display_command compares the row before and after to tell its caller whether
// anything changed.
enum DisplayItem : int {
    id_formats = 134,
    id_justify = 6110,
    id_case = 6113,
    id_case_label = 6117,
    id_bitmap = 6125,
    id_height = 6103,
    id_width = 6104,
    id_height_unit = 6126,
    id_width_unit = 6128,
    id_edit = 400,
    id_new = 401,
    id_delete = 503,
    id_help = 209,
    id_format_name = 6891,
};

constexpr std::size_t longest_format_name = 30;

void error_box(HWND owner, std::string_view text)
{
    MessageBox(owner, text, "Database", MB_OK | MB_ICONSTOP);
}

bool is_string_type(DbiType type)
{
    return type == DBI_TYPECHAR || type == DBI_TYPEVCHAR || type == DBI_TYPESTRINGLONG;
}

// Asks the name of a new format.
class FormatNameDialog : public PainterDialog {
public:
    static DialogTemplate layout()
    {
        using namespace dlg;
        return {"Display Format Definition",
            with_buttons(grid({{label("&Name:"), edit(id_format_name).width(30)}}), {ok(), cancel()})};
    }

    // The result, to be read after run returns 1; by then it has no trailing blanks and is not
    // empty.
    std::string name;

private:
    void on_init() override { SendDlgItemMessage(window(), id_format_name, EM_LIMITTEXT, longest_format_name); }
    bool on_ok() override
    {
        name = text_of(id_format_name);
        // Cuts trailing blanks and keeps leading ones. For "Money  " the last non-blank is at 4,
        // so the size becomes 5; a name of blanks alone finds none, becomes empty and is refused
        // below.
        name.resize(name.find_last_not_of(' ') == std::string::npos ? 0 : name.find_last_not_of(' ') + 1);
        if (!name.empty())
            return true;
        error_box(window(), "Name is required");
        SetFocus(item(id_format_name));
        return false;
    }
};

// The column pointer decides the mode and is tested throughout, because the settings controls
// exist only in the layout made for a column.
class DisplayDialog : public PainterDialog {
public:
    // Keeps the sheet by reference and the column by pointer, so both must outlive the dialog. A
    // null column selects the Display Formats mode.
    DisplayDialog(PdtSheet& sheet, PdtColumnDef* column)
        : sheet_(sheet)
        , column_(column)
    {
    }

    // Delete is offered only without a column, and that layout has no Cancel, since its edits are
    // already in the catalog by the time Done is pressed.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem formats = captioned("Di&splay Format:",
            list(id_formats).with(LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL).width(31).lines(8));
        if (!column_)
            return {"Display Formats",
                with_buttons(formats,
                    {ok("Done"), button(id_edit, "&Edit..."), button(id_new, "&New..."), button(id_delete, "Delete"),
                        button(id_help, "&Help")})};
        const DialogItem settings = group("",
            grid({{label("&Justify:"), drop_list(id_justify).width(12), space()},
                {label("&Case:").named(id_case_label), drop_list(id_case).width(12), space()},
                {label("&Bitmap:"), check(id_bitmap, ""), space()},
                {label("Display Hei&ght:"), edit(id_height).width(8), output(id_height_unit).width(3)},
                {label("Display &Width:"), edit(id_width).width(8), output(id_width_unit).width(3)}}));
        return {fmt::format("Column Display Format for {}", column_->name),
            with_buttons(column({formats, settings}),
                {ok(), cancel(), button(id_edit, "&Edit..."), button(id_new, "&New..."), button(id_help, "&Help")})};
    }

private:
    // Null until the session's formats are loaded. It is asked for anew at each use rather than
    // kept, so callers see the session's present hash.
    const DbiAttrHash* hash() const
    {
        const DbiSession& session = sheet_.session();
        return session.format_hash ? &*session.format_hash : nullptr;
    }

    void on_init() override
    {
        pdt_ensure_format_hash(sheet_, window());
        if (column_) {
            // The metrics and the unit have to be known before show_size below, which converts the
            // column's display units with them.
            const HDC dc = GetDC(window());
            ppi_x_ = GetDeviceCaps(dc, LOGPIXELSX);
            ppi_y_ = GetDeviceCaps(dc, LOGPIXELSY);
            const TEXTMETRIC metrics = GetTextMetrics(dc);
            char_height_ = metrics.tmHeight;
            char_width_ = metrics.tmAveCharWidth;
            ReleaseDC(window(), dc);
            measure_ = GetProfileInt("intl", "iMeasure", 1);
            const std::string_view unit = measure_ == 0 ? "cm" : measure_ == 1 ? "in" : "";
            set_text(id_height_unit, unit);
            set_text(id_width_unit, unit);
            DBI_COMBOLIST(id_justify, window());
            DBI_FINDCOMBOSTRING(id_justify, column_->justification, window());
            DBI_COMBOLIST(id_case, window());
            DBI_FINDCOMBOSTRING(id_case, column_->text_case, window());
            // Worked on as a copy, so that toggling the box does not touch the row before OK.
            bitmap_ = column_->is_bitmap;
            show_size(column_->display_height, column_->display_width);
            show_case_and_bitmap();
        }
        fill_list();
        // Needs the filled list. A stored name that cannot be selected there is reported and
        // dropped from the row, so the dialog goes on as for a column without a format.
        if (column_ && !column_->display_format.empty()) {
            if (select(column_->display_format)) {
                selected_ = column_->display_format;
            } else {
                error_box(window(), fmt::format("Format {} does not exist - ignored", column_->display_format));
                column_->display_format.clear();
            }
        }
        // A read-only session can still look at a column's settings: Help and Cancel stay usable,
        // while the list, the fields and OK do not.
        if (column_ && sheet_.session().read_only)
            for (const int id : {int{id_formats}, int{id_height}, int{id_width}, int{id_case}, int{id_justify},
                     int{id_bitmap}, int{id_edit}, int{id_new}, int{IDOK}})
                enable(id, false);
        SYS_INIT_DIALOG(sheet_.context, window());
    }

    // Takes display units and shows them in the user's unit; a size of zero leaves the field
    // blank.
    void show_size(std::int32_t height, std::int32_t width)
    {
        const auto text = [](std::int32_t thousandths) {
            return thousandths == 0 ? std::string() : pdt_format_thousandths(thousandths);
        };
        set_text(id_height, text(pdt_height_units_to_thousandths(height, measure_, ppi_y_, char_height_)));
        set_text(id_width, text(pdt_width_units_to_thousandths(width, measure_, ppi_x_, char_width_)));
    }

    // Letter case applies only to string columns that are not shown as a bitmap, so the list and
    // its label are hidden together otherwise. The check box is set from bitmap_, which is the
    // value on_ok stores.
    void show_case_and_bitmap()
    {
        const bool no_case = bitmap_ || !is_string_type(column_->type);
        show(id_case, !no_case);
        show(id_case_label, !no_case);
        set_checked(id_bitmap, bitmap_);
    }

    // Emptying the list also loses its selection, so a caller that wants one must select again
    // afterwards. With a column, only formats of its value type are listed.
    void fill_list()
    {
        const HWND list = item(id_formats);
        SendMessage(list, LB_RESETCONTENT);
        const DbiAttrHash* formats = hash();
        if (!formats)
            return;
        const std::uint16_t type = column_ ? pdt_format_type_of_column(column_->type) : 0;
        for (const auto& [name, format] : *formats)
            if (!column_ || format.type == type)
                SendMessage(list, LB_ADDSTRING, 0, to_lparam(name.c_str()));
        // A format's name is the catalog's, of any length; the list scrolls to the end of the longest.
        list_fit_extent(list);
    }

    // LB_SELECTSTRING looks for an item that begins with the text, ignoring case. The list is
    // sorted, so a name stands before longer names that start with it and is found first.
    bool select(std::string_view name)
    {
        return SendDlgItemMessage(
                   window(), id_formats, LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam(std::string(name).c_str()))
            >= 0;
    }

    std::string list_selection() const
    {
        const HWND list = item(id_formats);
        const auto index = SendMessage(list, LB_GETCURSEL);
        if (index < 0)
            return {};
        // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes; it lands on the
        // string's own terminating null, just past its size.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, index)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), to_lparam(text.data()));
        return text;
    }

    // Gives the hash entry behind the selected name, or null after telling the user why there is
    // none. The pointer leads into the session's hash, so callers copy what they need before
    // changing the catalog.
    const DbiAttrEntry* selected_format()
    {
        const std::string name = list_selection();
        if (name.empty()) {
            error_box(window(), "Please Choose a Display Format First");
            return nullptr;
        }
        const DbiAttrHash* formats = hash();
        const auto found = formats ? formats->find(name) : DbiAttrHash::const_iterator{};
        if (!formats || found == formats->end()) {
            error_box(window(), fmt::format("Format {} does not exist - ignored", name));
            return nullptr;
        }
        return &found->second;
    }

    // Turns a value type into the type the format dialog is fixed to. Outside 80 to 84, including
    // 0 for a column type that has no formats, nothing is fixed and the type is left open.
    std::optional<DavFormatType> fixed_type(std::uint16_t type) const
    {
        if (type < 80 || type > 84)
            return std::nullopt;
        return static_cast<DavFormatType>(type);
    }

    void edit_format()
    {
        const DbiAttrEntry* format = selected_format();
        if (!format)
            return;
        // Copied because the entry lives in the session's hash, while its name and type are still
        // needed after the nested dialog, for the update.
        const DbiAttrEntry kept = *format;
        const std::optional<std::string> text = dav_format_dialog(
            window(), sheet_.context, sheet_.session(), "Database", kept.value, fixed_type(kept.type));
        // An absent text means the dialog gave no result, and an unchanged one needs no write to
        // the catalog.
        if (text && *text != kept.value)
            pdt_update_format(sheet_, window(), kept.name, *text, kept.type);
    }

    void new_format()
    {
        FormatNameDialog naming;
        if (naming.run(FormatNameDialog::layout(), window()) != 1)
            return;
        // The name is looked up among formats of all types, not just those listed, so a date
        // format cannot take the name of a number format the user does not see here.
        if (const DbiAttrHash* formats = hash(); formats && formats->contains(naming.name)) {
            error_box(window(), fmt::format("Format {} already exists", naming.name));
            return;
        }
        const std::optional<DavFormatType> type =
            column_ ? fixed_type(pdt_format_type_of_column(column_->type)) : std::nullopt;
        const std::optional<std::string> typed =
            dav_format_dialog(window(), sheet_.context, sheet_.session(), "Database", "", type);
        if (!typed)
            return;
        // Without a column the user chose the type, which comes before the text.
        std::string text = *typed;
        std::uint16_t code = type ? static_cast<std::uint16_t>(*type) : 0;
        if (!type) {
            // With no fixed type the dialog's text begins with a type prefix that is not part of
            // the format: "n,#,##0" becomes "#,##0" with code 81.
            constexpr std::pair<std::string_view, std::uint16_t> prefixes[] = {
                {"dt,", 84}, {"d,", 82}, {"t,", 83}, {"n,", 81}, {"s,", 80}};
            for (const auto& [prefix, value] : prefixes)
                if (text.starts_with(prefix)) {
                    text.erase(0, prefix.size());
                    code = value;
                    break;
                }
        }
        // Text without a known prefix leaves the code at 0 and nothing is inserted. The list is
        // refilled only after a successful insert.
        if (code == 0 || !pdt_insert_format(sheet_, window(), naming.name, text, code))
            return;
        fill_list();
        if (select(naming.name))
            selected_ = naming.name;
    }

    void delete_format()
    {
        const DbiAttrEntry* format = selected_format();
        if (!format)
            return;
        // The name is copied first, because deleting the format may remove the entry that `format`
        // points to.
        const std::string name = format->name;
        if (pdt_delete_format(sheet_, window(), name)) {
            fill_list();
            selected_.clear();
        }
    }

    // A bitmap starts with blank sizes; going back to text fills in the default width and the data
    // font's height, replacing what was typed. Needs a column.
    void toggle_bitmap()
    {
        bitmap_ = !bitmap_;
        if (bitmap_) {
            show_size(0, 0);
        } else {
            const std::uint16_t width = pdt_default_display_width(sheet_, window(), *column_);
            show_size(pdt_data_font_height_units(sheet_, window()), width);
        }
        show_case_and_bitmap();
    }

    std::uint16_t size_of(int id, bool height) const
    {
        const std::int32_t thousandths = pdt_parse_thousandths(text_of(id));
        const std::int32_t units = height ? pdt_thousandths_to_height_units(thousandths, measure_, ppi_y_, char_height_)
                                          : pdt_thousandths_to_width_units(thousandths, measure_, ppi_x_, char_width_);
        // Clamped before narrowing: 70000 units become 65535, where the bare cast would wrap round
        // to 4464, and a negative result becomes 0.
        return static_cast<std::uint16_t>(std::clamp<std::int32_t>(units, 0, 0xFFFF));
    }

    void on_command(int id, int code) override
    {
        switch (id) {
        case id_formats:
            if (code == LBN_SELCHANGE && column_) {
                const std::string clicked = list_selection();
                // Clicking the chosen format again clears the choice, which is how a column is
                // given no format: on_ok then reads an empty selection. Index -1 removes the
                // list's selection.
                if (clicked == selected_) {
                    SendDlgItemMessage(window(), id_formats, LB_SETCURSEL, static_cast<WPARAM>(-1));
                    selected_.clear();
                } else {
                    selected_ = clicked;
                }
            } else if (code == LBN_DBLCLK) {
                if (!column_) {
                    edit_format();
                } else {
                    // on_ok reads the format from the list and not from selected_, so the list is
                    // brought into line with it first.
                    select(selected_);
                    // A double click does not come through the OK button, so the dialog is ended
                    // here with the same result.
                    if (on_ok())
                        EndDialog(window(), 1);
                }
            }
            break;
        case id_edit:
            edit_format();
            break;
        case id_new:
            new_format();
            break;
        case id_delete:
            delete_format();
            break;
        case id_bitmap:
            toggle_bitmap();
            break;
        default:
            break;
        }
    }

    // Copies the controls into the row. In the mode without a column there is nothing to copy and
    // Done just closes the dialog.
    bool on_ok() override
    {
        if (!column_)
            return true;
        column_->justification = static_cast<std::uint16_t>(DBI_MATCHCOMBO(id_justify, window()));
        column_->text_case = static_cast<std::uint16_t>(DBI_MATCHCOMBO(id_case, window()));
        column_->display_format = list_selection();
        column_->is_bitmap = bitmap_;
        column_->display_width = size_of(id_width, false);
        column_->display_height = size_of(id_height, true);
        return true;
    }

    PdtSheet& sheet_;
    PdtColumnDef* column_;
    // The format chosen before the current click. LBN_SELCHANGE arrives when the list has already
    // moved its selection, so the list alone cannot tell a second click on the same name from a
    // first one.
    std::string selected_;
    bool bitmap_ = false;
    // 0 for centimetres and 1 for inches; another value shows no unit. This and the metrics below
    // are replaced in on_init when there is a column.
    int measure_ = 1;
    int ppi_x_ = 96;
    int ppi_y_ = 96;
    int char_height_ = 16;
    int char_width_ = 8;
};

} // namespace

int pdt_column_display_command(PdtSheet& sheet, HWND owner, PdtColumnDef& column)
{
    // Copied before the dialog exists, so a missing format that on_init drops counts as a change
    // once OK is pressed.
    const PdtColumnDef before = column;
    DisplayDialog dialog(sheet, &column);
    if (dialog.run(dialog.layout(), owner) != 1)
        return 0;
    // OK alone does not count as a change: 1 is returned only if one of the six settings that
    // on_ok writes now differs.
    return column.display_format != before.display_format || column.justification != before.justification
            || column.text_case != before.text_case || column.is_bitmap != before.is_bitmap
            || column.display_width != before.display_width || column.display_height != before.display_height
        ? 1
        : 0;
}

int pdt_open_display_dialog(PdtSheet& sheet, HWND owner)
{
    DisplayDialog dialog(sheet, nullptr);
    return dialog.run(dialog.layout(), owner) == 1 ? 1 : 0;
}

} // namespace kv
