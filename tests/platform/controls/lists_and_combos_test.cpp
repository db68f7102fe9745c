// Lists, combo boxes and buttons as the painters' dialogs drive them: owner-drawn items known by
// their data, drop-downs that change while they open, and buttons restyled by program.
#include "control_fixture.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/objects.h"
#include "platform/user/owner_draw.h"
#include "platform/user/scroll_bar.h"

namespace kv::test {
namespace {

using testing::ElementsAre;

class ListsAndCombos : public ControlFixture {};

TEST_F(ListsAndCombos, AnOwnerDrawnComboWithoutStringsWorksOnItemDataEvenZero)
{
    std::vector<unsigned> measured_before_created;
    bool created = false;
    std::vector<LPARAM> deleted;
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            if (!created)
                measured_before_created.push_back(from_lparam<MEASUREITEMSTRUCT>(lParam)->CtlType);
            from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = 18;
        }
        if (message == WM_DELETEITEM)
            deleted.push_back(from_lparam<DELETEITEMSTRUCT>(lParam)->itemData);
        return std::nullopt;
    };
    // A colour picker: each item is a colour, and black is 0.
    const HWND combo = add("combobox", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, {10, 10, 160, 200});
    created = true;
    EXPECT_THAT(measured_before_created, testing::Contains(ODT_COMBOBOX));
    for (const COLORREF color : {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 255)})
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM{color});

    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), 0), 1);
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), LPARAM{RGB(0, 0, 255)}), 2);
    LPARAM data = -1;
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, to_lparam(&data)), static_cast<LRESULT>(sizeof data));
    EXPECT_EQ(data, 0);
    SendMessage(combo, CB_GETLBTEXT, 2, to_lparam(&data));
    EXPECT_EQ(data, LPARAM{RGB(0, 0, 255)});

    SendMessage(combo, CB_DELETESTRING, 0);
    EXPECT_THAT(deleted, ElementsAre(LPARAM{RGB(255, 0, 0)}));
}

TEST_F(ListsAndCombos, AListLaysOutTabStopsScrollsSidewaysAndGivesSelectionsInOrder)
{
    const HWND list =
        add("listbox", "", LBS_USETABSTOPS | LBS_MULTIPLESEL | WS_BORDER | WS_HSCROLL | WS_VSCROLL, {10, 10, 210, 160});
    SendMessage(list, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
    const int stop = 20 * 4; // twenty characters, in dialog units
    SendMessage(list, LB_SETTABSTOPS, 1, to_lparam(&stop));
    for (int index = 0; index < 8; ++index)
        list_add(list, "w_" + std::to_string(index) + "\tstring");
    ui.settle();
    // Nothing between the name and the stop, and the type starts at the stop.
    const auto inked = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x) {
            for (int y = 0; y < 16; ++y) {
                if (ui.pixel(list, {x, y}) != GetSysColor(COLOR_WINDOW))
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(inked(4 * 8, 20 * 8));
    EXPECT_TRUE(inked(20 * 8, 21 * 8));

    int minimum = 0;
    int maximum = 0;
    GetScrollRange(list, SB_HORZ, minimum, maximum);
    EXPECT_EQ(maximum, 0);
    SendMessage(list, LB_SETHORIZONTALEXTENT, 500);
    GetScrollRange(list, SB_HORZ, minimum, maximum);
    EXPECT_GT(maximum, 0);
    ui.screenshot("list_tab_stops", host);

    for (const int index : {5, 1, 3})
        SendMessage(list, LB_SETSEL, true, index);
    int chosen[8] = {};
    ASSERT_EQ(SendMessage(list, LB_GETSELITEMS, 8, to_lparam(chosen)), 3);
    EXPECT_THAT(std::vector(chosen, chosen + 3), ElementsAre(1, 3, 5));
}

TEST_F(ListsAndCombos, AComboKeepsItsClosedHeightAndItsListMayChangeAsItOpens)
{
    const HWND combo = add("combobox", "", CBS_DROPDOWN | WS_VSCROLL, {10, 10, 160, 200});
    const int closed = GetWindowRect(combo).height();
    MoveWindow(combo, 10, 10, 160, 300);
    EXPECT_EQ(GetWindowRect(combo).height(), closed);
    SendMessage(combo, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value, true);
    EXPECT_LE(GetWindowRect(combo).height(), closed + 4);
    EXPECT_EQ(GetClassName(combo_edit(combo)), "Edit");

    // The items are made when the list opens, and the edit takes a choice only after being told of it.
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && HIWORD(lParam) == CBN_DROPDOWN) {
            SendMessage(combo, CB_RESETCONTENT);
            for (const char* name : {"d_orders", "d_customers"})
                combo_add(combo, name);
        }
        return std::nullopt;
    };
    ui.click(combo, {GetClientRect(combo).right - 5, 5});
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE));
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT), 2);
    EXPECT_GT(GetWindowRect(combo_list(combo)).height(), 2 * 16);
    heard();
    SendMessage(combo, CB_SHOWDROPDOWN, false);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
    EXPECT_THAT(heard(), testing::Contains(CBN_CLOSEUP));
    EXPECT_FALSE(IsWindowVisible(combo_list(combo)));
}

// An item picked with the mouse from the dropped list is announced while the list is still down, and the
// list closes after: a parent that shows its own state again as the list closes cannot undo the pick
// before it hears of it.
TEST_F(ListsAndCombos, AMousePickIsAnnouncedBeforeTheListCloses)
{
    const HWND combo = add("combobox", "", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 160, 200});
    for (const char* name : {"(None)", "F1", "F2", "F3"})
        combo_add(combo, name);
    SendMessage(combo, CB_SETCURSEL, 0);
    std::vector<std::pair<int, LRESULT>> told; // each notification with the selection it saw
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_COMMAND || HWND{LOWORD(lParam)} != combo)
            return std::nullopt;
        told.emplace_back(HIWORD(lParam), SendMessage(combo, CB_GETCURSEL));
        if (HIWORD(lParam) == CBN_CLOSEUP)
            SendMessage(combo, CB_SETCURSEL, 0); // the parent shows what it holds
        return std::nullopt;
    };
    ui.click(combo, {GetClientRect(combo).right - 5, 5});
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE));
    told.clear();
    const int height = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT));
    ui.click(combo_list(combo), {20, 2 * height + height / 2});
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
    EXPECT_THAT(told,
        ElementsAre(std::pair{CBN_SELCHANGE, LRESULT{2}}, std::pair{CBN_SELENDOK, LRESULT{2}},
            std::pair{CBN_CLOSEUP, LRESULT{2}}));
}

// A dropped list as short as its few items shows no bar; one that shows a bar, because its items do not
// fit or because the bar stays, has room for the bar's arrows and thumb.
TEST_F(ListsAndCombos, ADroppedListShowsAWholeScrollBarOrNone)
{
    struct Case {
        uint32_t style;
        int items;
        int height; // of the combo box, with its list
        bool bar;
    };
    const int bar_height = 3 * GetSystemMetrics(SM_CYVSCROLL);
    for (const auto& [style, items, height, bar] : {Case{0, 2, 200, false}, Case{CBS_DISABLENOSCROLL, 1, 200, true},
             Case{0, 6, 50, true}, Case{0, 12, 200, true}}) {
        const HWND combo = add("combobox", "", CBS_DROPDOWNLIST | WS_VSCROLL | style, {10, 10, 160, height});
        for (int n = 0; n < items; ++n)
            combo_add(combo, "item " + std::to_string(n));
        SendMessage(combo, CB_SHOWDROPDOWN, true);
        ui.settle();
        const HWND list = combo_list(combo);
        ui.screenshot("dropped_list_" + std::to_string(items), list);
        EXPECT_EQ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0, bar) << items;
        if (bar)
            EXPECT_GE(GetClientRect(list).height(), bar_height) << items;
        else
            EXPECT_EQ(GetClientRect(list).height(), items * SendMessage(combo, CB_GETITEMHEIGHT)) << items;
        SendMessage(combo, CB_SHOWDROPDOWN, false);
        DestroyWindow(combo);
    }
}

TEST_F(ListsAndCombos, ASuperclassedListBoxHasRoomForItsOwnData)
{
    WNDCLASS outline = *GetClassInfo({}, "listbox");
    const WNDPROC list_procedure = outline.lpfnWndProc;
    const int own_slot = outline.cbWndExtra;
    outline.cbWndExtra += 4;
    outline.lpszClassName = "outline";
    ASSERT_TRUE(RegisterClass(outline));
    const HWND list = add("outline", "", WS_BORDER);
    SetWindowLong(list, own_slot, 1234);
    list_add(list, "first");
    EXPECT_EQ(GetWindowLong(list, own_slot), 1234);
    EXPECT_EQ(list_text(list, 0), "first");
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(list, GWL_WNDPROC)), list_procedure);
}

TEST_F(ListsAndCombos, ButtonsReportTheirStateAndAreRestyledByProgram)
{
    const HWND check = add("button", "&Shared", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 10, 110, 30});
    const HWND push = add("button", "OK", BS_PUSHBUTTON | WS_TABSTOP, {10, 40, 90, 64});
    SetFocus(check);
    ui.press(VK_SPACE);
    EXPECT_EQ(SendMessage(check, BM_GETSTATE), BST_CHECKED | BST_FOCUS);
    ui.move_mouse(push, {5, 5});
    ui.mouse_down();
    EXPECT_EQ(SendMessage(push, BM_GETSTATE) & (BST_PUSHED | BST_FOCUS), BST_PUSHED | BST_FOCUS);
    ui.mouse_up();
    EXPECT_EQ(SendMessage(push, BM_GETSTATE) & BST_PUSHED, 0);

    const RECT face = GetClientRect(push);
    const POINT inner_edge{face.right - 2, 12};
    EXPECT_EQ(ui.pixel(push, inner_edge), GetSysColor(COLOR_BTNSHADOW));
    SendMessage(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, true);
    ui.settle();
    EXPECT_EQ(window_style(push) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(push, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    // The default button's frame is one pixel thicker.
    EXPECT_EQ(ui.pixel(push, inner_edge), GetSysColor(COLOR_WINDOWFRAME));
}

} // namespace
} // namespace kv::test
