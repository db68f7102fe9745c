// Listing a library for the library painter's tree must grow with the entries, not with their
// square: each object's comment is found in its own source entry by name.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "library/library.h"
#include "painters/library/entry_listing.h"
#include "support/ratio.h"

namespace kv::bench {
namespace {

// Builds one library of 1,000 objects and one of 5,000, lists each five times by turns and reports
// the ratio of the shortest times. Growth in proportion gives about 5 and growth with the square
// about 25, so a limit of 7.5 tells them apart.
constexpr int few = 1000;
constexpr int many = 5000;

std::string make_library(int objects)
{
    const std::string path = "listing_" + std::to_string(objects) + ".kvl";
    // Clears what an earlier run left under the same name.
    LMI_DELETE_LIBRARY(path);
    LMI_CREATE_LIBRARY(path);
    LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::write);
    for (int number = 0; number < objects; ++number) {
        const std::string name = "w_" + std::to_string(number);
        lmi_store_entry(*library, name + ".win", Bytes(200, 'x'));
        // Only the source entry carries the comment, so the listing has to match it to the .win
        // entry.
        lmi_store_entry(*library, name + ".srw", Bytes(200, 'x'), "window number " + std::to_string(number));
    }
    LMI_CLOSE_LIBRARY(library);
    return path;
}

double seconds_to_list(const std::string& path, int objects)
{
    return seconds([&] {
        const auto listed = pl_list_library(path, {});
        // One item is expected for each object, not for each entry: 5,000 from 10,000 stored.
        if (!listed || static_cast<int>(listed->size()) != objects)
            throw std::runtime_error("the library did not list whole");
    });
}

} // namespace

void run_benchmarks()
{
    const std::string small = make_library(few);
    const std::string large = make_library(many);
    double few_seconds = seconds_to_list(small, few);
    double many_seconds = seconds_to_list(large, many);
    // Starts at 1 because the first pair is timed above.
    for (int run = 1; run < 5; ++run) {
        few_seconds = std::min(few_seconds, seconds_to_list(small, few));
        many_seconds = std::min(many_seconds, seconds_to_list(large, many));
    }
    report_ratio("listing 5,000 library entries for the tree / 1,000", many_seconds, few_seconds, 7.5);
}

} // namespace kv::bench
