// Members across an ancestry, and the queries over them, on groups read back from a library.
#include "objmgr/ancestry.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/fields.h"
#include "objmgr/functions.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/objects.h"
#include "objmgr/value_queries.h"
#include "sample_objects.h"
#include "support/test_database.h"
#include "typedefs/system_events.h"

namespace kv::test {
namespace {

using ClassModel = SavedWindows;
using Names = std::vector<std::string>;

// The order of the records is kept, so a comparison with a list of names checks the order too.
template <typename Record>
Names names_of(const std::vector<Record>& records)
{
    Names names;
    for (const Record& record : records)
        names.push_back(record.name);
    return names;
}

TEST_F(ClassModel, ThreeGenerationsRunFromTheirStoredForm)
{
    ASSERT_TRUE(app.run());
    EXPECT_EQ(app.global_text("result"), "childOKChild");
}

TEST_F(ClassModel, FunctionSearchGivesTheMostTellingError)
{
    const ObActualArg number{type_int};
    // This argument fits reset, which takes an int array by reference. The last rows drop its two
    // flags: without both the error is ReferenceType, without the first alone it is NotAVariable.
    const ObActualArg numbers{type_int, no_group, true, true};
    const struct {
        std::string name;
        ObRelation relation;
        std::vector<ObActualArg> arguments;
        ObFuncError error;
        // Left empty in the rows that expect an error, which matches the empty name used when
        // nothing is found.
        std::string owner;
    } cases[] = {
        {"label", ObRelation::Stranger, {{type_boolean}}, ObFuncError::None, "w_leaf"},
        {"label", ObRelation::Stranger, {{type_double}}, ObFuncError::None, "w_child"},
        {"label", ObRelation::Stranger, {{type_string}}, ObFuncError::ArgumentType},
        {"label", ObRelation::Stranger, {}, ObFuncError::ArgumentCount},
        {"nothing", ObRelation::Stranger, {}, ObFuncError::UnknownName},
        {"reset", ObRelation::Itself, {numbers}, ObFuncError::None, "w_base"},
        {"reset", ObRelation::Stranger, {numbers}, ObFuncError::Access},
        {"reset", ObRelation::Itself, {number}, ObFuncError::ReferenceType},
        {"reset", ObRelation::Itself, {{type_int, no_group, false, true}}, ObFuncError::NotAVariable},
    };
    // Each search starts at w_leaf and climbs: label with a boolean is found there, with a double
    // one generation up in w_child, and reset in w_base.
    const ObClass leaf = ob_resolve_class(context(), class_of("w_leaf"));
    for (const auto& call : cases) {
        const ObFuncRef found =
            OB_TYPE_FUNC_REF(context(), leaf.group, leaf.type(), call.name, call.relation, call.arguments);
        // The difference of the addresses is the row's index, which names the failing case.
        EXPECT_EQ(found.error, call.error) << &call - cases;
        EXPECT_EQ(found ? found.owner.name() : "", call.owner) << &call - cases;
    }
}

TEST_F(ClassModel, ASecondScriptFunctionOfOneNameIsRefused)
{
    // The two functions differ in their argument, yet one class may hold only one of that name.
    // Versions in different generations are accepted, as label shows.
    EXPECT_FALSE(app.compile({user_object("u_twice", "nonvisualobject",
        "function int f (int n);return 1\nend function\nfunction int f (string s);return 2\nend function")}));
    EXPECT_NE(app.errors().find("C0076"), std::string::npos) << app.errors();
}

TEST_F(ClassModel, FieldsKeepTheirNumbersAndRespectAccess)
{
    const ObClass base = ob_resolve_class(context(), class_of("w_base"));
    const ObClass leaf = ob_resolve_class(context(), class_of("w_leaf"));
    // The class is passed twice, as the one searched and as the one that asks, so each lookup has
    // the rights of its own class. That is why w_base finds its field secret and w_leaf does not.
    const auto field = [&](ObClass owner, std::string_view name) {
        return OB_TYPE_FIELD_REF(context(), owner.group, owner.type(), name, owner.group, owner.type());
    };
    // A field keeps its number in descendants, so code that reaches it by the ancestor's number
    // also works on a w_leaf.
    EXPECT_EQ(field(leaf, "title")->number, field(base, "title")->number);
    EXPECT_TRUE(field(base, "secret"));
    EXPECT_FALSE(field(leaf, "secret"));
    // The control's type lies in the group of w_leaf itself, not in that of the ancestor.
    EXPECT_EQ(field(leaf, "cb_ok")->type_group, leaf.group);

    EXPECT_EQ(names_of(OB_GET_INSTANCE_FIELD_INFO(context(), leaf.id())), (Names{"level", "origin", "corner"}));
    EXPECT_EQ(names_of(OB_GET_FIELDS_OF_CLASS(context(), leaf.id(), class_command_button)), Names{"cb_ok"});
    const auto fields = OB_GET_CLASS_FIELD_INFO(context(), leaf.id());
    // A field's number is also its index in this list, so the numbering and the list have to
    // change together.
    EXPECT_EQ(fields.at(static_cast<std::size_t>(field(leaf, "title")->number)).value->text(), "Child");
}

TEST_F(ClassModel, EventsAreNumberedAncestorsFirst)
{
    const ObClassId child = class_of("w_child");
    const std::vector<ObEventInfo> events = OB_GET_CLASS_EVENT_INFO(context(), child);
    // The events before these three are not checked, so the test does not depend on how many there
    // are.
    const auto last = std::span(events).last(3);
    EXPECT_EQ(last[0].system_name, "kvm_custom01");
    EXPECT_EQ(last[1].name + "/" + last[1].system_name, "ue_plain/");
    EXPECT_EQ(last[2].owner, child);
    // The number is worked out from the size of the list, so that the shift below can be checked
    // relative to it.
    const int number = static_cast<int>(events.size()) + 1;
    EXPECT_EQ(OB_GET_EVENT_ID_FROM_TOKEN(context(), child, kvm_custom02), number);

    // The cached answer must not outlive the change.
    EXPECT_FALSE(OB_NEW_EVENT(context(), class_of("w_base"), "ue_new", "kvm_nothing"));
    EXPECT_TRUE(OB_NEW_EVENT(context(), class_of("w_base"), "UE_New", "kvm_custom03"));
    // The new event of w_base comes before those of w_child, whose event therefore moves up by
    // one. A number kept from before the change would be wrong.
    EXPECT_EQ(OB_GET_EVENT_ID_FROM_TOKEN(context(), child, kvm_custom02), number + 1);
    EXPECT_TRUE(OB_MODIFY_EVENT(context(), child, "ue_more", "kvm_custom04"));
    EXPECT_EQ(OB_GET_EVENT_TOKEN_ID(context(), child, "ue_more"), kvm_custom04);
    EXPECT_TRUE(OB_DELETE_EVENT(context(), child, "ue_more"));
    // Only the class's own events count here: w_child still inherits those of w_base.
    EXPECT_FALSE(OB_HAS_EVENTS(context(), child));
}

TEST_F(ClassModel, AControlClassIsAlsoAFieldOfItsWindow)
{
    const ObClassId window = class_of("w_base");
    // The list is asked for again at each use, so it shows the state after the latest change.
    const auto buttons = [&] { return names_of(OB_GET_FIELDS_OF_CLASS(context(), window, class_command_button)); };
    // The name is stored in lower case, as the next line shows, and the enclosing window gains a
    // field for the control in the same step.
    const ObClassId added = OB_CLASS_DECLARE(context(), window.group, "CB_New", class_command_button, window.type);
    EXPECT_EQ(buttons(), (Names{"cb_ok", "cb_new"}));
    // The id stays valid through the rename, and the field takes the new name. Deleting cb_ok
    // afterwards removes its field as well, which leaves cb_help alone.
    OB_CLASS_RENAME(context(), added, "cb_Help");
    OB_CLASS_DELETE(context(), class_of("w_base", "cb_ok"));
    EXPECT_EQ(buttons(), Names{"cb_help"});
    EXPECT_EQ(OB_GET_WITHIN_CLASS(context(), class_of("w_base", "CB_HELP")), window);

    // A control declared straight from a system class is not inherited. The one in w_child still
    // is, though cb_ok of w_base was deleted above.
    EXPECT_FALSE(OB_IS_CLASS_INHERITED(context(), added));
    EXPECT_TRUE(OB_IS_CLASS_INHERITED(context(), class_of("w_child", "cb_ok")));
    EXPECT_TRUE(OB_IS_CLASS_INHERITED(context(), class_of("w_child")));
}

TEST_F(ClassModel, QueriesDescribeFunctionsClassesAndLiveValues)
{
    const ObClassId base = class_of("w_base");
    EXPECT_EQ(OB_GET_FUNCTION_NAMES(context(), base), (Names{"label", "reset"}));
    // Functions are numbered from 0 in the order of the names above, so 1 is reset.
    const ObFuncInfo reset = OB_GET_FUNCARG_INFO(context(), base, 1).value();
    EXPECT_EQ(reset.access, ObAccess::Protected);
    EXPECT_EQ(reset.arguments.at(0).type_name + reset.arguments.at(0).bounds, "int[]");
    // The number is counted back from the end, where it meets a function from an external library.
    EXPECT_EQ(OB_GET_FUNC_INFO(context(), base, OB_TOTAL_NUMBER_OF_FUNCS(context(), base) - 3)->library, "libc.so.6");
    EXPECT_EQ(names_of(OB_GET_CLASSES_WITHIN_GROUP(context(), base.group, class_structure)), Names{"os_point"});
    EXPECT_EQ(OB_GLOBAL_REFERENCE_OF_CLASS(context(), "W_Base", class_window), base);
    // The name exists but belongs to a window, so asking for a menu of that name finds nothing.
    EXPECT_TRUE(OB_GLOBAL_REFERENCE_OF_CLASS(context(), "w_base", class_menu).is_none());
    EXPECT_EQ(names_of(OB_GET_SHARED_VAR_INFO(context(), base.group, true, true)), Names{"opened"});

    // The queries below read a live window, so the application has to run before its instance is
    // fetched.
    ASSERT_TRUE(app.run());
    const ObInstanceRef leaf = app.global("w_leaf")->instance_ref();
    EXPECT_EQ(OB_GET_OBINST_CLASS_NAME(context(), leaf), "w_leaf");
    EXPECT_EQ(OB_GET_OBINST_SYSTEM_CLASS(context(), leaf), class_window);
    const std::vector<ObVarInfo> fields = OB_GET_OBINST_FIELD_INFO(context(), leaf);
    // Only the first four letters are compared. The field must be in the list, since the result of
    // the search is dereferenced directly.
    EXPECT_EQ(std::ranges::find(fields, "windowtype", &ObVarInfo::name)->value_name.substr(0, 4), "main");
    EXPECT_TRUE(OB_IS_A_TYPEDEF(context(), *std::ranges::find(fields, "cb_ok", &ObVarInfo::name)->value));
}

TEST_F(ClassModel, QueriesDescribeArraysEnumerationsAndWhereNamesLive)
{
    // The object has one field for each case asked about below: arrays of fixed, several and open
    // dimensions, an enumeration with values of its own, and a reference to a window.
    ASSERT_TRUE(app.compile({global_function("int f_one ()", "return 1"),
        {"u_probe.sru",
            "type e_colour enumerated\nred! = 2\ngreen! = 5\nend type\n"
            "global type u_probe from nonvisualobject\nend type\n"
            "type variables\nint fixed[7]\nint bounded[10, 2 to 5]\nint growing[]\n"
            "e_colour colour = green!\nw_child owner\nend variables\n"}}))
        << app.errors();
    // Storing and reloading makes the queries answer from the stored form and not from what the
    // compiler left in memory.
    ASSERT_TRUE(app.save_and_reload());
    const ObClassId probe =
        OB_CLASS_REFERENCE(context(), OB_GROUP_REFERENCE(context(), {}, "u_probe", class_user_object), "u_probe");
    const std::vector<ObVarInfo> fields = OB_GET_CLASS_FIELD_INFO(context(), probe);
    // The reference points into fields, which must stay unchanged while it is used; the name has
    // to exist there.
    const auto value_of = [&](std::string_view name) -> const OtValue& {
        return *std::ranges::find(fields, name, &ObVarInfo::name)->value;
    };
    EXPECT_EQ(OB_GET_ARRAY_BOUNDS_STRING(value_of("fixed")), "[7]");
    // A lower bound of 1 is left out, so 1 to 10 reads "10" while 2 to 5 is written in full.
    EXPECT_EQ(OB_GET_ARRAY_BOUNDS_STRING(value_of("bounded")), "[10, 2 TO 5]");
    EXPECT_EQ(OB_GET_ARRAY_BOUNDS_STRING(value_of("growing")), "[]");
    EXPECT_EQ(OB_GET_ARRAY_BOUNDS_STRING(value_of("colour")), "");
    const ObArrayInfo bounded = OB_GET_ARRAY_INFO(value_of("bounded")).value();
    // Ten by four, as 2 to 5 covers four places, makes 40 elements.
    EXPECT_EQ(bounded.elements.size(), 40U);
    EXPECT_EQ(bounded.bounds, (std::vector<ObArrayBounds>{{1, 10}, {2, 5}}));
    // A value that is no array gives an empty result here and an empty string above, not an error.
    EXPECT_FALSE(OB_GET_ARRAY_INFO(value_of("colour")));

    const std::vector<ObClassEntry> enums = OB_GET_ENUMS_WITHIN_GROUP(context(), probe.group);
    ASSERT_EQ(names_of(enums), Names{"e_colour"});
    const std::vector<ObEnumValue> colours = OB_GET_ENUM_INFO(context(), enums[0].class_id);
    ASSERT_EQ(names_of(colours), (Names{"green", "red"})); // by name
    // Both values are checked in one number: green is 5 and red is 2, so 5 * 10 + 2 is 52. Swapped
    // values would give 25.
    EXPECT_EQ(colours[0].value * 10 + colours[1].value, 52);
    EXPECT_TRUE(OB_IS_AN_ENUM(context(), probe.group, value_of("colour")));
    EXPECT_FALSE(OB_IS_AN_ENUM(context(), probe.group, value_of("fixed")));

    const auto fields_of_class = [&](ObTypeWord type, ObFieldSelector selector) {
        return names_of(OB_FETCH_FIELDS_OF_CLASS(context(), probe, type, selector));
    };
    // owner is declared as w_child but found under the system class window, so the match is made
    // on what the class descends from. The next line shows that a declared variable is not among
    // the attributes.
    EXPECT_EQ(fields_of_class(class_window, ObFieldSelector::All), Names{"owner"});
    EXPECT_EQ(fields_of_class(class_window, ObFieldSelector::Attributes), Names{});
    const ObClassId base = class_of("w_base");
    EXPECT_EQ(names_of(OB_GET_SHARED_VARS_OF_CLASS(context(), base.group, true, false, type_long)), Names{"opened"});
    // opened is a long, so the same query for int must come back empty.
    EXPECT_TRUE(OB_GET_SHARED_VARS_OF_CLASS(context(), base.group, true, false, type_int).empty());
    // A plain type names no class, and no script is running in this test; both queries answer with
    // an empty list.
    EXPECT_TRUE(OB_GET_CLASS_FIELD_INFO(context(), {base.group, type_int}).empty());
    EXPECT_TRUE(OB_GET_LOCAL_VAR_INFO(context()).empty());
    EXPECT_EQ(OB_GET_OBINST_SYSTEM_CLASS(context(), {}), no_type);

    EXPECT_EQ(OB_GLOBAL_REFERENCE(context(), "W_CHILD"), class_of("w_child"));
    EXPECT_EQ(OB_GLOBAL_REFERENCE_IN_LIB(context(), "w_child", app.library(), class_window), class_of("w_child"));
    EXPECT_EQ(OB_GET_SYSTEM_CLASS(context(), class_of("w_leaf")), class_window);
    const ObFuncLocation one = OB_GET_GLOBAL_FUNC_INDEX(context(), "F_One");
    // A global function belongs to a class with its own name, so the owner is f_one and the index
    // there is 0.
    EXPECT_EQ(one.function_index, 0);
    EXPECT_EQ(OB_CLASS_NAME(context(), one.owner), "f_one");
    EXPECT_EQ(OB_GET_FUNC_INDEX_IN_LIB(context(), "f_one", app.library()).owner, one.owner);
    const ObFuncLocation none = OB_GET_FUNC_INDEX_IN_LIB(context(), "f_none", app.library());
    // A missing function is reported in both parts, the index and the owner, so a caller may test
    // either.
    EXPECT_EQ(none.function_index, not_found);
    EXPECT_TRUE(none.owner.is_none());
}

TEST(ApplicationQueries, ListTheExternalFunctionsOfTheApplication)
{
    ScriptFixture fixture;
    ASSERT_TRUE(fixture.compile({application("", "",
        "type prototypes\nfunction long labs (long n) library \"libc.so.6\"\n"
        "subroutine srand (uint seed) library \"libc.so.6\"\nend prototypes")}))
        << fixture.errors();
    // The names come without their library, and a subroutine is listed like a function.
    EXPECT_EQ(OB_GET_DLL_FUNC_NAMES(fixture.context()), (Names{"labs", "srand"}));
}

TEST(ApplicationQueries, VariableListsLeaveOutTheHiddenVariablesOfCursors)
{
    // The database and the session are declared before the fixture and so destroyed after it,
    // which matters because the fixture is handed a bare pointer to the session.
    const TestDatabase database;
    const DbiSessionPtr session = database.connect();
    ScriptFixture fixture({.connect = [&] { return session.get(); }});
    // The cursor declared beside kept makes the compiler add a variable of its own, which the
    // lists below must not show.
    ASSERT_TRUE(fixture.compile({application("", "long kept\ndeclare c_rows dynamic cursor for sqlsa;")}))
        << fixture.errors();
    const ObGroupIndex group = fixture.group("app.sra")->index;
    // The five variables that each application has come first, followed by the declared one.
    EXPECT_EQ(names_of(OB_GET_SHARED_VAR_INFO(fixture.context(), group, false, true)),
        (Names{"sqlca", "sqlda", "sqlsa", "error", "message", "kept"}));
    // Asking for the cursor type directly does not bring the hidden variable out either.
    EXPECT_TRUE(OB_GET_SHARED_VARS_OF_CLASS(fixture.context(), group, false, true, type_cursor).empty());
}

} // namespace
} // namespace kv::test
