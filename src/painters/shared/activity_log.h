// Activity logs: the SQL statements that a painter sent, in a private temporary file that the painter
// creates, appends to, shows, empties, saves elsewhere and deletes. The painter keeps the name.
//
// The file is a sequence of 120-byte lines. Each statement is written as given with ";" after its last
// non-blank character, filled up with blanks to a whole line, and every statement but the first is
// preceded by a line of 120 blanks. No line breaks are written.
#pragma once

#include "platform/kernel/file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A new, empty file in the temporary folder that only its owner may read, or nothing.
std::optional<std::string> PDX_CREATELOGFILE();
// The number of bytes written: 0 when the file cannot be opened or written.
std::size_t PDX_WRITELOGFILE(std::string_view statement, std::string_view file);
// Opened for reading and writing; false when it cannot be.
File PDX_OPENLOGFILE(std::string_view file);
bool PDX_CLEARLOGFILE(std::string_view file);
bool PDX_DELETELOGFILE(std::string_view file);
// The position is left where it was.
std::int32_t PDX_FILELENGTH(File& file);

} // namespace kv
