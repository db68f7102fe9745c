// What the host keeps for VBX controls: one anchor for each task that uses them, the libraries it
// loaded with the models they registered, the controls made from those, and the task's strings and
// pictures that controls hold by handle.
//
// The anchor owns everything below it. A control's record is shared, so that an event that the
// control is firing keeps it alive while its script destroys the control.
#pragma once

#include "korvane/vbx.h"
#include "objmgr/value.h"
#include "platform/gdi/font.h"
#include "platform/user/messages.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct RtContext;
struct VbxLibrary;

// The results of the VBX routines: 0, or one of these.
namespace vbx {
inline constexpr std::int32_t ok = 0;
inline constexpr std::int32_t no_procedure = -5001;
inline constexpr std::int32_t null_control = -5003;
inline constexpr std::int32_t no_model = -5004;
inline constexpr std::int32_t load_failed = -5005;
inline constexpr std::int32_t no_init_entry = -5006;
inline constexpr std::int32_t init_refused = -5010;
inline constexpr std::int32_t no_such_class = -5014;
inline constexpr std::int32_t no_anchor = -5020;
inline constexpr std::int32_t null_library = -5021;
inline constexpr std::int32_t null_callback = -5022;
inline constexpr std::int32_t bad_event_index = -5023;
inline constexpr std::int32_t bad_property_index = -5024;
inline constexpr std::int32_t bad_standard_event = -5025;
inline constexpr std::int32_t bad_standard_property = -5026;
inline constexpr std::int32_t bad_name = -5027;
inline constexpr std::int32_t no_standard_event = -5028;
inline constexpr std::int32_t no_standard_property = -5029;
inline constexpr std::int32_t no_such_name = -5030;
inline constexpr std::int32_t no_event_fired = -5031;
inline constexpr std::int32_t no_event_list = -5032;
inline constexpr std::int32_t no_event_description = -5033;
inline constexpr std::int32_t no_such_parameter = -5034;
inline constexpr std::int32_t no_parameter_types = -5035;
inline constexpr std::int32_t null_window = -5036;
inline constexpr std::int32_t null_info = -5037;
inline constexpr std::int32_t unreadable_parameter = -5038;
inline constexpr std::int32_t no_long_string = -5040;
inline constexpr std::int32_t unbound_field = -5042;
inline constexpr std::int32_t value_refused = -5043;
inline constexpr std::int32_t no_property_map = -5044;
inline constexpr std::int32_t standard_property = -5047;
inline constexpr std::int32_t icon_not_loaded = -5049;
inline constexpr std::int32_t bitmap_not_loaded = -5050;
inline constexpr std::int32_t metafile_not_loaded = -5051;
inline constexpr std::int32_t nothing_saved = -5055;
inline constexpr std::int32_t dialog_failed = -5057;
inline constexpr std::int32_t no_font = -5059;
inline constexpr std::int32_t not_in_design_mode = -5060;
inline constexpr std::int32_t custom_needed = -5062;
inline constexpr std::int32_t no_picture = -5063;
inline constexpr std::int32_t picture_unnamed = -5064;
inline constexpr std::int32_t empty_value = -5065;
inline constexpr std::int32_t null_anchor = -5066;
inline constexpr std::int32_t no_array_values = -5068;
inline constexpr std::int32_t no_array_element = -5069;

// A standard property or event is listed by the complement of its id, which no address reaches.
inline bool is_standard(const void* entry, int last_id)
{
    return reinterpret_cast<std::uintptr_t>(entry) >= ~static_cast<std::uintptr_t>(last_id);
}

// The low byte of a property's flags, one of KV_VBX_DT_.
inline int data_type_of_flags(std::uint32_t flags)
{
    constexpr std::uint32_t data_type_bits = 0xFF;
    return static_cast<int>(flags & data_type_bits);
}

inline int data_type(const KvVbxProperty& property)
{
    return data_type_of_flags(property.flags);
}

inline int standard_id(const void* entry)
{
    return static_cast<int>(~reinterpret_cast<std::uintptr_t>(entry));
}
} // namespace vbx

enum class VbxMode : std::uint8_t { Design = 1, Run = 2 };

struct VbxPicture {
    KvVbxPicture description{};
    std::int32_t references = 0;
    std::optional<std::string> name;
};

struct VbxDesignValues {
    COLORREF back_color = 0;
    COLORREF text_color = 0;
    LOGFONT font;
};

// The parameters of an event whose script is running.
struct VbxSavedEvent {
    int index = 0;
    void** parameters = nullptr;
};

struct VbxAnchor {
    int use_count = 1;
    HINSTANCE host_instance;
    VbxMode mode = VbxMode::Run;
    int host_value = 1;
    std::vector<std::unique_ptr<VbxLibrary>> libraries; // the newest first

    // A library registers its models while it is being loaded; a model registered later goes to the
    // library loaded last.
    VbxLibrary* loading = nullptr;
    // Until its window is tied, every message of a VBX window goes to the control being created.
    KvVbxControlRecord* creating = nullptr;

    std::map<KvVbxHsz, std::string> strings;
    KvVbxHsz last_string = 0;
    std::map<KvVbxHlstr, std::string> long_strings;
    KvVbxHlstr last_long_string = 0;
    std::map<KvVbxPic, VbxPicture> pictures;
    KvVbxPic last_picture = 0;
    KvVbxPic default_picture = 0;

    int error_number = 0;
    std::optional<std::string> error_text;
    HWND properties_dialog;
};

struct VbxLibrary {
    int references = 1;
    std::string file_name; // without its folder
    HINSTANCE module;
    HINSTANCE instance;
    std::vector<std::shared_ptr<KvVbxControlRecord>> controls; // the newest first
    std::vector<const KvVbxModel*> models;                     // the newest first
};

// What a run hands to a new control: where its script variables are, or nothing in a painter.
struct VbxCreateParms {
    RtContext* run = nullptr;
    ObInstanceRef object;
    const std::vector<std::pair<int, std::string>>* fields = nullptr; // number and name
    HINSTANCE instance;
    VbxLibrary* library = nullptr;
    std::string class_name;
    HWND parent;
};

} // namespace kv

// The handle by which a control knows itself in every call.
struct KvVbxControlRecord : std::enable_shared_from_this<KvVbxControlRecord> {
    kv::VbxLibrary* library = nullptr; // null once the control or its task's anchor is gone
    bool created = false;
    int refresh_depth = 0;
    // The property whose shown text the control is being asked for, or -1.
    int text_asked = -1;
    bool refresh = true;
    bool design_mode = false;
    kv::HWND parent;
    kv::HWND window;
    kv::WNDPROC superclass = nullptr;
    kv::HINSTANCE instance;
    const KvVbxModel* model = nullptr;
    std::optional<std::string> default_name;
    std::vector<std::byte> data;
    kv::HBRUSH brush;
    std::vector<kv::VbxSavedEvent> events; // the innermost last
    std::array<std::int32_t, 3> drag{0, 0, 88};
    std::array<void*, 3> drag_slots{&drag[0], &drag[1], &drag[2]};
    kv::RtContext* run = nullptr;
    kv::ObInstanceRef object;
    int property_count = 0;
    // In a run, the field of each property and of the pseudo-property Style; not_found for none.
    std::optional<std::vector<int>> property_map;
    std::optional<kv::VbxDesignValues> design;
};

namespace kv {
using VbxControl = KvVbxControlRecord;

namespace vbx {

// What a routine asks of a control before it may use it: a model suffices for its list of properties, and
// values go through the model's procedure.
enum class Needs : std::uint8_t { Model, Procedure };

// vbx::ok, or the result that says why the control cannot serve.
inline std::int32_t check(const VbxControl* control, Needs needs)
{
    if (!control)
        return null_control;
    if (!control->model)
        return no_model;
    return needs == Needs::Procedure && !control->model->procedure ? no_procedure : ok;
}

} // namespace vbx
} // namespace kv
