// The events of a class and their scripts.
//
// Events are numbered across the ancestry, so an ancestor's events keep their numbers in every
// descendant. The painters use an event index instead, which is the number less 2.
#pragma once

#include "objmgr/types.h"

namespace kv {

// Adds to the pending events, which OB_TYPE_DECL_PROCESS installs.
void OB_TYPE_EVENT_DECL(ObContext& context, ObGroup& group, std::string_view name, int token);

// The event's number, or not_found.
int OB_TYPE_EVENT_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name, int* token = nullptr);
int OB_GET_EVENT_TOKEN_ID(ObContext& context, ObClassId id, std::string_view name);
// The number of the nearest event bound to a system event id, or not_found. Cached.
int OB_GET_EVENT_ID_FROM_TOKEN(ObContext& context, ObClassId id, int token);
// Empty for a number the class does not have.
std::string ob_get_event_name(ObContext& context, ObGroup* group, ObTypeWord type, int number);

// The routine id of the nearest script for an event, or not_found; group and type become its class.
int OB_TYPE_EVENT_SCRIPT_SRCH(ObContext& context, ObGroup*& group, ObTypeWord& type, std::string_view name);
// The same by number. Cached.
int ob_find_class_event_script(ObContext& context, ObGroup*& group, ObTypeWord& type, int number);
// Whether the class itself, not an ancestor, has a script for the event.
bool OB_DOES_EVENT_SCRIPT_EXIST(ObContext& context, ObClassId id, int number);

struct ObEventInfo {
    std::string name;
    std::string system_name; // empty for an event declared without an id
    int token = no_event_token;
    ObClassId owner;
};

// The declared events by event index; nothing when an ancestor is missing.
std::optional<std::vector<ObEventInfo>> OB_GET_TYPE_EVENT_INFO(ObContext& context, ObGroup* group, ObTypeWord type);
// Whether the class itself declares events.
bool OB_HAS_EVENTS(ObContext& context, ObClassId id);

// User events, as a painter edits them. False when the system event or the event is unknown.
bool OB_NEW_EVENT(ObContext& context, ObClassId id, std::string_view name, std::string_view system_name);
bool OB_MODIFY_EVENT(ObContext& context, ObClassId id, std::string_view name, std::string_view system_name);
bool OB_DELETE_EVENT(ObContext& context, ObClassId id, std::string_view name);

} // namespace kv
