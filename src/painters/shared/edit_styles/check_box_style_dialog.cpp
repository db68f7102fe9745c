// The CheckBox style: a text and the data values of the on, off and, with three states, other positions.
// It keeps them in the values text, one entry a position, with the text in each.
#include "painters/kit/kit.h"
#include "painters/shared/edit_styles/edit_style_forms.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/edit.h"

namespace kv {
namespace {

enum Control {
    id_text = 111,
    id_left_text = 112,
    id_three_states = 113,
    id_on = 114,
    id_off = 115,
    id_other = 116,
    id_other_label = 117,
    id_name_combo = 118,
    id_name_edit = 119,
    id_help = 120,
    id_scale = 121,
    id_three_d = 122,
};

// load shows these flags and verify collects them through the same table, so an option added here,
// with its box in layout(), travels both ways.
constexpr EditStyleOption options[] = {
    {id_left_text, dav_check::left_text},
    {id_three_states, dav_check::three_states},
    {id_scale, dav_check::scale},
    {id_three_d, dav_check::three_d},
};

// load and verify mirror each other by position: entry 0 is On, 1 is Off and 2 is Other. Changing
// the order in one alone would swap the values of stored styles.
class CheckBoxStyle final : public EditStyleDialog {
public:
    explicit CheckBoxStyle(DavEditStyleRequest& request)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::CheckBox,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_check_box,
                  .help_button = id_help})
    {
    }

    // The Other label has an id, unlike the other labels, because show_other must hide it together
    // with its field.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem settings = column({
            name_row(),
            grid({{label("&Text:"), edit(id_text).width(30)}}),
            group("Data Values",
                grid({{label("&On:"), edit(id_on).width(24)}, {label("O&ff:"), edit(id_off).width(24)},
                    {label("Ot&her:").named(id_other_label), edit(id_other).width(24)}})),
            row({column({check(id_left_text, "&Left Text"), check(id_three_states, "&3 State")}),
                column({check(id_scale, "&Scale Box"), check(id_three_d, "&3D")})}),
        });
        return {"CheckBox Style", with_buttons(settings, {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        // Copied first, so that the base's on_init already finds start_ set.
        start_ = *request_.block;
        // The limit holds for typing only; a longer value that load sets stays whole.
        for (const int id : {id_text, id_on, id_off, id_other})
            SendDlgItemMessage(window(), id, EM_LIMITTEXT, 254);
        EditStyleDialog::on_init();
    }

    bool checks_name_last() const override { return true; }

    void load(const DavEditStyleBlock& style) override
    {
        // Flags of another kind of style count as 0, which leaves the boxes unchecked and Other
        // hidden.
        const std::uint32_t flags = dav_style_is(style.flags, DavStyleKind::CheckBox) ? style.flags : 0;
        show_options(options, flags);
        const std::vector<DavCodeEntry> entries = dav_read_code_table(style.values);
        // The first entry is enough, as each one repeats the text.
        set_text(id_text, entries.empty() ? std::string() : entries.front().display);
        const int values[] = {id_on, id_off, id_other};
        // Positions without an entry are emptied: with two entries, index 2 fails the test and
        // Other becomes blank.
        for (std::size_t index = 0; index < std::size(values); ++index)
            set_text(values[index], index < entries.size() ? entries[index].data : std::string());
        show_other(flags & dav_check::three_states);
    }

    void show_other(bool shown) const
    {
        // Hiding keeps the field's text, so checking 3 State again brings it back; verify leaves
        // it out meanwhile.
        KVC_SHOWWINDOW(item(id_other_label), shown ? SW_SHOW : SW_HIDE);
        KVC_SHOWWINDOW(item(id_other), shown ? SW_SHOW : SW_HIDE);
    }

    void on_control(int id, int /*code*/) override
    {
        if (id == id_three_states)
            show_other(checked(id_three_states));
    }

    bool verify(DavEditStyleBlock& style) override
    {
        // The first blank value found is the one reported: with all three blank and 3 State
        // checked, that is Other. The comma drops refuse's result and returns false, and style is
        // not written until every check has passed.
        const bool three_states = checked(id_three_states);
        if (three_states && text_of(id_other).empty())
            return refuse(dav_text::need_other, 0), false;
        if (text_of(id_on).empty())
            return refuse(dav_text::need_on, 0), false;
        if (text_of(id_off).empty())
            return refuse(dav_text::need_off, 0), false;
        std::vector<std::string> values{text_of(id_on), text_of(id_off)};
        if (three_states)
            values.push_back(text_of(id_other));
        // Flags start from the kind alone, so earlier bits without a box here are not carried
        // over. The kind must be in, or load would ignore the options.
        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::CheckBox);
        flags |= checked_options(options);
        style.flags = flags;
        style.values = dav_check_box_text(text_of(id_text), values);
        return true;
    }
};

} // namespace

// The dialog class is local to this file, so other files reach it through this function.
int PDXCOLEDITCHECKDIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<CheckBoxStyle>(parent, request);
}

} // namespace kv
