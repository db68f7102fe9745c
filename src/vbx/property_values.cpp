// Property values, and the script's variables that stand for them. A script's assignment reaches the
// control through VBX_FIELDUPDATE; what the control changes comes back into the variables before each
// event and after each property change, as long as the control's refresh flag is set.
//
// A value is pointer-wide: a number, or for a string property the address of its text. In the
// control's data block a string is kept as a KvVbxHsz and a picture as a KvVbxPic.

#include "interp/host.h"
#include "interp/runtime.h"
#include "objmgr/objects.h"
#include "objmgr/value_queries.h"
#include "platform/gdi/font.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "vbx/vbx_host.h"

#include <algorithm>
#include <cstring>

namespace kv {
namespace {

// Negative on purpose: VBX_DEFSETPROPERTY takes any result below zero as a failure and leaves the
// script's variable alone, while pass_to_control reports it to the script's side as value_refused.
constexpr intptr_t no_description = -1;
// A font of this weight or heavier reads as bold, so 600 and 700 both count and 500 does not.
constexpr int semibold_weight = 600;

// An index counts into the control's own property list, and a standard property there maps to an
// id of zero or more. Any negative answer makes the property a custom one.
bool is_standard_index(const VbxControl& control, int index)
{
    return VBX_GETSTDPROPID(&control, index) >= 0;
}

using vbx::data_type;

VbxScriptType script_type(const VbxControl& control, int index)
{
    VbxScriptType type = VbxScriptType::None;
    VBX_GETPROPERTYTYPE(&control, index, type);
    return type;
}

// The bytes of the control's data block at the property's offset, if it has room for them.
template <typename T>
T* data_at(VbxControl& control, const KvVbxProperty& property)
{
    // The whole value must fit, not just its first byte. With a block of 10 bytes and an offset of
    // 8, a 16-bit value fits exactly, while a 32-bit one would end at 12 and gets a null pointer.
    if (property.data_offset + sizeof(T) > control.data.size())
        return nullptr;
    return reinterpret_cast<T*>(control.data.data() + property.data_offset);
}

// A property that lies outside the block is dropped without an error. The copy goes through memcpy
// because nothing here guarantees that the offset is aligned for T.
template <typename T>
void store(VbxControl& control, const KvVbxProperty& property, T value)
{
    if (T* at = data_at<T>(control, property))
        std::memcpy(at, &value, sizeof value);
}

// The counterpart of store: a property outside the block reads as zero, so callers cannot tell it
// from a stored zero.
template <typename T>
T load(VbxControl& control, const KvVbxProperty& property)
{
    T value{};
    if (const T* at = data_at<T>(control, property))
        std::memcpy(&value, at, sizeof value);
    return value;
}

// The low four bits of data_info are a shift, and the bits above them are the field's mask before
// shifting. For example 0x34 gives 3 << 4, the mask 0x30: a two-bit field at bits 4 and 5 of a
// 16-bit word. A data_info of zero means that the value has the whole word to itself, and callers
// test for that first.
std::uint16_t mask_of(const KvVbxProperty& property)
{
    return static_cast<std::uint16_t>((property.data_info >> 4) << (property.data_info & 0x0F));
}

// Writes a value in the layout that the property's data type asks for. For strings the value is
// the address of the text and for pictures it is a handle; both put a new handle in the block,
// which vbx_release_stored_values gives up at the end.
void store_data(VbxControl& control, const KvVbxProperty& property, intptr_t value)
{
    const std::uint16_t mask = mask_of(property);
    const int shift = property.data_info & 0x0F;
    switch (data_type(property)) {
    case KV_VBX_DT_HSZ:
        // The handle that the new one replaces was the host's, and nothing else refers to it.
        VBEMDESTROYHSZ(load<KvVbxHsz>(control, property));
        store<KvVbxHsz>(control, property, VBEMCREATEHSZ(reinterpret_cast<const char*>(value)));
        return;
    // Reals need no conversion here, because the value already carries the bit pattern of a 32-bit
    // float.
    case KV_VBX_DT_LONG:
    case KV_VBX_DT_COLOR:
    case KV_VBX_DT_REAL:
        store<std::int32_t>(control, property, static_cast<std::int32_t>(value));
        return;
    case KV_VBX_DT_PICTURE:
        // The block holds a picture reference of its own, taken with VBEMREFPIC, so the caller may
        // free its handle after the call, as pass_to_control does.
        VBEMFREEPIC(load<KvVbxPic>(control, property));
        store<KvVbxPic>(control, property, VBEMREFPIC(static_cast<KvVbxPic>(value)));
        return;
    case KV_VBX_DT_BOOL:
        // A boolean with a word of its own is kept as -1 or 0, whatever nonzero number came in.
        if (property.data_info == 0) {
            store<std::int16_t>(control, property, value != 0 ? -1 : 0);
            return;
        }
        // A packed boolean sets or clears all bits of its mask and keeps its neighbours in the
        // word. The value itself is not shifted in, so -1 and 2 both switch the field on.
        store<std::uint16_t>(control, property,
            static_cast<std::uint16_t>(value != 0 ? load<std::uint16_t>(control, property) | mask
                                                  : load<std::uint16_t>(control, property) & ~mask));
        return;
    default:
        if (property.data_info == 0) {
            store<std::int16_t>(control, property, static_cast<std::int16_t>(value));
            return;
        }
        // The old field is cleared before the new one goes in, and the outer mask cuts off what is
        // too wide. With data_info 0x34, the value 2 becomes 0x20, and 6 also becomes 0x20 because
        // 0x60 loses its upper bit.
        store<std::uint16_t>(control, property,
            static_cast<std::uint16_t>((load<std::uint16_t>(control, property) & ~mask) | ((value << shift) & mask)));
        return;
    }
}

// The reverse of store_data, except that a string comes back as its handle rather than as the
// address of its text; as_variable turns the one into the other.
intptr_t load_data(VbxControl& control, const KvVbxProperty& property)
{
    switch (data_type(property)) {
    case KV_VBX_DT_HSZ:
        return load<KvVbxHsz>(control, property);
    case KV_VBX_DT_LONG:
    case KV_VBX_DT_COLOR:
    case KV_VBX_DT_REAL:
        return load<std::int32_t>(control, property);
    case KV_VBX_DT_PICTURE:
        return load<KvVbxPic>(control, property);
    default:
        // Undoes the packing: with data_info 0x34 and the word 0x0025, the mask leaves 0x20 and
        // the shift gives 2. Packed fields therefore read as unsigned.
        if (property.data_info != 0)
            return (load<std::uint16_t>(control, property) & mask_of(property)) >> (property.data_info & 0x0F);
        // The word is not sign-extended, so a stored -5 reads as 65531. script_value narrows it to
        // 16 bits again, which brings back -5, and a stored boolean of -1 still counts as true.
        return load<std::uint16_t>(control, property);
    }
}

// A number of any of the script's numeric types.
double number_of(const OtValue& value)
{
    switch (value.type) {
    case type_int:
    case type_boolean:
    case type_char:
        return value.as_int();
    case type_uint:
        return value.as_uint();
    case type_long:
        return value.as_long();
    case type_ulong:
        return value.as_ulong();
    case type_real:
        return value.as_real();
    case type_double:
        return value.as_double();
    default:
        return value.is_null() ? 0 : value.as_long();
    }
}

// The control's form of a script value, or nothing when the value changes nothing.
VbxTextValue from_script(VbxControl& control, int index, const OtValue& value, const std::string& text)
{
    VbxTextValue read;
    int type = 0;
    VBX_GETVBPROPERTYTYPE(&control, index, type);
    switch (VBX_VBDATATYPETOKVDATATYPE(type)) {
    case VbxScriptType::String:
        return vbx_text_value(control, type, text);
    // A real crosses to the control as the bits of a float in an integer, not as a rounded number:
    // 1.5 travels as 0x3FC00000. script_value and VBX_GETKVPROPERTYVALUE use the same form, so all
    // three must change together.
    case VbxScriptType::Real: {
        const auto number = static_cast<float>(number_of(value));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        read.value = bits;
        return read;
    }
    case VbxScriptType::Long:
    case VbxScriptType::Color:
        // The step through 64 bits matters for colours and other unsigned values above the signed
        // 32-bit range. 4294967295 fits in 64 bits and then narrows to -1 with the same bits,
        // whereas converting the double directly to 32 bits would be undefined.
        read.value = static_cast<std::int32_t>(static_cast<std::int64_t>(number_of(value)));
        return read;
    case VbxScriptType::Boolean:
    case VbxScriptType::Int:
    case VbxScriptType::Enum:
        // Keeps the low 16 bits only, so an assignment of 70000 arrives as 4464.
        read.value = static_cast<std::int16_t>(static_cast<std::int64_t>(number_of(value)));
        return read;
    default:
        // A type without a script form is marked as unchanged, and pass_to_control then reports
        // success without calling the control.
        read.unchanged = true;
        return read;
    }
}

// Carries one script value to the control: converts it, sets it, then frees what the conversion
// loaded. The element number counts from 1 and is used only for array properties.
std::int32_t pass_to_control(VbxControl* control, int index, const OtValue& value, std::int32_t element)
{
    const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
    // A string value travels as an address, so the text stays in this local until the control has
    // been called.
    const std::string text = value.type == type_string && !value.is_null() ? value.text() : std::string();
    const VbxTextValue read = from_script(*control, index, value, text);
    if (read.result != vbx::ok)
        return read.result;
    if (read.unchanged)
        return vbx::ok;
    // An array property is given the address of this block, which pairs the value with its element
    // number, instead of the value itself. The block lives on the stack, so the address is good
    // only during the call.
    KvVbxElement block{read.value, element};
    const bool is_array = property && (property->flags & KV_VBX_PF_ARRAY);
    const std::int32_t stored =
        VBX_SETCUSTOMPROPERTY(control, index, is_array ? reinterpret_cast<intptr_t>(&block) : read.value, true);
    // Freed only after the set, since until then the value may be this very picture. It is freed
    // whether or not the control took the value.
    if (read.loaded)
        VBEMFREEPIC(read.loaded);
    return stored != vbx::ok ? vbx::value_refused : vbx::ok;
}

// The property bound to a field, or nothing when the change is none of the control's business.
std::optional<int> custom_property_of_field(VbxControl* control, int field)
{
    // In design mode the script's variables are not tied to the control, and without a map no
    // field can be matched to a property.
    if (control->design_mode || !control->property_map)
        return std::nullopt;
    // A field bound to no property gives a negative index. Standard properties are turned away
    // too, as VBX_SETCUSTOMPROPERTY would refuse them.
    const std::int32_t index = VBX_GETFIELDIDPROP(control, field);
    if (index < 0 || is_standard_index(*control, index))
        return std::nullopt;
    return index;
}

// Builds the script's value from a pointer-wide one, the opposite of from_script. Strings must
// come as the address of their text or null, not as a handle. A type with no script form gives an
// empty value, which VBX_SETKVPROPERTYVALUE recognises and does not store.
OtValue script_value(VbxControl& control, int index, intptr_t value)
{
    switch (script_type(control, index)) {
    case VbxScriptType::String: {
        int type = 0;
        VBX_GETVBPROPERTYTYPE(&control, index, type);
        // Pictures are strings to the script, so the raw type has to be looked at here: the
        // variable takes the picture's name, and the value is a handle that must not be read as
        // text.
        if (type == KV_VBX_DT_PICTURE) {
            std::string name;
            VBX_GETPICTURENAME(static_cast<KvVbxPic>(value), name);
            return OtValue::of_string(name);
        }
        const char* text = reinterpret_cast<const char*>(value);
        return OtValue::of_string(text ? text : "");
    }
    case VbxScriptType::Int:
    case VbxScriptType::Enum:
        // Narrowing to 16 bits restores the sign that load_data leaves out.
        return OtValue::of_int(static_cast<std::int16_t>(value));
    case VbxScriptType::Boolean:
        return OtValue::of_boolean(static_cast<std::int16_t>(value) != 0);
    case VbxScriptType::Long:
        return OtValue::of_long(static_cast<std::int32_t>(value));
    case VbxScriptType::Color:
        return OtValue::of_ulong(static_cast<std::uint32_t>(value));
    case VbxScriptType::Real: {
        float number = 0;
        const auto bits = static_cast<std::uint32_t>(value);
        std::memcpy(&number, &bits, sizeof number);
        return OtValue::of_real(number);
    }
    default:
        return {};
    }
}

// What the control answers for a property, in the form that the script's variable takes.
intptr_t as_variable(VbxControl& control, int index, intptr_t raw)
{
    const KvVbxProperty* property = VBX_GETPROPINFOPTR(&control, index);
    switch (property ? data_type(*property) : 0) {
    case KV_VBX_DT_HSZ:
        return reinterpret_cast<intptr_t>(VBEMDEREFHSZ(static_cast<KvVbxHsz>(raw)));
    case KV_VBX_DT_ENUM:
        // Enumerations are one signed byte wide for the script, so 0xFF becomes -1.
        // VBX_GETKVPROPERTYVALUE narrows in the same way.
        return static_cast<std::int8_t>(raw);
    default:
        return raw;
    }
}

// Without either flag the control offers no way to read the property, and a refresh would
// overwrite the script's variable with a zero that nobody supplied.
bool reads_anything(const KvVbxProperty& property)
{
    return (property.flags & (KV_VBX_PF_GET_DATA | KV_VBX_PF_GET_MSG)) != 0;
}

// What a standard property reads at design time: the control's window, its place and its font.
struct DesignView {
    HWND window;
    RECT place;
    LOGFONT font;
    bool has_font;
};

// Pairs a standard property's id with the function that reads it. VBX_GETDESIGNTIMESTDPROPERTY
// searches this table before the one for texts, so an id belongs in only one of them.
struct DesignNumber {
    int standard_id;
    intptr_t (*read)(const DesignView&);
};

// Those that the control does not keep have the value of a plain control.
constexpr DesignNumber design_numbers[] = {
    {KV_VBX_PROP_BACK_COLOR, [](const DesignView&) -> intptr_t { return std::int32_t(GetSysColor(COLOR_WINDOW)); }},
    {KV_VBX_PROP_TEXT_COLOR, [](const DesignView&) -> intptr_t { return std::int32_t(GetSysColor(COLOR_WINDOWTEXT)); }},
    {KV_VBX_PROP_X, [](const DesignView& view) -> intptr_t { return view.place.left; }},
    {KV_VBX_PROP_Y, [](const DesignView& view) -> intptr_t { return view.place.top; }},
    {KV_VBX_PROP_WIDTH, [](const DesignView& view) -> intptr_t { return view.place.width(); }},
    {KV_VBX_PROP_HEIGHT, [](const DesignView& view) -> intptr_t { return view.place.height(); }},
    {KV_VBX_PROP_ENABLED, [](const DesignView& view) -> intptr_t { return IsWindowEnabled(view.window); }},
    {KV_VBX_PROP_VISIBLE, [](const DesignView& view) -> intptr_t { return IsWindowVisible(view.window); }},
    {KV_VBX_PROP_POINTER,
        [](const DesignView& view) -> intptr_t { return view.window ? GetClassWord(view.window, GCW_HCURSOR) : 0; }},
    {KV_VBX_PROP_BOLD,
        [](const DesignView& view) -> intptr_t { return view.has_font && view.font.lfWeight >= semibold_weight; }},
    {KV_VBX_PROP_ITALIC, [](const DesignView& view) -> intptr_t { return view.has_font && view.font.lfItalic; }},
    {KV_VBX_PROP_STRIKEOUT, [](const DesignView& view) -> intptr_t { return view.has_font && view.font.lfStrikeOut; }},
    {KV_VBX_PROP_UNDERLINE, [](const DesignView& view) -> intptr_t { return view.has_font && view.font.lfUnderline; }},
    {KV_VBX_PROP_TEXT_SIZE, [](const DesignView& view) -> intptr_t { return view.has_font ? view.font.lfHeight : -1; }},
    {KV_VBX_PROP_PARENT, [](const DesignView& view) -> intptr_t { return GetParent(view.window).value; }},
    {KV_VBX_PROP_INDEX, [](const DesignView&) -> intptr_t { return 1; }},
    {KV_VBX_PROP_TAB_ORDER, [](const DesignView&) -> intptr_t { return 1; }},
    {KV_VBX_PROP_BORDER_OFF, [](const DesignView&) -> intptr_t { return 1; }},
    {KV_VBX_PROP_TAB_STOP, [](const DesignView&) -> intptr_t { return 1; }},
    {KV_VBX_PROP_DRAG_MODE, [](const DesignView&) -> intptr_t { return 0; }},
    {KV_VBX_PROP_BORDER_ON, [](const DesignView&) -> intptr_t { return 0; }},
};

// The text counterpart of DesignNumber. The length limit is applied by the caller of read, not by
// the function itself.
struct DesignText {
    int standard_id;
    std::string (*read)(const DesignView&);
    std::size_t longest; // the buffer holds one byte more
};

std::string window_text(const DesignView& view)
{
    return GetWindowText(view.window);
}

constexpr DesignText design_texts[] = {
    {KV_VBX_PROP_CAPTION, window_text, 255},
    {KV_VBX_PROP_TAG, window_text, 255},
    {KV_VBX_PROP_TEXT, window_text, 255},
    {KV_VBX_PROP_FACE_NAME, [](const DesignView& view) { return view.has_font ? view.font.lfFaceName : std::string(); },
        31},
};

} // namespace

// Gives back the strings and pictures that store_data left in the data block. Array properties are
// passed over because their values are never stored there, nor are those of properties without the
// set-data flag, whose handles are not the host's.
void vbx_release_stored_values(VbxControl& control)
{
    for (int index = 0; index < control.property_count; ++index) {
        const KvVbxProperty* property = VBX_GETPROPINFOPTR(&control, index);
        if (!property || (property->flags & (KV_VBX_PF_SET_DATA | KV_VBX_PF_ARRAY)) != KV_VBX_PF_SET_DATA)
            continue;
        if (data_type(*property) == KV_VBX_DT_HSZ) {
            VBEMDESTROYHSZ(load<KvVbxHsz>(control, *property));
            // Clearing the slot keeps a second release or a later store_data from giving up the
            // same handle twice.
            store<KvVbxHsz>(control, *property, 0);
        } else if (data_type(*property) == KV_VBX_DT_PICTURE) {
            VBEMFREEPIC(load<KvVbxPic>(control, *property));
            store<KvVbxPic>(control, *property, 0);
        }
    }
}

// Sets a custom property in a fixed order: the control may refuse the value, then the data block
// takes it, then the control is told. With by_message off only the last step is skipped; the check
// is still sent.
std::int32_t VBX_SETCUSTOMPROPERTY(VbxControl* control, int index, intptr_t value, bool by_message)
{
    if (!control)
        return vbx::null_control;
    if (is_standard_index(*control, index))
        return vbx::standard_property;
    const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
    if (!property)
        return no_description;
    // A property that cannot be written at run time is ignored and counts as success, so an
    // assignment to it raises no error.
    if (property->flags & KV_VBX_PF_NO_RUNTIME_WRITE)
        return vbx::ok;
    if (property->flags & KV_VBX_PF_SET_DATA) {
        if (property->flags & KV_VBX_PF_SET_CHECK) {
            // A refused value is not stored: the script's variable takes the control's again.
            if (VBX_CALLVBXPROC(control, {}, KV_VBXM_CHECKPROPERTY, static_cast<WPARAM>(index), value) != 0) {
                VBX_REFRESHKVVALUE(control, index);
                return vbx::value_refused;
            }
        }
        // For an array the value is the address of a KvVbxElement, which must not end up in the
        // data block. Such a property depends on its set message alone.
        if (!(property->flags & KV_VBX_PF_ARRAY))
            store_data(*control, *property, value);
    }
    // Comes after the store, so that the control already finds the new value in its data block
    // while it handles the message.
    if ((property->flags & KV_VBX_PF_SET_MSG) && by_message)
        VBX_CALLVBXPROC(control, {}, KV_VBXM_SETPROPERTY, static_cast<WPARAM>(index), value);
    return vbx::ok;
}

// Reads a custom property from the control's answer or from its data block. The caller should give
// out a starting value, because several paths return ok without writing to it.
std::int32_t VBX_GETCUSTOMPROPERTY(VbxControl* control, int index, intptr_t* out, bool by_message)
{
    if (!control)
        return vbx::null_control;
    if (is_standard_index(*control, index))
        return vbx::standard_property;
    const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
    if (!property)
        return vbx::no_standard_property;
    // The message wins over the data block when a property has both flags. The control's own
    // answer is returned unchanged, and VBX_REFRESHKVVALUE needs it to see the end of an array.
    if (property->flags & KV_VBX_PF_GET_MSG) {
        if (!by_message)
            return vbx::ok;
        return static_cast<std::int32_t>(
            VBX_CALLVBXPROC(control, {}, KV_VBXM_GETPROPERTY, static_cast<WPARAM>(index), to_lparam(out)));
    }
    const int type = data_type(*property);
    if ((property->flags & KV_VBX_PF_GET_DATA) && out && type >= KV_VBX_DT_HSZ && type <= KV_VBX_DT_PICTURE)
        *out = load_data(*control, *property);
    return vbx::ok;
}

std::int32_t VBX_DEFSETPROPERTY(VbxControl* control, int index, intptr_t value, bool by_message)
{
    if (!control)
        return vbx::null_control;
    if (is_standard_index(*control, index))
        return VBX_SETKVPROPERTYVALUE(control, index, value);
    const std::int32_t result = VBX_SETCUSTOMPROPERTY(control, index, value, by_message);
    // The variable follows only after the control has taken the value. Setting one property may
    // change others, so a created control then has all its variables refreshed.
    if (result >= 0) {
        VBX_SETKVPROPERTYVALUE(control, index, value);
        if (control->created)
            VBX_REFRESHKVVARIABLES(control);
    }
    return result;
}

std::int32_t VBX_DEFGETPROPERTY(VbxControl* control, int index, intptr_t* out, bool by_message)
{
    if (!control)
        return vbx::null_control;
    if (!is_standard_index(*control, index))
        return VBX_GETCUSTOMPROPERTY(control, index, out, by_message);
    if (!out)
        return vbx::null_info;
    // At design time there are no variables to ask, so standard properties are read from the
    // window. For text properties the incoming content of out matters: it must be null or the
    // address of a buffer.
    if (control->design_mode)
        return VBX_GETDESIGNTIMESTDPROPERTY(control, VBX_GETSTDPROPID(control, index), *out);
    return VBX_GETKVPROPERTYVALUE(control, index, *out);
}

std::int32_t VBX_SETPROPERTY(VbxControl* control, int index, intptr_t value)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    return VBX_DEFSETPROPERTY(control, index, value, true);
}

std::int32_t VBX_GETPROPERTY(VbxControl* control, int index, intptr_t& out)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    return VBX_DEFGETPROPERTY(control, index, &out, true);
}

// Looks the id up among the numbers, then among the texts. A number replaces out; a text leaves
// out as it is and fills the buffer that it points at. An id found in neither table gives -1 and
// changes nothing.
std::int32_t VBX_GETDESIGNTIMESTDPROPERTY(VbxControl* control, int standard_id, intptr_t& out)
{
    const HWND window = control->window;
    DesignView view{window, GetWindowRect(window), {}, false};
    // Without a window no message is sent and the font stays null, so has_font is false and the
    // tables fall back on their values for a missing font.
    const HFONT window_font{static_cast<std::uint16_t>(window ? SendMessage(window, WM_GETFONT) : 0)};
    view.has_font = window_font && GetObject(window_font, view.font);
    if (const auto number = std::ranges::find(design_numbers, standard_id, &DesignNumber::standard_id);
        number != std::end(design_numbers)) {
        out = number->read(view);
        return vbx::ok;
    }
    const auto text = std::ranges::find(design_texts, standard_id, &DesignText::standard_id);
    if (text == std::end(design_texts))
        return -1;
    // The text goes into the buffer that the value points at.
    if (char* buffer = reinterpret_cast<char*>(out)) {
        // The buffer must hold the longest text and its terminator: 256 bytes for a caption, 32
        // for a font's face name. Longer text is cut, and copy returns the count written, which is
        // where the zero goes.
        const std::string value = text->read(view).substr(0, text->longest);
        buffer[value.copy(buffer, value.size())] = '\0';
    }
    return vbx::ok;
}

// Reads the script's variable in the control's form. A negative field code, such as the one for an
// unbound property, is passed on as the result.
std::int32_t VBX_GETKVPROPERTYVALUE(VbxControl* control, int index, intptr_t& out)
{
    const std::int32_t field = VBX_GETPROPFIELDID(control, index);
    if (field < 0)
        return field;
    ObContext& context = control->run->ob_context;
    const ObInstanceRef object = control->object;
    int type = 0;
    VBX_GETVBPROPERTYTYPE(control, index, type);
    switch (VBX_VBDATATYPETOKVDATATYPE(type)) {
    case VbxScriptType::String: {
        const std::string text = OB_GET_PTR_FIELD(context, object, field);
        if (type == KV_VBX_DT_PICTURE) {
            KvVbxPic pic = 0;
            const std::int32_t result = VBX_LOADPICTURE(control, text, pic);
            out = pic;
            return result;
        }
        // The text is a local whose address would not outlast this call, so a handle made from it
        // goes out instead.
        out = VBEMCREATEHSZ(text.c_str());
        return vbx::ok;
    }
    case VbxScriptType::Long:
        out = OB_GET_LONG_FIELD(context, object, field);
        return vbx::ok;
    case VbxScriptType::Color:
        out = OB_GET_ULONG_FIELD(context, object, field);
        return vbx::ok;
    case VbxScriptType::Enum:
        out = static_cast<std::int8_t>(OB_GET_INT_FIELD(context, object, field));
        return vbx::ok;
    case VbxScriptType::Real: {
        const float number = OB_GET_FLOAT_FIELD(context, object, field);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        out = bits;
        return vbx::ok;
    }
    case VbxScriptType::Int:
    case VbxScriptType::Boolean:
        out = OB_GET_INT_FIELD(context, object, field);
        return vbx::ok;
    default:
        return -1;
    }
}

// Writes the script's variable for a property. In design mode, or with no script running, there is
// nothing to write and the call succeeds.
std::int32_t VBX_SETKVPROPERTYVALUE(VbxControl* control, int index, intptr_t value)
{
    if (control->design_mode || !control->run)
        return vbx::ok;
    const std::int32_t field = VBX_GETPROPFIELDID(control, index);
    if (field < 0)
        return field;
    OtValue variable = script_value(*control, index, value);
    if (variable.type == no_type)
        return vbx::ok;
    OT_SET_OBINST_VAR(control->run->ob_context, control->object, field, std::move(variable));
    // Standard properties are shown by the window layer, so it is told after the variable has
    // changed. Custom ones are left out here because the control itself looks after them.
    if (is_standard_index(*control, index) && control->run->window_layer)
        control->run->window_layer->FN_FIELDUPDATE(*control->run, control->object, field);
    return vbx::ok;
}

std::int32_t VBX_SETKVARRAYENTRYVALUE(VbxControl* control, int index, std::int32_t element, intptr_t value)
{
    if (control->design_mode || !control->run)
        return vbx::ok;
    const std::int32_t field = VBX_GETPROPFIELDID(control, index);
    if (field < 0)
        return field;
    if (!OT_SET_OBINST_ARRAY_ITEM(
            control->run->ob_context, control->object, field, element, script_value(*control, index, value)))
        return vbx::no_array_element;
    // Elements count from 1 on the control's side and from 0 in the window layer, so element 3 is
    // reported as 2.
    if (is_standard_index(*control, index) && control->run->window_layer)
        control->run->window_layer->FN_FIELDITEMUPDATE(*control->run, control->object, field, element - 1);
    return vbx::ok;
}

std::int32_t VBX_FIELDUPDATE(VbxControl* control, int field, const OtValue* value)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    const std::optional<int> index = custom_property_of_field(control, field);
    if (!index || !value)
        return vbx::ok;
    // A single value assigned to an array property goes to its first element; for other properties
    // the number is not used.
    return pass_to_control(control, *index, *value, 1);
}

// Takes an element number that counts from 0, unlike VBX_SETKVARRAYENTRYVALUE, and adds 1 before
// the control sees it. An empty array and a number outside the array give different errors.
std::int32_t VBX_FIELDITEMUPDATE(VbxControl* control, int field, const OtValue* array, std::int32_t element)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    const std::optional<int> index = custom_property_of_field(control, field);
    if (!index || !array)
        return vbx::ok;
    const std::optional<ObArrayInfo> info = OB_GET_ARRAY_INFO(*array);
    if (!info || info->elements.empty())
        return vbx::no_array_values;
    if (element < 0 || static_cast<std::size_t>(element) >= info->elements.size())
        return vbx::no_array_element;
    return pass_to_control(control, *index, info->elements[static_cast<std::size_t>(element)], element + 1);
}

// Copies one property from the control into the script's variable. Pictures and properties that
// cannot be read are skipped with success, and so is a control that is not yet created or is in
// design mode.
std::int32_t VBX_REFRESHKVVALUE(VbxControl* control, int index)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    if (!control->refresh)
        return vbx::ok;
    if (index < 0 || index >= control->property_count)
        return vbx::bad_property_index;
    const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
    if (!control->created || control->design_mode || !property || data_type(*property) == KV_VBX_DT_PICTURE
        || !reads_anything(*property))
        return vbx::ok;
    if (!(property->flags & KV_VBX_PF_ARRAY)) {
        intptr_t raw = 0;
        if (VBX_GETCUSTOMPROPERTY(control, index, &raw, true) < 0)
            return vbx::ok;
        return VBX_SETKVPROPERTYVALUE(control, index, as_variable(*control, index, raw));
    }
    // Only a control's answer ends an array: one kept in the data block would be read for ever.
    if (!(property->flags & KV_VBX_PF_GET_MSG))
        return vbx::ok;
    for (std::int32_t element = 1;; ++element) {
        // The block's address stands in for the out pointer: the control finds the element number
        // there and puts its answer in the value member. A fresh block for each round keeps an
        // earlier answer from being taken for the next one.
        KvVbxElement block{0, element};
        const std::int32_t answer = VBX_GETCUSTOMPROPERTY(control, index, reinterpret_cast<intptr_t*>(&block), true);
        if (answer == KV_VBX_END_OF_ARRAY || answer < 0)
            return vbx::ok;
        // The script's array may be shorter than the control's. The first element that cannot be
        // stored ends the loop, and what was copied before it stays.
        if (VBX_SETKVARRAYENTRYVALUE(control, index, element, as_variable(*control, index, block.value)) != vbx::ok)
            return vbx::ok;
    }
}

std::int32_t VBX_REFRESHKVVARIABLES(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    // Reading a property can call the control's procedure, which may set a property and so ask for
    // another refresh. The depth count makes that inner request return at once instead of
    // recursing.
    if (!control->refresh || control->refresh_depth != 0)
        return vbx::ok;
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    if (!control->created)
        return vbx::ok;
    // The control's procedure runs inside the loop and could drop the last other reference. This
    // one keeps the object alive until the depth count has been restored.
    const std::shared_ptr<VbxControl> keep = control->shared_from_this();
    ++control->refresh_depth;
    // Results are ignored, so one property that fails does not keep the rest from being refreshed.
    for (int index = 0; index < control->property_count; ++index)
        VBX_REFRESHKVVALUE(control, index);
    --control->refresh_depth;
    return vbx::ok;
}

// Sends the variable's present value to the control as if the script had just assigned it. An
// array goes element by element and stops at the first negative result; an empty one sends nothing
// and succeeds.
std::int32_t VBX_PASSKVVALUE(VbxControl* control, int index)
{
    const std::int32_t field = VBX_GETPROPFIELDID(control, index);
    if (field < 0)
        return field;
    const OtValue* value = OB_GET_FIELD_DATA(control->run->ob_context, control->object, field);
    if (!value)
        return vbx::ok;
    if (!value->is_array())
        return VBX_FIELDUPDATE(control, field, value);
    const std::optional<ObArrayInfo> info = OB_GET_ARRAY_INFO(*value);
    const std::size_t count = info ? info->elements.size() : 0;
    for (std::size_t element = 0; element < count; ++element) {
        if (const std::int32_t result = VBX_FIELDITEMUPDATE(control, field, value, static_cast<std::int32_t>(element));
            result < 0)
            return result;
    }
    return vbx::ok;
}

// Meant for two passes, one on each side of the window's creation: properties flagged as
// pre-window go only with before_window set, all others only without it.
std::int32_t VBX_SETINITIALVALUES(VbxControl* control, bool before_window)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Procedure); result != vbx::ok)
        return result;
    if (!control->property_map || !control->run)
        return vbx::ok;
    // Any one of these flags is enough to keep a property out of both passes.
    constexpr std::uint32_t left_alone = KV_VBX_PF_NO_RUNTIME_WRITE | KV_VBX_PF_NO_SHOW | KV_VBX_PF_SAVE_MSG;
    for (int index = 0; index < control->property_count; ++index) {
        const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
        if (!property || ((property->flags & KV_VBX_PF_PRE_HWND) != 0) != before_window
            || (property->flags & left_alone))
            continue;
        // Unbound properties have to be skipped here, because VBX_PASSKVVALUE would return their
        // negative code and end the whole pass.
        if (VBX_GETPROPFIELDID(control, index) < 0)
            continue;
        if (const std::int32_t result = VBX_PASSKVVALUE(control, index); result < 0)
            return result;
    }
    return vbx::ok;
}

// The map is indexed by property and holds field numbers. Failures are negative codes, which is
// why callers test for a result below zero before they use it as a field.
std::int32_t VBX_GETPROPFIELDID(const VbxControl* control, int index)
{
    if (index < 0 || index > control->property_count)
        return vbx::bad_property_index;
    if (!control->property_map)
        return vbx::no_property_map;
    const int field = (*control->property_map)[static_cast<std::size_t>(index)];
    return field == not_found ? vbx::unbound_field : field;
}

// Searches the same map backwards, from field to property. If two properties were bound to one
// field, the lower index would be found.
std::int32_t VBX_GETFIELDIDPROP(const VbxControl* control, int field)
{
    if (!control->property_map)
        return vbx::no_property_map;
    for (int index = 0; index < control->property_count; ++index) {
        if ((*control->property_map)[static_cast<std::size_t>(index)] == field)
            return index;
    }
    return vbx::unbound_field;
}

} // namespace kv
