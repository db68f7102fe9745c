// The items that dialogs are declared with, and the styles and least sizes that each starts from.
#include "platform/user/dialog_template.h"

#include "platform/user/system.h"

namespace kv {

namespace {

using Kind = DialogItem::Kind;

// Every control starts visible; hidden() works by taking WS_VISIBLE away again.
constexpr uint32_t shown_control = WS_CHILD | WS_VISIBLE;
constexpr int field_characters = 20;
constexpr int list_lines = 8;
constexpr int text_area_lines = 5;

// The item arrives by value, so the change falls on a copy, children included. That lets calls be
// chained without altering the item they start from.
template <typename Change>
DialogItem changed(DialogItem item, Change change)
{
    change(item);
    return item;
}

DialogItem make_control(Kind kind, std::string class_name, int id, std::string text, uint32_t style)
{
    return {kind, std::move(class_name), id, std::move(text), shown_control | style};
}

// Every input starts 20 characters wide and growing across, but only a box also grows down. For a
// combo the lines set the length of its list, not the height of the closed control.
DialogItem make_input(Kind kind, std::string class_name, int id, uint32_t style, int lines)
{
    DialogItem item = make_control(kind, std::move(class_name), id, {}, WS_TABSTOP | style);
    item.grows_down = kind == Kind::box;
    return item.width(field_characters).lines(lines).grow();
}

// An arrangement grows in the directions that one of its items does.
DialogItem arrange(Kind kind, dlg::Items items)
{
    DialogItem item{.kind = kind, .children = std::move(items)};
    for (const DialogItem& child : item.children) {
        const bool is_space = child.kind == Kind::space;
        // A space passes on its growth only across, and not from a column. A row holding one
        // therefore fills its width, but a space never makes an arrangement claim spare height.
        item.grows_across |= child.grows_across && !(is_space && kind == Kind::column);
        item.grows_down |= child.grows_down && !is_space;
    }
    return item;
}

} // namespace

DialogItem DialogItem::width(int average_characters) const
{
    return changed(*this, [&](DialogItem& item) { item.characters = average_characters; });
}

DialogItem DialogItem::lines(int count) const
{
    return changed(*this, [&](DialogItem& item) { item.line_count = count; });
}

DialogItem DialogItem::pixels(int across, int down) const
{
    return changed(*this, [&](DialogItem& item) { item.exact_size = {across, down}; });
}

DialogItem DialogItem::grow() const
{
    return changed(*this, [](DialogItem& item) { item.grows_across = true; });
}

// Stops this item in both directions; the flags of its children stay as they are.
DialogItem DialogItem::fixed() const
{
    return changed(*this, [](DialogItem& item) { item.grows_across = item.grows_down = false; });
}

// Adds to this item alone, whereas without() also reaches the children.
DialogItem DialogItem::with(uint32_t styles) const
{
    return changed(*this, [&](DialogItem& item) { item.style |= styles; });
}

// Goes down through all the children, so hiding an arrangement hides every control in it.
DialogItem DialogItem::without(uint32_t styles) const
{
    return changed(*this, [&](DialogItem& item) {
        item.style &= ~styles;
        for (DialogItem& child : item.children)
            child = child.without(styles);
    });
}

DialogItem DialogItem::named(int control_id) const
{
    return changed(*this, [&](DialogItem& item) { item.id = control_id; });
}

DialogItem dlg::label(std::string text)
{
    return make_control(Kind::label, "static", no_control_id, std::move(text), SS_LEFT);
}

// The layout measures the text with the same SS_NOPREFIX in mind, so an '&' is given its width.
DialogItem dlg::output(int id, std::string text)
{
    return make_control(Kind::label, "static", id, std::move(text), SS_LEFTNOWORDWRAP | SS_NOPREFIX).grow();
}

DialogItem dlg::paragraph(std::string text, int characters)
{
    return make_control(Kind::paragraph, "static", no_control_id, std::move(text), SS_LEFT | SS_NOPREFIX)
        .width(characters);
}

DialogItem dlg::icon(int id)
{
    // control() starts with a width in characters and with growth in both directions. The exact
    // size overrides the first and fixed() ends the second, so the picture keeps its size.
    return control(id, "static", SS_ICON).pixels(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)).fixed();
}

DialogItem dlg::button(int id, std::string text)
{
    return make_control(Kind::button, "button", id, std::move(text), WS_TABSTOP | BS_PUSHBUTTON);
}

DialogItem dlg::default_button(int id, std::string text)
{
    // BS_PUSHBUTTON is zero, so adding BS_DEFPUSHBUTTON is enough to change the button's type.
    return button(id, std::move(text)).with(BS_DEFPUSHBUTTON);
}

DialogItem dlg::ok(std::string text)
{
    return default_button(IDOK, std::move(text));
}

DialogItem dlg::cancel(std::string text)
{
    return button(IDCANCEL, std::move(text));
}

DialogItem dlg::check(int id, std::string text)
{
    return make_control(Kind::choice, "button", id, std::move(text), WS_TABSTOP | BS_AUTOCHECKBOX);
}

DialogItem dlg::radio(int id, std::string text)
{
    return make_control(Kind::choice, "button", id, std::move(text), WS_TABSTOP | BS_AUTORADIOBUTTON);
}

DialogItem dlg::edit(int id)
{
    return make_input(Kind::field, "edit", id, WS_BORDER | ES_AUTOHSCROLL, 1);
}

DialogItem dlg::text_area(int id)
{
    return make_input(Kind::box, "edit", id, WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, text_area_lines);
}

DialogItem dlg::list(int id)
{
    // Without LBS_NOINTEGRALHEIGHT the list box would shrink to a whole number of lines and no
    // longer fill its rectangle.
    return make_input(Kind::box, "listbox", id, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, list_lines);
}

DialogItem dlg::drop_list(int id)
{
    return make_input(Kind::combo, "combobox", id, WS_VSCROLL | CBS_DROPDOWNLIST, list_lines);
}

DialogItem dlg::combo(int id)
{
    return make_input(Kind::combo, "combobox", id, WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, list_lines);
}

DialogItem dlg::simple_combo(int id)
{
    // The list of a simple combo box is always open, so it is laid out as a box, whose lines count
    // towards its height, and not as a drop-down.
    return make_input(
        Kind::box, "combobox", id, WS_VSCROLL | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT, list_lines);
}

DialogItem dlg::scroll_bar(int id)
{
    // Only the height is exact; the zero leaves the width to the characters and to growth.
    return make_input(Kind::field, "scrollbar", id, 0, 1).pixels(0, GetSystemMetrics(SM_CYHSCROLL));
}

DialogItem dlg::control(int id, std::string class_name, uint32_t style)
{
    // The caller's style comes last, so it can bring back the WS_TABSTOP that is removed just
    // before.
    return make_input(Kind::box, std::move(class_name), id, 0, 1).without(WS_TABSTOP).with(style);
}

DialogItem dlg::row(Items items)
{
    return arrange(Kind::row, std::move(items));
}

DialogItem dlg::column(Items items)
{
    return arrange(Kind::column, std::move(items));
}

// Each line becomes a row first, so that the growth of its cells reaches the grid through
// arrange().
DialogItem dlg::grid(std::vector<Items> rows)
{
    Items lines;
    for (Items& cells : rows)
        lines.push_back(row(std::move(cells)));
    return arrange(Kind::grid, std::move(lines));
}

DialogItem dlg::group(std::string caption, DialogItem content)
{
    DialogItem item = make_control(Kind::group, "button", no_control_id, std::move(caption), BS_GROUPBOX).grow();
    // Must be read before the content is moved into the children.
    item.grows_down = content.grows_down;
    item.children = {std::move(content)};
    return item;
}

DialogItem dlg::overlay(Items items)
{
    return arrange(Kind::overlay, std::move(items));
}

DialogItem dlg::space()
{
    return {.kind = Kind::space, .grows_across = true, .grows_down = true};
}

DialogItem dlg::captioned(DialogItem caption, DialogItem content)
{
    return arrange(Kind::captioned, {std::move(caption), std::move(content)});
}

DialogItem dlg::captioned(std::string caption, DialogItem content)
{
    return captioned(label(std::move(caption)), std::move(content));
}

DialogItem dlg::with_buttons(DialogItem content, Items buttons)
{
    // The fixed space has no size of its own but a gap on either side, so the buttons stand 6 + 6
    // = 12 pixels from the content.
    return row({std::move(content), space().fixed(), column(std::move(buttons))});
}

// The two growing spaces split the row's spare width equally, which centres the buttons. Two of 75
// pixels need 168 with their gaps, so in a width of 300 each space gets 66.
DialogItem dlg::above_buttons(DialogItem content, Items buttons)
{
    buttons.insert(buttons.begin(), space());
    buttons.push_back(space());
    return column({std::move(content), space().fixed(), row(std::move(buttons))});
}

DialogItem dlg::with_unseen(DialogItem content, Items unseen)
{
    // Only the content goes through arrange(), so the unseen controls have no say in growth. It
    // must stay the first child, as that is the one the layout measures.
    DialogItem item = arrange(Kind::with_unseen, {std::move(content)});
    for (const DialogItem& control : unseen)
        item.children.push_back(control.hidden());
    return item;
}

} // namespace kv
