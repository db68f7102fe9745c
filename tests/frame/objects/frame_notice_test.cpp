// What the object dialogs tell the environment's frame about the objects they open, save and delete.
#include "frame/frame.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/library.h"
#include "platform/kernel/file.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(FrameNotices, TellTheFrameOfKindsThatHaveAPainter)
{
    delete_file(environment_profile_path());
    UiDriver ui;
    std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    ASSERT_TRUE(context);
    const std::string library = scratch_path("notices.kvl");
    ASSERT_EQ(LMI_CREATE_LIBRARY(library), LmiResult::ok);
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        lmi_store_entry(*opened, "d_emp.srd", bytes_of("source"));
        lmi_store_entry(*opened, "d_emp.gfo", bytes_of("compiled"));
        LMI_CLOSE_LIBRARY(opened);
    }
    ASSERT_EQ(pl_delete_object_entries(*context, {}, library, "d_emp", false, true, PlObjectType::gridform),
        PlDeleteResult::deleted);
    EXPECT_EQ(sys_status_text(*context), "Deleted d_emp in " + library);
    EXPECT_EQ(context->notice, nullptr);

    // A Gridform chosen for a control has no painter of its own to tell about.
    pl_notify_frame(*context, SysObjectNotice::Opened, PlObjectType::gridform_for_window, "d_other", library);
    EXPECT_EQ(sys_status_text(*context), "Deleted d_emp in " + library);
    sys_close_environment(*context);
}

} // namespace
} // namespace kv::test
