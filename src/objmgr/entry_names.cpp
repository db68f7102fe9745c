// How library entries are named after the system class of their object.
#include "objmgr/group_table.h"

#include "shared/strings.h"

#include <array>

namespace kv {
namespace {

// Translates between an object's name and system class and the names of its compiled and source
// library entries. The functions share one table of suffix pairs, which is read from class to
// suffix or, ignoring case, from suffix back to its row.
struct EntryKind {
    ObTypeWord system_class;
    std::string_view compiled_suffix;
    std::string_view source_suffix;
};

// The last row must stay last: it is the fallback when a name is built for a class, or a source
// name for a suffix, that no row has.
constexpr std::array entry_kinds{
    EntryKind{class_application, ".apl", ".sra"},
    EntryKind{class_window, ".win", ".srw"},
    EntryKind{class_menu, ".men", ".srm"},
    EntryKind{class_user_object, ".udo", ".sru"},
    EntryKind{class_function, ".fun", ".srf"},
    EntryKind{class_structure, ".str", ".srs"},
    EntryKind{class_gridform, ".gfo", ".srd"},
    EntryKind{no_type, ".grp", ".srg"},
};

const EntryKind* kind_of_entry(std::string_view entry_name)
{
    for (const EntryKind& kind : entry_kinds) {
        if (ascii_iends_with(entry_name, kind.compiled_suffix) || ascii_iends_with(entry_name, kind.source_suffix))
            return &kind;
    }
    return nullptr;
}

} // namespace

std::string ob_entry_name(std::string_view object_name, ObTypeWord system_class)
{
    const EntryKind* kind = entry_kinds.begin();
    while (kind->system_class != system_class && kind != &entry_kinds.back())
        ++kind;
    return ascii_lower(object_name).append(kind->compiled_suffix);
}

std::string ob_source_entry_name(std::string_view entry_name)
{
    const EntryKind* kind = kind_of_entry(entry_name);
    // W_Main.win becomes W_Main.srw, and notes.txt, which no row matches, becomes notes.srg.
    return std::string(ob_object_name(entry_name)).append((kind ? *kind : entry_kinds.back()).source_suffix);
}

std::string ob_compiled_entry_name(std::string_view entry_name)
{
    const EntryKind* kind = kind_of_entry(entry_name);
    // Unlike the source name, an unknown suffix gets no fallback here and the name is returned
    // unchanged.
    if (!kind || ascii_iends_with(entry_name, kind->compiled_suffix))
        return std::string(entry_name);
    return std::string(ob_object_name(entry_name)).append(kind->compiled_suffix);
}

std::string_view ob_object_name(std::string_view entry_name)
{
    // The cut is at the first dot, so a.b.win gives a; without a dot the whole name is returned.
    // The view points into the argument's characters.
    return entry_name.substr(0, entry_name.find('.'));
}

ObTypeWord ob_entry_class(std::string_view entry_name)
{
    const EntryKind* kind = kind_of_entry(entry_name);
    return kind ? kind->system_class : no_type;
}

} // namespace kv
