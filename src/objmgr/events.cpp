// Numbering the events of a class and finding their scripts.
//
// A script is tied to its event by name, so it survives a change of the ancestors' event numbers.
#include "objmgr/events.h"

#include "objmgr/ancestry.h"
#include "objmgr/group_table.h"
#include "objmgr/routines.h"
#include "objmgr/source_entry.h"
#include "shared/strings.h"
#include "typedefs/system_events.h"

#include <algorithm>
#include <array>
#include <ranges>

namespace kv {
namespace {

// By event number.
constexpr std::array<std::string_view, first_declared_event> built_in_events{"create", "destroy"};

// Turns event names, tokens and numbers into one another and finds the script that answers an
// event. A line of ancestors runs from the class to its root, but numbers run the other way: the
// built-in events, then the root's, then those of each descendant. Answers by name are kept in the
// line summaries, and answers by token and scripts by number in the starting class's event cache.
// The functions that edit events finish with ob_forget_members, whose new group_epoch makes the
// event caches start afresh.
struct FoundEvent {
    int number = not_found;
    ObEventEntry* entry = nullptr;
    std::size_t depth = 0;
};

// The first event that passes the test, the class's own before its ancestors'.
template <typename Test>
FoundEvent find_event(const ObLine& line, Test passes)
{
    // The count starts past the last event of the line and steps back by each generation's own. If
    // the class declares two events and its parent three, first begins at first_declared_event +
    // 5, the class's events start at first_declared_event + 3 and the parent's at
    // first_declared_event.
    int first = first_declared_event;
    for (const ObClass& generation : line)
        first += static_cast<int>(generation.desc->events.size());
    for (std::size_t depth = 0; depth < line.size(); ++depth) {
        std::vector<ObEventEntry>& events = line[depth].desc->events;
        first -= static_cast<int>(events.size());
        if (const auto found = std::ranges::find_if(events, passes); found != events.end())
            return {first + static_cast<int>(found - events.begin()), &*found, depth};
    }
    return {};
}

template <typename Test>
FoundEvent find_event(ObContext& context, ObClass start, Test passes)
{
    return find_event(ob_ancestry(context, start).classes, passes);
}

// Events are numbered from the root, so a number found for a line holds for the lines of its descendants.
// Each search starts from the nearest generation whose line knows the answer, as does each count of events,
// so that a long line costs O(1) a new descendant.
int events_from(ObContext& context, const ObLine& line, std::size_t depth)
{
    return ob_line_count(context, line, depth, &ObLineSummary::event_count, ob_own_event_count);
}

FoundEvent find_event_by_name(ObContext& context, ObClass start, std::string_view name)
{
    const auto by_name = [&](const ObEventEntry& event) { return event.name == name; };
    const ObLine line = ob_ancestry(context, start).classes;
    const std::string key(name);
    std::vector<std::pair<std::size_t, std::shared_ptr<ObLineSummary>>> passed;
    ObLineSummary::Found answer; // as seen from `settled`
    std::size_t settled = 0;
    for (;; ++settled) {
        // Going past the root settles the question as a miss, which is kept below like a hit, so
        // that the next search for the name ends sooner.
        if (settled == line.size()) {
            answer = {};
            break;
        }
        std::shared_ptr<ObLineSummary> summary = ob_line_summary(context, line, settled);
        if (!summary)
            return find_event(line, by_name);
        if (const auto kept = summary->events.find(key); kept != summary->events.end()) {
            answer = kept->second;
            break;
        }
        passed.emplace_back(settled, std::move(summary));
        const std::vector<ObEventEntry>& own = line[settled].desc->events;
        if (const auto found = std::ranges::find_if(own, by_name); found != own.end()) {
            const int index = static_cast<int>(found - own.begin());
            // With five events declared by the ancestors, the second event of this generation has
            // index 1 and number first_declared_event + 6.
            answer = {.depth = 0,
                .index = index,
                .number = first_declared_event + events_from(context, line, settled + 1) + index};
            break;
        }
    }
    // An answer kept two generations up with depth 1 lies at depth 3 from the starting class, 1 +
    // 2 - 0. The number needs no change, since it counts from the root.
    const auto seen_from = [&](std::size_t depth) {
        return answer.index < 0
            ? ObLineSummary::Found{}
            : ObLineSummary::Found{
                  .depth = answer.depth + settled - depth, .index = answer.index, .number = answer.number};
    };
    for (const auto& [depth, summary] : passed)
        summary->events.emplace(key, seen_from(depth));
    const ObLineSummary::Found found = seen_from(0);
    if (found.index < 0)
        return {};
    return {found.number, &line[found.depth].desc->events[static_cast<std::size_t>(found.index)], found.depth};
}

ObEventCache& current_cache(const ObContext& context, ObTypeDesc& desc)
{
    ObEventCache& cache = desc.event_cache;
    // Both maps are emptied together at the first use under a new group_epoch, so callers must
    // come through here before they read either.
    if (cache.epoch != context.group_epoch) {
        cache.scripts.clear();
        cache.numbers.clear();
        cache.epoch = context.group_epoch;
    }
    return cache;
}

// The walk starts at the class itself, so its own script hides one of the same name in an
// ancestor.
ObEventCache::Script find_script(ObContext& context, ObClass start, std::string_view name)
{
    for (const ObClass& generation : ob_ancestry(context, start).classes) {
        if (const int id = ob_find_event_routine(*generation.desc, name); id != not_found)
            return {id, generation.id()};
    }
    return {};
}

int answer_script(ObContext& context, ObEventCache::Script script, ObGroup*& group, ObTypeWord& type)
{
    // The cache keeps the owner's id rather than a pointer, so its group is fetched anew each
    // time. When that fails, the caller's group and type stay as they were.
    ObGroup* owner = OB_GROUP_DATA(context, script.owner.group);
    if (!owner)
        return not_found;
    group = owner;
    type = script.owner.type;
    return script.routine_id;
}

std::vector<ObEventEntry>::iterator own_event(ObTypeDesc& desc, std::string_view name)
{
    return std::ranges::find(desc.events, name, &ObEventEntry::name);
}

} // namespace

void OB_TYPE_EVENT_DECL(ObContext& context, ObGroup&, std::string_view name, int token)
{
    context.pending.events.push_back({std::string(name), token});
}

int OB_TYPE_EVENT_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name, int* token)
{
    // Built-in names win over declared ones, and for them token is left untouched, as it is for a
    // name not found.
    if (const auto built_in = std::ranges::find(built_in_events, name); built_in != built_in_events.end())
        return static_cast<int>(built_in - built_in_events.begin());
    const FoundEvent found = find_event_by_name(context, ob_resolve_class(context, group, type), name);
    if (found.entry && token)
        *token = found.entry->token;
    return found.number;
}

int OB_GET_EVENT_TOKEN_ID(ObContext& context, ObClassId id, std::string_view name)
{
    const FoundEvent found = find_event_by_name(context, ob_resolve_class(context, id), name);
    return found.entry ? found.entry->token : no_event_token;
}

int OB_GET_EVENT_ID_FROM_TOKEN(ObContext& context, ObClassId id, int token)
{
    const ObClass start = ob_resolve_class(context, id);
    if (!start || token == no_event_token)
        return not_found;
    const auto& numbers = current_cache(context, *start.desc).numbers;
    if (const auto cached = numbers.find(token); cached != numbers.end())
        return cached->second;
    const int number =
        find_event(context, start, [&](const ObEventEntry& event) { return event.token == token; }).number;
    // The cache is fetched again so that the answer is filed under the epoch in force after the
    // search. A miss is stored too.
    return current_cache(context, *start.desc).numbers[token] = number;
}

std::string ob_get_event_name(ObContext& context, ObGroup* group, ObTypeWord type, int number)
{
    if (number < 0)
        return {};
    auto index = static_cast<std::size_t>(number);
    if (index < built_in_events.size())
        return std::string(built_in_events[index]);
    index -= built_in_events.size();
    const ObLine line = ob_ancestry(context, group, type).classes;
    // If the root declares three events and its child two, index 4 passes the root, becomes 1 and
    // names the child's second event.
    for (const ObClass& generation : line | std::views::reverse) {
        if (index < generation.desc->events.size())
            return generation.desc->events[index].name;
        index -= generation.desc->events.size();
    }
    return {};
}

int OB_TYPE_EVENT_SCRIPT_SRCH(ObContext& context, ObGroup*& group, ObTypeWord& type, std::string_view name)
{
    return answer_script(context, find_script(context, ob_resolve_class(context, group, type), name), group, type);
}

int ob_find_class_event_script(ObContext& context, ObGroup*& group, ObTypeWord& type, int number)
{
    const ObClass start = ob_resolve_class(context, group, type);
    if (!start)
        return not_found;
    const auto& scripts = current_cache(context, *start.desc).scripts;
    if (const auto cached = scripts.find(number); cached != scripts.end())
        return answer_script(context, cached->second, group, type);
    const auto script = find_script(context, start, ob_get_event_name(context, start.group, start.type(), number));
    current_cache(context, *start.desc).scripts[number] = script;
    return answer_script(context, script, group, type);
}

// The number is resolved over the whole line, but only a script of the class itself counts; an
// inherited one gives false.
bool OB_DOES_EVENT_SCRIPT_EXIST(ObContext& context, ObClassId id, int number)
{
    const ObClass owner = ob_resolve_class(context, id);
    return owner
        && ob_find_event_routine(*owner.desc, ob_get_event_name(context, owner.group, owner.type(), number))
        != not_found;
}

std::optional<std::vector<ObEventInfo>> OB_GET_TYPE_EVENT_INFO(ObContext& context, ObGroup* group, ObTypeWord type)
{
    const ObAncestry ancestry = ob_ancestry(context, group, type);
    // A missing ancestor would shift the positions, so no list is given. In a complete one, place
    // 0 is the event numbered first_declared_event; the built-in events are left out.
    if (!ancestry.complete)
        return std::nullopt;
    std::vector<ObEventInfo> events;
    for (const ObClass& generation : ancestry.classes | std::views::reverse) {
        for (const ObEventEntry& event : generation.desc->events)
            events.push_back({event.name, std::string(FN_SYSEVTNAME(event.token)), event.token, generation.id()});
    }
    return events;
}

bool OB_HAS_EVENTS(ObContext& context, ObClassId id)
{
    const ObClass owner = ob_resolve_class(context, id);
    return owner && !owner.desc->events.empty();
}

bool OB_NEW_EVENT(ObContext& context, ObClassId id, std::string_view name, std::string_view system_name)
{
    const int token = FN_SYSEVTSRCH(system_name);
    const ObClass owner = ob_resolve_class(context, id);
    if (token == not_found || !owner)
        return false;
    const std::string event_name = ascii_lower(name);
    // Changing the token in place keeps the event numbers. A new event goes to the end of the
    // class's own, which raises by one the numbers of the events that descendants declare.
    if (const auto existing = own_event(*owner.desc, event_name); existing != owner.desc->events.end())
        existing->token = token;
    else
        owner.desc->events.push_back({event_name, token});
    ob_forget_members(context, owner.group->index);
    return true;
}

bool OB_MODIFY_EVENT(ObContext& context, ObClassId id, std::string_view name, std::string_view system_name)
{
    const ObClass owner = ob_resolve_class(context, id);
    // The check comes first because OB_NEW_EVENT would add an event that the class does not have.
    return owner && own_event(*owner.desc, ascii_lower(name)) != owner.desc->events.end()
        && OB_NEW_EVENT(context, id, name, system_name);
}

bool OB_DELETE_EVENT(ObContext& context, ObClassId id, std::string_view name)
{
    const ObClass owner = ob_resolve_class(context, id);
    if (!owner)
        return false;
    OB_LOAD_GROUP_SOURCE(context, owner.group->index);
    const std::string event_name = ascii_lower(name);
    // The script goes with the event: scripts are found by name, so one left behind would still
    // answer for an ancestor's event of that name.
    owner.desc->routines.remove(ob_find_event_routine(*owner.desc, event_name));
    // Later events of the class, and those of its descendants, move down in number. A name that
    // the class lacks removes nothing here, and the answer is still true.
    std::erase_if(owner.desc->events, [&](const ObEventEntry& event) { return event.name == event_name; });
    ob_forget_members(context, owner.group->index);
    return true;
}

} // namespace kv
