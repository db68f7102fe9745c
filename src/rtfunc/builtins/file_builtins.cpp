// The built-ins that read and write files. One call moves at most 32765 bytes, so that its count
// fits an int. Line mode writes CR LF, and reads lines that end in CR LF or in LF alone.

#include "interp/errors.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/window_context.h"
#include "shared/gui/dialog_helpers.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int last_file_number = 510;
constexpr std::size_t longest_transfer = 32765;
constexpr std::size_t line_piece_size = 1024;
constexpr int end_of_file = -100;

// By sys::FileLock and by sys::SeekOrigin.
constexpr unsigned sharing_rules[] = {OF_SHARE_EXCLUSIVE, OF_SHARE_DENY_READ, OF_SHARE_DENY_WRITE, OF_SHARE_DENY_NONE};
constexpr SeekFrom seek_origins[] = {SeekFrom::start, SeekFrom::current, SeekFrom::end};

enum OpenArgument { name_argument, mode_argument, access_argument, lock_argument, write_mode_argument };

FnOpenFile* fn_find_open_file(const OtArgList& args)
{
    FnOpenFiles& files = fn_context(args.run()).open_files;
    const auto found = files.find(args.int_value(0));
    return found == files.end() ? nullptr : &found->second;
}

int fn_alloc_file_number(const FnOpenFiles& files)
{
    int number = 1;
    while (files.contains(number))
        ++number;
    return number;
}

bool open_options_in_range(const OtArgList& args)
{
    return args.uint_value(mode_argument) <= 1 && args.uint_value(access_argument) <= 1
        && args.uint_value(lock_argument) < std::size(sharing_rules) && args.uint_value(write_mode_argument) <= 1;
}

File open_for_writing(std::string_view name, unsigned sharing, sys::FileWriteMode write_mode)
{
    const bool keeps_contents = write_mode == sys::FileWriteMode::Append && file_exists(name);
    File file = OpenFile(name, OF_WRITE | sharing | (keeps_contents ? 0 : OF_CREATE));
    if (file)
        file.seek(0, SeekFrom::end);
    return file;
}

OtValue fn_file_open(OtArgList& args)
{
    if (args.any_null() || !open_options_in_range(args)) {
        RT_ERROR(args.run(), RtError::EnumOutOfRange);
        return args.any_null() ? OtValue::null(type_int) : success_if(false);
    }
    FnOpenFiles& files = fn_context(args.run()).open_files;
    const int number = fn_alloc_file_number(files);
    if (number > last_file_number)
        return success_if(false);

    const std::string name = args.text(name_argument);
    const unsigned sharing = sharing_rules[args.int_value(lock_argument)];
    const auto access = option_argument<sys::FileAccess>(args, access_argument);
    File file = access == sys::FileAccess::ReadAccess
        ? OpenFile(name, OF_READ | sharing)
        : open_for_writing(name, sharing, option_argument<sys::FileWriteMode>(args, write_mode_argument));
    if (!file)
        return success_if(false);
    files.emplace(number, FnOpenFile{std::move(file), option_argument<sys::FileMode>(args, mode_argument), access});
    return int_result(number);
}

OtValue fn_file_close(OtArgList& args)
{
    auto removed = fn_context(args.run()).open_files.extract(args.int_value(0));
    return success_if(removed && removed.mapped().file.close());
}

// A longer line than one call may give is continued by the next.
std::optional<std::string> read_line(File& file)
{
    const std::int64_t start = file.position();
    std::string line;
    std::size_t line_feed = std::string::npos;
    while (line_feed == std::string::npos && line.size() <= longest_transfer + 1) {
        const auto piece = file.read(line_piece_size);
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            break;
        line += *piece;
        line_feed = line.find('\n', line.size() - piece->size());
    }
    std::size_t consumed = line_feed == std::string::npos ? line.size() : line_feed + 1;
    line.resize(std::min(line_feed, line.size()));
    if (line.ends_with('\r'))
        line.pop_back();
    if (line.size() > longest_transfer)
        line.resize(consumed = longest_transfer);
    file.seek(start + static_cast<std::int64_t>(consumed));
    return line;
}

OtValue fn_file_read(OtArgList& args)
{
    FnOpenFile* open = fn_find_open_file(args);
    const bool into_string = args.type(1) == type_string;
    if (!open || open->access != sys::FileAccess::ReadAccess || (open->mode == sys::FileMode::LineMode && !into_string))
        return success_if(false);
    if (open->file.position() >= open->file.size())
        return int_result(end_of_file);

    auto bytes = open->mode == sys::FileMode::LineMode ? read_line(open->file) : open->file.read(longest_transfer);
    if (!bytes)
        return success_if(false);
    OtValue data = into_string ? OtValue::of_string(std::move(*bytes)) : OtValue::of_blob(std::move(*bytes));
    const auto count = std::ssize(data.text());
    args.assign(1, std::move(data));
    return int_result(count);
}

OtValue fn_file_write(OtArgList& args)
{
    FnOpenFile* open = fn_find_open_file(args);
    if (!open || open->access != sys::FileAccess::WriteAccess)
        return success_if(false);
    const std::string data = args.text(1).substr(0, longest_transfer);
    const bool written = open->file.write(open->mode == sys::FileMode::LineMode ? data + "\r\n" : data);
    return int_result(written ? std::ssize(data) : builtin_failure);
}

OtValue fn_file_seek(OtArgList& args)
{
    FnOpenFile* open = fn_find_open_file(args);
    const std::size_t origin = args.uint_value(2);
    if (!open || origin >= std::size(seek_origins))
        return long_result(builtin_failure);
    return long_result(open->file.seek(args.long_value(1), seek_origins[origin]));
}

OtValue fn_file_length(OtArgList& args)
{
    const auto info = file_info(args.text(0));
    return long_result(info && !info->is_folder && info->size <= INT32_MAX ? info->size : builtin_failure);
}

LRESULT FN_FILEDLGHOOK(HWND dialog, unsigned message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        SHR_DLG_CENTER(dialog);
    return 0;
}

// Descriptions and patterns in turn, all separated by commas.
std::vector<FileFilter> parse_filters(std::string_view list)
{
    const std::vector<std::string_view> pieces = split(list, ',');
    std::vector<FileFilter> filters;
    for (std::size_t at = 0; at + 1 < pieces.size(); at += 2)
        filters.push_back({std::string(pieces[at]), std::string(trim(pieces[at + 1]))});
    return filters;
}

template <bool (*dialog)(OPENFILENAME&)>
OtValue fn_file_name_dialog(OtArgList& args)
{
    OPENFILENAME request{
        .hwndOwner = GetActiveWindow(),
        .lpstrFilter = parse_filters(args.count() > 4 ? args.text(4) : "All Files (*.*),*.*"),
        .lpstrFile = dialog == GetSaveFileName ? args.text(1) : "",
        .lpstrTitle = args.text(0),
        // A file to save to is usually a new one.
        .Flags = (dialog == GetOpenFileName ? OFN_FILEMUSTEXIST : 0u) | OFN_HIDEREADONLY,
        .lpstrDefExt = args.text(3),
        .lpfnHook = FN_FILEDLGHOOK,
    };
    if (!dialog(request))
        return int_result(0);
    args.assign(1, OtValue::of_string(request.lpstrFile));
    args.assign(2, OtValue::of_string(request.lpstrFileTitle));
    return success_if(true);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::FileClose, fn_file_close},
    {Builtin::FileDelete, [](OtArgList& args) { return OtValue::of_boolean(delete_file(args.text(0))); }},
    {Builtin::FileExists, [](OtArgList& args) { return OtValue::of_boolean(file_exists(args.text(0))); }},
    {Builtin::FileLength, fn_file_length},
    {Builtin::FileOpen, fn_file_open, NullArguments::ReachRoutine},
    {Builtin::FileRead, fn_file_read},
    {Builtin::FileSeek, fn_file_seek},
    {Builtin::FileWrite, fn_file_write},
    {Builtin::GetFileOpenName, fn_file_name_dialog<GetOpenFileName>},
    {Builtin::GetFileSaveName, fn_file_name_dialog<GetSaveFileName>},
};

} // namespace

BuiltinFamily file_builtins()
{
    return entries;
}

} // namespace kv
