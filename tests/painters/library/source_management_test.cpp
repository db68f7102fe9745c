// Check-out and check-in through the source-management plug-in that comes with the environment,
// which keeps registered entries as files of a folder.
#include "library_fixture.h"

#include "frame/messages.h"
#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace kv::test {
namespace {

using testing::Contains;
using testing::Key;

// Runs the library painter against a plug-in configured from outside: two environment variables
// give its folder and user, and the profile names the vendor. The constructor sets all three
// before a test calls open_painter, so a test that wants another vendor must write it ahead of
// that call. The tests then give commands of the Source menu and compare the mark stored in the
// library, the entries listed there and the history file in the repository folder.
class SourcePlugin : public LibraryPainter {
protected:
    SourcePlugin()
    {
        repository = join_path(folder, "repository/");
        // setenv copies the text, and the last argument 1 replaces a value that the shell may have
        // set already.
        setenv("KORVANE_SOURCE_FOLDER", repository.c_str(), 1);
        setenv("KORVANE_SOURCE_USER", "Dev1", 1);
        open_environment();
        SYS_PROFILE_SET_STRING(context.get(), "Library", "SourceVendor", "FOLder");
    }
    // The variables belong to the whole process, so left behind they would reach tests of other
    // fixtures. This body runs before the base class's destructor.
    ~SourcePlugin() override
    {
        unsetenv("KORVANE_SOURCE_FOLDER");
        unsetenv("KORVANE_SOURCE_USER");
    }
    // Asks the library, not the painter, how an entry is marked. In these tests ok stands for an
    // entry that is not under control. The record is copied to mark whatever the result is, so
    // check the result before using its fields.
    LmiResult state(const std::string& library, std::string_view entry, LmiCheckOut* mark = nullptr)
    {
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        LmiCheckOut found;
        const LmiResult result = LMI_GET_CHECKOUT_STATE(*handle, entry, found);
        if (mark)
            *mark = found;
        return result;
    }
    // Expects the entry to be selected already. Just the file name is typed, so the dialog has to
    // stand in that library's folder; the newline presses Enter. A failed ASSERT returns from this
    // helper alone and the caller goes on, so the tests check the state afterwards.
    void check_out_into(const std::string& library)
    {
        ASSERT_TRUE(choose({"Source", "Check Out..."}));
        const HWND dialog = ui.find("Check Out Library Entries");
        ASSERT_TRUE(dialog);
        SetFocus(GetDlgItem(dialog, file_dialog::name_edit));
        ui.type(std::string(path_file_name(library)) + "\n");
    }
    std::string repository;
};

TEST_F(SourcePlugin, RegistersChecksOutAndChecksInWithThePluginsUser)
{
    open_painter();
    // A missing connection need not come with a message, so the list is tested before front is
    // read. The later expectations need no such test: their text is evaluated on failure, which
    // there means that a box exists.
    ASSERT_TRUE(sheet().source_connected) << (ui.boxes().empty() ? "" : ui.boxes().front().text);
    ASSERT_TRUE(click_entry(a, "w_main.win"));
    ASSERT_TRUE(choose({"Source", "Register..."}));
    EXPECT_EQ(state(a, "w_main.srw"), LmiResult::registered);
    EXPECT_EQ(read_file(join_path(repository, "w_main.srw")), entry_text(a, "w_main.srw"));

    check_out_into(b);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    LmiCheckOut mark;
    ASSERT_EQ(state(a, "w_main.srw", &mark), LmiResult::checked_out);
    EXPECT_EQ(mark.user, "dev1") << "the plug-in names the user";
    EXPECT_THAT(entries(b), Contains(Key("w_main.win")));

    ASSERT_TRUE(double_click(b));
    ASSERT_TRUE(click_entry(b, "w_main.win"));
    ASSERT_TRUE(choose({"Source", "Check In..."}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(state(a, "w_main.srw"), LmiResult::registered) << "checked in, the entry is still under control";
    EXPECT_EQ(read_file(join_path(repository, "history.txt")),
        "register w_main.srw\ncheck-out w_main.srw\ncheck-in w_main.srw\n");
}

// Whichever way a check-out ends, the master library's entry is registered again, so that it can be checked out
// once more and nothing overwrites it meanwhile.
TEST_F(SourcePlugin, CheckInAndClearingACheckOutRegisterTheMasterEntryAgain)
{
    open_painter();
    ASSERT_TRUE(click_entry(a, "w_main.win"));
    ASSERT_TRUE(choose({"Source", "Register..."}));
    ASSERT_EQ(state(a, "w_main.srw"), LmiResult::registered);
    ASSERT_TRUE(double_click(b));
    // Check In stands here twice: the last round proves that an entry whose check-out was cleared
    // can go through a whole check-out and check-in again.
    const struct {
        std::string library; // where the command is given
        std::vector<std::string> command;
        std::vector<int> answers;
        std::string history;
    } endings[] = {
        {b, {"Source", "Check In..."}, {}, "check-in w_main.srw\n"},
        // Clear it, and delete the working copy.
        {a, {"Source", "Clear Check Out Status"}, {IDYES, IDYES}, "check-clear w_main.srw\n"},
        {b, {"Source", "Check In..."}, {}, "check-in w_main.srw\n"},
    };
    std::string history = "register w_main.srw\n";
    for (const auto& ending : endings) {
        // The list of boxes grows through the rounds, so counts are relative to the start of one:
        // the two answers of the second round take it from 0 to 2, and the third starts and ends
        // at 2.
        const std::size_t boxes = ui.boxes().size();
        ASSERT_TRUE(click_entry(a, "w_main.win"));
        check_out_into(b);
        ASSERT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
        ASSERT_EQ(state(a, "w_main.srw"), LmiResult::checked_out);
        EXPECT_EQ(sys_status_text(*context), "Ready") << "once checked out";
        ASSERT_TRUE(click_entry(ending.library, "w_main.win"));
        for (const int answer : ending.answers)
            ui.answer_box(answer);
        ASSERT_TRUE(choose(ending.command));
        ASSERT_EQ(ui.boxes().size(), boxes + ending.answers.size()) << ui.boxes().back().text;
        EXPECT_EQ(state(a, "w_main.srw"), LmiResult::registered) << ending.command.back();
        EXPECT_EQ(sys_status_text(*context), "Ready") << ending.command.back();
        EXPECT_THAT(entries(b), testing::Not(Contains(Key("w_main.srw"))));
        // After the second round this holds five lines: the registration, a check-out and
        // check-in, a check-out and check-clear.
        history += "check-out w_main.srw\n" + ending.history;
        EXPECT_EQ(read_file(join_path(repository, "history.txt")), history);
    }
}

// The plug-in's user, who checked the entry out, opens and saves the working copy without a question; the master
// copy stays protected.
TEST_F(SourcePlugin, ThePluginsUserOpensAndSavesTheWorkingCopy)
{
    // A lambda without captures can use a static but not a local, so this pointer leads it to the
    // test's own vector. It returns no window: the request is recorded and no painter opens.
    static std::vector<PlObjectRequest>* opened = nullptr;
    std::vector<PlObjectRequest> requests;
    opened = &requests;
    sys_register_painter_entry({"PW_CREATE", [](HWND, int, LPARAM, const void* request, SysPainterContext&) {
                                    opened->push_back(*static_cast<const PlObjectRequest*>(request));
                                    return HWND{};
                                }});
    open_painter();
    ASSERT_TRUE(click_entry(a, "w_main.win"));
    ASSERT_TRUE(choose({"Source", "Register..."}));
    check_out_into(b);
    ASSERT_EQ(state(b, "w_main.srw"), LmiResult::checked_out);
    ASSERT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;

    ASSERT_TRUE(double_click(b));
    ASSERT_TRUE(click_entry(b, "w_main.win"));
    ui.press(VK_RETURN);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    ASSERT_EQ(requests.size(), 1u) << "the working copy opens";
    EXPECT_EQ(requests.front().library, b);

    const auto saves = [&](const std::string& library) {
        return PL_SAVEOBJECTDLG(*context, PlObjectType::window, sheet_window, "w_main", library, true).status
            == PlSaveStatus::saved;
    };
    EXPECT_TRUE(saves(b)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_FALSE(saves(a)) << "the master copy is not overwritten";
}

TEST_F(SourcePlugin, RefusesToCheckOutAnEntryThatIsNotRegistered)
{
    open_painter();
    ASSERT_TRUE(click_entry(a, "f_twice.fun"));
    ui.answer_box(IDNO);
    check_out_into(b);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, testing::HasSubstr("must be registered before they can be checked out"));
    EXPECT_EQ(state(a, "f_twice.srf"), LmiResult::ok);
    EXPECT_THAT(entries(b), testing::IsEmpty());
}

TEST_F(SourcePlugin, SaysSoWhenTheVendorHasNoPlugin)
{
    // Replaces the constructor's vendor. The painter still opens its sheet, so the flag can be
    // read after the failed connection.
    SYS_PROFILE_SET_STRING(context.get(), "Library", "SourceVendor", "../x");
    open_painter();
    EXPECT_FALSE(sheet().source_connected);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Unable to locate source management DLL."));
}

} // namespace
} // namespace kv::test
