// The class of a new VBX user object: its VBX's properties as typed instance variables with their
// current values, and its events as user events on the VBX event ids.
#include "painters/userobject/userobject_painter.h"

#include "compiler/compiler.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/classes.h"
#include "objmgr/object_source.h"
#include "objmgr/value_queries.h"
#include "painters/surface/source_lines.h"
#include "platform/kernel/text.h"
#include "vbx/vbx_host.h"

#include <algorithm>
#include <fmt/format.h>

namespace kv {
namespace {

// Turns a VBX control into class source and compiles that into the sheet's object. AskedControl
// finds or makes the control to question, its properties and events are written out as lines, and
// pu_write_vbx_class_source stores the text, compiles the group and takes over the resulting class
// id. pu_saved_vbx_properties follows the same path for the property lines alone. A control that
// cannot be had counts as one without properties or events, so the class still gets its frame.
std::string_view script_type_name(VbxScriptType type)
{
    switch (type) {
    case VbxScriptType::Int:
    case VbxScriptType::Enum:
        return "int";
    case VbxScriptType::Long:
        return "long";
    case VbxScriptType::Boolean:
        return "boolean";
    case VbxScriptType::Color:
        return "ulong";
    case VbxScriptType::Real:
        return "real";
    default:
        return "string";
    }
}

} // namespace

std::string pu_vbx_property_lines(
    SysPainterContext& context, VbxControl* control, const std::vector<std::string>& reserved)
{
    std::string text;
    const int properties = control ? VBX_GETPROPERTYCOUNT(control) : 0;
    for (int i = 0; i < properties; ++i) {
        VbxPropertyInfo info;
        if (VBX_GETPROPERTYINFO(control, i, &info) != 0 || info.name.empty())
            continue;
        // The check gets a copy while the line is written from info.name, so a change that the
        // check makes to its argument does not reach the source.
        std::string name = info.name;
        if (!PL_VALIDATEOBJECTNAME(context, name, false)
            || std::ranges::any_of(
                reserved, [&](const std::string& field) { return equals_ignoring_case(field, info.name); }))
            continue;
        const std::string_view type = script_type_name(info.script_type);
        // An int property Rows with the value 3 becomes "int Rows=3"; an array has [] after its
        // name, and an empty value leaves out the equals sign as well.
        text += std::string(type) + " " + info.name + (info.is_array ? "[]" : "");
        if (!info.value.empty()) {
            // A value is a literal of its type; a text is quoted with its quotes and tildes escaped.
            text += type == "string" ? "=\"" + kvws_escape_source_string(info.value) + "\"" : "=" + info.value;
        }
        text += "\r\n";
    }
    return text;
}

std::string pu_vbx_class_source(SysPainterContext& context, VbxControl* control, std::string_view class_name,
    const std::vector<std::string>& reserved)
{
    std::string text = "global type " + std::string(class_name) + " from UserObject\r\n";
    text += pu_vbx_property_lines(context, control, reserved);
    const int events = control ? VBX_GETEVENTCOUNT(control) : 0;
    for (int i = 0; i < events; ++i) {
        std::string name;
        if (VBX_GETEVENTNAME(control, i, name) != 0 || name.empty())
            continue;
        // The cut comes before the check, so that the name checked is the very name written.
        name = name.substr(0, 200);
        std::string checked = name;
        if (!PL_VALIDATEOBJECTNAME(context, checked, false))
            continue;
        // The number follows the event's index in the VBX, not the count of lines written: if
        // index 1 is skipped, index 2 still gets kvm_vbxevent03. Closing such gaps would tie later
        // events to the wrong ids.
        text += fmt::format("event {} kvm_vbxevent{:02}\r\n", name, i + 1);
    }
    return text + "end type";
}

namespace {

// The control painted on the surface holds the values its style dialog set. Only where it could not
// be made (its library did not load) is one made to be asked, which gives the control's defaults.
class AskedControl {
public:
    explicit AskedControl(const KvwsSheet& sheet)
    {
        const FnControlRecord* record = sheet.controls.empty() ? nullptr : sheet.controls.front()->record.get();
        if (record && record->window && VBX_GETHWNDCONTROL(record->window, control) == 0 && control) {
            painted_ = true;
            return;
        }
        // Cleared after a lookup that failed, so that the destructor destroys only a control made
        // here.
        control = nullptr;
        const auto* data = record ? std::get_if<FnUserObjectData>(&record->class_data) : nullptr;
        // Remembers whether VBX_INIT succeeded, since only then does the destructor call VBX_TERM.
        // If a step from here on fails, control can stay null, which the text functions accept.
        anchored_ = data && VBX_INIT({}) == 0;
        if (anchored_ && VBX_LOADLIBRARY(library_, {}, data->library_name) == 0)
            VBX_CREATECONTROL(control, {.library = library_, .class_name = data->class_name});
    }
    // A painted control belongs to the surface and is left alone. One made here is undone in
    // reverse order: the control, then its library, then the host.
    ~AskedControl()
    {
        if (painted_)
            return;
        if (control)
            VBX_DESTROYCONTROL(control);
        if (library_)
            VBX_FREELIBRARY(library_);
        if (anchored_)
            VBX_TERM();
    }
    AskedControl(const AskedControl&) = delete;
    AskedControl& operator=(const AskedControl&) = delete;

    VbxControl* control = nullptr;

private:
    VbxLibrary* library_ = nullptr;
    bool anchored_ = false;
    bool painted_ = false;
};

std::vector<std::string> user_object_fields(const KvwsSheet& sheet)
{
    std::vector<std::string> names;
    for (const ObVarInfo& field :
        OB_GET_CLASS_FIELD_INFO(sheet.objects(), ObClassId{sheet.main_object.group, class_user_object}))
        names.push_back(field.name);
    return names;
}

} // namespace

std::string pu_saved_vbx_properties(const KvwsSheet& sheet)
{
    if (!sheet.painter_context)
        return {};
    const AskedControl asked(sheet);
    return pu_vbx_property_lines(*sheet.painter_context, asked.control, user_object_fields(sheet));
}

bool pu_write_vbx_class_source(KvwsSheet& sheet)
{
    SysPainterContext& context = *sheet.painter_context;
    ObContext& objects = sheet.objects();
    KvwsMainObject& object = sheet.main_object;
    {
        // The braces end the life of a control made only for asking before the compile begins.
        const AskedControl asked(sheet);
        OB_STORE_SOURCE(objects, object.class_id,
            pu_vbx_class_source(context, asked.control, object.class_name, user_object_fields(sheet)));
    }
    // The group starts from a bare frame of the class; the full text was stored under the class id
    // just before, and both must be in place when the compile runs.
    OB_INIT_SOURCE(objects, object.group, "global type " + object.class_name + " from UserObject\r\nend type\r\n");
    const bool compiled = CM_GROUP_COMPILE(sheet.compiler(), object.group);
    if (compiled) {
        // The class is looked up by name after the compile, and the object and its one control
        // must both take the id found. If none is found they keep the old one.
        const ObClassId found = OB_CLASS_REFERENCE(objects, object.group, object.class_name);
        if (!found.is_none()) {
            object.class_id = found;
            if (!sheet.controls.empty())
                sheet.controls.front()->class_id = found;
        }
    } else {
        SYS_SHOW_COMPILE_ERRORS(context, sheet.sheet_window);
    }
    // Needed after success and failure alike, but only once the errors have been shown.
    CM_FREE_ERROR_LIST(sheet.compiler());
    return compiled;
}

} // namespace kv
