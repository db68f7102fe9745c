// The program that object_dialogs_desktop_test.sh works from outside: it opens Select and then Save
// over a library in the folder given, and prints what each answered.
#include "frame/context.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/library_list.h"
#include "painters/kit/kit.h"
#include "platform/kernel/path.h"

#include <cstdio>
#include <fmt/core.h>

using namespace kv;

int main(int argc, char** argv)
{
    if (argc < 2 || !set_current_folder(argv[1]))
        return 2;
    kvc_init_library();
    const std::string library = full_path("one.kvl");
    LMI_CREATE_LIBRARY(library);
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
    for (const char* entry : {"w_main.win", "w_main.srw", "w_emp.win", "w_emp.srw"})
        lmi_store_entry(*opened, entry, bytes_of(entry), "the window");
    LMI_CLOSE_LIBRARY(opened);

    SysPainterContext context;
    context.ob_context = OB_MGR_INIT();
    OB_SET_LIBLIST(*context.ob_context, {&library, 1});
    SYS_PROFILE_SET_STRING(&context, "application", "DefLib", library);

    const PlObjectSelection chosen = PL_OPENOBJECTDLG(context, PlObjectType::window, {});
    fmt::print("chosen {} {}\n", static_cast<int>(chosen.status), chosen.name);
    std::fflush(stdout);
    const PlSaveSelection saved = PL_SAVEOBJECTDLG(context, PlObjectType::window, {}, "w_main", std::nullopt, false);
    fmt::print("saved {} {}\n", static_cast<int>(saved.status), saved.name);
    return 0;
}
