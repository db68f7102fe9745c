// What the six edit-style dialogs share: the name of the style, chosen from the catalog in painter mode and
// typed in catalog mode; the choosing and dropping of a named style; OK, Cancel and Help; and the storing of
// a style in the catalog. Each dialog adds its controls and what they mean.
#pragma once

#include "painters/shared/dialogs/painter_dialog.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kv {

class CodeTableEditor;

// A check box of a dialog and the bit of the style's flags it stands for.
struct EditStyleOption {
    int id;
    std::uint32_t bit;
};

struct EditStyleDialogSpec {
    DbiEditStyleKind catalog_kind;
    int name_combo;
    int name_edit;
    std::string_view help_keyword;
    int help_button;
    std::string_view name_label = "Na&me:";
    // The DropDownGridform and (in catalog mode) Edit Mask dialogs title their boxes with their own caption.
    bool own_caption = false;
};

class EditStyleDialog : public PainterDialog {
public:
    EditStyleDialog(DavEditStyleRequest& request, EditStyleDialogSpec spec)
        : request_(request)
        , spec_(spec)
    {
    }

    // The name box in both its forms, for a dialog's layout.
    DialogItem name_row() const;

protected:
    // Sets the controls from a style, without counting as a change of setting.
    virtual void load(const DavEditStyleBlock& style) = 0;
    // The dialog's own checks, in the order its users meet them; on success `style` holds the new style.
    virtual bool verify(DavEditStyleBlock& style) = 0;
    // The control notifications that are the dialog's own.
    virtual void on_control(int id, int code) = 0;
    // Which named styles of the catalog the name box offers.
    virtual bool offers(const DbiAttrEntry& first_row) const;
    // The ids of code tables, whose notifications the dialog tells apart itself.
    virtual bool is_code_table(int /*id*/) const { return false; }
    // CheckBox: the name is checked after the values.
    virtual bool checks_name_last() const { return false; }

    void on_init() override;
    void on_command(int id, int code) override;
    bool on_ok() override;

    // Any change of a setting makes a chosen named style an unnamed one.
    void setting_changed();
    void load_quietly(const DavEditStyleBlock& style);
    bool loading() const { return loading_; }

    void refuse(std::string_view text, int focus_control, unsigned icon = MB_ICONSTOP) const;
    std::string caption() const;
    bool catalog_mode() const { return request_.catalog_mode; }
    DbiSession* session() const { return request_.session; }
    // The catalog's named styles, or none when it cannot be read.
    const DbiAttrHash* catalog() const;
    void list_named_styles();
    // Checks each box whose bit is set in `flags`.
    void show_options(std::span<const EditStyleOption> boxes, std::uint32_t flags) const;
    // The bits of the boxes that are checked.
    std::uint32_t checked_options(std::span<const EditStyleOption> boxes) const;
    // A code table's notification: Tab leaves for OK, Enter presses OK, an edit is a change of setting.
    void on_table_notice(CodeTableEditor& table, int code);

    DavEditStyleRequest& request_;
    // The block that the dialog starts from: the caller's in painter mode, an empty one with the style's
    // name in catalog mode.
    DavEditStyleBlock start_;

private:
    void choose_named_style();
    bool check_name() const;
    bool store_in_catalog(const DavEditStyleBlock& style);

    EditStyleDialogSpec spec_;
    bool loading_ = false;
};

// Runs a dialog on a request as every entry does: under the hourglass, with the control kit's look.
int dav_run_style_dialog(EditStyleDialog& dialog, const DialogTemplate& layout, HWND parent);

// An entry: in catalog mode, or without a block, the dialog works on a block of its own that starts with
// the request's style name.
template <typename Dialog>
int dav_run_style_entry(HWND parent, DavEditStyleRequest& request)
{
    DavEditStyleBlock block{.style_name = request.style_name.substr(0, dav_style_name_limit)};
    DavEditStyleBlock* const caller_block = request.block;
    if (request.catalog_mode || !request.block)
        request.block = &block;
    Dialog dialog(request);
    const int result = dav_run_style_dialog(dialog, dialog.layout(), parent);
    request.block = caller_block;
    return result;
}

// A whole number in the range, or nothing.
std::optional<int> dav_number_in(std::string_view text, int least, int most);

} // namespace kv
