// The structure painter as its user works it: the definition dialog's rows, its checks, the source
// it stores, and reading a stored structure back unchanged.
#include "frame/frame.h"
#include "frame/sheets.h"

#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "painters/structure/structure_painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

class StructurePainter : public testing::Test {
protected:
    void SetUp() override
    {
        delete_file(environment_profile_path());
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
            {"s_a.srs", "global type s_a from structure\n    long n\nend type\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        sys_clear_painter_registry();
        pst_register_painter();
        ui.settle();
    }

    void TearDown() override
    {
        sys_clear_painter_registry();
        if (context)
            sys_close_environment(*context);
    }

    void open(PlOpenMode mode, std::string_view name = {})
    {
        const PlObjectRequest request{.name = std::string(name), .library = library, .mode = mode};
        ui.start([this, request] { sys_open_painter_command(*context, sys_painter_structure, &request); });
        ui.settle();
        dialog = ui.find(name.empty() ? "New Structure" : "Modify Structure");
        ASSERT_TRUE(dialog) << (ui.boxes().empty() ? std::string("no box") : ui.boxes().back().text);
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    void type_into(int id, std::string_view text)
    {
        ui.click(item(id));
        const bool combo = id >= 3210 && id < 3218;
        SendMessage(item(id), combo ? CB_SETEDITSEL : EM_SETSEL, 0, MAKELONG(0, -1));
        ui.type(text);
        ui.settle();
    }

    // The name (and comments) typed into the save dialog, and its OK.
    void save_as(std::string_view name, std::string_view comments = {})
    {
        ui.settle();
        const HWND save = ui.find("Save Structure");
        ASSERT_TRUE(save);
        SetDlgItemText(save, 6860, name);
        if (!comments.empty())
            SetDlgItemText(save, 6506, comments);
        ui.press(VK_RETURN);
        ui.settle();
    }

    std::string comment_of(std::string_view entry) const
    {
        std::string comment;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            LMI_GET_ENTRY_COMMENTS(*handle, entry, comment);
        return comment;
    }

    std::string entry_text(std::string_view entry) const
    {
        std::string text;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            lmi_load_entry(*handle, entry, text);
        return text;
    }

    const std::string library = scratch_path("structures.kvl");
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
    HWND dialog;
};

constexpr std::string_view person_source = "global type s_person from structure\r\n"
                                           "    string full_name\r\n"
                                           "    decimal {2} salary\r\n"
                                           "    integer scores[10]\r\n"
                                           "end type";

TEST_F(StructurePainter, PaintedSavedReopenedAndUsedByAScript)
{
    open(PlOpenMode::New);
    // The blank row has no type until a name is typed; then it takes "string" and a new row appears.
    EXPECT_FALSE(IsWindowVisible(item(3210)));
    type_into(3200, "full_name");
    EXPECT_EQ(GetWindowText(item(3210)), "string");
    EXPECT_TRUE(IsWindowVisible(item(3201)));
    type_into(3201, "salary");
    EXPECT_EQ(GetWindowText(item(3211)), "string"); // the row above's type
    type_into(3211, "decimal");
    EXPECT_TRUE(IsWindowVisible(item(3221)));
    EXPECT_EQ(GetWindowText(item(3221)), "2");
    type_into(3202, "scores[10]");
    type_into(3212, "integer");
    EXPECT_FALSE(IsWindowVisible(item(3222)));
    ui.screenshot("structure_definition", dialog);
    ui.click(item(3008));
    save_as("s_person");
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_person.srs").find(person_source), std::string::npos) << entry_text("s_person.srs");

    // Reopened, the rows are as typed, and saving again without a change writes the same text.
    open(PlOpenMode::Open, "s_person");
    EXPECT_EQ(GetWindowText(item(3200)), "full_name");
    EXPECT_EQ(GetWindowText(item(3211)), "decimal");
    EXPECT_EQ(GetWindowText(item(3221)), "2");
    EXPECT_EQ(GetWindowText(item(3202)), "scores[10]");
    EXPECT_EQ(GetWindowText(item(3212)), "integer");
    EXPECT_FALSE(IsWindowVisible(item(3213)));
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_person.srs").find(person_source), std::string::npos);

    ScriptFixture app;
    ASSERT_TRUE(app.compile({{"s_person.srs", std::string(person_source)},
        application(
            "s_person p\np.salary = 1234.567\np.scores[10] = 7\nresult = p.salary + p.scores[10]", "decimal result")}))
        << app.errors();
    ASSERT_TRUE(app.run()) << app.errors();
    EXPECT_EQ(app.global_text("result"), "1241.57");
}

TEST_F(StructurePainter, TheChecksKeepTheFocusOnTheWrongField)
{
    open(PlOpenMode::New);
    type_into(3200, "Total");
    type_into(3201, "total");
    ui.answer_box(IDOK);
    ui.click(item(3202));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Duplicate variable name.");
    EXPECT_EQ(GetFocus(), item(3201));
    type_into(3201, "amount");
    type_into(3211, "decimal");
    type_into(3221, "19");
    ui.answer_box(IDOK);
    ui.click(item(3200));
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "Decimal positions must be between 0 and 18.");
    EXPECT_EQ(GetFocus(), item(3221));
    ui.press(VK_ESCAPE);
    ui.answer_box(IDNO);
    ui.settle();
    ui.answer_box(IDCANCEL);
    ui.settle();
}

// A field and an array field of the same name would be one field to the compiler, which keeps the first: the
// second is refused as it is typed, so no field is dropped unseen.
TEST_F(StructurePainter, AnArrayFieldCannotTakeTheNameOfAnotherField)
{
    open(PlOpenMode::New);
    type_into(3200, "total");
    type_into(3201, "total[5]");
    ui.answer_box(IDOK);
    ui.click(item(3202));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Duplicate variable name.");
    EXPECT_EQ(GetFocus(), item(3201));
    type_into(3201, "totals[5]");
    type_into(3202, "x");
    ui.click(item(3008));
    save_as("s_conf");
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_conf.srs").find("    string total\r\n    string totals[5]\r\n    string x\r\nend type"),
        std::string::npos)
        << entry_text("s_conf.srs");
}

// A stored text that declares a field and an array field of one name, as an imported one may, opens
// with both in rows and a box naming the field; OK saves nothing until one of them is renamed.
TEST_F(StructurePainter, AStoredNameDeclaredTwiceIsShownAndNotSavedAway)
{
    delete_file(library);
    ProjectBuilder builder(library);
    const std::string stored = "global type s_conf from structure\r\n    integer total\r\n    integer total[5]\r\n"
                               "    string x\r\nend type";
    ASSERT_TRUE(builder.build_library(
        {{"app.sra", "global type app from application\nend type\nglobal app app\n"}, {"s_conf.srs", stored}}));
    open(PlOpenMode::Open, "s_conf");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("s_conf declares total more than once"), std::string::npos);
    EXPECT_EQ(GetWindowText(item(3200)), "total");
    EXPECT_EQ(GetWindowText(item(3201)), "total[5]");
    EXPECT_EQ(GetWindowText(item(3211)), "integer");
    EXPECT_EQ(GetWindowText(item(3202)), "x");

    type_into(3212, "long");
    const std::size_t boxes = ui.boxes().size();
    ui.click(item(3008));
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_NE(ui.boxes().back().text.find("total"), std::string::npos);
    EXPECT_TRUE(ui.is_running());
    EXPECT_NE(entry_text("s_conf.srs").find(stored), std::string::npos) << entry_text("s_conf.srs");

    type_into(3201, "totals[5]");
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_conf.srs").find("    integer total\r\n    integer totals[5]\r\n    long x\r\nend type"),
        std::string::npos)
        << entry_text("s_conf.srs");
}

// Esc and Enter on an open Data Type list close the list; only the next Esc is the dialog's.
TEST_F(StructurePainter, EscapeOnAnOpenTypeListClosesOnlyTheList)
{
    open(PlOpenMode::New);
    type_into(3200, "s_name");
    ui.press(VK_TAB);
    ui.press(VK_DOWN, with_alt);
    ASSERT_TRUE(SendMessage(item(3210), CB_GETDROPPEDSTATE));
    const std::size_t before = ui.boxes().size();
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(item(3210), CB_GETDROPPEDSTATE));
    EXPECT_EQ(ui.boxes().size(), before);
    EXPECT_TRUE(IsWindow(dialog));
    ui.press(VK_DOWN, with_alt);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_FALSE(SendMessage(item(3210), CB_GETDROPPEDSTATE));
    EXPECT_EQ(ui.boxes().size(), before);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(ui.find("Save Structure")) << "Enter chose in the list and did not save";
    ui.answer_box(IDNO);
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), before + 1);
    EXPECT_EQ(ui.boxes().back().text, "Save changes to (Untitled)?");
    EXPECT_FALSE(IsWindow(dialog));
    ui.answer_box(IDCANCEL);
    ui.settle();
}

// A row whose name was erased is not checked on its way to Delete, which would leave only Cancel.
TEST_F(StructurePainter, ARowWithAnErasedNameCanBeDeleted)
{
    open(PlOpenMode::New);
    type_into(3200, "a");
    type_into(3201, "b");
    type_into(3201, "");
    ui.press(VK_BACK);
    const std::size_t before = ui.boxes().size();
    ui.click(item(3001));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), before) << ui.boxes().back().text;
    EXPECT_EQ(GetWindowText(item(3201)), "");
    EXPECT_FALSE(IsWindowVisible(item(3211))) << "the blank row";
    ui.click(item(3008));
    save_as("s_one");
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_one.srs").find("structure\r\n    string a\r\nend type"), std::string::npos)
        << entry_text("s_one.srs");
}

// A field is checked when the focus leaves it for another control of the dialog. The desktop taking
// the focus away, or the save question taking it, is no such move: no message comes of it.
TEST_F(StructurePainter, EscapeOnAWrongFieldAsksOnlyTheSaveQuestion)
{
    open(PlOpenMode::New);
    type_into(3200, "9x");
    const std::size_t before = ui.boxes().size();
    ui.switch_away();
    ui.switch_to(dialog);
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), before) << ui.boxes().back().text;
    ui.answer_box(IDNO);
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), before + 1);
    EXPECT_TRUE(ui.boxes().back().text.starts_with("Save changes to ")) << ui.boxes().back().text;
    EXPECT_FALSE(ui.is_running());
}

// Nine variables scroll: Down on the last row brings the blank row into view, and Shift+Tab on the
// first row scrolls back one before it leaves the grid for Save As; Tab goes from a name to its type.
TEST_F(StructurePainter, TheKeysScrollTheRowsBeforeTheyLeaveTheGrid)
{
    open(PlOpenMode::New);
    for (int row = 0; row < 8; ++row)
        type_into(3200 + row, std::string(1, static_cast<char>('a' + row)));
    EXPECT_TRUE(IsWindowVisible(item(3003))) << "nine rows, the blank one included";
    // The bar stands upright beside the rows, and its lower arrow brings the next row up.
    const RECT bar = GetWindowRect(item(3003));
    const RECT first = GetWindowRect(item(3200));
    const RECT last = GetWindowRect(item(3207));
    EXPECT_GT(bar.bottom - bar.top, 4 * (bar.right - bar.left));
    EXPECT_GT(bar.left, first.right);
    EXPECT_LE(bar.top, first.top);
    EXPECT_GE(bar.bottom, last.bottom);
    ui.click(item(3003), {(bar.right - bar.left) / 2, bar.bottom - bar.top - 4});
    EXPECT_EQ(GetWindowText(item(3200)), "b");
    ui.click(item(3003), {(bar.right - bar.left) / 2, 4});
    EXPECT_EQ(GetWindowText(item(3200)), "a");
    ui.click(item(3207));
    ui.press(VK_DOWN);
    EXPECT_EQ(GetWindowText(item(3200)), "b");
    EXPECT_EQ(GetFocus(), item(3207));
    ui.type("i");
    EXPECT_EQ(GetWindowText(item(3217)), "string");
    ui.click(item(3200));
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(GetWindowText(item(3200)), "a") << "scrolled back a row";
    const HWND focused = GetFocus();
    EXPECT_TRUE(focused == item(3210) || IsChild(item(3210), focused)) << "on the first row's type";
    ui.click(item(3200));
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(GetFocus(), item(3007)) << "Save As";
    ui.click(item(3201));
    ui.press(VK_TAB);
    EXPECT_TRUE(GetFocus() == item(3211) || IsChild(item(3211), GetFocus()));
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), item(3202)) << "past a type without decimals, the next row's name";
    ui.press(VK_TAB, with_shift);
    EXPECT_TRUE(GetFocus() == item(3211) || IsChild(item(3211), GetFocus()));
    ui.click(item(3217));
    ui.press(VK_TAB);
    EXPECT_EQ(GetWindowText(item(3207)), "i") << "the last row's type scrolls on a row";
    EXPECT_EQ(GetFocus(), item(3207));
    ui.press(VK_ESCAPE);
    ui.answer_box(IDNO);
    ui.settle();
    ui.answer_box(IDCANCEL);
    ui.settle();
}

// Insert and Delete act on the row that holds the focus, also when the rows scroll under it.
TEST_F(StructurePainter, InsertAndDeleteFollowTheRowThatScrollsUnderTheFocus)
{
    open(PlOpenMode::New);
    for (int row = 0; row < 8; ++row)
        type_into(3200 + row, std::string(1, static_cast<char>('a' + row)));
    EXPECT_TRUE(IsWindowEnabled(item(3001)));
    ui.press(VK_DOWN);
    ASSERT_EQ(GetWindowText(item(3207)), "") << "the blank row came up under the focus";
    EXPECT_EQ(GetFocus(), item(3207));
    EXPECT_FALSE(IsWindowEnabled(item(3000)));
    EXPECT_FALSE(IsWindowEnabled(item(3001)));
    const RECT bar = GetWindowRect(item(3003));
    ui.click(item(3003), {(bar.right - bar.left) / 2, 4});
    ASSERT_EQ(GetWindowText(item(3207)), "h");
    EXPECT_TRUE(IsWindowEnabled(item(3001)));
    ui.click(item(3001));
    EXPECT_EQ(GetWindowText(item(3207)), "") << "h is gone";
    EXPECT_EQ(GetWindowText(item(3206)), "g");
    ui.press(VK_ESCAPE);
    ui.answer_box(IDNO);
    ui.settle();
    ui.answer_box(IDCANCEL);
    ui.settle();
}

// Insert by its letter puts a row above the one with the focus, which the focus then takes; OK stays the
// default button, so that Enter saves the rows as they stand.
TEST_F(StructurePainter, InsertByItsLetterLeavesEnterToOk)
{
    open(PlOpenMode::New);
    type_into(3200, "a");
    type_into(3201, "b");
    ui.press(VK_UP);
    ASSERT_EQ(GetFocus(), item(3200));
    ui.press('I', with_alt);
    EXPECT_EQ(GetFocus(), item(3200));
    EXPECT_EQ(GetWindowText(item(3201)), "a");
    ui.type("x");
    EXPECT_EQ(SendMessage(item(3008), WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON) << "OK is the default";
    EXPECT_EQ(SendMessage(item(3007), WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, 0) << "Save As is not";
    ui.press(VK_RETURN);
    save_as("s_x");
    EXPECT_NE(entry_text("s_x.srs").find("structure\r\n    string x\r\n    string a\r\n    string b\r\nend type"),
        std::string::npos)
        << entry_text("s_x.srs");
}

// Save As onto a stored structure asks once, in the save dialog, and Yes saves.
TEST_F(StructurePainter, SaveAsOntoAStoredStructureAsksOnce)
{
    open(PlOpenMode::Open, "s_a");
    type_into(3200, "m");
    ui.click(item(3007));
    const std::size_t before = ui.boxes().size();
    ui.answer_box(IDYES);
    save_as("s_a");
    EXPECT_FALSE(ui.is_running());
    ASSERT_EQ(ui.boxes().size(), before + 1);
    EXPECT_EQ(ui.boxes().back().text, "Replace existing s_a?");
    EXPECT_NE(entry_text("s_a.srs").find("global type s_a from structure\r\n    long m\r\nend type"), std::string::npos)
        << entry_text("s_a.srs");
}

TEST_F(StructurePainter, ReplaceIsAskedWhateverTheCaseAndAFailedSaveAsKeepsTheOldName)
{
    open(PlOpenMode::Open, "s_a");
    type_into(3201, "b");
    type_into(3211, "nosuchtype");
    // Save As to S_A: the stored s_a is named in another case, and is not replaced unasked.
    ui.answer_box(IDNO);
    ui.click(item(3007));
    save_as("S_A");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Replace existing S_A?");
    EXPECT_TRUE(ui.is_running());

    // Save As under a new name fails to compile: the sheet still names s_a, not the new one.
    ui.click(item(3007));
    save_as("s_b");
    ui.settle();
    EXPECT_TRUE(ui.is_running());
    const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1022))};
    PstSheet* sheet = sys_sheet_data<PstSheet>(nullptr, window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->structure_name, "s_a");
    EXPECT_EQ(OB_CLASS_NAME(*context->ob_context, sheet->class_id), "s_a");
    ui.close(ui.find("Compile Errors"));
    // The text that failed is not left for a run to compile.
    EXPECT_EQ(OB_IS_GROUP_IN_MEMORY(*context->ob_context, library, "s_b.str"), no_group);
    EXPECT_TRUE(RT_CREATE_RUN_CONTEXT(*context->runtime));
    // OK fails the same way on the stored s_a, which stays as it was stored; mended, it saves.
    ui.click(item(3008));
    ui.settle();
    ASSERT_TRUE(ui.find("Compile Errors"));
    ui.close(ui.find("Compile Errors"));
    EXPECT_TRUE(RT_CREATE_RUN_CONTEXT(*context->runtime));
    type_into(3211, "long");
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_a.srs").find("    long n\r\n    long b\r\nend type"), std::string::npos)
        << entry_text("s_a.srs");
}

// A structure within an object: the object's own structures are offered, New starts one, and OK asks
// for its name and declares it in the object's group, whose painter then saves it.
TEST_F(StructurePainter, AStructureWithinAnObjectIsDeclaredInItsGroup)
{
    ObContext& objects = *context->ob_context;
    const ObClassId app = OB_GLOBAL_REFERENCE_IN_LIB(objects, "app", library, 16451);
    ASSERT_FALSE(app.is_none());
    ui.start([&] { SYS_OPEN_PAINTER(*context, "PST_CREATE", context->frame, 1023, 0, &app); });
    ui.settle();
    const HWND offered = ui.find("Select Structure in Application");
    ASSERT_TRUE(offered);
    ui.press(VK_RETURN); // New, the only choice of an object without structures
    ui.settle();
    dialog = ui.find("New Structure");
    ASSERT_TRUE(dialog);
    const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1023))};
    EXPECT_EQ(GetWindowText(window), "Structure - (Untitled) for app");
    type_into(3200, "count");
    type_into(3210, "integer");
    ui.click(item(3008));
    ui.settle();
    const HWND save = ui.find("Save Structure in Application");
    ASSERT_TRUE(save);
    ui.type("s_local\n");
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    std::vector<std::string> declared;
    for (const ObClassEntry& entry : OB_GET_CLASSES_WITHIN_GROUP(objects, app.group, pst_structure_class))
        declared.push_back(entry.name);
    EXPECT_EQ(declared, (std::vector<std::string>{"s_local"}));

    // Opened again, the object offers it, and its rows are as typed.
    ui.start([&] { SYS_OPEN_PAINTER(*context, "PST_CREATE", context->frame, 1023, 0, &app); });
    ui.settle();
    ASSERT_TRUE(ui.find("Select Structure in Application"));
    ui.press(VK_RETURN);
    ui.settle();
    dialog = ui.find("Modify Structure");
    ASSERT_TRUE(dialog);
    const HWND again{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1023))};
    EXPECT_EQ(GetWindowText(again), "Structure - s_local for app");
    EXPECT_EQ(GetWindowText(item(3200)), "count");
    EXPECT_EQ(GetWindowText(item(3210)), "integer");
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_TRUE(ui.find("Select Structure in Application")) << "Cancel goes back to the choice";
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1023), 0);
}

// A new structure within an object whose text does not compile is not left declared in the object.
TEST_F(StructurePainter, AStructureWithinAnObjectThatDoesNotCompileIsNotDeclared)
{
    ObContext& objects = *context->ob_context;
    const ObClassId app = OB_GLOBAL_REFERENCE_IN_LIB(objects, "app", library, 16451);
    ASSERT_FALSE(app.is_none());
    ui.start([&] { SYS_OPEN_PAINTER(*context, "PST_CREATE", context->frame, 1023, 0, &app); });
    ui.settle();
    ASSERT_TRUE(ui.find("Select Structure in Application"));
    ui.press(VK_RETURN);
    ui.settle();
    dialog = ui.find("New Structure");
    ASSERT_TRUE(dialog);
    type_into(3200, "count");
    type_into(3210, "nosuchtype");
    ui.click(item(3008));
    ui.settle();
    ASSERT_TRUE(ui.find("Save Structure in Application"));
    ui.type("s_bad\n");
    ui.settle();
    ASSERT_TRUE(ui.find("Compile Errors"));
    ui.close(ui.find("Compile Errors"));
    EXPECT_TRUE(OB_GET_CLASSES_WITHIN_GROUP(objects, app.group, pst_structure_class).empty());
    ui.answer_box(IDNO);
    ui.press(VK_ESCAPE);
    ui.settle();
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(ui.is_running());
}

// The rows show a field's name, type and decimals; what else the stored text declares (a blob's length, a
// decimal without places, a type's short name, an initial value) is kept by a save, which changes only what
// was changed.
TEST_F(StructurePainter, ASaveKeepsWhatTheRowsDoNotShow)
{
    delete_file(library);
    ProjectBuilder builder(library);
    ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
        {"s_x.srs",
            "global type s_x from structure\n    decimal d\n    blob {10} b\n    char c\n"
            "    integer k = 5\n    string t = \"a, b\"\n    long a[3] = {1, 2, 3}\n    integer p, q\nend type\n"}}));
    const std::string kept = "global type s_x from structure\r\n    decimal d\r\n    blob {10} b\r\n    char c\r\n"
                             "    integer k = 5\r\n    string t = \"a, b\"\r\n    long a[3] = {1, 2, 3}\r\n"
                             "    integer p\r\n    integer q\r\nend type";
    open(PlOpenMode::Open, "s_x");
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_x.srs").find(kept), std::string::npos) << entry_text("s_x.srs");

    // One type and one decimals field changed: those two lines change, and k keeps its value.
    open(PlOpenMode::Open, "s_x");
    EXPECT_EQ(GetWindowText(item(3203)), "k");
    type_into(3213, "long");
    type_into(3220, "2");
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    std::string changed = kept;
    changed.replace(changed.find("decimal d"), 9, "decimal {2} d");
    changed.replace(changed.find("integer k"), 9, "long k");
    EXPECT_NE(entry_text("s_x.srs").find(changed), std::string::npos) << entry_text("s_x.srs");
}

// The sheet of a stored structure is titled with its name while it is modified.
TEST_F(StructurePainter, AnOpenedStructureTitlesItsSheet)
{
    open(PlOpenMode::Open, "s_a");
    const HWND window{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1022))};
    ASSERT_TRUE(window);
    EXPECT_EQ(GetWindowText(window), "Structure - s_a");
    ui.press(VK_ESCAPE);
    ui.settle();
    if (ui.find("Select Structure")) {
        ui.press(VK_ESCAPE);
        ui.settle();
    }
    EXPECT_FALSE(ui.is_running());
}

// A plain OK on a stored structure keeps the comment given at Save As; the status line reports a save
// only when the structure compiled and was stored.
TEST_F(StructurePainter, APlainSaveKeepsTheCommentAndOnlyWhatWasStoredIsReported)
{
    open(PlOpenMode::New);
    type_into(3200, "v1");
    ui.click(item(3008));
    save_as("s_c2", "c2 comment");
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(comment_of("s_c2.srs"), "c2 comment");
    EXPECT_EQ(sys_status_text(*context), "Saved s_c2 in " + library);

    open(PlOpenMode::Open, "s_c2");
    type_into(3201, "v2");
    ui.click(item(3008));
    ui.settle();
    EXPECT_FALSE(ui.is_running());
    EXPECT_NE(entry_text("s_c2.srs").find("string v2"), std::string::npos);
    EXPECT_EQ(comment_of("s_c2.srs"), "c2 comment");

    open(PlOpenMode::New);
    type_into(3200, "w1");
    type_into(3210, "nosuchtype");
    ui.click(item(3008));
    save_as("s_bad");
    ui.close(ui.find("Compile Errors"));
    EXPECT_EQ(entry_text("s_bad.srs"), "");
    EXPECT_EQ(sys_status_text(*context), "Ready");
    ui.press(VK_ESCAPE);
    ui.answer_box(IDNO);
    ui.settle();
}

TEST(StructureSource, IsBuiltAsTheCompilerReadsIt)
{
    const std::vector<PstVariable> variables{{.type = "string", .name = "full_name"},
        {.decimals = 2, .type = "Decimal", .name = "salary"}, {.type = "integer", .name = "scores[10]"}, {}};
    EXPECT_EQ(pst_build_structure_source(variables, "s_person", false),
        "type s_person from structure\r\n    string full_name\r\n    Decimal {2} salary\r\n"
        "    integer scores[10]\r\nend type");
    ScriptFixture app;
    EXPECT_TRUE(app.compile({{"s_person.srs",
        "global type s_person from structure\n    string full_name\n"
        "    decimal {2} salary\n    integer scores[10]\nend type\n"}}))
        << app.errors();
}

TEST_F(StructurePainter, NamesAndDecimalsAreChecked)
{
    // A structure has one field of a name, whatever its bounds and letter case.
    const std::vector<PstVariable> variables{{.type = "long", .name = "a[5]"}, {.type = "long", .name = "a"},
        {.type = "long", .name = "Total"}, {.type = "long", .name = "total"}, {.type = "long", .name = "x[3]"}};
    const struct {
        std::string_view text;
        int message;
    } names[] = {{"a[5]", 4016}, {"a", 4016}, {"total", 4016}, {"x[3]", 0}, {"b[", 4008}, {"b [3]", 0}, {"9x", 4008},
        {"", 4008}};
    for (const auto& [text, message] : names)
        EXPECT_EQ(pst_check_variable_name(*context, variables, text), message) << text;
    for (const auto& [text, message] :
        {std::pair<std::string_view, int>{"0", 0}, {"18", 0}, {"19", 4007}, {"", 4007}, {"1a", 4007}, {"07", 0}})
        EXPECT_EQ(pst_check_decimals(text), message) << text;
}

} // namespace
} // namespace kv::test
