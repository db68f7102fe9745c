// The korvane program.
#include "painters/kit/kit.h"
#include "programs/commands.h"

#include <vector>

int main(int argc, char** argv)
{
    kv::kvc_init_library();
    return kv::run_korvane(std::vector<std::string>(argv + 1, argv + argc));
}
