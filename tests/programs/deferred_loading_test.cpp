// What a built executable loads only when first needed: the control kit, which then answers the call that
// loaded it, and the compiler, for the script language's keywords.
#include "bgraph/graph_kit.h"
#include "dbi/dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window.h"
#include "programs/deferred_kit.h"
#include "vbx/vbx_host.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Asks the dynamic linker without changing the answer: RTLD_NOLOAD yields a handle only for a
// library already in the process, so the check itself never loads one.
bool is_loaded(std::string_view library)
{
    const std::string file = native_path(join_path(installation_folder(), library));
    void* const loaded = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which would keep the library
    // loaded if it were not given back.
    if (loaded)
        dlclose(loaded);
    return loaded != nullptr;
}

TEST(DeferredKit, TheFirstGraphListLoadsTheKitWhichFillsIt)
{
    offer_control_kit_when_needed();
    // Both kit tests start from this state, so neither can pass after the other in one process
    // while the kit stays loaded.
    ASSERT_FALSE(is_loaded("libkvctl030.so"));
    const HWND combo =
        CreateWindow("combobox", "", WS_POPUP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 0, 0, 120, 90, {});
    bgr_control_kit()->init_line_style_combo(combo, BgrLineStyle::dot);
    EXPECT_TRUE(is_loaded("libkvctl030.so"));
    // The five styles and none, with the dotted line chosen.
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 6);
    // The chosen row's index is looked up first, then its data: the pen style in the low word, 1
    // in the high word.
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, SendMessage(combo, CB_GETCURSEL, 0, 0), 0), MAKELONG(PS_DOT, 1));
    DestroyWindow(combo);
}

// Hands the creation parameter straight back as the dialog's result, so the caller can tell that
// this procedure ran.
LRESULT ends_at_once(HWND dialog, unsigned message, WPARAM, LPARAM parameter)
{
    if (message == WM_INITDIALOG)
        EndDialog(dialog, static_cast<int>(parameter));
    return message == WM_INITDIALOG;
}

TEST(DeferredKit, ADriverDialogLoadsTheKitAndKeepsItsProcedureAndResult)
{
    offer_control_kit_when_needed();
    ASSERT_FALSE(is_loaded("libkvctl030.so"));
    const DialogTemplate dialog{"Connect", dlg::with_buttons(dlg::label("Server"), {dlg::ok(), dlg::cancel()})};
    // The 7 arrives as the LPARAM of WM_INITDIALOG, goes to EndDialog and comes back as the
    // result.
    EXPECT_EQ(DBI_KVC_DIALOGBOXPARAM(dialog, {}, ends_at_once, 7), 7);
    EXPECT_TRUE(is_loaded("libkvctl030.so"));
}

TEST(DeferredCompiler, AControlsNameThatIsAKeywordLoadsTheCompilerAndIsPrefixed)
{
    ASSERT_FALSE(is_loaded("libkvcmp030.so"));
    // Even a name that is no keyword, and so comes back unchanged, loads the compiler.
    EXPECT_EQ(VBX_PACKNAMESTRING("Caption"), "Caption");
    EXPECT_TRUE(is_loaded("libkvcmp030.so"));
    EXPECT_EQ(VBX_PACKNAMESTRING("If"), "VBIf");
}

} // namespace
} // namespace kv::test
