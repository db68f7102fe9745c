// The commands of korvane: the environment, "edit", "build" and "run". A build that fails leaves no
// file and changes none.
#include "programs/commands.h"

#include "frame/frame.h"
#include "library/library.h"
#include "platform/display/display.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "programs/build_heap.h"
#include "programs/project_builder.h"
#include "rtfunc/windows/application.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

constexpr const char* usage =
    "usage: korvane\n"
    "       korvane edit FILE.kvl [APPLICATION]\n"
    "       korvane build FOLDER -o EXECUTABLE [--library FILE.kvl] [CONNECT]\n"
    "       korvane run FOLDER|FILE.kvl [CONNECT]\n"
    "CONNECT is --connect 'ODBC connect string', or --connect-file FILE that only its owner can read;\n"
    "without either, the connect string is taken from KORVANE_CONNECT if it is set.\n";

constexpr const char* connect_variable = "KORVANE_CONNECT";

struct Options {
    std::string input;
    std::string executable;
    std::string library;
    std::string connect_string;
    std::string connect_file;
    // The bytes of -o and --library where the system's text would change them, as an absolute native path.
    std::string executable_given;
    std::string library_given;
};

// Files made while it lives can be read and written by their owner only, if `is_private`.
class PrivateFiles {
public:
    explicit PrivateFiles(bool is_private)
        : is_private_(is_private)
        , previous_(is_private ? umask(S_IRWXG | S_IRWXO) : 0)
    {
    }
    ~PrivateFiles()
    {
        if (is_private_)
            umask(previous_);
    }
    PrivateFiles(const PrivateFiles&) = delete;
    PrivateFiles& operator=(const PrivateFiles&) = delete;

private:
    bool is_private_;
    mode_t previous_;
};

// Scratch files are named after the process that made them, so that the next build in their folder removes those
// that a killed one left.
constexpr std::string_view scratch_prefix = ".kvbuild-";

void remove_stale_scratch_files(std::string_view folder)
{
    for (const FileInfo& file : list_folder(folder, std::string(scratch_prefix) + "*")) {
        const std::string_view rest = std::string_view(file.name).substr(scratch_prefix.size());
        const long maker = std::strtol(std::string(rest.substr(0, rest.find('-'))).c_str(), nullptr, 10);
        if (!file.is_folder && maker > 0 && kill(static_cast<pid_t>(maker), 0) != 0 && errno == ESRCH)
            delete_file(join_path(folder, file.name));
    }
}

std::string scratch_name(std::string_view folder)
{
    const std::string place = folder.empty() ? temporary_folder() : std::string(folder);
    remove_stale_scratch_files(place);
    return GetTempFileName(std::string(scratch_prefix) + std::to_string(getpid()) + "-", place);
}

// A name for a file of ours, which is gone again at the end of the scope.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view folder)
        : reserved_(full_path(scratch_name(folder)))
        , path_(reserved_ + ".part")
    {
    }
    ~ScratchFile()
    {
        delete_file(path_ + "-journal");
        delete_file(path_);
        delete_file(reserved_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    [[nodiscard]] bool is_usable() const { return file_exists(reserved_); }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string reserved_;
    std::string path_;
};

class CurrentFolder {
public:
    explicit CurrentFolder(std::string_view folder) { set_current_folder(folder); }
    ~CurrentFolder() { set_current_folder(previous_); }

private:
    std::string previous_ = current_folder();
};

// Empty when the system's text holds the argument's bytes.
std::string bytes_unless_text(const std::string& argument)
{
    if (to_utf8(from_utf8(argument)) == argument)
        return {};
    return argument.starts_with('/') ? argument : (std::filesystem::current_path() / argument).string();
}

bool complain(std::string_view message)
{
    std::fprintf(stderr, "%s\n", to_utf8(message).c_str());
    return false;
}

std::optional<Options> parse_options(std::span<const std::string> arguments)
{
    Options options;
    const std::pair<std::string_view, std::string*> named[] = {{"-o", &options.executable},
        {"--library", &options.library}, {"--connect", &options.connect_string},
        {"--connect-file", &options.connect_file}};
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        std::string* value = argument->starts_with('-') ? nullptr : &options.input;
        for (const auto& [name, place] : named) {
            if (*argument == name && argument + 1 != arguments.end() && !value) {
                value = place;
                ++argument;
            }
        }
        if (!value || !value->empty())
            return std::nullopt;
        *value = value == &options.connect_string ? from_utf8(*argument) : path_from_native(*argument);
        if (value == &options.executable)
            options.executable_given = bytes_unless_text(*argument);
        if (value == &options.library)
            options.library_given = bytes_unless_text(*argument);
    }
    if (!options.connect_string.empty() && !options.connect_file.empty())
        return std::nullopt;
    return options.input.empty() ? std::nullopt : std::optional(options);
}

// A connect string may hold a password, which other users must not read: the command line is theirs to list, so it
// also comes from a file of the user's own or from the environment.
bool find_connect_string(Options& options)
{
    if (!options.connect_file.empty()) {
        const std::string native = native_path(options.connect_file);
        struct stat status{};
        if (stat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return complain(options.connect_file + ": cannot be read");
        if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return complain(options.connect_file + ": other users can read or change it; make it its owner's only");
        const std::optional<std::string> text = read_whole_file(options.connect_file);
        if (!text)
            return complain(options.connect_file + ": cannot be read");
        const std::size_t end = text->find_last_not_of("\r\n");
        options.connect_string = from_utf8(text->substr(0, end == std::string::npos ? 0 : end + 1));
        return true;
    }
    if (const char* given = std::getenv(connect_variable); given && options.connect_string.empty())
        options.connect_string = from_utf8(given);
    return true;
}

// A name that is not UTF-8 would be taken as Windows-1252 and written as its UTF-8; one given on the command line
// keeps its bytes instead. Each file is made beside the one it replaces and takes its place only when it is whole.
bool build_files(const Options& options, const std::string& library)
{
    std::string error;
    const auto files = read_source_folder(options.input, error);
    if (!files)
        return complain(error);
    const std::string target = full_path(options.executable);
    for (const SourceFile& file : *files)
        if (full_path(join_path(options.input, file.file_name)) == target)
            return complain(
                options.executable + ": is a source file of " + options.input + ", and is not written over");
    FileDraft executable(full_path(options.executable), options.executable_given);
    if (!executable.is_usable())
        return complain(options.executable + ": cannot be written");
    const std::string& shown = options.library.empty() ? options.executable : options.library;
    ProjectBuilder builder(library, options.connect_string, path_file_name(shown));
    bool built = false;
    {
        const PrivateFiles scratch(options.library.empty());
        built = builder.build_library(*files);
    }
    if (built) {
        const CurrentFolder resources(options.input);
        built = builder.build_executable(executable.path());
    }
    for (const std::string& message : builder.warnings())
        complain(message);
    for (const std::string& message : builder.errors())
        complain(message);
    return built && (executable.place() || complain(options.executable + ": cannot be written"));
}

bool build(const Options& options)
{
    if (!options.library.empty() && full_path(options.library) == full_path(options.executable))
        return complain(options.library + ": is the executable too, and is not written over");
    if (file_exists(options.library) && !LMI_OPEN_LIBRARY(options.library, LibraryMode::read))
        return complain(options.library + ": exists and is not a library");
    if (options.library.empty()) {
        const ScratchFile library(temporary_folder());
        if (!library.is_usable())
            return complain(temporary_folder() + ": cannot be written");
        return build_files(options, library.path());
    }
    remove_stale_scratch_files(path_folder(full_path(options.library)));
    FileDraft library(full_path(options.library), options.library_given);
    if (!library.is_usable())
        return complain(std::string(path_folder(full_path(options.library))) + ": cannot be written");
    return build_files(options, library.path())
        && (library.place() || complain(options.library + ": cannot be written"));
}

// A library runs its one application. Of one that cannot be read the run itself says why.
bool holds_one_application(const std::string& file)
{
    const LibraryHandle library = LMI_OPEN_LIBRARY(file, LibraryMode::read);
    if (!library)
        return true;
    std::vector<LmiEntryInfo> applications;
    LMI_LIST_ENTRIES(*library, R"(.*\.apl$)", applications);
    if (applications.size() == 1)
        return true;
    return complain(file + ": cannot be run: it holds "
        + (applications.empty() ? std::string("no application")
                                : std::to_string(applications.size()) + " applications"));
}

int run(Options options)
{
    if (file_exists(options.input))
        return holds_one_application(options.input) ? FN_RUNEXECUTABLE(options.input, {}) : exit_failure;
    if (!folder_exists(options.input))
        return complain(options.input + ": no such library or folder"), exit_failure;
    // A folder runs as the executable it would make, resources and all.
    const ScratchFile executable(temporary_folder());
    options.executable = executable.path();
    options.executable_given.clear();
    if (!executable.is_usable())
        return complain(temporary_folder() + ": cannot be written"), exit_failure;
    bool built = false;
    {
        const PrivateFiles scratch(true);
        built = build(options);
    }
    return built ? FN_RUNEXECUTABLE(executable.path(), {}) : exit_failure;
}

// The environment is of use only on a desktop. Its display opens while its run contexts are made.
int open_environment(SysStartOptions options)
{
    open_display_early();
    options.desktop_only = true;
    return sys_start_environment(options);
}

} // namespace

int run_korvane(std::span<const std::string> arguments)
{
    const std::string_view command = arguments.empty() ? std::string_view() : arguments.front();
    if (command == "--help") {
        std::fputs(usage, stdout);
        return exit_success;
    }
    if (arguments.empty())
        return open_environment({});
    if (command == "edit" && (arguments.size() == 2 || arguments.size() == 3) && !arguments[1].starts_with('-'))
        return open_environment(
            {path_from_native(arguments[1]), arguments.size() == 3 ? from_utf8(arguments[2]) : std::string()});
    std::optional<Options> options = arguments.empty() ? std::nullopt : parse_options(arguments.subspan(1));
    if (options && command == "build" && !options->executable.empty()) {
        prepare_build_heap();
        return find_connect_string(*options) && build(*options) ? exit_success : exit_failure;
    }
    if (options && command == "run" && options->executable.empty() && options->library.empty())
        return find_connect_string(*options) ? run(*options) : exit_failure;
    std::fputs(usage, stderr);
    return exit_usage;
}

} // namespace kv
