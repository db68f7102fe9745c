// The korvane program.
#include "programs/commands.h"

#include <vector>

int main(int argc, char** argv)
{
    return kv::run_korvane(std::vector<std::string>(argv + 1, argv + argc));
}
