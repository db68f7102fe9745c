// Building the system type library and its list of ids.
#include "compiler/typedef_bootstrap.h"

#include "compiler/context.h"
#include "objmgr/events.h"
#include "objmgr/fields.h"
#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "platform/kernel/file.h"

namespace kv {

namespace {

// Compiles the type script into the typedef group, saves that group as the library, then writes a
// header of C macros with the numbers its types and members got. The steps are chained, so each
// needs the one before to succeed, and the ids are read while the group is still open. Each
// member's macro joins a prefix, the type name cut to eight characters and the whole member name.
std::string member_id(std::string_view prefix, const ObClass& type, std::string_view member, int id)
{
    return fmt::format("#define {}_{:.8}_{} {}\r\n", prefix, AnsiUpper(type.name()), AnsiUpper(member), id);
}

// A member's id is its position in the list: fields count from 0, events from
// first_declared_event. A missing list only leaves out its own lines.
std::string class_member_ids(ObContext& context, const ObClass& type)
{
    std::string text;
    if (const auto fields = OB_GET_TYPE_FIELD_INFO(context, type.group, type.type())) {
        for (int number = 0; const ObFieldInfo& field : *fields)
            text += member_id("FLD", type, field.name, number++);
    }
    if (const auto events = OB_GET_TYPE_EVENT_INFO(context, type.group, type.type())) {
        for (int number = first_declared_event; const ObEventInfo& event : *events)
            text += member_id("EVT", type, event.name, number++);
    }
    return text + "\r\n";
}

// Entries carry their own stored value, not a position. An entry "left" of value 0 in a type
// "alignment" gives ENM_ALIGNMEN_LEFT 0.
std::string enumeration_ids(const ObClass& type)
{
    std::string text;
    for (const ObEnumValue& value : type.desc->values)
        text += member_id("ENM", type, value.name, value.value);
    return text + "\r\n";
}

bool cm_write_type_ids(CmContext& cm, std::string_view path)
{
    std::string text = "// KV System Typedef Definitions\r\n\r\n#include <obdefine.h>\r\n\r\n";
    for (const ObClass& type : ob_get_types(*cm.group)) {
        text += fmt::format("#define TYP_{} {}\r\n\r\n", AnsiUpper(type.name()), type.type());
        if (type.desc->kind == ObTypeKind::Class)
            text += class_member_ids(cm.ob(), type);
        else if (type.desc->kind == ObTypeKind::Enumeration)
            text += enumeration_ids(type);
    }
    return write_whole_file(path, text) || CM_COMPILER_ERROR(cm, CmMessage::CannotCreateTypeIds);
}

bool save_compiled_form(CmContext& cm)
{
    // Stamped before the save, so that the saved entries carry the compiled state.
    ob_stamp_compile(cm.ob(), *cm.group, ObCompileState::Compiled);
    const ObIoStatus status = ob_save_group_entries(cm.ob(), typedef_library_name, cm.group->index, false);
    return status == ObIoStatus::Done || CM_COMPILER_ERROR(cm, CmMessage::UndeterminedError);
}

} // namespace

bool cm_build_typedefs(CmContext& cm, const CmTypedefFiles& files)
{
    // Read first, so that an unreadable script leaves the typedef group untouched.
    const std::optional<std::string> script = read_whole_file(files.script);
    if (!script)
        return CM_COMPILER_ERROR(cm, CmMessage::CannotOpenTypedefs);
    cm.ob().typedef_library_path = files.library;
    if (!OB_OPEN_TYPEDEF_GROUP(cm.ob(), typedef_library_name, typedef_entry_name, true))
        return CM_COMPILER_ERROR(cm, CmMessage::UndeterminedError);

    // System types can be declared only while cm.group is the typedef group; cm_declare_typedef
    // refuses them elsewhere.
    cm.group = cm.ob().typedef_group;
    const bool built = cm_compile_text(cm, *script) && save_compiled_form(cm) && cm_write_type_ids(cm, files.type_ids);
    // Reached after a failed build too; cm must not keep pointing at a group that is being closed.
    cm.group = nullptr;
    OB_CLOSE_TYPEDEF_GROUP(cm.ob());
    return built;
}

} // namespace kv
