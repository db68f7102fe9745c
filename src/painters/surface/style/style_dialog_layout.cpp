// A kind's dialog is made from its table row: the named fields in a grid of labels and boxes, the
// check boxes in two columns under "Options", then the buttons. Only the row decides what is there.
#include "painters/surface/style/style_dialog_parts.h"

#include "painters/surface/style/style_dialogs.h"

namespace kv::style_dialog {
namespace {

// Both forms use id_border, so a dialog must hold only one of them. fill_border and read_border
// speak to a combo box and suit only the list form.
DialogItem border_field(const KindDialog& kind)
{
    using namespace dlg;
    if (kind.border == BorderChoice::check_box)
        return check(id_border, "B&order");
    return drop_list(id_border).width(14);
}

} // namespace

DialogTemplate layout_of(const KindDialog& kind, bool external)
{
    using namespace dlg;
    const std::uint32_t f = kind.features;
    std::vector<Items> fields;
    fields.push_back({label("&Name:"), edit(id_name).width(30)});
    // At most one field may use id_text: the title, the text or, further down, a Picture's file
    // name. The Picture's row therefore has no with_text. An external object gets the text field
    // whatever its features say.
    if (f & with_gridform)
        fields.push_back({label("T&itle:"), edit(id_text).width(30)});
    else if (f & with_text || external)
        fields.push_back({label("&Text:"), edit(id_text).width(30)});
    if (f & with_picture)
        fields.push_back({label("F&ile Name:"), row({edit(id_text).width(30), button(id_change, "Chan&ge...")})});
    // The enabled file's button uses id_change, as do those of the Picture, the external object
    // and the Gridform. No row combines these features, so the id stays unique in a dialog.
    if (f & with_button_pictures) {
        fields.push_back(
            {label("Ena&bled File:"), row({edit(id_enabled_file).width(24), button(id_change, "Chan&ge...")})});
        fields.push_back({label("D&isabled File:"),
            row({edit(id_disabled_file).width(24), button(id_change_disabled, "Ch&ange...")})});
    }
    if (external) {
        fields.push_back({label("DLL Na&me:"), row({edit(id_library).width(24), button(id_change, "Chan&ge...")})});
        fields.push_back({label("&Class Name:"), edit(id_class_name).width(24)});
        fields.push_back({label("St&yle:"), edit(id_style).width(12)});
    }
    // A border shown as a check box is left out here and joins the Options below.
    if (kind.border != BorderChoice::none && kind.border != BorderChoice::check_box)
        fields.push_back({label("Bo&rder:"), border_field(kind)});
    // With a vertical alignment the label also changes its access key, as "Chan&ge..." already
    // takes G in the PictureButton's dialog.
    if (f & with_align)
        fields.push_back(
            {label(f & with_vertical ? "Hori&zontal Alignment:" : "Ali&gnment:"), drop_list(id_alignment).width(14)});
    if (f & with_vertical)
        fields.push_back({label("Ve&rtical Alignment:"), drop_list(id_vertical).width(14)});
    if (f & with_case)
        fields.push_back({label("Ca&se:"), drop_list(id_case).width(14)});
    if (f & with_limit)
        fields.push_back({label("Li&mit:"), edit(id_limit).width(8)});
    if (f & with_accelerator)
        fields.push_back({label("Accelerat&or:"), edit(id_accelerator).width(3)});
    if (f & with_tab_stops)
        fields.push_back({label("Tab Sto&ps:"), edit(id_tab_stops).width(24)});
    if (f & with_thickness)
        fields.push_back({label("Line &Thickness:"), edit(id_thickness).width(6)});
    if (f & with_corners) {
        fields.push_back({label("Corner H&eight:"), edit(id_corner_height).width(6)});
        fields.push_back({label("Corner &Width:"), edit(id_corner_width).width(6)});
    }
    if (f & with_positions) {
        fields.push_back({label("&Min Position:"), edit(id_minimum).width(8)});
        fields.push_back({label("Ma&x Position:"), edit(id_maximum).width(8)});
        fields.push_back({label("&Position:"), edit(id_position).width(8)});
    }

    // Visible is added for every kind, so the Options group is never empty.
    Items boxes{check(id_visible, "&Visible")};
    if (f & with_enabled)
        boxes.push_back(check(id_enabled, "&Enabled"));
    if (kind.border == BorderChoice::check_box)
        boxes.push_back(border_field(kind));
    for (const BitBox& box : kind.boxes)
        boxes.push_back(check(box.id, std::string(box.text)));
    Items left, right;
    // The left column takes the extra box when the count is odd. The Gridform has 2 + 9 = 11
    // boxes, so (11 + 1) / 2 = 6 go left and 5 go right; a Line has one, on the left.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        (i < (boxes.size() + 1) / 2 ? left : right).push_back(boxes[i]);

    Items content{grid(fields), group("Options", row({column(left), column(right)}))};
    // ES_WANTRETURN lets Enter start a new line in the box; without it Enter would press the
    // default button. Each line becomes one item in items_of.
    if (f & with_items)
        content.push_back(captioned("&Items:", text_area(id_items).width(30).lines(4).with(ES_WANTRETURN)));

    Items buttons{ok(), cancel()};
    // An external object's "&Class Name:" holds the c.
    if (f & with_script)
        buttons.push_back(button(kvws_end_script, external ? "Scri&pt" : "S&cript"));
    // The Gridform has no file field to hold its Change button, so it stands among the dialog's
    // buttons.
    if (f & with_gridform)
        buttons.push_back(button(id_change, "Chan&ge..."));
    buttons.push_back(button(id_help, "&Help"));
    return {std::string(kind.caption), with_buttons(column(content), buttons)};
}

} // namespace kv::style_dialog
