// The Edit style: limit, case, accelerator, the edit's options, a format, and an optional code table that
// can also validate what is typed.
#include "painters/shared/edit_styles/code_table_editor.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"

namespace kv {
namespace {

// Runs the dialog for one Edit style: it fills the controls from a style block, keeps the code
// table in step with its check box, and builds the new settings from the controls on OK. EditStyle
// supplies the steps and the base class EditStyleDialog calls them: its on_init leads to load, a
// command to on_control, and OK to verify. The override of on_init must have start_, the table and
// the case list ready before it hands over to the base, which loads at once. load and verify
// mirror each other, so a setting added to one needs its counterpart in the other.
enum Control {
    id_limit = 111,
    id_case = 112,
    id_password = 113,
    id_auto_hscroll = 114,
    id_auto_vscroll = 115,
    id_hscroll_bar = 116,
    id_vscroll_bar = 117,
    id_use_code_table = 119,
    id_add = 120,
    id_delete = 121,
    id_insert = 122,
    id_validate = 123,
    id_code_table = 124,
    id_auto_select = 125,
    id_accelerator = 126,
    id_display_only = 127,
    id_focus_rectangle = 128,
    id_format = 129,
    id_required = 130,
    id_empty_is_null = 131,
    id_name_combo = 132,
    id_name_edit = 133,
    id_help = 134,
};

// Boxes that stand for one bit each, used by both load and verify. Letter case, the code table and
// its validation are handled apart because they depend on other controls, and the focus rectangle
// because it is a field of the block and not a bit.
constexpr EditStyleOption options[] = {
    {id_password, dav_edit::password},
    {id_auto_select, dav_edit::auto_select},
    {id_auto_hscroll, dav_edit::auto_hscroll},
    {id_auto_vscroll, dav_edit::auto_vscroll},
    {id_hscroll_bar, dav_edit::hscroll_bar},
    {id_vscroll_bar, dav_edit::vscroll_bar},
    {id_display_only, dav_edit::display_only},
    {id_required, dav_edit::required},
    {id_empty_is_null, dav_edit::empty_is_null},
};

// The values are positions in the id_case list, so their order must match the order in which
// on_init adds the texts.
enum CaseIndex { case_any, case_lower, case_upper };

class EditStyle final : public EditStyleDialog {
public:
    explicit EditStyle(DavEditStyleRequest& request)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::Edit,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_edit,
                  .help_button = id_help})
        , table_({id_code_table, id_add, id_delete, id_insert, id_validate}, false)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem settings = column({
            name_row(),
            grid({{label("&Limit:"), edit(id_limit).width(8), label("&Accelerator:"), edit(id_accelerator).width(3)},
                {label("&Case:"), drop_list(id_case).width(10)}, {label("&Format:"), edit(id_format).width(30)}}),
            row({column({check(id_password, "&Password"), check(id_auto_select, "A&uto Selection"),
                     check(id_focus_rectangle, "Show F&ocus Rectangle"), check(id_display_only, "&Display Only"),
                     check(id_required, "&Required Field"), check(id_empty_is_null, "Empty String is NULL")}),
                column({check(id_auto_hscroll, "Auto &H Scroll"), check(id_auto_vscroll, "Auto &V Scroll"),
                    check(id_hscroll_bar, "H &Scroll Bar"), check(id_vscroll_bar, "V Scroll &Bar")})}),
            group("Code Table",
                column({row({check(id_use_code_table, "&Use code table"),
                            check(id_validate, "Validate using code &table")}),
                    table_.control()})),
        });
        return {"Edit Style",
            with_buttons(settings,
                {ok(), cancel(), button(id_add, "&Add"), button(id_delete, "&Delete"), button(id_insert, "&Insert"),
                    button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        // The base on_init looks up the name in start_ and loads start_ itself when no catalog
        // style is decoded, so the copy has to come first.
        start_ = *request_.block;
        table_.attach(window());
        // Five characters hold 32767, the largest limit that verify takes, but also 99999, so the
        // range is still checked there.
        SendDlgItemMessage(window(), id_limit, EM_LIMITTEXT, 5);
        SendDlgItemMessage(window(), id_accelerator, EM_LIMITTEXT, 1);
        SendDlgItemMessage(window(), id_format, EM_LIMITTEXT, 254);
        // load selects the case by index during the base on_init, and a selection in an empty list
        // fails, so the texts go in before that call.
        for (const std::string_view text : {dav_text::case_any, dav_text::case_lower, dav_text::case_upper})
            SendDlgItemMessage(window(), id_case, CB_ADDSTRING, 0, to_lparam(std::string(text).c_str()));
        EditStyleDialog::on_init();
    }

    // Keeps the base from counting the table's own notifications as changed settings;
    // on_table_notice decides that for this control.
    bool is_code_table(int id) const override { return id == id_code_table; }

    // Only the flag word is filtered by kind: limit, accelerator, format and code table are shown
    // even from another kind's block.
    void load(const DavEditStyleBlock& style) override
    {
        // Another kind's bits mean other options, so such a style starts with them all off.
        const std::uint32_t flags = dav_style_is(style.flags, DavStyleKind::Edit) ? style.flags : 0;
        SetDlgItemInt(window(), id_limit, style.limit);
        set_text(id_accelerator, style.accelerator ? std::string(1, style.accelerator) : std::string());
        // Lower wins when both bits are set. The word 0x40000001, for instance, is bit 30 with the
        // Edit kind and selects case_lower, index 1.
        const int letter_case = (flags & dav_edit::lower) ? case_lower
            : (flags & dav_edit::upper)                   ? case_upper
                                                          : case_any;
        SendDlgItemMessage(window(), id_case, CB_SETCURSEL, letter_case);
        show_options(options, flags);
        set_checked(id_focus_rectangle, style.focus_rectangle);
        set_text(id_format, style.format);

        // Entries turn the table on even without the bit, so a block of another kind that has
        // values shows them, with validation off because its flags count as 0.
        const bool code_table = (flags & dav_edit::code_table) || !style.values.empty();
        set_checked(id_use_code_table, code_table);
        set_checked(id_validate, code_table && (flags & dav_edit::validate_code));
        table_.clear();
        if (code_table) {
            table_.fill(style.values);
            // The bit can be set while the block has no entries; one row then gives the user a
            // place to type.
            if (table_.row_count() == 0)
                table_.add();
        }
        enable_code_table(code_table);
    }

    void enable_code_table(bool on)
    {
        table_.enable(on);
        enable(id_validate, on);
    }

    void on_control(int id, int code) override
    {
        switch (id) {
        case id_use_code_table:
            return use_code_table(checked(id_use_code_table));
        case id_add:
            table_.add();
            return setting_changed();
        case id_insert:
            table_.insert();
            return setting_changed();
        case id_delete:
            table_.remove();
            return setting_changed();
        case id_code_table:
            return on_table_notice(table_, code);
        }
    }

    // Both directions drop the present rows, so unticking the box and ticking it again gives one
    // new row and not the old entries.
    void use_code_table(bool on)
    {
        if (on) {
            table_.clear();
            table_.add();
        } else {
            table_.clear();
            set_checked(id_validate, false);
        }
        enable_code_table(on);
        // A disabled window cannot take the focus, so this has to follow enable_code_table.
        if (on)
            SetFocus(table_.window());
    }

    // style is written only after the last check has passed. Fields not set here keep what on_ok
    // put into the copy.
    bool verify(DavEditStyleBlock& style) override
    {
        // A blank field is refused just as 32768 is; 0 is accepted.
        const std::optional<int> limit = dav_number_in(text_of(id_limit), 0, 32767);
        if (!limit) {
            refuse(dav_text::limit_range, id_limit);
            return false;
        }
        // The word is built anew rather than patched, so bits left by another kind, where they
        // mean other options, cannot survive.
        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::Edit);
        const LRESULT letter_case = SendDlgItemMessage(window(), id_case, CB_GETCURSEL);
        // Without a selection the index is CB_ERR, which matches neither case and leaves both bits
        // off.
        flags |= letter_case == case_lower ? dav_edit::lower : letter_case == case_upper ? dav_edit::upper : 0;
        flags |= checked_options(options);
        // Stays empty when the box is off, which clears old entries from the block; load would
        // otherwise find them and tick the box again.
        std::string values;
        if (checked(id_use_code_table)) {
            flags |= dav_edit::code_table | (checked(id_validate) ? dav_edit::validate_code : 0);
            const std::optional<std::string> text = table_.values_or_refuse(caption());
            if (!text)
                return false;
            values = *text;
        }
        const std::string accelerator = text_of(id_accelerator);
        style.flags = flags;
        style.focus_rectangle = checked(id_focus_rectangle);
        style.format = text_of(id_format);
        style.values = values;
        style.limit = *limit;
        style.accelerator = accelerator.empty() ? '\0' : accelerator.front();
        return true;
    }

    CodeTableEditor table_;
};

} // namespace

int PDXCOLEDITDIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<EditStyle>(parent, request);
}

} // namespace kv
