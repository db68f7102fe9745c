// A compiled library entry in memory: its types, classes, routines, variables and symbols.
//
// Only what a class itself declares is kept here. Whatever depends on its ancestors (field numbers,
// event numbers, function slots) is worked out from the ancestry when it is asked for, so it cannot
// go stale. Type descriptors, routines and table entries keep their addresses while the group lives.
#pragma once

#include "objmgr/array.h"
#include "objmgr/constant_pool.h"
#include "objmgr/named_table.h"
#include "objmgr/pcode_block.h"
#include "objmgr/value.h"
#include "typedefs/ids.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

struct RtCode;

// Variables by number. In a routine and a class they hold initial values; in a group, live ones.
using ObVarTable = ObNamedTable<OtValue>;

// One function or event script.
struct ObRoutine {
    ObPcodeBlock pcode;
    ObVarTable locals; // the arguments come first
    ObConstPool constants;
    std::string script;           // empty until the group's source is loaded
    std::shared_ptr<RtCode> code; // the interpreter's decoded form; dropped when the routine is reopened
};

enum class ObRoutineKind : std::uint8_t {
    Script,
    Reference, // a global or external function of another group
    External,  // in a shared library
    BuiltIn,
};

// Bit 15 of a routine number: the routine is an event script.
inline constexpr std::uint16_t event_routine_bit = 0x8000;
// The routine of an event is named by this character and the event's name.
inline constexpr char event_routine_prefix = '+';

// An entry of a class's routine table. Its index there is the routine id.
struct ObRoutineEntry {
    ObRoutineKind kind = ObRoutineKind::Script;
    ObTypeWord return_type = no_type;
    // Script: the routine number. Reference: an index into the group's global symbols.
    // External and BuiltIn: an index into the class's functions.
    std::uint16_t word = 0;
    std::unique_ptr<ObRoutine> routine; // scripts only

    [[nodiscard]] bool is_event() const { return routine && (word & event_routine_bit) != 0; }
    [[nodiscard]] bool is_function() const { return routine && (word & event_routine_bit) == 0; }
};

enum class ObAccess : std::uint8_t { Public, Private, Protected };
enum class ObArgPassMode : std::uint8_t { Reference, Value, VariableList, ReadOnly };
enum class ObFuncPlace : std::uint8_t { ExternalBlock, TypePrototypes, Class };

struct ObFuncArg {
    std::string name;
    ObTypeWord type = no_type; // in the group of the declaring class
    ObArgPassMode pass_mode = ObArgPassMode::Value;
    std::optional<ObArrayDef> array;
};

struct ObFuncEntry {
    std::string name;
    int routine_id = 0;
    ObTypeWord return_type = type_void;
    std::vector<ObFuncArg> arguments;
    ObRoutineKind kind = ObRoutineKind::Script; // never Reference
    ObAccess access = ObAccess::Public;
    ObFuncPlace place = ObFuncPlace::Class;
    std::string library;    // External
    int builtin_number = 0; // BuiltIn
};

// The functions of one class in declaration order. None is ever marked free, so a function's slot is
// its index plus the number of functions of the class's ancestors.
using ObFuncTable = ObNamedTable<ObFuncEntry>;

inline constexpr int no_event_token = -1;

struct ObEventEntry {
    std::string name;
    int token = no_event_token; // the system event id
};

struct ObField {
    OtValue initial;
    // Its position among the fields that this class adds; not_found for a shadow, which only gives
    // an inherited field a new initial value.
    int position = not_found;
};

struct ObEnumValue {
    std::string name;
    std::int16_t value = 0;
};

enum class ObTypeKind : std::uint8_t {
    Class = 0,
    Enumeration = 1,
    ForwardBlock = 2,   // the pseudo-type "_initsrc"
    VariablesBlock = 4, // the pseudo-types "_globsrc" and "_sharsrc"
    Secondary = 5,      // "primary`secondary": a class within a class of another group
};

// A piece of object source. Whether it exists is compiled into the group; its text is loaded on demand.
struct ObSourceSlot {
    std::string text;
    bool present = false;

    void set(std::string new_text)
    {
        text = std::move(new_text);
        present = !text.empty();
    }
};

// Answers that events ask for again and again. They hold while the context's group_epoch is this one.
struct ObEventCache {
    struct Script {
        int routine_id = not_found;
        ObClassId owner;
    };
    std::uint32_t epoch = 0;
    std::unordered_map<int, Script> scripts; // by event number
    std::unordered_map<int, int> numbers;    // by token
};

struct ObClass;
struct ObFieldListing;

// What was found by name among the members of a line of ancestors. It holds while the line does, and while
// the context's member_epoch is `member_epoch` and no group of the line has changed its members since `made_at`.
struct ObLineSummary {
    struct Found {
        std::size_t depth = 0;
        int index = -1; // in the members of that generation; -1 for nowhere
        int number = -1;
    };
    std::uint32_t member_epoch = 0;
    std::uint64_t made_at = 0;
    std::uint64_t checked_at = 0;
    std::unordered_map<std::string, Found> declared_fields;
    std::unordered_map<std::string, Found> events;
    int event_count = -1;                         // of the whole line; -1 until counted
    int function_count = -1;                      // the same
    std::shared_ptr<const ObFieldListing> fields; // every field by its number, with the values shadows give
};

// The class's line of ancestors as last walked: the first `length` classes of `trunk`, which also says how that
// line was laid and whether it still holds. A copied class starts without one, since the line begins with the
// class it was walked for.
class ObLineTrunk;
struct ObLineCache {
    std::shared_ptr<ObLineTrunk> trunk;
    std::size_t length = 0;
    ObTypeWord system_class = no_type; // the nearest system class of the line
    std::shared_ptr<ObLineSummary> summary;

    ObLineCache() = default;
    ObLineCache(const ObLineCache&) {}
    ObLineCache& operator=(const ObLineCache&)
    {
        trunk.reset();
        summary.reset();
        return *this;
    }
    ObLineCache(ObLineCache&&) = default;
    ObLineCache& operator=(ObLineCache&&) = default;
};

struct ObTypeDesc {
    ObTypeKind kind = ObTypeKind::Class;
    ObTypeWord type = no_type;
    ObSourceSlot definition;

    // Class. Type words are those of the class's own group.
    ObTypeWord ancestor = no_type;
    ObTypeWord within = no_type;
    ObNamedTable<ObField> fields;
    int added_field_count = 0; // fields in use that are not shadows
    std::vector<ObEventEntry> events;
    ObFuncTable functions;
    ObNamedTable<ObRoutineEntry> routines;
    std::uint16_t function_routine_count = 0;
    std::uint16_t event_routine_count = 0;
    int current_event = not_found;    // event index: the event number less 2
    int current_function = not_found; // routine id
    ObSourceSlot type_prototypes;
    ObSourceSlot instance_variables;
    ObSourceSlot forward_prototypes;
    ObEventCache event_cache;
    ObLineCache line_cache;

    // Enumeration, sorted by name.
    std::vector<ObEnumValue> values;

    // Secondary: the primary class in this group, and the secondary class in the primary's group.
    ObTypeWord primary = no_type;
    ObTypeWord secondary = no_type;
};

struct ObStoredMembers;

// What a type word of a group leads to: a type defined here, or a class of another group.
//
// The system classes are read as far as their kinds, names and type words when their group is opened, and
// each class's fields, events, functions and routines when the class is first reached (ob_type_desc).
struct ObTypeName {
    std::unique_ptr<ObTypeDesc> desc;                // null for a reference
    int symbol = not_found;                          // for a reference: an index into the group's global symbols
    std::shared_ptr<ObStoredMembers> stored_members; // while the members of this class are still to be read
};

struct ObEnumEntry {
    ObTypeWord type = no_type;
    std::int16_t value = 0;
};

struct ObTypeTable {
    ObNamedTable<ObTypeName> names; // indexed by the low 14 bits of a type word
    ObNamedTable<ObEnumEntry> enum_values;
};

enum class ObSymbolKind : std::uint8_t { Variable, Class, Function };
enum class ObSymbolScope : std::uint8_t { Reference, Declaration };

// How much a group depends on a class it names; the lowest level given is kept.
enum ObDependencyLevel : int {
    depends_on_ancestor = 0,
    depends_on_fields = 1,
    depends_on_name = 2,
    depends_on_nothing = 3, // the group declares the class itself
};

struct ObGlbsymEntry {
    ObSymbolKind kind = ObSymbolKind::Variable;
    ObSymbolScope scope = ObSymbolScope::Reference;
    ObGroupIndex group = 0; // the declaring group
    // Variable: its type. Class: its root system class. Function: the class that declares it.
    ObTypeWord first = no_type;
    // Variable: its number. Class: its type word where it is defined. Function: its routine id.
    int second = not_found;
    int level = 0;
    bool is_ancestor = false;  // of the group's global class
    bool instantiated = false; // the group opens the class
    bool resolved = false;
    std::uint32_t revision = 0; // of the declaring group's item when the reference was resolved
};

// The names a group declares for others and those it uses of others; one entry a kind, scope and name.
using ObGlbsymTable = ObNamedTable<ObGlbsymEntry>;

enum class ObCompileState : std::uint8_t { NotCompiled, TypesOnly, Compiled };

inline constexpr std::uint32_t group_format_version = 0x00020011;

struct ObGroup {
    std::string name; // the entry name without its suffix
    ObGroupIndex index = no_group;
    std::uint32_t change_stamp = 0; // seconds since 1970
    std::uint32_t compile_stamp = 0;
    std::uint32_t version = group_format_version;
    ObCompileState compile_state = ObCompileState::NotCompiled;
    std::uint16_t other_flags = 0; // stored flag bits that mean nothing to this release
    bool linked = false;
    bool unsaved_changes = false;

    ObVarTable variables;
    ObConstPool constants;
    ObTypeTable types;
    ObGlbsymTable symbols;
};

// What a type name of the group leads to, its members read first if they were left in the stored group; null
// for a reference to a class of another group.
ObTypeDesc* ob_type_desc(ObGroup& group, ObTypeName& name);

} // namespace kv
