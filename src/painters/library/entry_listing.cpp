#include "painters/library/entry_listing.h"

#include "frame/objects/object_kinds.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <numeric>
#include <unordered_map>

namespace kv {
namespace {

std::string_view suffix_of(std::string_view entry)
{
    const auto dot = entry.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : entry.substr(dot + 1);
}

std::string_view stem_of(std::string_view entry)
{
    return entry.substr(0, entry.rfind('.'));
}

bool included(PlTreeKind kind, const PlIncludeFilter& filter)
{
    switch (kind) {
    case PlTreeKind::application:
        return filter.applications;
    case PlTreeKind::gridform:
        return filter.gridforms;
    case PlTreeKind::function:
        return filter.functions;
    case PlTreeKind::menu:
        return filter.menus;
    case PlTreeKind::query:
        return filter.queries;
    case PlTreeKind::structure:
        return filter.structures;
    case PlTreeKind::user_object:
        return filter.user_objects;
    case PlTreeKind::window:
        return filter.windows;
    default:
        return true;
    }
}

// The letter that orders an entry in the tree: its kind's, and for a query or structure, which
// are listed by their source entries, "s" as their listing lines begin.
char listing_letter(std::string_view entry)
{
    const std::string suffix = AnsiLower(suffix_of(entry));
    if (suffix.starts_with("sr") || suffix.starts_with("pr"))
        return suffix.starts_with("sr") ? 's' : 'p';
    return suffix == "gfo" ? 'd' : suffix.empty() ? ' ' : suffix[0];
}

} // namespace

std::string pl_include_pattern(std::string_view include_name)
{
    std::string pattern = "^";
    for (const char c : include_name) {
        if (c == '*')
            pattern += ".*";
        else if (c == '?')
            pattern += '.';
        else {
            if (std::string_view(".*+^$\\").find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
    }
    // The name is an object's; every entry name goes on with a period and a suffix.
    return pattern + "\\..*$";
}

std::optional<PlTreeKind> pl_entry_kind(std::string_view entry)
{
    const std::string suffix = AnsiLower(suffix_of(entry));
    if (suffix == "srq")
        return PlTreeKind::query;
    if (suffix == "str")
        return PlTreeKind::structure;
    if (suffix == "gfo")
        return PlTreeKind::gridform;
    if (suffix.starts_with("sr") || suffix.starts_with('g') || suffix.starts_with('p'))
        return std::nullopt;
    if (suffix.empty())
        return PlTreeKind::other_entry;
    switch (suffix[0]) {
    case 'a':
        return PlTreeKind::application;
    case 'd':
        return PlTreeKind::gridform;
    case 'f':
        return PlTreeKind::function;
    case 'm':
        return PlTreeKind::menu;
    case 'u':
        return PlTreeKind::user_object;
    case 'w':
        return PlTreeKind::window;
    default:
        return PlTreeKind::other_entry;
    }
}

char pl_kind_letter(PlTreeKind kind)
{
    switch (kind) {
    case PlTreeKind::application:
        return 'a';
    case PlTreeKind::gridform:
        return 'd';
    case PlTreeKind::function:
        return 'f';
    case PlTreeKind::menu:
        return 'm';
    case PlTreeKind::query:
        return 'q';
    case PlTreeKind::structure:
        return 's';
    case PlTreeKind::user_object:
        return 'u';
    default:
        return 'w';
    }
}

std::string pl_compiled_entry(std::string_view name, PlTreeKind kind)
{
    if (kind == PlTreeKind::query)
        return {};
    return fmt::format("{}.{}", name, pl_entry_suffix(pl_kind_letter(kind), PlSuffixForm::compiled));
}

std::string pl_source_entry_of(std::string_view name, PlTreeKind kind)
{
    return fmt::format("{}.{}", name, pl_entry_suffix(pl_kind_letter(kind), PlSuffixForm::source));
}

std::string pl_date_text(std::uint32_t time_stamp)
{
    const std::time_t when = time_stamp;
    std::tm local{};
    localtime_r(&when, &local);
    return fmt::format("{:02}/{:02}/{:02} {:02}:{:02}:{:02}", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
        local.tm_hour, local.tm_min, local.tm_sec);
}

namespace {

bool is_source_entry(std::string_view entry)
{
    return starts_with_ignoring_case(suffix_of(entry), "sr");
}

// The place of a type letter in the tree's order, which compares letters as signed characters.
std::uint8_t letter_rank(char letter)
{
    return static_cast<std::uint8_t>(static_cast<unsigned char>(letter) ^ 0x80U);
}

bool before_ignoring_case(const PlListedEntry& a, const PlListedEntry& b)
{
    return LessIgnoringCase{}(a.entry, b.entry);
}

} // namespace

std::optional<std::vector<PlListedEntry>> pl_list_library(
    std::string_view library, const PlIncludeFilter& filter, LmiResult* why)
{
    LmiResult failure = LmiResult::ok;
    LmiResult& result = why ? *why : failure;
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read, &result);
    if (!handle)
        return std::nullopt;
    std::vector<LmiEntryInfo> entries;
    result = LMI_LIST_ENTRIES_WITH_COMMENTS(*handle, pl_include_pattern(filter.name), entries);
    if (result != LmiResult::ok)
        return std::nullopt;
    LMI_CLOSE_LIBRARY(handle);

    // The tree lists entries by type letter, then by name ignoring case. Each listed entry is put in its place
    // under its letter in one stable pass.
    struct Chosen {
        const LmiEntryInfo* entry;
        PlTreeKind kind;
        std::uint8_t rank;
    };
    std::vector<Chosen> chosen;
    chosen.reserve(entries.size());
    std::array<std::size_t, 257> starts{};
    for (const LmiEntryInfo& entry : entries) {
        const auto kind = pl_entry_kind(entry.name);
        if (!kind || !included(*kind, filter))
            continue;
        const std::uint8_t rank = letter_rank(listing_letter(entry.name));
        chosen.push_back({&entry, *kind, rank});
        ++starts[rank + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());

    // An object shows the comment of its own source entry, found by its whole name in any case; the first of two
    // that differ only in case.
    std::unordered_map<std::string_view, const LmiEntryInfo*, HashIgnoringCase, EqualIgnoringCase> sources;
    sources.reserve(entries.size());
    for (const LmiEntryInfo& entry : entries)
        if (is_source_entry(entry.name))
            sources.emplace(entry.name, &entry);

    std::vector<PlListedEntry> listed(chosen.size());
    std::array<std::size_t, 256> next{};
    std::copy_n(starts.begin(), next.size(), next.begin());
    for (const auto& [entry, kind, rank] : chosen) {
        PlListedEntry& item = listed[next[rank]++];
        item = {kind, entry->name, std::string(stem_of(entry->name)), {}, entry->size, entry->time_stamp, {}};
        if (kind == PlTreeKind::query) {
            item.shown_suffix = "qry";
            item.comment = entry->comment;
        } else {
            item.shown_suffix = std::string(suffix_of(entry->name));
            if (kind != PlTreeKind::other_entry) {
                const auto source = sources.find(pl_source_entry_of(item.name, kind));
                if (source != sources.end())
                    item.comment = source->second->comment;
            }
        }
    }

    // The manager gives the entries in order of their names in lower case, so the names under a letter come in
    // order, and listing costs O(n); a letter is sorted only if they do not.
    for (std::size_t rank = 0; rank < next.size(); ++rank) {
        const auto first = listed.begin() + static_cast<std::ptrdiff_t>(starts[rank]);
        const auto last = listed.begin() + static_cast<std::ptrdiff_t>(starts[rank + 1]);
        if (!std::is_sorted(first, last, before_ignoring_case))
            std::stable_sort(first, last, before_ignoring_case);
    }
    return listed;
}

} // namespace kv
