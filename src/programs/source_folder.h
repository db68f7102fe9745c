// A folder of object source: one entry a file, named as the entry, with or without the export header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct SourceFile {
    std::string file_name; // such as "w_main.srw"
    std::string text;      // Windows-1252, without the header
    std::string comment;   // from the header
    int header_lines = 0;
};

// Takes the header off a file's bytes, which may be UTF-8.
SourceFile parse_source_file(std::string_view file_name, std::string_view bytes);

// The source files in name order; any other file is passed over. Nothing, with the reason in `error`,
// when the folder or one of them cannot be read.
std::optional<std::vector<SourceFile>> read_source_folder(std::string_view folder, std::string& error);

} // namespace kv
