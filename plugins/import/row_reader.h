// What each of the bundled import plug-ins supplies; entries.cpp makes a plug-in of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kv {

class RowReader {
public:
    virtual ~RowReader() = default;
    // Appends the items of the next row; false at the end.
    virtual bool read_row(std::vector<std::string>& items) = 0;
};

// Null when the contents are not of the plug-in's kind.
[[gnu::visibility("hidden")]] std::unique_ptr<RowReader> make_row_reader(std::string contents, char decimal_separator);

} // namespace kv
