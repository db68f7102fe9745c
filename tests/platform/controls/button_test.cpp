/*
 * Drives push buttons, radio buttons, check boxes and owner-drawn buttons with simulated input,
 * then checks their state and the notification codes that the host window collected. Two broader
 * tests take in edits, list boxes and combo boxes as well: one destroys a control from inside its
 * own notifications, the other paints enabled and disabled controls side by side for a screenshot.
 * Reading the codes also empties the record, so a later check in the same test sees just what
 * happened since. Tests that need to answer or observe the host's messages install a handler
 * first.
 */
#include "control_fixture.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/owner_draw.h"

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Buttons = ControlFixture;

TEST_F(Buttons, ClickByMouseOrSpaceButNotWhenLetGoOutside)
{
    const HWND button = add("button", "Go", BS_PUSHBUTTON);
    ui.click(button);
    ui.press(VK_SPACE);
    EXPECT_THAT(heard(), ElementsAre(BN_CLICKED, BN_CLICKED));

    // The button is 200 pixels wide, so a release at x = 300 falls outside it and must not count
    // as a click.
    ui.drag(button, {5, 5}, {300, 5});
    ui.key_down(VK_SPACE);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE), BST_PUSHED | BST_FOCUS);
    // Losing the focus while Space is held cancels the push, so the key's release finds nothing to
    // click and the state returns to 0.
    SetFocus(host);
    ui.key_up(VK_SPACE);
    EXPECT_THAT(heard(), IsEmpty());
    EXPECT_EQ(SendMessage(button, BM_GETSTATE), 0);
}

TEST_F(Buttons, AutomaticOnesKeepTheirOwnState)
{
    // WS_GROUP starts a new group: the first two radio buttons exclude each other, while the third
    // stands apart.
    const HWND first = add("button", "a", BS_AUTORADIOBUTTON | WS_GROUP, {0, 0, 50, 20});
    const HWND second = add("button", "b", BS_AUTORADIOBUTTON, {0, 20, 50, 40});
    const HWND apart = add("button", "c", BS_AUTORADIOBUTTON | WS_GROUP, {0, 40, 50, 60});
    const HWND three = add("button", "d", BS_AUTO3STATE, {0, 60, 50, 80});
    const HWND manual = add("button", "e", BS_CHECKBOX, {0, 80, 50, 100});
    // Clicking the second clears the first but leaves the one in the other group checked. Two
    // clicks take the three-state box from 0 through 1 to indeterminate. The plain check box stays
    // at 0, since it leaves changing its mark to its owner.
    for (HWND button : {apart, first, second, three, three, manual})
        ui.click(button);
    std::vector<LRESULT> checks;
    for (HWND button : {first, second, apart, three, manual})
        checks.push_back(SendMessage(button, BM_GETCHECK));
    EXPECT_THAT(checks, ElementsAre(0, 1, 1, BST_INDETERMINATE, 0));
}

TEST_F(Buttons, AnOwnerDrawsThemAndHearsOfDoubleClicks)
{
    unsigned states = 0;
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) {
        // The states of successive drawings are merged, so the final comparison also proves that
        // no drawing carried a state other than selected or focused.
        states |= message == WM_DRAWITEM ? from_lparam<DRAWITEMSTRUCT>(lParam)->itemState : 0;
        return std::nullopt;
    };
    ui.double_click(add("button", "", BS_OWNERDRAW), {5, 5});
    EXPECT_THAT(heard(), ElementsAre(BN_CLICKED, BN_DOUBLECLICKED));
    EXPECT_EQ(states, ODS_SELECTED | ODS_FOCUS);
}

TEST_F(Buttons, AnyControlMayBeDestroyedByAnyOfItsNotifications)
{
    const std::pair<const char*, uint32_t> kinds[] = {
        {"button", 0}, {"edit", 0}, {"listbox", LBS_NOTIFY}, {"combobox", CBS_DROPDOWN}};
    for (const auto& [kind, style] : kinds) {
        // The value picks which notification is fatal: with 2, the third one destroys the control.
        // Later the count is negative, so destruction happens once.
        for (int fatal = 0; fatal < 8; ++fatal) {
            const HWND control = add(kind, "", style);
            list_add(combo_list(control) ? combo_list(control) : control, "item");
            // The handler is installed after the control is made and filled, so notifications sent
            // before this point are not counted.
            on_message = [control, left = fatal](unsigned message, WPARAM, LPARAM) mutable {
                if (message == WM_COMMAND && left-- == 0)
                    DestroyWindow(control);
                return std::nullopt;
            };
            ui.advance(1000);
            // The control spans (10, 10) to (210, 110). This point is near its right edge, where a
            // combo box has its arrow; the next is further down, where a dropped list would lie.
            ui.click(host, {200, 18});
            ui.click(host, {20, 40});
            ui.type("i");
            // A control that sent too few notifications to reach the fatal one is still alive here
            // and must go before the next round.
            DestroyWindow(control);
            EXPECT_FALSE(GetCapture());
        }
    }
}

TEST_F(Buttons, EveryControlShowsInEveryState)
{
    on_message = [](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOR && (HIWORD(lParam) == CTLCOLOR_BTN || HIWORD(lParam) == CTLCOLOR_STATIC))
            return GetSysColorBrush(COLOR_BTNFACE).value;
        return std::nullopt;
    };
    SetClassWord(host, GCW_HBRBACKGROUND, COLOR_BTNFACE + 1);
    ui.resize(host, 570, 400);
    for (const uint32_t state : {0u, WS_DISABLED}) {
        // Disabled controls form a second column, 280 pixels to the right of the enabled ones.
        const auto at = [&](int x, int y, int width, int height) {
            return RECT::at({x + (state ? 280 : 0), y}, {width, height});
        };
        add("button", "OK", BS_DEFPUSHBUTTON | state, at(10, 10, 75, 26));
        add("button", "&Cancel", state, at(95, 10, 75, 26));
        SendMessage(add("static", "", SS_ICON, at(200, 8, 0, 0)), STM_SETICON, LoadIcon({}, IDI_QUESTION).value);
        SendMessage(add("button", "&One", BS_AUTORADIOBUTTON | state, at(20, 62, 70, 18)), BM_SETCHECK, 1);
        add("button", "&Two", BS_AUTORADIOBUTTON | state, at(20, 82, 70, 18));
        add("button", "Group", BS_GROUPBOX | state, at(10, 44, 100, 64));
        SendMessage(add("button", "C&heck", BS_AUTOCHECKBOX | state, at(120, 48, 100, 18)), BM_SETCHECK, 1);
        SendMessage(add("button", "Third", BS_3STATE | state, at(120, 68, 100, 18)), BM_SETCHECK, 2);
        add("button", "Left", BS_CHECKBOX | BS_LEFTTEXT | state, at(120, 88, 70, 18));
        add("static", "&Name:", SS_RIGHT | state, at(10, 120, 50, 16));
        // The name is split after \xE2 because "c" and "e" are hex digits too and would be taken
        // into the escape.
        add("edit",
            "Gr\xE2"
            "ce Hopper",
            WS_BORDER | state, at(65, 116, 110, 24));
        add("edit", "secret", WS_BORDER | ES_PASSWORD | state, at(180, 116, 80, 24));
        const HWND edit = add("edit", "A line long enough to wrap in this box\r\n\ttabbed\r\n3\r\n4\r\n5",
            WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL | state, at(10, 146, 250, 68));
        // The selection runs from "long" in the first line, over the line break, to the end of
        // "tab" in the second. ES_NOHIDESEL keeps it visible without the focus.
        edit_select(edit, 7, 44);
        const HWND list = add("listbox", "", WS_BORDER | WS_VSCROLL | state, at(10, 220, 110, 70));
        const HWND simple = add("combobox", "", WS_VSCROLL | CBS_SIMPLE | state, at(10, 294, 110, 74));
        const HWND fixed = add("combobox", "", WS_VSCROLL | CBS_DROPDOWNLIST | state, at(130, 220, 130, 100));
        const HWND open = add("combobox", "", WS_VSCROLL | CBS_DROPDOWN | state, at(130, 250, 130, 100));
        for (const char* fruit : {"Apple", "Banana", "Cherry", "Date", "Elderberry", "Fig"}) {
            list_add(list, fruit);
            for (HWND combo : {simple, fixed, open})
                combo_add(combo, fruit);
        }
        SendMessage(list, LB_SETCURSEL, 1);
        for (HWND combo : {simple, fixed, open}) {
            SendMessage(combo, CB_SETCURSEL, 1);
            // The disabled combo boxes get a proportional font; 0 leaves the enabled ones with the
            // default.
            SendMessage(combo, WM_SETFONT, state ? GetStockObject(ANSI_VAR_FONT).value : 0, true);
        }
    }
    // This hits the right end of the enabled CBS_DROPDOWN box, which spans x from 130 to 260, and
    // drops its list for the picture.
    ui.click(host, {250, 262});
    ui.screenshot("controls", host);
    // The list box starts at y = 220 and its rows are 16 pixels high, so y = 245 lies in the
    // second row, the selected "Banana". The next pixel lies in the dropped list.
    EXPECT_EQ(ui.pixel(host, {95, 245}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ui.pixel(host, {230, 282}), GetSysColor(COLOR_HIGHLIGHT));
}

} // namespace
} // namespace kv::test
