// The current application: its painter properties, making it current from the profile, its library
// search path and the dialogs that choose a search path, an icon or a pointer.
#include "frame/application/application.h"
#include "frame/objects/dialog_fixture.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

// Checks how a named application in a library becomes the environment's current one, and what that
// leaves in the profile, the library search path and the stored painter properties. The first test
// needs only the sample properties built here; the others share a fixture that compiles a small
// application into a library and adds a second library for longer search paths. The calls under
// test read and write the same profile section, so a test sets the keys it depends on first. Modal
// dialogs run through ui.start while the test types and clicks, and answers to message boxes are
// queued before the box appears.
PaPainterProperties sample_properties()
{
    PaPainterProperties properties;
    properties.icon_name = "inventory.ico";
    for (std::size_t index = 0; index < pa_font_count; ++index) {
        PaFont& font = properties.fonts[index];
        // The heights run -8, -9, -10, -11 over four fonts, and the weight, slant and face each
        // stand out at a different index, so a font read back in the wrong place does not compare
        // equal.
        font.height = static_cast<std::int16_t>(-8 - static_cast<int>(index));
        font.weight = index == 2 ? 700 : 400;
        font.italic = index == 3;
        font.face = index == 1 ? "Courier New" : "Arial";
    }
    properties.text_color = 0x00102030;
    properties.background_color = pa_window_color;
    return properties;
}

TEST(PainterProperties, AreStoredInTheirThreeHundredAndThirtySevenBytes)
{
    const PaPainterProperties properties = sample_properties();
    const std::optional<Bytes> stored = pa_write_properties(properties);
    ASSERT_TRUE(stored);
    // The offsets below add up to this size: 161 bytes of icon name, 42 for each font and 4 for
    // each of the two colours, so with four fonts 161 + 4 * 42 + 8 = 337.
    ASSERT_EQ(stored->size(), 337U);
    // The view is given its length, 14, so that the terminating null after the 13 characters is
    // compared too.
    EXPECT_EQ(text_of(ByteSpan(*stored).subspan(0, 14)), std::string_view("inventory.ico\0", 14));
    EXPECT_EQ((*stored)[161], 0xF8); // the first font's height, -8
    // The second font begins at 161 + 42 = 203 and its face lies 10 bytes into the record, at 213.
    EXPECT_EQ(text_of(ByteSpan(*stored).subspan(161 + 42 + 10, 11)), "Courier New");
    EXPECT_EQ((*stored)[329], 0x30); // the text colour, little-endian
    EXPECT_EQ((*stored)[336], 0x40); // the background's flag
    EXPECT_EQ(pa_read_properties(*stored), properties);

    // One byte short, one byte long and empty: the reader accepts the exact size only, although
    // the bytes that are there come from a valid record.
    for (const std::size_t size : {336U, 338U, 0U}) {
        Bytes other = *stored;
        other.resize(size);
        EXPECT_FALSE(pa_read_properties(other)) << size;
    }
    PaPainterProperties too_long = properties;
    // The field is 161 bytes long, so 161 characters leave no room for the terminating null.
    // Writing fails as a whole and the name is not cut short.
    too_long.icon_name = std::string(161, 'i');
    EXPECT_FALSE(pa_write_properties(too_long));
    too_long = properties;
    // A face has the 32 bytes that remain of its font's 42 after the first 10, so 32 characters
    // are one too many. The icon name is valid again here, which leaves the face as the one cause
    // of the failure.
    too_long.fonts[0].face = std::string(32, 'f');
    EXPECT_FALSE(pa_write_properties(too_long));
}

// Every test gets its own library with the application app and the user object u_part, and a
// second library to put on the search path. The dialog driver and the context come from the base
// class.
class CurrentApplication : public DialogFixture {
protected:
    CurrentApplication()
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // build is only recorded here.
        EXPECT_TRUE(scripts.compile({application(""), user_object("u_part", "nonvisualobject", "")}))
            << scripts.errors();
        EXPECT_TRUE(scripts.save_and_reload());
        library = scripts.library();
        // The entries have no content; the tests use this library only as a path that exists.
        other = make_library("other.kvl", {{"w_other.win", ""}, {"w_other.srw", ""}});
    }

    std::string search_path_key() const { return pa_search_path_key(library, "app"); }
    std::string profile(std::string_view key) const { return sys_profile_string(&context, "application", key); }
    // Replaces the entry app.pra, which PA_INIT reads along with the application. The library is
    // closed before the caller goes on, so the next PA_INIT opens it with the new bytes in place.
    void store_properties(ByteSpan bytes)
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        ASSERT_EQ(lmi_store_entry(*opened, "app.pra", bytes), LmiResult::ok);
        LMI_CLOSE_LIBRARY(opened);
    }

    ScriptFixture scripts;
    std::string library;
    std::string other;
};

TEST_F(CurrentApplication, ComesBackFromTheProfileWithItsSearchPath)
{
    // The space after the first semicolon is deliberate: the list expected below holds both paths
    // without it.
    SYS_PROFILE_SET_STRING(&context, "application", search_path_key(), library + "; " + other + ";");
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_to_migrate), PaInitResult::current);
    ASSERT_TRUE(context.application);
    EXPECT_EQ(context.application->name, "app");
    EXPECT_EQ(context.application->library, library);
    EXPECT_FALSE(context.application->class_id.is_none());
    EXPECT_EQ(OB_GET_LIBLIST(*context.ob_context), (Names{library, other}));
    EXPECT_EQ(profile("DefLib"), library);
    // Without painter properties the fonts are Arial at the system font's size.
    for (const PaFont& font : context.application->fonts) {
        EXPECT_EQ(font.face, "Arial");
        EXPECT_LT(font.height, 0);
        EXPECT_EQ(font.weight, 400);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(CurrentApplication, TakesItsIconAndFontsFromThePainterProperties)
{
    SYS_PROFILE_SET_STRING(&context, "application", search_path_key(), library);
    store_properties(*pa_write_properties(sample_properties()));
    ASSERT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_to_migrate), PaInitResult::current);
    EXPECT_EQ(context.application->icon_name, "inventory.ico");
    EXPECT_EQ(context.application->fonts[1].face, "Courier New");
    EXPECT_EQ(context.application->background_color, pa_window_color);

    Bytes damaged = *pa_write_properties(sample_properties());
    // Dropping the last byte leaves 336 of the 337, a size that the properties reader refuses.
    damaged.pop_back();
    store_properties(damaged);
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_to_migrate), PaInitResult::failed);
    // The earlier call had made app current. A failed one clears that, so nobody goes on with the
    // application of before.
    EXPECT_FALSE(context.application);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(
        ui.boxes()[0].text, "The painter properties of application app cannot be read: the entry app.pra is damaged.");
}

TEST_F(CurrentApplication, WithoutASearchPathAsksOnlyWhenAllowedTo)
{
    // Without a stored search path this mode gives up silently; the next mode is the one that may
    // ask.
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_to_migrate), PaInitResult::failed);
    EXPECT_TRUE(ui.boxes().empty());
    // An application that the library does not hold is reported in a box, which is why the
    // question asked further down is the second box, at index 1.
    EXPECT_EQ(PA_INIT(context, "absent", library, 0, PaInitMode::ask_for_search_path), PaInitResult::failed);

    ui.answer_box(IDNO);
    // No to the question is not a failure: the application becomes current with its own library as
    // the whole path.
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_for_search_path), PaInitResult::current);
    ASSERT_EQ(ui.boxes().size(), 2U);
    EXPECT_EQ(ui.boxes()[1].text,
        "The selected application has no library search path. The default is the library it resides in. Do you "
        "want to select a new library search path?");
    EXPECT_EQ(OB_GET_LIBLIST(*context.ob_context), (Names{library}));
}

TEST_F(CurrentApplication, TheSearchPathDialogChangesWhatTheObjectDialogsList)
{
    ui.answer_box(IDYES);
    // Starts as failed, so that the value checked at the end must have come from the call. The
    // dialog is modal and PA_INIT returns only when it closes, after the test has worked it from
    // outside.
    PaInitResult result = PaInitResult::failed;
    ui.start([&] { result = PA_INIT(context, "app", library, 0, PaInitMode::ask_for_search_path); });
    ASSERT_TRUE(wait_for("Select Libraries"));
    EXPECT_EQ(GetDlgItemText(dialog, 3036), library + ";\r\n");
    EXPECT_EQ(GetFocus(), item(3036));
    ui.screenshot("search_path", dialog);

    // Ctrl+End puts the caret behind the path that is already there, so the missing library is
    // added to it and the application's own library stays in the list.
    ui.press(VK_END, with_control);
    ui.type(scratch_path("nowhere.kvl") + ";");
    ui.click(item(IDOK));
    // A refused path leaves the dialog open for another try, so PA_INIT has not returned yet.
    ASSERT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().back().text, "Library name " + scratch_path("nowhere.kvl") + " is invalid");

    // Alt+L brings the focus back to the path, since the click on OK took it away. Ctrl+Home and
    // then Ctrl+Shift+End select the whole text, and what is typed replaces it.
    const auto retype = [&](const std::string& path) {
        ui.press('L', with_alt);
        ui.press(VK_HOME, with_control);
        ui.press(VK_END, with_control | with_shift);
        ui.type(path);
    };
    // This library exists, so the path passes the first check and fails on the rule that the
    // application's own library must be in it.
    retype(other + ";\n");
    ui.click(item(IDOK));
    ASSERT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().back().text, "Library path must include " + library);

    retype(library + ";\n" + other + ";\n");
    ui.click(item(IDOK));
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(result, PaInitResult::current);
    // The line breaks typed between the libraries are not stored; in the profile the semicolons
    // alone divide the path.
    EXPECT_EQ(profile(search_path_key()), library + ";" + other + ";");

    ui.start([&] { PL_INHERITOBJECTDLG(context, PlObjectType::window, {}); });
    ASSERT_TRUE(wait_for("Inherit From Window"));
    EXPECT_EQ(lines(pl_control::library_list), (Names{library, other}));
    ui.press(VK_ESCAPE);
}

TEST_F(CurrentApplication, OneThatIsStillToBeRegeneratedIsOfferedForMigration)
{
    // Compiling only the type definitions of app.apl leaves the application in the state of one
    // that was migrated but not regenerated, which the rest of the test depends on.
    ASSERT_TRUE(OB_COMPILE_LIB_TYPEDEFS(scripts.context(), library, "app.apl"));
    SYS_PROFILE_SET_STRING(&context, "application", search_path_key(), library);
    ui.answer_box(IDNO);
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_to_migrate), PaInitResult::failed);
    EXPECT_EQ(ui.boxes().back().text,
        "The current 2.0 application requires migration to 3.0 format. Do you want to migrate it?");
    // This mode reports the state to its caller instead of failing. An application is set, but
    // without a class, so code that uses class_id must check for none first.
    EXPECT_EQ(PA_INIT(context, "app", library, 0, PaInitMode::ask_for_search_path), PaInitResult::to_be_migrated);
    ASSERT_TRUE(context.application);
    EXPECT_TRUE(context.application->class_id.is_none());

    PL_OPENOBJECTERROR(&context, PlObjectType::application, {}, "app", library);
    EXPECT_EQ(ui.boxes().back().text,
        "Open of Application app failed. It has been migrated to 3.0 format, but must also be successfully "
        "regenerated.");

    // The Select dialog offers to migrate it.
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", library);
    PlObjectSelection chosen;
    // The dialog's answer is written through the reference when the dialog ends, so it may be read
    // only once ui.is_running() is false.
    ui.start([&] { chosen = PL_OPENOBJECTDLG(context, PlObjectType::application, {}); });
    ASSERT_TRUE(wait_for("Select Application"));
    EXPECT_EQ(GetDlgItemText(dialog, pl_control::name_edit), "app");
    ui.answer_box(IDYES);
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(
        ui.boxes().back().text, "This 2.0 application requires migration to 3.0 format. Do you want to migrate it?");
    EXPECT_EQ(chosen.status, PlSelectionStatus::migrate);
    EXPECT_EQ(chosen.name, "app");
    EXPECT_EQ(chosen.library, library);
}

TEST_F(CurrentApplication, OpensInItsPainterAndLocksItsGroup)
{
    ObContext& objects = *context.ob_context;
    // Opening makes the application current as well, writes its names to the profile and locks its
    // group. The lock is held until pa_free_application takes the object back.
    std::unique_ptr<PaApplication> opened = pa_open_application(context, {}, library, "app", {});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->background_color, pa_window_color);
    EXPECT_EQ(profile("AppName"), "app");
    EXPECT_EQ(profile("AppLib"), library);
    EXPECT_EQ(profile("DefLib"), library);
    EXPECT_EQ(profile(search_path_key()), library + ";"); // none was stored
    ASSERT_TRUE(context.application);
    EXPECT_EQ(context.application->class_id, opened->class_id);
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(objects), 1);

    // While another painter has an object open, the search path stays as it is.
    const ObClassId part = OB_GLOBAL_REFERENCE_IN_LIB(objects, "u_part", library, class_user_object);
    // Stands in for another painter at work: a second locked group is enough to keep the library
    // list from changing under it.
    ASSERT_TRUE(OB_LOCK_GROUP(objects, part.group, true));
    pa_set_library_list(context, library, "app", library + ";" + other + ";");
    EXPECT_EQ(OB_GET_LIBLIST(objects), (Names{library}));
    OB_UNLOCK_GROUP(objects, part.group);

    // Ownership passes back with the move, and the group lock goes with it, bringing the count
    // from 1 to 0.
    pa_free_application(context, std::move(opened));
    EXPECT_EQ(OB_GET_GROUP_LOCK_COUNT(objects), 0);

    // Opened again by the names that the current application holds, which opening it replaces.
    opened = pa_open_application(context, {}, context.application->library, context.application->name, {});
    ASSERT_TRUE(opened);
    EXPECT_EQ(context.application->name, "app");
    EXPECT_EQ(profile("AppName"), "app");
    pa_free_application(context, std::move(opened));

    EXPECT_FALSE(pa_open_application(context, {}, library, "absent", {}));
    EXPECT_EQ(ui.boxes().back().caption, "Select Application");
}

TEST_F(CurrentApplication, TheSearchPathKeepsOnlyLibrariesThatExist)
{
    const std::string missing = scratch_path("missing.kvl");
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", other);
    // The missing library is named in a box and dropped, and the rest of the path is still put to
    // use.
    pa_set_library_list(context, library, "app", missing + ";" + library + ";");
    EXPECT_EQ(OB_GET_LIBLIST(*context.ob_context), (Names{library}));
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].text, "Library name " + missing + " is invalid");
    EXPECT_EQ(profile("DefLib"), library); // the default was not on the path

    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", other);
    // The default library is changed only when it is not on the new path. Here it is, so it stays,
    // though it is not the application's own library.
    pa_set_library_list(context, library, "app", library + ";" + other + ";");
    EXPECT_EQ(profile("DefLib"), other);
}

TEST_F(CurrentApplication, TheIconDialogOffersStockNamesAndFiles)
{
    std::optional<std::string> chosen;
    // Hand! is not among the names listed, yet the dialog opens on StopSign!, so it treats the one
    // as the other.
    ui.start([&] { chosen = PA_ICONCURSORDLG(context, {}, PaPictureMode::icon, "Hand!", false); });
    ASSERT_TRUE(wait_for("Select Icon"));
    EXPECT_EQ(lines(3035),
        (Names{"Application!", "Exclamation!", "Information!", "None!", "Question!", "Rectangle!", "StopSign!"}));
    EXPECT_EQ(GetDlgItemText(dialog, 3027), "StopSign!");
    EXPECT_TRUE(SendMessage(item(3030), STM_GETICON));
    ui.screenshot("icon_dialog", dialog);
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(chosen, "StopSign!");

    ui.start([&] { chosen = PA_ICONCURSORDLG(context, {}, PaPictureMode::pointer, std::nullopt, true); });
    ASSERT_TRUE(wait_for("Select Pointer"));
    EXPECT_EQ(lines(3035).size(), 11U);
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen, "");

    ui.start([&] { chosen = PA_ICONCURSORDLG(context, {}, PaPictureMode::icon_without_stock, std::nullopt, false); });
    ASSERT_TRUE(wait_for("Select Icon"));
    // With no stock names to choose from, the list is disabled, and OK waits for a name to be
    // typed.
    EXPECT_FALSE(IsWindowEnabled(item(3035)));
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    ui.press('N', with_alt);
    // The line feed at the end is typed as Enter, which accepts the name and closes the dialog.
    ui.type("Question!\n");
    EXPECT_EQ(chosen, "Question!");
}

} // namespace
} // namespace kv::test
