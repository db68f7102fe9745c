// The file editor, the DOS file commands of every editing sheet, and commenting out lines.
#include "painter_fixture.h"

#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

// Drives text sheets by menu, key and dialog, then compares the editor's text, the files on disk
// and the sheet's modified flag and file_path. A test loads its objects with use_objects before it
// opens a sheet. Opening kind 1018 brings up the DOS File Open dialog, which has to be answered,
// by choose_file or Escape, before the editor is used. Copy To and Save As both ask through a
// dialog titled Save As, so the same helper answers them.
class FileCommands : public PainterFixture {
protected:
    // Answers the file dialog that is open with a path.
    void choose_file(std::string_view title, const std::string& path)
    {
        const HWND dialog = ui.find(title);
        ASSERT_TRUE(dialog) << title;
        const HWND name = GetDlgItem(dialog, file_dialog::name_edit);
        SetFocus(name);
        // Start 0 and end -1 packed into lParam select the whole name, so the typed path replaces
        // what the field held instead of joining it.
        SendMessage(name, EM_SETSEL, 0, MAKELONG(0, -1));
        ui.type(path + "\n");
        // A fatal failure here returns from this helper only; the calling test goes on.
        ASSERT_FALSE(IsWindow(dialog));
    }
};

TEST_F(FileCommands, CopyToWritesTheSelectionAndLeavesTheSheetsFileAndFlag)
{
    use_objects({application("")});
    const std::string notes = scratch_path("notes.txt");
    const std::string part = scratch_path("part.txt");
    // The file holds the accented letter as the UTF-8 bytes C3 A9, the editor as the single byte
    // E9, and Save has to turn it back.
    write_file(notes, "alpha\r\nbeta caf\xC3\xA9");
    const HWND sheet = open_sheet(1018);
    choose_file("DOS File Open", notes);
    EXPECT_EQ(GetWindowText(sheet), "DOS File Editor - notes.txt");
    EXPECT_EQ(editor_text(sheet), "alpha\r\nbeta caf\xE9");
    EXPECT_FALSE(sheet_of(sheet).modified);

    ui.press(VK_END, with_control);
    // Typing sets the modified flag before Copy To runs, so the check after it shows that writing
    // out a part does not count as a save.
    ui.type("\ngamma");
    edit_select(editor(sheet), 0, 5);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Copy To..."}));
    choose_file("Save As", part);
    EXPECT_EQ(read_file(part), "alpha");
    EXPECT_TRUE(sheet_of(sheet).modified);
    EXPECT_EQ(sheet_of(sheet).file_path, notes);

    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save"}));
    EXPECT_EQ(read_file(notes), "alpha\r\nbeta caf\xC3\xA9\r\ngamma");
    EXPECT_FALSE(sheet_of(sheet).modified);
    ui.close(sheet);
    EXPECT_FALSE(IsWindow(sheet));
}

// Save As onto a file that is there asks first, naming it, and writes only after Yes.
TEST_F(FileCommands, SaveAsAsksBeforeItReplacesAFile)
{
    use_objects({application("")});
    const std::string notes = scratch_path("notes.txt");
    const std::string other = scratch_path("other.txt");
    write_file(notes, "alpha");
    write_file(other, "kept");
    const HWND sheet = open_sheet(1018);
    choose_file("DOS File Open", notes);
    const std::size_t boxes = ui.boxes().size();
    // No comes first, while the file still holds "kept"; after a Yes a refused round would prove
    // nothing.
    for (const int answer : {IDNO, IDYES}) {
        ui.answer_box(answer);
        ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save As..."}));
        choose_file("Save As", other);
        EXPECT_EQ(read_file(other), answer == IDYES ? "alpha" : "kept");
    }
    ASSERT_EQ(ui.boxes().size(), boxes + 2);
    EXPECT_EQ(ui.boxes()[boxes].text, "Replace existing file " + other);
    EXPECT_EQ(ui.boxes()[boxes].type & MB_TYPEMASK, unsigned{MB_YESNO});
    EXPECT_EQ(sheet_of(sheet).file_path, other);
    ui.close(sheet);
}

TEST_F(FileCommands, CancellingTheFirstOpenLeavesAnEmptyUntitledSheet)
{
    use_objects({application("")});
    const HWND sheet = open_sheet(1018);
    const HWND dialog = ui.find("DOS File Open");
    ASSERT_TRUE(dialog);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(GetWindowText(sheet), "DOS File Editor - (Untitled)");
    ui.type("x");
    ui.answer_box(IDCANCEL);
    ui.close(sheet);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Save changes to (Untitled)?");
    EXPECT_TRUE(IsWindow(sheet));
}

TEST_F(FileCommands, CommentAndUncommentWholeLines)
{
    use_objects({application("a = 1\r\n  // b = 2\r\n//c = 3\r\nd = 4", "long a, b, c, d")});
    const HWND sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
    // A selection that ends at the start of a line takes that line in.
    const int third = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, 2));
    edit_select(editor(sheet), 2, third);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Comment Selection"}));
    EXPECT_EQ(editor_text(sheet), "//a = 1\r\n//  // b = 2\r\n////c = 3\r\nd = 4");
    // The first pass turns "////c" into "//c" and the second strips that too, while the // of line
    // two stays because two blanks stand before it.
    ui.press('A', with_control);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Uncomment Selection"}));
    ui.press('A', with_control);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Uncomment Selection"}));
    EXPECT_EQ(editor_text(sheet), "a = 1\r\n  // b = 2\r\nc = 3\r\nd = 4");
}

} // namespace
} // namespace kv::test
