// The log's file operations. A statement is written in one piece, so a reader never sees half of one.
#include "painters/shared/activity_log.h"

namespace kv {
namespace {

constexpr std::string_view log_prefix = "LOG";
constexpr std::size_t separator_width = 120;

// The ";" takes the place of the first trailing blank, or follows a statement that ends in text. A
// statement of blanks alone gets its ";" in front of them, and one that ends in its own ";" (as some
// DBMSs give a view's text) keeps that one alone.
std::string terminated(std::string_view statement)
{
    const std::size_t last = statement.find_last_not_of(' ');
    if (last != std::string_view::npos && statement[last] == ';')
        return std::string(statement);
    const std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    std::string text(statement.substr(0, end));
    text += ';';
    if (end < statement.size())
        text += statement.substr(end + 1);
    return text;
}

} // namespace

std::optional<std::string> PDX_CREATELOGFILE()
{
    std::string name = GetTempFileName(log_prefix);
    if (name.empty())
        return std::nullopt;
    return name;
}

std::size_t PDX_WRITELOGFILE(std::string_view statement, std::string_view file)
{
    File log = OpenFile(file, OF_WRITE);
    if (!log)
        return 0;
    const std::int32_t length = PDX_FILELENGTH(log);
    log.seek(0, SeekFrom::end);
    std::string text = length > 0 ? std::string(separator_width, ' ') : std::string();
    text += terminated(statement);
    // Whole lines only: a reader takes the file 120 bytes a line.
    if (const std::size_t part = text.size() % separator_width; part != 0)
        text.append(separator_width - part, ' ');
    return log.write(text) ? text.size() : 0;
}

File PDX_OPENLOGFILE(std::string_view file)
{
    return OpenFile(file, OF_READWRITE);
}

bool PDX_CLEARLOGFILE(std::string_view file)
{
    File log = OpenFile(file, OF_WRITE | OF_CREATE);
    return log && log.close();
}

bool PDX_DELETELOGFILE(std::string_view file)
{
    return delete_file(file);
}

std::int32_t PDX_FILELENGTH(File& file)
{
    const std::int64_t position = file.position();
    const std::int64_t end = file.seek(0, SeekFrom::end);
    file.seek(position);
    return static_cast<std::int32_t>(end);
}

} // namespace kv
