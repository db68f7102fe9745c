// The built-ins by which a script creates, lists, reads, writes and deletes libraries and their entries.

#include "gf/definition/language.h"
#include "library/library.h"
#include "platform/kernel/file.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/builtins/format_value.h"
#include "shared/strings.h"
#include "typedefs/system_types.h"

#include <fmt/core.h>

namespace kv {
namespace {

// Each built-in here takes the script's arguments by position, usually the library path first and
// the entry name second, and calls the LMI layer. An entry is stored under its name plus a suffix,
// so the suffix table links the script's kind numbers to stored names. Deleting one entry and
// importing work on a gridform's pair of entries, the source and the compiled definition.
// Functions that answer text give an empty string on failure, and the others give a success or
// failure result. The table at the end binds the functions to their built-in numbers.
constexpr std::size_t directory_text_limit = 60000;

struct EntrySuffixes {
    std::string_view source;
    std::string_view compiled;
};

// By sys::LibraryExportKind; sys::LibraryListKind is one more.
constexpr EntrySuffixes entry_suffixes[] = {{".sra", ".apl"}, {".srd", ".gfo"}, {".srf", ".fun"}, {".srm", ".men"},
    {".srs", ".str"}, {".sru", ".udo"}, {".srw", ".win"}};
// Index 1 is the .srd and .gfo pair, so reordering entry_suffixes would change what delete and
// import touch.
constexpr EntrySuffixes gridform_suffixes = entry_suffixes[1];

OtValue fn_library_delete(OtArgList& args)
{
    // With one argument the whole library goes; with a second, only the entry pair of that name.
    if (args.count() == 1)
        return success_if(LMI_DELETE_LIBRARY(args.text(0)) == LmiResult::ok);
    const LibraryHandle library = LMI_OPEN_LIBRARY(args.text(0), LibraryMode::read_write);
    const auto remove = [&](std::string_view suffix) {
        return LMI_DELETE_ENTRY(*library, args.text(1).append(suffix)) == LmiResult::ok;
    };
    // The order of the tests matters: remove dereferences library, so the handle comes first. For
    // "d_emp" the call deletes "d_emp.gfo" and then "d_emp.srd"; if the first deletion fails, the
    // source is left in place.
    return success_if(library && remove(gridform_suffixes.compiled) && remove(gridform_suffixes.source));
}

// A built program needs no suffix here, so it is also known by how its file begins.
bool is_executable(std::string_view path)
{
    // An octal escape ends after three digits, so the E stays a letter; a hexadecimal escape would
    // absorb it.
    constexpr std::string_view program_mark = "\177ELF";
    File file = OpenFile(path, OF_READ);
    return ascii_iends_with(path, ".exe") || (file && file.read(program_mark.size()) == program_mark);
}

std::string FN_LIBRARYENTRYLIST(const LmiEntryInfo& entry)
{
    const ShrDateTime stamp = date_time_from_stamp(entry.time_stamp);
    // Without a dot rfind gives npos and substr keeps the whole name; "d_emp.srd" becomes "d_emp".
    // Every field, the last included, ends with a tab, and the line with a newline.
    return fmt::format("{}\t{} {}\t{}\t\n", entry.name.substr(0, entry.name.rfind('.')),
        fn_format_datetime("[SHORTDATE]", stamp), fn_format_datetime("hh:mm:ss", stamp), entry.comment);
}

OtValue fn_library_directory(OtArgList& args)
{
    const std::string path = args.text(0);
    std::string pattern = R"(\.sr.$)";
    // Kind 0 wraps to the largest unsigned value, fails the range test and keeps the pattern for
    // all source entries. Kind 2 becomes index 1 and gives ".srd", or ".gfo" in an executable.
    if (const std::size_t kind = args.uint_value(1) - 1u; kind < std::size(entry_suffixes))
        pattern =
            fmt::format(R"(.+\{}$)", is_executable(path) ? entry_suffixes[kind].compiled : entry_suffixes[kind].source);

    std::vector<LmiEntryInfo> entries;
    if (const LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read))
        LMI_LIST_ENTRIES_WITH_COMMENTS(*library, pattern, entries);
    std::string text;
    for (const LmiEntryInfo& entry : entries) {
        const std::string line = FN_LIBRARYENTRYLIST(entry);
        // Only whole lines are added, and the text ends at 59998 characters or fewer. The first
        // line that does not fit ends the listing, even if a later one is shorter.
        if (text.size() + line.size() + 1 >= directory_text_limit)
            break;
        text += line;
    }
    return OtValue::of_string(std::move(text));
}

OtValue fn_library_export(OtArgList& args)
{
    const std::size_t kind = args.uint_value(2);
    const LibraryHandle library = LMI_OPEN_LIBRARY(args.text(0), LibraryMode::read);
    std::string source;
    // The range test must precede the table access. The kind is used as it is here, without the
    // subtraction that the directory listing needs.
    const bool found = library && kind < std::size(entry_suffixes)
        && lmi_load_entry(*library, args.text(1).append(entry_suffixes[kind].source), source) == LmiResult::ok;
    return OtValue::of_string(found ? std::move(source) : "");
}

// The source and the compiled definition are replaced together, or neither is.
bool store_gridform(OtArgList& args, const std::string& source, GfInstance& definition)
{
    const std::string name = args.text(1);
    // The image is made before the library is opened, so a definition that cannot be written
    // leaves the library untouched.
    const std::optional<Bytes> image = gf_write_image(definition);
    const LibraryHandle library = image ? LMI_OPEN_LIBRARY(args.text(0), LibraryMode::read_write) : nullptr;
    return library && lmi_in_transaction(*library, [&] {
        const LmiResult stored =
            lmi_store_entry(*library, name + std::string(gridform_suffixes.source), bytes_of(source), args.text(5));
        // A failed source store is returned at once and the compiled entry is not attempted, so
        // the transaction gets the first failure as its result.
        return stored == LmiResult::ok
            ? lmi_store_entry(*library, name + std::string(gridform_suffixes.compiled), *image)
            : stored;
    }) == LmiResult::ok;
}

OtValue fn_library_import(OtArgList& args)
{
    const std::string source = args.text(3);
    const bool is_gridform = option_argument<sys::LibraryImportKind>(args, 2) == sys::LibraryImportKind::ImportGridform;
    std::string error;
    // Any other import kind leaves the definition null, which ends in failure with an empty error
    // text.
    const GfHandle definition = is_gridform ? GFCOMPILE(source, &error, &args.context()) : nullptr;
    const bool stored = definition && store_gridform(args, source, *definition);
    // The fifth argument is overwritten on success too, so an old message does not linger. It
    // holds what the compiler reported; a failure to store adds nothing to it.
    args.assign(4, OtValue::of_string(std::move(error)));
    return success_if(stored);
}

constexpr BuiltinEntry entries[] = {
    {Builtin::LibraryCreate,
        [](OtArgList& args) { return success_if(LMI_CREATE_LIBRARY(args.text(0), args.text(1)) == LmiResult::ok); }},
    {Builtin::LibraryDelete, fn_library_delete},
    {Builtin::LibraryDirectory, fn_library_directory},
    {Builtin::LibraryExport, fn_library_export},
    {Builtin::LibraryImport, fn_library_import},
};

} // namespace

BuiltinFamily library_builtins()
{
    return entries;
}

} // namespace kv
