// The atom table. An atom is a handle with its top bit set, so that it is never taken for one.
#include "platform/kernel/atom.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/text.h"

#include <map>

namespace kv {
namespace {

using AtomHandle = Handle<struct AtomKind>;

// Keeps each text under two keys that must stay in step: the handle table owns the entry and its
// use count, and by_name leads from the text to the atom. GlobalAddAtom fills both and
// GlobalDeleteAtom empties both when the last use goes.
constexpr ATOM atom_bit = 0x8000;
constexpr std::size_t longest_name = 255;

struct AtomEntry {
    std::string name;
    int uses = 0;
};

struct Atoms {
    HandleTable<AtomHandle, AtomEntry> table;
    std::map<std::string, ATOM, LessIgnoringCase> by_name;
};

Atoms& atoms()
{
    static Atoms all;
    return all;
}

AtomHandle handle_of(ATOM atom)
{
    // XOR rather than masking: 0x8005 gives handle 0x0005, while a plain 0x0005 gains the bit and
    // cannot pass for an atom.
    return AtomHandle{static_cast<uint16_t>(atom ^ atom_bit)};
}

} // namespace

ATOM GlobalFindAtom(std::string_view name)
{
    const auto found = atoms().by_name.find(name);
    return found == atoms().by_name.end() ? 0 : found->second;
}

ATOM GlobalAddAtom(std::string_view name)
{
    if (name.empty() || name.size() > longest_name)
        return 0;
    ATOM atom = GlobalFindAtom(name);
    if (atom == 0) {
        const AtomHandle handle = atoms().table.add(std::make_shared<AtomEntry>(AtomEntry{std::string(name)}));
        if (!handle)
            return 0;
        atom = handle.value | atom_bit;
        atoms().by_name.emplace(name, atom);
    }
    // A new entry starts with no uses, so this one step counts the first add and the repeated ones
    // alike.
    ++atoms().table.find(handle_of(atom))->uses;
    return atom;
}

std::string GlobalGetAtomName(ATOM atom)
{
    const AtomEntry* entry = atoms().table.find(handle_of(atom));
    return entry ? entry->name : std::string();
}

bool GlobalDeleteAtom(ATOM atom)
{
    AtomEntry* entry = atoms().table.find(handle_of(atom));
    if (!entry)
        return false;
    if (--entry->uses == 0) {
        // The name is read from the entry, so this comes before the table lets the entry go.
        atoms().by_name.erase(entry->name);
        atoms().table.remove(handle_of(atom));
    }
    return true;
}

} // namespace kv
