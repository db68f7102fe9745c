// The DropDownListBox style: a list of entries, which may be typed into, with its limit, case and look.
#include "painters/shared/edit_styles/code_table_editor.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"

namespace kv {
namespace {

enum Control {
    id_limit = 111,
    id_auto_hscroll = 112,
    id_vscroll_bar = 113,
    id_sorted = 114,
    id_allow_edit = 115,
    id_show_list = 116,
    id_add = 117,
    id_delete = 118,
    id_insert = 119,
    id_code_table = 120,
    id_show_arrow = 121,
    id_accelerator = 122,
    id_case = 123,
    id_empty_is_null = 124,
    id_required = 125,
    id_help = 126,
    id_name_edit = 127,
    id_name_combo = 128,
};

constexpr EditStyleOption options[] = {
    {id_sorted, dav_list::sorted},
    {id_allow_edit, dav_list::allow_edit},
    {id_auto_hscroll, dav_list::auto_hscroll},
    {id_vscroll_bar, dav_list::vscroll_bar},
    {id_show_list, dav_list::show_list},
    {id_show_arrow, dav_list::show_arrow},
    {id_required, dav_list::required},
    {id_empty_is_null, dav_list::empty_is_null},
};

enum CaseIndex { case_any, case_lower, case_upper };

class ListBoxStyle final : public EditStyleDialog {
public:
    explicit ListBoxStyle(DavEditStyleRequest& request)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::DropDownListBox,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_list_box,
                  .help_button = id_help})
        , table_({id_code_table, id_add, id_delete, id_insert, id_show_list}, false)
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem settings = column({
            name_row(),
            grid({{label("&Limit:"), edit(id_limit).width(8), label("&Accelerator:"), edit(id_accelerator).width(3)},
                {label("&Case:"), drop_list(id_case).width(10)}}),
            row({column({check(id_sorted, "&Sorted"), check(id_allow_edit, "Allow &Editing"),
                     check(id_auto_hscroll, "Auto &H Scroll"), check(id_vscroll_bar, "&V Scroll Bar")}),
                column({check(id_show_list, "Al&ways Show List"), check(id_show_arrow, "Always Show A&rrow"),
                    check(id_required, "&Required Field"), check(id_empty_is_null, "Empty String is &NULL")})}),
            group("Display and Data Values", table_.control()),
        });
        return {"DropDownListBox Style",
            with_buttons(settings,
                {ok(), cancel(), button(id_add, "Add"), button(id_delete, "Delete"), button(id_insert, "Insert"),
                    button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        start_ = *request_.block;
        table_.attach(window());
        SendDlgItemMessage(window(), id_limit, EM_LIMITTEXT, 5);
        SendDlgItemMessage(window(), id_accelerator, EM_LIMITTEXT, 1);
        for (const std::string_view text : {dav_text::case_any, dav_text::case_lower, dav_text::case_upper})
            SendDlgItemMessage(window(), id_case, CB_ADDSTRING, 0, to_lparam(std::string(text).c_str()));
        EditStyleDialog::on_init();
    }

    bool is_code_table(int id) const override { return id == id_code_table; }

    void load(const DavEditStyleBlock& style) override
    {
        const std::uint32_t flags = dav_style_is(style.flags, DavStyleKind::DropDownListBox) ? style.flags : 0;
        SetDlgItemInt(window(), id_limit, style.limit);
        set_text(id_accelerator, style.accelerator ? std::string(1, style.accelerator) : std::string());
        const int letter_case = (flags & dav_list::lower) ? case_lower
            : (flags & dav_list::upper)                   ? case_upper
                                                          : case_any;
        SendDlgItemMessage(window(), id_case, CB_SETCURSEL, letter_case);
        show_options(options, flags);
        enable(id_case, flags & dav_list::allow_edit);
        table_.clear();
        table_.fill(style.values);
        if (table_.row_count() == 0)
            table_.add();
        table_.enable(true);
    }

    void on_control(int id, int code) override
    {
        switch (id) {
        case id_allow_edit:
            return enable(id_case, checked(id_allow_edit));
        case id_show_list:
            if (checked(id_show_list)) {
                set_checked(id_allow_edit, true);
                enable(id_case, true);
            }
            return;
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

    bool verify(DavEditStyleBlock& style) override
    {
        const std::optional<int> limit = dav_number_in(text_of(id_limit), 0, 32767);
        if (!limit) {
            refuse(dav_text::limit_range, id_limit);
            return false;
        }
        const std::optional<std::string> values = table_.values_or_refuse(caption());
        if (!values)
            return false;
        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::DropDownListBox);
        flags |= checked_options(options);
        if (checked(id_allow_edit)) {
            const LRESULT letter_case = SendDlgItemMessage(window(), id_case, CB_GETCURSEL);
            flags |= letter_case == case_lower ? dav_list::lower : letter_case == case_upper ? dav_list::upper : 0;
        }
        const std::string accelerator = text_of(id_accelerator);
        style.flags = flags;
        style.limit = *limit;
        style.values = *values;
        style.accelerator = accelerator.empty() ? '\0' : accelerator.front();
        return true;
    }

    CodeTableEditor table_;
};

} // namespace

int PDXCOLEDITCOMBODIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<ListBoxStyle>(parent, request);
}

} // namespace kv
