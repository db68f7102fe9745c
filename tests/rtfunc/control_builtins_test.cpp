// Lists, drag and drop, and user objects that are opened at run time or come from a library.

#include "platform/kernel/file.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/window_context.h"
#include "support/app_fixture.h"

#include <filesystem>
#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using Steps = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Each expression is evaluated after those before it.
void expect_values(AppFixture& app, Steps steps)
{
    // A failed step does not stop the later ones, which run on whatever state it left, so the
    // first failure in a list is the one to look at. The expression is added to the message
    // because every step reports the same source line.
    for (const auto& [expression, value] : steps)
        EXPECT_EQ(app.eval(expression), value) << expression;
}

TEST(ListBuiltins, BothKindsOfListTakeTheSameCalls)
{
    for (const char* kind : {"listbox", "dropdownlistbox"}) {
        SCOPED_TRACE(kind);
        AppFixture app;
        // Sorted=false keeps the items where the calls put them, which the positions expected
        // below rely on.
        app.start(
            "Open(w)", {window_source("w", main_window, {{"l", kind, at(10, 10, 100, 80) + "boolean Sorted=false"}})});
        // Positions count from 1, and inserting at 0 appends: after three calls the list is plum,
        // pear, fig. FindItem matches a prefix in either case and starts after the given position,
        // so 'p' from 1 gives 2, and from 3 it wraps round to 1. A miss is -1 from FindItem but 0
        // from SelectItem. DeleteItem answers the number of items left, here 2.
        expect_values(app,
            {{"w.l.AddItem('pear')", "1"}, {"w.l.InsertItem('plum', 1)", "1"}, {"w.l.InsertItem('fig', 0)", "3"},
                {"w.l.InsertItem('far', 9)", "-1"}, {"w.l.FindItem('P', 0)", "1"}, {"w.l.FindItem('p', 1)", "2"},
                {"w.l.FindItem('p', 3)", "1"}, {"w.l.FindItem('x', 0)", "-1"}, {"w.l.SelectItem('fi', 0)", "3"},
                {"w.l.SelectItem('x', 0)", "0"}, {"w.l.SelectItem(2)", "2"}, {"w.l.SelectItem(0)", "0"},
                {"w.l.DeleteItem(1)", "2"}, {"w.l.DeleteItem(0)", "-1"}, {"w.l.Text(1)", "pear"}, {"w.l.Text(0)", ""},
                {"w.l.TotalItems()", "2"}, {"w.l.Reset()", "1"}, {"w.l.TotalItems()", "0"}});
    }
}

TEST(ListBuiltins, ADropDownShowsTheItemThatAPrefixSelects)
{
    AppFixture app;
    app.start("Open(w)",
        {window_source(
            "w", main_window, {{"l", "dropdownlistbox", at(10, 10, 100, 80) + "string Item[]={\"apple\", \"fig\"}"}})});
    // Without an argument, Text is the property of the control and not the item lookup of the test
    // above. It must follow the selection, although the script never assigns it.
    expect_values(app, {{"w.l.SelectItem('fi', 0)", "2"}, {"w.l.Text", "fig"}});
}

TEST(ListBuiltins, EditCallsOnControlsWithoutATextToEdit)
{
    AppFixture app;
    app.start("Open(w)",
        {window_source("w", main_window,
            {{"ddl", "dropdownlistbox", at(10, 10, 100, 80) + "string Item[]={\"b\", \"a\"}\nstring Text=\"a\""},
                {"sle", "singlelineedit", at(10, 100, 100, 24) + "string Text=\"abc\""},
                {"mle", "multilineedit", at(10, 130, 100, 60)},
                {"lb", "listbox", at(120, 10, 100, 80) + "string Item[]={\"b\", \"d\"}\nboolean Sorted=true"},
                {"pic", "picture", at(120, 100, 40, 40)}})});
    // The sums check several calls in one step: -5 is -1 from each of five calls, and -2 is -1
    // from each of two. In the sorted list b, d the requested position 1 gives way to the order,
    // so 'c' lands at 2.
    expect_values(app,
        {{"w.ddl.Clear() + w.ddl.Copy() + w.ddl.Cut() + w.ddl.Paste() + w.ddl.Position()", "-5"},
            {"w.ddl.SelectedStart() + w.ddl.SelectedLength()", "-2"}, {"w.ddl.SelectedText()", ""},
            {"w.sle.SelectText(1, 0)", "0"}, {"w.sle.Scroll(1)", "-1"}, {"w.mle.LineCount()", "0"},
            {"w.lb.InsertItem('c', 1)", "2"}, {"w.lb.Text(2)", "c"}, {"w.pic.SetPicture(Blob('short'))", "-1"}});
}

TEST(ListBuiltins, SelectionOfAListBox)
{
    const std::string items = "string Item[]={\"a\", \"c\", \"e\", \"g\"}\n";
    AppFixture app;
    // The first list is only 36 high, too low for its five items after the insertion, so that it
    // can scroll to item 3 as its top.
    app.start("Open(w)",
        {window_source("w", main_window,
            {{"one", "listbox", at(10, 10, 100, 36) + items + "boolean Sorted=true"},
                {"many", "listbox", at(120, 10, 100, 80) + items + "boolean MultiSelect=true"}})});
    // SetState and TotalSelected fail on the single-selection list, as SelectItem does on the
    // multiple one. In the latter, position 0 addresses every item in SetState: four are selected,
    // clearing item 1 leaves three, and the first of those is item 2, 'c'. State has no such
    // meaning for 0 and answers -1, as it does past the end.
    expect_values(app,
        {{"w.one.SelectedIndex()", "-1"}, {"w.one.SelectedItem()", ""}, {"w.one.InsertItem('b', 4)", "2"},
            {"w.one.SetState(1, true)", "-1"}, {"w.one.TotalSelected()", "-1"}, {"w.one.SetTop(3)", "1"},
            {"w.one.Top()", "3"}, {"w.many.SelectItem(1)", "-1"}, {"w.many.SetState(0, true)", "1"},
            {"w.many.SetState(1, false)", "1"}, {"w.many.TotalSelected()", "3"}, {"w.many.SelectedIndex()", "2"},
            {"w.many.SelectedItem()", "c"}, {"w.many.State(1)", "0"}, {"w.many.State(2)", "1"},
            {"w.many.State(0)", "-1"}, {"w.many.State(9)", "-1"}});
}

TEST(ListBuiltins, ListAFolder)
{
    std::filesystem::create_directories("papers/old");
    write_whole_file("papers/a.txt", "");
    write_whole_file("papers/b.dat", "");
    AppFixture app;
    app.start("Open(w)",
        {window_source(
            "w", main_window, {{"lb", "listbox", at(10, 10, 100, 80)}, {"st", "statictext", at(10, 100, 300, 20)}})},
        "string name");
    // A folder that does not exist leaves the text control as it was. The second listing holds
    // a.txt and the subfolder in brackets, but not b.dat, which the pattern excludes. Only the end
    // of the path is compared, since its start depends on where the test runs. DirSelect fills the
    // name in both cases and returns true just for a folder, whose brackets it replaces with a
    // closing slash.
    expect_values(app,
        {{"w.lb.DirList('nowhere/*.txt', 0, w.st)", "false"}, {"w.st.Text", ""},
            {"w.lb.DirList('papers/*.txt', 16, w.st)", "true"}, {"Right(w.st.Text, 7)", "/papers"},
            {"w.lb.FindItem('b.', 0)", "-1"}, {"w.lb.SelectItem('a.', 0) > 0 and not w.lb.DirSelect(name)", "true"},
            {"name", "a.txt"}, {"w.lb.SelectItem('[old', 0) > 0 and w.lb.DirSelect(name)", "true"}, {"name", "old/"}});
}

// Fixture for a window in which the label, the list and the window itself write their drag events
// to the log. The tests read the order of those events to see which object the drag was over.
class DragAndDrop : public ::testing::Test {
protected:
    static std::vector<EventScript> noting_drags(std::string_view name, std::string_view after_drop = {})
    {
        std::vector<EventScript> scripts;
        for (const char* phase : {"enter", "within", "leave"})
            scripts.push_back({fmt::format("drag{}", phase), fmt::format("note('{}.{}')", name, phase)});
        // The drop also notes the class name of the dragged object, so the log tells source from
        // target: 'lb.drop:st' is the label dropped on the list. The extra statements run last,
        // after the note is written.
        scripts.push_back({"dragdrop",
            fmt::format("draggablecontrol what\nwhat = DraggedObject()\nnote('{}.drop:' + what.ClassName())\n{}", name,
                after_drop)});
        return scripts;
    }

    // Returns with the button still held down over the label, whose DragAuto has then already
    // begun a drag. Each test therefore starts in the middle of a drag, with 'st.enter' in the
    // log.
    void start(std::string_view after_drop = {})
    {
        app.start("Open(w)",
            {window_source("w", main_window,
                 {{"st", "statictext", at(10, 10, 60, 20) + "boolean DragAuto=true", noting_drags("st")},
                     {"lb", "listbox", at(200, 10, 100, 80), noting_drags("lb", after_drop)}},
                 noting_drags("w")),
                window_source("w_ask", at(100, 100, 200, 100) + "WindowType WindowType=Response!",
                    {{"ok", "commandbutton", at(10, 10, 60, 24), {{"clicked", "note('ok'); Close(Parent)"}}}})});
        // The handle is fetched while the window exists, because one test uses it after the window
        // has closed.
        w = app.window("w");
        app.ui.move_mouse(w, {20, 20});
        app.ui.mouse_down();
    }

    AppFixture app;
    HWND w;
};

TEST_F(DragAndDrop, ByMouseWithAnOutline)
{
    start();
    // The label was grabbed 10 pixels in from its left and top edges, so with the pointer at (100,
    // 150) the outline has its corner at (90, 140). This pixel is read before the outline gets
    // there.
    const COLORREF background = app.ui.pixel(w, {90, 140});
    app.ui.move_mouse(w, {25, 20});
    app.ui.move_mouse(w, {100, 150});
    EXPECT_NE(app.ui.pixel(w, {90, 140}), background);
    app.ui.screenshot("drag_outline", w);
    app.ui.move_mouse(w, {220, 40});
    EXPECT_EQ(app.ui.pixel(w, {90, 140}), background);
    app.ui.mouse_up();
    EXPECT_EQ(app.take_log(), "st.enter st.within st.leave w.enter w.leave lb.enter lb.drop:st");
    // The last outline had its corner at (220 - 10, 40 - 10). The empty list is expected to show
    // the same colour there as the window.
    EXPECT_EQ(app.ui.pixel(w, {210, 30}), background);
    EXPECT_EQ(app.eval("IsValid(DraggedObject())"), "false");
    EXPECT_FALSE(GetCapture());
}

TEST_F(DragAndDrop, AnIconTakesThePlaceOfTheOutline)
{
    start();
    const COLORREF background = app.ui.pixel(w, {90, 140});
    const HCURSOR arrow = GetCursor();
    // The drag is already under way, so this also shows that an icon set in the middle of it takes
    // effect at the next move.
    app.run("w.st.DragIcon = 'Question!'");
    app.ui.move_mouse(w, {100, 150});
    const HCURSOR icon = GetCursor();
    EXPECT_NE(icon, arrow);
    EXPECT_EQ(app.ui.pixel(w, {90, 140}), background);
    // A negative y is above the client area, where the icon must give way to another cursor.
    app.ui.move_mouse(w, {100, -10});
    EXPECT_NE(GetCursor(), icon);
}

TEST_F(DragAndDrop, ByScript)
{
    start();
    // The label's drag from start() is still on, so the list cannot begin its own until that is
    // cancelled. Cancelling notes neither a leave nor a drop, and ending a drag that is no longer
    // there fails. The list's drag enters the list first, although the pointer still rests over
    // the label.
    expect_values(app,
        {{"w.lb.Drag(DragBegin!)", "-1"}, {"w.st.Drag(DragCancel!)", "1"}, {"w.st.Drag(DragEnd!)", "-1"},
            {"w.lb.Drag(DragBegin!)", "1"}, {"w.lb.Drag(DragEnd!)", "1"}});
    EXPECT_EQ(app.take_log(), "st.enter lb.enter lb.drop:lb");
}

TEST_F(DragAndDrop, ADropMayAskAQuestionAndCloseItsWindow)
{
    // w_ask is a response window, so Open does not return to the drop script until it closes.
    // Close(Parent) then destroys the window that holds the drop target while that target's event
    // is still running.
    start("Open(w_ask); Close(Parent)");
    app.ui.move_mouse(w, {220, 40});
    app.ui.mouse_up();
    app.take_log();
    app.ui.click(app.window("w_ask.ok"));
    EXPECT_EQ(app.take_log(), "ok");
    EXPECT_FALSE(IsWindow(w));
}

// Fixture with a user object nested in another: u_panel holds u_inner, which holds a button.
// Constructors and destructors note '+' and '-' with the name, so the log gives the order of
// creation and destruction. The button closes the outer object from its own clicked event once
// 'closes' is set. w_keep stays open when a test closes w.
class UserObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto life = [](std::string_view name) {
            return std::vector<EventScript>{{"constructor", fmt::format("note('+{}' + message.StringParm)", name)},
                {"destructor", fmt::format("note('-{}')", name)}};
        };
        app.start("Open(w_keep); Open(w)",
            {window_source("u_inner", at(0, 0, 90, 30),
                 {{"cb", "commandbutton", at(0, 0, 80, 24) + "int TabOrder=1",
                     {{"clicked", "note('click'); if closes then w.CloseUserObject(panel)"}}}},
                 life("inner"), "userobject"),
                window_source("u_panel", at(0, 0, 120, 60) + "int TabOrder=5\nboolean Border=true",
                    {{"inner", "u_inner", at(5, 5, 90, 30) + "int TabOrder=1"}, {"r", "rectangle", at(100, 5, 10, 10)}},
                    life("panel"), "userobject"),
                window_source("w", main_window, {{"sle", "singlelineedit", at(10, 200, 80, 20) + "int TabOrder=1"}}),
                window_source("w_keep", at(600, 10, 50, 50))},
            "u_panel panel\nuserobject other\nboolean closes");
    }

    AppFixture app;
};

TEST_F(UserObjects, OpenJoinTheTabOrderAndCloseFromWithin)
{
    // Counted before anything is opened, to show at the end that closing the panel gave back every
    // window entry it took.
    const int entries = fn_window_count(app.runtime());
    expect_values(
        app, {{"w.OpenUserObject(panel, 200, 120)", "1"}, {"w.OpenUserObject(panel)", "-1"}, {"panel.X", "200"}});
    EXPECT_EQ(app.take_log(), "+panel +inner");
    const HWND panel = app.window("panel");
    // The position passed to the call is in script units, four to a pixel here: 200 / 4 = 50 and
    // 120 / 4 = 30. The border does not add to the size of 120 by 60.
    EXPECT_EQ(window_rect_in_parent(panel), RECT::at({50, 30}, {120, 60}));
    // Tab goes from the edit field, order 1, to the panel, order 5, and through both user objects
    // to the button, which the space then presses.
    app.ui.type("\t ");
    EXPECT_EQ(app.take_log(), "click");

    app.run("closes = true");
    app.ui.click(app.window("panel.inner.cb"));
    EXPECT_EQ(app.take_log(), "click -panel -inner");
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(fn_window_count(app.runtime()), entries);
    // The button that was clicked is gone with the panel, so the focus must return to a control
    // that still exists.
    EXPECT_EQ(GetFocus(), app.window("w.sle"));
    EXPECT_EQ(app.eval("IsValid(panel)"), "false");
}

// The event is queued and delivered across the user objects that hold the control.
TEST_F(UserObjects, AnEventPostedToAControlInsideRuns)
{
    ASSERT_EQ(app.eval("w.OpenUserObject(panel)"), "1");
    app.take_log();
    EXPECT_EQ(app.eval("panel.inner.cb.PostEvent(Clicked!)"), "true");
    app.ui.settle();
    EXPECT_EQ(app.take_log(), "click");
}

TEST_F(UserObjects, OpenByNameWithAParameterAndEndWithTheirWindow)
{
    // The variable is declared as a plain userobject, so the class comes from the name in the last
    // argument. The '!' reaches the constructor as message.StringParm and shows in the log.
    EXPECT_EQ(app.eval("w.OpenUserObjectWithParm(other, '!', 'u_inner')"), "1");
    // The second argument is run before the expression is evaluated, so validity is tested after
    // the window has closed.
    EXPECT_EQ(app.eval("IsValid(other)", "Close(w)"), "false");
    EXPECT_EQ(app.take_log(), "+inner! -inner");
}

TEST(UserObjectsAlone, AHiddenOneStaysHiddenAndClosingLeavesNoChild)
{
    AppFixture app;
    app.start("Open(w)",
        {window_source("u_hidden", at(0, 0, 90, 30) + "boolean Visible=false", {}, {}, "userobject"),
            window_source("w", main_window)},
        "u_hidden panel");
    EXPECT_EQ(app.eval("w.OpenUserObject(panel, 'u_hidden', 10, 10)"), "1");
    EXPECT_FALSE(IsWindowVisible(app.window("panel")));
    EXPECT_EQ(app.eval("w.CloseUserObject(panel)"), "1");
    // The window has no controls of its own, so a child found here could only be left over from
    // the user object.
    EXPECT_TRUE(child_windows(app.window("w")).empty());
}

TEST(ExternalUserObject, ComesFromItsLibraryOrIsAFrame)
{
    const auto external = [](int y, std::string_view library, std::string_view window_class) {
        return fmt::format("{}UserObjects ObjectType=ExternalVisual!\nstring LibraryName=\"{}\"\n"
                           "string ClassName=\"{}\"\nstring Text=\"Progress\"\nboolean Border=true",
            at(10, y, 202, 24), library, window_class);
    };
    AppFixture app;
    // Besides the working meter there are three that cannot be made: one from a library that is
    // absent, one with a class other than the meter's, and one with a name of 300 characters,
    // beyond the 256 that a window class name may have. Each becomes a Static window instead of
    // failing the Open.
    app.start("Open(w)",
        {window_source("w", main_window,
            {{"meter", "userobject", external(10, "kvmeter.dll", "KvMeter"),
                 {{"ue_changed kvm_uonexternal01", "note(String(Send(Handle(this), 1025, 0, 0)))"}}},
                {"lost", "userobject", external(50, "absent.dll", "KvMeter")},
                {"foreign", "userobject", external(90, "kvmeter.dll", "kvwnd030")},
                {"long_name", "userobject", external(130, "kvmeter.dll", std::string(300, 'K'))}})});
    const HWND meter = app.window("w.meter");
    // The width of 202 less a border pixel on either side leaves 200, so a click at 50 is a
    // quarter of the way, or 25. The meter's notification runs ue_changed, which asks the meter
    // for the value and notes it.
    app.ui.click(meter, {50, 5});
    EXPECT_EQ(app.take_log(), "25");
    app.run("Send(Handle(w.meter), 1024, 80, 0); w.meter.Text = 'Nearly'");
    app.ui.screenshot("external_user_object", app.window("w"));
    // A value of 80 fills 160 of the 200 pixels, so the two points lie on either side of the edge
    // and must differ in colour.
    EXPECT_NE(app.ui.pixel(meter, {155, 2}), app.ui.pixel(meter, {165, 2}));
    EXPECT_EQ(GetClassName(app.window("w.lost")), "Static");
    EXPECT_EQ(GetClassName(app.window("w.foreign")), "Static");
    EXPECT_EQ(GetClassName(app.window("w.long_name")), "Static");

    app.run("w.lost.LibraryName = 'kvmeter.dll'");
    // A window cannot change its class, so the new library name has to replace the Static window
    // with another; the handle is therefore looked up again.
    EXPECT_EQ(GetClassName(app.window("w.lost")), "KvMeter");
}

} // namespace
} // namespace kv::test
