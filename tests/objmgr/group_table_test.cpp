// Locks, unloading, the library list, and what is out of date after a change.
#include "objmgr/group_table.h"

#include "objmgr/ancestry.h"
#include "objmgr/classes.h"
#include "objmgr/compile_list.h"
#include "objmgr/fields.h"
#include "objmgr/global_search.h"
#include "objmgr/group_editing.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "objmgr/source_entry.h"
#include "objmgr/validation.h"
#include "sample_objects.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

class GroupTable : public SavedWindows {
protected:
    // Looks at the table item without reading the group in, which OB_GROUP_DATA would do. The
    // index must still have an item, since ob_group_item gives null for one that was dropped.
    bool is_loaded(ObGroupIndex index) { return ob_group_item(context(), index)->group != nullptr; }

    // Gives the source entry names in the order of the list, in the form that OB_COMPILE_LIB_ENTRY
    // takes.
    Names compile_list()
    {
        Names entries;
        for (const ObCompileListEntry& entry : OB_BUILD_ORDERED_COMPILE_LIST(context()))
            entries.push_back(entry.source_entry);
        return entries;
    }

    // Compiles the text and writes the group to the application's library. Tests also use it on
    // names that exist already, to give a window another ancestor.
    void save_source(const std::string& entry, const std::string& text)
    {
        const ObGroup* group = ob_compile_source(context(), app.library(), entry, text);
        ASSERT_TRUE(group && OB_GROUP_SAVE(context(), group->index, app.library()));
    }
};

TEST_F(GroupTable, ReadersShareAGroupAndKeepItLoaded)
{
    const ObGroupIndex base = class_of("w_base").group;
    const ObGroupIndex child = class_of("w_child").group;
    EXPECT_TRUE(OB_LOCK_GROUP(context(), base, false));
    EXPECT_TRUE(OB_LOCK_GROUP(context(), base, false));
    EXPECT_FALSE(OB_LOCK_GROUP(context(), base, true));
    // Two read locks on one group count as one here: the number is that of locked groups, not of
    // locks.
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(context()), 1);
    OB_CLEAR_UNLOCKED_GROUPS(context());
    // The typedef group stays although this test took no lock on it, while w_child, loaded a
    // moment ago by class_of, goes.
    EXPECT_TRUE(is_loaded(base) && is_loaded(context().typedef_group->index) && !is_loaded(child));

    // Each read lock needs its own unlock. The third unlock fails, and after that the group is
    // free for an exclusive lock, which in turn keeps readers out.
    EXPECT_TRUE(OB_UNLOCK_GROUP(context(), base) && OB_UNLOCK_GROUP(context(), base));
    EXPECT_FALSE(OB_UNLOCK_GROUP(context(), base));
    EXPECT_TRUE(OB_LOCK_GROUP(context(), base, true));
    EXPECT_FALSE(OB_LOCK_GROUP(context(), base, false));
    // The group is read in again under its old index, so an index kept by a caller outlives the
    // unloading.
    EXPECT_EQ(class_of("w_child").group, child);
}

TEST_F(GroupTable, FunctionsThatAreLockedOrUnsavedAreNotUnloaded)
{
    ASSERT_TRUE(
        app.compile({global_function("int f_saved ()", "return 1"), global_function("int f_locked ()", "return 1")}));
    ASSERT_TRUE(app.save_and_reload());
    // Compiled after the save and reload, so this function exists in memory alone and unloading it
    // would lose it.
    ASSERT_TRUE(app.compile({global_function("int f_unsaved ()", "return 1")}));
    const ObGroupIndex saved = app.group("f_saved.fun")->index;
    const ObGroupIndex locked = app.group("f_locked.fun")->index;
    const ObGroupIndex unsaved = app.group("f_unsaved.fun")->index;
    OB_LOCK_GROUP(context(), locked, false);
    ASSERT_TRUE(app.start());
    ob_unload_function_groups(context());
    EXPECT_TRUE(!is_loaded(saved) && is_loaded(locked) && is_loaded(unsaved));
}

TEST_F(GroupTable, AWorkingCopyIsThrownAwayWithItsEdits)
{
    const ObClassId base = class_of("w_base");
    // The context remembers which group was put aside, as the restoring call names none. The class
    // id taken before the edit still reads the restored group.
    OB_SAVE_WORKING_GROUP(context(), base.group);
    OB_STORE_INSTVAR_SOURCE(context(), base, "");
    OB_RESTORE_WORKING_GROUP(context());
    EXPECT_TRUE(OB_GET_INSTVAR_SOURCE(context(), base).starts_with("type variables"));
}

TEST_F(GroupTable, TheFirstLibraryOnTheListWins)
{
    const std::string other = scratch_path("other.kvl");
    LMI_CREATE_LIBRARY(other);
    ASSERT_TRUE(OB_COPY_GROUP_WITH_NAME(context(), "w_base.win", app.library(), other));
    // Searches by name each time, so it tells which library the current list order puts first.
    const auto library_of_base = [&] {
        return OB_GET_GROUP_LIB(context(), ob_global_class_search(context(), "w_base").group);
    };
    OB_SET_LIBLIST(context(), Names{app.library(), other});
    EXPECT_EQ(library_of_base(), app.library());
    const ObGroupIndex child = class_of("w_child").group;
    // A library may be given by its bare file name; the list read back below holds its full path.
    OB_SET_LIBLIST(context(), Names{"other.kvl", app.library()});
    EXPECT_EQ(library_of_base(), other);
    EXPECT_TRUE(is_loaded(child)); // reordering keeps what is loaded
    // An empty list changes nothing: the two libraries stay, in the order set last.
    OB_SET_LIBLIST(context(), Names{});
    EXPECT_EQ(OB_GET_LIBLIST(context()), (Names{other, app.library()}));
    // Names are gathered from each library without merging, so w_base, which lies in both, is
    // listed twice.
    EXPECT_EQ(OB_GET_OBJNAMES_OF_CLASS(context(), class_window), (Names{"w_base", "w_base", "w_child", "w_leaf"}));

    const ObGroupIndex leaf = class_of("w_leaf").group;
    // Saving w_leaf to the other library takes its table item along. When that library leaves the
    // list below, the item goes too, and its index no longer leads to anything.
    ASSERT_TRUE(OB_GROUP_SAVE(context(), leaf, other));
    ASSERT_TRUE(OB_DELETE_GROUP_WITH_NAME(context(), other, "w_base", class_window));
    EXPECT_EQ(OB_GET_OBJNAMES_OF_CLASS_IN_LIB(context(), class_window, other), Names{"w_leaf"});
    OB_SET_LIBLIST(context(), Names{app.library()});
    EXPECT_FALSE(ob_group_item(context(), leaf));
}

TEST_F(GroupTable, AChangedAncestorListsItsDescendantsEvenWithinOneSecond)
{
    // Compiles what the list holds at the time of the call, in the list's order; the list is built
    // once, before the first entry is compiled.
    const auto regenerate = [&] {
        for (const std::string& entry : compile_list())
            ASSERT_TRUE(OB_COMPILE_LIB_ENTRY(context(), app.library(), entry));
    };
    regenerate();
    // The rounds follow one another quickly, so changes may fall within the same second and a
    // stamp counted in seconds could not tell them apart.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(compile_list(), Names());
        const ObClassId base = class_of("w_base");
        // The source stored is the one just read. The text is unchanged, yet compiling and saving
        // the ancestor is enough to put its descendants out of date.
        OB_STORE_INSTVAR_SOURCE(context(), base, OB_GET_INSTVAR_SOURCE(context(), base));
        ASSERT_TRUE(
            CM_GROUP_COMPILE(app.compiler(), base.group) && OB_GROUP_SAVE(context(), base.group, app.library()));
        Names listed = compile_list();
        // Whether the application is listed as well is left open. w_base itself must not be, since
        // it was compiled and saved just now.
        std::erase(listed, "app.sra");
        EXPECT_EQ(listed, (Names{"w_child.srw", "w_leaf.srw"}));
        regenerate();
    }
}

TEST_F(GroupTable, APainterRenamesGroupsAndComparesAncestries)
{
    save_source("w_other.srw", "global type w_other from w_base\nend type\n");
    // The type word found is read with the group of the second class, so it is paired with
    // group_a->index to get the name.
    const auto common = [&](std::string_view b, std::string_view a) {
        const ObClassId class_b = class_of(b);
        const ObClassId class_a = class_of(a);
        ObGroup* group_a = OB_GROUP_DATA(context(), class_a.group);
        const ObTypeWord found = OB_FIND_COMMON_ANCESTOR(
            context(), OB_GROUP_DATA(context(), class_b.group), class_b.type, group_a, class_a.type);
        return found == no_type ? std::string("none") : OB_CLASS_NAME(context(), {group_a->index, found});
    };
    // The lines are w_other, w_base and w_leaf, w_child, w_base, so w_base is the first class they
    // share.
    EXPECT_EQ(common("w_other", "w_leaf"), "w_base");
    // The first class may itself be the answer, unlike the second: with the two swapped, as in the
    // next check, w_child is passed over although w_leaf descends from it.
    EXPECT_EQ(common("w_base", "w_child"), "w_base");
    EXPECT_EQ(common("w_leaf", "w_child"), "w_base"); // the second class itself never counts
    EXPECT_EQ(common("w_base", "w_base"), "window");

    const ObGroupIndex leaf = class_of("w_leaf").group;
    ASSERT_TRUE(OB_RENAME_GROUP(context(), leaf, "w_tip"));
    // The item keeps its index through the renaming; just the entry name follows.
    EXPECT_EQ(ob_group_item(context(), leaf)->entry_name, "w_tip.win");

    save_source("f_twice.srf",
        "global type f_twice from function_object\nend type\n"
        "global function int f_twice (int n);return 2 * n\nend function\n");
    EXPECT_EQ(OB_GET_GLOBAL_FUNC_NAMES(context()), Names{"f_twice"});
}

TEST_F(GroupTable, TheHierarchyListsAncestorsFirst)
{
    // The name sorts before the others but the class stands at the end of the line, so a list in
    // alphabetical order would fail.
    save_source("w_a.srw", "global type w_a from w_leaf\nend type\n");
    std::string shown;
    for (const ObHierarchyEntry& entry : OB_BUILD_HIERARCHY_LIST(context(), class_window))
        shown += OB_CLASS_NAME(context(), entry.class_id) + std::to_string(entry.parent) + " ";
    // The number after each name is the place of its parent in this same list, with -1 for a
    // window that has no listed parent. w_a comes last, and its 2 points at w_leaf.
    EXPECT_EQ(shown, "w_base-1 w_child0 w_leaf1 w_a2 ");
    EXPECT_TRUE(OB_BUILD_HIERARCHY_LIST(context(), class_structure).empty());
}

// A line is kept with its class, so each change that can move it must be seen: a class compiled again with
// another ancestor, and groups dropped and read again, whose classes are then new ones.
TEST_F(GroupTable, ALineOfAncestorsFollowsClassesCompiledAndReadAgain)
{
    // Names the classes from the window upwards and stops at the first system type. On the way it
    // checks that each class still points at the group now in the table, so a line kept from
    // before a reload is caught even when its names are right.
    const auto line = [&](std::string_view window) {
        const ObAncestry ancestry = ob_ancestry(context(), ob_resolve_class(context(), class_of(window)));
        std::string shown = ancestry.complete ? "" : "incomplete ";
        for (const ObClass& generation : ancestry.classes) {
            if (is_system_type(generation.type()))
                break;
            EXPECT_EQ(generation.group, OB_GROUP_DATA(context(), generation.group->index));
            shown += generation.name() + " ";
        }
        return shown;
    };
    EXPECT_EQ(line("w_child"), "w_child w_base ");
    EXPECT_EQ(line("w_leaf"), "w_leaf w_child w_base ");

    save_source("w_other.srw", "global type w_other from window\nend type\n");
    // w_leaf is not compiled again, yet its line must change, because its ancestor w_child now
    // comes from w_other.
    save_source("w_child.srw", "global type w_child from w_other\nend type\n");
    EXPECT_EQ(line("w_leaf"), "w_leaf w_child w_other ");

    // Dropping the groups makes the next call read them in as new objects; the names stay the same
    // and the group check in the lambda does the work.
    OB_CLEAR_UNLOCKED_GROUPS(context());
    EXPECT_EQ(line("w_leaf"), "w_leaf w_child w_other ");
    save_source("w_other.srw", "global type w_other from w_base\nend type\n");
    EXPECT_EQ(line("w_leaf"), "w_leaf w_child w_other w_base ");
    // This closes a ring, as w_leaf already descends from w_base. The line ends before w_leaf
    // would come a second time and is marked incomplete.
    save_source("w_base.srw", "global type w_base from w_leaf\nend type\n");
    EXPECT_EQ(line("w_leaf"), "incomplete w_leaf w_child w_other w_base ");
}

// Descendants share their ancestors' lines: a line taken before others grow from it, or branch off beside it,
// still reads as it did, and each new line reads its own classes.
TEST_F(GroupTable, LinesThatShareTheirAncestorsStayWholeAsOthersGrowFromThem)
{
    const auto shown = [](const ObLine& line) {
        std::string text;
        for (const ObClass& generation : line) {
            if (is_system_type(generation.type()))
                break;
            text += generation.name() + " ";
        }
        return text;
    };
    const auto line = [&](std::string_view window) {
        return ob_ancestry(context(), ob_resolve_class(context(), class_of(window))).classes;
    };
    // Both lines are held in variables while the windows below are added, and are read again at
    // the end to show that growth elsewhere left them as they were.
    const ObLine leaf = line("w_leaf");
    const ObLine base = line("w_base");
    // w_side branches off beside w_leaf and w_next off beside w_child, while w_far and w_near grow
    // from the end of a line. Both ways of sharing ancestors are thus covered.
    save_source("w_side.srw", "global type w_side from w_child\nend type\n");
    save_source("w_far.srw", "global type w_far from w_side\nend type\n");
    save_source("w_near.srw", "global type w_near from w_leaf\nend type\n");
    save_source("w_next.srw", "global type w_next from w_base\nend type\n");

    EXPECT_EQ(shown(line("w_far")), "w_far w_side w_child w_base ");
    EXPECT_EQ(shown(line("w_near")), "w_near w_leaf w_child w_base ");
    EXPECT_EQ(shown(line("w_next")), "w_next w_base ");
    EXPECT_EQ(shown(line("w_side")), "w_side w_child w_base ");
    EXPECT_EQ(shown(leaf), "w_leaf w_child w_base ");
    EXPECT_EQ(shown(base), "w_base ");
    // The size also counts the system classes above w_base, so it is compared with that of w_leaf
    // and not with a fixed number.
    EXPECT_EQ(line("w_near").size(), leaf.size() + 1);
    // w_far reaches w_child through w_side. w_leaf is a sibling of w_side, so it must not count as
    // an ancestor although it shares the rest of the line.
    EXPECT_TRUE(OB_IS_AN_ANCESTOR(context(), OB_GROUP_DATA(context(), class_of("w_far").group), class_of("w_far").type,
        OB_GROUP_DATA(context(), class_of("w_child").group), class_of("w_child").type));
    EXPECT_FALSE(OB_IS_AN_ANCESTOR(context(), OB_GROUP_DATA(context(), class_of("w_far").group), class_of("w_far").type,
        OB_GROUP_DATA(context(), class_of("w_leaf").group), class_of("w_leaf").type));
}

// After more changes than a line has groups, the lines it was laid on are checked from the root down: one that
// passes through a replaced group ends, and so do the lines laid on it.
TEST_F(GroupTable, ALineLaidOnAReplacedAncestorEndsAfterManyChanges)
{
    // Reports the first class whose group is no longer the one in the table. System types are left
    // out of the text but are still checked, as the loop skips their names and does not stop at
    // them.
    const auto current = [&](std::string_view window) {
        const ObAncestry ancestry = ob_ancestry(context(), ob_resolve_class(context(), class_of(window)));
        std::string shown = ancestry.complete ? "" : "incomplete ";
        for (const ObClass& generation : ancestry.classes) {
            if (generation.group != OB_GROUP_DATA(context(), generation.group->index))
                return shown + "stale " + generation.name();
            if (!is_system_type(generation.type()))
                shown += generation.name() + " ";
        }
        return shown;
    };
    std::string ancestor = "w_leaf";
    std::string expected = "w_leaf w_child w_base ";
    // Lays six more windows on w_leaf, each on the one before, and puts each new name in front.
    // The result runs from w_far6 down to w_far1 and on through w_leaf, w_child and w_base, nine
    // windows in all.
    for (int generation = 1; generation <= 6; ++generation) {
        const std::string name = "w_far" + std::to_string(generation);
        save_source(name + ".srw", "global type " + name + " from " + ancestor + "\nend type\n");
        ancestor = name;
        expected = name + " " + expected;
    }
    EXPECT_EQ(current("w_far6"), expected);

    // w_child gets the ancestor it had before, so the names in the line stay as they were and only
    // the replaced group can give a stale line away.
    save_source("w_child.srw", "global type w_child from w_base\nend type\n");
    // Twelve unrelated windows are saved after the change to w_child, more than the nine in the
    // line.
    for (int other = 0; other < 12; ++other)
        save_source("w_other" + std::to_string(other) + ".srw",
            "global type w_other" + std::to_string(other) + " from window\nend type\n");
    EXPECT_EQ(current("w_far6"), expected);
    // A window in the middle of the long line is asked for too, since its line is one that others
    // were laid on.
    EXPECT_EQ(current("w_far3"), "w_far3 w_far2 w_far1 w_leaf w_child w_base ");
}

// What a deep line found by name is kept with it; a field that an ancestor in the middle declares later is found,
// however many other changes to members come after it.
TEST_F(GroupTable, AFieldDeclaredInTheMiddleOfALongLineIsFoundAfterManyChanges)
{
    std::string ancestor = "w_leaf";
    for (int generation = 1; generation <= 6; ++generation) {
        const std::string name = "w_far" + std::to_string(generation);
        save_source(name + ".srw", "global type " + name + " from " + ancestor + "\nend type\n");
        ancestor = name;
    }
    save_source("w_lone.srw", "global type w_lone from window\nend type\n");
    const auto field = [&](std::string_view window, std::string_view name) {
        const ObClassId id = class_of(window);
        return OB_TYPE_FIELD_REF(context(), OB_GROUP_DATA(context(), id.group), id.type, name);
    };
    // The field is looked up before it exists, from two depths, so that a kept answer of "not
    // found" would show up later.
    ASSERT_FALSE(field("w_far6", "ii_added"));
    ASSERT_FALSE(field("w_far3", "ii_added"));

    // The field is declared straight on the loaded class, with no compiling or saving that would
    // replace the group.
    const ObClassId child = class_of("w_child");
    ASSERT_NE(OB_TYPE_FIELD_DECL(
                  context(), *OB_GROUP_DATA(context(), child.group), child.type, "ii_added", storage_instance, type_int)
                  .index,
        not_found);
    // w_lone stands outside the long line, so these twenty declarations change members without
    // touching a class that the lookup passes through.
    const ObClassId lone = class_of("w_lone");
    for (int other = 0; other < 20; ++other)
        OB_TYPE_FIELD_DECL(context(), *OB_GROUP_DATA(context(), lone.group), lone.type,
            "ii_other" + std::to_string(other), storage_instance, type_int);

    const std::optional<ObFieldRef> found = field("w_far6", "ii_added");
    ASSERT_TRUE(found);
    // The owner is w_child, where the field was declared, not the window the search began at; the
    // field number is the same from either window.
    EXPECT_EQ(found->owner.id(), child);
    EXPECT_EQ(field("w_far3", "ii_added")->number, found->number);
}

TEST_F(GroupTable, ACycleOfAncestorsCountsAsAMissingOne)
{
    // w_base now comes from w_leaf, which leads back to it through w_child. The calls below must
    // still come to an end, and each of the three windows is listed once.
    save_source("w_base.srw", "global type w_base from w_leaf\nend type\n");
    EXPECT_FALSE(compile_list().empty());
    EXPECT_EQ(OB_BUILD_HIERARCHY_LIST(context(), class_window).size(), 3U);
    const ObClassId child = class_of("w_child");
    // w_child counts as orphaned although its direct ancestor w_base exists, because its line
    // never reaches a system class. With an empty list, at(0) throws and the test fails.
    EXPECT_EQ(OB_GET_ORPHANED_CLASSES(context(), child.group).at(0), child);
}

TEST_F(GroupTable, ValidationFindsLostAndClashingControls)
{
    EXPECT_TRUE(OB_VALIDATE_CLASS(context(), class_of("w_leaf")).empty());
    const std::string help = "type cb_help from commandbutton within ";
    // The order matters: w_child is compiled against the old w_base, which has cb_ok and no
    // cb_help. The new w_base then drops the first and brings the second, so w_child misses one
    // control and clashes over the other.
    save_source("w_child.srw", "global type w_child from w_base\nend type\n" + help + "w_child\nend type\n");
    save_source("w_base.srw", "global type w_base from window\nend type\n" + help + "w_base\nend type\n");
    std::string shown;
    for (const ObAncestorProblem& problem : OB_VALIDATE_CLASS(context(), class_of("w_child")))
        shown += problem.class_name + (problem.kind == ObIoStatus::MissingAncestor ? " lost in " : " clashes in ")
            + problem.other_group_name + "; ";
    EXPECT_EQ(shown, "cb_ok lost in w_base; cb_help clashes in w_base; ");

    // Capturing starts before the run and ends when the text is fetched, so the message is checked
    // rather than printed.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.run());
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Missing ancestor object cb_ok in w_base"), std::string::npos);
}

// Reading the whole of a group of which only the symbols were read leaves it unlocked, with no read lock
// counted against it, so that it is locked and unlocked afresh.
TEST_F(GroupTable, AGroupReadWholeAfterItsSymbolsStartsUnlocked)
{
    const ObGroupIndex child = class_of("w_child").group;
    OB_CLEAR_UNLOCKED_GROUPS(context());
    ASSERT_FALSE(is_loaded(child));
    // Reads just the symbols after the group was unloaded. The read lock taken next lies on this
    // partial group, and OB_GROUP_DATA then reads the whole one.
    ASSERT_TRUE(ob_group_symbols_by_index(context(), child));
    ASSERT_TRUE(OB_LOCK_GROUP(context(), child, false));
    ASSERT_TRUE(OB_GROUP_DATA(context(), child));
    EXPECT_FALSE(OB_IS_GROUP_LOCKED(context(), child));
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(context()), 0);
    // An exclusive lock would be refused if the earlier reader were still counted. The second
    // unlock must fail for the same reason: one lock, one unlock.
    EXPECT_TRUE(OB_LOCK_GROUP(context(), child, true));
    EXPECT_TRUE(OB_UNLOCK_GROUP(context(), child));
    EXPECT_FALSE(OB_UNLOCK_GROUP(context(), child));
    EXPECT_TRUE(OB_LOCK_GROUP(context(), child, false));
    EXPECT_TRUE(OB_UNLOCK_GROUP(context(), child));
    EXPECT_FALSE(OB_IS_GROUP_LOCKED(context(), child));
}

TEST_F(GroupTable, AFreedItemIsTakenAgainBeforeTheTableGrows)
{
    ObLibNode& library = ob_library_node(context(), app.library());
    const ObGroupIndex first = ob_add_grouplist_node(context(), library, "n_first.nvo");
    const ObGroupIndex second = ob_add_grouplist_node(context(), library, "n_second.nvo");
    const ObGroupIndex third = ob_add_grouplist_node(context(), library, "n_third.nvo");
    ASSERT_TRUE(first != no_group && second > first && third > second);
    // The items are freed in the order third, first and taken again as first, third, so the order
    // of freeing is not the order of reuse.
    ob_free_group_item(context(), third);
    ob_free_group_item(context(), first);
    EXPECT_EQ(ob_add_grouplist_node(context(), library, "n_fourth.nvo"), first);
    EXPECT_EQ(ob_add_grouplist_node(context(), library, "n_fifth.nvo"), third);
    // The name is already in the library, so its existing item is given back and no second one is
    // made.
    EXPECT_EQ(ob_add_grouplist_node(context(), library, "n_second.nvo"), second);
}

} // namespace
} // namespace kv::test
