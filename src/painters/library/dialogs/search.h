// Searching the source of entries for a text, and the lists of what was found.
//
// Each source is read once and searched line by line with a table of shifts, so a line of n
// characters costs about n / (L + 1) comparisons for a text of L. A blank in the text matches a
// tab in the source.
#pragma once

#include "frame/messages.h"
#include "painters/library/operations.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct PlSearchOptions {
    bool attributes = true;
    bool scripts = true;
    bool variables = true;
    bool show_control = true;
    bool show_entry = true;
    bool show_event = true;
    bool show_line_number = true;
    bool show_line_text = true;
    bool match_case = false;
};

enum class PlPartKind { attributes = 1, script = 2, variables = 3, functions = 4 };

struct PlMatchLine {
    std::string text; // tabs as blanks
    int number = 0;   // within the script as its painter shows it; 0 where lines are not counted
};

struct PlMatchPart {
    std::string name;  // the control, item or function
    std::string event; // for an event script
    PlPartKind kind = PlPartKind::attributes;
    std::vector<PlMatchLine> lines;
};

struct PlMatchGroup {
    PlChosenEntry entry;
    std::vector<PlMatchPart> parts;
};

class PlTextFinder {
public:
    PlTextFinder(std::string_view text, bool match_case);
    bool found_in(std::string_view line) const;

private:
    std::string text_;
    bool match_case_;
    std::array<std::size_t, 256> shift_{};
};

std::vector<PlMatchGroup> pl_search_entries(SysPainterContext& context, const std::vector<PlChosenEntry>& entries,
    std::string_view text, const PlSearchOptions& options);

// The rows of the match list, as it shows them, each with the group it belongs to.
struct PlMatchRow {
    std::string text;
    std::size_t group = 0;
    int line = 0;
    std::optional<SysScriptLine> script; // the script that a counted line is in
};
std::vector<PlMatchRow> pl_match_rows(const std::vector<PlMatchGroup>& groups, const PlSearchOptions& options);

// What a search found, kept after Go To Painter so that the match list comes back when the library painter is
// activated again.
struct PlMatchResults {
    std::vector<PlChosenEntry> entries; // that were searched
    std::vector<PlMatchGroup> groups;
    bool reopen = false;
};

// The Browse Library Entries dialog and the match list that follows it. Go To Painter opens the
// entry in its painter at the line, and keeps the results with `reopen` set.
void pl_browse_entries(SysPainterContext& context, HWND owner, const std::vector<PlChosenEntry>& entries,
    std::string& last_text, PlSearchOptions& options, PlMatchResults& results);
// The match list of the results kept; its Cancel goes back to the search of the same entries.
void pl_reopen_match_list(
    SysPainterContext& context, HWND owner, std::string& last_text, PlSearchOptions& options, PlMatchResults& results);

} // namespace kv
