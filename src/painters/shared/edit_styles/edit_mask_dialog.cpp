// The Edit Mask style: a mask of the column's type, tried live in a masked edit below it, and an optional
// spin control that steps through a range or walks a code table.
//
// The lower part of the dialog holds the spin settings; without the spin control the dialog ends at the
// separator above them. The test area and the increment field are masked edits made in place of two
// placeholders, and made anew whenever a named style is loaded.
#include "edit/masked_edit.h"
#include "painters/shared/edit_styles/code_table_editor.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "shared/number_text.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Edits a mask style: load() spreads a DavEditStyleBlock over the controls and verify() gathers
// them into one again. data_type_ picks a row of mask_types(), which gives the default mask, the
// ready masks and the kind of masked edit. on_control() passes changed mask and spin settings on
// to the test edit, which also serves verify() as the judge of masks and dates. spin_on_ and the
// Use Code Table box decide in lay_out() which fields are enabled; spin_on_ also sets the window's
// height. lay_out() ends by applying the spin settings.
enum Control {
    id_focus_rectangle = 111,
    id_mask = 112,
    id_help = 113,
    id_accelerator = 114,
    id_test_place = 115,
    id_test = 127,
    id_name_combo = 128,
    id_name_edit = 129,
    id_type = 130,
    id_add = 131,
    id_delete = 132,
    id_insert = 133,
    id_required = 134,
    id_auto_skip = 135,
    id_spin = 136,
    id_separator = 141,
    id_max = 142,
    id_min = 143,
    id_increment_place = 144,
    id_code_table = 145,
    id_masks = 146,
    id_increment = 147,
    id_read_only = 148,
    id_use_code_table = 149,
};

// What a data type means to the dialog, in the order of the Type list.
struct MaskType {
    DavMaskType type;
    KveType edit_type;
    std::string_view name;
    std::string_view default_mask;
    std::vector<std::string_view> masks;
};

// Row order is Type list order: the combo box index is used directly as a row index, and row 0,
// string, is the fallback of type_index(). Moving a row therefore affects both.
const std::array<MaskType, 5>& mask_types()
{
    static const std::array<MaskType, 5> types{{
        {DavMaskType::String, KveType::string, dav_text::type_string, "XXXXXXXXXXXXXXXXXXXX",
            {"! - Upper case", "^ - Lower case", "# - Number", "a - Alphanumeric", "x - Any character", "###-##-####",
                "#####"}},
        {DavMaskType::Number, KveType::number, dav_text::type_number, "###,###.00",
            {"# - Number", "[currency(7)] - International", "###,###.00", "#####"}},
        {DavMaskType::Date, KveType::date, dav_text::type_date, "mm/dd/yy",
            {"dd - Day Of Month", "mm - Month Number", "yy - Year", "jjj - Julian day", "mmm - Month Abbreviation",
                "yyyy - Century and Year", "[date] - International", "mm/dd/yy", "dd/mm/yy", "mm/dd/yyyy", "dd/mm/yyyy",
                "dd/mmm/yy", "jjj/yy", "jjj/yyyy"}},
        {DavMaskType::Time, KveType::time, dav_text::type_time, "hh:mm:ss:fff",
            {"hh:mm:ss:fff - Hour:Min:Sec:Frctn", "[time] - International", "hh:mm:ss", "hh:mm:ss:fff",
                "hh:mm:ss:ffffff"}},
        {DavMaskType::DateTime, KveType::datetime, dav_text::type_datetime, "mm/dd/yy hh:mm:ss:fff",
            {"dd - Day Of Month", "mm - Month number", "yy - Year", "jjj - Julian day", "mmm - Month abbreviation",
                "yyyy - Century and Year", "hh:mm:ss:fff - Hour:Minute:Second:Fraction",
                "[date] [time] - International ", "mm/dd/yy hh:mm:ss", "mm/dd/yyyy hh:mm:ss", "dd/mm/yyyy hh:mm:ss",
                "dd/mmm/yy hh:mm:ss", "jjj/yy hh:mm:ss", "jjj/yyyy hh:mm:ss", "mm/dd/yy hh:mm:ss:ffffff"}},
    }};
    return types;
}

// Decimal counts as number, and anything unknown as string.
std::size_t type_index(DavMaskType type)
{
    // Number and Decimal share row 1, so they also compare equal in offers().
    if (type == DavMaskType::Decimal)
        type = DavMaskType::Number;
    const auto& types = mask_types();
    const auto found = std::ranges::find(types, type, &MaskType::type);
    return found == types.end() ? 0 : static_cast<std::size_t>(found - types.begin());
}

// The type of a catalog mask, from the first character of its first row's work text.
DavMaskType stored_mask_type(const DbiAttrEntry& first_row)
{
    // '3' gives 3 and so Time. An empty text gives 0, and a letter such as 'A' gives 17, which is
    // outside the table; both end as String.
    const int digit = first_row.second_text.empty() ? 0 : first_row.second_text.front() - '0';
    constexpr DavMaskType by_digit[] = {
        DavMaskType::String, DavMaskType::Number, DavMaskType::Date, DavMaskType::Time, DavMaskType::DateTime};
    return digit >= 0 && digit < std::ssize(by_digit) ? by_digit[digit] : DavMaskType::String;
}

// A ready mask's text: "dd - Day Of Month" gives "dd", while "###-##-####" stays whole.
std::string ready_mask_text(std::string_view entry)
{
    // The search starts at 1 so that entry[dash - 1] exists. The blank before the dash tells a
    // description from a dash within a mask: in "dd - Day Of Month" the dash at 3 follows a blank,
    // in "###-##-####" the dash at 3 follows a '#'.
    const std::size_t dash = entry.find('-', 1);
    if (dash != std::string_view::npos && entry[dash - 1] == ' ')
        return std::string(entry.substr(0, entry.find(' ')));
    return std::string(entry);
}

// The part of an inserted mask to overtype: the first run of '#' up to a blank or comma, else what is
// between parentheses; as offsets into the text.
std::pair<std::size_t, std::size_t> part_to_overtype(std::string_view text)
{
    // "###,###.00" gives 0 to 3. Without a blank or comma find_first_of() returns npos, which
    // min() turns into the text's end: "#####" gives 0 to 5.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
        return {hash, std::min(text.find_first_of(" ,", hash), text.size())};
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
    // "[currency(7)]" gives 10 to 11, the 7 alone.
    if (open != std::string_view::npos && close != std::string_view::npos)
        return {open + 1, close};
    // An empty range at the end puts the caret behind the inserted text.
    return {text.size(), text.size()};
}

// Looks only at the characters, so "12.5" fails on its point. An empty text passes, but
// range_is_valid() skips empty sides before bound() gets here.
bool is_signed_digits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; });
}

class EditMaskStyle final : public EditStyleDialog {
public:
    // Shift+Tab from the table leads to the Spin Control box, and the last row may be deleted, as
    // verify() deals with an empty table itself. The two defaulted arguments matter only in
    // control mode.
    EditMaskStyle(DavEditStyleRequest& request, DavNameCheck name_check = {}, bool name_editable = false)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::EditMask,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_edit_mask,
                  .help_button = id_help,
                  .name_label = "&Name:",
                  .own_caption = request.catalog_mode})
        , table_({id_code_table, id_add, id_delete, id_insert, id_spin}, true)
        , name_check_(std::move(name_check))
        , name_editable_(name_editable)
    {
    }

    // lay_out() cuts the window off at the separator, so it has to stay between the mask settings
    // and the spin group.
    DialogTemplate layout() const
    {
        using namespace dlg;
        const DialogItem mask_part = column({
            name_row(),
            grid({{label("&Type:"), drop_list(id_type).width(12)}, {label("&Mask:"), edit(id_mask).width(32)},
                {label("T&est:"), edit(id_test_place).width(32)}}),
            row({captioned("Mas&ks:", list(id_masks).lines(6).width(30)),
                column({grid({{label("A&ccelerator:"), edit(id_accelerator).width(3)}}),
                    check(id_focus_rectangle, "&Focus Rectangle"), check(id_required, "Re&quired"),
                    check(id_auto_skip, "A&utoskip"), check(id_spin, "&Spin Control")})}),
        });
        const DialogItem spin_part = group("Spin Control",
            column({grid({{label("M&in:"), edit(id_min).width(16), label("Ma&x:"), edit(id_max).width(16)},
                        {label("S&pin Increment:"), edit(id_increment_place).width(8)}}),
                row({check(id_use_code_table, "Use C&ode Table"), check(id_read_only, "Rea&d Only")}),
                table_.control()}));
        return {"Edit Mask",
            with_buttons(column({mask_part, label("").named(id_separator), spin_part}),
                {ok(), cancel(), button(id_add, "&Add"), button(id_delete, "De&lete"), button(id_insert, "Inse&rt"),
                    button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        start_ = *request_.block;
        table_.attach(window());
        SendDlgItemMessage(window(), id_mask, EM_LIMITTEXT, 254);
        SendDlgItemMessage(window(), id_accelerator, EM_LIMITTEXT, 1);
        SendDlgItemMessage(window(), id_min, EM_LIMITTEXT, 99);
        SendDlgItemMessage(window(), id_max, EM_LIMITTEXT, 99);
        for (const MaskType& type : mask_types())
            SendDlgItemMessage(window(), id_type, CB_ADDSTRING, 0, to_lparam(std::string(type.name).c_str()));
        // Measured before load() can shrink the window, since lay_out() goes back to this height
        // when the spin control is turned on.
        full_height_ = GetWindowRect(window()).height();
        // These three only mark positions: the line of the cut, and the rectangles that the masked
        // edits take over.
        show_dialog_item(window(), id_separator, false);
        show_dialog_item(window(), id_test_place, false);
        show_dialog_item(window(), id_increment_place, false);
        kve_lib_main();
        EditStyleDialog::on_init();
        // Elsewhere the type stays as the request gave it, and offers() admits only named styles
        // of that type.
        enable(id_type, catalog_mode() || request_.control_mode);
        if (request_.control_mode)
            enable(id_name_edit, name_editable_);
        focus_dialog_item(window(), id_mask);
    }

    bool offers(const DbiAttrEntry& first_row) const override
    {
        const auto kind = static_cast<std::uint16_t>(DbiEditStyleKind::EditMask);
        // Compared by row, so a style stored as number is offered for a Decimal column. start_ has
        // the type on opening, not one picked since.
        return first_row.type == kind && type_index(stored_mask_type(first_row)) == type_index(start_.data_type);
    }

    bool is_code_table(int id) const override { return id == id_code_table; }

    const MaskType& type() const { return mask_types()[type_index(data_type_)]; }
    bool is_string() const { return type().type == DavMaskType::String; }

    void load(const DavEditStyleBlock& style) override
    {
        const bool own_kind = dav_style_is(style.flags, DavStyleKind::EditMask);
        // Bits of another style kind are not mask options; with 0 the boxes that follow a flag
        // start off.
        const std::uint32_t flags = own_kind ? style.flags : 0;
        data_type_ = style.data_type == DavMaskType::None ? DavMaskType::String : style.data_type;
        request_.block->data_type = data_type_;
        spin_on_ = (flags & dav_mask::spin) != 0;

        set_checked(id_required, flags & dav_mask::required);
        set_checked(id_auto_skip, flags & dav_mask::auto_skip);
        set_checked(id_read_only, flags & dav_mask::read_only);
        set_text(id_accelerator, style.accelerator ? std::string(1, style.accelerator) : std::string());
        set_checked(id_focus_rectangle, style.focus_rectangle);
        // fill() appends, so the rows of a style loaded earlier go first.
        table_.clear();
        set_text(id_min, "");
        set_text(id_max, "");
        set_checked(id_spin, spin_on_);
        // A string has no range to step through, so with the spin control it uses the code table
        // whatever the flag says.
        set_checked(id_use_code_table, spin_on_ && (is_string() || (flags & dav_mask::code_table)));
        if (spin_on_) {
            // "1~10" gives 1 and 10. Without a tilde find() returns npos, and substr() then takes
            // the whole text as the minimum, with no maximum.
            const std::size_t tilde = style.spin_range.find('~');
            std::string least = style.spin_range.substr(0, tilde);
            if (least.empty() && type().edit_type == KveType::number)
                least = "0";
            set_text(id_min, least);
            set_text(id_max, tilde == std::string::npos ? std::string() : style.spin_range.substr(tilde + 1));
            table_.fill(style.values);
            if (table_.row_count() == 0 && checked(id_use_code_table))
                table_.add();
        }
        SendDlgItemMessage(window(), id_type, CB_SETCURSEL, type_index(data_type_));
        set_text(id_mask, own_kind && !style.format.empty() ? style.format : std::string(type().default_mask));
        // Reads the mask field and the table back from the controls, so both must be filled by
        // now.
        make_test_area(flags, style);
        // In this style `limit` holds the spin increment, so the limit of another kind is passed
        // over.
        make_increment_field(own_kind ? style.limit : 0);
        fill_ready_masks();
        lay_out();
    }

    // A masked edit in place of a placeholder, after it in the tab order.
    HWND make_masked_edit(int place_id, int id, const KveEditInit& init)
    {
        // The earlier edit goes first, or two children would share one id.
        DestroyWindow(item(id));
        const HWND place = item(place_id);
        RECT area = GetWindowRect(place);
        POINT corner{area.left, area.top};
        // GetWindowRect() gives screen coordinates, while a child window is placed in client
        // coordinates.
        ScreenToClient(window(), corner);
        const HWND edit = CreateWindow(kve_class_name, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, corner.x,
            corner.y, area.width(), area.height(), window(), child_id(id), {}, const_cast<KveEditInit*>(&init));
        SendMessage(edit, WM_SETFONT, SendMessage(window(), WM_GETFONT), 0);
        // Tab order follows z-order, so the edit is put right after its placeholder; that is why
        // keep_rect_flags has no SWP_NOZORDER.
        SetWindowPos(edit, place, 0, 0, 0, 0, keep_rect_flags);
        return edit;
    }

    static constexpr unsigned keep_rect_flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

    void make_test_area(std::uint32_t flags, const DavEditStyleBlock& style)
    {
        std::string values;
        // The result can be ignored: read() sets `values` only for a complete table, so a gap
        // leaves it empty.
        table_.read(values);
        const KveEditInit init{.mask = text_of(id_mask),
            .type = type().edit_type,
            .spin_range = style.spin_range,
            .spin_increment = style.limit,
            .code_table = values,
            .auto_skip = (flags & dav_mask::auto_skip) != 0,
            .spin = (flags & dav_mask::spin) != 0,
            .closed_list = (flags & dav_mask::read_only) != 0,
            .use_code_table = (flags & dav_mask::code_table) != 0};
        make_masked_edit(id_test_place, id_test, init);
    }

    void make_increment_field(int increment)
    {
        const KveEditInit init{
            .mask = "####0", .type = KveType::number, .spin_range = "1~5000", .spin_increment = 1, .spin = true};
        const HWND field = make_masked_edit(id_increment_place, id_increment, init);
        // An increment of 0 is shown as 1.
        KVE_FMTSETDATA(field, static_cast<double>(increment == 0 ? 1 : increment));
    }

    void fill_ready_masks()
    {
        SendDlgItemMessage(window(), id_masks, LB_RESETCONTENT);
        for (const std::string_view mask : type().masks)
            SendDlgItemMessage(window(), id_masks, LB_ADDSTRING, 0, to_lparam(std::string(mask).c_str()));
    }

    // Without the spin control the dialog ends at the separator, hiding the spin settings.
    void lay_out()
    {
        const RECT frame = GetWindowRect(window());
        // Both tops are screen coordinates: a frame at 100 and a separator at 340 give a height of
        // 240.
        const int height = spin_on_ ? full_height_ : GetWindowRect(item(id_separator)).top - frame.top;
        SetWindowPos(window(), {}, 0, 0, frame.width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const int id : {id_min, id_max, id_increment})
            enable(id, spin_on_ && !is_string() && !checked(id_use_code_table));
        // Covers a string type that was just chosen or whose box was just cleared: the table comes
        // back on, with a blank row if it has none.
        if (spin_on_ && is_string() && !checked(id_use_code_table)) {
            set_checked(id_use_code_table, true);
            if (table_.row_count() == 0)
                table_.add();
        }
        for (const int id : {id_use_code_table, id_read_only})
            enable(id, spin_on_);
        table_.enable(spin_on_);
        // Comes last because it reads the boxes and the table settled above.
        apply_spin();
    }

    void apply_spin()
    {
        std::string range = text_of(id_min);
        // With 1 and 10 the range is "1~10", with 1 alone it is "1", and with 10 as the maximum
        // alone it is "~10".
        if (!text_of(id_max).empty())
            range += "~" + text_of(id_max);
        std::string values;
        // Reading has side effects: it accepts text being typed, and it makes a later row without
        // a display value current. An incomplete table reaches the test edit as no values.
        table_.read(values);
        KVE_SETSPIN(item(id_test), increment(), range, values,
            {.closed_list = checked(id_read_only), .use_code_table = checked(id_use_code_table)});
    }

    int increment() const { return static_cast<int>(leading_integer(GetWindowText(item(id_increment)))); }

    void on_control(int id, int code) override
    {
        // Filling the fields in load() raises the same notifications as typing, at a time when the
        // test edit may still be the old one.
        if (loading())
            return;
        switch (id) {
        case id_mask:
            if (code == EN_CHANGE)
                KVE_FMTSETMASK(item(id_test), text_of(id_mask), type().edit_type);
            return;
        case id_masks:
            if (code == LBN_SELCHANGE)
                insert_ready_mask();
            return;
        case id_type:
            if (code == CBN_SELCHANGE)
                change_type();
            return;
        case id_spin:
            return turn_spin(checked(id_spin));
        case id_use_code_table:
            return use_code_table(checked(id_use_code_table));
        case id_min:
        case id_max:
        case id_increment:
            if (code == EN_CHANGE)
                apply_spin();
            return;
        case id_read_only:
            return apply_spin();
        case id_add:
            table_.add();
            return apply_spin();
        case id_insert:
            table_.insert();
            return apply_spin();
        case id_delete:
            table_.remove();
            return apply_spin();
        case id_code_table:
            return on_table(code);
        }
    }

    void insert_ready_mask()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_masks, LB_GETCURSEL);
        if (index == LB_ERR)
            return;
        const std::string text = ready_mask_text(list_text(item(id_masks), static_cast<int>(index)));
        // Clears the choice so that the same mask can be picked again. LB_SETCURSEL itself sends
        // no LBN_SELCHANGE, so this does not lead back here.
        SendDlgItemMessage(window(), id_masks, LB_SETCURSEL, static_cast<WPARAM>(-1));
        const HWND mask = item(id_mask);
        // Taken before the insertion, which moves the selection; the offsets of the part to
        // overtype count from here.
        const auto start = static_cast<int>(LOWORD(SendMessage(mask, EM_GETSEL)));
        edit_replace_selection(mask, text);
        const auto [from, to] = part_to_overtype(text);
        SetFocus(mask);
        // With the caret at 4, inserting "###,###.00" selects 4 to 7, so that typing replaces the
        // first group.
        edit_select(mask, start + static_cast<int>(from), start + static_cast<int>(to));
        KVE_FMTSETMASK(item(id_test), text_of(id_mask), type().edit_type);
    }

    void change_type()
    {
        const LRESULT index = SendDlgItemMessage(window(), id_type, CB_GETCURSEL);
        if (index < 0 || index >= std::ssize(mask_types()))
            return;
        // Set before the steps below, since type() goes by it.
        data_type_ = mask_types()[static_cast<std::size_t>(index)].type;
        request_.block->data_type = data_type_;
        set_text(id_mask, type().default_mask);
        KVE_FMTSETMASK(item(id_test), type().default_mask, type().edit_type);
        fill_ready_masks();
        set_text(id_min, type().edit_type == KveType::number ? "0" : "");
        set_text(id_max, "");
        // Without any rows the new type starts with a range instead; for a string, lay_out() ticks
        // the box again and adds a row.
        if (spin_on_ && checked(id_use_code_table) && table_.row_count() == 0)
            set_checked(id_use_code_table, false);
        enable(id_increment, !is_string());
        KVE_FMTSETDATA(item(id_test));
        lay_out();
    }

    void turn_spin(bool on)
    {
        if (on) {
            KVE_CREATESPIN(item(id_test));
            set_text(id_min, type().edit_type == KveType::number ? "0" : "");
        } else {
            KVE_DESTROYSPIN(item(id_test));
            // The rows are discarded, so turning the spin control on again does not bring them
            // back.
            table_.clear();
        }
        spin_on_ = on;
        lay_out();
    }

    void use_code_table(bool on)
    {
        if (on) {
            // Turning the table on starts with exactly one blank row, whatever was there.
            table_.clear();
            table_.add();
        } else {
            // For a string type this does not last: lay_out() ticks the box again and adds a blank
            // row.
            table_.clear();
        }
        enable(id_increment, !on && !is_string());
        KVE_FMTSETDATA(item(id_test));
        lay_out();
    }

    void on_table(int code)
    {
        switch (table_.notice(code)) {
        case CodeTableEditor::Notice::tab_out:
            apply_spin();
            return focus_dialog_item(window(), IDOK);
        case CodeTableEditor::Notice::back_tab_out:
            return focus_dialog_item(window(), id_spin);
        case CodeTableEditor::Notice::enter:
            // Posted, not sent, so that the table's notification has returned before OK can close
            // the dialog.
            PostMessage(window(), WM_COMMAND, IDOK, 0);
            return;
        case CodeTableEditor::Notice::lost_focus:
            return apply_spin();
        case CodeTableEditor::Notice::add:
        case CodeTableEditor::Notice::changed:
            // The test edit is left alone while cells change; the lost_focus case brings the
            // entries to it.
            return setting_changed();
        default:
            return;
        }
    }

    // One side of the range, as the edit's type reads it; nothing when it is invalid.
    std::optional<KveValue> bound(int id) const
    {
        const std::string text = text_of(id);
        if (type().edit_type == KveType::number) {
            if (!is_signed_digits(text))
                return std::nullopt;
            return KveValue(static_cast<double>(leading_integer(text)));
        }
        // Types other than number are read by the test edit, so it must already have the type in
        // question.
        if (const std::optional<ShrDateTime> value = KVE_SPINDATERANGE(item(id_test), text))
            return KveValue(*value);
        return std::nullopt;
    }

    bool range_is_valid() const
    {
        std::optional<KveValue> least, most;
        // An empty side is skipped and leaves the range open there. Its optional stays empty, so
        // the two sides are compared only when both are given.
        for (const auto& [id, value] : {std::pair{id_min, &least}, std::pair{id_max, &most}}) {
            if (text_of(id).empty())
                continue;
            *value = bound(id);
            if (!*value)
                return refuse(dav_text::spin_range_invalid, id), false;
        }
        if (least && most && KVE_SPINRANGECOMPARE(item(id_test), *least, *most))
            return refuse(dav_text::spin_range_invalid, id_min), false;
        return true;
    }

    bool increment_is_valid() const
    {
        // An empty field is accepted, and verify() then keeps the increment that the block had.
        if (!GetWindowText(item(id_increment)).empty() && increment() < 0)
            return refuse(dav_text::spin_increment_invalid, id_increment), false;
        return true;
    }

    bool verify(DavEditStyleBlock& style) override
    {
        if (request_.control_mode && name_editable_) {
            style.style_name = text_of(id_name_edit);
            if (name_check_ && !name_check_(style.style_name)) {
                focus_dialog_item(window(), id_name_edit);
                return false;
            }
        }
        if (!range_is_valid())
            return false;
        if (catalog_mode() && !increment_is_valid())
            return false;
        const std::string mask = text_of(id_mask);
        // The test edit decides whether the mask fits the type; an empty mask is let through
        // without asking.
        if (!mask.empty() && !KVE_FMTSETMASK(item(id_test), mask, type().edit_type))
            return refuse(dav_text::mask_invalid, id_mask), false;

        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::EditMask);
        flags |= checked(id_auto_skip) ? dav_mask::auto_skip : 0;
        flags |= checked(id_required) ? dav_mask::required : 0;
        std::string values;
        // With the spin control off the block keeps the range and the increment it had.
        std::string range = style.spin_range;
        int spin_increment = style.limit;
        if (checked(id_spin)) {
            flags |= dav_mask::spin;
            // Here the tilde is always written: 1 without a maximum is stored as "1~", which
            // load() splits into 1 and an empty maximum.
            range = text_of(id_min) + "~" + text_of(id_max);
            // The check above covers catalog mode only; this one covers the other modes, where the
            // increment matters only with the spin control on.
            if (!increment_is_valid())
                return false;
            if (!GetWindowText(item(id_increment)).empty())
                spin_increment = increment();
            if (checked(id_use_code_table)) {
                // An empty table and a gap are treated alike. OK goes on with no values but still
                // sets the code-table flag; Cancel, the default button, returns to the table.
                if (table_.read(values) != CodeTableEditor::Walk::complete) {
                    values.clear();
                    if (MessageBox(window(), dav_text::spin_without_values, caption(),
                            MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION)
                        != IDOK) {
                        SetFocus(table_.window());
                        return false;
                    }
                }
                flags |= dav_mask::code_table | (checked(id_read_only) ? dav_mask::read_only : 0);
            } else {
                table_.clear();
            }
        }
        // The block is written only after the last check, so a refusal leaves it as it was, except
        // for the style name.
        style.flags = flags;
        style.focus_rectangle = checked(id_focus_rectangle);
        style.values = values;
        style.spin_range = range;
        style.limit = spin_increment;
        const std::string accelerator = text_of(id_accelerator);
        style.accelerator = accelerator.empty() ? '\0' : accelerator.front();
        style.format = mask;
        style.data_type = data_type_;
        return true;
    }

    CodeTableEditor table_;
    DavNameCheck name_check_;
    bool name_editable_ = false;
    // Keeps Decimal as loaded, although type() treats it as number; a choice in the Type list
    // replaces it.
    DavMaskType data_type_ = DavMaskType::String;
    bool spin_on_ = false;
    int full_height_ = 0;
};

} // namespace

int PDXCOLEDITMASKDIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<EditMaskStyle>(parent, request);
}

// The request comes back with control_mode set and catalog_mode cleared. When the caller gives no
// block, a local one is lent and its edits are lost on return, so only the result code is left.
int PDOCOLEDITMASKDIALOG(HWND parent, DavEditStyleRequest& request, DavNameCheck name_check, bool name_editable)
{
    request.control_mode = true;
    request.catalog_mode = false;
    DavEditStyleBlock block;
    if (!request.block)
        request.block = &block;
    EditMaskStyle dialog(request, std::move(name_check), name_editable);
    const int result = dav_run_style_dialog(dialog, dialog.layout(), parent);
    // The local block ends with this function, so the request must not keep a pointer to it.
    if (request.block == &block)
        request.block = nullptr;
    return result;
}

} // namespace kv
