// The item tree: built from an instance of the menu, refreshed from the ancestor's values, reset to
// them, and pruned.
#include "painters/menu/menu_painter.h"

#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/objects.h"
#include "objmgr/validation.h"
#include "objmgr/value.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// The menu object's fields, by number.
enum MenuField : int {
    // The numbers are passed on as field indexes of the menu object, so they can't be renumbered
    // freely; 7 isn't read here.
    field_tag = 0,
    field_visible = 1,
    field_text = 2,
    field_enabled = 3,
    field_checked = 4,
    field_shortcut = 5,
    field_item = 6,
    field_microhelp = 8,
    field_toolbar_visible = 9,
    field_toolbar_name = 10,
    field_toolbar_down_name = 11,
    field_toolbar_text = 12,
    field_toolbar_order = 13,
    field_toolbar_space = 14,
    field_toolbar_down = 15,
};

constexpr std::string_view orphans_removed =
    "This menu contained references to items that have been deleted from its ancestor. All of these references "
    "have been removed. These changes will take effect when you save the menu.";

// An empty attribute counts as none, as the painter keeps it; only the Text keeps an empty value.
PmText string_field(ObContext& objects, ObInstanceRef instance, int field)
{
    // A null value means none for the Text too; a Text that is present but empty stays an empty
    // string.
    const OtValue* value = OB_GET_FIELD_DATA(objects, instance, field);
    if (!value || value->is_null())
        return std::nullopt;
    std::string text = OB_GET_PTR_FIELD(objects, instance, field);
    if (text.empty() && field != field_text)
        return std::nullopt;
    return text;
}

std::vector<ObInstanceRef> items_of(ObContext& objects, ObInstanceRef instance)
{
    std::vector<ObInstanceRef> items;
    // Elements that hold no object are left out, so an index into the result can differ from the
    // index in the array.
    for (const OtValue& element : OB_GET_ARRAY_FIELD(objects, instance, field_item))
        if (element.is_object())
            items.push_back(element.instance_ref());
    return items;
}

// Reads a Shortcut value into the values: the key's index and name, and the text cut at its tab.
void take_shortcut(ObContext& objects, ObInstanceRef instance, PmItemValues& values)
{
    // The low byte is the key and the high byte the modifiers: 0x0153 is key 0x53, the S, with bit
    // 0x01 for Ctrl. Zero means no shortcut and leaves the values as they were.
    const std::uint16_t shortcut = OB_GET_UINT_FIELD(objects, instance, field_shortcut);
    if (shortcut == 0)
        return;
    values.shortcut_vkey = static_cast<std::uint8_t>(shortcut & 0xFF);
    values.shortcut_key_index = static_cast<std::int16_t>(pm_key_index_of(values.shortcut_vkey));
    // An index of pm_key_count or above has no entry in the key table, so the name isn't looked up
    // and the text keeps its tab part.
    if (values.shortcut_key_index < pm_key_count) {
        values.shortcut_key_name =
            std::string(pm_shortcut_keys()[static_cast<std::size_t>(values.shortcut_key_index)].name);
        if (values.text)
            pm_strip_shortcut_text(*values.text);
    }
    const int high = shortcut >> 8;
    if (high & 0x01)
        values.shortcut_ctrl = 1;
    if (high & 0x02)
        values.shortcut_alt = 1;
    if (high & 0x04)
        values.shortcut_shift = 1;
}

// Goes from the item's class to its parent class and then outwards through the enclosing classes;
// the outermost one is the menu. The result is empty if the class has no parent.
std::string defining_menu_of(ObContext& objects, ObClassId id)
{
    ObClassId parent = OB_GET_PARENT_CLASS(objects, id);
    if (parent.is_none())
        return {};
    for (ObClassId within = OB_GET_WITHIN_CLASS(objects, parent); !within.is_none();
        within = OB_GET_WITHIN_CLASS(objects, parent))
        parent = within;
    return OB_CLASS_NAME(objects, parent);
}

void load_attributes(ObContext& objects, ObInstanceRef instance, PmMenuItem& item, PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    const std::string class_name = OB_GET_OBINST_CLASS_NAME(objects, instance);
    if (!class_name.empty())
        item.name = class_name;
    // With 0x02 set the items get no class of their own, and all of them are marked as inherited
    // further down. Otherwise each class is asked, and one inherited class is enough to set 0x01
    // for the whole menu, which pm_load_item_tree reads after loading.
    if (header.header_flags & 0x02) {
        item.class_id = {};
    } else {
        item.class_id = OB_GET_OBINST_CLASS_HNDL(objects, instance);
        if (OB_IS_CLASS_INHERITED(objects, item.class_id)) {
            item.flags |= pm_inherited;
            if (std::string defining = defining_menu_of(objects, item.class_id); !defining.empty())
                item.defining_menu = defining;
            header.header_flags |= 0x01;
        }
    }
    item.text = string_field(objects, instance, field_text);
    item.microhelp = string_field(objects, instance, field_microhelp);
    item.tag = string_field(objects, instance, field_tag);
    item.toolbar_item_name = string_field(objects, instance, field_toolbar_name);
    item.toolbar_item_down_name = string_field(objects, instance, field_toolbar_down_name);
    item.toolbar_item_text = string_field(objects, instance, field_toolbar_text);
    item.toolbar_item_down = OB_GET_INT_FIELD(objects, instance, field_toolbar_down) ? 1 : 0;
    item.toolbar_item_visible = OB_GET_INT_FIELD(objects, instance, field_toolbar_visible) ? 1 : 0;
    item.toolbar_item_order = OB_GET_INT_FIELD(objects, instance, field_toolbar_order);
    item.toolbar_item_space = OB_GET_INT_FIELD(objects, instance, field_toolbar_space);
    item.menu_state = 0;
    item.visible = OB_GET_INT_FIELD(objects, instance, field_visible) ? 1 : 0;
    if (!OB_GET_INT_FIELD(objects, instance, field_enabled))
        item.menu_state |= pm_state_disabled;
    if (OB_GET_INT_FIELD(objects, instance, field_checked))
        item.menu_state |= pm_state_checked;
    // Must come after the Text has been read, because it cuts the shortcut part off that text.
    take_shortcut(objects, instance, item);
    if (header.header_flags & 0x02)
        item.flags |= pm_inherited;
    if (item.inherited()) {
        // The copy is taken once all the values are in, the shortcut included, so it is what
        // pm_reset_item_attributes can go back to. The tag is left out of it, as a tag belongs to
        // the item and isn't reset.
        item.ancestor = static_cast<const PmItemValues&>(item);
        item.ancestor.tag.reset();
    }
}

// Builds one submenu level in the order of the array and calls itself for the level below each
// item. Recursion ends at an instance without items.
void load_level(ObContext& objects, ObInstanceRef instance, PmMenuItem& parent, PmSheetData& sheet)
{
    PmMenuItem* previous = nullptr;
    std::int16_t position = 0;
    for (const ObInstanceRef element : items_of(objects, instance)) {
        std::unique_ptr<PmMenuItem> item = pm_alloc_item(sheet);
        load_attributes(objects, element, *item, sheet);
        item->position = position++;
        item->in_submenu = 1;
        item->parent = &parent;
        // The raw pointer stays good after the move, since only the ownership passes to the list
        // and the item itself doesn't change its address.
        PmMenuItem* placed = item.get();
        (previous ? previous->next : parent.first_child) = std::move(item);
        load_level(objects, element, *placed, sheet);
        // Can be decided only after the children are loaded: a dash that has a submenu is no
        // separator.
        if (!placed->first_child && placed->text == "-")
            placed->is_separator = 1;
        previous = placed;
    }
}

// Changes the copy only where both sides have a value. A tag, reset on loading, therefore stays
// none.
void refresh_string(PmText& copy, const PmText& value)
{
    if (copy && value && *copy != *value)
        copy = value;
}

// Brings the ancestor copy up to date and leaves the item's own values alone, so what was changed
// in this menu is kept.
void refresh_item(ObContext& objects, ObInstanceRef instance, PmMenuItem& item)
{
    PmItemValues& a = item.ancestor;
    // The text has to be refreshed before take_shortcut below, which strips the shortcut part from
    // the new value again.
    refresh_string(a.text, string_field(objects, instance, field_text));
    refresh_string(a.microhelp, string_field(objects, instance, field_microhelp));
    refresh_string(a.tag, string_field(objects, instance, field_tag));
    refresh_string(a.toolbar_item_down_name, string_field(objects, instance, field_toolbar_down_name));
    refresh_string(a.toolbar_item_name, string_field(objects, instance, field_toolbar_name));
    refresh_string(a.toolbar_item_text, string_field(objects, instance, field_toolbar_text));
    a.visible = OB_GET_INT_FIELD(objects, instance, field_visible) ? 1 : 0;
    a.menu_state = 0;
    if (!OB_GET_INT_FIELD(objects, instance, field_enabled))
        a.menu_state |= pm_state_disabled;
    if (OB_GET_INT_FIELD(objects, instance, field_checked))
        a.menu_state |= pm_state_checked;
    a.toolbar_item_down = OB_GET_INT_FIELD(objects, instance, field_toolbar_down) ? 1 : 0;
    a.toolbar_item_visible = OB_GET_INT_FIELD(objects, instance, field_toolbar_visible) ? 1 : 0;
    a.toolbar_item_order = OB_GET_INT_FIELD(objects, instance, field_toolbar_order);
    a.toolbar_item_space = OB_GET_INT_FIELD(objects, instance, field_toolbar_space);
    take_shortcut(objects, instance, a);
    const std::vector<ObInstanceRef> children = items_of(objects, instance);
    std::size_t i = 0;
    // Children are matched to the ancestor's by order, not by name. This works because inherited
    // items stand first in their level and keep their order; the first item of the menu's own ends
    // the loop.
    for (PmMenuItem* child = item.first_child.get(); child && child->inherited() && i < children.size();
        child = child->next.get())
        refresh_item(objects, children[i++], *child);
}

// Unlinks the item from the list that holds it and hands it over.
std::unique_ptr<PmMenuItem> unlink(PmMenuItem& item, PmSheetData& sheet)
{
    // Walking over the owning pointers, not the items, makes the head of the list and the middle
    // the same case.
    std::unique_ptr<PmMenuItem>* link = item.parent ? &item.parent->first_child : &sheet.header->first_item;
    while (*link && link->get() != &item)
        link = &(*link)->next;
    if (!*link)
        return nullptr;
    // The items behind are hung on the link first, so that the one handed over takes only its own
    // children with it.
    std::unique_ptr<PmMenuItem> taken = std::move(*link);
    *link = std::move(taken->next);
    return taken;
}

} // namespace

// The sequence starts at 1 after a load, which sets the counter to 0, and goes up with every item.
// pm_suggest_item_name uses it for items whose name has nothing usable.
std::unique_ptr<PmMenuItem> pm_alloc_item(PmSheetData& sheet)
{
    auto item = std::make_unique<PmMenuItem>();
    item->sequence = ++sheet.item_counter;
    return item;
}

void pm_strip_shortcut_text(std::string& text)
{
    // Cuts at the last tab: "Save", a tab and "Ctrl+S" become "Save". A tab at the very start is
    // left, as cutting there would empty the text.
    const std::size_t tab = text.rfind('\t');
    if (tab != std::string::npos && tab > 0)
        text.erase(tab);
}

// Counts the empty item at the end of the bar as well, so a loaded menu with three items gives 4.
int pm_bar_count(const PmMenuHeader& header)
{
    int count = 0;
    for (const PmMenuItem* item = header.first_item.get(); item; item = item->next.get())
        ++count;
    return count;
}

int pm_load_item_tree(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    header.first_item.reset();
    // These pointers lead into the tree that has just been freed, so they are cleared before
    // anything can use them.
    sheet.current_bar_item = sheet.current_list_item = sheet.current_item = sheet.shown_level = nullptr;
    sheet.item_counter = 0;
    const std::vector<ObInstanceRef> bar = items_of(objects, header.instance);
    // Returns with an empty tree and -1. Past this point there is at least one item, which the use
    // of previous at the end relies on.
    if (bar.empty())
        return -1;
    PmMenuItem* previous = nullptr;
    std::int16_t position = 0;
    for (const ObInstanceRef element : bar) {
        std::unique_ptr<PmMenuItem> item = pm_alloc_item(sheet);
        load_attributes(objects, element, *item, sheet);
        item->position = position++;
        PmMenuItem* placed = item.get();
        (previous ? previous->next : header.first_item) = std::move(item);
        load_level(objects, element, *placed, sheet);
        previous = placed;
    }
    // Orphans are looked for only if loading found an inherited class and 0x02 isn't set, since
    // with 0x02 the items carry no classes.
    if ((header.header_flags & 0x01) && !(header.header_flags & 0x02)) {
        const ObClassId parent = OB_GET_PARENT_CLASS(objects, header.menu_class);
        if (!parent.is_none())
            header.ancestor_name = OB_CLASS_NAME(objects, parent);
        const std::vector<ObClassId> orphans = OB_GET_ORPHANED_CLASSES(objects, header.group);
        if (!orphans.empty()) {
            pm_message_box(sheet, sheet.painter_window, orphans_removed, MB_OK | MB_ICONEXCLAMATION);
            // The classes go at once, but the menu is only marked as modified; as the message
            // says, it takes effect on saving.
            for (const ObClassId orphan : orphans)
                OB_CLASS_DELETE(objects, orphan);
            if (sheet.painter_window)
                PostMessage(sheet.painter_window, WM_COMMAND, pm_command_modified);
            sheet.modified = true;
        }
    }
    // The bar ends with an empty item, the place where a new one can be typed. Its position
    // follows on: after items 0 to 2 it gets 3.
    std::unique_ptr<PmMenuItem> empty = pm_alloc_item(sheet);
    empty->position = position;
    previous->next = std::move(empty);
    return 0;
}

// Makes a temporary instance of the parent class to read the current values from, and refreshes
// the ancestor copies of the inherited items with them. Without a parent class or an instance
// nothing changes.
void pm_merge_ancestor_items(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    const ObClassId parent = OB_GET_PARENT_CLASS(objects, header.menu_class);
    if (parent.is_none())
        return;
    const ObInstanceRef ancestor = OB_CREATE_OBINST(objects, parent);
    if (ancestor == no_instance)
        return;
    const std::vector<ObInstanceRef> elements = items_of(objects, ancestor);
    std::size_t i = 0;
    for (PmMenuItem* item = header.first_item.get(); item && item->inherited() && i < elements.size();
        item = item->next.get())
        refresh_item(objects, elements[i++], *item);
    // Comes last, because the elements read above belong to this instance.
    OB_DESTROY_OBINST(objects, ancestor);
}

// Puts the ancestor's values back over the item's own. Links to other items aren't part of these
// values, so the item keeps its place and its children.
void pm_reset_item_attributes(PmMenuItem& item, PmSheetData& sheet)
{
    if (!item.inherited())
        return;
    // The ancestor copy has no tag, so the assignment would wipe the item's own one if it weren't
    // set aside.
    PmText tag = item.tag;
    static_cast<PmItemValues&>(item) = item.ancestor;
    item.tag = std::move(tag);
    sheet.modified = true;
}

void pm_delete_item(PmMenuItem& item, bool delete_classes, PmSheetData& sheet)
{
    // The ids are gathered while the items still exist, and the classes deleted only after the
    // item is out of the tree.
    std::vector<ObClassId> classes;
    if (delete_classes) {
        if (!item.class_id.is_none())
            classes.push_back(item.class_id);
        pm_walk(item.first_child.get(), [&](PmMenuItem& each) {
            if (!each.class_id.is_none())
                classes.push_back(each.class_id);
        });
    }
    // Clears the sheet's pointers to the item and to those below it. One that was left would point
    // to freed memory after the deletion.
    const auto forget = [&](PmMenuItem* gone) {
        for (PmMenuItem** pointer : {&sheet.current_bar_item, &sheet.current_list_item, &sheet.current_item,
                 &sheet.shown_level, &sheet.dragged_item})
            if (*pointer == gone)
                *pointer = nullptr;
    };
    forget(&item);
    pm_walk(item.first_child.get(), [&](PmMenuItem& each) { forget(&each); });
    // Holds the item and all below it until the function returns, which is when they are freed.
    // The caller's reference is dead from then on.
    std::unique_ptr<PmMenuItem> taken = unlink(item, sheet);
    for (const ObClassId id : classes)
        OB_CLASS_DELETE(*sheet.ob_context, id);
    sheet.modified = true;
}

} // namespace kv
