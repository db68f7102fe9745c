// The program that script_painter_desktop_test.sh works from outside: the environment on a library of
// one application, with the script painter open on its open event. When the frame closes it prints
// the script that the painter stored.
#include "frame/current_application.h"
#include "frame/frame.h"
#include "objmgr/object_source.h"
#include "painters/kit/kit.h"
#include "painters/script/sheet/painter.h"
#include "platform/kernel/path.h"
#include "programs/project_builder.h"
#include "programs/source_folder.h"

#include <algorithm>
#include <cstdio>
#include <fmt/core.h>

using namespace kv;

int main(int argc, char** argv)
{
    if (argc < 2 || !set_current_folder(argv[1]))
        return 2;
    kvc_init_library();
    ps_register_painter();
    const std::string library = full_path("app.kvl");
    ProjectBuilder builder(library);
    const SourceFile application{"app.sra", R"(global type app from application
end type
global app app

global variables
long total
end variables

on app.open;total = 1
end on
)"};
    if (!builder.build_library({application}))
        return 3;
    std::unique_ptr<SysPainterContext> context = sys_open_environment({library, "app"});
    if (!context || !context->application)
        return 4;
    const ObClassId app = context->application->class_id;
    const PsCreateRequest request{{}, app};
    if (!PS_CREATE({}, 1012, 0, &request, *context))
        return 5;
    const int status = sys_run_environment(*context);
    const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(*context->ob_context, app);
    const int open = static_cast<int>(std::ranges::find(events, "open") - events.begin());
    std::string stored = OB_GET_ROUTINE_SRC(*context->ob_context, app, open);
    std::ranges::replace(stored, '\r', ' ');
    std::ranges::replace(stored, '\n', ' ');
    fmt::print("stored {}\n", stored);
    return status;
}
