// Reads a stored group, trusting nothing in it.
//
// Any fault marks the byte reader as failed, after which every read gives zero and every loop ends,
// so the sections are read straight through and the result is judged once, at the end.
//
// The system classes may be read with their members left where they lie: opening their group then walks over
// each class's routines, fields, events and functions by their stored lengths, and the class's own reader
// reads them from the same bytes, with every check, when the class is first reached.
#include "objmgr/opcodes.h"
#include "objmgr/stored_group.h"
#include "objmgr/stored_layout.h"
#include "objmgr/stored_value.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace kv {
namespace {

constexpr int word_size = sizeof(std::uint16_t);
// These are sizes in the stored bytes, used to step over records without reading them. They have
// to agree with what ob_class_read, read_function and ob_pcode_read take per record, or the walk
// over a class that is left in place ends at the wrong position and the next class is read from
// there.
constexpr std::size_t event_record_size = 2 * word_size;
constexpr std::size_t function_record_size = 6 * word_size;
constexpr std::size_t line_record_size = 2 * word_size;

// A row of a stored named table as it lies in the bytes, before fill turns it into a table value.
// The name is a view, so a StoredTable must not outlive the bytes it was read from.
struct StoredEntry {
    std::string_view name; // in the bytes being read
    ObStoredValue value;

    [[nodiscard]] bool in_use() const { return (value.flags & stored::entry_in_use) != 0; }
    [[nodiscard]] std::uint16_t first_word() const { return static_cast<std::uint16_t>(value.datum); }
};
using StoredTable = std::vector<StoredEntry>;

// The id is the index in the class's routine table that the routine belongs to. An empty slot has
// not_found and no routine, but still takes up a number, since entries refer to routines by their
// place in the list.
struct StoredRoutine {
    int routine_id = not_found;
    std::unique_ptr<ObRoutine> routine;
};
using StoredRoutines = std::vector<StoredRoutine>;

// Beside the description stand the counts that say how many records follow for this type. They are
// needed while its members are read and are no part of the finished group.
struct StoredType {
    std::unique_ptr<ObTypeDesc> desc; // null when deleted
    int value_count = 0;
    int event_count = 0;
    int function_count = 0;
    int script_map_records = 0;
};

} // namespace

// The stored bytes of a group whose classes are read when each is first reached, and where each class's
// members lie in them. The group's values decoder is kept, since a slot of its instance table is given once.
struct ObStoredMembers {
    // The position is where the class's two routine lists begin. The description inside the counts
    // stays null, because the real one belongs to the group's type name.
    struct Members {
        std::size_t position = 0;
        StoredType counts;
    };

    // The views into the bytes stay good because the string is owned here. The type names of
    // unread classes share this object, so the bytes go when the last of them lets go of it.
    std::shared_ptr<const std::string> bytes;
    std::string_view member_data; // the type table's constant pool, in `bytes`
    ObConstPool constants;        // the group's
    // Empty until left_values makes it, because the decoder needs the constant pool, which is read
    // well after this object is created.
    std::optional<ObValueDecoder> values;
    std::unordered_map<int, Members> classes; // by type index
};

namespace {

// For these op-codes is_sound takes the word after the op-code as the target, an offset in bytes
// from the start of the code.
bool is_jump(std::uint16_t opcode)
{
    return opcode == SM_JUMP || opcode == SM_JUMPTRUE || opcode == SM_JUMPFALSE;
}

// Every op-code exists, the last instruction is whole, and jumps land on instructions or at the end.
bool is_sound(const ObPcodeBlock& block)
{
    const std::vector<std::uint16_t>& code = block.code;
    // One place more than there are words, so that the end of the code can be marked as a target
    // too.
    std::vector<bool> starts(code.size() + 1);
    std::vector<std::uint16_t> targets;
    std::size_t position = 0;
    while (position < code.size()) {
        // This comes before the op-code is used to look up its argument count, which needs a
        // number below opcode_count.
        if (code[position] >= opcode_count)
            return false;
        starts[position] = true;
        if (is_jump(code[position]) && position + 1 < code.size())
            targets.push_back(code[position + 1]);
        // Steps over the op-code and its argument words. An instruction cut short carries the
        // position past the end of the code, so the comparison with code.size() at the bottom
        // refuses it.
        position += 1 + static_cast<std::size_t>(RT_PCODE_ARGS_INDEX(code[position]));
    }
    starts.back() = true;
    // Targets are tested after the walk, since a forward jump names an instruction not yet marked.
    // In a block of three words, offsets 0, 2 and 4 pass if an instruction starts there, 6 passes
    // as the end, and 3 fails for being odd. The length is compared before `starts` is indexed,
    // which keeps the index in range.
    const auto is_start = [&](std::uint16_t offset) {
        return offset % word_size == 0 && offset <= block.code_length() && starts[offset / word_size];
    };
    const auto is_inside = [&](const ObLineEntry& line) { return line.offset <= block.code_length(); };
    return position == code.size() && std::ranges::all_of(targets, is_start)
        && std::ranges::all_of(block.lines, is_inside);
}

class GroupReader {
public:
    GroupReader(std::string_view bytes, ObContextMode mode, ObGroup& group)
        : in_(bytes_of(bytes))
        , mode_(mode)
        , group_(group)
    {
    }

    // Leaves the members of classes in `left`'s bytes.
    GroupReader(std::shared_ptr<ObStoredMembers> left, ObContextMode mode, ObGroup& group)
        : in_(bytes_of(*left->bytes))
        , mode_(mode)
        , group_(group)
        , left_(std::move(left))
    {
    }

    // Reads the members of a class that were left in the stored bytes.
    bool read_members(ObStoredMembers& stored, int type_index, ObTypeDesc& desc)
    {
        const auto found = stored.classes.find(type_index);
        if (found == stored.classes.end())
            return false;
        // ob_class_read takes texts from the member pool and the rest from the stream, so both are
        // put back to where they stood when the group was opened. The decoder is the one made at
        // that time, not a new one, because its instance slots are given once.
        member_data_ = stored.member_data;
        in_.seek(found->second.position);
        ob_class_read(desc, found->second.counts, *stored.values);
        return in_.ok();
    }

    ObIoStatus read(ObReadExtent extent)
    {
        group_.version = in_.u32();
        in_.skip(sizeof(std::uint32_t));
        if (!in_.ok())
            return ObIoStatus::ReadFailed;
        const bool has_record = group_.version >= stored::first_version_with_symbols;
        // A version without the record has nothing more to offer a header read, which succeeds
        // with the version alone and leaves the stamps at their defaults.
        if (extent == ObReadExtent::Header && !has_record)
            return ObIoStatus::Done;
        // A read of the symbols accepts older versions, from the first that has them, while a
        // whole read needs at least the current format.
        if (!has_record || (extent == ObReadExtent::Whole && group_.version < group_format_version))
            return ObIoStatus::OutOfDate;

        // The name is an offset into the constant pool, which comes later in the bytes, so it is
        // kept until ob_glbsym_read has filled the pool.
        const std::uint16_t name_offset = read_record();
        if (extent == ObReadExtent::Header || !in_.ok())
            return verdict();
        // A group compiled for its types alone can be read whole just in the two compile modes.
        // Elsewhere the caller gets the TypesOnly status and no group, though its header and
        // symbols can still be read.
        const bool accepts_types_only = mode_ == ObContextMode::Compile || mode_ == ObContextMode::CompileList;
        if (extent == ObReadExtent::Whole && group_.compile_state == ObCompileState::TypesOnly && !accepts_types_only)
            return ObIoStatus::TypesOnly;

        ob_glbsym_read();
        group_.name = text_in(group_.constants.bytes(), name_offset);
        if (extent == ObReadExtent::Whole)
            read_contents();
        return verdict();
    }

private:
    ObIoStatus verdict() const { return in_.ok() ? ObIoStatus::Done : ObIoStatus::ReadFailed; }

    // Notes a failure but does not leave the method, so the code after a call must get by with a
    // condition that did not hold. That is why the helpers below clamp values or answer something
    // empty.
    void require(bool condition)
    {
        if (!condition)
            in_.fail();
    }

    template <typename Enum>
    Enum enumerator(int value, Enum last)
    {
        // A stored 3 where the last enumerator is 2 fails the read and comes back as 2, so no
        // undeclared value gets into the group while the reading runs on to its end.
        require(value <= static_cast<int>(last));
        return static_cast<Enum>(std::min(value, static_cast<int>(last)));
    }

    std::string text_in(std::string_view pool, std::size_t offset) { return std::string(view_in(pool, offset)); }

    // The text at `offset`, viewed where it lies in the pool.
    std::string_view view_in(std::string_view pool, std::size_t offset)
    {
        // An offset past the end of the pool finds no terminator, just like a text that is not
        // closed, so one test covers both. After a failure the answer is empty and substr is not
        // called, since it would throw for such an offset.
        const std::size_t end = pool.find('\0', offset);
        require(end != std::string_view::npos);
        return in_.ok() ? pool.substr(offset, end - offset) : std::string_view();
    }

    // The offset is cut to the size of the pool because substr throws beyond it. A reader set on
    // the empty view that results fails at its first read, and the callers carry that over with
    // require.
    std::string_view member_data_at(std::size_t offset) const
    {
        return member_data_.substr(std::min(offset, member_data_.size()));
    }

    // A pool is a length of four bytes and then its bytes. The result is a view into the stored
    // bytes, while ob_const_read makes a copy that the group or routine can keep.
    std::string_view read_pool_bytes() { return text_of(in_.bytes(in_.u32())); }

    ObConstPool ob_const_read()
    {
        const std::string_view bytes = read_pool_bytes();
        require(bytes.size() <= ObConstPool::max_length);
        return ObConstPool(std::string(bytes));
    }

    // Answers the offset of the group's name.
    std::uint16_t read_record()
    {
        const std::uint16_t name_offset = in_.u16();
        group_.change_stamp = in_.u32();
        group_.compile_stamp = in_.u32();
        const int flags = in_.u16();
        // A stored link state counts in a deployed program only. In other modes the group comes
        // out unlinked, and ob_glbsym_read then leaves its symbols unresolved whatever their own
        // flags say.
        group_.linked = mode_ == ObContextMode::Deployed && (flags & stored::link_state_mask) == stored::linked;
        group_.compile_state =
            enumerator((flags & stored::compile_state_mask) >> stored::compile_state_shift, ObCompileState::Compiled);
        // Bits that have no meaning here are carried along unchanged.
        group_.other_flags =
            static_cast<std::uint16_t>(flags & ~(stored::link_state_mask | stored::compile_state_mask));
        return name_offset;
    }

    // With the constant pool behind it, which holds the names.
    void ob_glbsym_read()
    {
        // The records come before the pool that holds their names, so they are set aside in a
        // reader of their own and walked once the pool is there. Taking them out also brings the
        // main reader to the start of the pool.
        ByteReader records(in_.bytes(std::size_t{in_.u16()} * stored::entry_size));
        group_.constants = ob_const_read();
        while (in_.ok() && !records.at_end()) {
            ObGlbsymEntry& symbol =
                group_.symbols[group_.symbols.dup_declare(view_in(group_.constants.bytes(), records.u16()))];
            symbol.group = records.i16();
            symbol.first = records.u16();
            const std::uint16_t second = records.u16();
            symbol.second = second == stored::absent ? not_found : second;
            const int flags = records.u16();
            symbol.kind = enumerator(flags & stored::symbol_kind_mask, ObSymbolKind::Function);
            symbol.scope = flags & stored::symbol_declared ? ObSymbolScope::Declaration : ObSymbolScope::Reference;
            symbol.resolved = group_.linked && (flags & stored::symbol_resolved) != 0;
            symbol.level = flags >> stored::symbol_level_shift & stored::symbol_level_mask;
            symbol.is_ancestor = (flags & stored::symbol_is_ancestor) != 0;
            symbol.instantiated = (flags & stored::symbol_instantiated) != 0;
        }
    }

    StoredTable ob_named_table_read()
    {
        in_.skip(sizeof(stored::TableSteps));
        const std::string_view names = read_pool_bytes();
        // The length is in bytes, not entries, so it has to be a multiple of the entry size or the
        // last entry would be cut. skip_named_table steps over the same layout and must be changed
        // along with this.
        ByteReader entries(in_.bytes(in_.u16()));
        require(entries.remaining() % stored::entry_size == 0);
        StoredTable table;
        while (in_.ok() && !entries.at_end())
            table.push_back({view_in(names, entries.u16()), ObStoredValue::read(entries)});
        return table;
    }

    // `decode` makes the value of an entry in use.
    template <typename Value, typename Decode>
    void fill(ObNamedTable<Value>& table, const StoredTable& entries, Decode decode)
    {
        table.reserve(entries.size());
        for (const StoredEntry& entry : entries) {
            // An unused entry is declared like the others and then removed, so its index is handed
            // out before it is given up. With the second of three entries unused, the third is
            // still decoded as index 2. The indexes matter, because type_name and routine_entry
            // compare them with numbers in the stored bytes.
            const int index = table.dup_declare(entry.name);
            if (entry.in_use() && in_.ok())
                table[index] = decode(entry, index);
            else
                table.remove(index);
        }
    }

    OtValue decode_value(ObValueDecoder& values, const StoredEntry& entry)
    {
        // A value that cannot be decoded fails the read and is replaced by an empty one, so that
        // fill can go on.
        std::optional<OtValue> value = values.decode(entry.value);
        require(value.has_value());
        return std::move(value).value_or(OtValue());
    }

    void fill_variables(ObVarTable& table, const StoredTable& entries, ObValueDecoder& values)
    {
        fill(table, entries, [&](const StoredEntry& entry, int) { return decode_value(values, entry); });
    }

    void read_contents()
    {
        // The entries are read raw first, because the instance slots their values may need come
        // after them in the bytes and are taken in when the decoder is made. The decoder lives in
        // this call, unless classes are left for later, when it has to last as long as they do.
        const StoredTable variables = ob_named_table_read();
        std::optional<ObValueDecoder> own_values;
        ObValueDecoder& values = left_ ? left_values() : own_values.emplace(group_.constants, in_);
        fill_variables(group_.variables, variables, values);
        ob_typedef_read(values);
    }

    // The decoder of the group's values, kept for the classes read later; its pool is a copy of the group's.
    ObValueDecoder& left_values()
    {
        // Copied before the decoder is made on it. The content of the group may be moved into
        // another ObGroup by enter_read_group, so a decoder that outlasts this read does not lean
        // on the group's own pool.
        left_->constants = group_.constants;
        return left_->values.emplace(left_->constants, in_);
    }

    void ob_typedef_read(ObValueDecoder& values)
    {
        // The layout is two counts, the member pool, the type names, the enumeration values, the
        // type entries, the bodies of the classes, and at last the members of classes and
        // enumerations in the order of the types. The loops below follow that order.
        const int type_count = in_.u16();
        int bodies_left = in_.u16();
        member_data_ = read_pool_bytes();
        if (left_)
            left_->member_data = member_data_;
        const StoredTable names = ob_named_table_read();
        fill(group_.types.enum_values, ob_named_table_read(), [](const StoredEntry& entry, int) {
            return ObEnumEntry{entry.value.type, static_cast<std::int16_t>(entry.first_word())};
        });

        std::vector<StoredType> types;
        while (in_.ok() && std::ssize(types) < type_count)
            types.push_back(read_type_entry());
        // The class bodies lie together ahead of the members, so they take a pass of their own. It
        // also fills in the counts that the next pass needs to read or step over the members.
        for (StoredType& type : types) {
            if (type.desc && type.desc->kind == ObTypeKind::Class) {
                read_class_body(type);
                --bodies_left;
            }
        }
        // The stored number of bodies must match the number of classes found among the types.
        // Otherwise the members would be read from the wrong position.
        require(bodies_left == 0);
        for (StoredType& type : types) {
            if (type.desc && type.desc->kind == ObTypeKind::Class && left_)
                leave_members(type);
            else if (type.desc && type.desc->kind == ObTypeKind::Class)
                ob_class_read(*type.desc, type, values);
            else if (type.desc && type.desc->kind == ObTypeKind::Enumeration)
                read_enumeration(type);
        }
        // The names come last because type_name moves the descriptions out of `types`, and the
        // loops above still need them there.
        fill(group_.types.names, names,
            [&](const StoredEntry& entry, int index) { return type_name(entry, index, types); });
    }

    ObTypeName type_name(const StoredEntry& entry, int index, std::vector<StoredType>& types)
    {
        const std::uint16_t target = entry.first_word();
        if (entry.value.flags & stored::entry_is_reference) {
            const ObGlbsymEntry* symbol = group_.symbols.find(target);
            require(symbol && symbol->kind == ObSymbolKind::Class && symbol->scope == ObSymbolScope::Reference);
            return {nullptr, target};
        }
        // Moving the description out leaves null behind, so a second name for the same type fails
        // the test below, as does a deleted type.
        std::unique_ptr<ObTypeDesc> desc = target < types.size() ? std::move(types[target].desc) : nullptr;
        // The type's own number must agree with the place of its name: the name at index 4 has to
        // lead to a type whose index is 4. leave_members and ob_type_desc find a class by this
        // number.
        require(desc && is_class_type(desc->type) && type_index(desc->type) == index);
        // Worked out before the description is moved away. An enumeration has been read by now, so
        // it gets no link to the stored bytes.
        const bool is_left = left_ && desc && desc->kind == ObTypeKind::Class;
        return {std::move(desc), not_found, is_left ? left_ : nullptr};
    }

    // Notes where the members of the class lie and walks over them by their stored lengths.
    void leave_members(const StoredType& type)
    {
        // Two classes with one type index could not be told apart later, so the second fails the
        // read.
        const auto [place, is_new] = left_->classes.try_emplace(type_index(type.desc->type));
        require(is_new);
        place->second.position = in_.position();
        place->second.counts = {
            nullptr, type.value_count, type.event_count, type.function_count, type.script_map_records};
        // Functions first, then events. From here the steps mirror ob_class_read, and a change to
        // one needs the same change in the other. Lengths and counts are tested here, while names,
        // values and code wait until the class is read.
        skip_routines();
        skip_routines();
        in_.skip(static_cast<std::size_t>(type.script_map_records * stored::script_map_record_size));
        skip_named_table();
        skip_named_table();
        in_.skip(static_cast<std::size_t>(type.event_count) * event_record_size);
        in_.skip(static_cast<std::size_t>(type.function_count) * function_record_size);
    }

    void skip_named_table()
    {
        in_.skip(sizeof(stored::TableSteps));
        in_.skip(in_.u32());
        const std::uint16_t length = in_.u16();
        require(length % stored::entry_size == 0);
        in_.skip(length);
    }

    void skip_routines()
    {
        const int count = in_.u16();
        require(count < event_routine_bit);
        int in_use = 0;
        for (int left = count; left > 0 && in_.ok(); --left) {
            // The routine ids do not matter for the walk, just how many slots are in use, since a
            // body follows for these alone.
            in_use += in_.u16() != 0 ? 1 : 0;
            in_.skip(word_size);
        }
        for (; in_use > 0 && in_.ok(); --in_use) {
            const int code_length = in_.u16();
            const int line_count = in_.u16();
            require(code_length % word_size == 0 && code_length <= ObPcodeBlock::max_code_length);
            in_.skip(static_cast<std::size_t>(code_length));
            in_.skip(static_cast<std::size_t>(line_count) * line_record_size);
            skip_named_table();
            const std::uint32_t pool_length = in_.u32();
            require(pool_length <= ObConstPool::max_length);
            in_.skip(pool_length);
            // The instance slots that a routine's value decoder takes in come last: their number,
            // then the slots.
            in_.skip(std::size_t{in_.u16()} * stored_slot_size);
        }
    }

    StoredType read_type_entry()
    {
        const int flags = in_.u16();
        StoredType type{std::make_unique<ObTypeDesc>()};
        ObTypeDesc& desc = *type.desc;
        desc.type = in_.u16();
        const std::uint16_t first_word = in_.u16();
        const std::uint16_t second_word = in_.u16();
        // Tested after the four words are read, so that the next entry starts in the right place.
        // A deleted type still fills its place in the list, which keeps the numbers in the name
        // table right.
        if (!(flags & stored::type_in_use))
            return {};

        desc.kind = enumerator(flags >> stored::type_kind_shift & stored::type_kind_mask, ObTypeKind::Secondary);
        desc.type_prototypes.present = (flags & stored::has_type_prototypes) != 0;
        desc.instance_variables.present = (flags & stored::has_instance_variables) != 0;
        desc.forward_prototypes.present = (flags & stored::has_forward_prototypes) != 0;
        desc.definition.present = (flags & stored::has_definition) != 0;
        // The meaning of the first word depends on the kind: read_enumeration uses it as the
        // number of values, and a secondary type has its own number in it.
        type.value_count = first_word;
        if (desc.kind == ObTypeKind::Secondary) {
            desc.secondary = first_word;
            desc.primary = second_word;
        }
        return type;
    }

    void read_class_body(StoredType& type)
    {
        type.desc->ancestor = in_.u16();
        type.desc->within = in_.u16();
        type.event_count = in_.u16();
        type.function_count = in_.u16();
        type.desc->current_event = in_.i16();
        type.desc->current_function = in_.i16();
        type.script_map_records = in_.u16();
        // The records of both script maps are stepped over and not used, so one sum is enough:
        // counts of 3 and 5 give 8 records to skip.
        type.script_map_records += in_.u16();
        // The totals over the ancestry, like the script maps, are worked out afresh when needed.
        in_.skip(2 * word_size);
    }

    void read_enumeration(StoredType& type)
    {
        std::vector<ObEnumValue>& values = type.desc->values;
        values.reserve(static_cast<std::size_t>(type.value_count));
        // The braces matter here and in the other loops of this kind: they have their parts
        // evaluated from left to right, so the name's offset is read before the value. Arguments
        // in a plain call have no such order.
        while (in_.ok() && std::ssize(values) < type.value_count)
            values.push_back({text_in(member_data_, in_.u16()), in_.i16()});
    }

    void ob_class_read(ObTypeDesc& desc, const StoredType& type, ObValueDecoder& values)
    {
        // The routines are stored ahead of the table that names them, so they are held in these
        // two lists until routine_entry hands them to their entries.
        StoredRoutines functions = ob_routlist_read();
        StoredRoutines events = ob_routlist_read();
        // These count the slots of the lists, empty ones included.
        desc.function_routine_count = static_cast<std::uint16_t>(functions.size());
        desc.event_routine_count = static_cast<std::uint16_t>(events.size());
        in_.skip(static_cast<std::size_t>(type.script_map_records * stored::script_map_record_size));

        // The top bit of the word picks the list. For a kind that has no routine here the word
        // means something else, and routine_entry then leaves the chosen list alone.
        fill(desc.routines, ob_named_table_read(), [&](const StoredEntry& entry, int id) {
            return routine_entry(entry, id, entry.first_word() & event_routine_bit ? events : functions);
        });
        fill(desc.fields, ob_named_table_read(), [&](const StoredEntry& entry, int) {
            OtValue initial = decode_value(values, entry);
            // An alias has no position of its own, and the others are numbered in table order.
            // With the count starting at zero, a plain field, an alias and a plain field get 0,
            // not_found and 1.
            const int position = initial.pass_mark() == pass_alias ? not_found : desc.added_field_count++;
            return ObField{std::move(initial), position};
        });
        desc.events.reserve(static_cast<std::size_t>(type.event_count));
        while (in_.ok() && std::ssize(desc.events) < type.event_count)
            desc.events.push_back({text_in(member_data_, in_.u16()), in_.i16()});
        desc.functions.reserve(static_cast<std::size_t>(type.function_count));
        while (in_.ok() && desc.functions.size() < type.function_count) {
            // The function is read before it is declared, because its name is known only then.
            ObFuncEntry function = read_function();
            const int index = desc.functions.dup_declare(function.name);
            desc.functions[index] = std::move(function);
        }
    }

    ObRoutineEntry routine_entry(const StoredEntry& stored_entry, int id, StoredRoutines& routines)
    {
        ObRoutineEntry entry;
        entry.kind = static_cast<ObRoutineKind>(stored_entry.value.flags >> stored::routine_kind_shift);
        entry.return_type = stored_entry.value.type;
        entry.word = stored_entry.first_word();
        if (entry.kind == ObRoutineKind::Reference) {
            const ObGlbsymEntry* symbol = group_.symbols.find(entry.word);
            require(symbol && symbol->kind == ObSymbolKind::Function);
        } else if (entry.kind == ObRoutineKind::Script) {
            // Without its event bit the word is a place in the list. The slot there must carry
            // this entry's own id, and moving the routine out leaves null, so two entries cannot
            // share one routine.
            const auto number = static_cast<std::size_t>(entry.word & ~event_routine_bit);
            if (number < routines.size() && routines[number].routine_id == id)
                entry.routine = std::move(routines[number].routine);
            require(entry.routine != nullptr);
        }
        return entry;
    }

    StoredRoutines ob_routlist_read()
    {
        const int count = in_.u16();
        // A routine number shares its word with the event bit, so numbers have to stay below that
        // bit.
        require(count < event_routine_bit);
        StoredRoutines routines;
        while (in_.ok() && std::ssize(routines) < count) {
            const bool in_use = in_.u16() != 0;
            const int routine_id = in_.u16();
            routines.push_back({in_use ? routine_id : not_found, nullptr});
        }
        // The bodies follow the whole list of slots, in slot order and for used slots alone, which
        // is why there are two loops.
        for (StoredRoutine& slot : routines) {
            if (slot.routine_id != not_found && in_.ok())
                slot.routine = read_routine();
        }
        return routines;
    }

    ObPcodeBlock ob_pcode_read()
    {
        const int code_length = in_.u16();
        const int line_count = in_.u16();
        require(code_length % word_size == 0 && code_length <= ObPcodeBlock::max_code_length);
        ObPcodeBlock block;
        while (in_.ok() && block.code_length() < code_length)
            block.code.push_back(in_.u16());
        while (in_.ok() && std::ssize(block.lines) < line_count)
            block.lines.push_back({in_.u16(), in_.u16()});
        // Judged once the block is complete, since a jump may lead forward and line offsets are
        // compared with the full length of the code.
        require(is_sound(block));
        return block;
    }

    std::unique_ptr<ObRoutine> read_routine()
    {
        auto routine = std::make_unique<ObRoutine>();
        routine->pcode = ob_pcode_read();
        // A routine has a constant pool and instance slots of its own, stored behind its locals.
        // The locals are therefore read raw and decoded last, after the pool has been put in its
        // final place in the routine.
        const StoredTable locals = ob_named_table_read();
        routine->constants = ob_const_read();
        ObValueDecoder values(routine->constants, in_);
        fill_variables(routine->locals, locals, values);
        return routine;
    }

    std::optional<ObArrayDef> array_definition_at(std::size_t offset)
    {
        ByteReader record(bytes_of(member_data_at(offset)));
        // The shape lies at the given offset of the member pool, and its size is in turn an offset
        // into the same pool, where the rest of the definition is taken from.
        const ObStoredShape shape = ObStoredShape::read(record);
        std::optional<ObArrayDef> def = shape.definition(member_data_at(shape.size));
        require(record.ok() && def);
        return def;
    }

    std::vector<ObFuncArg> arguments_at(std::size_t offset, int count)
    {
        // The arguments lie in the member pool and not in the stream, so they have their own
        // reader. Its failure does not reach in_ by itself: the test at the end of the loop
        // carries it over and thereby stops the loop.
        ByteReader records(bytes_of(member_data_at(offset)));
        std::vector<ObFuncArg> arguments;
        arguments.reserve(static_cast<std::size_t>(std::max(count, 0)));
        while (in_.ok() && std::ssize(arguments) < count) {
            ObFuncArg& argument = arguments.emplace_back();
            const int flags = records.u16();
            argument.pass_mode = enumerator(flags & stored::pass_mode_mask, ObArgPassMode::ReadOnly);
            argument.type = records.u16();
            // Read for plain arguments too, so that the name after it is taken from the right
            // word.
            const std::uint16_t array_offset = records.u16();
            if (flags & stored::argument_is_array)
                argument.array = array_definition_at(array_offset);
            argument.name = text_in(member_data_, records.u16());
            require(records.ok());
        }
        return arguments;
    }

    ObFuncEntry read_function()
    {
        ObFuncEntry function;
        function.name = text_in(member_data_, in_.u16());
        function.routine_id = in_.u16();
        function.return_type = in_.u16();
        const std::uint16_t arguments_offset = in_.u16();
        const int flags = in_.u16();
        // The meaning of the sixth word waits for the kind: the offset of a library name for an
        // external function, otherwise a built-in number. The six words are taken before the
        // arguments are followed into the member pool.
        const std::uint16_t extra = in_.u16();
        function.arguments = arguments_at(arguments_offset, flags & stored::argument_count_mask);
        function.kind = static_cast<ObRoutineKind>(flags >> stored::function_kind_shift & stored::two_bits);
        function.access = enumerator(flags >> stored::function_access_shift & stored::two_bits, ObAccess::Protected);
        function.place = enumerator(flags >> stored::function_place_shift, ObFuncPlace::Class);
        require(function.kind != ObRoutineKind::Reference);
        if (function.kind == ObRoutineKind::External)
            function.library = text_in(member_data_, extra);
        else
            function.builtin_number = extra;
        return function;
    }

    ByteReader in_;
    ObContextMode mode_;
    ObGroup& group_;
    // Declared after in_, and it must stay so: members are initialised in this order, and in_
    // takes its bytes from the same pointer that is moved into this one.
    std::shared_ptr<ObStoredMembers> left_; // where the members of classes are left, if they are
    std::string_view member_data_;          // the type table's constant pool
};

// Members are read in the middle of a lookup, whose caller expects a description and has no status
// to test, so the program ends here. The name is printed by its length because a view need not end
// in a zero.
[[noreturn]] void report_damaged_class(const ObGroup& group, std::string_view name)
{
    std::fprintf(stderr, "The system classes cannot be read: the stored class %.*s of %s is damaged\n",
        static_cast<int>(name.size()), name.data(), group.name.c_str());
    std::abort();
}

} // namespace

ObReadResult ob_group_read(std::string_view bytes, ObContextMode mode, ObReadExtent extent)
{
    auto group = std::make_shared<ObGroup>();
    const ObIoStatus status = GroupReader(bytes, mode, *group).read(extent);
    // A group that was read in part is dropped here, so callers see a complete one or none, with
    // the status telling why.
    return {status == ObIoStatus::Done ? std::move(group) : nullptr, status};
}

ObReadResult ob_group_read_classes_on_demand(std::shared_ptr<const std::string> bytes, ObContextMode mode)
{
    auto group = std::make_shared<ObGroup>();
    auto left = std::make_shared<ObStoredMembers>();
    left->bytes = std::move(bytes);
    // From here on the stored bytes are kept by the type names of the unread classes. In a group
    // without classes nothing holds them once the reader is gone.
    const ObIoStatus status = GroupReader(std::move(left), mode, *group).read(ObReadExtent::Whole);
    return {status == ObIoStatus::Done ? std::move(group) : nullptr, status};
}

ObTypeDesc* ob_type_desc(ObGroup& group, ObTypeName& name)
{
    if (name.stored_members && name.desc) {
        // The link is cleared before the read, so a class is read once and later calls go straight
        // to the description. The local pointer keeps the bytes and the decoder alive until the
        // read is over, even for the last class that used them.
        const std::shared_ptr<ObStoredMembers> stored = std::exchange(name.stored_members, nullptr);
        const int index = type_index(name.desc->type);
        // The mode has no influence here: it is consulted when a whole group is opened, not for
        // the members of a class.
        if (!GroupReader(*stored->bytes, ObContextMode::Idle, group).read_members(*stored, index, *name.desc))
            report_damaged_class(group, group.types.names.name(index));
    }
    return name.desc.get();
}

} // namespace kv
