/*
 * Runs the kit's controls and common dialogs in live windows and checks them by pixels, messages
 * and return values. For the dialog tests, a fixture starts a modal sample dialog through the UI
 * driver, and the test body works it while it is open. The dialog's own procedure fills and draws
 * the combo boxes and ends the dialog with the value it was started with. The colour menu and the
 * file dialog are tested without that fixture.
 */
#include "painters/kit/kit.h"
#include "painters/kit/lists.h"
#include "platform/user/dialog_template.h"
#include "platform/user/menu.h"
#include "platform/user/system.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum { name_field = 100, flag_box, color_combo, line_combo, item_list, text_combo, first_radio };

LRESULT sample_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The start value arrives with this message alone, so it is kept on the window for
        // WM_COMMAND to read when the dialog ends.
        KVC_PROPSET(dialog, lParam);
        KVC_INITCOLORCOMBO(nullptr, GetDlgItem(dialog, color_combo), RGB(255, 0, 0), true);
        KVC_INITLINESTYLECOMBO(GetDlgItem(dialog, line_combo), 0x10001, true);
        return true;
    case WM_MEASUREITEM:
        return KVC_MEASURECOLORCOMBO(dialog, *from_lparam<MEASUREITEMSTRUCT>(lParam));
    // For this message wParam is the control's id. Any id but the colour combo's goes to the line
    // style drawing, so a further owner-drawn control needs a case of its own here.
    case WM_DRAWITEM:
        (wParam == color_combo ? KVC_DRAWCOLORCOMBO : KVC_DRAWLINESTYLECOMBO)(*from_lparam<DRAWITEMSTRUCT>(lParam));
        return true;
    case WM_COMMAND:
        // Both buttons end with the kept value, so the result tells that the dialog closed but not
        // by which button.
        if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(dialog, static_cast<int>(KVC_PROPGET(dialog)));
        return true;
    }
    return false;
}

struct KitDialog : testing::Test {
    int result = 0;
    UiDriver ui;
    HWND dialog;

    KitDialog()
    {
        // The call inside returns when the dialog ends, so result stays 0 while a test body works
        // the open dialog.
        ui.start([this] {
            using namespace dlg;
            const DialogItem content = column({
                grid({{label("&Name:"), edit(name_field).width(24)},
                    {label("&Color:"), drop_list(color_combo).with(CBS_OWNERDRAWFIXED)},
                    {label("&Line:"), drop_list(line_combo).with(CBS_OWNERDRAWFIXED)},
                    {label("&Text:"), combo(text_combo)}}),
                group("Options", row({check(flag_box, "&Flag"), radio(first_radio, "&One")})),
                list(item_list).lines(3),
            });
            result = KVC_DIALOGBOXPARAM({"Sample", with_buttons(content, {ok(), cancel()})}, {}, sample_procedure, 42);
        });
        dialog = ui.find("Sample");
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }
};

TEST_F(KitDialog, HasTheLookAndItsOwnProcedureSeesItsMessages)
{
    const RECT field = window_rect_in_parent(item(name_field));
    // The field's sunken edge is drawn on the dialog, just outside the field's window. One row
    // above the top is shadow; field.bottom is already the first row below the field, and is
    // highlight.
    const POINT above{field.center().x, field.top - 1};
    const POINT mark{6, GetClientRect(item(flag_box)).center().y};
    EXPECT_EQ(ui.pixel(dialog, above), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ui.pixel(dialog, {above.x, field.bottom}), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ui.pixel(item(flag_box), mark), RGB(255, 255, 255));
    ui.click(item(flag_box));
    EXPECT_EQ(ui.pixel(item(flag_box), mark), GetSysColor(COLOR_WINDOWFRAME));
    ui.screenshot("kit_dialog", dialog);

    // Hiding the field must also take away its edge, which is on the parent: the same point turns
    // back to the plain face colour.
    KVC_SHOWWINDOW(item(name_field), SW_HIDE);
    ui.settle();
    EXPECT_EQ(ui.pixel(dialog, above), GetSysColor(COLOR_BTNFACE));
    // Enter works OK, and the 42 given at the start comes back through the window property.
    ui.press(VK_RETURN);
    EXPECT_EQ(result, 42);
}

TEST_F(KitDialog, TheListsDrawAndSelect)
{
    const HWND colors = item(color_combo);
    EXPECT_EQ(ui.pixel(colors, {20, 10}), RGB(255, 0, 0));
    ui.click(colors);
    ui.screenshot("kit_colors");
    // The combo starts on red, and one step down is magenta, so the closed box must change colour
    // at the same point.
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_EQ(ui.pixel(colors, {20, 10}), RGB(255, 0, 255));
    EXPECT_EQ(SendMessage(item(line_combo), CB_GETCURSEL), 2);

    // The whole value has to match an item: 0x10123456 is found at 17, while 0x123456, alike but
    // for the high byte, selects nothing.
    const std::pair<KvcColorValue, int> cases[] = {{0x10123456, 17}, {0x20000000, 23}, {0x123456, CB_ERR}};
    for (const auto& [current, index] : cases) {
        SendMessage(colors, CB_RESETCONTENT);
        EXPECT_EQ(KVC_INITCOLORCOMBO(nullptr, colors, current, true), index);
    }
}

TEST(KitColorMenu, ChecksTheColourAndGivesItBack)
{
    // The placeholder takes position 0, which shows that items are appended after what the menu
    // holds: 22 new ones make 23. The window colour is then the one checked item, at position 16,
    // and is read back by the id 500 + 16.
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "placeholder");
    KVC_APPENDCOLORMENUITEMS(nullptr, menu, 500, false);
    KVC_CHECKCOLORMENUITEM(nullptr, menu, 500, kvc_window_color);
    ASSERT_EQ(GetMenuItemCount(menu), 23);
    for (int position = 0; position < 23; ++position)
        EXPECT_EQ((GetMenuState(menu, position, MF_BYPOSITION) & MF_CHECKED) != 0, position == 16);
    EXPECT_EQ(KVC_GETCOLORMENUITEM(nullptr, 500, 516), kvc_window_color | GetSysColor(COLOR_WINDOW));
    DestroyMenu(menu);
}

TEST(KitFileDialog, CallsTheHookAndItsRequestCanBeUsedAgain)
{
    // Static, because the hook has to be a lambda without captures to become a plain function
    // pointer.
    static int hooked_starts = 0;
    write_file("notes.txt", "");
    OPENFILENAME request;
    const DLGPROC hook = [](HWND, unsigned message, WPARAM, LPARAM) -> LRESULT {
        hooked_starts += message == WM_INITDIALOG;
        return message == WM_INITDIALOG;
    };
    request.Flags = OFN_ENABLEHOOK;
    request.lpfnHook = hook;
    int chosen = 0;
    UiDriver ui;
    for (int round = 1; round <= 2; ++round) {
        ui.start([&] { chosen += KVC_GETOPENFILENAME(request); });
        ui.screenshot("kit_open_file");
        ui.type("notes.txt\n");
        EXPECT_EQ(chosen, round);
        EXPECT_EQ(request.lpstrFileTitle, "notes.txt");
    }
    // Two dialogs ran, yet the caller's hook saw one start: the second call with the same request
    // does not reach it.
    EXPECT_EQ(hooked_starts, 1);

    // Without its flag a hook is not called, and the kit's own takes its place.
    request.Flags = 0;
    // Set afresh, so that the count staying at 1 is owed to the cleared flag and not to the
    // earlier calls.
    request.lpfnHook = hook;
    ui.start([&] { chosen += KVC_GETOPENFILENAME(request); });
    ui.type("notes.txt\n");
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(hooked_starts, 1);
    EXPECT_TRUE(request.Flags & OFN_ENABLEHOOK);
}

} // namespace
} // namespace kv::test
