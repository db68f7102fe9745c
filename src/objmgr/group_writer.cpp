// Writes a group in its stored form.
//
// Names and initial values go into copies of the group's constant pools, and group indexes are
// renumbered on the way out, so the group itself is left exactly as it is.
#include "objmgr/ancestry.h"
#include "objmgr/events.h"
#include "objmgr/linker.h"
#include "objmgr/routines.h"
#include "objmgr/stored_group.h"
#include "objmgr/stored_layout.h"
#include "objmgr/stored_value.h"

#include <algorithm>

namespace kv {
namespace {

// Keeps the low 16 bits, so -1 goes out as 0xFFFF and 65537 as 1. Nothing reports the cut, which
// is why a count that might be too large needs a check of its own through require.
template <typename T>
std::uint16_t word(T value)
{
    return static_cast<std::uint16_t>(value);
}

int bit_if(bool condition, int bit)
{
    return condition ? bit : 0;
}

// The zero byte is part of the pooled data, because a name is referred to by its offset alone and
// its end has to be found from the bytes.
std::string terminated(std::string_view text)
{
    return std::string(text) + '\0';
}

// The names of a table or the member data of the types: offsets have all 16 bits here.
class WidePool {
public:
    // The offset is taken before the bytes are appended, so it points at their start. Into an
    // empty pool, "ab" with its zero byte goes to 0 and "c" to 3; a second "ab" gets 0 again and
    // adds nothing. Only whole strings are shared, not tails.
    std::uint16_t add(std::string_view data)
    {
        const auto [place, is_new] = offsets_.try_emplace(std::string(data), word(bytes_.size()));
        if (is_new)
            bytes_.append(data);
        return place->second;
    }

    std::uint16_t add_text(std::string_view text) { return add(terminated(text)); }
    [[nodiscard]] const std::string& bytes() const { return bytes_; }
    // The value of stored::absent is kept free to mean "none", so no offset may reach it. The pool
    // never shrinks, so asking once at the end also catches an offset that was cut short earlier.
    [[nodiscard]] bool fits() const { return bytes_.size() < stored::absent; }

private:
    std::string bytes_;
    ObNameMap<std::uint16_t> offsets_;
};

// Which event or slot has which script.
using ScriptMap = std::vector<std::pair<int, int>>;

// Good for a single write, since the pools and fits_ carry over from one section to the next. A
// limit that is passed does not stop the work; it is remembered, and the whole result is dropped
// at the end.
class GroupWriter {
public:
    GroupWriter(ObContext& context, ObGroup& group, std::span<const ObGroupIndex> positions)
        : context_(context)
        , group_(group)
        , positions_(positions)
        , pool_(group.constants)
        , values_(pool_, true)
    {
    }

    // Sections are encoded in one order and put together in another. Variables and types go into
    // buffers of their own, because encoding them still adds to the pool that has to stand ahead
    // of them.
    std::optional<std::string> write()
    {
        // The pool and the instance table stand before sections that add to them.
        ByteWriter head;
        ByteWriter variables;
        ByteWriter types;
        write_header(head);
        ob_glbsym_write(head);
        write_variables(variables, group_.variables, stored::group_variable_steps, values_);
        ob_typedef_write(types);

        head.string(pool_.bytes());
        head.bytes(variables.data());
        // The slots wait until the types are encoded as well, since the initial values of class
        // fields pass through the same values_ as the group variables.
        values_.write_slots(head);
        head.bytes(types.data());
        // By now every section has been encoded, so all the limits are known. Bytes that hold a
        // cut offset or count are never handed out, not even in part.
        if (!fits_ || !values_.fits() || !member_data_.fits())
            return std::nullopt;
        return std::string(text_of(head.data()));
    }

private:
    // Once false, fits_ stays false, whatever later calls pass.
    void require(bool fits) { fits_ = fits_ && fits; }

    // Interns through values_, so the names of the group and its symbols share one pool with the
    // initial values. Calling this after the pool has been written to the output would give an
    // offset to bytes that are not there.
    std::uint16_t name_offset(std::string_view name)
    {
        return values_.intern(terminated(name)) & ObConstPool::max_length;
    }

    void write_header(ByteWriter& out)
    {
        out.u32(group_.version);
        out.u32(0);
        out.u16(name_offset(group_.name));
        out.u32(group_.change_stamp);
        out.u32(group_.compile_stamp);
        // The linked bit depends only on whether the caller passed positions. Without them every
        // symbol that is not a declaration is stored with no_group, so the two always agree.
        out.u16(word(group_.other_flags | bit_if(!positions_.empty(), stored::linked)
            | static_cast<int>(group_.compile_state) << stored::compile_state_shift));
    }

    // Only within an executable does a group index mean the same in the next process.
    ObGroupIndex stored_position(const ObGlbsymEntry& symbol)
    {
        // A negative group becomes a huge unsigned number here, so the one comparison with the
        // size rejects it too. With positions {4, 7}, a resolved symbol of group 1 is stored as 7,
        // and one of group 2 as no_group.
        const auto index = static_cast<std::size_t>(symbol.group);
        return ob_is_resolved(context_, symbol) && index < positions_.size() ? positions_[index] : no_group;
    }

    void ob_glbsym_write(ByteWriter& out)
    {
        const ObTraceScope trace(*context_.trace, trace_storage, "ob_glbsym_write");
        require(group_.symbols.size() <= max_stored_entries);
        out.u16(word(group_.symbols.size()));
        for (const auto& entry : group_.symbols) {
            const ObGlbsymEntry& symbol = entry.value;
            const bool is_declaration = symbol.scope == ObSymbolScope::Declaration;
            // A declaration gets position 0 but never the resolved bit, so that 0 must not be read
            // as a group index. For other symbols the bit is set exactly when the position is not
            // no_group.
            const ObGroupIndex position = is_declaration ? ObGroupIndex{0} : stored_position(symbol);
            out.u16(name_offset(entry.name));
            out.i16(position);
            out.u16(symbol.first);
            out.u16(word(symbol.second));
            out.u16(word(static_cast<int>(symbol.kind) | bit_if(is_declaration, stored::symbol_declared)
                | bit_if(!is_declaration && position != no_group, stored::symbol_resolved)
                | (symbol.level & stored::symbol_level_mask) << stored::symbol_level_shift
                | bit_if(symbol.is_ancestor, stored::symbol_is_ancestor)
                | bit_if(symbol.instantiated, stored::symbol_instantiated)));
        }
    }

    // `encode` gives the eight bytes behind the name of an entry in use.
    template <typename Value, typename Encode>
    void ob_named_table_write(
        ByteWriter& out, const ObNamedTable<Value>& table, stored::TableSteps steps, Encode encode)
    {
        // These names get a pool of their own, written just ahead of the entries, so their offsets
        // mean nothing outside this table.
        WidePool names;
        ByteWriter entries;
        // An entry that is not in use is still written, with its name and a default value. Leaving
        // it out would move the entries behind it, and routine ids, for one, are positions in such
        // a table.
        for (const auto& entry : table) {
            entries.u16(names.add_text(entry.name));
            (entry.in_use ? encode(entry.value) : ObStoredValue()).write(entries);
        }
        require(names.fits() && table.size() <= max_stored_entries);
        out.u16(steps.lookup_step);
        out.u16(steps.name_pool_step);
        out.u16(steps.bucket_count);
        out.string(names.bytes());
        // This length counts bytes, not entries: two for the name offset and eight for the value
        // make ten, so three entries give 30.
        out.u16(word(entries.size()));
        out.bytes(entries.data());
    }

    // The encoder is passed in because group variables intern into the group's pool, while the
    // locals of a routine intern into that routine's.
    void write_variables(ByteWriter& out, const ObVarTable& table, stored::TableSteps steps, ObValueEncoder& values)
    {
        ob_named_table_write(out, table, steps, [&](const OtValue& value) { return values.encode(value); });
    }

    // The loop sorts its output into three buffers: one short entry for each type, one fixed body
    // for each class, and the member lists of varying length. It has to finish before member_data_
    // is written, as it is what fills that pool.
    void ob_typedef_write(ByteWriter& out)
    {
        const ObTraceScope trace(*context_.trace, trace_storage, "ob_typedef_write");
        const std::vector<ObClass> types = ob_get_types(group_);
        const auto class_count =
            std::ranges::count(types, ObTypeKind::Class, [](ObClass type) { return type.desc->kind; });
        ob_trace_printf(*context_.trace, trace_storage, "Begin class entry loop, no_slots = %zu, no_def_slots = %td\n",
            types.size(), class_count);
        ByteWriter entries;
        ByteWriter bodies;
        ByteWriter members;
        for (std::size_t slot = 0; slot < types.size(); ++slot) {
            const ObClass type = types[slot];
            write_type_entry(entries, *type.desc);
            if (type.desc->kind == ObTypeKind::Class) {
                ob_trace_printf(*context_.trace, trace_storage, "Class slot = %zu\n", slot);
                ob_class_write(bodies, members, type);
            } else if (type.desc->kind == ObTypeKind::Enumeration) {
                write_enumeration(members, *type.desc);
            }
        }
        out.u16(word(types.size()));
        out.u16(word(class_count));
        out.string(member_data_.bytes());
        write_type_names(out);
        ob_named_table_write(out, group_.types.enum_values, stored::enum_value_steps, [](const ObEnumEntry& value) {
            return ObStoredValue{stored::entry_in_use | storage_word, value.type, word(value.value)};
        });
        out.bytes(entries.data());
        out.bytes(bodies.data());
        out.bytes(members.data());
    }

    void write_type_names(ByteWriter& out)
    {
        // Only names with a description are counted. A described name, a reference and another
        // described name get 0, the symbol index and 1. The number matches a type's slot only
        // while ob_get_types lists the types in the order of this table.
        std::uint32_t next_type = 0;
        ob_named_table_write(out, group_.types.names, stored::type_name_steps, [&](const ObTypeName& name) {
            if (name.desc)
                return ObStoredValue{stored::entry_names_member, 0, next_type++};
            return ObStoredValue{stored::entry_names_member | stored::entry_is_reference, 0, word(name.symbol)};
        });
    }

    static void write_type_entry(ByteWriter& out, const ObTypeDesc& desc)
    {
        out.u16(word(stored::type_in_use | static_cast<int>(desc.kind) << stored::type_kind_shift
            | bit_if(desc.type_prototypes.present, stored::has_type_prototypes)
            | bit_if(desc.instance_variables.present, stored::has_instance_variables)
            | bit_if(desc.forward_prototypes.present, stored::has_forward_prototypes)
            | bit_if(desc.definition.present, stored::has_definition)));
        out.u16(desc.type);
        // For an enumeration this word is the number of name and value pairs that
        // write_enumeration puts among the members; nothing else in the output tells that length.
        out.u16(desc.kind == ObTypeKind::Enumeration ? word(desc.values.size()) : desc.secondary);
        out.u16(desc.primary);
    }

    void write_enumeration(ByteWriter& out, const ObTypeDesc& desc)
    {
        for (const ObEnumValue& value : desc.values) {
            out.u16(member_data_.add_text(value.name));
            out.i16(value.value);
        }
    }

    // The body gets ten words, among them the lengths of the lists and maps that go to `out`. The
    // order of the writes to `out` is therefore part of the format, as those lists carry no tags.
    void ob_class_write(ByteWriter& body, ByteWriter& out, ObClass type)
    {
        const ObTypeDesc& desc = *type.desc;
        const ObLine ancestors = ob_ancestry(context_, &group_, desc.ancestor).classes;
        const int total_events = first_declared_event + static_cast<int>(desc.events.size())
            + ob_line_count(context_, ancestors, 0, &ObLineSummary::event_count, ob_own_event_count);
        // Inherited functions take the first slots. When the ancestors have 8 functions between
        // them, first_slot is 8 and the class's own function at index 2 gets slot 10.
        const int first_slot =
            ob_line_count(context_, ancestors, 0, &ObLineSummary::function_count, ob_own_function_count);
        const ScriptMap slot_map = ob_build_func_slot_map(desc, first_slot);
        const ScriptMap event_map = ob_build_event_map(desc);
        require(total_events < stored::absent && first_slot + desc.functions.size() < stored::absent);
        // The braced list needs a single element type, hence the conversions to int; word then
        // cuts each field to 16 bits.
        for (const int field : {int{desc.ancestor}, int{desc.within}, static_cast<int>(desc.events.size()),
                 desc.functions.size(), desc.current_event, desc.current_function, static_cast<int>(event_map.size()),
                 static_cast<int>(slot_map.size()), total_events, first_slot})
            body.u16(word(field));

        ob_routlist_write(out, desc, false);
        ob_routlist_write(out, desc, true);
        write_script_map(out, slot_map);
        write_script_map(out, event_map);
        ob_named_table_write(out, desc.routines, stored::member_steps, [](const ObRoutineEntry& entry) {
            const int flags = stored::entry_names_member | static_cast<int>(entry.kind) << stored::routine_kind_shift;
            return ObStoredValue{word(flags), entry.return_type, entry.word};
        });
        ob_named_table_write(out, desc.fields, stored::member_steps,
            [&](const ObField& field) { return values_.encode(field.initial); });
        for (const ObEventEntry& event : desc.events) {
            out.u16(member_data_.add_text(event.name));
            out.u16(word(event.token));
        }
        for (const auto& function : desc.functions)
            write_function(out, function.value);
    }

    // Functions that have no routine entry are left out, so the map can be shorter than the
    // function table, and its own size has to be stored.
    static ScriptMap ob_build_func_slot_map(const ObTypeDesc& desc, int first_slot)
    {
        ScriptMap map;
        for (const auto& function : desc.functions) {
            if (ob_get_routine_entry(desc, function.value.routine_id))
                map.emplace_back(first_slot + function.index, function.value.routine_id);
        }
        return map;
    }

    ScriptMap ob_build_event_map(const ObTypeDesc& desc)
    {
        ScriptMap map;
        for (const auto& entry : desc.routines) {
            if (!entry.value.is_event())
                continue;
            // An event script whose name leads to no event of the type is left out of the map,
            // though its routine is still written by ob_routlist_write.
            const int number =
                OB_TYPE_EVENT_REF(context_, &group_, desc.type, ob_get_event_name_ptr(desc, entry.index));
            if (number != not_found)
                map.emplace_back(number, entry.index);
        }
        // The loop follows routine order, not event order. Routines 0 and 1 for events 12 and 4
        // give {12, 0}, {4, 1}, and sorting turns that into {4, 1}, {12, 0}.
        std::ranges::sort(map);
        return map;
    }

    static void write_script_map(ByteWriter& out, const ScriptMap& map)
    {
        for (const auto& [number, routine_id] : map) {
            out.u16(word(number));
            out.u16(word(routine_id));
        }
    }

    void ob_routlist_write(ByteWriter& out, const ObTypeDesc& desc, bool of_events)
    {
        std::vector<int> ids(of_events ? desc.event_routine_count : desc.function_routine_count, not_found);
        for (const auto& entry : desc.routines) {
            // The entry's word without the event bit is its place in the list, so a function
            // routine with word 2 lands in ids[2] whatever its index. Places that no entry claims
            // stay not_found, and `at` throws when the word lies beyond the count.
            if (of_events ? entry.value.is_event() : entry.value.is_function())
                ids.at(entry.value.word & word(~event_routine_bit)) = entry.index;
        }
        out.u16(word(ids.size()));
        for (const int id : ids) {
            out.u16(id != not_found);
            out.u16(word(id));
        }
        // Bodies follow only for the places flagged as present above, in the same order, so the
        // flags are needed to match a body to its routine.
        for (const int id : ids) {
            if (id != not_found)
                write_routine(out, *desc.routines[id].routine);
        }
    }

    static void ob_pcode_write(ByteWriter& out, const ObPcodeBlock& block)
    {
        out.u16(word(block.code_length()));
        out.u16(word(block.lines.size()));
        for (const std::uint16_t code_word : block.code)
            out.u16(code_word);
        for (const ObLineEntry& line : block.lines) {
            out.u16(line.line);
            out.u16(line.offset);
        }
    }

    // Works on a copy of the routine's constants, as the locals may add to it. Here the pool is
    // stored behind the locals, so they can go straight to the output without a buffer.
    void write_routine(ByteWriter& out, const ObRoutine& routine)
    {
        ObConstPool pool = routine.constants;
        ObValueEncoder values(pool, false);
        ob_pcode_write(out, routine.pcode);
        write_variables(out, routine.locals, stored::local_steps, values);
        out.string(pool.bytes());
        values.write_slots(out);
        require(values.fits());
    }

    std::uint16_t add_array_definition(const ObArrayDef& def)
    {
        // The third word depends on the kind: an offset to the stored bounds for a bounded array,
        // the upper bound itself for a fixed one (10 for an upper bound of 10), and 0 otherwise. A
        // fixed array must have at least one bound, because front() is called unchecked.
        ObStoredShape shape{word(def.dimensions()), word(def.kind), 0};
        if (def.kind == ObArrayKind::Bounded)
            shape.size = member_data_.add(ob_stored_bounds(def));
        else if (def.kind == ObArrayKind::Fixed)
            shape.size = word(def.bounds.front().upper);
        ByteWriter out;
        shape.write(out);
        return member_data_.add(text_of(out.data()));
    }

    // Each argument takes four words, so three make 24 bytes. Names and array shapes are pooled
    // first, as the record holds their offsets; functions with identical argument records then
    // share one list. No arguments gives stored::absent rather than an offset.
    std::uint16_t add_arguments(const std::vector<ObFuncArg>& arguments)
    {
        ByteWriter out;
        for (const ObFuncArg& argument : arguments) {
            out.u16(word(
                static_cast<int>(argument.pass_mode) | bit_if(argument.array.has_value(), stored::argument_is_array)));
            out.u16(argument.type);
            out.u16(argument.array ? add_array_definition(*argument.array) : stored::absent);
            out.u16(member_data_.add_text(argument.name));
        }
        return arguments.empty() ? stored::absent : member_data_.add(text_of(out.data()));
    }

    void write_function(ByteWriter& out, const ObFuncEntry& function)
    {
        const int argument_count = static_cast<int>(function.arguments.size());
        // The count shares its word with the kind, access and place, so a larger one would spill
        // into their bits.
        require(argument_count <= stored::argument_count_mask);
        out.u16(member_data_.add_text(function.name));
        out.u16(word(function.routine_id));
        out.u16(function.return_type);
        out.u16(add_arguments(function.arguments));
        out.u16(word(argument_count | static_cast<int>(function.kind) << stored::function_kind_shift
            | static_cast<int>(function.access) << stored::function_access_shift
            | static_cast<int>(function.place) << stored::function_place_shift));
        // One word with two meanings: the offset of the library name for an external function, the
        // builtin number for any other. A reader has to look at the kind first.
        out.u16(function.kind == ObRoutineKind::External ? member_data_.add_text(function.library)
                                                         : word(function.builtin_number));
    }

    ObContext& context_;
    ObGroup& group_;
    std::span<const ObGroupIndex> positions_;
    // Must stay declared ahead of values_, which is constructed on it; members are initialised in
    // the order of declaration.
    ObConstPool pool_;
    ObValueEncoder values_;
    WidePool member_data_;
    bool fits_ = true;
};

} // namespace

std::optional<std::string> ob_group_write(ObContext& context, ObGroup& group, std::span<const ObGroupIndex> positions)
{
    // A class whose ancestor is missing is stored all the same.
    ObLinkJob job(context);
    job.quiet = true;
    return GroupWriter(context, group, positions).write();
}

// Does a complete write and throws the bytes away, so it costs as much as the real one. Passing no
// positions does not affect the answer, since a position takes the same two bytes whatever its
// value.
bool ob_group_fits(ObContext& context, ObGroup& group)
{
    return ob_group_write(context, group).has_value();
}

} // namespace kv
