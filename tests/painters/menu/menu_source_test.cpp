// The menu source written from an item tree: the line forms, their order, and what an inherited item
// repeats of its ancestor.
#include "painters/menu/menu_painter.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Builds a PmMenuHeader with its item tree for one test. The unique_ptr links own the items on the
// heap, so references returned by add and inherit stay valid while more siblings are appended, and
// die with the Tree.
struct Tree {
    PmMenuHeader header;

    Tree(std::string name)
    {
        // The name is moved into the header first, so the class name has to be copied from the
        // header and not from the moved-from parameter.
        header.entry_name = std::move(name);
        header.class_name = header.entry_name;
    }

    // Appends at the end of the parent's children, or of the menu bar when parent is null. Call
    // order is therefore sibling order, which the expected scripts depend on.
    PmMenuItem& add(PmMenuItem* parent, std::string name, std::string text)
    {
        auto item = std::make_unique<PmMenuItem>();
        item->name = std::move(name);
        item->text = std::move(text);
        item->parent = parent;
        item->in_submenu = parent ? 1 : 0;
        // Points at the owning link itself rather than at an item, so an empty list and a
        // non-empty one need no separate handling: the walk stops at the first null link and the
        // new item is moved in there.
        std::unique_ptr<PmMenuItem>* link = parent ? &parent->first_child : &header.first_item;
        while (*link)
            link = &(*link)->next;
        *link = std::move(item);
        return **link;
    }

    // Inherited items start equal to their ancestor.
    PmMenuItem& inherit(PmMenuItem* parent, std::string name, std::string text)
    {
        // Name and text have to be in place before the snapshot below. What a test changes on the
        // returned item afterwards then counts as a difference from the ancestor.
        PmMenuItem& item = add(parent, std::move(name), std::move(text));
        item.flags = pm_inherited;
        item.ancestor = static_cast<const PmItemValues&>(item);
        return item;
    }
};

// Ends each line with CRLF, the last one included, so an expected block must match the generated
// text down to its final line break.
std::string lines(std::initializer_list<std::string_view> each)
{
    std::string text;
    for (const std::string_view line : each)
        text.append(line).append("\r\n");
    return text;
}

// Returns a copy, so callers may pass a temporary PmMenuSource. An index past the end throws from
// at() and fails the test instead of reading out of bounds.
std::string create_of(const PmMenuSource& source, std::size_t index)
{
    return source.creates.at(index).text;
}

TEST(MenuSource, TheExampleMenuIsWrittenExactly)
{
    Tree tree("m_main");
    PmMenuItem& file = tree.add(nullptr, "m_file", "&File");
    PmMenuItem& open = tree.add(&file, "m_open", "&Open");
    tree.add(&file, "m_exit", "E&xit");
    tree.add(nullptr, "m_help", "&Help");
    open.shortcut_key_index = static_cast<std::int16_t>(pm_key_index_of('O'));
    open.shortcut_key_name = "O";
    open.shortcut_ctrl = 1;
    // Has to come after the last add to the bar, because add would otherwise append behind this
    // empty item. It has neither name nor text, and the expected output shows no trace of it.
    tree.header.first_item->next->next = std::make_unique<PmMenuItem>(); // the trailing empty bar item

    const PmMenuSource source = pm_build_source(tree.header);
    // The bar items m_file and m_help are declared twice: bare first, so that their children can
    // name them, then again after the children with the member list. m_help gets the second form
    // even with no members.
    EXPECT_EQ(source.forward,
        lines({"global type m_main from menu", "end type", "type m_file from menu within m_main", "end type",
            "type m_open from menu within m_file", "end type", "type m_exit from menu within m_file", "end type",
            "type m_file from menu within m_main", "m_open m_open", "m_exit m_exit", "end type",
            "type m_help from menu within m_main", "end type", "type m_help from menu within m_main", "end type"}));
    // The menu, then m_file, m_open, m_exit and m_help in pre-order.
    ASSERT_EQ(source.creates.size(), 5u);
    // The shortcut is the key code plus a modifier: 'O' is 79 and Ctrl adds 256, giving 335. The
    // key's name also goes into the text, after a ~t.
    EXPECT_EQ(create_of(source, 2),
        lines({"on m_open.create", "this.Text=\"&Open~tCtrl+O\"", "this.Shortcut=335", "end on"}));
    EXPECT_EQ(create_of(source, 0),
        lines({"on m_main.create", "m_main=this", "this.m_file=create m_file", "this.m_help=create m_help",
            "this.Item[]={this.m_file, &", "this.m_help}", "end on"}));
    EXPECT_EQ(source.types.at(0).text,
        lines({"global type m_main from menu", "m_file m_file", "m_help m_help", "end type", "global m_main m_main"}));
    // Declarations after the first start with an empty line, hence the extra CRLF in front.
    EXPECT_EQ(source.types.at(1).text,
        "\r\n" + lines({"type m_file from menu within m_main", "m_open m_open", "m_exit m_exit", "end type"}));
    // Only items with a drop-down get a destroy block.
    ASSERT_EQ(source.destroys.size(), 2u);
    // Leaves have no entry in destroys, so its indexes do not in general match those of creates
    // and types.
    EXPECT_EQ(source.destroys[0].text,
        lines({"on m_main.destroy", "destroy(this.m_file)", "destroy(this.m_help)", "end on"}));
    EXPECT_EQ(source.destroys[1].text,
        lines({"on m_file.destroy", "destroy(this.m_open)", "destroy(this.m_exit)", "end on"}));
}

TEST(MenuSource, EveryAttributeOfANewItemHasItsLine)
{
    Tree tree("m_main");
    PmMenuItem& file = tree.add(nullptr, "m_file", "&File");
    // Covers both escapes: a quote becomes ~\" and a tilde becomes ~~. The ~t before the shortcut
    // name stays single, so it must be added after the text is escaped.
    PmMenuItem& item = tree.add(&file, "m_save", "Say \"hi\" ~now");
    item.microhelp = "Saves";
    item.tag = "t";
    item.toolbar_item_name = "Save!";
    item.toolbar_item_down_name = "down.bmp";
    item.toolbar_item_text = "Save";
    item.visible = 0;
    item.toolbar_item_down = 1;
    item.toolbar_item_visible = 0;
    item.toolbar_item_order = 3;
    item.toolbar_item_space = -1; // not above 0: no line
    // One field yields two lines with opposite sense: the disabled bit writes Enabled=false, the
    // checked bit writes Checked=true.
    item.menu_state = pm_state_disabled | pm_state_checked;
    // This is a position in the key list, not a key code. The code of F1 is 112, and with Ctrl
    // (256) and Shift (1024) the line reads 1392.
    item.shortcut_key_index = 1;
    item.shortcut_key_name = "F1";
    item.shortcut_ctrl = item.shortcut_shift = 1;
    // Line order is set by the builder, not by the assignments above: ToolBarItemDownName comes
    // before ToolBarItemName although it was assigned later.
    EXPECT_EQ(create_of(pm_build_source(tree.header), 2),
        lines({"on m_save.create", "this.Text=\"Say ~\"hi~\" ~~now~tCtrl+Shift+F1\"", "this.Microhelp=\"Saves\"",
            "this.Tag=\"t\"", "this.ToolBarItemDownName=\"down.bmp\"", "this.ToolBarItemName=\"Save!\"",
            "this.ToolBarItemText=\"Save\"", "this.Visible=false", "this.ToolBarItemDown=true",
            "this.ToolBarItemVisible=false", "this.ToolBarItemOrder=3", "this.Enabled=false", "this.Checked=true",
            "this.Shortcut=1392", "end on"}));
}

TEST(MenuSource, AMenuWithoutLiveItemsHasOnlyItsFrame)
{
    Tree tree("m_empty");
    // The bar's sole item is an empty one, so the menu must come out as if it had no items: no
    // members, no Item array and one create script.
    tree.header.first_item = std::make_unique<PmMenuItem>();
    const PmMenuSource source = pm_build_source(tree.header);
    EXPECT_EQ(source.forward, lines({"global type m_empty from menu", "end type"}));
    EXPECT_EQ(source.creates.size(), 1u);
    EXPECT_EQ(create_of(source, 0), lines({"on m_empty.create", "m_empty=this", "end on"}));
    EXPECT_EQ(source.types[0].text, lines({"global type m_empty from menu", "end type", "global m_empty m_empty"}));
}

TEST(MenuSource, ADescendantWritesOnlyWhatDiffersAndWhatItAdds)
{
    Tree tree("m_child");
    tree.header.header_flags = 0x01;
    tree.header.ancestor_name = "m_main";
    PmMenuItem& file = tree.inherit(nullptr, "m_file", "&File");
    PmMenuItem& open = tree.inherit(&file, "m_open", "&Open");
    PmMenuItem& exit = tree.inherit(&file, "m_exit", "E&xit");
    tree.add(&file, "m_print", "&Print");
    // Changed after inherit took its snapshot, so the text differs from the ancestor's and gets a
    // line.
    open.text = "&Open...";
    exit.tag = "quit"; // the ancestor's tag is never known, so a tag always counts

    const PmMenuSource source = pm_build_source(tree.header);
    // The inherited items are missing here; m_print, which this menu adds, is the one item
    // declared.
    EXPECT_EQ(source.forward,
        lines({"global type m_child from m_main", "end type", "type m_print from menu within m_file", "end type"}));
    // The menu adds no bar item: its type lists no member, its create only calls the ancestor.
    EXPECT_EQ(create_of(source, 0), lines({"on m_child.create", "m_child=this", "call m_main::create", "end on"}));
    EXPECT_EQ(source.types.at(1).text,
        "\r\n" + lines({"type m_file from m_main`m_file within m_child", "m_print m_print", "end type"}));
    // The entry stays in the list although its text is empty, which keeps the positions of the
    // later items in step with the tree.
    EXPECT_EQ(source.types.at(2).text, "") << "an inherited item that adds nothing stores an empty declaration";
    // The added child is put behind the existing entries through UpperBound. Assigning a whole
    // array, as a new menu does, would replace the items set up by the ancestor's create.
    EXPECT_EQ(create_of(source, 1),
        lines({"on m_file.create", "call m_main`m_file::create", "this.m_print=create m_print",
            "this.Item[UpperBound(this.item)+1]=m_print", "end on"}));
    EXPECT_EQ(create_of(source, 2),
        lines({"on m_open.create", "call m_main`m_open::create", "this.Text=\"&Open...\"", "end on"}));
    EXPECT_EQ(
        create_of(source, 3), lines({"on m_exit.create", "call m_main`m_exit::create", "this.Tag=\"quit\"", "end on"}));
    // The inherited children m_open and m_exit are not destroyed here; the block names just the
    // child this menu adds.
    EXPECT_EQ(source.destroys.at(1).text, lines({"on m_file.destroy", "destroy(this.m_print)", "end on"}));
}

TEST(MenuSource, AnUnchangedInheritedItemLosesItsCreateScript)
{
    Tree tree("m_child");
    tree.header.header_flags = 0x01;
    tree.header.ancestor_name = "m_main";
    tree.inherit(nullptr, "m_file", "&File");
    // The script is empty but its slot remains, otherwise at(1) would throw.
    EXPECT_EQ(create_of(pm_build_source(tree.header), 1), "");
}

// Changing only the modifiers of an inherited shortcut is a change; so is a key that the list does not
// hold, which keeps the code it was loaded with.
TEST(MenuSource, InheritedShortcutChangesAreSeenInTheModifiersToo)
{
    // One change to an inherited Ctrl-less 'O' shortcut, with the two lines it must produce. The
    // text line is expected too, since the text carries the shortcut's name even when the wording
    // is unchanged.
    struct Case {
        const char* what;
        void (*change)(PmMenuItem&);
        const char* text_line;
        const char* shortcut_line;
    };
    const Case cases[] = {
        {"Ctrl added", [](PmMenuItem& item) { item.shortcut_ctrl = 1; }, "this.Text=\"&Open~tCtrl+O\"",
            "this.Shortcut=335"},
        {"Alt added", [](PmMenuItem& item) { item.shortcut_alt = 1; }, "this.Text=\"&Open~tAlt+O\"",
            "this.Shortcut=591"},
        {"Shift added", [](PmMenuItem& item) { item.shortcut_shift = 1; }, "this.Text=\"&Open~tShift+O\"",
            "this.Shortcut=1103"},
        {"key removed",
            [](PmMenuItem& item) {
                // Index 0 stands for no key. The result is an explicit Shortcut=0, because leaving
                // the line out would keep the shortcut set by the ancestor's create.
                item.shortcut_key_index = 0;
                item.shortcut_key_name.reset();
            },
            "this.Text=\"&Open\"", "this.Shortcut=0"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, since building the source also updates flags on the items.
        Tree tree("m_child");
        tree.header.header_flags = 0x01;
        tree.header.ancestor_name = "m_main";
        PmMenuItem& file = tree.inherit(nullptr, "m_file", "&File");
        // Uses add and not inherit, because the shortcut has to be set before the ancestor
        // snapshot is taken; otherwise the key itself would count as a change.
        PmMenuItem& open = tree.add(&file, "m_open", "&Open");
        open.shortcut_key_index = static_cast<std::int16_t>(pm_key_index_of('O'));
        open.shortcut_key_name = "O";
        open.flags = pm_inherited;
        open.ancestor = static_cast<const PmItemValues&>(open);
        c.change(open);
        EXPECT_EQ(create_of(pm_build_source(tree.header), 2),
            lines({"on m_open.create", "call m_main`m_open::create", c.text_line, c.shortcut_line, "end on"}))
            << c.what;
        // Set by pm_build_source, not by the change functions, so this check has to follow the
        // build.
        EXPECT_TRUE(open.flags & pm_changed_shortcut) << c.what;
    }

    // A key outside the list writes back the code it came with.
    Tree tree("m_main");
    PmMenuItem& file = tree.add(nullptr, "m_file", "&File");
    PmMenuItem& odd = tree.add(&file, "m_odd", "Odd");
    odd.shortcut_vkey = 0x21; // Page Up
    odd.shortcut_key_index = static_cast<std::int16_t>(pm_key_index_of(0x21));
    odd.shortcut_ctrl = 1;
    // A key that is not found gives pm_key_count, one past the last valid index.
    ASSERT_EQ(odd.shortcut_key_index, pm_key_count);
    // The code comes from shortcut_vkey: 0x21 is 33, plus 256 for Ctrl makes 289. No key name is
    // set, so the text gets no shortcut part.
    EXPECT_EQ(create_of(pm_build_source(tree.header), 2),
        lines({"on m_odd.create", "this.Text=\"Odd\"", "this.Shortcut=289", "end on"}));
}

TEST(MenuSource, ItemsWithoutTextOrNameWriteNothingBelowThem)
{
    Tree tree("m_main");
    PmMenuItem& file = tree.add(nullptr, "m_file", "&File");
    PmMenuItem& unnamed = tree.add(&file, "x", "Unnamed");
    // Removing the name alone is enough to drop the item, although its text is still set, and its
    // child m_deep goes with it.
    unnamed.name.reset();
    tree.add(&unnamed, "m_deep", "Deep");
    const PmMenuSource source = pm_build_source(tree.header);
    EXPECT_EQ(source.forward.find("m_deep"), std::string::npos);
    EXPECT_EQ(source.creates.size(), 2u);
    // With its one child skipped, m_file is written like a leaf, without an Item array.
    EXPECT_EQ(create_of(source, 1), lines({"on m_file.create", "this.Text=\"&File\"", "end on"}));
}

TEST(MenuSource, NamesAreDerivedFromTheTextAndChecked)
{
    EXPECT_EQ(pm_derived_name("m_", "&Open"), "m_open");
    // The space is dropped and letters are lowered; the digit may stay because the prefix comes
    // before it.
    EXPECT_EQ(pm_derived_name("m_", "3 Files"), "m_3files");
    // A prefix starting with a digit would make the name invalid, so it is left off.
    EXPECT_EQ(pm_derived_name("9_", "Save"), "save");
    // The limit covers the prefix as well: 2 characters of m_ and 37 of the 60 letters.
    EXPECT_EQ(pm_derived_name("m_", std::string(60, 'a')).size(), 39u);
    EXPECT_TRUE(pm_is_valid_name("m_a-b#1$%"));
    EXPECT_FALSE(pm_is_valid_name("1m"));
    EXPECT_FALSE(pm_is_valid_name("m a"));
    EXPECT_FALSE(pm_is_valid_name(""));
}

TEST(MenuSource, ATabCutsTheTextOnlyAfterItsFirstCharacter)
{
    std::string text = "&Open\tCtrl+O";
    pm_strip_shortcut_text(text);
    EXPECT_EQ(text, "&Open");
    // A tab in first position is kept, as cutting there would leave the item without text.
    text = "\tx";
    pm_strip_shortcut_text(text);
    EXPECT_EQ(text, "\tx");
}

} // namespace
} // namespace kv::test
