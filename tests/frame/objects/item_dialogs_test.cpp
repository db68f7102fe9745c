// The function and structure dialogs, on an object compiled into memory.
#include "frame/objects/dialog_fixture.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "objmgr/class_queries.h"
#include "objmgr/object_source.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/script_fixture.h"

namespace kv::test {
namespace {

using namespace pl_control;

class ItemDialogs : public DialogFixture {
protected:
    ItemDialogs()
    {
        EXPECT_TRUE(scripts.compile({application(""), user_object("u_calc", "nonvisualobject", R"(forward prototypes
public function long f_twice (long n)
public function long f_calc ()
end prototypes
public function long f_twice (long n);return 2 * n
end function
public function long f_calc ();return f_twice(21)
end function)")}))
            << scripts.errors();
        calc = OB_GLOBAL_REFERENCE(scripts.context(), "u_calc");
        // The environment borrows the compiled object's object manager for the test.
        context.ob_context.reset(&scripts.context());
    }
    ~ItemDialogs() override { context.ob_context.release(); }

    ScriptFixture scripts;
    ObClassId calc;
};

TEST_F(ItemDialogs, AFunctionIsFoundWhateverItsCaseAndCanBeDeleted)
{
    ASSERT_FALSE(calc.is_none());
    PlItemSelection chosen;
    ui.start([&] { chosen = PL_OPENOBJECTITEMDLG(context, PlObjectType::user_object_functions, {}, calc); });
    ASSERT_TRUE(wait_for("Select Function in User Object"));
    EXPECT_EQ(lines(object_list), (std::vector<std::string>{"f_calc", "f_twice"}));
    EXPECT_EQ(GetDlgItemText(dialog, name_edit), "f_calc");
    ui.screenshot("item_open", dialog);

    ui.press('F', with_alt);
    ui.type("F_NONE\n");
    ASSERT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().back().text, "Function F_NONE not found.");
    ui.type("F_TWICE\n");
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(chosen.status, PlItemStatus::chosen);
    EXPECT_EQ(chosen.name, "f_twice");
    EXPECT_EQ(OB_GET_FUNCTION_NAME(scripts.context(), calc, chosen.index), "f_twice");

    ui.start([&] { chosen = PL_OPENOBJECTITEMDLG(context, PlObjectType::user_object_functions, {}, calc); });
    ASSERT_TRUE(wait_for("Select Function in User Object"));
    ui.answer_box(IDYES);
    ui.press('D', with_alt);
    EXPECT_EQ(ui.boxes().back().text, "Delete function f_calc?");
    EXPECT_EQ(chosen.status, PlItemStatus::deleted);
    EXPECT_EQ(OB_GET_FUNCTION_NAMES(scripts.context(), calc), (std::vector<std::string>{"f_twice"}));
}

TEST_F(ItemDialogs, AnObjectWithoutItemsOffersOnlyNew)
{
    PlItemSelection chosen;
    ui.start([&] { chosen = PL_OPENOBJECTITEMDLG(context, PlObjectType::user_object_structures, {}, calc); });
    ASSERT_TRUE(wait_for("Select Structure in User Object"));
    EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
    EXPECT_FALSE(IsWindowEnabled(item(delete_button)));
    EXPECT_EQ(GetFocus(), item(new_button));
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen.status, PlItemStatus::new_item);
}

TEST_F(ItemDialogs, SavingWantsAValidName)
{
    PlItemSaveSelection saved;
    ui.start([&] { saved = PL_SAVEOBJECTITEMDLG(context, PlObjectType::user_object_functions, {}, "1abc", calc); });
    ASSERT_TRUE(wait_for("Save Function in User Object"));
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().back().text, "'1abc' is an invalid name.");
    ui.type("f_calc\n");
    EXPECT_EQ(saved.status, PlSaveStatus::saved);
    EXPECT_EQ(saved.name, "f_calc");

    // A structure is a type of its own, so a system class's name is refused for it.
    ui.start([&] { saved = PL_SAVEOBJECTITEMDLG(context, PlObjectType::user_object_structures, {}, "window", calc); });
    ASSERT_TRUE(wait_for("Save Structure in User Object"));
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.is_running());
    EXPECT_EQ(ui.boxes().back().text, "'window' is an invalid name.");
    ui.type("s_window\n");
    EXPECT_EQ(saved.status, PlSaveStatus::saved);
    EXPECT_EQ(saved.name, "s_window");
}

} // namespace
} // namespace kv::test
