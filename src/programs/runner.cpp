// The runner. A built executable is a copy of this program with an application appended to it.
#include "library/sqlite_setup.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "programs/deferred_kit.h"
#include "rtfunc/windows/application.h"

#include <span>
#include <string>

int main(int argc, char** argv)
{
    kv::lmi_configure_sqlite();
    // The application sees its arguments as one line.
    std::string command_line;
    for (const char* argument : std::span(argv + 1, argv + argc)) {
        if (!command_line.empty())
            command_line += ' ';
        command_line += kv::from_utf8(argument);
    }
    kv::offer_control_kit_when_needed();
    return kv::FN_RUNEXECUTABLE(kv::GetModuleFileName(), command_line);
}
