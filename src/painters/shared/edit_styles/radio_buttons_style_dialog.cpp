// The RadioButtons style: one button a code-table entry, laid out in a number of columns.
#include "painters/shared/edit_styles/code_table_editor.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"

namespace kv {
namespace {

enum Control {
    id_columns = 111,
    id_left_text = 112,
    id_add = 113,
    id_delete = 114,
    id_insert = 115,
    id_code_table = 116,
    id_name_combo = 117,
    id_name_edit = 118,
    id_help = 119,
    id_scale = 120,
    id_three_d = 121,
};

// Pairs each check box with the flag bit it stands for. load sets the boxes from this table and
// verify collects them through it, so an option added here also needs its check box in layout.
constexpr EditStyleOption options[] = {
    {id_left_text, dav_radio::left_text},
    {id_scale, dav_radio::scale},
    {id_three_d, dav_radio::three_d},
};

class RadioButtonsStyle final : public EditStyleDialog {
public:
    explicit RadioButtonsStyle(DavEditStyleRequest& request)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::RadioButtons,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_radio_buttons,
                  .help_button = id_help})
        , table_({id_code_table, id_add, id_delete, id_insert, id_left_text}, false)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem settings = column({
            name_row(),
            grid({{label("&Columns Across:"), edit(id_columns).width(4)}}),
            row({check(id_scale, "&Scale Circles"), check(id_three_d, "&3D"), check(id_left_text, "&Left Text")}),
            group("Display and Data Values", table_.control()),
        });
        return {"RadioButton Style",
            with_buttons(settings,
                {ok(), cancel(), button(id_add, "&Add"), button(id_delete, "&Delete"), button(id_insert, "&Insert"),
                    button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        start_ = *request_.block;
        table_.attach(window());
        // Two characters are enough for 99, the highest column count that verify accepts.
        SendDlgItemMessage(window(), id_columns, EM_LIMITTEXT, 2);
        EditStyleDialog::on_init();
    }

    bool is_code_table(int id) const override { return id == id_code_table; }

    void load(const DavEditStyleBlock& style) override
    {
        // Flags and limit are taken only from a style of this kind. For another kind the boxes
        // start from flags of 0 and the columns from 1, while its values are still loaded below.
        const bool own_kind = dav_style_is(style.flags, DavStyleKind::RadioButtons);
        show_options(options, own_kind ? style.flags : 0);
        SetDlgItemInt(window(), id_columns, own_kind ? style.limit : 1);
        table_.clear();
        table_.fill(style.values);
        // A style without values still gets one row, so there is a row to type the first entry
        // into.
        if (table_.row_count() == 0)
            table_.add();
        table_.enable(true);
    }

    void on_control(int id, int code) override
    {
        switch (id) {
        case id_add:
            return table_.add();
        case id_insert:
            return table_.insert();
        case id_delete:
            return table_.remove();
        case id_code_table:
            return on_table_notice(table_, code);
        }
    }

    // Both checks come before the first write to style, so a refusal leaves style as it was. The
    // columns are checked first: with 0 columns and an incomplete table, only the column message
    // appears.
    bool verify(DavEditStyleBlock& style) override
    {
        const std::optional<int> columns = dav_number_in(text_of(id_columns), 1, 99);
        if (!columns)
            return refuse(dav_text::columns_range, id_columns), false;
        std::string values;
        if (table_.read(values) != CodeTableEditor::Walk::complete) {
            // The refusal passes 0 here rather than a control id, and the focus is then moved to
            // the table's own window.
            refuse(dav_text::need_display_values, 0);
            SetFocus(table_.window());
            return false;
        }
        // Built up from the kind value rather than from the old style.flags, so a bit that is
        // neither the kind nor a checked option is dropped, such as one left by another kind of
        // style.
        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::RadioButtons);
        flags |= checked_options(options);
        style.flags = flags;
        style.limit = *columns;
        style.values = values;
        return true;
    }

    CodeTableEditor table_;
};

} // namespace

int PDXCOLEDITRADIODIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<RadioButtonsStyle>(parent, request);
}

} // namespace kv
