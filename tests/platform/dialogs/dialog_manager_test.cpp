// The dialog manager as painters lean on it: ending, colours, keys, focus order and timers.
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window_class.h"
#include "support/ui_driver.h"

#include <functional>
#include <gmock/gmock.h>

namespace kv {
namespace {

using testing::ElementsAre;

// Starts at 100 to keep clear of IDOK and IDCANCEL, which are 1 and 2 and share the same dialog.
enum Id { id_name = 100, id_list, id_label, id_check };

// The order of the controls is the order of Tab, and several tests rely on it: name, list, check
// box, then the buttons. The label takes no focus, so the name field has it when the dialog opens.
DialogTemplate name_dialog()
{
    using namespace dlg;
    return {"Name",
        with_buttons(column({captioned(label("&Name:").named(id_label), edit(id_name).width(20)),
                         list(id_list).lines(3), check(id_check, "&Shared")}),
            {ok(), cancel()})};
}

// A dialog procedure given by each test. Messages go to `procedure` first; 0 lets them pass.
class ManagedDialogs : public testing::Test {
protected:
    // The dialog procedure is a plain function without an object, so it finds the running test
    // through this pointer. Each test has a fixture of its own, which sets the pointer anew.
    ManagedDialogs() { current = this; }

    // The handler is stored before the dialog starts, because messages such as WM_INITDIALOG
    // arrive while it is being created. If the handler ends the dialog during its initialization,
    // the active window read here is not that dialog.
    void open(std::function<LRESULT(HWND, unsigned, WPARAM, LPARAM)> handler, HWND owner = {})
    {
        procedure = std::move(handler);
        ui.start([this, owner] { result = DialogBoxIndirectParam(name_dialog(), owner, route); });
        dialog = GetActiveWindow();
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    // Logs every message, asks the test's handler, and ends the dialog on OK or Cancel when the
    // handler answered 0. Tests that do not care about ending can thus return 0 throughout, while
    // a nonzero answer keeps the default from running. Nested dialogs use this procedure too, so
    // one handler sees the messages of all of them and must tell them apart by window.
    static LRESULT route(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        current->log.push_back({window, message, wParam, lParam});
        const LRESULT answer = current->procedure(window, message, wParam, lParam);
        if (!answer && message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(window, static_cast<int>(wParam));
            return 1;
        }
        return answer;
    }

    std::function<LRESULT(HWND, unsigned, WPARAM, LPARAM)> procedure;
    std::vector<MSG> log;
    // Neither an id used here nor -1, the answer of a dialog box that could not be created, so a
    // call that has not returned can be recognized.
    int result = -2;
    HWND dialog;
    // Declared after the handler, the log and the result, so it is destroyed before them while a
    // dialog may still use them.
    test::UiDriver ui;

private:
    static inline ManagedDialogs* current = nullptr;
};

TEST_F(ManagedDialogs, EndDialogOnlyMarksSoControlsAreReadAfterwards)
{
    std::string read_after_ending;
    open([&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message != WM_COMMAND || wParam != IDOK)
            return 0;
        // The window lives on until the handler has returned to the modal loop, so the text can
        // still be read on the next line. The result is taken only then as well, which is why 8
        // replaces 7.
        EndDialog(window, 7);
        read_after_ending = GetDlgItemText(window, id_name);
        EndDialog(window, 8); // a second call changes only the result
        return 1;
    });
    ui.type("orders");
    ui.press(VK_RETURN);
    EXPECT_EQ(read_after_ending, "orders");
    EXPECT_EQ(result, 8);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(ManagedDialogs, ADialogEndedInsideItsInitializationNeverShows)
{
    bool was_shown = false;
    open([&](HWND window, unsigned message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            EndDialog(window, 3);
        was_shown = was_shown || message == WM_SHOWWINDOW;
        return 0;
    });
    // The modal call has already returned by the time open does, so there is no window left to act
    // on.
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(was_shown);
    // Searches the log backwards for the last message of the dialog's own window, skipping those
    // of other windows. The first entry supplies the handle, since the member set by open does not
    // name this dialog.
    const auto last =
        std::ranges::find_if(log | std::views::reverse, [&](const MSG& m) { return m.hwnd == log.front().hwnd; });
    EXPECT_EQ(last->message, WM_NCDESTROY);
}

TEST_F(ManagedDialogs, ANestedDialogRunsBeforeItsOwnerShowsAndWhileItIsHidden)
{
    HWND outer{};
    HWND inner{};
    int inner_result = -2;
    bool outer_was_visible = true;
    open([&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG && !outer) {
            // Must be set before the nested call. The nested dialog sends its own WM_INITDIALOG
            // through this same handler, and with the handle still null it would open yet another
            // dialog, without end.
            outer = window;
            inner_result = DialogBoxIndirectParam(name_dialog(), window, route);
        } else if (message == WM_INITDIALOG) {
            inner = window;
            // Runs while the outer dialog is still inside its own WM_INITDIALOG, waiting for the
            // nested call to return, so it must not be visible yet.
            outer_was_visible = IsWindowVisible(outer);
        } else if (message == WM_COMMAND && wParam == id_check && window == outer) {
            // The owner steps aside while the nested dialog is up.
            ShowWindow(outer, SW_HIDE);
            DialogBoxIndirectParam(name_dialog(), outer, route);
            ShowWindow(outer, SW_SHOW);
        }
        return 0;
    });
    // The fixture's dialog member holds the inner window here, since that was the active one when
    // open read it. The test therefore uses its own two handles.
    EXPECT_EQ(GetActiveWindow(), inner);
    EXPECT_FALSE(outer_was_visible);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(inner_result, IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), outer);
    EXPECT_TRUE(IsWindowVisible(outer));

    ui.click(GetDlgItem(outer, id_check));
    EXPECT_FALSE(IsWindowVisible(outer));
    EXPECT_NE(GetActiveWindow(), outer);
    // The typing goes to the nested dialog, and Enter ends it with OK. Only then does the handler
    // go on to show its owner again.
    ui.type("x\n");
    EXPECT_TRUE(IsWindowVisible(outer));
    EXPECT_TRUE(IsWindowEnabled(outer));
    ui.press(VK_ESCAPE);
    EXPECT_EQ(result, IDCANCEL);
}

// Templates of two modules that use the same id, each with a control of a class of its own that is
// told what to show by its window text.
TEST_F(ManagedDialogs, ModulesKeepTheirOwnTemplatesAndCustomControlsGetTheirText)
{
    RegisterClass({.lpfnWndProc = DefWindowProc, .lpszClassName = "grid030"});
    using namespace dlg;
    // The size is given in pixels, so the client width can be compared with exactly 200 whatever
    // the dialog's font.
    DialogItem grid = control(300, "grid030").pixels(200, 80);
    grid.text = "d_columns";
    const HINSTANCE painter = register_module("painter");
    const HINSTANCE other = register_module("other");
    add_resource(painter, 2200, DialogTemplate{"Columns", with_buttons(grid, {ok(), cancel()})});
    add_resource(other, 2200, name_dialog());

    // This test starts its dialogs without open, so it has to supply the handler itself; calling
    // an empty std::function would throw.
    procedure = [](HWND, unsigned, WPARAM, LPARAM) -> LRESULT { return 0; };
    for (const HINSTANCE module : {painter, other}) {
        // The lambda refers to the loop's module by reference, which holds because Escape ends
        // each dialog within the same round.
        ui.start([&] { result = DialogBoxParam(module, 2200, {}, route); });
        dialog = GetActiveWindow();
        if (module == painter) {
            EXPECT_EQ(GetWindowText(dialog), "Columns");
            EXPECT_EQ(GetClassName(item(300)), "grid030");
            EXPECT_EQ(GetWindowText(item(300)), "d_columns");
            EXPECT_EQ(GetClientRect(item(300)).width(), 200);
        } else {
            EXPECT_EQ(GetWindowText(dialog), "Name");
        }
        ui.press(VK_ESCAPE);
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(ManagedDialogs, EveryControlAsksForItsColoursOnEachPaint)
{
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<int> asked;
    open([&](HWND, unsigned message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_CTLCOLOR)
            return 0;
        // The high word of lParam tells the kind of control and wParam is the device context to
        // prepare.
        asked.push_back(HIWORD(lParam));
        // The brush returned below fills the surface, while this colour goes behind the text. With
        // only one of them set, the text would stand on patches of another colour.
        SetBkColor(HDC{static_cast<uint16_t>(wParam)}, RGB(255, 255, 0));
        return yellow.value;
    });
    ui.settle();
    for (const int type : {CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN, CTLCOLOR_STATIC, CTLCOLOR_DLG})
        EXPECT_TRUE(std::ranges::count(asked, type) > 0) << type;
    // The list is empty and the next point lies at the right end of an empty field, so both pixels
    // show the background and no text.
    EXPECT_EQ(ui.pixel(item(id_list), {3, 40}), RGB(255, 255, 0));
    EXPECT_EQ(ui.pixel(item(id_name), {GetClientRect(item(id_name)).right - 3, 3}), RGB(255, 255, 0));
    EXPECT_EQ(ui.pixel(dialog, {2, 2}), RGB(255, 255, 0));
    ui.screenshot("dialog_yellow", dialog);

    // Painting again asks again.
    const auto before = asked.size();
    // Only these two controls are made to repaint. Counting from the earlier size of the log then
    // gives exactly one question for each, the check box asking as a button and the label as
    // static text.
    InvalidateRect(item(id_check), nullptr, true);
    InvalidateRect(item(id_label), nullptr, true);
    ui.settle();
    EXPECT_EQ(std::ranges::count(asked | std::views::drop(before), CTLCOLOR_BTN), 1);
    EXPECT_EQ(std::ranges::count(asked | std::views::drop(before), CTLCOLOR_STATIC), 1);
    ui.press(VK_ESCAPE);
    // The controls paint with this brush as long as the dialog is up, so it is deleted only after
    // the dialog has closed.
    DeleteObject(yellow);
}

// A subclassed edit that takes every key itself, as a grid's in-place editor does.
WNDPROC edit_procedure = nullptr;
std::vector<WPARAM> keys_of_edit;

// Adds its flag to the edit's own answer, so the other dialog codes of the edit stay in force.
// Each key is recorded and still passed on.
LRESULT wants_all_keys(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | CallWindowProc(edit_procedure, window, message, wParam, lParam);
    if (message == WM_KEYDOWN)
        keys_of_edit.push_back(wParam);
    return CallWindowProc(edit_procedure, window, message, wParam, lParam);
}

// Without the flag the dialog manager would turn Enter into OK, Tab into a move of the focus and
// Escape into Cancel, and none of the three would reach the edit.
TEST_F(ManagedDialogs, AControlThatWantsAllKeysGetsEnterTabAndEscape)
{
    open([&](HWND window, unsigned message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            edit_procedure = subclass_window(GetDlgItem(window, id_name), wants_all_keys);
        return 0;
    });
    keys_of_edit.clear();
    for (const int key : {VK_RETURN, VK_TAB, VK_ESCAPE})
        ui.press(key);
    EXPECT_THAT(keys_of_edit, ElementsAre(VK_RETURN, VK_TAB, VK_ESCAPE));
    EXPECT_TRUE(ui.is_running());
    EXPECT_EQ(GetFocus(), item(id_name));
    // Escape now belongs to the edit, so the dialog is left by a click.
    ui.click(item(IDCANCEL));
    EXPECT_EQ(result, IDCANCEL);
}

// Records focus changes and clicks of the controls that it subclasses.
std::vector<std::pair<HWND, MSG>> heard;
std::map<HWND, WNDPROC> previous_of;

// One procedure serves several controls, so the procedure to pass each message on to is looked up
// by window.
LRESULT listening(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KILLFOCUS || message == WM_SETFOCUS || message == WM_LBUTTONDOWN)
        heard.push_back({window, {window, message, wParam, lParam}});
    return CallWindowProc(previous_of[window], window, message, wParam, lParam);
}

// The order checked here is what lets a Cancel button warn a field that validates itself: the
// button sees the press first, and the field loses the focus only afterwards.
TEST_F(ManagedDialogs, ACancelClickReachesTheButtonBeforeTheEditLosesTheFocus)
{
    open([&](HWND window, unsigned message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG) {
            // The braces turn the enumerator into an int, since a braced list in a loop needs
            // elements of one type.
            for (const int id : {int{id_name}, IDCANCEL})
                previous_of[GetDlgItem(window, id)] = subclass_window(GetDlgItem(window, id), listening);
        }
        return 0;
    });
    heard.clear();
    const HWND cancel = item(IDCANCEL);
    ui.click(cancel);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard[0].second.message, static_cast<unsigned>(WM_LBUTTONDOWN));
    EXPECT_EQ(heard[0].first, cancel);
    EXPECT_EQ(heard[1].second.message, static_cast<unsigned>(WM_KILLFOCUS));
    // The window that loses the focus is told which one gets it.
    EXPECT_EQ(HWND{static_cast<uint16_t>(heard[1].second.wParam)}, heard[0].first);
    EXPECT_EQ(heard[2].second.message, static_cast<unsigned>(WM_SETFOCUS));
}

// A field that checks itself when it loses the focus: a box says what is wrong and a posted message
// brings the focus back, unless the user is on the way out through Cancel.
struct CheckedField {
    // A private message to the dialog, whose handler must answer it by setting the focus to the
    // name field.
    static constexpr unsigned refocus = WM_USER + 10;
    static inline WNDPROC edit_previous = nullptr;
    static inline WNDPROC cancel_previous = nullptr;
    static inline bool cancelling = false;

    // The edit first finishes losing the focus, then the box opens. The focus is asked for by a
    // posted message because it is still on the move here; setting it at once would interfere with
    // the change in progress.
    static LRESULT edit(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_KILLFOCUS && !cancelling && GetWindowText(window).empty()) {
            const LRESULT answer = CallWindowProc(edit_previous, window, message, wParam, lParam);
            MessageBox(GetParent(window), "A name is needed.", "Name", MB_OK);
            PostMessage(GetParent(window), refocus);
            return answer;
        }
        return CallWindowProc(edit_previous, window, message, wParam, lParam);
    }

    // The press comes before the edit's WM_KILLFOCUS, so the flag is already set when the edit
    // would check its text.
    static LRESULT cancel(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_LBUTTONDOWN)
            cancelling = true;
        return CallWindowProc(cancel_previous, window, message, wParam, lParam);
    }

    static void attach(HWND dialog)
    {
        // The flag is static and a test that ended through Cancel leaves it set, which would
        // switch off the check in the next one.
        cancelling = false;
        edit_previous = subclass_window(GetDlgItem(dialog, id_name), edit);
        cancel_previous = subclass_window(GetDlgItem(dialog, IDCANCEL), cancel);
    }
};

TEST_F(ManagedDialogs, AFieldThatChecksItselfOnLosingTheFocusTakesItBack)
{
    open([&](HWND window, unsigned message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            CheckedField::attach(window);
        if (message == CheckedField::refocus)
            SetFocus(GetDlgItem(window, id_name));
        return 0;
    });
    ui.press(VK_TAB);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "A name is needed.");
    EXPECT_EQ(GetFocus(), item(id_name));

    // With text in the field the Tab goes through: no second box, and the focus stays on the list.
    ui.type("orders\t");
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(GetFocus(), item(id_list));

    ui.click(item(id_name));
    // The field is empty again, so only the flag set by the press on Cancel keeps the count of
    // boxes at one.
    SetWindowText(item(id_name), "");
    ui.click(item(IDCANCEL));
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(result, IDCANCEL);
}

// A sheet stops checking its fields while the user is in another application, so leaving with an
// empty field opens no box; coming back finds the field still in the focus.
TEST_F(ManagedDialogs, SwitchingToAnotherApplicationSuspendsTheChecksBeforeTheFieldLosesTheFocus)
{
    std::vector<std::pair<unsigned, WPARAM>> order;
    open([&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            CheckedField::attach(window);
        if (message == WM_ACTIVATEAPP) {
            order.push_back({message, wParam});
            // A wParam of 0 means that the application is being left. The flag must be set before
            // WM_KILLFOCUS arrives, or the empty field would open its box; on return it is cleared
            // and the check works again.
            CheckedField::cancelling = !wParam;
        }
        if (message == CheckedField::refocus)
            SetFocus(GetDlgItem(window, id_name));
        return 0;
    });
    const HWND name = item(id_name);
    ASSERT_EQ(GetFocus(), name);
    // Placed on top of the checking procedure, so it records the message first and then hands it
    // down to the check.
    previous_of[name] = subclass_window(name, listening);
    heard.clear();
    order.clear();

    ui.switch_away();
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(GetActiveWindow());
    EXPECT_FALSE(GetFocus());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second.message, static_cast<unsigned>(WM_KILLFOCUS));
    EXPECT_EQ(order, (std::vector<std::pair<unsigned, WPARAM>>{{WM_ACTIVATEAPP, 0}}));

    ui.switch_to(dialog);
    EXPECT_EQ(order.back(), (std::pair<unsigned, WPARAM>{WM_ACTIVATEAPP, 1}));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), name);
    EXPECT_TRUE(ui.boxes().empty());
    // Shows that the check was only suspended: leaving the still empty field now opens the box.
    ui.press(VK_TAB);
    EXPECT_EQ(ui.boxes().size(), 1u);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(result, IDCANCEL);
}

// Checks, when the list takes the focus, what the name field left; a box may open right there.
WNDPROC list_previous = nullptr;

// The list takes the focus first, so that is where the focus returns when the box closes. The text
// is cleared before the box opens; otherwise the WM_SETFOCUS that follows it would find "bad"
// again and open another box.
LRESULT checks_on_focus(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = CallWindowProc(list_previous, window, message, wParam, lParam);
    if (message == WM_SETFOCUS && GetDlgItemText(GetParent(window), id_name) == "bad") {
        SetDlgItemText(GetParent(window), id_name, "");
        MessageBox(GetParent(window), "Not a name.", "Name", MB_OK);
    }
    return answer;
}

TEST_F(ManagedDialogs, ABoxOpenedWhileTheFocusMovesGivesItBack)
{
    open([&](HWND window, unsigned message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            list_previous = subclass_window(GetDlgItem(window, id_list), checks_on_focus);
        return 0;
    });
    ui.type("bad\t");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(GetFocus(), item(id_list));
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), item(id_check));

    // The same with the box on the screen, answered by the user.
    ui.show_boxes();
    SetDlgItemText(dialog, id_name, "bad");
    ui.click(item(id_list));
    const HWND box = GetActiveWindow();
    ASSERT_NE(box, dialog);
    // Enter answers the box alone. The dialog beneath must stay open and get back both its
    // activation and the focus on the list.
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), item(id_list));
    ui.press(VK_ESCAPE);
    EXPECT_EQ(result, IDCANCEL);
}

// Takes each character and then posts a command that reads the field, as a name filter does.
WNDPROC filter_previous = nullptr;

// Posts the command before the edit has handled the character. The posted message waits until this
// call is over, so its reader finds the character already in the text.
LRESULT filtering(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR)
        PostMessage(GetParent(window), WM_COMMAND, 500);
    return CallWindowProc(filter_previous, window, message, wParam, lParam);
}

TEST_F(ManagedDialogs, ACommandPostedFromACharacterSeesTheCharacterTaken)
{
    std::vector<std::string> seen_texts;
    open([&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG)
            filter_previous = subclass_window(GetDlgItem(window, id_name), filtering);
        if (message == WM_COMMAND && wParam == 500)
            seen_texts.push_back(GetDlgItemText(window, id_name));
        if (message == WM_SETCURSOR)
            seen_texts.push_back("cursor");
        return 0;
    });
    ui.type("ab");
    // The exact match also shows that typing brought no WM_SETCURSOR, which would have added
    // "cursor" entries.
    EXPECT_THAT(seen_texts, ElementsAre("a", "ab"));
    seen_texts.clear();
    ui.move_mouse(dialog, {5, 5});
    EXPECT_THAT(seen_texts, testing::Contains("cursor"));
    ui.press(VK_ESCAPE);
}

TEST_F(ManagedDialogs, TimersTickInsideAModalDialogWhileItsHandlerPolls)
{
    int fast_ticks = 0;
    int slow_ticks = 0;
    int polled = 0;
    open([&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == WM_INITDIALOG) {
            SetTimer(window, 1, 10);
            SetTimer(window, 2, 50);
        }
        if (message == WM_TIMER && wParam == 1) {
            ++fast_ticks;
            // A retrieval lets the user go on working while it fetches.
            MSG pending;
            // Runs inside the handling of a timer message, so whatever it dispatches can enter
            // this handler again before the first call has returned. Ticks of the slow timer taken
            // here are counted that way.
            while (PeekMessage(pending, {}, 0, 0, PM_REMOVE)) {
                ++polled;
                // Gives the dialog manager the first look, so that dialog keys keep working for
                // messages retrieved by this loop.
                if (!IsDialogMessage(window, pending))
                    DispatchMessage(pending);
            }
        }
        slow_ticks += message == WM_TIMER && wParam == 2;
        return 0;
    });
    ui.advance(200);
    // 200 milliseconds hold 200 / 10 = 20 ticks of the first timer and 200 / 50 = 4 of the second,
    // so no tick is lost or doubled by the polling.
    EXPECT_EQ(fast_ticks, 20);
    EXPECT_EQ(slow_ticks, 4);
    ui.type("abc");
    EXPECT_EQ(GetDlgItemText(dialog, id_name), "abc");
    ui.press(VK_RETURN);
    EXPECT_EQ(result, IDOK);
}

TEST_F(ManagedDialogs, CommandsPostedBeforeTheEndArriveAfterItInOrder)
{
    std::vector<unsigned> owner_heard;
    // A lambda without captures is needed to serve as a window procedure, so it reaches the test's
    // vector through a window property. The property must be set before either of the two recorded
    // messages arrives.
    RegisterClass({.lpfnWndProc = [](HWND window, unsigned message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                       if (message == WM_MENUSELECT || message == WM_COMMAND)
                           reinterpret_cast<std::vector<unsigned>*>(GetProp(window, "log"))->push_back(message);
                       return DefWindowProc(window, message, wParam, lParam);
                   },
        .lpszClassName = "owner"});
    const HWND owner = CreateWindow("owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, {});
    SetProp(owner, "log", to_lparam(&owner_heard));
    open(
        [&](HWND window, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
            if (message == WM_COMMAND && wParam == IDOK) {
                // Both messages are posted to the owner while the dialog is still up, and the
                // dialog ends right after. Its end must neither drop them nor change their order.
                PostMessage(owner, WM_MENUSELECT, 5);
                PostMessage(owner, WM_COMMAND, 5);
                EndDialog(window, 1);
                return 1;
            }
            return 0;
        },
        owner);
    // The system's own dialog class has a name that begins with a number sign, and programs tell
    // dialogs by it.
    EXPECT_EQ(GetClassName(dialog).front(), '#');
    ui.press(VK_RETURN);
    // Delivers what is still queued for the owner before its log is read.
    ui.settle();
    EXPECT_THAT(owner_heard, ElementsAre(WM_MENUSELECT, WM_COMMAND));
    DestroyWindow(owner);
}

} // namespace
} // namespace kv
