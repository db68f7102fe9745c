// Copying entries one by one, as optimizing a library does, must not slow down as the library grows.
// Each copy opens both libraries and commits to disk, so its time is mostly the disk's; the two
// counts are timed by turns, so that what else the machine does falls on both alike.
#include <algorithm>
#include <stdexcept>

#include "library/library.h"
#include "support/ratio.h"

namespace kv::bench {
namespace {

constexpr int few = 250;
constexpr int many = 1000;

std::string entry_name(int number)
{
    return "w_" + std::to_string(number) + ".srw";
}

double seconds_to_copy(int entries)
{
    const auto copy = [entries] {
        for (int number = 0; number < entries; ++number) {
            if (LMI_COPY_ENTRY(entry_name(number), {}, "source.kvl", "copy.kvl") != LmiResult::ok)
                throw std::runtime_error("cannot copy an entry");
        }
    };
    return seconds(copy, 1, [] {
        LMI_DELETE_LIBRARY("copy.kvl");
        LMI_CREATE_LIBRARY("copy.kvl");
    });
}

} // namespace

void run_benchmarks()
{
    LMI_CREATE_LIBRARY("source.kvl");
    const LibraryHandle source = LMI_OPEN_LIBRARY("source.kvl", LibraryMode::write);
    for (int number = 0; number < many; ++number)
        lmi_store_entry(*source, entry_name(number), Bytes(4000, 'x'));
    double many_seconds = seconds_to_copy(many);
    double few_seconds = seconds_to_copy(few);
    for (int run = 1; run < 5; ++run) {
        many_seconds = std::min(many_seconds, seconds_to_copy(many));
        few_seconds = std::min(few_seconds, seconds_to_copy(few));
    }
    report_ratio("copying 1,000 library entries / 250", many_seconds, few_seconds, 6);
}

} // namespace kv::bench
