#include "painters/library/entry_listing.h"

#include "frame/objects/object_kinds.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <fmt/core.h>

#include <algorithm>
#include <ctime>
#include <map>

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

std::optional<std::vector<PlListedEntry>> pl_list_library(std::string_view library, const PlIncludeFilter& filter)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!handle)
        return std::nullopt;
    std::vector<LmiEntryInfo> entries;
    if (LMI_LIST_ENTRIES_WITH_COMMENTS(*handle, pl_include_pattern(filter.name), entries) != LmiResult::ok)
        return std::nullopt;
    LMI_CLOSE_LIBRARY(handle);

    // An object shows the comment of its own source entry, found by its whole name.
    std::map<std::string, const LmiEntryInfo*> sources;
    for (const LmiEntryInfo& entry : entries)
        if (AnsiLower(suffix_of(entry.name)).starts_with("sr"))
            sources.emplace(AnsiLower(entry.name), &entry);

    std::vector<PlListedEntry> listed;
    for (const LmiEntryInfo& entry : entries) {
        const auto kind = pl_entry_kind(entry.name);
        if (!kind || !included(*kind, filter))
            continue;
        PlListedEntry item{*kind, entry.name, std::string(stem_of(entry.name)), {}, entry.size, entry.time_stamp, {}};
        if (*kind == PlTreeKind::query) {
            item.shown_suffix = "qry";
            item.comment = entry.comment;
        } else {
            item.shown_suffix = std::string(suffix_of(entry.name));
            if (*kind != PlTreeKind::other_entry) {
                const auto source = sources.find(AnsiLower(pl_source_entry_of(item.name, *kind)));
                if (source != sources.end())
                    item.comment = source->second->comment;
            }
        }
        listed.push_back(std::move(item));
    }
    const auto order = [](const PlListedEntry& entry) {
        return std::pair(listing_letter(entry.entry), AnsiLower(entry.entry));
    };
    std::ranges::stable_sort(listed, [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return listed;
}

} // namespace kv
