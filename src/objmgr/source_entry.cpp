// Cutting, loading, joining and compiling the source of a group.
#include "objmgr/source_entry.h"

#include "objmgr/class_queries.h"
#include "objmgr/events.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/routines.h"
#include "objmgr/source_slots.h"

namespace kv {
namespace {

// Cuts source text into blocks, compiles them into a group, and gathers a group's source slots
// into blocks or text again. A compile runs from the text through OB_SCAN_SOURCE_BLOCKS to
// ob_compile_source_blocks, which makes a new group under the same entry and puts the old one back
// on failure. Blocks go into the group's slots after a full compile or when load_source reads
// them, and BlockList takes them out. For painters, a source with failing scripts is compiled with
// those scripts emptied in turn.
constexpr std::string_view line_end = "\r\n";

// The offset at which each line begins, and behind them the end of the text.
std::vector<std::size_t> line_starts(std::string_view text)
{
    // For "ab\ncd\n" the result is 0, 3, 6 and 6: three lines, the last of them empty, and the
    // end. An empty text gives 0 and 0.
    std::vector<std::size_t> starts{0};
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1))
        starts.push_back(end + 1);
    starts.push_back(text.size());
    return starts;
}

void append_with_crlf(std::string& text, std::string_view block)
{
    for (const char letter : block) {
        // The carriage return is looked for at the end of what is already written, so "a\nb"
        // becomes "a\r\nb\r\n" and pairs that are complete stay single.
        if (letter == '\n' && !text.ends_with('\r'))
            text += '\r';
        text += letter;
    }
    if (!text.ends_with('\n'))
        text += line_end;
}

bool load_source(ObContext& context, ObGroup& group)
{
    context.search_status = ObIoStatus::Done;
    ObGroupItem* item = ob_group_item(context, group.index);
    // Source that is already loaded must not be read again, since the library's text would
    // overwrite the slots that a compile or an earlier load filled.
    if (!item || item->source_loaded)
        return true;
    std::string text;
    ObIoStatus status = ob_read_entry(context, item->library->name, ob_source_entry_name(item->entry_name), text);
    // An empty source entry is no failure: the slots stay as they are and the source counts as
    // loaded.
    if (status == ObIoStatus::Done && !text.empty()) {
        if (const auto blocks = OB_SCAN_SOURCE_BLOCKS(context, text))
            ob_assign_source_blocks(context, group, *blocks);
        else
            status = ObIoStatus::ScanFailed;
    }
    context.search_status = status;
    // Set on success alone, so the next call tries again after a failed read or scan.
    item->source_loaded = status == ObIoStatus::Done;
    return item->source_loaded;
}

// Gathers the filled slots of a group in the order of its source entry.
class BlockList {
public:
    explicit BlockList(ObContext& context)
        : context_(context)
    {
    }

    // The order is forward declarations, plain structures, shared variable blocks, and then each
    // class or enumeration with its own scripts. The blocks are moved out at the end, so a
    // BlockList serves for one gathering.
    std::vector<ObSourceBlock> gather(ObGroup& group)
    {
        const std::vector<ObClass> types = ob_get_types(group);
        const auto add_definitions = [&](CmBlockKind kind, auto is_wanted) {
            for (const ObClass& type : types) {
                if (is_wanted(*type.desc))
                    add(kind, type.desc->definition.text);
            }
        };
        add_definitions(
            CmBlockKind::Forward, [](const ObTypeDesc& desc) { return desc.kind == ObTypeKind::ForwardBlock; });
        add_definitions(CmBlockKind::Type, ob_is_plain_structure);
        add_definitions(
            CmBlockKind::Variables, [](const ObTypeDesc& desc) { return desc.kind == ObTypeKind::VariablesBlock; });
        for (const ObClass& type : types) {
            const ObTypeKind kind = type.desc->kind;
            // Plain structures are of kind Class too, and without this test they would appear a
            // second time.
            if ((kind == ObTypeKind::Class || kind == ObTypeKind::Enumeration) && !ob_is_plain_structure(*type.desc))
                add_class(type);
        }
        return std::move(blocks_);
    }

private:
    void add(CmBlockKind kind, const std::string& text)
    {
        // An empty slot gives no block. The line is 1 for all of them, so it does not tell where a
        // block stood in the stored text.
        if (!text.empty())
            blocks_.push_back({kind, text, 1});
    }

    void add_class(ObClass type)
    {
        ObTypeDesc& desc = *type.desc;
        // This writes to the group while gathering from it. The prototypes are made from the heads
        // of the scripts, so the scripts have to be in their slots by now.
        if (desc.forward_prototypes.text.empty())
            ob_build_prototype_block(desc);
        add(CmBlockKind::Type, desc.definition.text);
        add(CmBlockKind::TypePrototypes, desc.type_prototypes.text);
        add(CmBlockKind::InstanceVariables, desc.instance_variables.text);
        add(CmBlockKind::ForwardPrototypes, desc.forward_prototypes.text);

        // The selected event goes ahead of the other scripts, and the loop below passes over it.
        // With scripts 0, 1 and 2 and the selected event on 2, the order is 2, 0, 1. When the
        // selected event has no script here, the table's order stands.
        const int first = current_event_routine(type);
        if (first != not_found)
            add(CmBlockKind::Event, desc.routines[first].routine->script);
        for (const auto& entry : desc.routines) {
            if (entry.value.routine && entry.index != first)
                add(entry.value.is_event() ? CmBlockKind::Event : CmBlockKind::Function, entry.value.routine->script);
        }
    }

    int current_event_routine(ObClass type)
    {
        if (type.desc->current_event < 0)
            return not_found;
        const int number = type.desc->current_event + first_declared_event;
        return ob_find_event_routine(*type.desc, ob_get_event_name(context_, type.group, type.type(), number));
    }

    ObContext& context_;
    std::vector<ObSourceBlock> blocks_;
};

// The null result lets a caller report and leave in one statement. Without a compiler there is
// nobody to tell and the fault passes unreported.
ObGroup* source_fault(ObContext& context, ObSourceFault fault)
{
    if (context.compiler)
        context.compiler->report_source_fault(fault);
    return nullptr;
}

// Whether the freshly compiled group stores, its time stamps aside, as the library's compiled entry does.
bool compiles_as_stored(
    ObContext& context, std::string_view library, std::string_view entry_name, ObGroup& group, const ObGroup& stored)
{
    std::string held;
    if (ob_read_entry(context, library, entry_name, held) != ObIoStatus::Done)
        return false;
    // The stored stamps are lent to the group while it is written, so that any difference in the
    // bytes comes from its contents. Its own stamps must go back before the return, whichever way
    // the comparison ends.
    const std::uint32_t stamps[] = {group.change_stamp, group.compile_stamp};
    group.change_stamp = stored.change_stamp;
    group.compile_stamp = stored.compile_stamp;
    const std::optional<std::string> fresh = ob_group_write(context, group);
    group.change_stamp = stamps[0];
    group.compile_stamp = stamps[1];
    // When the group cannot be written, fresh is empty and equals no text, so the answer is that
    // it differs.
    return fresh == held;
}

ObGroup* ob_compile_entry_source(
    ObContext& context, std::string_view library, std::string_view entry_name, CmCompilePass pass)
{
    std::string text;
    if (ob_read_entry(context, library, ob_source_entry_name(entry_name), text) != ObIoStatus::Done)
        return source_fault(context, ObSourceFault::Unreadable);
    const auto blocks = OB_SCAN_SOURCE_BLOCKS(context, text);
    if (!blocks)
        return source_fault(context, ObSourceFault::Unscannable);

    // Compiling the same source again is no change, and must not outdate the object's descendants. Source
    // stored after the compiled entry (imported, checked in, written by another program) may declare other
    // fields, and what was compiled against the old ones must learn that the object changed. Entries are stamped
    // in whole seconds, never earlier than the library's latest stamp, so source stored after the compiled entry
    // may carry the same stamp: only an earlier one proves the source compiled. On a tie the compile tells, by
    // giving exactly what the library holds.
    const auto stored = ob_load_group(context, library, entry_name, ObReadExtent::Header).group;
    // The stored header and both stamps must be read before the compile, which puts a new group in
    // place of the one in memory.
    const auto source_stamp = ob_entry_stamp(context, library, ob_source_entry_name(entry_name));
    const auto compiled_stamp = ob_entry_stamp(context, library, entry_name);
    // Without both stamps, or with a stored group of an older format, nothing can be concluded and
    // the new group keeps the stamp it was made with.
    const bool comparable = stored && stored->version >= group_format_version && source_stamp && compiled_stamp;
    const bool tied = comparable && *source_stamp == *compiled_stamp;
    std::optional<std::uint32_t> change_stamp;
    // With the compiled entry at 120, source from 110 keeps the old change stamp for good, source
    // from 120 keeps it until the comparison below, and source from 130 does not get it.
    if (comparable && *source_stamp <= *compiled_stamp)
        change_stamp = stored->change_stamp;
    ObGroup* group = ob_compile_source_blocks(context, library, entry_name, *blocks, pass, change_stamp);
    if (group && tied && !compiles_as_stored(context, library, entry_name, *group, *stored))
        ob_stamp_group(context, *group);
    return group;
}

bool compile_and_save(ObContext& context, std::string_view library, std::string_view entry_name, CmCompilePass pass)
{
    const ObGroup* group = ob_compile_entry_source(context, library, ob_compiled_entry_name(entry_name), pass);
    // A pass over the declarations alone puts no blocks into the group's slots, so there is no
    // source to be saved with it.
    const bool with_source = pass == CmCompilePass::Everything;
    return group && ob_save_group_entries(context, library, group->index, with_source) == ObIoStatus::Done;
}

} // namespace

std::optional<std::vector<ObSourceBlock>> OB_SCAN_SOURCE_BLOCKS(ObContext& context, std::string_view text)
{
    // The text ends at its first zero character, if it has one. The scanner and the line offsets
    // must use the same shortened text, or the blocks would be cut in the wrong places.
    text = text.substr(0, text.find('\0'));
    const auto records = context.compiler ? context.compiler->scan_source(text) : std::nullopt;
    if (!records) {
        ob_trace_printf(*context.trace, trace_errors, "Error scanning object source\n");
        return std::nullopt;
    }
    const std::vector<std::size_t> starts = line_starts(text);
    const auto start_of = [&](int line) {
        // Lines count from 1. A line of 0 or less is taken as the first, and one past the last
        // gives the end of the text.
        return starts[std::min(static_cast<std::size_t>(std::max(line - 1, 0)), starts.size() - 1)];
    };
    std::vector<ObSourceBlock> blocks;
    for (const ScnBlock& record : *records) {
        const std::size_t start = start_of(record.first_line);
        const std::size_t end = std::max(start, start_of(record.last_line + 1));
        blocks.push_back({record.kind, std::string(text.substr(start, end - start)), record.first_line});
    }
    return blocks;
}

bool OB_LOAD_GROUP_SOURCE(ObContext& context, ObGroupIndex index)
{
    ObGroup* group = OB_GROUP_DATA(context, index);
    return group && load_source(context, *group);
}

std::vector<ObSourceBlock> OB_GET_SOURCE_FROM_GROUP(ObContext& context, ObGroup& group)
{
    if (!load_source(context, group))
        return {};
    ObLinkJob job(context);
    job.quiet = true;
    return BlockList(context).gather(group);
}

// Does not load the source itself: slots that were never filled are simply absent from the text,
// so the caller has to load them first.
std::string ob_group_source_text(ObContext& context, ObGroup& group)
{
    ObLinkJob job(context);
    job.quiet = true;
    std::string text;
    for (const ObSourceBlock& block : BlockList(context).gather(group)) {
        append_with_crlf(text, block.text);
        // Leaves an empty line behind each block: "x" comes out as "x\r\n\r\n".
        text += line_end;
    }
    return text;
}

void ob_build_prototype_block(ObTypeDesc& desc)
{
    std::string heads;
    for (const auto& entry : desc.routines) {
        if (entry.value.is_function() && !entry.value.routine->script.empty())
            heads.append(ob_function_head(entry.value.routine->script)).append(line_end);
    }
    // With no function scripts the slot is set to empty and not to a frame without heads, and an
    // empty slot is left out of the source.
    desc.forward_prototypes.set(heads.empty() ? heads : "forward prototypes\r\n" + heads + "end prototypes\r\n");
}

ObGroup* ob_compile_source_blocks(ObContext& context, std::string_view library, std::string_view entry_name,
    std::span<const ObSourceBlock> blocks, CmCompilePass pass, std::optional<std::uint32_t> change_stamp)
{
    const ObGroupItem* existing = ob_group_item(context, OB_IS_GROUP_IN_MEMORY(context, library, entry_name));
    // A copy is needed, because the entry's item is changed from here on. On failure the old
    // group, load state and source flag are put back from it.
    const std::optional<ObGroupItem> before = existing ? std::optional(*existing) : std::nullopt;
    ObGroup* group = context.compiler ? ob_new_group(context, library, entry_name) : nullptr;
    if (!group)
        return nullptr;
    // Without a stamp from the caller, the one that the new group came with stays.
    group->change_stamp = change_stamp.value_or(group->change_stamp);
    const ObGroupIndex index = group->index;
    if (context.compiler->compile_blocks(context, index, blocks, pass)) {
        // A pass that skips the scripts leaves the source in the library, to be read when it is needed.
        if (pass == CmCompilePass::Everything)
            ob_assign_source_blocks(context, *group, blocks);
        ob_group_item(context, index)->source_loaded = pass == CmCompilePass::Everything;
        return group;
    }
    // A failed compile must leave memory as it was: an entry that was there gets its former group
    // back, and one that was not loses the item made for it.
    if (before) {
        OB_REPLACE_GROUP(context, index, before->group);
        ob_group_item(context, index)->load_state = before->load_state;
        ob_group_item(context, index)->source_loaded = before->source_loaded;
    } else {
        ob_free_group_item(context, index);
    }
    return nullptr;
}

ObGroup* ob_compile_source(ObContext& context, std::string_view library, std::string_view entry_name,
    std::string_view text, CmCompilePass pass)
{
    const auto blocks = OB_SCAN_SOURCE_BLOCKS(context, text);
    if (!blocks)
        return source_fault(context, ObSourceFault::Unscannable);
    // No change stamp is passed on, so text that comes from the caller counts as a change even
    // when it equals the stored source.
    return ob_compile_source_blocks(context, library, ob_compiled_entry_name(entry_name), *blocks, pass);
}

bool OB_COMPILE_LIB_ENTRY(ObContext& context, std::string_view library, std::string_view entry_name)
{
    return compile_and_save(context, library, entry_name, CmCompilePass::Everything);
}

bool OB_COMPILE_LIB_TYPEDEFS(ObContext& context, std::string_view library, std::string_view entry_name)
{
    return compile_and_save(context, library, entry_name, CmCompilePass::Declarations);
}

bool ob_mark_compiled_entry_types_only(ObContext& context, std::string_view library, std::string_view entry_name)
{
    const std::string compiled = ob_compiled_entry_name(entry_name);
    // The whole group is read, not just its header, because all of it is written back.
    const ObReadResult stored = ob_load_group(context, library, compiled, ObReadExtent::Whole);
    // An entry that is already marked, or is of an older format, is not written again and gives
    // false.
    if (!stored.group || stored.group->version < group_format_version
        || stored.group->compile_state != ObCompileState::Compiled)
        return false;
    stored.group->compile_state = ObCompileState::TypesOnly;
    const std::optional<std::string> bytes = ob_group_write(context, *stored.group);
    return bytes && ob_write_entry(context, library, compiled, *bytes) == ObIoStatus::Done;
}

namespace {

// The script with its body left out: its head, up to any ";" that begins the body on the same line, and
// its last line.
std::string without_body(std::string_view script)
{
    // For a script of nothing but line ends the search finds no position, and adding 1 wraps it to
    // 0, which gives an empty text.
    const std::string_view trimmed = script.substr(0, script.find_last_not_of("\r\n") + 1);
    const std::size_t head_end = std::min(trimmed.find_first_of(";\r\n"), trimmed.size());
    const std::size_t last_line = trimmed.find_last_of('\n');
    // A script on a single line has no last line apart from its head, so it is returned as it is.
    // Otherwise "event clicked;x = 1\r\ny = 2\r\nend event\r\n" becomes "event clicked\r\nend
    // event\r\n".
    if (last_line == std::string_view::npos || last_line < head_end)
        return std::string(script);
    return std::string(trimmed.substr(0, head_end)) + std::string(line_end) + std::string(trimmed.substr(last_line + 1))
        + std::string(line_end);
}

// Compiles the entry's source into memory with the scripts that fail left empty.
bool compile_for_painter(ObContext& context, std::string_view library, const std::string& compiled_entry)
{
    std::string text;
    if (ob_read_entry(context, library, ob_source_entry_name(compiled_entry), text) != ObIoStatus::Done)
        return false;
    const auto written = OB_SCAN_SOURCE_BLOCKS(context, text);
    if (!written)
        return false;
    std::vector<ObSourceBlock> blocks = *written;
    std::vector<bool> emptied(blocks.size(), false);
    // Each round either ends or empties one more block, so the loop stops after at most one round
    // more than there are blocks. Two failing scripts take three compiles.
    for (;;) {
        if (ObGroup* group =
                ob_compile_source_blocks(context, library, compiled_entry, blocks, CmCompilePass::Everything)) {
            // The group was compiled from shortened scripts, but its slots must hold the scripts
            // as written, or the painter would show them empty and a save would lose their bodies.
            ob_assign_source_blocks(context, *group, *written);
            // Marks the group as not fully compiled, since some of its scripts may have been left
            // without code.
            group->compile_state = ObCompileState::TypesOnly;
            return true;
        }
        const std::optional<std::size_t> failed = context.compiler->failed_block();
        // Gives up when the failure belongs to no block, when the block was emptied before and
        // still fails, or when it is no script: a declaration cannot be left out without changing
        // the types.
        if (!failed || *failed >= blocks.size() || emptied[*failed]
            || (blocks[*failed].kind != CmBlockKind::Event && blocks[*failed].kind != CmBlockKind::Function))
            return false;
        blocks[*failed].text = without_body(blocks[*failed].text);
        emptied[*failed] = true;
    }
}

} // namespace

ObClassId ob_reference_for_painter(
    ObContext& context, std::string_view name, std::string_view library, ObTypeWord system_class)
{
    const ObClassId found = OB_GLOBAL_REFERENCE_IN_LIB(context, name, library, system_class);
    // A source that never compiled has no compiled entry at all. While a compile goes on, as when a regenerate
    // asks whether to go on, an entry compiled for its types alone is read as it is stored: without its
    // controls and scripts.
    const ObGroupItem* item = found.is_none() ? nullptr : ob_group_item(context, found.group);
    // When nothing was found, the reason is in search_status, which the lookup above has just set,
    // so no other search may come between the two.
    const bool unfinished = item
        ? item->load_state == ObLoadState::TypesOnly
        : context.search_status == ObIoStatus::TypesOnly || context.search_status == ObIoStatus::NoSuchEntry;
    if (!unfinished || !context.compiler)
        return found;
    const std::string compiled_entry = ob_entry_name(name, system_class);
    const ObGroupIndex index = OB_IS_GROUP_IN_MEMORY(context, library, compiled_entry);
    // Compiling would put another group in the place of one that is locked, so a locked group is
    // returned as found.
    if (index != no_group && OB_IS_GROUP_LOCKED(context, index))
        return found;
    // The messages of the trial compiles are dropped whether or not they succeed, and earlier ones
    // stay: with 4 before and 3 added, the first 4 remain.
    const std::size_t messages = context.compiler->message_count();
    const bool compiled = compile_for_painter(context, library, compiled_entry);
    context.compiler->forget_messages_after(messages);
    // The lookup is repeated because the compile made a new group, which the class id found before
    // does not describe.
    return compiled ? OB_GLOBAL_REFERENCE_IN_LIB(context, name, library, system_class) : found;
}

} // namespace kv
