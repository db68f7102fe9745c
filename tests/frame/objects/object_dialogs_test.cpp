// The object dialogs as a painter's user works them: choosing, saving over, deleting and inheriting
// objects of real libraries, with their comments and check-out marks.
#include "frame/application/application.h"
#include "frame/objects/dialog_fixture.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/sandbox.h"

#include <functional>

namespace kv::test {
namespace {

using namespace pl_control;
using Names = std::vector<std::string>;

// Runs the object dialogs against small libraries in a scratch folder, driven by keys and clicks.
// A test starts the blocking call through ui.start, and wait_for binds dialog to the window of the
// given title, which item, text and lines then read. The result lands in a variable captured by
// reference, which must outlive the call. Message boxes collect in ui.boxes over the whole test,
// and an answer is queued with answer_box before the key or click that raises the question. Calls
// that open no dialog are made directly.
class ObjectDialogs : public DialogFixture {
protected:
    // The two libraries share no object name, so a name found tells which library it came from.
    // Many expectations below spell out these entries, so an entry added here changes the lists
    // they compare.
    ObjectDialogs()
    {
        // An object is a source entry, mostly with a compiled one beside it, and the comment sits
        // on the source entry. The windows are given out of alphabetical order so that the sorting
        // of the list shows.
        one = make_library("libs/one.kvl",
            {{"w_main.win", ""}, {"w_main.srw", "The main window"}, {"w_emp.win", ""}, {"w_emp.srw", ""},
                {"m_main.men", ""}, {"m_main.srm", ""}, {"d_emp.srd", "Employees"}, {"d_emp.gfo", ""}});
        two = make_library("libs/two.kvl", {{"w_other.win", ""}, {"w_other.srw", ""}, {"d_emp2.srd", ""}});
        set_search_path({one, two});
        SYS_PROFILE_SET_STRING(&context, "application", "DefLib", one);
        // Written "Me" while the check-outs below are made by "me": the dialogs must take both for
        // the same user.
        SYS_PROFILE_SET_STRING(&context, "Library", "UserID", "Me");
    }

    // Reads from whatever window dialog is bound to now, so after a second dialog has opened it no
    // longer sees the first.
    std::string text(int id) const { return GetDlgItemText(dialog, id); }

    // Seen at the smaller screen too.
    void expect_fits_small_screen() const
    {
        // The window rectangle includes caption and borders, so it is the whole frame that has to
        // fit.
        const RECT frame = GetWindowRect(dialog);
        EXPECT_LE(frame.right - frame.left, 800);
        EXPECT_LE(frame.bottom - frame.top, 600);
    }

    std::string one;
    std::string two;
};

TEST_F(ObjectDialogs, OpenListsTheObjectsOfTheLibraryWithTheirComments)
{
    PlObjectSelection chosen;
    ui.start([&] { chosen = PL_OPENOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Select Window"));
    // Each window is listed once and without extension, although the library has a .win and a .srw
    // entry for it.
    EXPECT_EQ(lines(object_list), (Names{"w_emp", "w_main"}));
    EXPECT_EQ(text(name_edit), "w_emp");
    EXPECT_EQ(text(file_dialog::name_edit), "one.kvl");
    EXPECT_TRUE(IsWindowVisible(item(inherit_button)));

    // Lines count from 0, so this is w_main; the first line, w_emp, was selected when the dialog
    // opened.
    ui.click(item(object_list), line_of(object_list, 1));
    EXPECT_EQ(text(name_edit), "w_main");
    EXPECT_EQ(text(comments), "The main window");
    // The comment box is read-only when opening: the typed x must leave the text as it was.
    ui.click(item(comments));
    ui.type("x");
    EXPECT_EQ(text(comments), "The main window");
    ui.screenshot("object_open", dialog);
    expect_fits_small_screen();
    ui.click(item(object_list), line_of(object_list, 0));
    // w_emp has no comment, so the box must be emptied and not go on showing that of w_main.
    EXPECT_EQ(text(comments), "");

    // Another library of the folder lists its objects at once.
    const int second = static_cast<int>(
        SendMessage(item(file_dialog::file_list), LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam("two.kvl")));
    // The line was looked up by its exact text, since the position of a file depends on what else
    // the folder holds.
    ui.click(item(file_dialog::file_list), line_of(file_dialog::file_list, second));
    EXPECT_EQ(lines(object_list), (Names{"w_other"}));

    ui.double_click(item(object_list), line_of(object_list, 0));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlSelectionStatus::chosen);
    EXPECT_EQ(chosen.name, "w_other");
    EXPECT_EQ(chosen.library, two);
    // The library chosen from is stored as the default, so the dialog changes the profile as well
    // as returning a result.
    EXPECT_EQ(sys_profile_string(&context, "application", "DefLib"), two);
}

TEST_F(ObjectDialogs, ACommentOfTheFullLengthIsShownWhole)
{
    // The comment has exactly pl_comment_limit characters, and the last one differs from the rest,
    // so that a text cut short at the end is easy to tell in a failure.
    std::string comment(pl_comment_limit - 1, 'c');
    comment += 'z';
    const std::string three = make_library("libs/three.kvl", {{"w_long.win", ""}, {"w_long.srw", comment}});
    // The new library is not in the search path. Open still lists it, because it works on the
    // files of a folder and begins with the default library.
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", three);
    ui.start([&] { PL_OPENOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Select Window"));
    EXPECT_EQ(text(name_edit), "w_long");
    EXPECT_EQ(text(comments), comment);
    ui.press(VK_ESCAPE);
}

TEST_F(ObjectDialogs, AFolderWithoutLibrariesListsNoObjects)
{
    ui.start([&] { PL_OPENOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Select Window"));
    ui.double_click(item(file_dialog::folder_list), line_of(file_dialog::folder_list, 0)); // ".."
    // The folder is shown without a closing slash while scratch_path gives one for an empty name,
    // hence the slash added here.
    EXPECT_EQ(text(file_dialog::folder_text) + "/", scratch_path(""));
    // With no library to select, the name box falls back to the pattern, and the objects and the
    // comment of the library left behind must go.
    EXPECT_EQ(text(file_dialog::name_edit), "*.kvl");
    EXPECT_TRUE(lines(object_list).empty());
    EXPECT_EQ(text(comments), "");
    ui.press(VK_ESCAPE);
}

// A pattern typed with a folder takes the dialog there, and the objects listed are those of a library there.
TEST_F(ObjectDialogs, APatternWithAFolderListsTheObjectsOfALibraryThere)
{
    make_library("other/three.kvl", {{"w_third.win", ""}, {"w_third.srw", "Third"}});
    // The results do not matter here, so the calls are kept as plain functions and both dialogs go
    // through the same steps.
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"Select Window", [&] { PL_OPENOBJECTDLG(context, PlObjectType::window, {}); }},
        {"Delete Window", [&] { PL_DELETEOBJECTDLG(context, PlObjectType::window, {}); }},
    };
    for (const auto& [title, run] : dialogs) {
        ui.start(run);
        ASSERT_TRUE(wait_for(title));
        SetFocus(item(file_dialog::name_edit));
        // The text is set directly instead of typed; the focus set before it makes Return act on
        // the name box, which applies the pattern instead of choosing an object.
        SetDlgItemText(dialog, file_dialog::name_edit, scratch_path("other") + "/*.kvl");
        ui.press(VK_RETURN);
        EXPECT_EQ(text(file_dialog::folder_text) + "/", scratch_path("other/")) << title;
        EXPECT_EQ(text(file_dialog::name_edit), "three.kvl") << title;
        EXPECT_EQ(lines(object_list), (Names{"w_third"})) << title;
        EXPECT_EQ(text(comments), "Third") << title;
        // The dialog has to end before the next turn of the loop starts another one.
        ui.press(VK_ESCAPE);
        EXPECT_FALSE(ui.is_running()) << title;
    }
}

TEST_F(ObjectDialogs, OpenRefusesAnInvalidNameAndAsksAboutAnotherUsersCheckOut)
{
    // The arguments are the entry, the library that holds it, the library that gets the working
    // copy, and the user. The question below therefore concerns the copy in one.
    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("w_main.srw", one, two, "dev1"), LmiResult::ok);
    PlObjectSelection chosen;
    ui.start([&] { chosen = PL_OPENOBJECTDLG(context, PlObjectType::menu, {}); });
    ASSERT_TRUE(wait_for("Select Menu"));
    EXPECT_EQ(lines(object_list), (Names{"m_main"}));
    // The shortcut of the name box follows the kind of object: M for a menu, W for a window, G for
    // a gridform. It also selects the text, so what is typed next replaces the proposed m_main.
    ui.press('M', with_alt);
    // The line break at the end of typed text acts as Return and so confirms the dialog.
    ui.type("1abc\n");
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].text, "'1abc' is an invalid name.");
    EXPECT_EQ(ui.boxes()[0].caption, "Select Menu");
    ASSERT_TRUE(ui.is_running());
    ui.press(VK_ESCAPE);
    EXPECT_EQ(chosen.status, PlSelectionStatus::cancelled);

    ui.start([&] { chosen = PL_OPENOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Select Window"));
    ui.press('W', with_alt);
    // Queued first, because the question comes up while the text below is still being typed.
    ui.answer_box(IDNO);
    ui.type("w_main\n");
    // The box about '1abc' from the first dialog still counts, so this question is the second, at
    // index 1.
    ASSERT_EQ(ui.boxes().size(), 2U);
    EXPECT_EQ(ui.boxes()[1].text, "'w_main' is checked out by user 'dev1' and cannot be overwritten. Open it anyway?");
    ASSERT_TRUE(ui.is_running());
    ui.answer_box(IDYES);
    // Answering No left w_main in the name box, so Return alone asks again, and this time the
    // answer is Yes.
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen.status, PlSelectionStatus::chosen);
    EXPECT_EQ(chosen.name, "w_main");
}

TEST_F(ObjectDialogs, InheritFromSelectHidesItAndGivesTheAncestor)
{
    PlObjectSelection chosen;
    ui.start([&] { chosen = PL_OPENOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Select Window"));
    // The handle is kept because wait_for binds dialog to the Inherit window, after which the
    // Select window could not be reached through it.
    const HWND select = dialog;
    ui.click(item(inherit_button));
    ASSERT_TRUE(wait_for("Inherit From Window"));
    EXPECT_FALSE(IsWindowVisible(select));
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(select));
    // Cancelling the inner dialog shows Select again without a wait_for, so dialog is bound back
    // by hand before its button is clicked.
    dialog = select;

    ui.click(item(inherit_button));
    ASSERT_TRUE(wait_for("Inherit From Window"));
    ui.press(VK_RETURN);
    // One Return ends both dialogs: the ancestor chosen in the inner one becomes the result of the
    // Select call, told apart from a plain choice by its status.
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlSelectionStatus::ancestor);
    EXPECT_EQ(chosen.name, "w_emp");
    EXPECT_EQ(chosen.library, one);
}

TEST_F(ObjectDialogs, OnlyMenusUserObjectsFormsAndWindowsOfferInherit)
{
    // The button depends on the type alone. Library one has no user object, for instance, and the
    // button is still offered for that type.
    const std::pair<PlObjectType, bool> cases[] = {{PlObjectType::menu, true}, {PlObjectType::user_object, true},
        {PlObjectType::form, true}, {PlObjectType::window, true}, {PlObjectType::structure, false},
        {PlObjectType::function, false}};
    for (const auto& [type, offered] : cases) {
        ui.start([&] { PL_OPENOBJECTDLG(context, type, {}); });
        // The title differs by type, so the test waits for whatever title the active window has,
        // which binds dialog without a table of titles.
        ASSERT_TRUE(wait_for(GetWindowText(GetActiveWindow())));
        EXPECT_EQ(IsWindowVisible(item(inherit_button)), offered) << text(kind_label);
        ui.press(VK_ESCAPE);
    }
}

TEST_F(ObjectDialogs, SaveAsksBeforeReplacingAndKeepsTheNameSelected)
{
    PlSaveSelection saved;
    // No library is given, so the dialog starts in the default one. The last argument is false to
    // show the dialog; true saves without it, as later tests do.
    ui.start([&] { saved = PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_main", std::nullopt, false); });
    ASSERT_TRUE(wait_for("Save Window"));
    // For a window the choice is limited to the search path, listed by full path. Applications and
    // gridforms get a file list instead.
    EXPECT_EQ(lines(library_list), (Names{one, two}));
    EXPECT_EQ(text(library_edit), one);
    EXPECT_EQ(lines(object_list), (Names{"w_emp", "w_main"}));
    ui.screenshot("object_save", dialog);
    expect_fits_small_screen();

    ui.press(VK_RETURN); // the question's default is No
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].text, "Replace existing w_main?");
    ASSERT_TRUE(ui.is_running());
    // After No the focus is back on the name, ready for another one to be typed.
    EXPECT_EQ(GetFocus(), item(name_edit));

    // Alt+C selects the old comment as well, so the typing replaces "The main window" and does not
    // add to it.
    ui.press('C', with_alt);
    ui.type("New comments");
    ui.answer_box(IDYES);
    ui.click(item(IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(saved.status, PlSaveStatus::saved);
    EXPECT_EQ(saved.name, "w_main");
    EXPECT_EQ(saved.library, one);
    EXPECT_EQ(saved.comments, "New comments");
}

// The dialog starts on the object being saved with that object's comment, so that OK, which stores what the box
// shows, keeps it; in either kind of dialog.
TEST_F(ObjectDialogs, SaveStartsWithTheCommentOfTheObjectItSaves)
{
    // The first two cases cover the dialog with the search path and the one with the file list.
    // The third is a new name, which has no comment to start with.
    const struct {
        PlObjectType type;
        std::string_view name;
        std::string_view title;
        std::string_view comment;
    } saves[] = {
        {PlObjectType::window, "w_main", "Save Window", "The main window"},
        {PlObjectType::gridform, "d_emp", "Save Gridform", "Employees"},
        {PlObjectType::window, "w_new", "Save Window", ""},
    };
    for (const auto& save : saves) {
        PlSaveSelection saved;
        ui.start([&] { saved = PL_SAVEOBJECTDLG(context, save.type, {}, save.name, one, false); });
        ASSERT_TRUE(wait_for(save.title));
        EXPECT_EQ(text(comments), save.comment) << save.name;
        // A comment stands here for "the object exists". A case with an existing object but no
        // comment would need its own test, as the unanswered question would default to No and
        // leave the dialog open.
        if (!save.comment.empty())
            ui.answer_box(IDYES); // replace it
        ui.click(item(IDOK));
        ASSERT_FALSE(ui.is_running()) << save.name;
        EXPECT_EQ(saved.comments, save.comment) << save.name;
    }
}

// Choosing a library lists its objects and keeps the name that was typed; the comment shown is that of the entry
// the name box names (none for a new name, its own for an existing one) and a typed comment stays. Only an empty
// name box, or one holding an earlier proposal, takes the library's first entry.
TEST_F(ObjectDialogs, SaveKeepsATypedNameWhenALibraryIsChosen)
{
    make_library("libs/apps.kvl", {{"orders.apl", ""}, {"orders.sra", "Order entry"}});
    // In each case first is the entry that first_library proposes, and first_comment is the
    // comment of that entry.
    const struct {
        PlObjectType type;
        std::string_view title;
        std::string_view first_library;
        std::string first;
        std::string first_comment;
    } saves[] = {
        {PlObjectType::application, "Save Application", "apps.kvl", "orders", "Order entry"},
        {PlObjectType::gridform, "Save Gridform", "one.kvl", "d_emp", "Employees"},
    };
    // The assertion leaves only this lambda, not the test: a missing file is reported, and the
    // steps after the call still run.
    const auto choose_file = [&](std::string_view file) {
        const int line = static_cast<int>(SendMessage(
            item(file_dialog::file_list), LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(std::string(file).c_str())));
        ASSERT_GE(line, 0) << file;
        ui.click(item(file_dialog::file_list), line_of(file_dialog::file_list, line));
    };
    // Home and Shift+End select the whole name whatever its length, so the typing replaces it
    // instead of being inserted where the click fell.
    const auto retype_name = [&](std::string_view name) {
        ui.click(item(name_edit));
        ui.press(VK_HOME);
        ui.press(VK_END, with_shift);
        ui.type(name);
    };
    for (const auto& save : saves) {
        PlSaveSelection saved;
        // The dialog starts in two, so that choosing first_library is a real change of library.
        ui.start([&] { saved = PL_SAVEOBJECTDLG(context, save.type, {}, std::nullopt, two, false); });
        ASSERT_TRUE(wait_for(save.title));
        choose_file(save.first_library);
        EXPECT_EQ(text(name_edit), save.first) << save.title;
        EXPECT_EQ(text(comments), save.first_comment) << save.title;
        retype_name("x_new");
        // The comment had been looked up for the earlier name, so it goes as soon as the name is
        // no longer that entry's.
        EXPECT_EQ(text(comments), "") << save.title;

        choose_file("two.kvl");
        EXPECT_EQ(text(name_edit), "x_new") << save.title;
        choose_file(save.first_library);
        EXPECT_EQ(text(name_edit), "x_new") << save.title;
        EXPECT_EQ(text(comments), "") << save.title;
        // Typing the name of an existing entry by hand brings its comment back, just as selecting
        // it would.
        retype_name(save.first);
        EXPECT_EQ(text(comments), save.first_comment) << save.title;
        retype_name("x_new");
        EXPECT_EQ(text(comments), "") << save.title;

        ui.press('C', with_alt);
        ui.type("Mine");
        // Changing library twice looks the name up twice; neither lookup may overwrite a comment
        // that the user typed.
        choose_file("two.kvl");
        choose_file(save.first_library);
        EXPECT_EQ(text(comments), "Mine") << save.title;
        ui.screenshot("object_save_typed_name", dialog);
        // No answer is queued: x_new is in none of these libraries, so OK must close the dialog
        // without a question.
        ui.click(item(IDOK));
        ASSERT_FALSE(ui.is_running()) << save.title;
        EXPECT_EQ(saved.name, "x_new") << save.title;
        EXPECT_EQ(saved.comments, "Mine") << save.title;
        EXPECT_EQ(saved.library, scratch_path("libs/" + std::string(save.first_library))) << save.title;
    }

    // The dialog of the search path keeps the name as it is; a comment looked up goes with the name it was for.
    PlSaveSelection saved;
    ui.start([&] { saved = PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, std::nullopt, one, false); });
    ASSERT_TRUE(wait_for("Save Window"));
    ui.click(item(object_list), line_of(object_list, 1));
    EXPECT_EQ(text(comments), "The main window");
    // Even when the comment came from a click in the object list, it counts as looked up and
    // leaves with the name w_main.
    retype_name("w_new");
    EXPECT_EQ(text(comments), "");
    ui.click(item(library_list), line_of(library_list, 1));
    EXPECT_EQ(text(name_edit), "w_new");
    ui.click(item(IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(saved.name, "w_new");
    EXPECT_EQ(saved.comments, "");
    EXPECT_EQ(saved.library, two);
}

// A name is one type of the application, so it is refused where a keyword, a standard type or a system class has
// it, or an object of another kind in the library or in the search path; the dialog stays with the name selected.
TEST_F(ObjectDialogs, SaveRefusesANameThatIsAlreadyTaken)
{
    // Lies outside the search path, and s_rate is a structure in it. The same library thus serves
    // a refusal by its own contents and a save that ignores the names in one and two.
    const std::string elsewhere = make_library("elsewhere.kvl", {{"s_rate.srs", ""}, {"s_rate.str", ""}});
    // A name held by an object is refused with the kind and library of that object; a built-in
    // name gets the short text only. Case is ignored when comparing, but the message repeats what
    // was typed: W_EMP meets w_emp and is shown as W_EMP. The whole name has to match, so w_window
    // passes although window does not. The application case names a library that this test never
    // makes, which shows that built-in names are refused without any entry to clash with.
    const struct {
        PlObjectType type;
        std::string_view title;
        std::string library;
        std::string name;
        std::string refusal; // empty: saved
    } saves[] = {
        {PlObjectType::window, "Save Window", one, "m_main",
            "'m_main' is an invalid name. The Menu m_main in " + one + " has it."},
        {PlObjectType::menu, "Save Menu", one, "W_EMP",
            "'W_EMP' is an invalid name. The Window W_EMP in " + one + " has it."},
        {PlObjectType::user_object, "Save User Object", one, "d_emp2",
            "'d_emp2' is an invalid name. The Gridform d_emp2 in " + two + " has it."},
        {PlObjectType::user_object, "Save User Object", one, "commandbutton", "'commandbutton' is an invalid name."},
        {PlObjectType::structure, "Save Structure", one, "Window", "'Window' is an invalid name."},
        {PlObjectType::function, "Save Function", one, "if", "'if' is an invalid name."},
        {PlObjectType::application, "Save Application", scratch_path("libs/wl.kvl"), "window",
            "'window' is an invalid name."},
        {PlObjectType::gridform, "Save Gridform", elsewhere, "s_rate",
            "'s_rate' is an invalid name. The Structure s_rate in " + elsewhere + " has it."},
        // Outside the search path only the library itself counts.
        {PlObjectType::gridform, "Save Gridform", elsewhere, "m_main", ""},
        {PlObjectType::window, "Save Window", one, "w_window", ""},
    };
    for (const auto& save : saves) {
        // Boxes add up over all the cases, so each one compares with the count at its start. Only
        // a refusal may add to it, and then exactly one.
        const std::size_t shown = ui.boxes().size();
        PlSaveSelection saved;
        ui.start([&] { saved = PL_SAVEOBJECTDLG(context, save.type, {}, std::nullopt, save.library, false); });
        ASSERT_TRUE(wait_for(save.title)) << save.name;
        ui.click(item(name_edit));
        ui.type(save.name);
        ui.press(VK_RETURN);
        if (save.refusal.empty()) {
            ASSERT_FALSE(ui.is_running()) << save.name;
            EXPECT_EQ(saved.status, PlSaveStatus::saved) << save.name;
            EXPECT_EQ(ui.boxes().size(), shown) << save.name;
            // The dialog has closed by saving, so the Escape below, meant for one that is still
            // open, is skipped.
            continue;
        }
        ASSERT_TRUE(ui.is_running()) << save.name;
        ASSERT_EQ(ui.boxes().size(), shown + 1) << save.name;
        EXPECT_EQ(ui.boxes().back().text, save.refusal);
        EXPECT_EQ(GetFocus(), item(name_edit)) << save.name;
        ui.press(VK_ESCAPE);
        ASSERT_FALSE(ui.is_running()) << save.name;
        EXPECT_EQ(saved.status, PlSaveStatus::cancelled) << save.name;
    }
}

TEST_F(ObjectDialogs, SaveRefusesWhatACheckOutProtects)
{
    struct Case {
        std::string user;
        std::string refusal;
    };
    // The text depends on who holds the entry. The user's own check-out also protects the master
    // copy, and "me" counts as the profile's "Me".
    const Case cases[] = {
        {"dev1", "'w_main' is an invalid name. 'w_main' is checked out by user 'dev1'."},
        {"me", "'w_main' is an invalid name. 'w_main' is checked out by user 'me', but cannot be overwritten."},
    };
    for (const Case& check_out : cases) {
        ASSERT_EQ(LMI_CHECK_OUT_ENTRY("w_main.srw", one, two, check_out.user), LmiResult::ok);
        const std::size_t shown = ui.boxes().size();
        // With true as the last argument there is no dialog: the call returns at once and a
        // refusal shows only as a box and the status cancelled. That is why it can be made without
        // ui.start.
        const PlSaveSelection saved = PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_main", one, true);
        EXPECT_EQ(saved.status, PlSaveStatus::cancelled);
        ASSERT_EQ(ui.boxes().size(), shown + 1);
        EXPECT_EQ(ui.boxes().back().text, check_out.refusal);
        std::string other;
        // The next case marks the same entry for another user, so the mark is taken off first.
        ASSERT_EQ(LMI_CLEAR_CHECKOUT("w_main.srw", one, other), LmiResult::ok);
    }
    // Where the working copy is, its own user may save it.
    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("w_other.srw", two, one, "me"), LmiResult::ok);
    EXPECT_EQ(PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_other", one, true).status, PlSaveStatus::saved);
    // The same object in two, the library it was checked out from, stays refused even to the user
    // who holds it.
    EXPECT_EQ(
        PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_other", two, true).status, PlSaveStatus::cancelled);
}

TEST_F(ObjectDialogs, AnEntryCheckedOutIsProtectedInTheMasterLibrary)
{
    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("m_main.srm", one, two, "dev1"), LmiResult::ok);
    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("d_emp.srd", one, two, "me"), LmiResult::ok);
    struct Case {
        std::string library;
        std::string name;
        PlObjectType type;
        bool protected_;
        std::string user;
    };
    // Another user's check-out protects the object in both libraries: m_main is protected in one
    // and in two. The user's own protects only the master, so d_emp is protected in one but free
    // in two, where the user is still reported. An entry without a mark and a library that does
    // not exist both give false and an empty user.
    const Case cases[] = {
        {one, "m_main", PlObjectType::menu, true, "dev1"},
        {two, "m_main", PlObjectType::menu, true, "dev1"},
        {one, "d_emp", PlObjectType::report, true, "me"},
        {two, "d_emp", PlObjectType::report, false, "me"},
        {one, "w_main", PlObjectType::window, false, ""},
        {scratch_path("none.kvl"), "w_main", PlObjectType::window, false, ""},
    };
    for (const Case& entry : cases) {
        // Fresh for each case, so that a user left from the case before cannot pass for a result.
        std::string user;
        EXPECT_EQ(PL_ISENTRYCHECKEDOUT(context, {}, entry.library, entry.name, user, entry.type), entry.protected_)
            << entry.library << " " << entry.name;
        EXPECT_EQ(user, entry.user);
    }
    // The check only answers; it must not show a message, not even for the library that is not
    // there.
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ObjectDialogs, SaveWithoutTheDialogWantsALibraryOfTheSearchPath)
{
    // The library is made on disk, so the refusal can only come from its absence from the search
    // path, not from a missing file.
    const std::string elsewhere = make_library("elsewhere.kvl", {});
    const PlSaveSelection saved = PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_new", elsewhere, true);
    EXPECT_EQ(saved.status, PlSaveStatus::cancelled);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].text, "Destination library must be\n in the current library list.");
    // A Gridform may go anywhere.
    EXPECT_EQ(
        PL_SAVEOBJECTDLG(context, PlObjectType::gridform, {}, "d_new", elsewhere, true).status, PlSaveStatus::saved);
}

TEST_F(ObjectDialogs, SaveProposesTheLibraryOfANewApplication)
{
    PlSaveSelection saved;
    ui.start(
        [&] { saved = PL_SAVEOBJECTDLG(context, PlObjectType::application, {}, "Inventory2", std::nullopt, false); });
    ASSERT_TRUE(wait_for("Save Application"));
    // The proposed file is not shown. The box stays empty, and leaving it so accepts the proposal.
    EXPECT_EQ(text(file_dialog::name_edit), "");
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(saved.status, PlSaveStatus::saved);
    // The file name is the first eight characters of the application's name in lower case, so
    // Inventory2 becomes inventor.kvl, in the folder of the default library.
    EXPECT_EQ(saved.library, scratch_path("libs/inventor.kvl"));

    // A library that is named but yet to be made is kept, and the application goes into it.
    ui.start([&] {
        saved = PL_SAVEOBJECTDLG(
            context, PlObjectType::application, {}, "Inventory2", scratch_path("libs/stock.kvl"), false);
    });
    ASSERT_TRUE(wait_for("Save Application"));
    EXPECT_EQ(text(file_dialog::name_edit), "stock.kvl");
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(saved.library, scratch_path("libs/stock.kvl"));
}

TEST_F(ObjectDialogs, DeletingRemovesTheSourceAndCompiledEntries)
{
    // The numbered entries of f1 leave out 3 on purpose: 1 and 2 go with the form, while 4 lies
    // behind the gap.
    const std::string library = make_library("libs/three.kvl",
        {{"sales.srd", ""}, {"sales.gfo", ""}, {"sales@1.srd", ""}, {"q_emp.srq", ""}, {"f1.win", ""}, {"f1.srw", ""},
            {"f1@1.srd", ""}, {"f1@1.gfo", ""}, {"f1@2.srd", ""}, {"f1@2.gfo", ""}, {"f1@4.srd", ""}, {"w_old.win", ""},
            {"w_old.srw", ""}});
    struct Case {
        PlObjectType type;
        std::string name;
        Names gone;
        Names kept;
    };
    // A form takes its numbered reports along, counting from 1 up to the first number missing, so
    // f1@4 stays. A report does not: sales@1 survives the deletion of sales. Each case runs on
    // what the earlier ones left, so their names must not overlap.
    const Case cases[] = {
        {PlObjectType::report, "sales", {"sales.srd", "sales.gfo"}, {"sales@1.srd"}},
        {PlObjectType::query, "q_emp", {"q_emp.srq"}, {}},
        {PlObjectType::window, "w_old", {"w_old.win", "w_old.srw"}, {}},
        {PlObjectType::form, "f1", {"f1.win", "f1.srw", "f1@1.srd", "f1@1.gfo", "f1@2.srd", "f1@2.gfo"}, {"f1@4.srd"}},
    };
    for (const Case& object : cases) {
        // The first flag is whether to ask; with false, no question may appear, as the check after
        // the loop confirms.
        EXPECT_EQ(pl_delete_object_entries(context, {}, library, object.name, false, true, object.type),
            PlDeleteResult::deleted)
            << object.name;
        for (const std::string& entry : object.gone)
            EXPECT_FALSE(has_entry(library, entry)) << entry;
        for (const std::string& entry : object.kept)
            EXPECT_TRUE(has_entry(library, entry)) << entry;
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ObjectDialogs, DeletingAsksAndRespectsCheckOuts)
{
    ui.answer_box(IDNO);
    // Declining is reported apart from failing, so a caller can tell the user's No from a deletion
    // that was not possible.
    EXPECT_EQ(pl_delete_object_entries(context, {}, one, "d_emp", true, true, PlObjectType::gridform),
        PlDeleteResult::declined);
    EXPECT_EQ(ui.boxes().back().text, "Delete d_emp?");
    EXPECT_TRUE(has_entry(one, "d_emp.srd"));

    ASSERT_EQ(LMI_CHECK_OUT_ENTRY("d_emp.srd", one, two, "dev1"), LmiResult::ok);
    EXPECT_EQ(pl_delete_object_entries(context, {}, one, "d_emp", false, true, PlObjectType::gridform),
        PlDeleteResult::failed);
    EXPECT_EQ(ui.boxes().back().text,
        "Delete failed. Entry is checked out and cannot be deleted without clearing check out.");
    EXPECT_TRUE(has_entry(one, "d_emp.srd"));
    // Only the source entry carries the mark, yet the compiled one is still there too: the
    // check-out is found before anything is removed.
    EXPECT_TRUE(has_entry(one, "d_emp.gfo"));
}

TEST_F(ObjectDialogs, TheDeleteDialogDeletesTheChosenObjectAndStaysOpen)
{
    make_library("libs/reports.kvl", {{"r_a.srd", ""}, {"r_a.gfo", ""}, {"r_b.srd", "Second"}, {"r_b@1.srd", ""}});
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", scratch_path("libs/reports.kvl"));
    ui.start([&] { PL_DELETEOBJECTDLG(context, PlObjectType::report, {}); });
    ASSERT_TRUE(wait_for("Delete Report"));
    // The numbered entry r_b@1 is not offered as an object of its own.
    EXPECT_EQ(lines(object_list), (Names{"r_a", "r_b"}));
    // The button reads Close because deletions already made stand when the dialog ends.
    EXPECT_EQ(text(IDCANCEL), "Close");
    ui.screenshot("object_delete", dialog);
    expect_fits_small_screen();

    ui.answer_box(IDYES);
    ui.press(VK_RETURN);
    EXPECT_EQ(ui.boxes().back().text, "Delete r_a?");
    ASSERT_TRUE(ui.is_running());
    // The list is read again after the deletion and the next object is selected, as its comment
    // below shows.
    EXPECT_EQ(lines(object_list), (Names{"r_b"}));
    EXPECT_EQ(text(comments), "Second");
    EXPECT_FALSE(has_entry(scratch_path("libs/reports.kvl"), "r_a.gfo"));
    ui.click(item(IDCANCEL));
    EXPECT_FALSE(ui.is_running());
}

TEST_F(ObjectDialogs, InheritListsOnlyObjectsOfTheSameKind)
{
    // The default library neither exists nor is in the search path, so the dialog has to fall back
    // to the first library of the path.
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", scratch_path("nowhere.kvl"));
    PlObjectSelection ancestor;
    ui.start([&] { ancestor = PL_INHERITOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Inherit From Window"));
    EXPECT_EQ(text(library_edit), one);
    EXPECT_EQ(lines(object_list), (Names{"w_emp", "w_main"}));
    ui.screenshot("object_inherit", dialog);
    expect_fits_small_screen();

    ui.click(item(library_list), line_of(library_list, 1));
    EXPECT_EQ(text(library_edit), two);
    EXPECT_EQ(lines(object_list), (Names{"w_other"}));

    ui.press('W', with_alt);
    ui.press(VK_DELETE);
    // An ancestor needs a name, so OK is disabled while the box is empty and comes back with the
    // first text typed.
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    ui.type("w_anything");
    EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
    ui.press(VK_RETURN);
    EXPECT_EQ(ancestor.status, PlSelectionStatus::ancestor);
    // No library has w_anything. The dialog returns the typed name with the selected library and
    // leaves it to the caller to find out whether the object exists.
    EXPECT_EQ(ancestor.name, "w_anything");
    EXPECT_EQ(ancestor.library, two);

    ui.start([&] { ancestor = PL_INHERITOBJECTDLG(context, PlObjectType::menu, {}); });
    ASSERT_TRUE(wait_for("Inherit From Menu"));
    // The dialog starts in one again, although the last one ended in two, which has no menus.
    EXPECT_EQ(lines(object_list), (Names{"m_main"}));
    ui.press(VK_ESCAPE);
    EXPECT_EQ(ancestor.status, PlSelectionStatus::cancelled);
}

TEST_F(ObjectDialogs, OpenInObjectFindsTheNameWholeInTheSearchPath)
{
    const std::string three = make_library("libs/three.kvl", {{"d_emp.srd", "The real one"}});
    // The order matters: two comes first and has only d_emp2, which merely begins with the name,
    // and three comes before one, which has a d_emp as well. A match by prefix would stop at two.
    set_search_path({two, three, one});
    PlObjectSelection chosen;
    ui.start([&] {
        chosen = PL_OPENOBJECTINOBJECTDLG(context, PlObjectType::gridform_for_window, {}, "D_EMP", std::nullopt, true);
    });
    ASSERT_TRUE(wait_for("Select Gridform"));
    EXPECT_EQ(text(library_edit), three);
    // The name was passed as D_EMP; the box shows it as the entry spells it.
    EXPECT_EQ(text(name_edit), "d_emp");
    EXPECT_EQ(text(comments), "The real one");
    EXPECT_FALSE(IsWindowEnabled(item(new_button)));
    ui.screenshot("object_in_object", dialog);
    expect_fits_small_screen();
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen.status, PlSelectionStatus::chosen);
    EXPECT_EQ(chosen.name, "d_emp");
    EXPECT_EQ(chosen.library, three);
}

TEST_F(ObjectDialogs, AGridformControlMayBeLeftWithoutAnObject)
{
    PlObjectSelection chosen;
    ui.start([&] {
        chosen =
            PL_OPENOBJECTINOBJECTDLG(context, PlObjectType::gridform_for_window, {}, "d_none", std::nullopt, false);
    });
    ASSERT_TRUE(wait_for("Select Gridform"));
    EXPECT_EQ(text(library_edit), one); // the default library, as no library holds the name
    ui.press('G', with_alt);
    ui.press(VK_DELETE);
    // Unlike the Inherit dialog, this one accepts an empty name, which means a control without an
    // object.
    EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
    ui.press(VK_RETURN);
    // The status is the same as for a real choice, so the caller must look at the name to see that
    // none was given.
    EXPECT_EQ(chosen.status, PlSelectionStatus::chosen);
    EXPECT_EQ(chosen.name, "");
}

TEST_F(ObjectDialogs, AnObjectThatCannotBeOpenedIsExplained)
{
    PL_OPENOBJECTERROR(&context, PlObjectType::window, {}, "w_gone", one);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].caption, "Select Window");
    EXPECT_EQ(ui.boxes()[0].text,
        "Open of Window w_gone failed. Possible causes:\n 1 - Object does not exist\n 2 - Its ancestor has been "
        "deleted\n 3 - An object it references has been deleted");
    // Without a context nothing is shown: the count stays at the one box from the call above.
    PL_OPENOBJECTERROR(nullptr, PlObjectType::window, {}, "w_gone", one);
    EXPECT_EQ(ui.boxes().size(), 1U);
}

TEST(ObjectNames, AreValidatedAsTheLanguageWantsThem)
{
    SysPainterContext context;
    struct Case {
        std::string name;
        bool at_sign_allowed;
        bool valid;
        std::string trimmed;
    };
    // A name begins with a letter, and the at sign passes only where the caller allows it. Types
    // and keywords are refused in upper or lower case, but only as the whole name, so integer2 is
    // valid. Trailing blanks are trimmed, yet they count towards the limit of 40: forty letters
    // pass, and the same forty with one blank make 41 and fail.
    const Case cases[] = {
        {"w_main", false, true, "w_main"},
        {"cb_ok#1", false, true, "cb_ok#1"},
        {"w_main  ", false, true, "w_main"},
        {"1abc", false, false, ""},
        {"_abc", false, false, ""},
        {"w main", false, false, ""},
        {"w.main", false, false, ""},
        {"d_emp@2", false, false, ""},
        {"d_emp@2", true, true, "d_emp@2"},
        {"Integer", false, false, ""},
        {"ULONG", false, false, ""},
        {"integer2", false, true, "integer2"},
        {"if", false, false, ""},
        {"\xC9t\xE9", false, false, ""},
        {"\xC9tat", false, true, "\xC9tat"},
        {std::string(40, 'a'), false, true, std::string(40, 'a')},
        {std::string(40, 'a') + " ", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& test : cases) {
        // The validator trims the name in place, so it works on a copy and the table keeps the
        // original for the message.
        std::string name = test.name;
        EXPECT_EQ(PL_VALIDATEOBJECTNAME(context, name, test.at_sign_allowed), test.valid) << test.name;
        // After a refusal the content of the name is not checked, so trimmed has no meaning in
        // those cases.
        if (test.valid)
            EXPECT_EQ(name, test.trimmed);
    }
}

} // namespace
} // namespace kv::test
