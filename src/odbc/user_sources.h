// The user's file of data sources, which the driver manager makes, empty, as soon as it looks into one
// that is not there: listing the sources, reading a setting of one, or connecting to one by its name.
#pragma once

#include <filesystem>

namespace kv {

// While one is alive, the driver manager may look for the user's data sources: a file of them that was
// not there before, and that is still empty afterwards, is taken away again. One that was there stays.
class OdbUserSourcesLook {
public:
    OdbUserSourcesLook();
    OdbUserSourcesLook(const OdbUserSourcesLook&) = delete;
    OdbUserSourcesLook& operator=(const OdbUserSourcesLook&) = delete;
    ~OdbUserSourcesLook();

private:
    std::filesystem::path file_;
    bool was_there_ = true;
};

} // namespace kv
