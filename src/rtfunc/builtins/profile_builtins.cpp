// The built-ins over profile (INI) files. They never create a file.

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "rtfunc/builtins/builtin_table.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Reads and writes profile entries through the platform's profile calls, with file, section, key
// and value at the argument places this enum gives. The fourth argument is the default for the two
// reads and the new text for the write. Only the write asks profile_exists first, because
// WritePrivateProfileString would create a missing file.
enum Argument { file_argument, section_argument, key_argument, value_argument };

bool profile_exists(std::string_view file)
{
    const bool is_bare_name = path_folder(file).empty();
    // A name with a folder must exist as given. A bare one may also lie in the settings folder,
    // and win.ini passes in any letter case without a look at the disk.
    return file_exists(file) || (is_bare_name && (ascii_iequals(file, win_ini) || file_exists(settings_path(file))));
}

OtValue fn_profile_int(OtArgList& args)
{
    return int_result(GetPrivateProfileInt(args.text(section_argument), args.text(key_argument),
        args.int_value(value_argument), args.text(file_argument)));
}

OtValue fn_profile_string(OtArgList& args)
{
    return OtValue::of_string(GetPrivateProfileString(
        args.text(section_argument), args.text(key_argument), args.text(value_argument), args.text(file_argument)));
}

OtValue fn_set_profile_string(OtArgList& args)
{
    const std::string file = args.text(file_argument);
    return success_if(profile_exists(file)
        && WritePrivateProfileString(
            args.text(section_argument), args.text(key_argument), args.text(value_argument), file));
}

constexpr BuiltinEntry entries[] = {
    {Builtin::ProfileInt, fn_profile_int},
    {Builtin::ProfileString, fn_profile_string},
    {Builtin::SetProfileString, fn_set_profile_string},
};

} // namespace

BuiltinFamily profile_builtins()
{
    return entries;
}

} // namespace kv
