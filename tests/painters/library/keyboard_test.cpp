// The library painter worked by keys alone: the tree opened and closed, and an entry opened in its
// painter, with no click.
#include "library_fixture.h"

#include "frame/frame_state.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "painters/library/dialogs/object_browser.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::Contains;
using testing::Key;
using testing::Not;

// Moves the caret down from the top of the tree to the item's row, by arrows.
void arrow_to(UiDriver& ui, PlSheet& sheet, std::string_view path)
{
    ui.press(VK_HOME);
    const int row = pl_row_of(sheet, pl_find_item(sheet, path));
    ASSERT_GE(row, 0) << path;
    for (int at = 0; at < row; ++at)
        ui.press(VK_DOWN);
    ASSERT_EQ(SendMessage(sheet.tree, LB_GETCARETINDEX), row);
}

TEST_F(LibraryPainter, KeysOpenAndCloseLibrariesAndOpenAnEntryInItsPainter)
{
    static std::vector<PlObjectRequest>* requests = nullptr;
    std::vector<PlObjectRequest> opened;
    requests = &opened;
    sys_register_painter_entry({"PW_CREATE", [](HWND, int, LPARAM, const void* request, SysPainterContext&) {
                                    requests->push_back(*static_cast<const PlObjectRequest*>(request));
                                    return HWND{};
                                }});
    sys_register_painter_button({sys_painter_window, "PW_CREATE", 0, "Window", "Window!", ""});
    open_painter();
    ASSERT_EQ(GetFocus(), sheet().tree);

    const auto kind_of = [&](std::string_view path) { return pl_find_item(sheet(), path)->kind; };
    struct Step {
        int key;
        unsigned modifiers;
        PlTreeKind after;
    };
    const Step steps[] = {
        {VK_LEFT, no_modifiers, PlTreeKind::closed_library},
        {VK_RIGHT, no_modifiers, PlTreeKind::open_library},
        {VK_SUBTRACT, no_modifiers, PlTreeKind::closed_library},
        {VK_ADD, no_modifiers, PlTreeKind::open_library},
        {VK_RETURN, no_modifiers, PlTreeKind::closed_library},
        {VK_RETURN, no_modifiers, PlTreeKind::open_library},
    };
    for (const Step& step : steps) {
        arrow_to(ui, sheet(), a);
        ui.press(step.key, step.modifiers);
        EXPECT_EQ(kind_of(a), step.after) << step.key;
        EXPECT_EQ(SendMessage(sheet().tree, LB_GETCARETINDEX), pl_row_of(sheet(), pl_find_item(sheet(), a)))
            << "the library keeps the caret";
    }
    EXPECT_THAT(row_names(), Contains("w_main"));

    // Left on an entry goes up to its library, which a second Left closes.
    arrow_to(ui, sheet(), "w_main.win");
    ui.press(VK_LEFT);
    EXPECT_EQ(SendMessage(sheet().tree, LB_GETCARETINDEX), pl_row_of(sheet(), pl_find_item(sheet(), a)));
    EXPECT_EQ(kind_of(a), PlTreeKind::open_library);
    ui.press(VK_LEFT);
    EXPECT_THAT(row_names(), Not(Contains("w_main")));
    ui.press(VK_RIGHT);

    arrow_to(ui, sheet(), "w_main.win");
    ui.press(VK_RETURN);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "w_main");
    EXPECT_EQ(opened[0].library, a);

    // A folder opens and closes by the same keys.
    const PlTreeItem* library = pl_find_item(sheet(), a);
    ASSERT_TRUE(library && library->parent);
    const std::string folder_path = library->parent->path;
    arrow_to(ui, sheet(), folder_path);
    ui.press(VK_LEFT);
    EXPECT_EQ(kind_of(folder_path), PlTreeKind::closed_directory);
    EXPECT_EQ(pl_find_item(sheet(), a), nullptr);
    ui.press(VK_RIGHT);
    EXPECT_EQ(kind_of(folder_path), PlTreeKind::open_directory);
    EXPECT_NE(pl_find_item(sheet(), a), nullptr);
}

// Shift+F10 opens the popup that the right button gives, for the entry at the caret.
TEST_F(LibraryPainter, ShiftF10OpensThePopupOfTheEntryAtTheCaret)
{
    open_painter();
    arrow_to(ui, sheet(), "w_main.win");
    ui.press(VK_F10, with_shift);
    ASSERT_EQ(open_popup_menus().size(), 1u);
    ui.screenshot("library_painter_popup_by_keys");
    ui.answer_box(IDYES);
    ASSERT_TRUE(ui.choose_menu({}, {"Delete"})) << "the entries' menu is open";
    EXPECT_THAT(entries(a), Not(Contains(Key("w_main.win"))));
}

// In the library painter's dialogs each control has a letter of its own, so that its letter works it
// at the first press: a check box is clicked, a button pressed, a choice made.
TEST_F(LibraryPainter, EachControlOfItsDialogsAnswersToALetterOfItsOwn)
{
    open_painter();
    ui.press('L', with_alt);
    ui.type("o");
    const HWND optimize = ui.find("Optimize Library");
    ASSERT_TRUE(optimize);
    const HWND backup = ui.find("Save Original Library As .BAK File", optimize);
    ASSERT_TRUE(backup);
    const int before = static_cast<int>(SendMessage(backup, BM_GETCHECK));
    ui.press('S', with_alt);
    EXPECT_NE(SendMessage(backup, BM_GETCHECK), before) << "the check box, not the places";
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(optimize));

    ui.press('U', with_alt);
    ui.type("b");
    const HWND browser = ui.find("Object Browser");
    ASSERT_TRUE(browser);
    ui.press('D', with_alt);
    EXPECT_EQ(IsDlgButtonChecked(browser, static_cast<int>(PlPasteKind::events)), BST_CHECKED);
    ui.press(VK_ESCAPE);

    SetFocus(sheet().tree);
    arrow_to(ui, sheet(), "w_main.win");
    ui.press('E', with_alt);
    ui.type("e");
    const HWND exporting = ui.find("Export Library Entry");
    ASSERT_TRUE(exporting);
    ui.screenshot("library_painter_export_keys", exporting);
    ui.press('S', with_alt);
    EXPECT_FALSE(IsWindow(exporting)) << "Skip, not the places";
}

// After Delete or Move the caret stays where the entry was, on the row that followed it, so that the
// next arrow goes on from there.
TEST_F(LibraryPainter, DeleteAndMoveKeepTheKeyboardsPlaceInTheTree)
{
    open_painter();
    ASSERT_TRUE(double_click(b));
    const auto row_path = [&](int row) {
        const PlTreeItem* item = sheet().rows.at(static_cast<std::size_t>(row));
        return (item->parent ? item->parent->path : std::string()) + "|" + item->path;
    };
    const struct {
        const char* entry;
        std::vector<std::string> command;
        const char* destination;
    } operations[] = {
        {"f_twice.fun", {"Entry", "Delete"}, nullptr},
        {"w_main.win", {"Entry", "Move..."}, "b.kvl"},
    };
    for (const auto& operation : operations) {
        arrow_to(ui, sheet(), operation.entry);
        const int row = static_cast<int>(SendMessage(sheet().tree, LB_GETCARETINDEX));
        const std::string next = row_path(row + 1);
        ui.answer_box(IDYES);
        ASSERT_TRUE(choose(operation.command)) << operation.entry;
        if (operation.destination) {
            const HWND dialog = ui.find("Move Library Entries");
            ASSERT_TRUE(dialog);
            SetFocus(GetDlgItem(dialog, 1152));
            ui.type(std::string(operation.destination) + "\n");
            ui.settle();
        }
        ASSERT_THAT(entries(a), Not(Contains(Key(operation.entry))));
        const int caret = static_cast<int>(SendMessage(sheet().tree, LB_GETCARETINDEX));
        EXPECT_EQ(row_path(caret), next) << "the row after " << operation.entry;
        const std::string after = row_path(caret + 1);
        ui.press(VK_DOWN);
        EXPECT_EQ(row_path(static_cast<int>(SendMessage(sheet().tree, LB_GETCARETINDEX))), after);
    }
}

// Ctrl+A on a library chooses its entries and puts the keys on the first of them, so that the arrows go
// on from there.
TEST_F(LibraryPainter, SelectAllPutsTheKeysOnTheFirstEntry)
{
    open_painter();
    arrow_to(ui, sheet(), a);
    ui.press('A', with_control);
    const PlTreeItem* library = pl_find_item(sheet(), a);
    ASSERT_TRUE(library);
    ASSERT_FALSE(library->children.empty());
    EXPECT_EQ(SendMessage(sheet().tree, LB_GETSELCOUNT), static_cast<LRESULT>(library->children.size()));
    const auto caret = static_cast<std::size_t>(SendMessage(sheet().tree, LB_GETCARETINDEX));
    EXPECT_EQ(sheet().rows.at(caret), library->children.front().get());
}

// An entry that another sheet stored is in the tree when the library painter is active again.
TEST_F(LibraryPainter, TheTreeListsWhatAnotherSheetSavedWhenItIsActiveAgain)
{
    open_painter();
    const HWND painter = sheet_window;
    arrow_to(ui, sheet(), "w_main.win");
    const auto caret_item = [&] {
        return sheet().rows.at(static_cast<std::size_t>(SendMessage(sheet().tree, LB_GETCARETINDEX)))->path;
    };
    ui.start([this] { sys_open_painter_command(*context, 1010, nullptr); });
    ui.settle();
    ASSERT_NE(sys_active_sheet(*context), painter);
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(a, LibraryMode::read_write);
        for (const char* entry : {"w_aa1.srw", "w_aa1.win"})
            ASSERT_EQ(lmi_store_entry(*handle, entry, ByteSpan()), LmiResult::ok);
    }
    SendMessage(context->mdi_client, WM_MDIACTIVATE, painter.value);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), painter);
    EXPECT_NE(pl_find_item(sheet(), "w_aa1.win"), nullptr);
    EXPECT_EQ(caret_item(), "w_main.win") << "the caret stays on its entry";
}

} // namespace
} // namespace kv::test
