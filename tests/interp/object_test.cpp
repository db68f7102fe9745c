// Objects: their lives, their ancestors, their events, and what the window layer hears of them.
#include "interp/script_run.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "typedefs/system_types.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::ElementsAre;

// The create and destroy scripts append to a global named log, so any script loaded with these
// types must declare it. The types differ where lookup matters: u_dog replaces kind and sound and
// calls its ancestor's create itself, while u_puppy has no create script and inherits that of
// u_dog. The destroy script of u_puppy destroys its own object again, which must not start the
// script a second time.
const std::vector<ObjectSource> family = {
    {"u_animal.sru", R"(shared variables
int born
end variables
global type u_animal from nonvisualobject
string kind = "animal"
end type
type variables
int legs = 2
end variables
forward prototypes
public function string sound ()
public function string speak ()
public function int births ()
public function string kind_of ()
end prototypes
public function string sound ();return "..."
end function
public function string speak ();return kind + " says " + sound()
end function
public function int births ();return born
end function
public function string kind_of ();return kind
end function
on u_animal.create;born++
log = log + "+animal"
end on
on u_animal.destroy;log = log + "-animal"
end on
)"},
    {"u_dog.sru", R"(global type u_dog from u_animal
string kind = "dog"
end type
forward prototypes
public function string sound ()
public function int grow (int by)
public function int vanish ()
end prototypes
public function string sound ();return "woof"
end function
public function int grow (int by);legs = legs + by
legs += by
legs++
return this.legs
end function
public function int vanish ();u_dog me
me = this
destroy me
return legs
end function
on u_dog.create;call u_animal::create
legs = 4
log = log + "+dog"
end on
)"},
    {"u_puppy.sru", R"(global type u_puppy from u_dog
end type
forward prototypes
public function string sound ()
end prototypes
public function string sound ();return "small " + super::sound()
end function
on u_puppy.destroy;log = log + "-puppy"
call super::destroy
u_puppy me; me = this; destroy me
end on
)"},
    global_function("nest (u_animal outer, int depth)", R"(u_animal mine
mine = create u_animal
if depth > 0 then
    nest(mine, depth - 1)
    if mine = outer then log = log + "same"
else
    destroy outer
end if
if depth = 1 then mine.legs = 1)"),
    global_function("int kill (ref u_animal victim)", "destroy victim; return 1"),
};

// Writes down each notification in order of arrival, so that a test can compare the whole
// sequence. A test attaches it through the runtime's window_layer after loading and before
// running.
struct Listener final : RtWindowLayer {
    void FN_FIELDUPDATE(RtContext&, ObInstanceRef, int field) override
    {
        heard.push_back("field " + std::to_string(field));
    }
    void FN_FIELDITEMUPDATE(RtContext&, ObInstanceRef, int field, std::int32_t element) override
    {
        heard.push_back("field " + std::to_string(field) + " item " + std::to_string(element));
    }
    void FN_RTTERMINATE(RtContext&, RtHaltMode mode) override
    {
        heard.push_back(mode == RtHaltMode::Close ? "close" : "end");
    }
    void FN_RTSUSPEND(RtContext&, bool) override { heard.push_back("suspend"); }
    int FN_RTRESPCNT(RtContext&) override { return 0; }
    void release_session(RtContext&, DbiSession&) override {}

    std::vector<std::string> heard;
};

} // namespace

TEST(Objects, ThreeGenerations)
{
    // speak is written in u_animal but calls the sound of the object's own class, and a puppy
    // keeps the kind of u_dog. births is 2 because a shared variable is one for the class and the
    // dog's create counts too. An ancestor variable may be assigned to a u_dog variable if the
    // object is a dog or a descendant; a plain u_animal gives R0023. grow(2) takes legs from 4 to
    // 6, 8 and 9, hence 909.
    const ScriptCase cases[] = {
        {"string result, log",
            "u_animal a[3]; int i; a[1] = create u_animal; a[2] = create u_dog; a[3] = create u_puppy\n"
            "for i = 1 to 3; result = result + a[i].speak() + '/'; next",
            "animal says .../dog says woof/dog says small woof/"},
        {"string result, log", "u_puppy p; p = create u_puppy; destroy p; result = log", "+animal+dog-puppy-animal"},
        {"int result[]\nstring log",
            "u_animal a, b; a = create u_dog; b = create u_animal; result = {a.legs, b.legs, b.births()}", "{4, 2, 2}"},
        {"int result\nstring log", "u_animal a; u_dog d; a = create u_puppy; d = a; result = d.legs", "4"},
        {"int result\nstring log", "u_animal a; u_dog d; a = create u_animal; d = a", "R0023"},
        {"int result\nstring log", "u_dog d; d = create u_puppy; result = d.grow(2) * 100 + d.legs", "909"},
        {"string result, log", "u_animal a; a = create u_dog; result = a.kind_of() + '/' + a.kind_of()", "dog/dog"},
    };
    expect_outcomes(cases, family);
}

TEST(Objects, DestroyingClearsEveryReference)
{
    // In the first case result[2] refers to a destroyed object when a new dog is created;
    // destroying through it must neither fail nor hit the new dog. In a.legs = kill(a) the object
    // goes while the right side is computed, so the store itself must find it gone. nest(none, 1)
    // creates an object, and the inner call at depth 0 destroys it as its outer, so mine.legs
    // fails back in the first call.
    const ScriptCase cases[] = {
        {"u_animal result[]\nstring log",
            "result[1] = create u_dog; result[2] = result[1]; destroy result[1]; result[3] = create u_dog; destroy result[2]",
            "{invalid, invalid, object}"},
        {"boolean result\nstring log", "u_animal a, never; a = create u_dog; destroy a; result = a = never", "true"},
        {"int result\nstring log", "u_animal a; result = a.legs", "R0002"},
        {"string result, log", "u_animal a; result = a.speak()", "R0002"},
        {"int result\nstring log", "u_animal a; a = create u_dog; a.legs = kill(a)", "R0002"},
        {"int result\nstring log", "u_animal none; nest(none, 1)", "R0002"},
        {"int result\nstring log", "u_dog d; d = create u_dog; result = d.vanish()", "R0002"},
    };
    expect_outcomes(cases, family);
}

TEST(Objects, ACallOnNullIsNull)
{
    ScriptRun app;
    app.load("result = pet.speak()", "string result, log\nu_animal pet", family);
    // A null reference differs from one that was never assigned: calling through it gives null,
    // not R0002. The global exists only after load, and the run does not reset it.
    app.global("pet")->set_null();
    EXPECT_EQ(app.outcome(), "null");
}

TEST(Objects, AnExecutableCallsByCompiledNumber)
{
    ScriptRun app;
    app.load("u_animal a; a = create u_puppy; result = a.speak(); destroy a; result = result + log",
        "string result, log", family);
    // With this off, the calls must still reach the puppy's own sound and both destroy scripts,
    // with the same text as when the check is on.
    app.runtime().late_field_check = false;
    EXPECT_EQ(app.outcome(), "dog says small woof+animal+dog-puppy-animal");
}

TEST(Objects, FieldsAreFoundByNameInAnObjectChangedSinceTheCompile)
{
    const auto box = [](std::string_view fields) {
        return user_object("u_box", "nonvisualobject", "type variables\n" + std::string(fields) + "\nend variables");
    };
    for (const auto& [fields, expected] :
        {std::pair("int depth = 3, width = 9", "9"), std::pair("int depth", "R0013")}) {
        ScriptRun app;
        app.load("u_box b; b = create u_box; result = b.width", "int result", {box("int width = 5")});
        // Only u_box is compiled again; the script that reads b.width keeps its old compiled form.
        // In the first pair width has moved from first to second place and must still be found,
        // giving 9; in the second it is gone, giving R0013.
        app.stop();
        ASSERT_TRUE(app.compile({box(fields)})) << app.errors();
        EXPECT_EQ(app.outcome(), expected);
    }
}

// A descendant compiled before its ancestor gained a field may hold one of the same name; the ancestor's
// scripts still mean their own, on the descendant and on the ancestor alike.
TEST(Objects, AnAncestorsScriptMeansItsOwnFieldWhereAnOlderDescendantHasANamesake)
{
    const auto base = [](std::string_view variables, std::string_view answer) {
        return user_object("u_base", "nonvisualobject",
            "type variables\n" + std::string(variables)
                + "\nend variables\nforward prototypes\n"
                  "public function int of_v ()\nend prototypes\npublic function int of_v ();return "
                + std::string(answer) + "\nend function");
    };
    ScriptRun app;
    app.load("u_next n; u_base b; n = create u_next; b = create u_base; result = n.of_v() * 10 + b.of_v()",
        "int result",
        {base("int w = 5", "w"), user_object("u_next", "u_base", "type variables\nint v = 2\nend variables")});
    // u_next is not compiled again, so its own v = 2 now stands beside the new v = 1 of u_base.
    // Both calls must return 1, which makes 1 * 10 + 1 = 11; taking the descendant's v would give
    // 21.
    app.stop();
    ASSERT_TRUE(app.compile({base("int w = 5, v = 1", "v")})) << app.errors();
    EXPECT_EQ(app.outcome(), "11");
}

// An attribute takes a new initial value where the type declares it again. An instance variable cannot
// take an attribute's name: read from source it is left out without a word, and the attribute keeps its
// value.
TEST(Objects, ARedeclaredAttributeTakesTheNewValueAndAnInstanceVariableCannotShadowOne)
{
    // u_t sets width in its type block, u_i tries it as an instance variable. Between two script
    // types the same form does work: u_next gives x the value 2. The digits of 802 are thus 8 from
    // u_t, 0 from u_i and 2 from u_next.
    const std::vector<ObjectSource> types = {
        {"u_t.sru", "global type u_t from userobject\nint width = 8\nend type\n"},
        user_object("u_i", "userobject", "type variables\nint width = 7\nend variables"),
        user_object("u_base", "nonvisualobject", "type variables\nint x = 1\nend variables"),
        user_object("u_next", "u_base", "type variables\nint x = 2\nend variables"),
    };
    ScriptRun app;
    app.load("u_t t; u_i i; u_next n; t = create u_t; i = create u_i; n = create u_next\n"
             "result = t.width * 100 + i.width * 10 + n.x",
        "int result", types);
    EXPECT_EQ(app.outcome(), "802");
}

TEST(Objects, AnAncestorCreatesTheDescendantsNestedClasses)
{
    // w_child has no create script. The inherited one says create cb_ok, which must be resolved
    // against the class of the window being created, so a w_child gets its own button with the
    // text Fine. The button's create script reads parent.title, so parent must be set before that
    // script runs.
    const std::vector<ObjectSource> windows = {{"w_base.srw", R"(forward
global type w_base from window
end type
type cb_ok from commandbutton within w_base
end type
end forward
global type w_base from window
string title = "base"
cb_ok cb_ok
end type
on w_base.create
this.cb_ok = create cb_ok
end on
type cb_ok from commandbutton within w_base
string text = "OK"
end type
on cb_ok.create;result = text + " in " + parent.title
end on
)"},
        {"w_child.srw", R"(forward
global type w_child from w_base
end type
end forward
global type w_child from w_base
string title = "child"
end type
type cb_ok from w_base`cb_ok within w_child
string text = "Fine"
end type
)"}};
    const ScriptCase cases[] = {
        {"string result", "w_base w; w = create w_base", "OK in base"},
        {"string result", "w_base w; w = create w_child", "Fine in child"},
    };
    expect_outcomes(cases, windows);
}

TEST(Objects, MenusBelongToTheWindowThatCreatesThem)
{
    // The menus are created from inside w_main.create, one level within the other, and the
    // innermost already needs its window there: parentwindow must be known before the window's
    // create script has ended. prefix is an instance variable of m_main, reached from m_quit two
    // levels down.
    const std::vector<ObjectSource> objects = {{"m_main.srm", R"(forward
global type m_main from menu
end type
type m_file from menu within m_main
end type
type m_quit from menu within m_file
end type
end forward
global type m_main from menu
m_file m_file
end type
type variables
string prefix = "menu of "
end variables
on m_main.create;this.m_file = create m_file
end on
type m_file from menu within m_main
m_quit m_quit
end type
on m_file.create;this.m_quit = create m_quit
end on
type m_quit from menu within m_file
end type
on m_quit.create;result = prefix + parentwindow.title
end on
)"},
        {"w_main.srw",
            "global type w_main from window\nstring title = 'main'\nend type\non w_main.create;menuid = create m_main\nend on\n"}};
    ScriptRun app;
    app.load("w_main w; w = create w_main", "string result", objects);
    EXPECT_EQ(app.outcome(), "menu of main");

    // A preview must not create a menu that a painter has open.
    const ObClassId window = OB_CLASS_REFERENCE(app.context(), app.group("w_main.srw")->index, "w_main");
    ASSERT_TRUE(OB_LOCK_GROUP(app.context(), app.group("m_main.srm")->index, true));
    // The check holds for one creation only. The first attempt meets the locked m_main and yields
    // no instance; the second succeeds although the lock is still held.
    OB_CHECK_FOR_LOCKED_MENU(app.context());
    EXPECT_TRUE(OB_CREATE_OBINST(app.context(), window).is_none());
    EXPECT_FALSE(OB_CREATE_OBINST(app.context(), window).is_none());
}

// u_plain has nothing to keep, so its group is dropped once p is destroyed. u_animal has the
// shared variable born, which must outlive the last instance: the second run counts on from 1 to
// 2.
TEST(Objects, AGroupLeavesMemoryWithItsLastInstanceUnlessItHasStateToKeep)
{
    std::vector<ObjectSource> objects = family;
    objects.push_back(user_object("u_plain", "nonvisualobject", ""));
    ScriptRun app;
    app.load(
        "u_plain p; u_animal a; p = create u_plain; a = create u_animal; result = a.births(); destroy p; destroy a",
        "int result\nstring log", objects);
    // The index is taken before the run because it stays valid when the group itself is unloaded.
    const ObGroupIndex plain = app.group("u_plain.sru")->index;
    EXPECT_EQ(app.outcome(), "1");
    EXPECT_FALSE(ob_group_item(app.context(), plain)->group);
    EXPECT_EQ(app.outcome(), "2");
}

TEST(Objects, TheWindowLayerHearsOfAttributesOnly)
{
    ScriptRun app;
    app.load("u_animal a; a = create u_animal\n"
             "a.legs = 3; a.kind = null_string\n"
             "error.number = 1; error.number++; sqlda.inputlong[3] = 1; halt close",
        "string log", family);
    Listener listener;
    app.runtime().window_layer = &listener;
    app.run();
    // The stores into legs and kind are missing, as both are fields declared by a script type.
    // Both the assignment and the ++ on error.number are reported as field 0. Element numbers are
    // passed from zero, so inputlong[3] arrives as item 2.
    EXPECT_THAT(listener.heard, ElementsAre("field 0", "field 0", "field 3 item 2", "close"));
}

TEST(Objects, AFunctionStoringIntoItsOwnAttributeIsHeard)
{
    const std::vector<ObjectSource> types = {{"u_fault.sru", R"(global type u_fault from error
end type
type variables
long count
end variables
forward prototypes
public function long bump (long by)
end prototypes
public function long bump (long by);count = count + by
number = number + by * count
return count * 100 + number
end function
)"}};
    ScriptRun app;
    // The first call leaves count 2 and number 2 * 2 = 4 and returns 204; the second leaves count
    // 5 and number 4 + 3 * 5 = 19 and returns 519. Together they make 2040519.
    app.load("u_fault f; f = create u_fault; result = f.bump(2) * 10000 + f.bump(3)", "long result", types);
    Listener listener;
    app.runtime().window_layer = &listener;
    EXPECT_EQ(app.outcome(), "2040519");
    // One entry for each store into number, which is inherited from error; the two stores into
    // count are not reported.
    EXPECT_THAT(listener.heard, ElementsAre("field 0", "field 0"));
}

TEST(Objects, HaltCloseAdmitsOnlyTheCloseScript)
{
    for (const auto& [halt, expected] : {std::pair("halt close", "closed"), std::pair("halt", "")}) {
        ScriptRun app;
        app.load(halt, "string result", {},
            "on app.close;result = result + 'closed'\nend on\non app.idle;result = 'idle'\nend on");
        app.run();
        // Idle is sent before and after close, because it must be refused both while the close
        // script is pending and once it has run. An idle script that did run would replace result
        // with its own text. After a plain halt not even close is admitted.
        for (const int event :
            {sys::application::idle_event, sys::application::close_event, sys::application::idle_event})
            RT_EVT_HANDLER(app.runtime(), app.runtime().app_instance, event);
        EXPECT_EQ(app.global_text("result"), expected);
    }
}

// The function is compiled a second time after the first run has stopped, and the new run context
// must call the version that returns 2.
TEST(Objects, ARunInTheEnvironmentUsesUnsavedChanges)
{
    ScriptRun app;
    app.load("", "", {global_function("int version ()", "return 1")});
    app.stop();
    ASSERT_TRUE(app.compile({global_function("int version ()", "return 2")})) << app.errors();

    const std::unique_ptr<RtContext> run = RT_CREATE_RUN_CONTEXT(app.runtime());
    ASSERT_TRUE(run);
    RT_START_RUN(*run);
    EXPECT_EQ(RT_DEBUG_EXPORT(*run, "version", {}), 2);
    // The run is stopped while its context still exists; the unique_ptr frees the context at the
    // end of the test.
    RT_STOP_RUN(*run);
}

TEST(Errors, TheBoxNamesThePlace)
{
    const std::string lead =
        "Korvane Application Execution Error (R0001): Application terminated.\n\nError: Divide by zero";
    const std::vector<ObjectSource> objects = {
        global_function("broken ()", "int z\nz = 1 / z\nz = 2"),
        user_object("u_bad", "nonvisualobject",
            "forward prototypes\npublic subroutine fail ()\nend prototypes\npublic subroutine fail ();int z\n\nz /= z\nend subroutine"),
        // Heads on lines of their own, as source files have them: the lines are still those of the script.
        user_object("u_file", "nonvisualobject",
            "forward prototypes\npublic subroutine fail ()\nend prototypes\npublic subroutine fail ()\nint z\n\nz /= z\n"
            "end subroutine"),
    };
    const std::pair<const char*, const char*> cases[] = {
        {"broken()", " at line 2 in function broken"},
        {"u_bad b; b = create u_bad; b.fail()", " at line 3 in function fail of object u_bad."},
        {"u_file f; f = create u_file; f.fail()", " at line 3 in function fail of object u_file."},
        {"int z\nz /= z\nz = 1", " at line 2 in open event of object app."},
    };
    for (const auto& [script, place] : cases) {
        ScriptRun app;
        app.load(script, "", objects);
        Listener listener;
        app.runtime().window_layer = &listener;
        EXPECT_FALSE(app.run());
        EXPECT_THAT(app.boxes, ElementsAre(lead + place));
        // The window layer is told to suspend before it hears of the end, and it hears end, not
        // close, since the error does not count as halt close.
        EXPECT_THAT(listener.heard, ElementsAre("suspend", "end"));
    }
}

TEST(Errors, TheSystemErrorEventTakesThem)
{
    const char* const handler =
        "on app.systemerror;result = result + error.text + ' in ' + error.object + '.' + error.routine\n"
        "numbers = {error.number, error.line}\nend on";
    ScriptRun app;
    app.load("int a[], n = 5\nn = a[1]\nif n = 5 then result = result + ', went on'", "string result\nlong numbers[]",
        {}, handler);
    EXPECT_EQ(app.outcome(), "Array boundary exceeded in app.open, went on");
    EXPECT_EQ(app.global_text("numbers"), "{3, 2}");

    // Having a handler does not make each error survivable: after a division by zero the script
    // stops, and went on is never stored.
    const ScriptCase stopping[] = {{"string result\nlong numbers[]", "int z; z /= z; result = 'went on'", "stopped"}};
    expect_outcomes(stopping, {}, handler);
    // Here the handler itself divides by zero. That second error is the outcome, in place of the
    // boundary error that started the handler, and it does not call the handler again.
    const ScriptCase failing_again[] = {{"int result", "int a[1]; a[2] = 1", "R0001"}};
    expect_outcomes(failing_again, {}, "on app.systemerror;result /= 0\nend on");
}

// An element that an operator reads, or that takes what it computes, fails on the line of the subscript.
TEST(Errors, AnElementInAnOperatorFailsOnTheLineOfItsSubscript)
{
    const char* const handler = "on app.systemerror;numbers = {error.number, error.line}\nend on";
    const std::pair<const char*, const char*> cases[] = {
        {"long a[2], k = 3, t\nt = t + &\na[k]", "{3, 3}"},
        {"long a[2], k = 3, t\nt = a[k] &\n* 2", "{3, 2}"},
        {"long a[2], k = 3\na[k] &\n= k + 1", "{3, 2}"},
        {"long a[2], k = 3\na[k] = &\nk + 1", "{3, 2}"},
    };
    for (const auto& [script, numbers] : cases) {
        SCOPED_TRACE(script);
        ScriptRun app;
        app.load(script, "long numbers[]", {}, handler);
        app.run();
        EXPECT_EQ(app.global_text("numbers"), numbers);
    }
}

} // namespace kv::test
