/*
 * Drives the file, font and colour dialogs with simulated mouse and keyboard input and checks what
 * they write back into the caller's request. The fixture fills a scratch folder, starts a dialog
 * inside the UI driver and keeps its window, so a test can act while the modal call is still
 * running. The call's answer is stored only once that call returns, so it means nothing before the
 * dialog has ended. Two hook structs take over OK, their own buttons and the end of the dialog.
 */
#include "platform/commdlg/common_dialogs.h"

#include <gtest/gtest.h>

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

namespace kv {
namespace {

using test::scratch_path;
using test::with_alt;

class CommonDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"files/a.txt", "files/b c.txt", "files/d.bmp", "files/sub/e.txt"})
            test::write_file(scratch_path(name), "");
        file.lpstrInitialDir = scratch_path("files");
    }

    // A file dialog without OFN_NOCHANGEDIR moves the process's current folder. The name field
    // test expects to find it at the scratch root, so each test puts it back.
    void TearDown() override { set_current_folder(scratch_path("")); }

    // The lambda holds the request by reference, so the request must outlive the dialog. The
    // active window is read right after the start, while the modal call is still waiting for
    // input.
    template <typename Request>
    void open(bool (*show)(Request&), Request& request)
    {
        ui.start([this, show, &request] { chosen = show(request); });
        dialog = GetActiveWindow();
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    // Puts a bar after each name, the last one too, so two files give "a.txt|b c.txt|" and an
    // empty list gives an empty string.
    std::string listed(int id) const
    {
        std::string names;
        for (int index = 0; index < SendMessage(item(id), LB_GETCOUNT); ++index)
            names += list_text(item(id), index) + '|';
        return names;
    }

    static POINT line_of(HWND list, int index)
    {
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&line));
        return line.center();
    }

    // The first type is in force when a test sets no index, which is why d.bmp is missing from the
    // first listing.
    OPENFILENAME file{.lpstrFilter = {{"Text (*.txt)", "*.txt"}, {"Pictures", "*.bmp;*.rle"}}, .lpstrDefExt = "TXT"};
    bool chosen = false;
    HWND dialog;
    // Declared last and so destroyed first, while the request and the result that a running dialog
    // may still write to exist.
    test::UiDriver ui;
};

TEST_F(CommonDialogs, AFileIsOpenedByTheMouse)
{
    open(GetOpenFileName, file);
    EXPECT_EQ(listed(file_dialog::file_list), "a.txt|b c.txt|");
    ui.screenshot("dialog_open", dialog);
    ui.double_click(item(file_dialog::folder_list), line_of(item(file_dialog::folder_list), 1));
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), scratch_path("files/sub"));
    ui.double_click(item(file_dialog::file_list), line_of(item(file_dialog::file_list), 0));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(file.lpstrFile, scratch_path("files/sub/e.txt"));
    EXPECT_EQ(file.lpstrFileTitle, "e.txt");
}

TEST_F(CommonDialogs, TheNameFieldTakesPatternsFoldersAndNames)
{
    file.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    open(GetOpenFileName, file);
    ui.type("*.BMP\n");
    EXPECT_EQ(listed(file_dialog::file_list), "d.bmp|");
    // The folder name is entered without a box. The second name is not a file in sub, and
    // OFN_FILEMUSTEXIST turns it into the single box counted below.
    ui.type("sub\nmissing\n");
    EXPECT_EQ(ui.boxes().size(), 1U);
    // Goes up from sub to files, and the bare A gains the default extension TXT. The path comes
    // back as a.txt, in the case of the file on disk.
    ui.type("..\\A\n");
    EXPECT_EQ(file.lpstrFile, scratch_path("files/a.txt"));
    EXPECT_EQ(current_folder() + '/', scratch_path(""));
}

TEST_F(CommonDialogs, SavingFollowsTheTypeAndAsksBeforeReplacing)
{
    file.lpstrFile = "d.txt";
    file.Flags = OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;
    open(GetSaveFileName, file);
    ui.press('T', with_alt);
    // Moves from the text type to the pictures type, which changes d.txt to d.bmp. Only d.bmp
    // exists, so the question about replacing shows that the name followed the type.
    ui.press(VK_DOWN);
    ui.press(VK_RETURN); // the question's default is No
    EXPECT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().size(), 1U);
    ui.press('N', with_alt);
    ui.type("new\n");
    // The extension is the first one of the chosen type, not the default TXT, and that difference
    // sets OFN_EXTENSIONDIFFERENT. The filter index counts from 1. OFN_FILEMUSTEXIST does not stop
    // a new name when saving.
    EXPECT_EQ(file.lpstrFile, scratch_path("files/new.bmp"));
    EXPECT_EQ(file.nFilterIndex, 2);
    EXPECT_TRUE(file.Flags & OFN_EXTENSIONDIFFERENT);
}

TEST_F(CommonDialogs, AHookWithItsOwnTemplateCanHoldBackOk)
{
    constexpr int comment_edit = 6506;
    const DialogTemplate form{
        "Import", file_dialog::layout("&Library Name:", {dlg::captioned("&Comments:", dlg::edit(comment_edit))}, {})};
    file.lpTemplate = &form;
    file.Flags = OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_SHOWHELP;
    // A nonzero answer to IDOK keeps the dialog from acting on it, here for as long as the comment
    // is empty. The flags include neither OFN_ENABLEHOOK nor OFN_ENABLETEMPLATE, so the two
    // pointers alone must be enough.
    file.lpfnHook = [](HWND hooked, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
        return message == WM_INITDIALOG
            || (message == WM_COMMAND && wParam == IDOK && GetDlgItemText(hooked, comment_edit).empty());
    };
    open(GetOpenFileName, file);
    const HWND files = item(file_dialog::file_list);
    ui.click(files, line_of(files, 0));
    ui.click(files, line_of(files, 1), test::with_control);
    ui.click(item(IDOK));
    EXPECT_TRUE(ui.is_running());
    ui.press('C', with_alt);
    ui.screenshot("dialog_open_hooked", dialog);
    // Fills the comment and presses Enter, so this time the hook lets OK through. The name with a
    // space must stay one entry of the result.
    ui.type("both\n");
    EXPECT_EQ(file.files, (std::vector{scratch_path("files/a.txt"), scratch_path("files/b c.txt")}));
}

// As a picture chooser works it: a field of its own takes the folder shown and the file chosen, the
// type is hidden, OK is the hook's own, and a button of the template ends the dialog with its own result.
struct PictureChooser {
    static constexpr int picture_edit = 7413;
    static constexpr int new_button = 6503;
    // Static because the hook is a plain function with no object of its own. Nothing clears the
    // list, so its front is the first message of the first dialog run with this hook.
    static inline std::vector<unsigned> heard;
    static inline std::string folder_at_start;

    // Only the name is put in lower case; the folder keeps its spelling. Flag.BMP in files
    // therefore ends as "\flag.bmp" after the unchanged folder.
    static std::string folder_and_name(HWND dialog, const std::string& name)
    {
        std::string folder = GetDlgItemText(dialog, file_dialog::folder_text);
        if (!folder.ends_with('/') && !folder.ends_with('\\'))
            folder += '\\';
        return folder + AnsiLower(name);
    }

    static LRESULT hook(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        heard.push_back(message);
        if (message == WM_INITDIALOG) {
            show_dialog_item(dialog, file_dialog::type_combo, false);
            show_dialog_item(dialog, file_dialog::type_label, false);
            folder_at_start = GetDlgItemText(dialog, file_dialog::folder_text);
            // A file chosen by program is announced as the user's choice would be.
            SendDlgItemMessage(dialog, file_dialog::file_list, LB_SETCURSEL, 1);
            // LB_SETCURSEL sends no notification, so the hook makes one itself. It is posted, not
            // sent, and so is handled after the initialization is over.
            PostMessage(dialog, WM_COMMAND, file_dialog::file_list,
                MAKELONG(GetDlgItem(dialog, file_dialog::file_list).value, LBN_SELCHANGE));
            return 1;
        }
        if (message != WM_COMMAND)
            return 0;
        const HWND files = GetDlgItem(dialog, file_dialog::file_list);
        if (wParam == file_dialog::file_list && HIWORD(lParam) == LBN_SELCHANGE) {
            const auto index = static_cast<int>(SendMessage(files, LB_GETCURSEL));
            SetDlgItemText(dialog, picture_edit, folder_and_name(dialog, list_text(files, index)));
            return 0; // the dialog also shows the name
        }
        if (wParam == new_button) {
            EndDialog(dialog, 2);
            return 1;
        }
        // A pattern is the dialog's to list by; anything else is the picture of our own field.
        if (wParam == IDOK && GetDlgItemText(dialog, file_dialog::name_edit).find('*') == std::string::npos) {
            // With its own field empty the hook still answers 1, so the dialog stays open and its
            // own handling of OK does not run.
            if (!GetDlgItemText(dialog, picture_edit).empty())
                EndDialog(dialog, 1);
            return 1;
        }
        return 0;
    }
};

TEST_F(CommonDialogs, AHookRunsItsOwnFieldsHidesControlsAndEndsTheDialogItself)
{
    using namespace file_dialog;
    // Mixed case shows that the pattern *.bmp matches without regard to case, and that the hook's
    // own field gets the lower-case name.
    test::write_file(scratch_path("files/Flag.BMP"), "");
    const DialogTemplate form{"Select Picture",
        layout("&Picture Files:", {dlg::captioned("Picture &Name:", dlg::edit(PictureChooser::picture_edit))},
            {dlg::button(PictureChooser::new_button, "N&ew")})};
    file.lpTemplate = &form;
    file.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    file.lpstrFilter = {{"All Files (*.*)", "*.*"}};
    file.lpfnHook = PictureChooser::hook;
    open(GetOpenFileName, file);
    // Lets the notification posted by the hook arrive before the fields are read.
    ui.settle();

    EXPECT_EQ(PictureChooser::heard.front(), WM_INITDIALOG);
    EXPECT_EQ(PictureChooser::folder_at_start + '/', scratch_path("files/"));
    EXPECT_EQ(current_folder() + '/', scratch_path("files/"));
    EXPECT_FALSE(IsWindowVisible(item(type_combo)));
    EXPECT_FALSE(IsWindowVisible(item(type_label)));
    EXPECT_TRUE(IsWindowVisible(item(folder_list)));
    // The posted notification reached the hook and the dialog both.
    EXPECT_EQ(GetDlgItemText(dialog, name_edit), "b c.txt");
    EXPECT_EQ(GetDlgItemText(dialog, PictureChooser::picture_edit), scratch_path("files") + "\\b c.txt");
    ui.screenshot("dialog_open_picture_hook", dialog);

    // A pattern refilters the list; then OK is swallowed and the hook ends the dialog.
    ui.press('P', with_alt);
    ui.type("*.bmp\n");
    EXPECT_EQ(listed(file_list), "d.bmp|Flag.BMP|");
    EXPECT_TRUE(ui.is_running());
    ui.click(item(file_list), line_of(item(file_list), 1));
    EXPECT_EQ(GetDlgItemText(dialog, PictureChooser::picture_edit), scratch_path("files") + "\\flag.bmp");
    ui.click(item(IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_TRUE(chosen);
}

TEST_F(CommonDialogs, AButtonOfTheTemplateEndsTheDialogThroughTheHook)
{
    const DialogTemplate form{"Libraries", file_dialog::layout("&Libraries:", {}, {dlg::button(6503, "&New")})};
    file.lpTemplate = &form;
    file.lpfnHook = PictureChooser::hook;
    open(GetOpenFileName, file);
    ui.click(item(PictureChooser::new_button));
    EXPECT_FALSE(ui.is_running());
    EXPECT_FALSE(chosen);
    // The hook ended the dialog with 2, which counts as not chosen, so the file selected at the
    // start must not reach the request.
    EXPECT_TRUE(file.lpstrFile.empty());
    EXPECT_TRUE(file.files.empty());
}

// As the object dialogs work it: the hook keeps its own end code (0 chosen, 1 cancelled, 2 new) in
// the record that lCustData names, ends the dialog itself, and reads it back afterwards.
struct ObjectChooser {
    static constexpr int new_button = 6503;
    struct Outcome {
        // Differs from the codes 0, 1 and 2, so a hook that never ended the dialog shows up.
        int status = -1;
    };

    static LRESULT hook(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            // At WM_INITDIALOG lParam is the request itself. Later messages do not carry it, so
            // the record's address is kept as a window property.
            SetProp(dialog, "outcome", from_lparam<OPENFILENAME>(lParam)->lCustData);
            return 1;
        }
        auto* outcome = from_lparam<Outcome>(GetProp(dialog, "outcome"));
        if (message != WM_COMMAND || !outcome)
            return 0;
        const int status = wParam == IDOK ? 0 : wParam == IDCANCEL ? 1 : wParam == new_button ? 2 : -1;
        if (status < 0)
            return 0;
        outcome->status = status;
        // Chosen (0) ends with IDOK, cancelled (1) with 2 and new (2) with 3, so only the first
        // makes the call return true.
        EndDialog(dialog, status == 0 ? IDOK : status + 1);
        return 1;
    }
};

TEST_F(CommonDialogs, AHookEndsTheDialogWithItsOwnCodeAndKeepsItInItsRecord)
{
    const DialogTemplate form{
        "Open Window", file_dialog::layout("&Windows:", {}, {dlg::button(ObjectChooser::new_button, "&New")})};
    const struct {
        int button;
        int status;
        bool chosen;
    } cases[] = {{IDOK, 0, true}, {IDCANCEL, 1, false}, {ObjectChooser::new_button, 2, false}};
    for (const auto& [button, status, was_chosen] : cases) {
        SCOPED_TRACE(button);
        // A fresh record for each round, so a status left by the round before cannot pass the
        // check.
        ObjectChooser::Outcome outcome;
        file.lpTemplate = &form;
        file.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
        file.lpfnHook = ObjectChooser::hook;
        file.lCustData = to_lparam(&outcome);
        open(GetOpenFileName, file);
        ui.click(item(button));
        EXPECT_FALSE(ui.is_running());
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(chosen, was_chosen);
    }
}

TEST_F(CommonDialogs, AFontIsChosen)
{
    LOGFONT font{.lfHeight = -16, .lfWeight = FW_BOLD, .lfFaceName = "Arial"};
    CHOOSEFONT request{.lpLogFont = &font, .Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, .rgbColors = RGB(1, 2, 200)};
    open(ChooseFont, request);
    // At 96 dots per inch a height of 16 pixels is 16 * 72 / 96 = 12 points.
    EXPECT_EQ(GetDlgItemText(dialog, font_dialog::size_combo), "12");
    const HWND styles = combo_list(item(font_dialog::style_combo));
    ui.click(styles, line_of(styles, 2));
    ui.press('U', with_alt);
    ui.press('S', with_alt);
    // Not a number, so Enter opens a box and leaves the dialog running.
    ui.type("big\n");
    EXPECT_EQ(ui.boxes().size(), 1U);
    ui.type("18");
    ui.screenshot("dialog_font", dialog);
    ui.press(VK_RETURN);
    EXPECT_TRUE(font.lfItalic && font.lfUnderline && font.lfWeight == FW_NORMAL);
    // 18 points are 18 * 96 / 72 = 24 pixels, negative as a character height, while iPointSize
    // counts tenths of a point.
    EXPECT_EQ(font.lfHeight, -24);
    EXPECT_EQ(request.iPointSize, 180);
    EXPECT_EQ(request.rgbColors, RGB(1, 2, 200));
}

TEST_F(CommonDialogs, AColourIsPickedMixedAndKept)
{
    CustomColors customs{};
    CHOOSECOLOR request{.rgbResult = RGB(192, 192, 192), .lpCustColors = &customs, .Flags = CC_RGBINIT};
    open(ChooseColor, request);
    ui.press(VK_RIGHT); // from silver to red
    ui.press('G', with_alt);
    // Above the range, so it is cut to 255. Red with full green gives the yellow expected in the
    // first custom colour, which reaches the caller's array before OK.
    ui.type("300");
    ui.press('A', with_alt);
    EXPECT_EQ(customs[0], RGB(255, 255, 0));
    const POINT spot{100, 40};
    // Read before the click, so nothing that the click draws there can alter the expected colour.
    const COLORREF seen = ui.pixel(item(color_dialog::spectrum), spot);
    ui.click(item(color_dialog::spectrum), spot);
    ui.screenshot("dialog_color", dialog);
    ui.click(item(IDOK));
    EXPECT_EQ(request.rgbResult, seen);
}

} // namespace
} // namespace kv
