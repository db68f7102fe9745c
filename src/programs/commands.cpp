// The commands of korvane: the environment, "edit", "build" and "run". A build that fails leaves no
// file and changes none.
#include "programs/commands.h"

#include "frame/frame.h"
#include "platform/display/display.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "programs/project_builder.h"
#include "rtfunc/windows/application.h"

#include <cstdio>

namespace kv {
namespace {

constexpr const char* usage =
    "usage: korvane\n"
    "       korvane edit FILE.kvl [APPLICATION]\n"
    "       korvane build FOLDER -o EXECUTABLE [--library FILE.kvl] [--connect 'ODBC connect string']\n"
    "       korvane run FOLDER|FILE.kvl [--connect 'ODBC connect string']\n";

struct Options {
    std::string input;
    std::string executable;
    std::string library;
    std::string connect_string;
};

// A name for a file of ours, which is gone again at the end of the scope.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view folder)
        : reserved_(full_path(GetTempFileName("kv", folder)))
        , path_(reserved_ + ".part")
    {
    }
    ~ScratchFile()
    {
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

bool complain(std::string_view message)
{
    std::fprintf(stderr, "%s\n", to_utf8(message).c_str());
    return false;
}

std::optional<Options> parse_options(std::span<const std::string> arguments)
{
    Options options;
    const std::pair<std::string_view, std::string*> named[] = {
        {"-o", &options.executable}, {"--library", &options.library}, {"--connect", &options.connect_string}};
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
    }
    return options.input.empty() ? std::nullopt : std::optional(options);
}

bool build_files(const Options& options, const std::string& library)
{
    std::string error;
    const auto files = read_source_folder(options.input, error);
    if (!files)
        return complain(error);
    const std::string executable = full_path(options.executable);
    ProjectBuilder builder(library, options.connect_string);
    bool built = builder.build_library(*files);
    if (built) {
        const CurrentFolder resources(options.input);
        built = builder.build_executable(executable);
    }
    for (const std::string& message : builder.errors())
        complain(message);
    return built;
}

bool build(const Options& options)
{
    if (file_exists(options.library) && !LMI_OPEN_LIBRARY(options.library, LibraryMode::read))
        return complain(options.library + ": exists and is not a library");
    const std::string folder =
        options.library.empty() ? temporary_folder() : std::string(path_folder(full_path(options.library)));
    const ScratchFile library(folder);
    if (!library.is_usable())
        return complain(folder + ": cannot be written");
    if (!build_files(options, library.path()))
        return false;
    return options.library.empty() || rename_file(library.path(), options.library)
        || complain(options.library + ": cannot be written");
}

int run(Options options)
{
    if (file_exists(options.input))
        return FN_RUNEXECUTABLE(options.input, {});
    // A folder runs as the executable it would make, resources and all.
    const ScratchFile executable(temporary_folder());
    options.executable = executable.path();
    if (!executable.is_usable())
        complain(temporary_folder() + ": cannot be written");
    else if (build(options))
        return FN_RUNEXECUTABLE(executable.path(), {});
    return exit_failure;
}

// The environment is of use only on a desktop; with none, nobody could ever close it.
int open_environment(const SysStartOptions& options)
{
    if (!display().is_attended()) {
        std::fputs("korvane: there is no display to open the environment on\n", stderr);
        return exit_failure;
    }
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
    const std::optional<Options> options = arguments.empty() ? std::nullopt : parse_options(arguments.subspan(1));
    if (options && command == "build" && !options->executable.empty())
        return build(*options) ? exit_success : exit_failure;
    if (options && command == "run" && options->executable.empty() && options->library.empty())
        return run(*options);
    std::fputs(usage, stderr);
    return exit_usage;
}

} // namespace kv
