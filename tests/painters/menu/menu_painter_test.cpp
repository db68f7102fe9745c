// The menu painter as its user works it: items typed into the strip and the list, their attributes
// set in the panel and the Toolbar Item dialog, saved through the Save dialog; the saved menu run in
// an application; a descendant that stores only its changes and follows its ancestor.
#include "frame/frame.h"
#include "frame/sheets.h"

#include "frame/current_application.h"
#include "frame/frame_state.h"
#include "frame/objects/object_list.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "painters/menu/menu_painter.h"
#include "painters/script/sheet.h"
#include "painters/script/sheet/painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/registry.h"
#include "shared/environment_profile.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace kv::test {
namespace {

// Gives a test a new environment on a newly built library and drives it through the UI driver. A
// test types into the menu painter's edits or sends commands to its sheet, then checks the item
// tree in PmSheetData and the source stored in the library. A command that may open a dialog goes
// through ui.start, because a plain SendMessage would not return until the dialog closed;
// is_running then tells whether that call is still waiting. settle lets pending messages finish
// before the state is read.
class MenuPainter : public testing::Test {
protected:
    void SetUp() override
    {
        // The profile has to go before the environment opens, or settings kept by an earlier run
        // would be in force.
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The driver pumps the messages itself, so the environment sees them through this filter.
        // Shortcut keys such as Ctrl+S depend on that translation.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        delete_file(library);
        ProjectBuilder builder(library);
        // A library with nothing but an application object: enough to be the current application,
        // and with no menu that could clash with the names the tests save under.
        ASSERT_TRUE(
            builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
        const std::string libraries[] = {library};
        // The library the menus are saved in is also the one searched for objects, so a menu saved
        // by a test can be found again as an ancestor.
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        // The registry outlives a single environment, so it is emptied first. The menu painter is
        // then the one entry in it; a test that opens scripts has to call ps_register_painter
        // itself.
        sys_clear_painter_registry();
        pm_register_painter();
        ui.settle();
    }

    // The context is null when SetUp failed to open it or when leave_environment has closed it
    // already, and there is nothing to close then.
    void TearDown() override
    {
        sys_clear_painter_registry();
        if (context)
            sys_close_environment(*context);
    }

    // Finds the open menu sheet through the frame, whose answer carries the window handle in its
    // low 16 bits. Returns null when there is no such sheet. Tests also use it to get at the sheet
    // again after the reference from open_painter has gone out of scope.
    PmSheetData* sheet() const
    {
        const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, pm_painter_id))};
        return window ? sys_sheet_data<PmSheetData>(nullptr, window) : nullptr;
    }

    // Opens the painter for an empty menu, or for the named one with PlOpenMode::Open. The request
    // lives on this stack frame, which is enough since it is used during the call. The reference
    // belongs to the sheet and is not to be used once the sheet is closed.
    PmSheetData& open_painter(PlOpenMode mode, std::string name = {})
    {
        const PlObjectRequest request{.name = std::move(name), .library = library, .mode = mode};
        sys_open_painter_command(*context, sys_painter_menu, &request);
        ui.settle();
        PmSheetData* data = sheet();
        EXPECT_NE(data, nullptr);
        return *data;
    }

    // Picks a shortcut key as a user would. CB_SETCURSEL changes the selection without notifying
    // the parent, so the CBN_SELCHANGE command has to be sent by hand; without it the combo box
    // would show the key and the item would not have it. The combo's handle goes into the low half
    // of lParam and the notification code into the high half.
    void choose_key(PmSheetData& data, char letter)
    {
        SendMessage(
            data.key_combo, CB_SETCURSEL, static_cast<WPARAM>(pm_key_index_of(static_cast<std::uint8_t>(letter))));
        SendMessage(data.painter_window, WM_COMMAND, pm_key_combo,
            static_cast<LPARAM>(data.key_combo.value | (CBN_SELCHANGE << 16)));
        ui.settle();
    }

    // Saves through the dialog and expects success. The list of boxes also holds those from before
    // the call, so a test that has had a message box already would fail here; such tests, and
    // those that expect a save to fail, work the dialog themselves.
    void save_as(PmSheetData& data, std::string_view name, std::string_view comments = {})
    {
        ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save_as); });
        ui.settle();
        const HWND dialog = ui.find("Save Menu");
        ASSERT_TRUE(dialog);
        ui.screenshot("menu_save", dialog);
        SetDlgItemText(dialog, pl_control::name_edit, name);
        // Written even when empty, so the comment of a menu saved earlier cannot remain in the
        // field.
        SetDlgItemText(dialog, pl_control::comments, comments);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        for (const auto& box : ui.boxes())
            ADD_FAILURE() << box.text;
        ASSERT_FALSE(ui.is_running());
    }

    // Reads what is in the library, not what the painter holds. Returns an empty string when the
    // library does not open, and the tests for failed saves take an empty string as proof that
    // nothing was stored.
    std::string stored_source(std::string_view name) const
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        std::string source;
        if (opened) {
            lmi_load_entry(*opened, std::string(name) + ".srm", source);
            LMI_CLOSE_LIBRARY(opened);
        }
        return source;
    }

    // File with Open (Ctrl+O, MicroHelp, a toolbar picture), a separator and Exit; then Help.
    void type_main_menu(PmSheetData& data)
    {
        // Enter after File moves the typing from the strip into the drop-down, so the next text
        // becomes the first row there.
        ui.type("&File\n");
        ui.type("&Open");
        choose_key(data, 'O');
        ui.click(data.ctrl_box);
        ui.click(data.microhelp_edit);
        ui.type("Opens a file");
        // Back to the item's own edit first: leaving the MicroHelp edit hands its text to the item
        // before the dialog opens.
        ui.click(data.list_edit);
        ui.click(data.toolbar_change_button);
        const HWND dialog = ui.find("Toolbar Item");
        ASSERT_TRUE(dialog);
        ui.screenshot("menu_toolbar_item", dialog);
        SetDlgItemText(dialog, 7403, "Print!");
        SetDlgItemText(dialog, 7405, "Open");
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        SetFocus(data.list_edit);
        // The first newline leaves Open for a new row, the hyphen makes that row a separator, and
        // the last newline leaves an empty row after Exit to type into. The result is one item on
        // the strip with three rows under it, which is what the preview test counts.
        ui.type("\n-\nE&xit\n");
        SetFocus(data.bar_edit);
        ui.settle();
    }

    const std::string library = scratch_path("menus.kvl");
    // Ends the environment and its driver, so that an application can run with a driver of its own.
    void leave_environment()
    {
        sys_clear_painter_registry();
        sys_close_environment(*context);
        context.reset();
        driver.reset();
    }

    std::unique_ptr<SysPainterContext> context;
    std::unique_ptr<UiDriver> driver = std::make_unique<UiDriver>();
    // Bound to the driver while the fixture is constructed, so it has to be declared after it.
    UiDriver& ui = *driver;
};

// Follows a menu the whole way: typed, looked at, saved, read back as source, given a script and
// run in an application.
TEST_F(MenuPainter, ATypedMenuIsSavedAsSourceThatRuns)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ASSERT_TRUE(data.bar_edit);
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - (Untitled)");
    type_main_menu(data);
    ui.resize(context->frame, 800, 600);
    SendMessage(context->mdi_client, WM_MDIMAXIMIZE, data.sheet_window.value);
    ui.settle();
    ui.screenshot("menu_painter_800", context->frame);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("menu_painter_1024", context->frame);

    const PmMenuItem* file = data.header->first_item.get();
    ASSERT_TRUE(file && file->first_child);
    // The names were not typed. They come from the texts: the prefix m_, then the text in lower
    // case without its ampersand, so &File gives m_file.
    EXPECT_EQ(file->name, "m_file");
    const PmMenuItem* open = file->first_child.get();
    EXPECT_EQ(open->name, "m_open");
    EXPECT_EQ(open->microhelp, "Opens a file");
    // Ctrl adds 256 to the key's code: 256 + 79 for O is 335, the number expected in the saved
    // source below.
    EXPECT_EQ(pm_shortcut_value(*open), 256 + 'O');
    EXPECT_TRUE(data.modified);

    save_as(data, "m_main");
    EXPECT_FALSE(data.modified);
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - m_main");
    const std::string source = stored_source("m_main");
    // The separator is stored as an item too, named m_-. In the source the text carries its
    // shortcut label after ~t, although the item in the painter keeps the plain text.
    for (const char* line : {"global type m_main from menu", "type m_- from menu within m_file",
             "this.Text=\"&Open~tCtrl+O\"", "this.Microhelp=\"Opens a file\"", "this.ToolBarItemName=\"Print!\"",
             "this.Shortcut=335", "this.Item[]={this.m_open, &", "destroy(this.m_exit)"})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;

    // The stored menu in a run: Ctrl+O runs the item's script, and its toolbar button is there.
    std::string runnable = source;
    const std::string open_type = "type m_open from menu within m_file\r\nend type\r\n";
    // The same declaration stands twice, once in the forward block and once at the head of the
    // item's own part. The script belongs after the second, hence the search from the end.
    const std::size_t at = runnable.rfind(open_type);
    ASSERT_NE(at, std::string::npos);
    runnable.insert(at + open_type.size(), "\r\non clicked\r\nnote(\"opened\")\r\nend on\r\n");
    // From here data refers to a sheet that is gone. The source was copied into a string before,
    // and the application needs a driver of its own.
    leave_environment();
    AppFixture app;
    // The frame names the menu in MenuName and is an MDI frame with its client control, so the
    // menu's toolbar items get a frame bar to appear in.
    app.start("Open(w_frame)",
        {window_source("w_frame", main_window + "string MenuName=\"m_main\"\nWindowType WindowType=MDIHelp!",
             {{"mdi_1", "mdiclient", "long BackColor=268435456"}}),
            {"m_main.srm", runnable}});
    const HWND frame = app.window("w_frame");
    ASSERT_TRUE(frame);
    // No menu is opened first, so the script can have been started by the shortcut alone.
    app.ui.press('O', with_control);
    EXPECT_EQ(app.take_log(), "opened");
    const auto toolbar = window_record<FnToolbar>(frame);
    ASSERT_TRUE(toolbar);
    const FnToolGroupRef bar = fn_shown_tool_group(*toolbar, "FrameBar");
    ASSERT_TRUE(bar);
    // Compared by the label given in the Toolbar Item dialog; the projection looks at the text of
    // the bar's items.
    EXPECT_NE(std::ranges::find(bar->items, "Open", &FnToolItem::text), bar->items.end());
    app.ui.screenshot("menu_in_a_run", frame);
}

// Saves a menu, inherits another from it, then changes the ancestor and opens the descendant once
// more. All of it happens in one sheet, whose item tree is replaced whenever another menu is
// opened.
TEST_F(MenuPainter, ADescendantStoresOnlyItsChangesAndFollowsItsAncestor)
{
    {
        PmSheetData& data = open_painter(PlOpenMode::New);
        type_main_menu(data);
        save_as(data, "m_main");
    }
    PmSheetData& data = *sheet();
    // Inherit replaces the ancestor in the same sheet, so data stays valid while its header now
    // holds the new, untitled menu.
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_inherit); });
    ui.settle();
    const HWND dialog = ui.find("Inherit From Menu");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "m_main");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - (Untitled) inherited from m_main");
    ASSERT_TRUE(data.header->first_item && data.header->first_item->inherited());

    // Reset gives an inherited item its ancestor's values back, but keeps its tag.
    PmMenuItem& file = *data.header->first_item;
    // The fields are changed directly and the item is selected afterwards, so that Reset finds it
    // as the current one. The MicroHelp loses its value altogether, which is different from an
    // empty text, and must still come back.
    PmMenuItem& open = *file.first_child;
    open.text = "&Open...";
    open.microhelp.reset();
    open.shortcut_ctrl = 0;
    open.tag = "mine";
    pm_select_list_item(data, &open);
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_reset);
    ui.settle();
    EXPECT_EQ(open.text, "&Open");
    EXPECT_EQ(open.microhelp, "Opens a file");
    EXPECT_EQ(pm_shortcut_value(open), 256 + 'O');
    EXPECT_EQ(open.tag, "mine");
    // Without this the item would still differ from its ancestor, and the check below that an
    // unchanged item repeats nothing would not be testing such an item.
    open.tag.reset();

    // A new item at the end of File.
    SetFocus(data.bar_edit);
    // Enter goes from the strip into the drop-down of File. Three steps down then lead from Open
    // past the separator and Exit to the empty row.
    ui.press(VK_RETURN);
    for (int i = 0; i < 3; ++i)
        ui.press(VK_DOWN);
    ui.type("&Print\n");
    save_as(data, "m_child");
    const std::string child = stored_source("m_child");
    EXPECT_NE(child.find("global type m_child from m_main"), std::string::npos) << child;
    // The new item is appended behind the inherited ones. Writing the list out as in the ancestor
    // would fix it to the items known at this time.
    EXPECT_NE(child.find("this.Item[UpperBound(this.item)+1]=m_print"), std::string::npos) << child;
    EXPECT_EQ(child.find("m_open.create"), std::string::npos) << "an unchanged item repeats nothing\n" << child;
    EXPECT_EQ(child.find("Opens a file"), std::string::npos) << child;
    (void)file;

    // The ancestor changes; the descendant shows it when opened again.
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_open); });
    ui.settle();
    HWND select = ui.find("Select Menu");
    ASSERT_TRUE(select);
    SetDlgItemText(select, pl_control::name_edit, "m_main");
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(data.header->entry_name, "m_main");
    // Open, then the separator, then Exit.
    PmMenuItem* exit = data.header->first_item->first_child->next->next.get();
    ASSERT_TRUE(exit);
    ASSERT_EQ(exit->name, "m_exit");
    exit->text = "&Quit";
    // The text was changed behind the painter's back, so the flag has to be set by hand for Save
    // to see a changed menu.
    data.modified = true;
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save); });
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_NE(stored_source("m_main").find("this.Text=\"&Quit\""), std::string::npos);

    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_open); });
    ui.settle();
    select = ui.find("Select Menu");
    ASSERT_TRUE(select);
    SetDlgItemText(select, pl_control::name_edit, "m_child");
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_EQ(data.header->entry_name, "m_child");
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - m_child inherited from m_main");
    const PmMenuItem* items = data.header->first_item->first_child.get();
    std::vector<std::string> texts;
    // The empty row at the end has no text, and value_or turns that into an empty string that can
    // be compared.
    for (; items; items = items->next.get())
        texts.push_back(items->text.value_or(""));
    // The ancestor's new text shows in third place, and the descendant's own item still follows
    // the inherited ones.
    EXPECT_EQ(texts, (std::vector<std::string>{"&Open", "-", "&Quit", "&Print", ""})) << "with the row to type into";
}

// The comments typed in the Save dialog are the entry of the menu they were typed for; a plain Save of
// another menu opened later in the same sheet keeps that menu's own.
TEST_F(MenuPainter, APlainSaveKeepsTheCommentOfTheMenuItSaves)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    save_as(data, "m_main");
    // The same sheet saves the menu a second time under another name, so the last comment it dealt
    // with is this one. Opening m_main afterwards must not carry it along.
    save_as(data, "m_t1", "comment two");

    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_open); });
    ui.settle();
    const HWND select = ui.find("Select Menu");
    ASSERT_TRUE(select);
    SetDlgItemText(select, pl_control::name_edit, "m_main");
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    ASSERT_EQ(data.header->entry_name, "m_main");
    // Some change that can be recognised in the stored source, so that the save is known to have
    // happened.
    data.header->first_item->first_child->menu_state |= pm_state_checked;
    data.modified = true;
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save); });
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_FALSE(data.modified);
    EXPECT_NE(stored_source("m_main").find("this.Checked=true"), std::string::npos) << stored_source("m_main");
    EXPECT_EQ(sys_status_text(*context), "Saved m_main in " + library);

    std::vector<LmiEntryInfo> entries;
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    // The pattern leaves out the application, so the map compared below holds the menus and would
    // also show one too many.
    ASSERT_EQ(LMI_LIST_ENTRIES_WITH_COMMENTS(*opened, "^m_.*\\.srm$", entries), LmiResult::ok);
    std::map<std::string, std::string> comments;
    for (const LmiEntryInfo& entry : entries)
        comments[entry.name] = entry.comment;
    EXPECT_EQ(comments, (std::map<std::string, std::string>{{"m_main.srm", ""}, {"m_t1.srm", "comment two"}}));
}

// Open asks about the unsaved menu, then shows its list. Leaving at the second step must cost
// nothing, although the first question was answered with No.
TEST_F(MenuPainter, CancellingOpenKeepsTheMenuLockedAndShown)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    // Remembered before the command, so that the same group can be asked for afterwards even if
    // the header had changed.
    const ObGroupIndex group = data.header->group;
    ASSERT_TRUE(OB_IS_GROUP_LOCKED(*context->ob_context, group));
    // The typed menu is modified, so Open first asks whether to save it. The answer has to be
    // waiting before the command is given.
    ui.answer_box(IDNO);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_open); });
    ui.settle();
    ASSERT_TRUE(ui.find("Select Menu"));
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(OB_IS_GROUP_LOCKED(*context->ob_context, group)) << "the menu shown is let go only after a choice";
    EXPECT_EQ(data.header->group, group);
    ASSERT_TRUE(data.header->first_item);
    EXPECT_EQ(data.header->first_item->text, "&File");
}

// Goes round the dialog twice, since a name typed there is checked just like the first one.
TEST_F(MenuPainter, AnInvalidTypedNameIsFixedInTheDialogUntilItIsValid)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    SetWindowText(data.name_edit, "9lives");
    // Called directly with the text put into the edit by SetWindowText, which saves the way
    // through the focus. It runs under ui.start because it returns when the dialog is settled.
    ui.start([&] { pm_commit_item_name(*data.current_item, data); });
    const HWND dialog = ui.find("Invalid Menu Item Name");
    ASSERT_TRUE(dialog);
    ui.screenshot("menu_invalid_name", dialog);
    // The dialog gives its reason through a text that is shown, so visibility is what is checked
    // here and again for the reserved word.
    EXPECT_TRUE(IsWindowVisible(ui.find("Invalid Character", dialog)));
    // The suggestion repairs what was typed: a name cannot begin with a digit, so 9lives becomes
    // m9lives.
    EXPECT_EQ(GetDlgItemText(dialog, 7198), "m9lives");
    // A reserved word is refused again, with a new suggestion.
    SetDlgItemText(dialog, 7198, "if");
    ui.click(GetDlgItem(dialog, IDOK));
    // OK with an unusable name leaves the call waiting in its dialog. It ends on the next OK, when
    // the suggestion is accepted as it stands.
    ASSERT_TRUE(ui.is_running());
    EXPECT_TRUE(IsWindowVisible(ui.find("Reserved Word", dialog)));
    EXPECT_EQ(GetDlgItemText(dialog, 7198), "if1");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(data.header->first_item->name, "if1");
    EXPECT_EQ(GetWindowText(data.name_edit), "if1");
}

// The name a menu is saved under is taken from its items: an item of that name is renamed first, as
// for any name taken by the menu, so that the menu compiles.
TEST_F(MenuPainter, AnItemNamedLikeTheMenuBeingSavedIsRenamedFirst)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    // Gives the strip item m_edit with the child m_undo below it, so the new name must reach a
    // child's source as well.
    ui.type("&Edit\n&Undo\n");
    ASSERT_EQ(data.header->first_item->name, "m_edit");
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save_as); });
    ui.settle();
    const HWND save = ui.find("Save Menu");
    ASSERT_TRUE(save);
    // The menu now asks for the name its own item has.
    SetDlgItemText(save, pl_control::name_edit, "m_edit");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    // This dialog comes up during the save, which goes on once the item has its new name and needs
    // no second Save.
    const HWND fix = ui.find("Invalid Menu Item Name");
    ASSERT_TRUE(fix) << (ui.boxes().empty() ? std::string() : ui.boxes().back().text);
    EXPECT_TRUE(IsWindowVisible(ui.find("Duplicate Name", fix)));
    EXPECT_EQ(GetDlgItemText(fix, 7198), "m_edit1");
    ui.click(GetDlgItem(fix, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
    EXPECT_FALSE(data.modified);
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - m_edit");
    const std::string source = stored_source("m_edit");
    // The item keeps its place within the menu under the new name, and its child's declaration
    // names the renamed parent.
    EXPECT_NE(source.find("type m_edit1 from menu within m_edit"), std::string::npos) << source;
    EXPECT_NE(source.find("type m_undo from menu within m_edit1"), std::string::npos) << source;
}

// The preview is a window with a real menu, built from the items, so it is examined with the
// ordinary menu functions.
TEST_F(MenuPainter, ThePreviewShowsTheMenuWithItsShortcutsAndHidesTheSheet)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_preview);
    ui.settle();
    ASSERT_TRUE(data.preview_window);
    EXPECT_FALSE(IsWindowVisible(data.sheet_window));
    const HMENU bar = GetMenu(data.preview_window);
    // The empty place that the strip and the drop-down keep for typing is no item of the menu: one
    // entry on the bar and three below it.
    ASSERT_EQ(GetMenuItemCount(bar), 1);
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuString(file, 0, MF_BYPOSITION), "&Open\tCtrl+O");
    // Asked by position, since a separator has no identifier of its own to be found by.
    EXPECT_EQ(GetMenuItemID(file, 1), 0) << "the separator";
    ASSERT_EQ(data.preview_toolbar_items.size(), 1u);
    ui.screenshot("menu_preview", data.preview_window);
    // The sheet's menu, not the preview's: it holds the Preview command's check mark and the
    // greyed Save.
    const HMENU painter_menu = SYS_GET_SHEET_MENU(*context, data.sheet_window);
    EXPECT_TRUE(GetMenuState(painter_menu, pm_command_preview, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(painter_menu, pm_command_save, MF_BYCOMMAND) & MF_GRAYED);

    // The checked item of the frame's menu bar ends it, while the preview window has the keys.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview"}));
    ui.settle();
    EXPECT_FALSE(data.preview_window);
    EXPECT_TRUE(IsWindowVisible(data.sheet_window));
    EXPECT_FALSE(GetMenuState(painter_menu, pm_command_preview, MF_BYCOMMAND) & MF_CHECKED);
}

// Esc, and the window manager's close box, end the preview as the Preview command does.
TEST_F(MenuPainter, EscOrTheCloseBoxEndsThePreview)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    const HMENU painter_menu = SYS_GET_SHEET_MENU(*context, data.sheet_window);
    // The second round also proves that a preview ended by Esc can be started again.
    for (const bool by_escape : {true, false}) {
        SCOPED_TRACE(by_escape ? "Esc" : "the close box");
        SendMessage(data.sheet_window, WM_COMMAND, pm_command_preview);
        ui.settle();
        // Kept in a variable because the sheet forgets the window when it ends, and IsWindow below
        // needs the old handle.
        const HWND preview = data.preview_window;
        ASSERT_TRUE(preview);
        if (by_escape)
            ui.press(VK_ESCAPE);
        else
            ui.close(preview);
        ui.settle();
        EXPECT_FALSE(IsWindow(preview));
        EXPECT_FALSE(data.preview_window);
        EXPECT_TRUE(IsWindowVisible(data.sheet_window));
        EXPECT_FALSE(GetMenuState(painter_menu, pm_command_preview, MF_BYCOMMAND) & MF_CHECKED);
        // Save was greyed during the preview and must be usable again, not just the check mark
        // gone.
        EXPECT_FALSE(GetMenuState(painter_menu, pm_command_save, MF_BYCOMMAND) & MF_GRAYED);
    }
}

// Carries the second item of the strip to its left end and checks that the moved item is still the
// current one.
TEST_F(MenuPainter, MoveDragsABarItemToTheFront)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    ASSERT_TRUE(data.header->first_item->next);
    // An empty item follows the last typed one; selecting it puts the edit there, ready for the
    // next text.
    pm_select_bar_item(data, data.header->first_item->next.get());
    ui.type("&Help");
    ui.settle();
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    // The edit stands over the current item, Help, so a point just inside it is a point on that
    // item in the painter window's coordinates.
    const RECT edit = window_rect_in_parent(data.bar_edit);
    ui.drag(data.painter_window, POINT{edit.left + 5, edit.top + 5}, POINT{1, data.bar_y});
    ui.settle();
    EXPECT_EQ(data.header->first_item->text, "&Help");
    EXPECT_EQ(data.header->first_item->next->text, "&File");
    EXPECT_FALSE(data.move_mode);
    EXPECT_EQ(data.current_bar_item, data.header->first_item.get());
}

// Checks the drag by its pixels and by the resulting order, step by step: press, move and release.
TEST_F(MenuPainter, TheMoveFrameFollowsTheMouseAndItsLeftEdgeIsTheDropPlace)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    for (const char* text : {"&File", "&Edit", "&Help"}) {
        ui.type(text);
        // The last item is the empty one at the end, which takes the next text. After the loop
        // Help is therefore third, with an empty item behind it.
        PmMenuItem* last = data.header->first_item.get();
        while (last->next)
            last = last->next.get();
        pm_select_bar_item(data, last);
    }
    ui.settle();
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    PmMenuItem* help = data.header->first_item->next->next.get();
    const RECT area = pm_bar_item_area(data, *help);
    const RECT file = pm_bar_item_area(data, *data.header->first_item);
    ui.move_mouse(data.painter_window, POINT{area.left + 10, data.bar_y + 4});
    ui.mouse_down();
    ASSERT_EQ(data.dragged_item, help);
    // Looked at above the items' texts, where the frame's edge crosses only the strip's face.
    const auto inverted = [&](int x) {
        // The frame is drawn by inverting. A COLORREF uses 24 bits, so the complement is masked: a
        // face of C0C0C0 gives 3F3F3F, where the plain complement would have its upper byte set
        // and match no pixel.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        return ui.pixel(data.painter_window, POINT{x, data.bar_y - 2}) == (~face & 0xFFFFFF);
    };
    EXPECT_TRUE(inverted(area.left)) << "the frame is drawn over the item";
    // The frame keeps its offset from the mouse, so its left edge lands on the second half of File.
    const int shift = (file.left + file.right) / 2 - area.left;
    ui.move_mouse(data.painter_window, POINT{area.left + 10 + shift, data.bar_y + 4});
    EXPECT_EQ(data.drag_frame.left, area.left + shift);
    EXPECT_TRUE(inverted(area.left + shift)) << "it follows the mouse";
    // Inverting a second time restores the strip, so a place that is still inverted would mean the
    // frame was not taken away before it was drawn anew.
    EXPECT_FALSE(inverted(area.left)) << "and is gone from where it was";
    ui.mouse_up();
    ui.settle();
    EXPECT_FALSE(inverted(area.left + shift)) << "the release takes it away";
    std::vector<std::string> order;
    for (PmMenuItem* item = data.header->first_item.get(); item; item = item->next.get())
        order.push_back(item->text.value_or(""));
    // The edge lay in the second half of File, so Help goes behind File and not before it.
    EXPECT_EQ(order, (std::vector<std::string>{"&File", "&Help", "&Edit", ""}));
    EXPECT_FALSE(data.move_mode);
}

// A box that comes up while an item is dragged takes the mouse: the frame goes, and the release that follows
// puts nothing anywhere.
TEST_F(MenuPainter, ABoxInTheMiddleOfAMoveEndsIt)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    for (const char* text : {"&File", "&Edit", "&Help"}) {
        ui.type(text);
        PmMenuItem* last = data.header->first_item.get();
        while (last->next)
            last = last->next.get();
        pm_select_bar_item(data, last);
    }
    ui.settle();
    // Typing has set the flag. It is cleared so that the check at the end speaks for the move
    // alone.
    data.modified = false;
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    PmMenuItem* help = data.header->first_item->next->next.get();
    const RECT area = pm_bar_item_area(data, *help);
    const RECT file = pm_bar_item_area(data, *data.header->first_item);
    // Same offset of 10 as the press, so the frame's edge comes to lie at the left of File. A
    // release there would put Help first if the move were still going on.
    const POINT drop{file.left + 10, data.bar_y + 4};
    ui.move_mouse(data.painter_window, POINT{area.left + 10, data.bar_y + 4});
    ui.mouse_down();
    ASSERT_EQ(data.dragged_item, help);
    ui.move_mouse(data.painter_window, drop);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Noted while the frame is there, because the same pixel is looked at again when the move has
    // ended.
    const POINT edge{data.drag_frame.left, data.bar_y - 2};
    ASSERT_EQ(ui.pixel(data.painter_window, edge), ~face & 0xFFFFFF);

    // The box has to come up as a window that takes the mouse, not just be recorded with an
    // answer.
    ui.show_boxes();
    ui.start([&] { MessageBox(data.sheet_window, "Stopped", "Menu", MB_OK); });
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.pixel(data.painter_window, edge), face) << "the frame is gone under the box";
    ui.press(VK_RETURN);
    // The button was pressed before the box came up, so its release arrives late, over the place
    // where the drop would have been.
    ui.move_mouse(data.painter_window, drop);
    ui.mouse_up();
    ui.settle();
    std::vector<std::string> order;
    for (PmMenuItem* item = data.header->first_item.get(); item; item = item->next.get())
        order.push_back(item->text.value_or(""));
    EXPECT_EQ(order, (std::vector<std::string>{"&File", "&Edit", "&Help", ""}));
    EXPECT_FALSE(data.modified);
    EXPECT_EQ(ui.pixel(data.painter_window, edge), face);
}

// The same drag inside the drop-down, where it runs from top to bottom and has the list window's
// coordinates.
TEST_F(MenuPainter, TheMoveFrameTakesARowOfTheDropDownToTheTop)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n");
    SetFocus(data.list_edit);
    ui.type("&New\n&Open\nE&xit\n");
    ui.settle();
    PmMenuItem* file = data.header->first_item.get();
    ASSERT_TRUE(file->first_child && file->first_child->next && file->first_child->next->next);
    PmMenuItem* exit = file->first_child->next->next.get();
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    const RECT row = pm_list_row_area(data, *exit);
    // Four pixels into the row. With the row's top at 40 the press is at 44 and the next point at
    // 4, which takes the frame's top to exactly 0.
    const POINT press{row.left + 20, row.top + 4};
    ui.move_mouse(data.list_window, press);
    ui.mouse_down();
    ASSERT_EQ(data.dragged_item, exit);
    ui.move_mouse(data.list_window, POINT{press.x, press.y - row.top});
    EXPECT_EQ(data.drag_frame.top, 0) << "the frame follows the mouse up to the top";
    ui.mouse_up();
    ui.settle();
    std::vector<std::string> order;
    for (PmMenuItem* item = file->first_child.get(); item; item = item->next.get())
        order.push_back(item->text.value_or(""));
    // The row for typing stays last; the moved row goes ahead of both others.
    EXPECT_EQ(order, (std::vector<std::string>{"E&xit", "&New", "&Open", ""}));
    EXPECT_FALSE(data.move_mode);
}

// With the keys on an item, Move takes an arrow key along the level instead of a drag: Left and Right on
// the strip, Up and Down in the drop-down, one place each time.
TEST_F(MenuPainter, MoveTakesAnArrowKeyAlongTheLevel)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n");
    SetFocus(data.list_edit);
    ui.type("&New\n&Open\nE&xit\n");
    PmMenuItem* file = data.header->first_item.get();
    const auto texts = [](PmMenuItem* first) {
        std::vector<std::string> order;
        for (PmMenuItem* item = first; item; item = item->next.get())
            order.push_back(item->text.value_or(""));
        return order;
    };
    // New is selected, so Down exchanges it with Open.
    pm_select_list_item(data, file->first_child.get());
    ui.settle();
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    ui.press(VK_DOWN);
    ui.settle();
    EXPECT_EQ(texts(file->first_child.get()), (std::vector<std::string>{"&Open", "&New", "E&xit", ""}));
    EXPECT_FALSE(data.move_mode);
    // The selection goes with the item that moved, not with the place it had.
    EXPECT_EQ(data.current_list_item, file->first_child->next.get());
    EXPECT_TRUE(data.modified);

    pm_select_bar_item(data, file->next.get());
    ui.type("&Help");
    ui.settle();
    // Move is given again for every key, since one key ends it. Help goes before File, back behind
    // it and before it again; the empty item at the end stays where it is.
    for (const int key : {VK_LEFT, VK_RIGHT, VK_LEFT}) {
        SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
        ui.press(key);
        ui.settle();
    }
    EXPECT_EQ(texts(data.header->first_item.get()), (std::vector<std::string>{"&Help", "&File", ""}));
    EXPECT_EQ(data.current_bar_item, data.header->first_item.get());
    EXPECT_EQ(GetFocus(), data.bar_edit);
    // The same key, but with no Move command before it.
    ui.press(VK_RIGHT);
    EXPECT_EQ(texts(data.header->first_item.get()), (std::vector<std::string>{"&Help", "&File", ""}))
        << "without Move the arrow only moves the caret";

    SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(data.move_mode);
}

// The keys keep the drop's rule: a descendant's own items stay behind the inherited ones, which do not move.
TEST_F(MenuPainter, MoveByKeyKeepsInheritedItemsAhead)
{
    {
        // The inner scope keeps this reference apart from the one taken for the descendant below.
        PmSheetData& data = open_painter(PlOpenMode::New);
        type_main_menu(data);
        save_as(data, "m_main");
    }
    PmSheetData& data = *sheet();
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_inherit); });
    ui.settle();
    const HWND dialog = ui.find("Inherit From Menu");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "m_main");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    PmMenuItem* last = data.header->first_item.get();
    // Runs to the empty item behind the inherited File. Typing into it makes it Mine, and another
    // empty item appears after it, so Mine is the last but one.
    while (last->next)
        last = last->next.get();
    pm_select_bar_item(data, last);
    ui.type("&Mine");
    ui.settle();
    const auto texts = [&] {
        std::vector<std::string> order;
        for (PmMenuItem* item = data.header->first_item.get(); item; item = item->next.get())
            order.push_back(item->text.value_or(""));
        return order;
    };
    const std::vector<std::string> before = texts();
    ASSERT_EQ(before.end()[-2], "&Mine");
    // Two attempts from both sides of the border: Mine to the left would pass an inherited item,
    // and File to the right would move one. Both end the Move mode and leave the order alone.
    for (PmMenuItem* item : {last, data.header->first_item.get()}) {
        pm_select_bar_item(data, item);
        SendMessage(data.sheet_window, WM_COMMAND, pm_command_move);
        ui.press(item == last ? VK_LEFT : VK_RIGHT);
        ui.settle();
        EXPECT_EQ(texts(), before);
        EXPECT_FALSE(data.move_mode);
    }
}

// The declarations are kept with the menu's class and not in the item tree, so the painter has to
// mark the menu changed when the dialog is accepted.
TEST_F(MenuPainter, InstanceVariablesDeclaredForTheMenuMarkItModified)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    // Typing the item has already set the flag, which would hide a dialog that does not set it.
    data.modified = false;
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_instance_variables); });
    ui.settle();
    ASSERT_TRUE(ui.is_running());
    // The dialog is the active window as soon as it is up, so it is taken from there and not
    // looked up by a title.
    const HWND dialog = GetActiveWindow();
    ui.screenshot("menu_instance_variables", dialog);
    ui.type("integer ii_count");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(data.modified);
    EXPECT_NE(OB_GET_INSTVAR_SOURCE(*context->ob_context, data.header->menu_class).find("ii_count"), std::string::npos);
}

// Tries the command on an ordinary item and then on the separator next to it.
TEST_F(MenuPainter, ScriptOpensTheItemsScriptsInTheScriptPainter)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_script); });
    ui.settle();
    ASSERT_TRUE(data.child_painter);
    EXPECT_NE(GetWindowText(data.child_painter).find("m_open"), std::string::npos) << GetWindowText(data.child_painter);
    const PmMenuItem& open = *data.header->first_item->first_child;
    EXPECT_FALSE(open.class_id.is_none()) << "the item got its class first";

    // A separator has no scripts to open.
    data.child_painter = {};
    pm_select_list_item(data, open.next.get());
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_script);
    ui.settle();
    EXPECT_FALSE(data.child_painter);
}

// While an item's script is open on a sheet that works for the menu's, the menu's sheet takes none of its
// own commands: they are grey, and its keys bring the script forward, until the script's sheet closes.
TEST_F(MenuPainter, WhileAnItemsScriptIsOpenTheMenusOwnCommandsWaitForIt)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    ui.press('S', test::with_control);
    const HWND scripts = data.child_painter;
    ASSERT_TRUE(scripts);
    // Opening the script made its sheet the active one. The menu's sheet has to be active again,
    // or the frame would show the script painter's menu.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, data.sheet_window.value);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), data.sheet_window);

    const HMENU bar = GetMenu(context->frame);
    const auto greyed = [&](int command) { return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    // The path ends at File, so the menu is opened and nothing in it is chosen. The states are
    // read while it is open, after the painter has had its chance to set them.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File"}));
    EXPECT_TRUE(greyed(pm_command_save));
    EXPECT_FALSE(greyed(sys_command_close));
    // One Esc closes the open menu, the other leaves the menu bar.
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        ui.resize(context->frame, width, height);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File"}));
        ui.screenshot("menu_waits_for_its_script_" + std::to_string(width), context->frame);
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
    }
    // The key of a grey item does nothing; the painter bar's button brings the script forward.
    ui.press('S', test::with_control);
    EXPECT_EQ(data.child_painter, scripts);
    EXPECT_EQ(sys_active_sheet(*context), data.sheet_window);
    SendMessage(context->frame, WM_COMMAND, pm_command_script, 0);
    EXPECT_EQ(sys_active_sheet(*context), scripts);

    // Ctrl+T closes the script's sheet and stores its text, which ends the wait.
    ui.press('T', test::with_control);
    ASSERT_FALSE(IsWindow(scripts));
    // Opened anew, so that the grey state read next is the present one.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File"}));
    EXPECT_FALSE(greyed(pm_command_save));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
}

// An item named like the class of an untitled menu, a letter and a digit, is named so by its script's title too:
// only a menu that is no item is untitled by such a name. As the random input found it with seed 103, 387 actions
// in, on an item named m0.
TEST_F(MenuPainter, AnItemNamedLikeAnUntitledMenuGivesItsScriptItsName)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    // Home and then Shift+End select the whole name, so the typed one replaces it. The click back
    // into the list edit takes the focus away and makes the painter accept the name.
    ui.click(data.name_edit);
    ui.press(VK_HOME);
    ui.press(VK_END, test::with_shift);
    ui.type("m7");
    ui.click(data.list_edit);
    ui.settle();
    ASSERT_EQ(data.header->first_item->first_child->name, "m7");
    ui.press('S', test::with_control);
    ASSERT_TRUE(data.child_painter);
    // The title has to give the item's name as it stands, and not (Untitled).
    EXPECT_EQ(GetWindowText(data.child_painter), "Script - clicked for m7");
}

// A save that an item's script keeps from compiling lists the message under the item's script, and Go To
// opens that script at the line.
TEST_F(MenuPainter, ASaveThatAnItemsScriptFailsGoesToThatScript)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    ui.press('S', test::with_control);
    HWND scripts = data.child_painter;
    ASSERT_TRUE(scripts);
    // The error is put on the second line, so a caret left at the start of the text would not pass
    // for the right place.
    ui.type("int i\ni = undefined_var_x");
    ui.answer_box(IDYES); // the compiler's warning may be ignored here
    ui.press('T', test::with_control);
    ASSERT_FALSE(IsWindow(scripts));

    // The helper save_as cannot be used, since it expects the save to succeed and this one has to
    // stop in the list of errors.
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save_as); });
    const HWND dialog = ui.find("Save Menu");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "m_h1test");
    ui.click(GetDlgItem(dialog, IDOK));
    const HWND list = ui.find("Compile Errors");
    ASSERT_TRUE(list);
    // The first line of the list has to tell three things: the entry, the unknown name, and the
    // event with its object.
    const std::string message = list_text(GetDlgItem(list, 100), 0);
    EXPECT_TRUE(message.starts_with("m_h1test.srm:")) << "the entry being saved, not the untitled sheet: " << message;
    EXPECT_NE(message.find("undefined_var_x"), std::string::npos) << message;
    EXPECT_NE(message.find("clicked event of object m_open"), std::string::npos) << message;
    ui.screenshot("menu_compile_errors", list);
    ui.click(ui.find("Go To", list));
    ui.settle();
    // The script's sheet was closed above, so Go To has opened another one and the old handle must
    // be replaced.
    scripts = sys_active_sheet(*context);
    PsSheet* sheet = ps_sheet(scripts);
    ASSERT_TRUE(sheet) << GetWindowText(scripts);
    EXPECT_EQ(GetWindowText(scripts), "Script - clicked for m_open");
    // The low word of EM_GETSEL is the start of the selection, which EM_LINEFROMCHAR turns into a
    // line number.
    const auto caret = static_cast<int>(LOWORD(SendMessage(sheet->editor, EM_GETSEL)));
    EXPECT_EQ(SendMessage(sheet->editor, EM_LINEFROMCHAR, caret), 1) << "the second line, counted from 0";
    // The failed save leaves nothing in the library and the changes still waiting to be saved.
    EXPECT_TRUE(data.modified);
    EXPECT_EQ(stored_source("m_h1test"), "");
}

// An item's script left open while Run has the menu saved for the first time, which gives the menu's classes
// other identifiers, stays the item's: what is typed in it afterwards is stored with that item, not with the
// one whose class has its old identifier now. As seed 3012 showed of a window's control.
TEST_F(MenuPainter, AnItemsScriptOpenWhileRunSavesTheMenuStaysTheItems)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    ui.press('S', test::with_control);
    const HWND scripts = data.child_painter;
    ASSERT_TRUE(scripts);
    ASSERT_EQ(GetWindowText(scripts), "Script - clicked for m_open");
    ui.type("Beep(1)");
    // Changes to the menu's sheet and leaves the script open, which is the state in question.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, data.sheet_window.value);
    // Run asks whether to save the changed menu. As it is untitled, Yes leads on to the Save
    // dialog.
    ui.answer_box(IDYES);
    ui.start([&] { SYS_RUN_APPLICATION(*context, SysRunMode::Run); });
    const HWND dialog = ui.find("Save Menu");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "m_typed");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    // Goes to the end of the script, so that the new text is added behind what was typed before
    // the save.
    ui.press(VK_END, with_control);
    ui.type(" // typed after the save");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    // The menu has a name by now, so this save needs no dialog.
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save); });
    ui.settle();
    ASSERT_FALSE(ui.is_running());

    const std::string source = stored_source("m_typed");
    // The item's own block, after its declaration among the forward ones, and up to the next one.
    const std::size_t item = source.rfind("\r\ntype m_open from menu within m_file\r\n");
    ASSERT_NE(item, std::string::npos) << source;
    // The search for the next block starts after the leading line break, or it would find this
    // block again. If no other block follows, the length becomes very large and substr stops at
    // the end of the source.
    const std::string block = source.substr(item, source.find("\r\ntype ", item + 2) - item);
    EXPECT_THAT(block, testing::HasSubstr("on clicked;Beep(1) // typed after the save\r\nend on")) << source;
}

// An item renamed in the painter while its script is open renames the script's sheet too, and what that sheet
// stores lands on the item under its new name. Found with seed 105 after 521 actions.
TEST_F(MenuPainter, AnItemRenamedWhileItsScriptIsOpenRetitlesTheScript)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    pm_select_list_item(data, data.header->first_item->first_child.get());
    ui.settle();
    ui.press('S', test::with_control);
    const HWND scripts = data.child_painter;
    ASSERT_TRUE(scripts);
    ASSERT_EQ(GetWindowText(scripts), "Script - clicked for m_open");
    ui.type("Beep(1)");

    // The script stays open in the background while the name is changed in the menu's panel.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, data.sheet_window.value);
    ui.click(data.name_edit);
    ui.press(VK_END);
    ui.press(VK_HOME, test::with_shift);
    ui.type("m_opened");
    // Clicking elsewhere makes the painter take over the name. The script's title is checked right
    // after, without going to its sheet first.
    ui.click(data.list_edit);
    ASSERT_EQ(data.header->first_item->first_child->name, "m_opened");
    EXPECT_EQ(GetWindowText(scripts), "Script - clicked for m_opened");

    SendMessage(context->mdi_client, WM_MDIACTIVATE, scripts.value);
    ui.press(VK_END, with_control);
    ui.type(" // after the rename");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(scripts));
    save_as(data, "m_renamed");
    const std::string source = stored_source("m_renamed");
    // Taken from the end again, to skip the forward declaration and get the part with the scripts.
    const std::size_t item = source.rfind("\r\ntype m_opened from menu within m_file\r\n");
    ASSERT_NE(item, std::string::npos) << source;
    const std::string block = source.substr(item, source.find("\r\ntype ", item + 2) - item);
    EXPECT_THAT(block, testing::HasSubstr("on clicked;Beep(1) // after the rename\r\nend on")) << source;
    // The old name must be gone from the forward block as well.
    EXPECT_THAT(source, testing::Not(testing::HasSubstr("type m_open from")));
}

// A save that one of the menu's functions keeps from compiling lists the message under the function, and
// Go To opens the function at the line.
TEST_F(MenuPainter, ASaveThatAMenuFunctionFailsGoesToThatFunction)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_functions); });
    const HWND choose = ui.find("Select Function in Menu");
    ASSERT_TRUE(choose);
    ui.press(VK_RETURN); // New, since there is no function yet
    const HWND declaration = ui.find("New Function");
    ASSERT_TRUE(declaration);
    // The dialog starts in the name field; Enter accepts the declaration with its other fields as
    // they are.
    ui.type("of_bad\n");
    HWND function = data.child_painter;
    // A function is edited in the script painter too, and ps_sheet gives null for a window that is
    // not one of its sheets.
    ASSERT_TRUE(ps_sheet(function));
    ui.type("integer i\ni = undefined_var_x\nreturn i");
    ui.answer_box(IDYES); // the compiler's warning may be ignored here
    ui.press('T', test::with_control);
    ASSERT_FALSE(IsWindow(function));

    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save_as); });
    const HWND dialog = ui.find("Save Menu");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "m_h1test");
    ui.click(GetDlgItem(dialog, IDOK));
    const HWND list = ui.find("Compile Errors");
    ASSERT_TRUE(list);
    const std::string message = list_text(GetDlgItem(list, 100), 0);
    // The function is named in place of an event and object, which is how Go To knows what to
    // open.
    EXPECT_NE(message.find("function of_bad"), std::string::npos) << message;
    ui.click(ui.find("Go To", list));
    ui.settle();
    function = sys_active_sheet(*context);
    PsSheet* sheet = ps_sheet(function);
    ASSERT_TRUE(sheet) << GetWindowText(function);
    // The save that failed gave the menu back its working name, which the function's title follows.
    EXPECT_EQ(GetWindowText(data.sheet_window), "Menu - (Untitled)");
    EXPECT_EQ(GetWindowText(function), "Function - of_bad for (Untitled)");
    const auto caret = static_cast<int>(LOWORD(SendMessage(sheet->editor, EM_GETSEL)));
    EXPECT_EQ(SendMessage(sheet->editor, EM_LINEFROMCHAR, caret), 1) << "the second line, counted from 0";
    EXPECT_TRUE(data.modified);
    EXPECT_EQ(stored_source("m_h1test"), "");
}

// The toolbar picture stands clear of its label's text, and the Change button clear of the picture.
TEST_F(MenuPainter, TheToolbarPictureStandsClearOfItsLabel)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    HWND label{};
    // The label is found by its caption among the direct children of the painter's window.
    for (HWND child = GetWindow(data.painter_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowText(child) == "Toolbar Item:")
            label = child;
    ASSERT_TRUE(label);
    const HDC dc = GetDC(data.painter_window);
    // A device context starts with a default font. The text has to be measured in the painter's
    // own, or the width would not be that of the label on the screen.
    SelectObject(dc, data.font);
    const int text_width = GetTextExtent(dc, "Toolbar Item:").cx;
    ReleaseDC(data.painter_window, dc);
    EXPECT_GE(data.toolbar_pic_x, window_rect_in_parent(label).left + text_width + 2);
    EXPECT_GE(window_rect_in_parent(data.toolbar_change_button).left, data.toolbar_pic_x + 24);
}

// Menu Structures opens the structure painter on the menu's own class, whose structures it lists.
TEST_F(MenuPainter, MenuStructuresOpenTheStructurePainterOnTheMenu)
{
    struct Opened {
        int painter_id = 0;
        std::optional<ObClassId> owner;
    };
    // Static, so that the lambda can reach it without a capture. It would keep its values if the
    // test ran twice in one process, hence the assignment that empties it.
    static Opened opened;
    opened = {};
    // Takes the place of the structure painter: it notes what it is asked for and returns no
    // window. The class is copied, so the check does not depend on how long the request lives.
    sys_register_painter_entry(
        {"PST_CREATE", [](HWND, int painter_id, LPARAM, const void* request, SysPainterContext&) {
             opened.painter_id = painter_id;
             if (request)
                 opened.owner = *static_cast<const ObClassId*>(request);
             return HWND{};
         }});
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_structures);
    ui.settle();
    EXPECT_EQ(opened.painter_id, 1023);
    ASSERT_TRUE(opened.owner) << "the structure painter is told whose structures it edits";
    EXPECT_EQ(*opened.owner, data.header->menu_class);
}

// The commands answer 1 when the sheet refuses and 0 when it lets the frame go on. The boxes are
// counted through the whole test to show which of the calls asked a question.
TEST_F(MenuPainter, TheSavePromptGuardsCloseAndRun)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    // An empty item may not be left: closing is refused before any question.
    data.modified = true;
    // The flag is set, yet the single box is the message about the empty item and no question to
    // save.
    EXPECT_EQ(SendMessage(data.sheet_window, WM_COMMAND, sys_command_close), 1);
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Empty item, enter the menuitem");
    // A refused close must also leave the sheet ready for further work.
    EXPECT_FALSE(data.busy);

    ui.type("&File");
    ui.answer_box(IDCANCEL);
    EXPECT_EQ(SendMessage(data.sheet_window, WM_COMMAND, sys_command_close), 1) << "Cancel keeps the sheet";
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[1].text, "Save changes to (Untitled)?");
    EXPECT_EQ(ui.boxes()[1].caption, "Menu");
    EXPECT_EQ(data.header->first_item->text, "&File");

    // Run treats No as a refusal, where a close would go ahead without saving.
    ui.answer_box(IDNO);
    EXPECT_EQ(SendMessage(data.sheet_window, WM_COMMAND, sys_command_run), 1) << "No starts no run";
    data.modified = false;
    EXPECT_EQ(SendMessage(data.sheet_window, WM_COMMAND, sys_command_run), 0);
    // Three in all: the empty item, the question at the close and the one at the run. The
    // unmodified run before this line added none.
    EXPECT_EQ(ui.boxes().size(), 3u);
}

// Works two dialogs one above the other: the picture dialog writes into the item's dialog, and the
// item itself is changed when that one is accepted.
TEST_F(MenuPainter, ThePictureDialogListsTheStockPictures)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    ui.click(data.toolbar_change_button);
    const HWND item_dialog = ui.find("Toolbar Item");
    ASSERT_TRUE(item_dialog);
    SetDlgItemText(item_dialog, 7403, "Print!");
    ui.click(GetDlgItem(item_dialog, 7410));
    const HWND picture = ui.find("Select Toolbar Item Picture");
    ASSERT_TRUE(picture);
    ui.screenshot("menu_toolbar_picture", picture);
    const HWND stock = GetDlgItem(picture, 7412);
    EXPECT_GT(SendMessage(stock, LB_GETCOUNT), 10);
    // The list opens on the picture named in the item's dialog.
    EXPECT_EQ(list_text(stock, static_cast<int>(SendMessage(stock, LB_GETCURSEL))), "Print!");
    SetDlgItemText(picture, 7413, "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(picture, IDOK))) << "no name, no OK";
    ui.click(GetDlgItem(picture, IDCANCEL));
    EXPECT_EQ(GetDlgItemText(item_dialog, 7403), "Print!") << "Cancel changes nothing";

    ui.click(GetDlgItem(item_dialog, 7410));
    const HWND again = ui.find("Select Toolbar Item Picture");
    ASSERT_TRUE(again);
    SendDlgItemMessage(again, 7412, LB_SETCURSEL, 0);
    // LB_SETCURSEL does not notify the dialog, so the selection change is reported by hand; the
    // dialog would otherwise keep the former name.
    SendMessage(again, WM_COMMAND, 7412, static_cast<LPARAM>(GetDlgItem(again, 7412).value | (LBN_SELCHANGE << 16)));
    const std::string first = list_text(GetDlgItem(again, 7412), 0);
    ui.click(GetDlgItem(again, IDOK));
    EXPECT_EQ(GetDlgItemText(item_dialog, 7403), first);
    // Up to this click the chosen name stands just in the dialog's edit.
    ui.click(GetDlgItem(item_dialog, IDOK));
    ui.settle();
    EXPECT_EQ(data.header->first_item->toolbar_item_name, first);
    EXPECT_EQ(data.header->first_item->toolbar_item_order, 0) << "an empty number is 0";
}

// Uses a picture given by its path, with its extension in capitals and a text file beside it, so
// that the filter and the preselection both have something to do.
TEST_F(MenuPainter, ThePictureDialogBrowsesForABitmapFileInTheFolderOfThePicture)
{
    const std::string folder = scratch_path("pictures");
    make_folders(folder);
    write_file(folder + "/Save.BMP", "BM");
    write_file(folder + "/notes.txt", "not a picture");
    // Listing another folder's files can change the process's current folder, so it is noted here
    // and compared after the dialog has closed.
    const std::string folder_before = current_folder();
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    ui.click(data.toolbar_change_button);
    const HWND item_dialog = ui.find("Toolbar Item");
    ASSERT_TRUE(item_dialog);
    SetDlgItemText(item_dialog, 7403, folder + "/Save.BMP");
    ui.click(GetDlgItem(item_dialog, 7410));
    const HWND picture = ui.find("Select Toolbar Item Picture");
    ASSERT_TRUE(picture);
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("menu_toolbar_picture_files_{}x{}", screen.cx, screen.cy));
    }
    EXPECT_EQ(GetDlgItemText(picture, 1088), folder) << "the dialog opens in the picture's folder";
    const HWND files = GetDlgItem(picture, 1120);
    ASSERT_EQ(SendMessage(files, LB_GETCOUNT), 1) << "only bitmaps are listed";
    EXPECT_EQ(SendMessage(files, LB_GETCURSEL), 0) << "the picture's file is chosen";
    // Choosing a stock picture leaves no file selected, so the click that follows is a real change
    // of selection.
    SendDlgItemMessage(picture, 7412, LB_SETCURSEL, 0);
    SendMessage(
        picture, WM_COMMAND, 7412, static_cast<LPARAM>(GetDlgItem(picture, 7412).value | (LBN_SELCHANGE << 16)));
    EXPECT_EQ(SendMessage(files, LB_GETCURSEL), LB_ERR) << "a stock picture lets go of the file";
    RECT row{};
    // The row's rectangle is asked for, since the row height depends on the font. The click goes
    // to its vertical middle.
    SendMessage(files, LB_GETITEMRECT, 0, to_lparam(&row));
    ui.click(files, {row.left + 10, (row.top + row.bottom) / 2});
    EXPECT_EQ(GetDlgItemText(picture, 7413), folder + "/save.bmp") << "the file's name, lower-cased";
    ui.click(GetDlgItem(picture, IDOK));
    EXPECT_FALSE(IsWindow(picture));
    EXPECT_EQ(GetDlgItemText(item_dialog, 7403), folder + "/save.bmp");
    EXPECT_EQ(current_folder(), folder_before) << "the current folder is left as it was";
    // Cancel, because the file holds two bytes and is no real picture; the item is to stay without
    // it.
    ui.click(GetDlgItem(item_dialog, IDCANCEL));
}

// A shorter limit somewhere between the edit and the item would show as a text cut off before its
// 50th letter.
TEST_F(MenuPainter, AnItemKeepsAllOfTheTextItsEditTakes)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    const std::string long_text(50, 'w');
    ui.type(long_text);
    ui.settle();
    EXPECT_EQ(data.header->first_item->text, long_text);
}

// Without a request the painter has no menu to show and asks for one first, so the call stays in
// the dialog until New is chosen.
TEST_F(MenuPainter, NewInTheFirstOpenDialogStartsAnUntitledMenu)
{
    ui.start([&] { sys_open_painter_command(*context, sys_painter_menu, nullptr); });
    ui.settle();
    const HWND dialog = ui.find("Select Menu");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, pl_control::new_button));
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    PmSheetData* data = sheet();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->bar_edit);
    EXPECT_EQ(GetFocus(), data->bar_edit);
    EXPECT_FALSE(ui.find("Select Menu"));
    // The untitled menu already belongs to a library, the one of the current application.
    EXPECT_EQ(data->header->library, library);
}

// The edit moves along the strip with the current item, and is narrower for a short text than for none: every
// item that it has left is drawn again where it stood, and nothing of the edit stays behind.
TEST_F(MenuPainter, TheStripShowsEachItemThatTheEditLeft)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File");
    pm_select_bar_item(data, data.header->first_item->next.get());
    ui.type("&Window");
    pm_select_bar_item(data, data.header->first_item->next->next.get());
    ui.type("&Help");
    ui.settle();
    // Goes back to the middle item, so the edit has stood on both of its neighbours and has left
    // them.
    pm_select_bar_item(data, data.header->first_item->next.get());
    ui.settle();
    for (const PmMenuItem* item : {data.header->first_item.get(), data.header->first_item->next->next.get()}) {
        const RECT area = pm_bar_item_area(data, *item);
        int white = 0;
        int ink = 0;
        // Comparisons count as 0 or 1, so these are numbers of pixels. White is the edit's
        // background, which the strip itself does not have; the text colour shows that the item
        // was really drawn and not just wiped.
        for (int x = area.left + 4; x < area.right; ++x) {
            for (int y = data.bar_y; y < data.bar_y + data.char_height; ++y) {
                const COLORREF colour = ui.pixel(data.painter_window, POINT{x, y});
                white += colour == RGB(255, 255, 255);
                ink += colour == GetSysColor(COLOR_WINDOWTEXT);
            }
        }
        EXPECT_EQ(white, 0) << *item->text << " is covered by what the edit left";
        EXPECT_GT(ink, 0) << *item->text << " is drawn";
    }
    ui.screenshot("menu_painter_strip", data.sheet_window);
}

// Each group box of the item's attributes holds its boxes whole, their labels included.
TEST_F(MenuPainter, TheAttributeGroupsHoldTheirBoxes)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.screenshot("menu_painter_attributes", data.sheet_window);
    const struct {
        HWND group;
        // The box that reaches furthest to the right in its group, or the last of it.
        HWND last_box;
    } groups[] = {{data.style_group, data.visible_box}, {data.shortcut_group, data.shift_box}};
    for (const auto& [group, last_box] : groups) {
        // Both rectangles are in screen coordinates and can be compared directly, whichever window
        // is the parent.
        const RECT frame = GetWindowRect(group);
        const RECT box = GetWindowRect(last_box);
        EXPECT_LE(box.right, frame.right) << GetWindowText(last_box);
        EXPECT_GE(box.left, frame.left) << GetWindowText(last_box);
    }
}
// A sheet that opens smaller than its list and attribute panel grows to show them whole.
TEST_F(MenuPainter, ANewSheetShowsItsListAndPanelWhole)
{
    // The size the frame first takes on an 800 by 600 screen.
    ui.resize(context->frame, 593, 445);
    ui.settle();
    PmSheetData& data = open_painter(PlOpenMode::New);
    // A maximised sheet takes its size from the frame and would say nothing about growing.
    ASSERT_FALSE(IsZoomed(data.sheet_window));
    ui.screenshot("menu_painter_new_sheet", context->frame);
    const RECT client = GetClientRect(data.sheet_window);
    // The client area starts at 0, 0 and the children are measured in it, so its right and bottom
    // edges are the limits. Hidden children are checked too.
    for (HWND child = GetWindow(data.sheet_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = window_rect_in_parent(child);
        EXPECT_LE(place.right, client.right) << GetClassName(child) << " " << GetWindowText(child);
        EXPECT_LE(place.bottom, client.bottom) << GetClassName(child) << " " << GetWindowText(child);
    }
}

// Two items of one menu that answer to one letter leave one of them out of reach from the keyboard: Printer Setup
// once shared "i" with Inherit.
TEST_F(MenuPainter, NoTwoItemsOfAMenuAnswerToOneLetter)
{
    open_painter(PlOpenMode::New);
    // A std::function and not auto, since the lambda calls itself for the popups and has to be
    // able to name itself.
    const std::function<void(HMENU, const std::string&)> check = [&](HMENU menu, const std::string& where) {
        // A new map for every menu: the same letter in two different menus does no harm.
        std::map<char, std::string> owners;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const std::string text = GetMenuString(menu, i, MF_BYPOSITION);
            if (const HMENU popup = GetSubMenu(menu, i))
                check(popup, text);
            const auto amp = text.find('&');
            // A text without an ampersand, or with one at its very end, has no letter to compare.
            if (amp == std::string::npos || amp + 1 >= text.size())
                continue;
            // Capital and small letters are the same key. The cast to unsigned char is needed
            // because tolower is undefined for negative values.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
            // When the letter is taken, emplace changes nothing and gives the earlier owner, so
            // the message can name both texts.
            const auto [at, fresh] = owners.emplace(letter, text);
            EXPECT_TRUE(fresh) << where << ": \"" << at->second << "\" and \"" << text << "\"";
        }
    };
    check(GetMenu(context->frame), "the bar");
}

// A menu-bar item that the edit does not stand on is drawn as the menu bar shows it: the ampersand
// underlines the letter after it and is not drawn itself.
TEST_F(MenuPainter, TheStripDrawsAnItemsMnemonicAsAnUnderline)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&W");
    // Moves the edit to the empty item, so that W is drawn by the strip and not by the edit.
    pm_select_bar_item(data, data.header->first_item->next.get());
    ui.settle();
    const HDC dc = GetDC(data.painter_window);
    SelectObject(dc, data.font);
    const int letter = GetTextExtent(dc, "W").cx;
    // GetTextExtent counts the ampersand as a character, so the two widths tell a drawn ampersand
    // from an underline.
    const int both = GetTextExtent(dc, "&W").cx;
    ReleaseDC(data.painter_window, dc);
    ASSERT_GT(both, letter);
    int rightmost_ink = -1;
    int ink_rows = 0;
    // Two rows more than the letters are high, to take in the underline.
    for (int y = data.bar_y; y < data.bar_y + data.char_height + 2; ++y) {
        bool row_inked = false;
        // Looks beyond the width with the ampersand; a search that stopped at the letter could not
        // find ink that is too far right.
        for (int x = data.bar_x; x < data.bar_x + 2 + both + data.char_width; ++x) {
            if (ui.pixel(data.painter_window, POINT{x, y}) == GetSysColor(COLOR_WINDOWTEXT)) {
                rightmost_ink = std::max(rightmost_ink, x);
                row_inked = true;
            }
        }
        ink_rows += row_inked;
    }
    ui.screenshot("menu_painter_strip_mnemonic", data.sheet_window);
    EXPECT_GT(ink_rows, 0);
    // With a letter 11 wide, 18 with the ampersand, and the item starting at 4, ink may reach 4 +
    // 2 + 11 = 17. A drawn ampersand would push the letter past that.
    EXPECT_LE(rightmost_ink, data.bar_x + 2 + letter) << "the ampersand takes no room of its own";
}

// What was typed as an item's MicroHelp stays with that item when a click on another row of the list
// leaves it.
TEST_F(MenuPainter, MicroHelpStaysWithItsItemWhenAnotherRowIsClicked)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open\nE&xit");
    ui.click(data.microhelp_edit);
    ui.type("Leaves the program");
    const PmMenuItem& open = *data.header->first_item->first_child;
    const PmMenuItem& exit = *open.next;
    ASSERT_EQ(data.current_item, &exit);
    // The list may be scrolled, so the row is counted from the first one shown. Position 2 with
    // list_top 0 and rows of 16 gives 2 * 16 + 8 = 40, the middle of that row.
    ui.click(data.list_window, {5, (open.position - data.list_top) * data.row_height + data.row_height / 2});
    ASSERT_EQ(data.current_item, &open);
    EXPECT_EQ(exit.microhelp, "Leaves the program");
    // No value at all, not an empty text: the item visited has not been given a MicroHelp by the
    // change of rows.
    EXPECT_EQ(open.microhelp, std::nullopt);
    EXPECT_EQ(GetWindowText(data.microhelp_edit), "");
}

// The keys that the painter's menu shows beside its commands do what the commands do.
TEST_F(MenuPainter, TheMenusShortcutKeysWork)
{
    ps_register_painter();
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open\nE&xit");
    // The typing stands on Exit, so the new row goes between Open and Exit.
    ui.press(VK_INSERT);
    const PmMenuItem& open = *data.header->first_item->first_child;
    ASSERT_TRUE(open.next);
    // A row made by Ins has no text yet, which is why the optional itself is tested.
    EXPECT_FALSE(open.next->text) << "Ins puts an empty item before Exit";
    EXPECT_EQ(*open.next->next->text, "E&xit");

    // Typed into the new row, which gives it the name that the script's title shows below.
    ui.type("&Close");
    ui.press('S', with_control);
    ASSERT_TRUE(data.child_painter) << "Ctrl+S opens the item's scripts";
    EXPECT_NE(GetWindowText(data.child_painter).find("m_close"), std::string::npos)
        << GetWindowText(data.child_painter);
}

// MicroHelp still being typed belongs to the item when the menu is saved or closed from the frame's
// menu, which leaves the focus in the edit.
TEST_F(MenuPainter, MicroHelpBeingTypedIsSavedAndGuardedByTheClose)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\nE&xit");
    const PmMenuItem& exit = *data.header->first_item->first_child;
    // Saved once beforehand, so that the Save command further down has a name and opens no dialog.
    save_as(data, "m_typed");
    ui.click(data.microhelp_edit);
    ui.type("Leaves the program");
    // This is the point of the test: the focus does not leave the edit, so the painter cannot rely
    // on a change of focus to collect the text.
    ASSERT_EQ(GetFocus(), data.microhelp_edit);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(exit.microhelp, "Leaves the program");
    EXPECT_NE(stored_source("m_typed").find("this.Microhelp=\"Leaves the program\""), std::string::npos)
        << stored_source("m_typed");

    // Typed after the save and not yet given to the item; the close has to collect it before it
    // decides whether there is something to ask.
    ui.type(" now");
    ui.answer_box(IDCANCEL);
    EXPECT_EQ(SendMessage(data.sheet_window, WM_COMMAND, sys_command_close), 1) << "the change is asked about";
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text.find("Save changes to"), 0u) << ui.boxes().back().text;
}

// The attribute panel worked by keys alone: Alt and a panel letter reach its control from the item
// being typed, and each box or key chosen there sends the focus back to the item.
TEST_F(MenuPainter, ThePanelIsWorkedByItsLettersFromTheItemEdit)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open");
    ASSERT_EQ(GetFocus(), data.list_edit);
    PmMenuItem& open = *data.header->first_item->first_child;

    ui.press('K', with_alt);
    EXPECT_TRUE(open.menu_state & pm_state_checked) << "Checked";
    EXPECT_EQ(GetFocus(), data.list_edit);
    // The box shows Enabled while the item stores the opposite, so clearing the box sets the flag.
    ui.press('B', with_alt);
    EXPECT_TRUE(open.menu_state & pm_state_disabled) << "Enabled cleared";
    ui.press('T', with_alt);
    EXPECT_TRUE(open.shortcut_ctrl) << "Ctrl";
    EXPECT_EQ(GetFocus(), data.list_edit);

    // Unlike the boxes, the Key list keeps the focus until a key is chosen in it.
    ui.press('Y', with_alt);
    EXPECT_EQ(GetFocus(), data.key_combo);
    ui.type("O");
    EXPECT_EQ(pm_shortcut_value(open), 256 + 'O') << "Ctrl+O";
    EXPECT_EQ(GetFocus(), data.list_edit);

    ui.press('M', with_alt);
    EXPECT_EQ(GetFocus(), data.microhelp_edit);
    ui.type("Opens a file");
    // Going from one edit to another is enough to store the MicroHelp, as the check after it
    // shows.
    ui.press('N', with_alt);
    EXPECT_EQ(GetFocus(), data.name_edit);
    EXPECT_EQ(open.microhelp, "Opens a file");
    ui.screenshot("menu_painter_panel_keys", context->frame);

    save_as(data, "m_keys");
    const std::string source = stored_source("m_keys");
    for (const char* line :
        {"this.Microhelp=\"Opens a file\"", "this.Checked=true", "this.Enabled=false", "this.Shortcut=335"})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;
}

// The Key list opened from the keyboard is walked with the arrows: each Down only moves the highlight,
// and Enter chooses the key and sends the focus back to the item.
TEST_F(MenuPainter, TheOpenKeyListIsWalkedWithTheArrowsBeforeEnterChooses)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open");
    PmMenuItem& open = *data.header->first_item->first_child;

    ui.press('Y', with_alt);
    // Alt+Down opens the list of a combo box.
    ui.press(VK_DOWN, with_alt);
    ASSERT_TRUE(SendMessage(data.key_combo, CB_GETDROPPEDSTATE));
    // From no key at all, three steps lead over F1 and F2 to F3. If a step already chose its key,
    // the list would close and the focus would go back after the first one.
    for (int step = 0; step < 3; ++step)
        ui.press(VK_DOWN);
    EXPECT_TRUE(SendMessage(data.key_combo, CB_GETDROPPEDSTATE)) << "the list stays open under the arrows";
    EXPECT_EQ(GetFocus(), data.key_combo);
    ui.press(VK_RETURN);
    EXPECT_EQ(pm_shortcut_value(open), VK_F3);
    EXPECT_EQ(GetFocus(), data.list_edit);
    EXPECT_EQ(data.current_item, &open) << "the arrows went to no other item";

    save_as(data, "m_arrows");
    const std::string source = stored_source("m_arrows");
    EXPECT_NE(source.find(fmt::format("this.Shortcut={}", VK_F3)), std::string::npos) << source;
}

// An item that had a name before keeps it when the keys come back to it from an empty item, after
// Delete or Previous Level as after the arrows: typing into its text changes only the text.
TEST_F(MenuPainter, AnItemReachedFromAnEmptyOneKeepsItsName)
{
    // Both ways lead through an empty item and back to Open, by commands of the Edit menu given
    // with their letters.
    const struct {
        const char* how;
        std::function<void()> come_back;
    } ways[] = {
        {"Insert, Delete",
            [&] {
                // Ins makes the empty item, and Delete removes it, which brings the typing back to
                // Open.
                ui.press(VK_INSERT);
                ui.press('E', with_alt);
                ui.press('D');
            }},
        {"Next Level, Previous Level",
            [&] {
                // Next Level goes into an empty level below Open, and Previous Level comes up from
                // it.
                ui.press('E', with_alt);
                ui.press('N');
                ui.press('E', with_alt);
                ui.press('P');
            }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        PmSheetData& data = open_painter(PlOpenMode::New);
        ui.type("&File\n&Open\n&Save");
        // The typing ends on Save; one step up makes Open the current item.
        ui.press(VK_UP);
        const PmMenuItem* open = data.current_item;
        ASSERT_EQ(open->name, "m_open");
        way.come_back();
        ASSERT_EQ(data.current_item, open);
        // The checked box is what holds the name while the text is changed.
        EXPECT_EQ(SendMessage(data.lock_name_box, BM_GETCHECK), 1);
        ui.press(VK_END);
        ui.type("ed");
        EXPECT_EQ(open->text, "&Opened");
        EXPECT_EQ(open->name, "m_open");
        // The menu is closed without saving, so the next round starts with a new, untitled one.
        ui.answer_box(IDNO);
        SendMessage(data.sheet_window, WM_COMMAND, sys_command_close);
        ui.settle();
    }
}

// Keys that type nothing into an item, such as Esc or Ctrl+C, leave a saved menu unmodified.
TEST_F(MenuPainter, KeysThatTypeNothingLeaveTheMenuUnmodified)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open");
    save_as(data, "m_still");
    // Saving may have left the focus elsewhere, and the keys below must reach the item's edit.
    ui.click(data.list_edit);
    ASSERT_EQ(GetFocus(), data.list_edit);
    ASSERT_FALSE(data.modified);
    for (const auto& [key, modifiers] :
        {std::pair{VK_ESCAPE, no_modifiers}, {'C', with_control}, {VK_UP, no_modifiers}, {VK_ESCAPE, no_modifiers}}) {
        ui.press(key, modifiers);
        EXPECT_FALSE(data.modified) << key;
    }
    // No answer is prepared: a menu wrongly taken for modified would show itself by a box.
    SendMessage(data.sheet_window, WM_COMMAND, sys_command_close);
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
}

// Next Level on an item without a drop-down opens an empty level below it, which changes nothing of the menu: the
// menu stays unmodified, and a save then stores the same menu, but that the forward block declares the item twice
// without members, as it does a top-level item without children, and the item gets an empty destroy script. As the
// random input found it with seed 871, 8297 actions in.
TEST_F(MenuPainter, AnEmptyLevelOpenedByNextLevelLeavesTheMenuUnmodified)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    save_as(data, "m_levels");
    const std::string before = stored_source("m_levels");
    PmMenuItem& open = *data.header->first_item->first_child;
    pm_select_list_item(data, &open);
    ui.settle();
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_next_level);
    ui.settle();
    // The level shown is named by its parent item. The child in it exists to be typed into, and
    // live tells that it is no real item yet.
    ASSERT_EQ(data.shown_level, &open);
    ASSERT_TRUE(open.first_child);
    EXPECT_FALSE(open.first_child->live());
    EXPECT_FALSE(data.modified);

    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save); });
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(sys_status_text(*context), "Saved m_levels in " + library);
    const std::string declared = "type m_open from menu within m_file\r\nend type\r\n";
    // The expected source is made from the first one by two insertions, so another difference
    // anywhere in the text would fail the test.
    std::string expected = before;
    const std::size_t at = expected.find(declared);
    ASSERT_NE(at, std::string::npos) << before;
    // The first occurrence is the one in the forward block, so that declaration comes to stand
    // twice there.
    expected.insert(at, declared);
    const std::string created_end = "this.Shortcut=335\r\nend on\r\n";
    // Open is the one item with a shortcut, so this text marks the end of its create script, and
    // the destroy script goes right behind it.
    const std::size_t created = expected.find(created_end);
    ASSERT_NE(created, std::string::npos) << before;
    expected.insert(created + created_end.size(), "\r\non m_open.destroy\r\nend on\r\n");
    EXPECT_EQ(stored_source("m_levels"), expected);
}

// An untitled menu that nothing has been typed into has nothing to compile, so Run goes ahead beside it.
TEST_F(MenuPainter, AnUntitledUnchangedMenuDoesNotKeepTheRunFromCompiling)
{
    // The application of SetUp shows nothing when it runs, so the library is built again with one
    // that reports itself.
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"app.sra",
        "global type app from application\nend type\nglobal app app\non open;MessageBox(\"app\", \"ran\")\nend on\n"}}));
    const std::string libraries[] = {library};
    // The library was replaced on the disk, so the list is set again for the new file.
    OB_SET_LIBLIST(*context->ob_context, libraries);
    PmSheetData& data = open_painter(PlOpenMode::New);
    ASSERT_FALSE(data.modified);
    ui.press('R', with_control);
    ui.settle();
    // One box, and it is the application's own: neither a question to save nor an error from the
    // untitled menu came before it.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption + ": " + ui.boxes()[0].text, "app: ran");
    EXPECT_EQ(sheet(), &data) << "the sheet stays";
}

// A key picked with the mouse from the open Key list becomes the item's shortcut, as one chosen by the keys.
TEST_F(MenuPainter, AKeyPickedWithTheMouseInTheOpenKeyListIsTaken)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    ui.type("&File\n&Open");
    PmMenuItem& open = *data.header->first_item->first_child;

    // Five pixels from the right edge, on the arrow that opens the list.
    ui.click(data.key_combo, {GetClientRect(data.key_combo).right - 5, GetClientRect(data.key_combo).height() / 2});
    ASSERT_TRUE(SendMessage(data.key_combo, CB_GETDROPPEDSTATE));
    const HWND list = combo_list(data.key_combo);
    ui.screenshot("menu_key_list_dropped", context->frame);
    const int f5 = pm_key_index_of(VK_F5);
    const int height = static_cast<int>(SendMessage(data.key_combo, CB_GETITEMHEIGHT));
    const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX));
    // Rows are counted from the first one shown. Index 5 with the top at 0 and rows of 16 gives 5
    // * 16 + 8 = 88, the middle of the row.
    ui.click(list, {20, (f5 - top) * height + height / 2});
    ui.settle();
    EXPECT_FALSE(SendMessage(data.key_combo, CB_GETDROPPEDSTATE));
    EXPECT_EQ(GetWindowText(data.key_combo), "F5");
    EXPECT_EQ(pm_shortcut_value(open), VK_F5);
    EXPECT_EQ(GetFocus(), data.list_edit);
    ui.screenshot("menu_key_picked_with_mouse", data.sheet_window);

    save_as(data, "m_picked");
    const std::string source = stored_source("m_picked");
    EXPECT_NE(source.find(fmt::format("this.Shortcut={}", VK_F5)), std::string::npos) << source;
}

// An item whose shortcut is no key of the list shows none; a key picked for it is its one shortcut, with the
// modifiers that the panel shows, and its text no longer names the old one.
TEST_F(MenuPainter, AKeyPickedForAnItemWithAnotherShortcutReplacesItsLabel)
{
    delete_file(library);
    ProjectBuilder builder(library);
    // A menu written by hand, since the panel cannot give an item this shortcut: 305 is 256 for
    // Ctrl plus 49, the code of the digit 1.
    ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
        {"m_main.srm",
            "forward\nglobal type m_main from menu\nend type\ntype m_file from menu within m_main\nend type\n"
            "type m_orders from menu within m_file\nend type\nend forward\n\n"
            "global type m_main from menu\nm_file m_file\nend type\nglobal m_main m_main\n\n"
            "on m_main.create\nm_main=this\nthis.m_file=create m_file\nthis.Item[]={m_file}\nend on\n\n"
            "on m_main.destroy\ndestroy(this.m_file)\nend on\n\n"
            "type m_file from menu within m_main\nm_orders m_orders\nend type\n\n"
            "on m_file.create\nthis.Text=\"&File\"\nthis.m_orders=create m_orders\nthis.Item[]={m_orders}\nend on\n\n"
            "on m_file.destroy\ndestroy(this.m_orders)\nend on\n\n"
            "type m_orders from menu within m_file\nend type\n\n"
            "on m_orders.create\nthis.Text=\"&Orders~tCtrl+1\"\nthis.Shortcut=305\nend on\n"}}))
        << testing::PrintToString(builder.errors());
    PmSheetData& data = open_painter(PlOpenMode::Open, "m_main");
    SetFocus(data.bar_edit);
    // Enter on the strip goes into the drop-down of File, where Orders is the first row.
    ui.press(VK_RETURN);
    ui.settle();
    ASSERT_TRUE(data.current_item && data.current_item->text);
    // Compares the first seven characters, the length of &Orders, and leaves open whether a
    // shortcut label follows them.
    ASSERT_EQ(data.current_item->text->substr(0, 7), "&Orders");
    EXPECT_EQ(GetWindowText(data.key_combo), "(None)") << "Ctrl+1 is no key of the list";
    // Ctrl is part of the stored shortcut, but the panel shows neither half of one that it cannot
    // show whole. So the key picked below must come without Ctrl.
    EXPECT_FALSE(SendMessage(data.ctrl_box, BM_GETCHECK));

    ui.click(data.key_combo, {GetClientRect(data.key_combo).right - 5, GetClientRect(data.key_combo).height() / 2});
    ASSERT_TRUE(SendMessage(data.key_combo, CB_GETDROPPEDSTATE));
    const HWND list = combo_list(data.key_combo);
    const int f2 = pm_key_index_of(VK_F2);
    const int height = static_cast<int>(SendMessage(data.key_combo, CB_GETITEMHEIGHT));
    const int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX));
    ui.click(list, {20, (f2 - top) * height + height / 2});
    ui.settle();
    EXPECT_EQ(GetWindowText(data.key_combo), "F2");
    EXPECT_FALSE(SendMessage(data.ctrl_box, BM_GETCHECK)) << "no modifier that the panel did not show";
    ui.screenshot("menu_key_replaces_label", data.sheet_window);

    ui.start([&] { SendMessage(data.sheet_window, WM_COMMAND, pm_command_save); });
    ui.settle();
    const std::string source = stored_source("m_main");
    EXPECT_NE(source.find("this.Text=\"&Orders~tF2\""), std::string::npos) << source;
    EXPECT_NE(source.find(fmt::format("this.Shortcut={}", VK_F2)), std::string::npos) << source;
    // Searched for in the whole source: the old label must not survive beside the new one.
    EXPECT_EQ(source.find("Ctrl+1"), std::string::npos) << source;
}

// Minimising the preview is refused, and the environment's frame, which owns it, is not minimised with it.
TEST_F(MenuPainter, ThePreviewsMinimiseBoxLeavesItAndTheFrameShown)
{
    PmSheetData& data = open_painter(PlOpenMode::New);
    type_main_menu(data);
    SendMessage(data.sheet_window, WM_COMMAND, pm_command_preview);
    ui.settle();
    const HWND preview = data.preview_window;
    ASSERT_TRUE(preview);
    // First as the window manager does it, then below by the window's own system command; the two
    // reach the preview by different ways.
    ui.minimize(preview);
    ui.settle();
    EXPECT_TRUE(IsWindowVisible(preview));
    EXPECT_FALSE(IsIconic(preview));
    EXPECT_FALSE(IsIconic(context->frame)) << "the frame stays shown";
    EXPECT_TRUE(IsWindowVisible(context->frame));
    // The same window, not one that was closed and opened again.
    EXPECT_EQ(data.preview_window, preview) << "the preview goes on";
    ui.screenshot("menu_preview_after_minimise", {});
    // Its own system command is refused too.
    SendMessage(preview, WM_SYSCOMMAND, SC_MINIMIZE);
    ui.settle();
    EXPECT_FALSE(IsIconic(preview));
}

} // namespace
} // namespace kv::test
