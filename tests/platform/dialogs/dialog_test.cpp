/*
 * Works dialogs and message boxes with simulated keys and clicks, and checks the windows, focus
 * and return values they leave behind. A modal run does not return until its dialog ends, so tests
 * start it through the driver, which hands control back to the test body while the dialog waits.
 * The handler records what happened in plain fields that outlive the windows, and `result` changes
 * only when a run returns. Tests that put up a message box call show_boxes first. The last test
 * has no driver, so nothing there answers a dialog.
 */
#include "platform/user/dialog.h"

#include <gtest/gtest.h>

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

namespace kv {
namespace {

using test::with_alt;
using test::with_shift;

// The two radio ids must stay adjacent and in this order, since CheckRadioButton takes a first and
// a last id. Starting at 100 keeps clear of IDOK and IDCANCEL, which live in the same dialog.
enum Id { id_text = 100, id_scope, id_up, id_down, id_case, id_words, id_found, id_notes, id_more, id_folder };

// The order of the controls is the tab order that the keyboard test walks, and a label's mnemonic
// leads to the control after it. The mnemonic letters all differ; a repeated one would make the
// Alt presses in the tests ambiguous.
DialogTemplate find_dialog()
{
    using namespace dlg;
    return {"Find",
        with_buttons(
            column({
                grid({
                    {label("Fi&nd What:"), edit(id_text).width(30)},
                    {label("&In:"), drop_list(id_scope)},
                    {label("Folder:"), output(id_folder, "R&D")},
                }),
                row({
                    group("Direction", column({radio(id_up, "&Up"), radio(id_down, "&Down")})),
                    group(
                        "Options", column({check(id_case, "Match &Case"), check(id_words, "&Whole Words").disabled()})),
                }),
                row({captioned("&Found:", list(id_found).lines(4)), captioned("No&tes:", text_area(id_notes))}),
            }),
            {ok(), cancel(), button(id_more, "&More Options...")})};
}

class FindDialog : public DialogHandler {
public:
    using DialogHandler::item;
    using DialogHandler::window;

    // Written only by on_ok. As the edit starts with "old", an untouched dialog whose OK ran would
    // leave "old" here, not an empty string.
    std::string accepted;
    int more_clicks = 0;

private:
    // The starting state the tests count on: text to type over, and Down checked, so that Tab
    // enters the radio pair at id_down and not at id_up.
    void on_init() override
    {
        SetDlgItemText(window(), id_text, "old");
        CheckRadioButton(window(), id_up, id_down, id_down);
        for (const char* scope : {"Script", "Library"})
            combo_add(item(id_scope), scope);
    }

    void on_command(int id, int) override { more_clicks += id == id_more; }

    // Returning false keeps the dialog open, so an empty text refuses OK; any other text ends the
    // run with 1.
    bool on_ok() override
    {
        accepted = GetDlgItemText(window(), id_text);
        return !accepted.empty();
    }
};

class Dialogs : public testing::Test {
protected:
    // Returns while the dialog is still up. The task writes to the fixture's `result` later, when
    // the run ends.
    void open()
    {
        ui.start([this] { result = dialog.run(find_dialog(), owner); });
    }

    static int focus() { return GetDlgCtrlID(GetFocus()); }

    // The button type shares the style word with the window styles, so it is masked out before the
    // comparison.
    bool is_default(int id) const { return (window_style(dialog.item(id)) & button_type_mask) == BS_DEFPUSHBUTTON; }

    // Members are destroyed in reverse order, so the driver goes before the dialog and `result`,
    // which a task still running refers to. Some tests do end with their dialog open.
    FindDialog dialog;
    // Stands for "not returned yet": a run gives 1 for OK, 0 for cancel, and -1 when there is no
    // such resource.
    int result = -2;
    test::UiDriver ui;
    HWND owner = CreateWindow("edit", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 400, {});
};

TEST_F(Dialogs, AreWorkedByTheKeyboard)
{
    open();
    EXPECT_FALSE(IsWindowEnabled(owner));
    ui.type("new"); // over the selected text
    // Tab passes over id_up, as the radio pair is entered at its checked button, over id_words,
    // which is disabled, and over the folder output. The last step wraps round to the edit.
    for (const int id :
        std::initializer_list<int>{id_scope, id_down, id_case, id_found, id_notes, IDOK, IDCANCEL, id_more, id_text}) {
        ui.press(VK_TAB);
        EXPECT_EQ(focus(), id);
    }
    // Going back from the first control wraps to the last. A push button with the focus takes the
    // default mark from OK, so Return clicks it and the dialog stays open.
    ui.press(VK_TAB, with_shift);
    EXPECT_TRUE(is_default(id_more) && !is_default(IDOK));
    ui.press(VK_RETURN);
    EXPECT_EQ(dialog.more_clicks, 1);

    ui.press('U', with_alt);
    EXPECT_EQ(checked_radio_button(dialog.window(), id_up, id_down), id_up);
    ui.press(VK_DOWN);
    EXPECT_EQ(checked_radio_button(dialog.window(), id_up, id_down), id_down);
    ui.type("c"); // a button wants no characters, so no Alt is needed
    EXPECT_TRUE(IsDlgButtonChecked(dialog.window(), id_case));
    // The letter belongs to the label, which cannot hold the focus, so it goes to the edit after
    // it. With no push button focused, the Return below means OK again.
    ui.press('N', with_alt);
    EXPECT_EQ(focus(), id_text);
    ui.screenshot("dialog_find", dialog.window());

    ui.press(VK_RETURN);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.accepted, "new");
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
}

// Typing over a selection repaints the edit, and must leave the caption's system-menu box drawn.
TEST_F(Dialogs, KeepTheirSystemMenuBoxWhileTyping)
{
    open();
    const HWND window = dialog.window();
    EXPECT_EQ(window_style(window), WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU);
    const RECT frame = GetWindowRect(window);
    const int box_side = GetSystemMetrics(SM_CXSIZE);
    // Screen coordinates, like the window rectangle: the box starts just inside the dialog frame,
    // at the top left.
    const POINT box = {frame.left + GetSystemMetrics(SM_CXDLGFRAME), frame.top + GetSystemMetrics(SM_CYDLGFRAME)};
    // The box is a raised button face with a framed white bar across its middle.
    const auto expect_box = [&](std::string_view when) {
        // The four samples are the white bar, the bar's frame at its left end, the button face
        // above the bar, and the caption just right of the box.
        EXPECT_EQ(ui.pixel({}, box + POINT{8, 8}), GetSysColor(COLOR_BTNHIGHLIGHT)) << when;
        EXPECT_EQ(ui.pixel({}, box + POINT{4, 8}), GetSysColor(COLOR_BTNTEXT)) << when;
        EXPECT_EQ(ui.pixel({}, box + POINT{8, 3}), GetSysColor(COLOR_BTNFACE)) << when;
        EXPECT_EQ(ui.pixel({}, box + POINT{box_side + 2, 8}), GetSysColor(COLOR_ACTIVECAPTION)) << when;
    };
    expect_box("on opening");

    ui.type("n"); // over the whole selected text
    // The text is now "n". Start and end are packed into lParam, so this selects characters 0 to
    // 1, and the "e" typed next replaces the "n", which gives "ew".
    SendMessage(dialog.item(id_text), EM_SETSEL, 0, MAKELONG(0, 1));
    ui.type("ew");
    EXPECT_EQ(GetDlgItemText(window, id_text), "ew");
    ui.screenshot("dialog_typed_over_selection", window);
    expect_box("after typing over a selection");
}

TEST_F(Dialogs, AreWorkedByTheMouseAndMayRefuseOk)
{
    open();
    // With no text on_ok returns false, so the click on OK below must leave the run going.
    SetDlgItemText(dialog.window(), id_text, "");
    ui.click(dialog.item(id_up));
    EXPECT_EQ(checked_radio_button(dialog.window(), id_up, id_down), id_up);
    ui.click(dialog.item(IDOK));
    EXPECT_TRUE(ui.is_running());
    ui.click(dialog.item(IDCANCEL));
    EXPECT_EQ(result, 0);
}

TEST_F(Dialogs, EscapeClosesAnOpenListBeforeTheDialog)
{
    open();
    ui.click(dialog.item(id_scope));
    // The open list takes the first Escape. The second one, sent from the notes after Alt+T,
    // reaches the dialog.
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(ui.is_running());
    ui.press('T', with_alt);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
}

TEST_F(Dialogs, EndWithTheirCloseBoxOrTheirOwner)
{
    open();
    ui.close(dialog.window());
    EXPECT_FALSE(ui.is_running());
    open();
    DestroyWindow(owner);
    // The dialog goes with its owner, but no input was sent through the driver here, so it has to
    // settle before the run is seen to have ended.
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

// A button of the inner of two nested dialogs destroys the window that owns both.
TEST_F(Dialogs, NestedOnesGoWithTheirOwnerFromInside)
{
    struct Inner : FindDialog {
        // Has no initial value, so it must be set before the inner dialog's button can be clicked.
        HWND doomed;
        void on_command(int id, int) override
        {
            if (id == id_more)
                DestroyWindow(doomed);
        }
    };
    // The handler stays inside inner.run while the inner dialog is up, so two runs are nested when
    // the owner is destroyed. Both must return 0, in place of their -2, for the driver to become
    // idle.
    struct Outer : FindDialog {
        Inner inner;
        int inner_result = -2;
        void on_command(int id, int) override
        {
            if (id == id_more)
                inner_result = inner.run(find_dialog(), window());
        }
    } outer;
    outer.inner.doomed = owner;
    ui.start([&] { result = outer.run(find_dialog(), owner); });
    ui.click(outer.item(id_more));
    ASSERT_TRUE(IsWindow(outer.inner.window()));
    EXPECT_FALSE(IsWindowEnabled(outer.window()));

    ui.click(outer.inner.item(id_more));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(outer.inner_result, 0);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(IsWindow(owner) || IsWindow(outer.window()) || IsWindow(outer.inner.window()));
    EXPECT_FALSE(GetFocus() || GetCapture() || GetActiveWindow());
}

TEST_F(Dialogs, ControlsLineUpInsideTheDialog)
{
    open();
    const auto place = [&](int id) { return window_rect_in_parent(dialog.item(id)); };
    EXPECT_EQ(place(id_text).left, place(id_scope).left);
    EXPECT_EQ(place(id_text).right, place(id_notes).right);
    EXPECT_EQ(place(id_found).bottom, place(id_notes).bottom);
    // Buttons share one size although "More Options..." needs far more room than OK.
    EXPECT_EQ(place(IDOK).size(), place(id_more).size());
    for (const HWND control : child_windows(dialog.window())) {
        // A rectangle equals its intersection with the client area only if no part of it sticks
        // out.
        const RECT rect = window_rect_in_parent(control);
        EXPECT_EQ(rect.intersected(GetClientRect(dialog.window())), rect);
    }
}

TEST_F(Dialogs, ABoxOverADialogGivesTheFocusBack)
{
    ui.show_boxes();
    open();
    // Moves the focus to the found list, away from where it starts, so that the check after the
    // last box proves it was given back.
    ui.press('F', with_alt);
    int answer = 0;
    // `type` is captured by value because start returns while the box still waits, when this
    // parameter is gone; `answer` lives until the test ends.
    const auto ask = [&](unsigned type) {
        ui.start([&, type] {
            answer =
                MessageBox({}, "The window w_main has been changed since it was last saved to its library.\nSave it?",
                    "Korvane", type);
        });
    };

    // Yes/No has no cancel button, so Escape leaves `answer` at 0, and Return takes the second
    // button, No.
    ask(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL);
    ui.screenshot("message_box");
    ui.press(VK_ESCAPE); // there is nothing to cancel
    EXPECT_EQ(answer, 0);
    ui.press(VK_RETURN);
    EXPECT_EQ(answer, IDNO);
    ask(MB_ABORTRETRYIGNORE);
    ui.type("i");
    EXPECT_EQ(answer, IDIGNORE);
    // A box with OK alone treats Escape as OK.
    ask(MB_OK);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(answer, IDOK);
    ask(MB_YESNOCANCEL);
    ui.click(ui.find("Yes"));
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(focus(), id_found);
    EXPECT_FALSE(IsWindowEnabled(owner));
}

// A box asked for over the window that a modal dialog runs over, as a command of the dialog asks it, belongs to the
// dialog: the dialog is disabled while the box waits, so that none of its commands runs, and the box is its own.
TEST_F(Dialogs, ABoxAskedOverTheDialogsOwnerBelongsToTheDialog)
{
    ui.show_boxes();
    open();
    int answer = 0;
    ui.start([&] { answer = MessageBox(owner, "Import failed.\nContinue?", "Library", MB_YESNO | MB_ICONQUESTION); });
    const HWND box = GetActiveWindow();
    ASSERT_NE(box, dialog.window());
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog.window());
    EXPECT_FALSE(IsWindowEnabled(dialog.window()));
    // The dialog is disabled, so the click must not reach OK; had it done so, `accepted` would be
    // "old".
    ui.click(dialog.item(IDOK));
    EXPECT_TRUE(dialog.accepted.empty()) << "the dialog's OK did not run";
    EXPECT_EQ(GetActiveWindow(), box);
    ui.click(ui.find("Yes"));
    EXPECT_EQ(answer, IDYES);
    EXPECT_TRUE(IsWindowEnabled(dialog.window()));
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the dialog still runs over it";
    ui.press(VK_ESCAPE);
}

// A box gives its owner back as it found it: enabled and active again, or, when a program had disabled it, still
// disabled, and then nothing is active (its program may close it; the user can only end the program).
TEST_F(Dialogs, ABoxLeavesItsOwnerEnabledOrDisabledAsItFoundIt)
{
    ui.show_boxes();
    // In both rounds the owner is disabled while the box is up; only the state before the box
    // decides what comes back.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        SetActiveWindow(owner);
        EnableWindow(owner, enabled);
        ui.start([&] { MessageBox(owner, "Select error.", "Orders", MB_OK | MB_TASKMODAL); });
        ASSERT_NE(GetActiveWindow(), owner);
        EXPECT_FALSE(IsWindowEnabled(owner));
        ui.press(VK_RETURN);
        ASSERT_FALSE(ui.is_running());
        EXPECT_EQ(IsWindowEnabled(owner), enabled);
        EXPECT_EQ(GetActiveWindow(), enabled ? owner : HWND{});
    }
}

TEST_F(Dialogs, AMessageBoxIsAsWideAsItsCaption)
{
    ui.show_boxes();
    // Much longer than the message, so the caption alone can account for the width.
    const std::string caption = "Events - cb_add_customer_order_line of w_customer_orders";
    ui.start([&] { MessageBox({}, "Saved.", caption, MB_OK); });
    const HWND box = GetActiveWindow();
    ASSERT_TRUE(box);
    ui.screenshot("message_box_caption");
    const HDC dc = GetDC(box);
    // Measures in the box's own font; the former font goes back in before the DC is released.
    const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(box, WM_GETFONT))});
    const int caption_width = GetTextExtent(dc, caption).cx;
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    EXPECT_GT(GetClientRect(box).width(), caption_width);
    ui.press(VK_RETURN);
}

TEST_F(Dialogs, ListAFolder)
{
    for (const char* name : {"listed/a.txt", "listed/b.bmp", "listed/sub/c.txt"})
        test::write_file(test::scratch_path(name), "");
    open();
    EXPECT_FALSE(DlgDirList(dialog.window(), "missing/*.txt", id_found, id_folder, 0));
    // The backslash and the capitals must not matter: a.txt still matches. With "sub" and the
    // parent folder that makes three entries, as b.bmp does not match and c.txt lies deeper.
    ASSERT_TRUE(DlgDirList(dialog.window(), "listed\\*.TXT", id_found, id_folder, DDL_DIRECTORY));
    EXPECT_EQ(GetDlgItemText(dialog.window(), id_folder), test::scratch_path("listed"));
    EXPECT_EQ(SendMessage(dialog.item(id_found), LB_GETCOUNT), 3); // with the parent folder

    std::string selection;
    // -1 searches from the top, and the prefix finds "[sub]". DlgDirSelect takes off the brackets
    // and adds a slash, giving "sub/".
    SendMessage(dialog.item(id_found), LB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam("[sub"));
    EXPECT_TRUE(DlgDirSelect(dialog.window(), selection, id_found));
    EXPECT_EQ(selection, "sub/");

    // Drives are the places to start from; the root is always one of them.
    ASSERT_TRUE(DlgDirList(dialog.window(), "*.*", id_found, 0, DDL_DRIVES | DDL_EXCLUSIVE));
    EXPECT_EQ(list_text(dialog.item(id_found), 0), "[-/-]");
    SendMessage(dialog.item(id_found), LB_SETCURSEL, 0);
    EXPECT_TRUE(DlgDirSelect(dialog.window(), selection, id_found));
    EXPECT_EQ(selection, "/");
    EXPECT_EQ(GetDriveType(selection), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType(test::scratch_path("missing")), 0);

    // With no window it only changes the current folder.
    EXPECT_TRUE(DlgDirList({}, test::scratch_path("listed/sub"), 0, 0, DDL_DIRECTORY));
    EXPECT_EQ(current_folder(), test::scratch_path("listed/sub"));
    // Relative names such as "listed\\*.TXT" start from the current folder, so it is put back for
    // the tests that follow.
    set_current_folder(test::scratch_path(""));
}

TEST(UnattendedDialogs, AreCancelledUnlessTheyEndThemselves)
{
    EXPECT_EQ(FindDialog().run(find_dialog(), {}), 0);

    const HINSTANCE module = register_module("finder");
    add_resource(module, 7, find_dialog());
    // Ends the dialog during WM_INITDIALOG with the last argument of DialogBoxParam, so 42 comes
    // back as the result. Resource 8 was not added, hence -1.
    const DLGPROC ends_at_once = [](HWND dialog, unsigned message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, static_cast<int>(lParam));
        return false;
    };
    EXPECT_EQ(DialogBoxParam(module, 7, {}, ends_at_once, 42), 42);
    EXPECT_EQ(DialogBoxParam(module, 8, {}, ends_at_once, 42), -1);
}

} // namespace
} // namespace kv
