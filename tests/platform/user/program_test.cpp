// A small program of the kind the platform serves: a frame with a menu bar, sheets that each hold
// one of every control, and a modal dialog. It is worked once with the keyboard alone and once with
// the mouse alone, and the same things come out.
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/scroll_bar.h"
#include "probe.h"

#include <list>

namespace kv::test {
namespace {

// The sheets' entries in the Window menu are numbered from first_sheet, well above the commands.
// If the ranges met, choosing a sheet from the menu would run a command of the frame instead.
enum Command { cmd_new = 10, cmd_options, cmd_exit, cmd_tile, first_sheet = 1000 };

// id_post and id_collect must stay next to each other, because the radio button calls take the
// group as a range from first to last id.
enum Id {
    id_name = 100,
    id_kind,
    id_town,
    id_amount,
    id_notes,
    id_post,
    id_collect,
    id_paid,
    id_locked,
    id_items,
    id_size,
    id_apply,
    id_total,
    id_copies,
    id_duplex,
    id_tray,
    id_ask,
};

// Mnemonics keep clear of the menu bar's F and W.
DialogTemplate form_template()
{
    using namespace dlg;
    // The order of the controls here is the tab order that the keyboard test walks through.
    // WS_CHILD makes the form a part of its sheet rather than a window of its own.
    return {"",
        row({
            column({
                grid({
                    {label("&Name:"), edit(id_name).width(18)},
                    {label("&Kind:"), drop_list(id_kind)},
                    {label("T&own:"), combo(id_town)},
                    {label("&Amount:"), scroll_bar(id_amount)},
                }),
                captioned("No&tes:", text_area(id_notes)),
            }),
            column({
                group("Delivery", row({radio(id_post, "&Post"), radio(id_collect, "&Collect")})),
                row({check(id_paid, "Pa&id"), check(id_locked, "&Locked").disabled()}),
                row({captioned("It&ems:", list(id_items).lines(3)),
                    captioned("&Size:", simple_combo(id_size).lines(3))}),
                row({button(id_apply, "Appl&y"), button(id_total, "Total").disabled()}),
            }),
        }),
        WS_CHILD | WS_VISIBLE};
}

DialogTemplate options_template()
{
    using namespace dlg;
    return {"Options",
        with_buttons(column({
                         grid({{label("&Copies:"), edit(id_copies).width(6)}, {label("&Tray:"), drop_list(id_tray)}}),
                         check(id_duplex, "&Both sides"),
                     }),
            {ok(), cancel(), button(id_ask, "&Ask...")})};
}

class Form : public DialogHandler {
public:
    using DialogHandler::item;
    using DialogHandler::window;

    // Counts the commands from Apply, so a test can tell one press from none or from two.
    int applied = 0;

private:
    void on_init() override
    {
        for (const char* kind : {"Retail", "Trade", "Staff"})
            combo_add(item(id_kind), kind);
        for (const char* town : {"Lyon", "Nantes"})
            combo_add(item(id_town), town);
        for (const char* entry : {"Bread", "Cheese", "Wine", "Olives"})
            list_add(item(id_items), entry);
        for (const char* size : {"Small", "Medium", "Large"})
            combo_add(item(id_size), size);
        // The list starts on Bread, index 0, so the keyboard's two steps down end on Wine, index
        // 2. The combo boxes are left with no selection.
        SendMessage(item(id_items), LB_SETCURSEL, 0);
        // Checks Post and unchecks the rest of the range.
        CheckRadioButton(window(), id_post, id_collect, id_post);
        // The same limits, 0 and 10, are used for the clamp in on_message; change both together.
        SetScrollRange(item(id_amount), SB_CTL, 0, 10, false);
    }

    // The comparison adds 1 for Apply and 0 for other ids, whatever the notification code.
    void on_command(int id, int) override { applied += id == id_apply; }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // Other messages must still reach the base class, which does the dialog's own work.
        if (message != WM_HSCROLL)
            return DialogHandler::on_message(message, wParam, lParam);
        const HWND bar = item(id_amount);
        // A scroll bar control only reports what was asked of it, and its owner has to move the
        // thumb. Codes other than the two line steps give a step of 0 and set the same position
        // again.
        const int step = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : 0;
        // At position 10 a further step right gives 11, which the clamp brings back to 10; at 0 a
        // step left stays at 0.
        SetScrollPos(bar, SB_CTL, std::clamp(GetScrollPos(bar, SB_CTL) + step, 0, 10), true);
        return true;
    }
};

class Options : public DialogHandler {
public:
    using DialogHandler::item;
    using DialogHandler::window;

    // These fields are filled in on_ok, while the controls still exist, so that a test can read
    // them after the dialog has closed.
    std::string copies;
    bool duplex = false;
    std::string tray;
    int answer = 0;

private:
    void on_init() override
    {
        SetDlgItemText(window(), id_copies, "1");
        for (const char* tray : {"Upper", "Lower", "Manual"})
            combo_add(item(id_tray), tray);
        // Starts on Upper, index 0, so one step down in the keyboard test gives Lower.
        SendMessage(item(id_tray), CB_SETCURSEL, 0);
    }

    void on_command(int id, int) override
    {
        // MessageBox runs its own message loop and returns when the box is answered, so answer
        // keeps its old value while the box is up.
        if (id == id_ask)
            answer = MessageBox(window(), "Print a test page first?", "Options", MB_YESNO | MB_ICONQUESTION);
    }

    bool on_ok() override
    {
        // Read on OK alone; a cancelled dialog leaves the fields as they were.
        copies = GetDlgItemText(window(), id_copies);
        duplex = IsDlgButtonChecked(window(), id_duplex);
        tray = GetWindowText(item(id_tray));
        return true;
    }
};

class Program : public ProbeTest {
protected:
    Program()
    {
        // Sheets have a class of their own, with a procedure built on DefMDIChildProc, so their
        // messages do not go into the probe's log.
        RegisterClass({.lpfnWndProc = sheet_procedure,
            .hCursor = LoadCursor({}, IDC_ARROW),
            .hbrBackground = HBRUSH{COLOR_BTNFACE + 1},
            .lpszClassName = "form sheet"});
        frame = make(main_style, {10, 10, 890, 560}, {}, [this](const MSG& message) { return on_frame(message); });
        SetWindowText(frame, "Orders");
        SetMenu(frame,
            LoadMenuIndirect({{"&File", 0, 0,
                                  {{"&New Sheet", cmd_new}, {"&Options...", cmd_options}, {"&Print", 0, MF_GRAYED}, {},
                                      {"E&xit", cmd_exit}}},
                {"&Window", 0, 0, {{"&Tile", cmd_tile}}}}));
        // Submenu 1 is the Window menu, counting from 0, and the client lists the open sheets
        // there. The menu must therefore be set on the frame before this line.
        CLIENTCREATESTRUCT list{GetSubMenu(GetMenu(frame), 1), first_sheet};
        const RECT room = GetClientRect(frame);
        client = CreateWindow(mdi_client_class, "", child_style | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0,
            room.right, room.bottom, frame, {}, {}, &list);
        // The order matters: the MDI keys are tried first, so that Ctrl+F6 changes sheets, and
        // only then does the active sheet's form get the message for Tab, arrows and mnemonics.
        // True means the message has been used up.
        ui.set_message_filter([this](MSG& message) {
            if (TranslateMDISysAccel(client, message))
                return true;
            const HWND form = GetWindow(active(), GW_CHILD);
            // With no sheet open there is no form, and the message goes on its normal way.
            return form && IsDialogMessage(form, message);
        });
        ui.settle();
    }

    ~Program() override
    {
        // A test that ends with Exit has already destroyed the frame. Otherwise it must go here,
        // while the log and the forms still exist, because destroying it sends messages that are
        // logged through the fixture.
        if (IsWindow(frame))
            DestroyWindow(frame);
    }

    // The low word of the result is the handle of the active sheet.
    HWND active() const { return HWND{LOWORD(SendMessage(client, WM_MDIGETACTIVE))}; }
    Form& form() { return forms_of_sheet(active()); }
    // Throws for a window that open_sheet has not recorded, so form() needs an active sheet.
    Form& forms_of_sheet(HWND sheet) { return *forms_of.at(sheet.value); }
    HWND item(int id) { return form().item(id); }
    // The control that has the focus, or holds the edit that has it.
    int focus()
    {
        const HWND focus = GetFocus();
        // In a combo box with an edit the focus is in that inner edit, whose parent is the combo
        // box and not the form. For the town field this therefore gives id_town.
        return GetDlgCtrlID(GetParent(focus) == form().window() ? focus : GetParent(focus));
    }
    std::vector<HWND> sheets() const { return child_windows(client); }

    // The middle of an item of a list box, or of a drop-down's list, on the screen.
    static POINT list_item(HWND list, int index)
    {
        // The list answers in its own client coordinates, so the rectangle is mapped to the screen
        // before its middle is taken.
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&rect));
        return map_rect(list, {}, rect).center();
    }

    HWND frame;
    HWND client;
    Options options;
    // Stays at -1 until the dialog has been run and closed.
    int options_result = -1;

private:
    Answer on_frame(const MSG& message)
    {
        // A menu choice has 0 in the high word of wParam, so the whole value can be compared with
        // the commands. Ids that on_command does not know, such as those of the sheets from 1000
        // up, have to reach DefFrameProc, which activates the sheet.
        if (message.message == WM_COMMAND && on_command(static_cast<int>(message.wParam)))
            return 0;
        return DefFrameProc(message.hwnd, client, message.message, message.wParam, message.lParam);
    }

    bool on_command(int command)
    {
        switch (command) {
        case cmd_new:
            open_sheet();
            return true;
        case cmd_options:
            // Modal: the result is stored when the dialog closes, not when it opens.
            options_result = options.run(options_template(), frame);
            return true;
        case cmd_tile:
            SendMessage(client, WM_MDITILE, MDITILE_VERTICAL);
            return true;
        case cmd_exit:
            DestroyWindow(frame);
            return true;
        default:
            return false;
        }
    }

    void open_sheet()
    {
        // Forms are not removed from the list when a sheet closes, so a number is not given out
        // twice.
        const std::string title = "Sheet " + std::to_string(forms_.size() + 1);
        MDICREATESTRUCT made{"form sheet", title, {}, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0};
        const HWND sheet{LOWORD(SendMessage(client, WM_MDICREATE, 0, to_lparam(&made)))};
        // A list keeps its elements in place as it grows. The map below holds pointers to them,
        // which a vector would leave dangling when the second sheet is added.
        Form& form = forms_.emplace_back();
        const HWND inside = form.create(form_template(), sheet);
        forms_of[sheet.value] = &form;
        // The sheet is sized around the form: the form's size is taken at the origin and widened
        // by the frame that the sheet's style calls for. The adjusted corner may be negative, but
        // only the width and height are used.
        RECT outer = RECT::at({}, GetWindowRect(inside).size());
        AdjustWindowRect(outer, window_style(sheet), false);
        SetWindowPos(sheet, {}, 0, 0, outer.width(), outer.height(), SWP_NOMOVE | SWP_NOZORDER);
        // The sheet was activated while it was being created, when it had no form yet to pass the
        // focus to, so the focus is given here.
        SetFocus(inside);
    }

    static LRESULT sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        const HWND form = GetWindow(sheet, GW_CHILD);
        // When a sheet is activated again, by Ctrl+F6 for example, the focus comes to the sheet
        // itself and is handed on to its form. Without this the keys would not reach a control.
        if (message == WM_SETFOCUS && form) {
            SetFocus(form);
            return 0;
        }
        return DefMDIChildProc(sheet, message, wParam, lParam);
    }

    std::list<Form> forms_;
    std::map<int, Form*> forms_of;
};

TEST_F(Program, IsWorkedWhollyByTheKeyboard)
{
    for (int round = 0; round < 2; ++round) {
        ui.press('F', with_alt);
        ui.type("n");
    }
    ASSERT_EQ(sheets().size(), 2u);
    EXPECT_EQ(GetWindowText(active()), "Sheet 2");
    EXPECT_EQ(focus(), id_name);

    // Typed as UTF-8, where the last letter takes two bytes, and read back below as the single
    // byte E9.
    ui.type("Caf\xC3\xA9");
    // Collect is missing because a radio group is one tab stop, and Locked and Total because they
    // are disabled. The name comes last because Tab wraps round to the first control.
    const std::initializer_list<int> tab_order = {
        id_kind, id_town, id_amount, id_notes, id_post, id_paid, id_items, id_size, id_apply, id_name};
    for (const int id : tab_order) {
        ui.press(VK_TAB);
        EXPECT_EQ(focus(), id);
        if (id == id_kind) {
            // The first Down picks Retail with the list closed, Alt+Down opens it, the next Down
            // moves to Trade and Return closes it on that.
            ui.press(VK_DOWN);
            ui.press(VK_DOWN, with_alt);
            ui.press(VK_DOWN);
            ui.press(VK_RETURN);
        } else if (id == id_town) {
            // Not among the towns in the list, which shows that this box takes free text.
            ui.type("Paris");
        } else if (id == id_amount) {
            for (int step = 0; step < 3; ++step)
                ui.press(VK_RIGHT);
        } else if (id == id_notes) {
            ui.type("Ring twice");
        } else if (id == id_post) {
            // The arrow moves from Post to Collect and checks it; the next Tab then leaves the
            // whole group.
            ui.press(VK_RIGHT);
        } else if (id == id_paid || id == id_apply) {
            ui.press(VK_SPACE);
        } else if (id == id_items) {
            ui.press(VK_DOWN);
            ui.press(VK_DOWN);
        } else if (id == id_size) {
            // Nothing was selected, so one step down lands on Small, the first entry.
            ui.press(VK_DOWN);
        }
    }
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(focus(), id_apply);
    // The mnemonic belongs to the label, which cannot take the focus, so it passes to the control
    // after it.
    ui.press('O', with_alt);
    EXPECT_EQ(focus(), id_town);
    ui.screenshot("program_keyboard", frame);

    EXPECT_EQ(GetWindowText(item(id_name)), "Caf\xE9");
    EXPECT_EQ(GetWindowText(item(id_kind)), "Trade");
    EXPECT_EQ(GetWindowText(item(id_town)), "Paris");
    EXPECT_EQ(GetScrollPos(item(id_amount), SB_CTL), 3);
    EXPECT_EQ(GetWindowText(item(id_notes)), "Ring twice");
    EXPECT_EQ(checked_radio_button(form().window(), id_post, id_collect), id_collect);
    EXPECT_TRUE(IsDlgButtonChecked(form().window(), id_paid));
    EXPECT_EQ(SendMessage(item(id_items), LB_GETCURSEL), 2);
    EXPECT_EQ(GetWindowText(item(id_size)), "Small");
    EXPECT_EQ(form().applied, 1);

    const HWND second = active();
    ui.press(VK_F6, with_control);
    EXPECT_NE(active(), second);
    EXPECT_EQ(focus(), id_name);
    ui.press('W', with_alt);
    ui.type("t");
    // Vertical tiling puts the two sheets side by side, so their tops agree.
    EXPECT_EQ(window_rect_in_parent(sheets()[0]).top, window_rect_in_parent(sheets()[1]).top);

    ui.press('F', with_alt);
    ui.type("o");
    ASSERT_TRUE(IsWindow(options.window()));
    // The expected result is 3 and not 13 or 31, so the typing must replace the 1 that on_init put
    // there. The tab then moves on to the tray.
    ui.type("3\t");
    ui.press(VK_DOWN);
    ui.press('B', with_alt);
    ui.screenshot("program_dialog", frame);
    // Return presses OK, the default button, although the focus is elsewhere.
    ui.press(VK_RETURN);
    EXPECT_EQ(options_result, 1);
    EXPECT_EQ(options.copies, "3");
    EXPECT_EQ(options.tray, "Lower");
    EXPECT_TRUE(options.duplex);
    // Closing the dialog gives the focus back to the field that had it before the menu was opened.
    EXPECT_EQ(GetFocus(), form().item(id_name));

    ui.press('F', with_alt);
    ui.type("x");
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(Program, IsWorkedWhollyByTheMouse)
{
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(ui.choose_menu(frame, {"File", "New Sheet"}));
    ASSERT_EQ(sheets().size(), 2u);
    const HWND second = active();

    ui.click(item(id_kind));
    ASSERT_TRUE(SendMessage(item(id_kind), CB_GETDROPPEDSTATE));
    // With no window given the point is on the screen, which is what list_item returns.
    ui.click({}, list_item(combo_list(item(id_kind)), 1));
    // This box has an edit, where a click would only place the caret, so the click goes to the
    // arrow at the right end.
    ui.click(item(id_town), {GetClientRect(item(id_town)).right - 8, 10});
    ui.click({}, list_item(combo_list(item(id_town)), 1));
    const RECT bar = GetClientRect(item(id_amount));
    for (int step = 0; step < 4; ++step)
        ui.click(item(id_amount), {bar.right - 4, bar.bottom / 2});
    // Four steps right and one left give 4 - 1 = 3, the same position the keyboard reached.
    ui.click(item(id_amount), {4, bar.bottom / 2});
    ui.click(item(id_collect));
    ui.click(item(id_paid));
    // Locked is disabled, as is Total below, so these clicks must change nothing: Locked stays
    // unchecked and applied stays at 1.
    ui.click(item(id_locked));
    ui.click({}, list_item(item(id_items), 3));
    // The list of a simple combo box is always in view, so no click is needed to open it.
    ui.click({}, list_item(combo_list(item(id_size)), 2));
    ui.click(item(id_apply));
    ui.click(item(id_total));
    ui.screenshot("program_mouse", frame);

    EXPECT_EQ(GetWindowText(item(id_kind)), "Trade");
    EXPECT_EQ(GetWindowText(item(id_town)), "Nantes");
    EXPECT_EQ(GetScrollPos(item(id_amount), SB_CTL), 3);
    EXPECT_EQ(checked_radio_button(form().window(), id_post, id_collect), id_collect);
    EXPECT_TRUE(IsDlgButtonChecked(form().window(), id_paid));
    EXPECT_FALSE(IsDlgButtonChecked(form().window(), id_locked));
    EXPECT_EQ(SendMessage(item(id_items), LB_GETCURSEL), 3);
    EXPECT_EQ(GetWindowText(item(id_size)), "Large");
    EXPECT_EQ(form().applied, 1);

    ASSERT_TRUE(ui.choose_menu(frame, {"Window", "Tile"}));
    // The order of the sheets follows which is on top, so the other sheet is found by comparing
    // and not by a fixed index.
    const HWND first = sheets()[0] == second ? sheets()[1] : sheets()[0];
    // One click on a control of the inactive sheet has to activate the sheet and also focus the
    // control.
    ui.click(forms_of_sheet(first).item(id_name));
    EXPECT_EQ(active(), first);
    EXPECT_EQ(focus(), id_name);

    ui.show_boxes();
    ASSERT_TRUE(ui.choose_menu(frame, {"File", "Options..."}));
    ASSERT_TRUE(IsWindow(options.window()));
    ui.click(options.item(id_duplex));
    ui.click(options.item(id_tray));
    ui.click({}, list_item(combo_list(options.item(id_tray)), 2));
    ui.click(options.item(id_ask));
    ASSERT_TRUE(ui.find("Print a test page first?"));
    ui.click(ui.find("No"));
    // The answer is set once the box has closed, while the dialog behind it is still open.
    EXPECT_EQ(options.answer, IDNO);
    ui.click(options.item(IDOK));
    EXPECT_EQ(options_result, 1);
    EXPECT_TRUE(options.duplex);
    EXPECT_EQ(options.tray, "Manual");

    ASSERT_TRUE(ui.choose_menu(frame, {"File", "Exit"}));
    EXPECT_FALSE(IsWindow(frame));
}

} // namespace
} // namespace kv::test
