// The source text of a painted window or user object: for the object's class a forward block, a type
// definition, a create and a destroy script, and for each control the type definition of its own class
// and, for some kinds, its scripts.
//
// Writing reads the sheet and the object manager and changes neither; storing hands each block to the
// class it belongs to. A new item's text holds what differs from the system's defaults, an inherited
// item's what differs from its ancestor. Every line ends with CR LF.
#pragma once

#include "painters/surface/sheet.h"

#include <optional>

namespace kv {

// The blocks of one class. A script that is absent is left as it is; an empty one is removed.
struct KvwsClassSource {
    std::string name;
    ObClassId class_id;
    std::string definition;
    std::optional<std::string> create;
    std::optional<std::string> destroy;
};

struct KvwsObjectSource {
    std::string forward; // without the "forward" and "end forward" that the object manager adds
    KvwsClassSource object;
    // The MDI client first, when the object has one, then the controls in list order.
    std::vector<KvwsClassSource> controls;

    // All blocks as one text, in the order they are stored.
    std::string text() const;
    // The text as a source file holds it, with its forward frame and a blank line between blocks.
    std::string file_text() const;
};

// The name of the MDI client control of an MDI frame.
inline constexpr std::string_view kvws_mdi_client_name = "mdi_1";

KvwsObjectSource kvws_write_object_source(const KvwsSheet& sheet, ObContext& objects);
// Declares the MDI client's class when the object manager has none yet.
void kvws_store_object_source(ObContext& objects, const KvwsMainObject& object, KvwsObjectSource& source);

// The lines of one control, without its header and "end type"; empty when it has none. Also the type
// definition of a standard visual user object.
std::string kvws_write_control_lines(const KvwsSheet& sheet, const KvwsControl& control);

// The ancestor control that a control is written against, or null when it is written in the full form.
const KvwsControl* kvws_comparison_base(const KvwsControl& control);
// The attribute lines of a graph's sub-objects, for its create script; against `ancestor` when given.
std::string kvws_write_graph_attributes(const KvwsControl& control, const KvwsControl* ancestor);

// The names of the system classes as the object manager gives them.
std::string_view kvws_system_class_name(ObTypeWord system_class);

// The declarations of a VBX user object's control properties in its type definition, one a line; the
// user-object painter provides them, as it knows the VBX.
using KvwsVbxPropertyWriter = std::string (*)(const KvwsSheet& sheet);
void kvws_set_vbx_property_writer(KvwsVbxPropertyWriter writer);
std::string kvws_vbx_property_lines(const KvwsSheet& sheet);

// Writes the painted object's source into the object manager, and a copy to the profile's debug
// file when it names one; the caller compiles it.
bool kvws_generate_object_source(KvwsSheet& sheet);

} // namespace kv
