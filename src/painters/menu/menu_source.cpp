// The menu's source as the save writes it from the item tree: the forward block, one type block per
// class, and the create and destroy scripts that build and release the item objects in a run.
//
// Only live items (with a text and a name) give lines, and a walk goes below live items only. An
// inherited item repeats nothing that its ancestor already says: its blocks hold the values that
// differ and the items that the descendant adds.
#include "painters/menu/menu_painter.h"

#include <fmt/format.h>

namespace kv {
namespace {

// Builds the text that a menu is saved as: one forward text and three lists of blocks, each block
// tied to a class id. pm_build_source hands the header to a Writer, whose walks follow next to the
// siblings and first_child to the level below, with helpers that pick out the live items and,
// among those, the ones that are not inherited. While the create scripts are built,
// pm_mark_item_changes compares an inherited item with its kept ancestor values and stores the
// outcome in the item's flags, so a build also changes the tree. The key table, the shortcut
// functions and the escaping supply the values in those scripts.
constexpr std::string_view crlf = "\r\n";

// An absent text gives a pair of quotes with nothing between them, so the script line stays
// complete and sets an empty string.
std::string quoted(const PmText& value)
{
    return "\"" + (value ? pm_escape_text(*value) : std::string()) + "\"";
}

bool present(const PmText& value)
{
    return value && !value->empty();
}

// Covers one level of siblings. An item that is not live is skipped but does not end the walk, so
// live items behind it are still found.
template <typename F>
void each_live(const PmMenuItem* first, F&& visit)
{
    for (const PmMenuItem* item = first; item; item = item->next.get())
        if (item->live())
            visit(*item);
}

template <typename F>
void each_live_new(const PmMenuItem* first, F&& visit)
{
    each_live(first, [&](const PmMenuItem& item) {
        if (!item.inherited())
            visit(item);
    });
}

// Tells the callers whether an inherited item needs a block of its own although its own values are
// unchanged.
bool has_live_new(const PmMenuItem* first)
{
    bool found = false;
    each_live_new(first, [&](const PmMenuItem&) { found = true; });
    return found;
}

// Visits a parent before its children, and passes over a dead item together with all that hangs
// below it. The items are not const because inherited_item_create updates their flags during the
// walk. The visitor is handed down by reference, so the whole walk shares its state.
template <typename F>
void pre_order_live(PmMenuItem* first, F&& visit)
{
    for (PmMenuItem* item = first; item; item = item->next.get())
        if (item->live()) {
            visit(*item);
            pre_order_live(item->first_child.get(), visit);
        }
}

class Writer {
public:
    explicit Writer(PmMenuHeader& header)
        : header_(header)
    {
    }

    // The create step is the one that rewrites item flags. The type and create lists hold a block
    // for the menu and then one for each live item, in the same order; the destroy list leaves out
    // items without children, so blocks have to be matched by class id and not by position.
    PmMenuSource write()
    {
        PmMenuSource source;
        source.forward = forward();
        types(source.types);
        creates(source.creates);
        destroys(source.destroys);
        return source;
    }

private:
    // Reads the parent's name without a test. That holds because the walks reach a child through
    // live items only, and a live item has a name. An item of the bar has no parent and lies
    // within the menu itself.
    std::string parent_name(const PmMenuItem& item) const
    {
        return item.parent ? *item.parent->name : header_.entry_name;
    }

    // The menu name put before the backquote in a reference to an ancestor's item, as in
    // m_base`m_file. A menu that inherits gives its direct ancestor; otherwise the item's own
    // defining menu is used, or nothing when it has none.
    std::string qualifier(const PmMenuItem& item) const
    {
        if (header_.inherits())
            return header_.ancestor_name;
        return item.defining_menu.value_or(std::string());
    }

    // Writes the opening line alone; the callers add the members and the closing \"end type\".
    std::string menu_head() const
    {
        if (header_.inherits())
            return fmt::format("global type {} from {}\r\n", header_.entry_name, header_.ancestor_name);
        return fmt::format("global type {} from menu\r\n", header_.entry_name);
    }

    // One line per child, with the name as both type and variable: an item m_open gives \"m_open
    // m_open\". With only_new set, the children that the ancestor already declares are left out.
    static std::string members(const PmMenuItem* first, bool only_new)
    {
        std::string text;
        each_live(first, [&](const PmMenuItem& child) {
            if (!only_new || !child.inherited())
                text += fmt::format("{0} {0}\r\n", *child.name);
        });
        return text;
    }

    std::string new_type_head(const PmMenuItem& item) const
    {
        return fmt::format("type {} from menu within {}\r\n", *item.name, parent_name(item));
    }

    // A new item is written twice: first as an empty type, so that the types of its children can
    // name it in their \"within\", and after them again with its member list. The children go in
    // between because the member list names their types. An inherited item writes nothing for
    // itself, but its children are still searched for new ones.
    void declare(const PmMenuItem& item, std::string& text) const
    {
        if (!item.inherited())
            text += new_type_head(item) + "end type\r\n";
        each_live(item.first_child.get(), [&](const PmMenuItem& child) {
            if (child.first_child)
                declare(child, text);
            else if (!child.inherited())
                text += new_type_head(child) + members(child.first_child.get(), false) + "end type\r\n";
        });
        if (!item.inherited())
            text += new_type_head(item) + members(item.first_child.get(), false) + "end type\r\n";
    }

    std::string forward() const
    {
        std::string text = menu_head() + "end type\r\n";
        each_live(header_.first_item.get(), [&](const PmMenuItem& item) { declare(item, text); });
        return text;
    }

    void types(std::vector<PmSourceBlock>& blocks) const
    {
        std::string menu = menu_head() + members(header_.first_item.get(), true) + "end type\r\n"
            + fmt::format("global {0} {0}\r\n", header_.entry_name);
        // The menu's own block comes first, under the menu's class. It ends with the global
        // variable that has the type's name, for example \"global m_main m_main\".
        blocks.push_back({header_.menu_class, std::move(menu)});
        pre_order_live(header_.first_item.get(), [&](PmMenuItem& item) {
            std::string text;
            if (!item.inherited()) {
                text = crlf;
                text += new_type_head(item) + members(item.first_child.get(), true) + "end type\r\n";
            } else if (has_live_new(item.first_child.get())) {
                // An inherited item gets a type block when it gains children; the block continues
                // the ancestor's type and lists the added children alone.
                text = fmt::format(
                           "\r\ntype {0} from {1}`{0} within {2}\r\n", *item.name, qualifier(item), parent_name(item))
                    + members(item.first_child.get(), true) + "end type\r\n";
            }
            // An inherited item that adds nothing still gets a block, with empty text, so its
            // class is present in the list.
            blocks.push_back({item.class_id, std::move(text)});
        });
    }

    // The lines that create the new children of an item, or of the menu, and put them in its list.
    static std::string create_children(const PmMenuItem* first, bool appending)
    {
        std::string text;
        // The names are collected because the list lines can follow only after all the create
        // lines: the list refers to objects that must exist by then.
        std::vector<std::string> names;
        each_live_new(first, [&](const PmMenuItem& child) {
            text += fmt::format("this.{0}=create {0}\r\n", *child.name);
            names.push_back(*child.name);
        });
        // Without new children no list line is written, which leaves the item list as it is.
        if (names.empty())
            return text;
        // An ancestor's create script has already filled the list, so each new child goes behind
        // its last entry. The single assignment further down would replace the inherited entries.
        if (appending) {
            for (const std::string& name : names)
                text += fmt::format("this.Item[UpperBound(this.item)+1]={}\r\n", name);
            return text;
        }
        text += "this.Item[]={";
        // For m_file and m_edit this gives \"this.Item[]={this.m_file, &\" and, on the next line,
        // \"this.m_edit}\". The & carries the statement over the line end; the last name gets the
        // closing brace instead.
        for (std::size_t i = 0; i < names.size(); ++i)
            text += "this." + names[i] + (i + 1 < names.size() ? ", &\r\n" : "}\r\n");
        return text;
    }

    static std::string text_line(const PmMenuItem& item)
    {
        std::string value = item.text ? pm_escape_text(*item.text) : std::string();
        // The ~t is added after the escaping, as its tilde would otherwise be doubled and no
        // longer stand for a tab. The text Save with Ctrl+S becomes this.Text=\"Save~tCtrl+S\".
        if (item.shortcut_key_index > 0 && item.shortcut_key_name)
            value += "~t" + pm_shortcut_display(item);
        return "this.Text=\"" + value + "\"\r\n";
    }

    static std::string boolean(bool value) { return value ? "true" : "false"; }

    // Writes the text in any case and other attributes when they depart from what the script
    // leaves unsaid: visible, enabled, unchecked, empty strings and zero order or space. An item
    // with nothing but a text has one attribute line.
    static std::string new_item_create(const PmMenuItem& item)
    {
        std::string text = fmt::format("on {}.create\r\n", *item.name) + text_line(item);
        const auto string_line = [&](std::string_view field, const PmText& value) {
            if (present(value))
                text += fmt::format("this.{}={}\r\n", field, quoted(value));
        };
        string_line("Microhelp", item.microhelp);
        string_line("Tag", item.tag);
        string_line("ToolBarItemDownName", item.toolbar_item_down_name);
        string_line("ToolBarItemName", item.toolbar_item_name);
        string_line("ToolBarItemText", item.toolbar_item_text);
        if (!item.visible)
            text += "this.Visible=false\r\n";
        if (item.toolbar_item_down)
            text += "this.ToolBarItemDown=true\r\n";
        if (!item.toolbar_item_visible)
            text += "this.ToolBarItemVisible=false\r\n";
        if (item.toolbar_item_order > 0)
            text += fmt::format("this.ToolBarItemOrder={}\r\n", item.toolbar_item_order);
        if (item.toolbar_item_space > 0)
            text += fmt::format("this.ToolBarItemSpace={}\r\n", item.toolbar_item_space);
        if (item.menu_state & pm_state_disabled)
            text += "this.Enabled=false\r\n";
        if (item.menu_state & pm_state_checked)
            text += "this.Checked=true\r\n";
        if (item.shortcut_key_index > 0)
            text += fmt::format("this.Shortcut={}\r\n", pm_shortcut_value(item));
        text += create_children(item.first_child.get(), false);
        return text + "end on\r\n";
    }

    std::string inherited_item_create(PmMenuItem& item) const
    {
        // The flags are brought up to date here, before the tests below read them; flags from
        // before the latest edit would drop changed values from the script.
        pm_mark_item_changes(item);
        const bool adds = has_live_new(item.first_child.get());
        // Nothing changed and nothing added: the empty result makes creates store an empty block,
        // and the ancestor's script alone sets up the item.
        if ((item.flags & ~pm_inherited) == 0 && !adds)
            return {};
        const auto changed = [&](std::uint16_t bit) { return (item.flags & bit) != 0; };
        // The ancestor's create runs first, so the lines that follow override its values.
        std::string text = fmt::format("on {0}.create\r\ncall {1}`{0}::create\r\n", *item.name, qualifier(item));
        // The display text contains the shortcut, so a change of either one needs the whole line
        // again.
        if (changed(pm_changed_text) || changed(pm_changed_shortcut))
            text += text_line(item);
        // Unlike in a new item, an empty value is written too: a tag that the ancestor sets and
        // this menu clears has to be set to \"\" explicitly.
        const auto string_line = [&](std::uint16_t bit, std::string_view field, const PmText& value) {
            if (changed(bit))
                text += fmt::format("this.{}={}\r\n", field, quoted(value));
        };
        string_line(pm_changed_microhelp, "Microhelp", item.microhelp);
        string_line(pm_changed_tag, "Tag", item.tag);
        string_line(pm_changed_toolbar_name, "ToolBarItemName", item.toolbar_item_name);
        string_line(pm_changed_toolbar_down_name, "ToolBarItemDownName", item.toolbar_item_down_name);
        string_line(pm_changed_toolbar_text, "ToolBarItemText", item.toolbar_item_text);
        if (changed(pm_changed_visible))
            text += "this.Visible=" + boolean(item.visible) + crlf.data();
        if (changed(pm_changed_enabled))
            text += "this.Enabled=" + boolean(!(item.menu_state & pm_state_disabled)) + crlf.data();
        if (changed(pm_changed_checked))
            text += "this.Checked=" + boolean(item.menu_state & pm_state_checked) + crlf.data();
        if (changed(pm_changed_toolbar_order))
            text += fmt::format("this.ToolBarItemOrder={}\r\n", item.toolbar_item_order);
        if (changed(pm_changed_toolbar_down))
            text += "this.ToolBarItemDown=" + boolean(item.toolbar_item_down) + crlf.data();
        if (changed(pm_changed_toolbar_visible))
            text += "this.ToolBarItemVisible=" + boolean(item.toolbar_item_visible) + crlf.data();
        if (changed(pm_changed_toolbar_space))
            text += fmt::format("this.ToolBarItemSpace={}\r\n", item.toolbar_item_space);
        // A removed shortcut is written as 0, which overrides the one that the ancestor's script
        // has set.
        if (changed(pm_changed_shortcut))
            text += fmt::format("this.Shortcut={}\r\n", item.shortcut_key_index > 0 ? pm_shortcut_value(item) : 0);
        text += create_children(item.first_child.get(), true);
        return text + "end on\r\n";
    }

    void creates(std::vector<PmSourceBlock>& blocks) const
    {
        // The global variable is pointed at the new object before the ancestor's create and the
        // children's create lines run.
        std::string menu = fmt::format("on {0}.create\r\n{0}=this\r\n", header_.entry_name);
        if (header_.inherits())
            menu += fmt::format("call {}::create\r\n", header_.ancestor_name);
        menu += create_children(header_.first_item.get(), header_.inherits());
        blocks.push_back({header_.menu_class, menu + "end on\r\n"});
        pre_order_live(header_.first_item.get(), [&](PmMenuItem& item) {
            blocks.push_back({item.class_id, item.inherited() ? inherited_item_create(item) : new_item_create(item)});
        });
    }

    void destroys(std::vector<PmSourceBlock>& blocks) const
    {
        std::string menu = fmt::format("on {}.destroy\r\n", header_.entry_name);
        if (header_.inherits())
            menu += fmt::format("call {}::destroy\r\n", header_.ancestor_name);
        each_live_new(header_.first_item.get(),
            [&](const PmMenuItem& item) { menu += fmt::format("destroy(this.{})\r\n", *item.name); });
        blocks.push_back({header_.menu_class, menu + "end on\r\n"});
        pre_order_live(header_.first_item.get(), [&](PmMenuItem& item) {
            // No children means nothing to destroy, so such an item has no block at all. The test
            // counts dead children as well, so a new item that has just those gets a script
            // without destroy lines.
            if (!item.first_child)
                return;
            std::string lines;
            const auto destroy = [&](const PmMenuItem& child) {
                lines += fmt::format("destroy(this.{})\r\n", *child.name);
            };
            // For an inherited item the lines cover the added children alone; if there are none,
            // the block is stored with empty text.
            if (item.inherited())
                each_live_new(item.first_child.get(), destroy);
            else
                each_live(item.first_child.get(), destroy);
            std::string text;
            if (!item.inherited() || !lines.empty())
                text = fmt::format("on {}.destroy\r\n", *item.name) + lines + "end on\r\n";
            blocks.push_back({item.class_id, std::move(text)});
        });
    }

    // Held by reference and not owned; the header has to outlive the writer.
    PmMenuHeader& header_;
};

// Absent and empty count as different: an ancestor without a tag and an item with the tag \"\"
// give a change.
bool differs(const PmText& current, const PmText& ancestor)
{
    return current.has_value() != ancestor.has_value() || (current && *current != *ancestor);
}

// The key code of the item: from the table for a listed key, else the code it was loaded with.
std::uint8_t key_code(std::int16_t index, std::uint8_t loaded)
{
    // An index equal to pm_key_count is what pm_key_index_of gives for a key outside the table;
    // the code loaded with the item is then all that identifies the key.
    if (index > 0 && index < pm_key_count)
        return pm_shortcut_keys()[static_cast<std::size_t>(index)].vkey;
    return index > 0 ? loaded : 0;
}

} // namespace

const std::array<PmShortcutKey, pm_key_count>& pm_shortcut_keys()
{
    // Built at the first call and shared from then on. Index 0 is no key, 1 to 12 are the function
    // keys, 13 and 14 Del and Ins, 15 to 40 the letters. F5 has index 5 and code 0x74; S has index
    // 33 and code 0x53. An index held in an item refers to this order, so moving an entry changes
    // the meaning of such indexes.
    static const std::array<PmShortcutKey, pm_key_count> keys = [] {
        static constexpr std::string_view functions[] = {
            "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::array<PmShortcutKey, pm_key_count> table{};
        table[0] = {"(None)", 0};
        for (int i = 0; i < 12; ++i)
            table[static_cast<std::size_t>(1 + i)] = {functions[i], static_cast<std::uint8_t>(0x70 + i)};
        table[13] = {"Del", 0x2E};
        table[14] = {"Ins", 0x2D};
        for (int i = 0; i < 26; ++i)
            table[static_cast<std::size_t>(15 + i)] = {
                letters.substr(static_cast<std::size_t>(i), 1), static_cast<std::uint8_t>(0x41 + i)};
        return table;
    }();
    return keys;
}

int pm_key_index_of(std::uint8_t vkey)
{
    const auto& keys = pm_shortcut_keys();
    // Starts behind \"(None)\", so code 0 does not match that entry. An unlisted key gives
    // pm_key_count, one past the last index.
    for (int i = 1; i < pm_key_count; ++i)
        if (keys[static_cast<std::size_t>(i)].vkey == vkey)
            return i;
    return pm_key_count;
}

std::string pm_escape_text(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() * 2);
    for (const char c : text) {
        // A tilde goes before each quote and each tilde, so say \"hi\" becomes say ~\"hi~\". Other
        // characters, line breaks included, pass unchanged.
        if (c == '"' || c == '~')
            escaped += '~';
        escaped += c;
    }
    return escaped;
}

// The key code fills the low byte and the modifiers are added above it: Ctrl+S is 83 + 256 = 339,
// and Ctrl+Shift+F5 is 116 + 256 + 1024 = 1396. Without a key the modifiers are ignored and the
// result is 0.
int pm_shortcut_value(const PmItemValues& values)
{
    if (values.shortcut_key_index <= 0)
        return 0;
    return key_code(values.shortcut_key_index, values.shortcut_vkey) + (values.shortcut_ctrl ? 256 : 0)
        + (values.shortcut_alt ? 512 : 0) + (values.shortcut_shift ? 1024 : 0);
}

std::string pm_shortcut_display(const PmItemValues& values)
{
    if (values.shortcut_key_index <= 0 || !values.shortcut_key_name)
        return {};
    std::string text;
    if (values.shortcut_ctrl)
        text += "Ctrl+";
    if (values.shortcut_shift)
        text += "Shift+";
    if (values.shortcut_alt)
        text += "Alt+";
    return text + *values.shortcut_key_name;
}

// Rebuilds the flags from nothing but the inherited bit, so a value set back to the ancestor's
// loses its mark. An item that is not inherited keeps its flags untouched.
void pm_mark_item_changes(PmMenuItem& item)
{
    if (!item.inherited())
        return;
    const PmItemValues& a = item.ancestor;
    std::uint16_t flags = pm_inherited;
    const auto mark = [&](bool changed, std::uint16_t bit) {
        if (changed)
            flags |= bit;
    };
    mark(item.visible != a.visible, pm_changed_visible);
    // The state bits are compared one at a time, so a change of the check mark does not also mark
    // the item as enabled or disabled.
    mark((item.menu_state & pm_state_disabled) != (a.menu_state & pm_state_disabled), pm_changed_enabled);
    mark((item.menu_state & pm_state_checked) != (a.menu_state & pm_state_checked), pm_changed_checked);
    mark(differs(item.text, a.text), pm_changed_text);
    mark(differs(item.microhelp, a.microhelp), pm_changed_microhelp);
    // The modifiers and the key code count as well: a shortcut that only gains Ctrl is a change.
    mark(differs(item.shortcut_key_name, a.shortcut_key_name) || pm_shortcut_value(item) != pm_shortcut_value(a),
        pm_changed_shortcut);
    mark(differs(item.tag, a.tag), pm_changed_tag);
    mark(differs(item.toolbar_item_name, a.toolbar_item_name), pm_changed_toolbar_name);
    mark(differs(item.toolbar_item_text, a.toolbar_item_text), pm_changed_toolbar_text);
    mark(item.toolbar_item_order != a.toolbar_item_order, pm_changed_toolbar_order);
    mark(item.toolbar_item_space != a.toolbar_item_space, pm_changed_toolbar_space);
    mark(item.toolbar_item_visible != a.toolbar_item_visible, pm_changed_toolbar_visible);
    mark(item.toolbar_item_down != a.toolbar_item_down, pm_changed_toolbar_down);
    mark(differs(item.toolbar_item_down_name, a.toolbar_item_down_name), pm_changed_toolbar_down_name);
    item.flags = flags;
}

// Besides returning the source, this leaves fresh change flags in the inherited live items of the
// header.
PmMenuSource pm_build_source(PmMenuHeader& header)
{
    return Writer(header).write();
}

} // namespace kv
