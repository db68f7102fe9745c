// Running a delivered executable.
#include "library/library.h"
#include "objmgr/executable.h"
#include "objmgr/group_editing.h"
#include "objmgr/library_list.h"
#include "platform/kernel/file.h"
#include "rtfunc/windows/application.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace kv::test {
namespace {

ObjectSource base_object(const std::string& fields)
{
    return user_object("u_base", "nonvisualobject", "type variables\n" + fields + "long n = 1\nend variables\n");
}

// The dynamic library is delivered again with its ancestor compiled anew, fields added ahead of the old
// ones, beside an executable whose descendant and scripts were compiled against the old one.
TEST(Executables, ANewerDynamicLibraryKeepsTheFieldsThatTheExecutableNames)
{
    const std::string executable = scratch_path("shop");
    const std::string dynamic = scratch_path("base.kvl");
    {
        ScriptFixture app;
        ASSERT_TRUE(app.compile({application(
                                     "u_kid kid\nint f\nkid = create u_kid\n"
                                     "f = FileOpen('result.txt', LineMode!, WriteAccess!, LockWrite!, Replace!)\n"
                                     "FileWrite(f, kid.tag + String(kid.n))\nFileClose(f)"),
            base_object(""),
            user_object("u_kid", "u_base",
                "type variables\nstring tag = 'kid'\nend variables\non u_kid.create;call super::create\nn = 5\nend on")}))
            << app.errors();
        ASSERT_TRUE(app.save_and_reload());
        LMI_CREATE_LIBRARY(dynamic);
        ASSERT_TRUE(OB_MOVE_GROUP_WITH_NAME(app.context(), "u_base.udo", app.library(), dynamic));
        OB_SET_LIBLIST(app.context(), std::vector<std::string>{app.library(), dynamic});
        ASSERT_TRUE(OB_CREATE_EXECUTABLE(app.context(), {executable, {}, {{false, app.library()}, {true, dynamic}}}));
    }
    const std::string delivered = scratch_path("base.kvd");
    rename_file(dynamic, delivered);
    ASSERT_EQ(FN_RUNEXECUTABLE(executable, ""), 0);
    EXPECT_EQ(read_file(scratch_path("result.txt")), "kid5\r\n");

    // Stamps count whole seconds, and a build moves them a little ahead of the clock.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ScriptFixture newer;
    ASSERT_TRUE(newer.compile({application(""), base_object("string extra = 'x'\ndouble d = 2.5\n")}))
        << newer.errors();
    ASSERT_TRUE(newer.save_and_reload());
    ASSERT_EQ(LMI_COPY_ENTRY("u_base.udo", {}, newer.library(), delivered), LmiResult::ok);
    ASSERT_EQ(FN_RUNEXECUTABLE(executable, ""), 0);
    EXPECT_EQ(read_file(scratch_path("result.txt")), "kid5\r\n");
}

} // namespace
} // namespace kv::test
