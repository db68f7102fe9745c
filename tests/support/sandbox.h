// What keeps a test process apart from the user's files and from other tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// Makes a private folder the current one, and points the settings, the PDF printer and temporary
// files into it; windows are drawn offscreen. The folder is removed with this object. A sandbox made
// while another stands, as a test's own inside the program's, takes its place until it ends, and then
// gives back the folder, the current folder and the variables it found.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

private:
    struct Variable {
        std::string name;
        std::optional<std::string> value;
    };

    std::string folder_;
    int owner_;
    std::string outer_folder_;
    std::string outer_current_;
    std::vector<Variable> outer_variables_;
};

// Absolute paths below the sandbox, the checkout and the build folder ("bin/korvane").
std::string scratch_path(std::string_view name);
std::string source_path(std::string_view name);
std::string build_path(std::string_view name);

// Where a screenshot called `name` is kept for people to look at: screenshots/ in the build folder.
std::string screenshot_path(std::string_view name);

// Whole files. Writing makes the folders on the way; reading a missing file throws.
void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);

struct CommandResult {
    int status; // the exit status, or 128 plus the signal
    std::string output;
};

// A fault that support code finds while a test runs, such as a dialog with two controls on one
// letter. The test program fails the running test with it; elsewhere it is written to stderr.
void report_fault(std::string_view text);
void set_fault_reporter(void (*reporter)(std::string_view text));

// Runs a shell command and collects its standard output.
CommandResult run_command(const std::string& command);

} // namespace kv::test
