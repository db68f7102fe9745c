// Help: the pages of the reference, installed with the program, shown in the desktop's viewer. A
// keyword names a page by its file name, or a section of one by its heading, ignoring case. A section
// may also name the keywords and help numbers that lead to it, in a comment under its heading that
// viewers do not show:
//
//     ## Keys and indexes
//     <!-- help: database, defining primary keys; 15003 -->
#include "frame/services.h"

#include "platform/display/display.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace kv {
namespace {

std::string lower(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lowered;
}

// A heading's anchor, as the usual Markdown viewers make it.
std::string anchor_of(std::string_view heading)
{
    std::string anchor;
    for (const char c : lower(heading)) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

std::string slug_of(std::string_view keyword)
{
    std::string slug;
    for (const char c : lower(keyword)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            slug += c;
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return slug;
}

std::string reference_folder()
{
    return SYS_GET_HOME_PATH("reference");
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The keywords of a "<!-- help: a; b -->" line; none for any other line.
std::vector<std::string> listed_keywords(std::string_view line)
{
    constexpr std::string_view opening = "<!-- help:";
    constexpr std::string_view closing = "-->";
    if (!line.starts_with(opening) || !line.ends_with(closing))
        return {};
    std::string_view list = line.substr(opening.size(), line.size() - opening.size() - closing.size());
    std::vector<std::string> keywords;
    while (!list.empty()) {
        const auto end = list.find(';');
        if (std::string keyword = trimmed(list.substr(0, end)); !keyword.empty())
            keywords.push_back(lower(keyword));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return keywords;
}

// The anchor of the section that the keyword names, "" for a keyword listed above the first heading,
// or nothing.
std::optional<std::string> section_in(const std::filesystem::path& page, std::string_view keyword)
{
    std::ifstream lines(page);
    const std::string wanted = lower(keyword);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('#')) {
            const auto text_start = line.find_first_not_of("# ");
            if (text_start == std::string::npos)
                continue;
            const std::string heading = line.substr(text_start);
            section = anchor_of(heading);
            if (lower(heading) == wanted)
                return section;
            continue;
        }
        if (const std::vector<std::string> listed = listed_keywords(line);
            std::ranges::find(listed, wanted) != listed.end())
            return section;
    }
    return std::nullopt;
}

// The pages that describe the script language, where a word of a script is looked for first.
constexpr std::string_view language_pages[] = {"script-language.md", "built-ins.md", "classes.md"};

bool is_name_character(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the code holds the word as a name of its own, not as part of a longer one.
bool names_word(std::string_view code, std::string_view word, bool exact_case)
{
    for (std::size_t start = 0; start < code.size();) {
        while (start < code.size() && !is_name_character(code[start]))
            ++start;
        std::size_t end = start;
        while (end < code.size() && is_name_character(code[end]))
            ++end;
        const std::string_view name = code.substr(start, end - start);
        if (!name.empty() && (exact_case ? name == word : lower(name) == lower(word)))
            return true;
        start = end;
    }
    return false;
}

// The code of a line: the whole of an indented line of a code block, else its `spans`.
std::vector<std::string_view> code_of(std::string_view line)
{
    if (line.starts_with("    ") || line.starts_with('\t'))
        return {line};
    std::vector<std::string_view> spans;
    for (std::size_t open = line.find('`'); open != std::string_view::npos; open = line.find('`', open)) {
        const std::size_t close = line.find('`', open + 1);
        if (close == std::string_view::npos)
            break;
        spans.push_back(line.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return spans;
}

// The anchor of the first section whose code names the word, "" for code above the first heading,
// or nothing. So a built-in function or a statement is found where the reference shows it in use.
std::optional<std::string> section_naming(const std::filesystem::path& page, std::string_view word, bool exact_case)
{
    std::ifstream lines(page);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('#')) {
            if (const auto text_start = line.find_first_not_of("# "); text_start != std::string::npos)
                section = anchor_of(line.substr(text_start));
            continue;
        }
        for (const std::string_view code : code_of(line))
            if (names_word(code, word, exact_case))
                return section;
    }
    return std::nullopt;
}

// A box that answers help belongs to the window that asked, a dialog as often as the frame: a dialog left
// enabled behind the box could be ended while the handler of its Help button still runs.
HWND box_owner(const SysPainterContext* context)
{
    const HWND active = GetActiveWindow();
    if (active && IsWindowEnabled(active))
        return active;
    return context ? context->frame : HWND{};
}

// Shows the page; where no viewer can, a box names the file.
void show_page(const SysPainterContext* context, const std::string& page)
{
    const HWND owner = box_owner(context);
    const auto hash = page.find('#');
    const std::string file = page.substr(0, hash);
    if (display().is_attended()) {
        const std::string uri = "file://" + native_path(file) + (hash == std::string::npos ? "" : page.substr(hash));
        const std::string arguments[] = {"xdg-open", uri};
        if (start_program(arguments) >= exec_started)
            return;
    }
    MessageBox(owner, "The help for this is in " + page, "Korvane Help", MB_OK | MB_ICONINFORMATION);
}

void no_help(const SysPainterContext* context, std::string_view keyword)
{
    MessageBox(box_owner(context), "There is no help for \"" + std::string(keyword) + "\".", "Korvane Help",
        MB_OK | MB_ICONINFORMATION);
}

} // namespace

std::string sys_environment_help_file(const SysPainterContext* context)
{
    constexpr std::size_t most = 160;
    return sys_profile_string(context, "kv", "HelpFile", SYS_GET_HOME_PATH("KVHLP030.HLP")).substr(0, most);
}

bool sys_serve_environment_help(
    const SysPainterContext* context, std::string_view file, unsigned command, std::intptr_t data)
{
    if (file.empty() || !equals_ignoring_case(full_path(file), full_path(sys_environment_help_file(context))))
        return false;
    switch (command) {
    case HELP_KEY:
    case HELP_PARTIALKEY:
        SYS_HELP_COMMAND(context, HELP_KEY, data ? reinterpret_cast<const char*>(data) : "");
        break;
    case HELP_CONTEXT:
        SYS_HELP_COMMAND(context, HELP_KEY, std::to_string(data));
        break;
    default:
        SYS_HELP_COMMAND(context, command == HELP_QUIT ? HELP_QUIT : HELP_CONTENTS, {});
    }
    return true;
}

std::string sys_help_page(std::string_view keyword)
{
    const std::filesystem::path folder(native_path(reference_folder()));
    std::error_code error;
    if (keyword.empty() || !std::filesystem::is_directory(folder, error))
        return {};
    const std::string slug = slug_of(keyword);
    if (const auto page = folder / (slug + ".md"); !slug.empty() && std::filesystem::exists(page, error))
        return path_from_native(page.string());
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path());
    }
    std::ranges::sort(pages);
    for (const auto& page : pages) {
        if (const std::optional<std::string> anchor = section_in(page, keyword))
            return path_from_native(page.string()) + (anchor->empty() ? "" : "#" + *anchor);
    }
    // A name of the language, such as a built-in function or a statement, as its code shows it: in the
    // language's pages first, and in its own case before any other.
    if (std::ranges::any_of(keyword, [](char c) { return !is_name_character(c); }))
        return {};
    std::ranges::stable_sort(pages, {}, [](const std::filesystem::path& page) {
        return std::ranges::find(language_pages, page.filename().string()) - std::begin(language_pages);
    });
    for (const bool exact_case : {true, false}) {
        for (const auto& page : pages) {
            if (const std::optional<std::string> anchor = section_naming(page, keyword, exact_case))
                return path_from_native(page.string()) + (anchor->empty() ? "" : "#" + *anchor);
        }
    }
    return {};
}

void KV_HelpForDialog(const SysPainterContext* context, HINSTANCE module, int id)
{
    const std::string keyword = LoadString(module, id);
    SYS_HELP_COMMAND(context, HELP_KEY, keyword);
}

extern "C" int KV_HelpForDialog(std::intptr_t context, HINSTANCE module, int id)
{
    if (context == 0)
        return 0;
    KV_HelpForDialog(reinterpret_cast<const SysPainterContext*>(context), module, id);
    return 1;
}

void SYS_HELP_COMMAND(const SysPainterContext* context, unsigned command, std::string_view data)
{
    switch (command) {
    case HELP_QUIT:
        return;
    case HELP_CONTENTS:
        show_page(context, join_path(reference_folder(), "README.md"));
        return;
    default:
        if (const std::string page = sys_help_page(data); !page.empty())
            show_page(context, page);
        else
            no_help(context, data);
    }
}

} // namespace kv
