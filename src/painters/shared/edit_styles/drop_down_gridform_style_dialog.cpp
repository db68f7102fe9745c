// The DropDownGridform style: which Gridform object of the application's libraries drops down, which of
// its columns is shown and which is stored, and the options of the edit and of the drop-down.
#include "frame/context.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "painters/shared/edit_styles/edit_style_frame.h"
#include "painters/shared/edit_styles/edit_style_texts.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "shared/number_text.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Lets the user pick a Gridform object, its display and data columns and the edit options, and
// moves these between the controls and a DavEditStyleBlock. on_init() fills the object list from
// the libraries, load() shows a block, on_control() keeps dependent controls in step, and verify()
// writes the block back. The column lists depend on the chosen object: list_columns() rebuilds
// them, after which the columns must be selected again. update_ok() allows OK only when an object
// and both columns are chosen.
enum Control {
    id_limit = 111,
    id_auto_hscroll = 112,
    id_vscroll_bar = 113,
    id_allow_edit = 115,
    id_show_list = 116,
    id_accelerator = 117,
    id_case = 118,
    id_gridform = 119,
    id_display_column = 120,
    id_data_column = 121,
    id_width = 122,
    id_help = 123,
    id_hscroll_bar = 124,
    id_hsplit_scroll = 125,
    id_empty_is_null = 126,
    id_required = 127,
    id_name_combo = 128,
    id_name_edit = 129,
    id_show_arrow = 130,
};

// Pairs each check box with its style flag. load() and verify() both go through this table, so an
// option added here is shown and stored alike.
constexpr EditStyleOption options[] = {
    {id_allow_edit, dav_gridform::allow_edit},
    {id_auto_hscroll, dav_gridform::auto_hscroll},
    {id_required, dav_gridform::required},
    {id_empty_is_null, dav_gridform::empty_is_null},
    {id_show_list, dav_gridform::show_list},
    {id_show_arrow, dav_gridform::show_arrow},
    {id_vscroll_bar, dav_gridform::vscroll_bar},
    {id_hscroll_bar, dav_gridform::hscroll_bar},
    {id_hsplit_scroll, dav_gridform::hsplit_scroll},
};

// The values are positions in the Case list, so on_init() must add the three texts in this same
// order.
enum CaseIndex { case_any, case_lower, case_upper };

// Longest object or column name that verify() stores; a longer one is cut, not refused.
constexpr std::size_t name_limit = 40;
constexpr std::string_view generated_name_prefix = "obj_";

class DropDownGridformStyle final : public EditStyleDialog {
public:
    explicit DropDownGridformStyle(DavEditStyleRequest& request)
        : EditStyleDialog(request,
              {.catalog_kind = DbiEditStyleKind::DropDownGridform,
                  .name_combo = id_name_combo,
                  .name_edit = id_name_edit,
                  .help_keyword = dav_text::help_drop_down_gridform,
                  .help_button = id_help,
                  .own_caption = true})
    {
    }

    DialogTemplate layout() const
    {
        using namespace dlg;
        // A pattern for the three lists: id 0 is a placeholder that named() replaces in each copy.
        const DialogItem sorted_list = drop_list(0).with(CBS_SORT).lines(8).width(24);
        const DialogItem settings = column({
            name_row(),
            grid({{label("&Gridform:"), sorted_list.named(id_gridform)},
                {label("D&isplay Column:"), sorted_list.named(id_display_column)},
                {label("Da&ta Column:"), sorted_list.named(id_data_column)}}),
            group("Edit Characteristics",
                column({row({check(id_allow_edit, "Allow &Editing"), check(id_auto_hscroll, "Auto &H Scroll"),
                            check(id_required, "&Required Field")}),
                    grid({{label("&Limit:"), edit(id_limit).width(6), label("&Accelerator:"),
                        edit(id_accelerator).width(3), label("&Case:"), drop_list(id_case).width(8)}}),
                    check(id_empty_is_null, "Empty String is NULL")})),
            group("Drop Down Characteristics",
                column({row({check(id_show_list, "Al&ways Show List"), check(id_show_arrow, "Always Show A&rrow")}),
                    row({check(id_vscroll_bar, "&V Scroll Bar"), check(id_hscroll_bar, "H Scroll &Bar"),
                        check(id_hsplit_scroll, "&Split H Scroll Bar")}),
                    grid({{label("&Width of Drop Down:"), edit(id_width).width(5), label("%")}})})),
        });
        return {"DropDownGridform Edit Style", with_buttons(settings, {ok(), cancel(), button(id_help, "&Help")})};
    }

private:
    void on_init() override
    {
        start_ = *request_.block;
        SendDlgItemMessage(window(), id_limit, EM_LIMITTEXT, 5);
        SendDlgItemMessage(window(), id_accelerator, EM_LIMITTEXT, 1);
        SendDlgItemMessage(window(), id_width, EM_LIMITTEXT, 5);
        for (const std::string_view text : {dav_text::case_any, dav_text::case_lower, dav_text::case_upper})
            SendDlgItemMessage(window(), id_case, CB_ADDSTRING, 0, to_lparam(std::string(text).c_str()));
        // load() can only select what is already listed, so the lists are filled before the base
        // class initialises the dialog.
        list_gridforms();
        EditStyleDialog::on_init();
    }

    // The request's own object manager wins over the environment's. With neither the result is
    // null, libraries() is empty and no Gridform gets listed.
    const ObContext* object_manager() const
    {
        if (request_.object_manager)
            return request_.object_manager;
        return request_.environment ? request_.environment->ob_context.get() : nullptr;
    }

    std::vector<std::string> libraries() const
    {
        return object_manager() ? OB_GET_LIBLIST(*object_manager()) : std::vector<std::string>{};
    }

    // Every compiled Gridform of the libraries, without its suffix; a library that cannot be opened is
    // passed over, and names with "@" are the libraries' own.
    void list_gridforms()
    {
        for (const std::string& path : libraries()) {
            LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read);
            if (!library)
                continue;
            std::vector<LmiEntryInfo> entries;
            LMI_LIST_ENTRIES(*library, "\\.gfo$", entries);
            LMI_CLOSE_LIBRARY(library);
            for (const LmiEntryInfo& entry : entries) {
                if (entry.name.find('@') != std::string::npos)
                    continue;
                const std::string name = entry.name.substr(0, entry.name.find('.'));
                // The search from -1 covers the whole list, so an object that two libraries
                // contain is listed once.
                if (SendDlgItemMessage(window(), id_gridform, CB_FINDSTRINGEXACT, -1, to_lparam(name.c_str()))
                    == CB_ERR)
                    SendDlgItemMessage(window(), id_gridform, CB_ADDSTRING, 0, to_lparam(name.c_str()));
            }
        }
    }

    std::string chosen(int id) const
    {
        // While CBN_SELCHANGE is handled, the combo box's own text can still be the old one, so
        // the selected entry is read by its index; the text serves only when nothing is selected.
        const LRESULT index = SendDlgItemMessage(window(), id, CB_GETCURSEL);
        return index == CB_ERR ? text_of(id) : combo_text(item(id), static_cast<int>(index));
    }

    // The columns and computed fields of the chosen object, from a window of it that is never shown.
    void list_columns()
    {
        // Emptied before the early returns, so that the columns of a former object cannot remain
        // when the new one has no name or fails to load.
        for (const int id : {id_display_column, id_data_column})
            SendDlgItemMessage(window(), id, CB_RESETCONTENT);
        const std::string name = chosen(id_gridform);
        if (name.empty())
            return;
        const std::vector<std::string> paths = libraries();
        GfHandle definition = GFLOADLIBRARY(paths, name, const_cast<ObContext*>(object_manager()));
        if (!definition)
            return;
        // The window takes over the definition. An early return between here and DestroyWindow()
        // would leave it behind as a child of the dialog.
        const HWND probe = GFCREATEWINDOW("", WS_CHILD, RECT{}, window(), 0, std::move(definition));
        const std::string objects = GFDESCRIBE(probe, "gridform.objects").value_or("");
        for (const std::string_view object : split(objects, '\t')) {
            // "obj_3" and "OBJ_3" are both passed over. A name shorter than the prefix cannot
            // match, as substr() then gives just the whole name.
            if (object.empty() || ascii_iequals(object.substr(0, generated_name_prefix.size()), generated_name_prefix))
                continue;
            const std::string type = GFDESCRIBE(probe, std::string(object) + ".type").value_or("");
            if (type != "column" && type != "compute")
                continue;
            for (const int id : {id_display_column, id_data_column})
                SendDlgItemMessage(window(), id, CB_ADDSTRING, 0, to_lparam(std::string(object).c_str()));
        }
        DestroyWindow(probe);
    }

    void select(int id, const std::string& text)
    {
        // A name that is not listed gives CB_ERR, which as index -1 clears the selection instead
        // of keeping the former one.
        SendDlgItemMessage(window(), id, CB_SETCURSEL,
            static_cast<WPARAM>(SendDlgItemMessage(window(), id, CB_FINDSTRINGEXACT, -1, to_lparam(text.c_str()))));
    }

    void load(const DavEditStyleBlock& style) override
    {
        // The flags of another style kind are not read as Gridform options, so each option then
        // starts off; the other fields are still shown as they are.
        const std::uint32_t flags = dav_style_is(style.flags, DavStyleKind::DropDownGridform) ? style.flags : 0;
        show_options(options, flags);
        const int letter_case = (flags & dav_gridform::lower) ? case_lower
            : (flags & dav_gridform::upper)                   ? case_upper
                                                              : case_any;
        SendDlgItemMessage(window(), id_case, CB_SETCURSEL, letter_case);
        SetDlgItemInt(window(), id_limit, style.limit);
        set_text(id_accelerator, style.accelerator ? std::string(1, style.accelerator) : std::string());
        // A width of 0 is shown as 100 percent, the same value that verify() stores for zero or
        // less.
        SetDlgItemInt(window(), id_width, style.drop_down_width == 0 ? 100 : style.drop_down_width);
        select(id_gridform, style.drop_down_name);
        // Has to stand between the selections: it reads the chosen object, and it empties the
        // lists from which the columns are selected next.
        list_columns();
        select(id_display_column, style.display_column);
        select(id_data_column, style.data_column);
        enable_editing_options();
        update_ok();
    }

    void enable_editing_options()
    {
        const bool editable = checked(id_allow_edit);
        for (const int id : {id_limit, id_auto_hscroll, id_case})
            enable(id, editable);
    }

    void update_ok()
    {
        enable(IDOK,
            !chosen(id_gridform).empty() && !chosen(id_data_column).empty() && !chosen(id_display_column).empty());
    }

    void on_control(int id, int code) override
    {
        switch (id) {
        case id_gridform:
            // Refilling drops both column selections, so update_ok() turns OK off until columns
            // are picked for the new object.
            if (code == CBN_SELCHANGE)
                list_columns();
            return update_ok();
        case id_display_column:
        case id_data_column:
            return update_ok();
        case id_allow_edit:
            // Always Show List requires an editable field: clearing Allow Editing clears it too,
            // and ticking it in the next case ticks Allow Editing.
            if (!checked(id_allow_edit))
                set_checked(id_show_list, false);
            return enable_editing_options();
        case id_show_list:
            if (checked(id_show_list))
                set_checked(id_allow_edit, true);
            return enable_editing_options();
        }
    }

    bool verify(DavEditStyleBlock& style) override
    {
        // Five typed characters allow up to 99999, so the range is checked here; a refusal returns
        // before `style` is touched.
        const std::optional<int> limit = dav_number_in(text_of(id_limit), 0, 32767);
        if (!limit)
            return refuse(dav_text::limit_range, id_limit), false;
        std::uint32_t flags = static_cast<std::uint32_t>(DavStyleKind::DropDownGridform);
        flags |= checked_options(options);
        // With editing off neither case flag is stored, even though the disabled list still shows
        // a choice.
        if (checked(id_allow_edit)) {
            const LRESULT letter_case = SendDlgItemMessage(window(), id_case, CB_GETCURSEL);
            flags |= letter_case == case_lower ? dav_gridform::lower
                : letter_case == case_upper    ? dav_gridform::upper
                                               : 0;
        }
        const int width = static_cast<int>(leading_integer(text_of(id_width)));
        const std::string accelerator = text_of(id_accelerator);
        style.drop_down_name = chosen(id_gridform).substr(0, name_limit);
        style.data_column = chosen(id_data_column).substr(0, name_limit);
        style.display_column = chosen(id_display_column).substr(0, name_limit);
        style.flags = flags;
        style.limit = *limit;
        // This style takes its rows from the Gridform, so values left from another style are
        // removed.
        style.values.clear();
        style.drop_down_width = width <= 0 ? 100 : width;
        style.accelerator = accelerator.empty() ? '\0' : accelerator.front();
        return true;
    }
};

} // namespace

// on_init() dereferences request.block without a check, so it must be set by the time the dialog
// opens.
int PDXCOLEDITGFDIALOG(HWND parent, DavEditStyleRequest& request)
{
    return dav_run_style_entry<DropDownGridformStyle>(parent, request);
}

} // namespace kv
