// The korvane program. It links the painters' libraries and has each register itself with the
// environment's frame, which knows none of them.
#include "library/sqlite_setup.h"
#include "programs/commands.h"
#include "programs/painters.h"

#include <vector>

int main(int argc, char** argv)
{
    kv::lmi_configure_sqlite();
    kv::register_painters();
    return kv::run_korvane(std::vector<std::string>(argv + 1, argv + argc));
}
