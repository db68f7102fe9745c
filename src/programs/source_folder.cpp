// Reading source files.
#include "programs/source_folder.h"

#include "objmgr/group_table.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"

namespace kv {
namespace {

constexpr std::string_view export_header = "$KVExportHeader$";
constexpr std::string_view export_comments = "$KVExportComments$";

// Answers the rest of the line when the text begins with the mark.
std::string take_header_line(SourceFile& file, std::string_view mark)
{
    // Text that does not begin with the mark stays as it is and the count does not change, so a
    // file without a header passes through untouched.
    if (!file.text.starts_with(mark))
        return {};
    // Without a newline, find gives npos, so the minimum picks the last index and `end` becomes
    // the size: the whole text is the header line. The text cannot be empty here, since it begins
    // with the mark.
    const std::size_t end = std::min(file.text.find('\n'), file.text.size() - 1) + 1;
    std::string rest(trim(std::string_view(file.text).substr(mark.size(), end - mark.size())));
    file.text.erase(0, end);
    ++file.header_lines;
    return rest;
}

bool is_source_entry(std::string_view name)
{
    // Leaves out hidden files, names whose ending stands for no class, and names that are already
    // in their compiled form.
    return !name.starts_with('.') && ob_entry_class(name) != no_type && ob_compiled_entry_name(name) != name;
}

} // namespace

SourceFile parse_source_file(std::string_view file_name, std::string_view bytes)
{
    SourceFile file{std::string(file_name), text_of_file(bytes), {}, 0};
    // The order matters: each call looks only at the very start of the text, so the comment line
    // is found only once the header line is gone.
    take_header_line(file, export_header);
    file.comment = take_header_line(file, export_comments);
    return file;
}

std::optional<std::vector<SourceFile>> read_source_folder(std::string_view folder, std::string& error)
{
    if (!folder_exists(folder)) {
        error = std::string(folder) + ": no such folder";
        return std::nullopt;
    }
    std::vector<SourceFile> files;
    for (const FileInfo& found : list_folder(folder)) {
        if (found.is_folder || !is_source_entry(found.name))
            continue;
        const std::optional<std::string> bytes = read_whole_file(join_path(folder, found.name));
        // One unreadable file ends the whole read, and the files parsed before it are dropped.
        if (!bytes) {
            error = found.name + ": cannot be read";
            return std::nullopt;
        }
        files.push_back(parse_source_file(found.name, *bytes));
    }
    return files;
}

} // namespace kv
