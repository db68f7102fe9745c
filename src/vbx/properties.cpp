// The property list of a model: numbering, names for the script, types, and each value as text.
//
// A property's index is its place in the model's list; the index after the last names the hidden
// pseudo-property Style, the model's window style. Standard properties are listed by id and have
// the names and types of the table below.

#include "compiler/compiler.h"
#include "platform/controls/combo_box.h"
#include "platform/kernel/module.h"
#include "platform/user/window.h"
#include "shared/strings.h"
#include "vbx/vbx_host.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <utility>

namespace kv {
namespace {

// The script language's keywords are the compiler's. A built executable compiles nothing, so it loads the
// compiler only when a control's names are first packed.
constexpr std::string_view compiler_module = "kvcmp030";
// Looked up by name at run time. The compiler's header supplies the function type through
// decltype, which refers to the function without needing it at link time.
constexpr std::string_view reserved_word_entry = "KV_IsWordReserved";

// Asks the compiler module whether a word is a keyword. VBX_PACKNAMESTRING passes the word in
// lower case.
bool is_word_reserved(std::string_view word)
{
    // A function-local static, so the module is loaded and searched on the first call and the
    // entry is reused afterwards. The module is never released here, because the kept pointer
    // leads into it.
    static const auto reserved = [] {
        const HINSTANCE compiler = LoadLibrary(compiler_module);
        auto* const entry = compiler ? find_entry<decltype(KV_IsWordReserved)>(compiler, reserved_word_entry) : nullptr;
        if (!entry) {
            // The message tells the two failures apart: a module that did not load gives the
            // loader's error, one that loaded without the function gives the name of the entry.
            fmt::print(stderr, "The compiler {} cannot be loaded: {}\n", compiler_module,
                compiler ? "it has no entry " + std::string(reserved_word_entry) : load_error());
            // Ends the process, so the code below never calls a null pointer and no name is packed
            // without the keyword test.
            std::abort();
        }
        return entry;
    }();
    return reserved(word.data(), word.size());
}

constexpr std::string_view style_name = "Style";
// VBX_GETPROPERTYINDEX compares at most this many characters, so longer names that agree up to
// here count as the same name.
constexpr std::size_t longest_script_name = 63;
// Applied by raw_name to a custom property's listed name, before blanks are removed.
constexpr std::size_t longest_name = 511;
// Text from the control's own answer is cut to this length, while a stored string that is longer
// is left out whole; see custom_text.
constexpr std::size_t longest_text = 511;
constexpr int style_data_type = KV_VBX_DT_LONG;
// The lowest font weight reported as bold: 500 gives FALSE, 501 gives TRUE.
constexpr int bold_weight = 501;
constexpr int real_digits = 509;

// One row of the table below: the display name with its blanks, and the VBX data type.
struct StandardProperty {
    std::string_view name;
    int data_type;
};

// A row's place is the property's id, so rows may not be reordered or dropped. The two rows with
// an empty name and type 0 hold the places of ids that have neither. Too few rows would still
// compile, the rest being zeroed, and later ids would then lose their names and types.
constexpr std::array<StandardProperty, KV_VBX_PROP_LAST + 1> standard_properties{{
    {"Control Name", KV_VBX_DT_HSZ},
    {"Index", KV_VBX_DT_SHORT},
    {"", 0},
    {"Back Color", KV_VBX_DT_COLOR},
    {"Text Color", KV_VBX_DT_COLOR},
    {"X", KV_VBX_DT_XPOS},
    {"Y", KV_VBX_DT_YPOS},
    {"Width", KV_VBX_DT_XSIZE},
    {"Height", KV_VBX_DT_YSIZE},
    {"Enabled", KV_VBX_DT_BOOL},
    {"Visible", KV_VBX_DT_BOOL},
    {"Mouse Pointer", KV_VBX_DT_LONG},
    {"Text", KV_VBX_DT_HSZ},
    {"Face Name", KV_VBX_DT_HSZ},
    {"Font Bold", KV_VBX_DT_BOOL},
    {"Italic", KV_VBX_DT_BOOL},
    {"Font Strikethru", KV_VBX_DT_BOOL},
    {"Font Underline", KV_VBX_DT_BOOL},
    {"Text Size", KV_VBX_DT_SHORT},
    {"Tab Order", KV_VBX_DT_SHORT},
    {"Parent", KV_VBX_DT_SHORT},
    {"Drag Mode", KV_VBX_DT_BOOL},
    {"Drag Icon", KV_VBX_DT_SHORT},
    {"Border Style Off", KV_VBX_DT_BOOL},
    {"Tab Stop", KV_VBX_DT_BOOL},
    {"Tag", KV_VBX_DT_HSZ},
    {"", 0},
    {"Text", KV_VBX_DT_HSZ},
    {"Border Style On", KV_VBX_DT_BOOL},
}};

// Script types by data type, from DT_HSZ on.
constexpr VbxScriptType script_types[] = {VbxScriptType::String, VbxScriptType::Int, VbxScriptType::Long,
    VbxScriptType::Boolean, VbxScriptType::Color, VbxScriptType::Enum, VbxScriptType::Real, VbxScriptType::Int,
    VbxScriptType::Int, VbxScriptType::Int, VbxScriptType::Int, VbxScriptType::String};

// Names that the user object has already, or that would clash with its attributes.
constexpr std::string_view clashing_names[] = {"TabOrder", "DragIcon", "DragAuto", "BringToTop", "HScrollBar",
    "VScrollBar", "Border", "ObjectType", "Control", "Pointer", "ClassName", "LibraryName", "Style", "UnitsPerLine",
    "LinesPerPage", "UnitsPerColumn", "ColumnsPerPage", "BorderStyle"};
// VBX_GETPROPERTYINFO blanks the name of a property that matches one of these. The rest of the
// entry is still filled in, and lookup by name does not consult this list.
constexpr std::string_view undeclared_names[] = {"X", "Y", "Width", "Height", "Enabled", "Visible", "TabOrder"};

// A standard entry carries an id instead of pointing to a property structure, so this test has to
// come before any field of the entry is read.
bool is_standard(const KvVbxProperty* entry)
{
    return vbx::is_standard(entry, KV_VBX_PROP_LAST);
}

using vbx::standard_id;

// Null for an index outside the list. That includes the index of Style, which equals
// property_count, so functions that support Style test for it before calling this.
const KvVbxProperty* entry_at(const VbxControl& control, int index)
{
    return index >= 0 && index < control.property_count ? control.model->properties[index] : nullptr;
}

// The name as listed: a standard property's display name.
std::string raw_name(const KvVbxProperty* entry)
{
    // Ids without a name in the table give an empty string, as does a custom property whose name
    // pointer is null.
    if (is_standard(entry)) {
        const int id = standard_id(entry);
        return id <= KV_VBX_PROP_LAST ? std::string(standard_properties[id].name) : std::string();
    }
    return entry->name ? std::string(std::string_view(entry->name).substr(0, longest_name)) : std::string();
}

bool is_undeclared(std::string_view name)
{
    return std::ranges::any_of(undeclared_names, [&](std::string_view each) { return ascii_iequals(each, name); });
}

// The entry must not be null. Standard types come from the table and custom ones from the property
// structure.
int data_type_of(const KvVbxProperty* entry)
{
    return is_standard(entry) ? VBX_STDPROPERTYVBTYPE(standard_id(entry)) : vbx::data_type(*entry);
}

// The value as the control's data holds it: a narrow one widened without sign.
intptr_t widened(int data_type, intptr_t raw)
{
    // Handles stay unsigned, 32-bit numbers keep their sign, and the other types keep their low 16
    // bits. A Boolean stored as -1 becomes 65535, which still tests as true.
    switch (data_type) {
    case KV_VBX_DT_HSZ:
        return static_cast<std::uint32_t>(raw);
    case KV_VBX_DT_LONG:
    case KV_VBX_DT_COLOR:
    case KV_VBX_DT_REAL:
        return static_cast<std::int32_t>(raw);
    default:
        return static_cast<std::uint16_t>(raw);
    }
}

std::string_view true_false(bool truth)
{
    return truth ? "TRUE" : "FALSE";
}

// Text of a standard property, taken from the control's design-time values. The caller has already
// cleared both strings, so an id without a case here returns ok with empty text.
std::int32_t design_text(VbxControl& control, int id, VbxPropertyInfo& info)
{
    if (!control.design_mode)
        return vbx::not_in_design_mode;
    VbxDesignValues values;
    VBX_GETDESIGNTIMEVALUES(&control, values);
    switch (id) {
    case KV_VBX_PROP_BACK_COLOR:
    case KV_VBX_PROP_TEXT_COLOR: {
        // Colours return early because their two texts differ: 255 has the value "255" and is
        // shown as "&H000000FF&". VBX_PACKCOLOR reads both forms back to the same number.
        const std::uint32_t color = id == KV_VBX_PROP_BACK_COLOR ? values.back_color : values.text_color;
        info.value = fmt::format("{}", color);
        info.shown = fmt::format("&H{:08X}&", color);
        return vbx::ok;
    }
    case KV_VBX_PROP_FACE_NAME:
        info.value = values.font.lfFaceName;
        break;
    case KV_VBX_PROP_BOLD:
        info.value = true_false(values.font.lfWeight >= bold_weight);
        break;
    case KV_VBX_PROP_ITALIC:
        info.value = true_false(values.font.lfItalic);
        break;
    case KV_VBX_PROP_STRIKEOUT:
        info.value = true_false(values.font.lfStrikeOut);
        break;
    case KV_VBX_PROP_UNDERLINE:
        info.value = true_false(values.font.lfUnderline);
        break;
    case KV_VBX_PROP_TEXT_SIZE:
        // A LOGFONT height is negative when it gives the character height instead of the cell
        // height, so the sign is dropped: -13 is reported as "13".
        info.value = fmt::format("{}", std::abs(values.font.lfHeight));
        break;
    default:
        break;
    }
    info.shown = info.value;
    return vbx::ok;
}

// Text of a custom property. Both strings arrive empty from VBX_PROPERTYVALUEASSTRING, and the
// paths that return ok early rely on that.
std::int32_t custom_text(VbxControl& control, int index, const KvVbxProperty& property, VbxPropertyInfo& info)
{
    // An array property has no single value to turn into text, so it is turned away before the
    // control is asked for anything.
    if (property.flags & KV_VBX_PF_ARRAY)
        return vbx::not_in_design_mode;
    // A property that is hidden, or whose data is not saved, is no error: it returns ok with both
    // texts empty.
    if ((property.flags & KV_VBX_PF_NO_SHOW) || !(property.flags & KV_VBX_PF_SAVE_DATA))
        return vbx::ok;
    // The control answers with a new string handle, which is the host's to destroy. A control that
    // leaves the question to the default procedure gets the text made here, as for any property.
    if ((property.flags & KV_VBX_PF_GET_TEXT_MSG) && control.text_asked != index) {
        KvVbxHsz shown = 0;
        // Marks this index as being asked while the message is out. If the control's handling
        // leads back here for the same index, the test above fails and the text is made below,
        // which ends the recursion. The earlier mark is kept and restored, so a question about
        // another property can be nested inside this one.
        const int outer = std::exchange(control.text_asked, index);
        VBX_CALLVBXPROC(&control, {}, KV_VBXM_GETPROPERTYTEXT, static_cast<WPARAM>(index), to_lparam(&shown));
        control.text_asked = outer;
        const char* text = VBEMDEREFHSZ(shown);
        // The text is copied before its handle is destroyed on the next line. This path fills
        // shown alone; value stays empty.
        info.shown = text ? std::string(std::string_view(text).substr(0, longest_text)) : std::string();
        VBEMDESTROYHSZ(shown);
        return vbx::ok;
    }
    const int data_type = vbx::data_type(property);
    intptr_t raw = 0;
    VBX_GETCUSTOMPROPERTY(&control, index, &raw, true);
    // The raw value is normalised by type first, since the cases below compare, cast and print the
    // full width of it.
    const intptr_t value = widened(data_type, raw);
    switch (VBX_VBDATATYPETOKVDATATYPE(data_type)) {
    case VbxScriptType::String:
        if (data_type == KV_VBX_DT_PICTURE) {
            std::string name = "(None)";
            // Zero means no picture and keeps this text; otherwise VBX_GETPICTURENAME is handed
            // the string to fill.
            if (value != 0)
                VBX_GETPICTURENAME(static_cast<KvVbxPic>(value), name);
            info.value = name;
        } else {
            const char* text = VBEMDEREFHSZ(static_cast<KvVbxHsz>(value));
            if (!text)
                return vbx::ok;
            // A longer string leaves value and shown empty rather than holding a cut copy.
            if (std::strlen(text) <= longest_text)
                info.value = text;
        }
        break;
    case VbxScriptType::Boolean:
        info.value = true_false(value != 0);
        break;
    case VbxScriptType::Enum:
        // An enumeration is read from its low byte with sign, so 3 gives "3" and 255 gives "-1".
        // The description lookup reads this number back out of value, so value has to be set
        // before the call.
        info.value = fmt::format("{}", static_cast<std::int8_t>(value));
        info.shown = info.value;
        return VBX_GETENUMVALUEDESCRIPTION(&control, index, &info);
    case VbxScriptType::Real: {
        float number = 0;
        const auto bits = static_cast<std::uint32_t>(value);
        // The 32 bits are the float itself, not a number to convert, so they are copied unchanged.
        std::memcpy(&number, &bits, sizeof number);
        // The precision exceeds the digits of any float, so the exact decimal value is printed
        // without trailing zeros: a stored 0.1 gives 0.100000001490116119384765625. Reading that
        // text back yields the same bits.
        info.value = fmt::format("{:.{}g}", static_cast<double>(number), real_digits);
        break;
    }
    default:
        info.value = fmt::format("{}", static_cast<std::int64_t>(value));
        // The value is a signed decimal and the shown form is hexadecimal. For the bits 80000005
        // they are "-2147483643" and "&H80000005", and both are read back to those bits.
        if (data_type == KV_VBX_DT_COLOR) {
            info.shown = fmt::format("&H{:08X}", static_cast<std::uint32_t>(value));
            return vbx::ok;
        }
        break;
    }
    info.shown = info.value;
    return vbx::ok;
}

// A whole number as the C library's atol reads it: leading blanks, a sign, digits; 32 bits kept.
std::int32_t read_long(std::string_view text)
{
    // Empty or all-blank text gives 0, as does text without a digit after the optional sign.
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos)
        return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
    // Negating while still unsigned lets "-2147483648" through as well. Reading stops at the first
    // character that is no digit, so "12ab" gives 12.
    std::uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Returns the bit pattern of a float, the form in which a Real property travels as an integer:
// "1.5" gives 3FC00000 in hexadecimal.
std::uint32_t read_real_bits(std::string_view text)
{
    // For blank text the search finds nothing, and the minimum turns that into the end of the
    // text, so the pointers below stay in range.
    const std::size_t at = std::min(text.find_first_not_of(" \t"), text.size());
    float number = 0;
    // On failure from_chars leaves number alone, so text that is no number, or is out of range,
    // reads as 0.
    std::from_chars(text.data() + at, text.data() + text.size(), number);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

// A colour is read in the "&H...&" form it is shown in, or as a decimal number.
VbxTextValue read_value(VbxControl& control, const KvVbxProperty& property, const std::string& text)
{
    // The type picks the reader. Numbers, Booleans and colours cannot fail here; strings and
    // pictures go to vbx_text_value, whose answer may carry an error, an unchanged mark or a
    // loaded picture that the caller must free.
    const int data_type = vbx::data_type(property);
    VbxTextValue read;
    switch (VBX_VBDATATYPETOKVDATATYPE(data_type)) {
    case VbxScriptType::Real:
        read.value = read_real_bits(text);
        break;
    case VbxScriptType::Boolean:
        // True is -1. Any other text counts as false, "1" included.
        read.value = ascii_iequals(text, "TRUE") ? -1 : 0;
        break;
    case VbxScriptType::String:
        return vbx_text_value(control, data_type, text);
    default:
        read.value = data_type == KV_VBX_DT_COLOR ? VBX_PACKCOLOR(text) : read_long(text);
        break;
    }
    return read;
}

// The shared gate for writing and validating text. After ok the index is within the list and the
// entry is custom, so callers may use entry_at without testing it. Style fails as a bad index
// because its index equals property_count.
std::int32_t check_custom(const VbxControl* control, int index, const VbxPropertyInfo* info)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    if (!control->model->procedure)
        return vbx::no_procedure;
    if (index < 0 || index >= control->property_count)
        return vbx::bad_property_index;
    if (!info)
        return vbx::null_info;
    // Standard properties are refused here, so the text setters do not touch them.
    return is_standard(entry_at(*control, index)) ? vbx::custom_needed : vbx::ok;
}

} // namespace

// Counts by walking the model's list to its null end, where the two functions below use the count
// kept in the control. A null list counts as 0. Errors come back in the same integer as the count.
std::int32_t VBX_CALCPROPERTYCOUNT(const VbxControl* control)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    int count = 0;
    for (const KvVbxProperty* const* entry = control->model->properties; entry && *entry; ++entry)
        ++count;
    return count;
}

// The listed properties without Style. With ten of them this gives 10 and VBX_GETPROPERTYCOUNT
// gives 11, index 10 being Style.
std::int32_t VBX_GETINTERNALPROPERTYCOUNT(const VbxControl* control)
{
    const std::int32_t result = vbx::check(control, vbx::Needs::Model);
    return result == vbx::ok ? control->property_count : result;
}

std::int32_t VBX_GETPROPERTYCOUNT(const VbxControl* control)
{
    const std::int32_t result = vbx::check(control, vbx::Needs::Model);
    return result == vbx::ok ? control->property_count + 1 : result;
}

// Turns a listed name into one the script can use. "Back Color" becomes "BackColor"; "Border
// Style" becomes "BorderStyle", which clashes, and so ends as "VBBorderStyle". A name that begins
// with a blank has no script name and gives an empty string.
std::string VBX_PACKNAMESTRING(std::string_view name)
{
    if (name.starts_with(' '))
        return {};
    std::string packed;
    std::ranges::copy_if(name, std::back_inserter(packed), [](char c) { return c != ' '; });
    // Both tests work on the packed name, since removing blanks can itself produce a keyword or a
    // clash.
    const bool clashes = is_word_reserved(ascii_lower(packed))
        || std::ranges::any_of(clashing_names, [&](std::string_view each) { return ascii_iequals(each, packed); });
    return clashes ? "VB" + packed : packed;
}

// On an error name is left as it was. Success can still give an empty name, for instance for a
// standard id whose table row has none.
std::int32_t VBX_GETPROPERTYNAME(const VbxControl* control, int index, std::string& name)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    if (index == control->property_count) {
        name = style_name;
        return vbx::ok;
    }
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    name = VBX_PACKNAMESTRING(raw_name(entry));
    return vbx::ok;
}

// Gives the display name with its blanks, not the packed script name.
std::string VBX_GETSTDPROPERTYNAME(bool empty, int standard_id)
{
    if (empty || standard_id < 0 || standard_id > KV_VBX_PROP_LAST)
        return {};
    return std::string(standard_properties[standard_id].name);
}

// Finds a property by its script name, ignoring case, so "backcolor" matches and "Back Color" does
// not. When two properties pack to the same name, the first in the list wins.
std::int32_t VBX_GETPROPERTYINDEX(const VbxControl* control, std::string_view name)
{
    if (name.empty())
        return vbx::bad_name;
    if (!VBX_GETCURRENTANCHOR())
        return vbx::no_anchor;
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    // Style can be answered before the list is searched: a model's own property of that name is in
    // the clashing list and packs to "VBStyle".
    if (ascii_iequals(name, style_name))
        return control->property_count;
    name = name.substr(0, longest_script_name);
    for (int index = 0; index < control->property_count; ++index) {
        std::string each;
        VBX_GETPROPERTYNAME(control, index, each);
        if (!each.empty() && ascii_iequals(std::string_view(each).substr(0, longest_script_name), name))
            return index;
    }
    return vbx::no_such_name;
}

// Finds a property by its listed name, blanks included: "Back Color" matches and "BackColor" does
// not. Standard properties are found as well, by display name, but the pseudo-property Style is
// not.
std::int32_t VBX_GETCUSTPROPERTYINDEX(const VbxControl* control, std::string_view name)
{
    if (name.empty())
        return vbx::bad_name;
    if (!VBX_GETCURRENTANCHOR())
        return vbx::no_anchor;
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    for (int index = 0; index < control->property_count; ++index) {
        if (ascii_iequals(raw_name(entry_at(*control, index)), name))
            return index;
    }
    return vbx::no_such_name;
}

// Translates a standard id into its place in this model's list; VBX_GETSTDPROPID goes the other
// way.
std::int32_t VBX_GETSTDPROPERTYINDEX(const VbxControl* control, int standard_id)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    if (standard_id < 0 || standard_id > KV_VBX_PROP_LAST)
        return vbx::bad_standard_property;
    for (int index = 0; index < control->property_count; ++index) {
        const KvVbxProperty* entry = entry_at(*control, index);
        // The parameter hides the function of the same name, hence the namespace.
        if (is_standard(entry) && vbx::standard_id(entry) == standard_id)
            return index;
    }
    return vbx::no_standard_property;
}

// Answers -1 for a custom property, for Style, for an index out of range and for a missing control
// or model.
int VBX_GETSTDPROPID(const VbxControl* control, int index)
{
    const KvVbxProperty* entry = control && control->model ? entry_at(*control, index) : nullptr;
    return entry && is_standard(entry) ? standard_id(entry) : -1;
}

// Null for standard properties and Style as well as for a bad index, so a non-null answer can be
// read as a property structure.
const KvVbxProperty* VBX_GETPROPINFOPTR(const VbxControl* control, int index)
{
    const KvVbxProperty* entry = control && control->model ? entry_at(*control, index) : nullptr;
    return entry && !is_standard(entry) ? entry : nullptr;
}

std::int32_t VBX_GETPROPERTYFLAGS(const VbxControl* control, int index, std::uint32_t& flags)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    // Has to come before the flags are read, because a standard entry has no structure behind it.
    if (is_standard(entry))
        return vbx::custom_needed;
    flags = entry->flags;
    return vbx::ok;
}

int VBX_STDPROPERTYVBTYPE(int standard_id)
{
    return standard_id >= 0 && standard_id <= KV_VBX_PROP_LAST ? standard_properties[standard_id].data_type : 0;
}

// The range test protects the array access. Type 0, used by the nameless table rows and returned
// for unknown ids, lies outside it and gives None.
VbxScriptType VBX_VBDATATYPETOKVDATATYPE(int data_type)
{
    return data_type >= KV_VBX_DT_HSZ && data_type <= KV_VBX_DT_PICTURE ? script_types[data_type - 1]
                                                                        : VbxScriptType::None;
}

// Covers Style too, which is tested first because entry_at has no entry for it. On an error
// data_type keeps its old value.
std::int32_t VBX_GETVBPROPERTYTYPE(const VbxControl* control, int index, int& data_type)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    if (index == control->property_count) {
        data_type = style_data_type;
        return vbx::ok;
    }
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    data_type = data_type_of(entry);
    return vbx::ok;
}

std::int32_t VBX_GETPROPERTYTYPE(const VbxControl* control, int index, VbxScriptType& type)
{
    int data_type = 0;
    const std::int32_t result = VBX_GETVBPROPERTYTYPE(control, index, data_type);
    if (result == vbx::ok)
        type = VBX_VBDATATYPETOKVDATATYPE(data_type);
    return result;
}

// The array answer is optional and is written only on success. It is false for standard properties
// and Style, which have no structure to carry the flag.
std::int32_t VBX_GETPROPERTYTYPEEX(const VbxControl* control, int index, VbxScriptType& type, bool* is_array)
{
    const std::int32_t result = VBX_GETPROPERTYTYPE(control, index, type);
    if (result == vbx::ok && is_array) {
        const KvVbxProperty* property = VBX_GETPROPINFOPTR(control, index);
        *is_array = property && (property->flags & KV_VBX_PF_ARRAY);
    }
    return result;
}

VbxScriptType VBX_STDPROPERTYKVTYPE(int standard_id)
{
    return VBX_VBDATATYPETOKVDATATYPE(VBX_STDPROPERTYVBTYPE(standard_id));
}

// Fills the description first and the value last, and returns the result of the value. A result
// other than ok can therefore come with a usable name and type, as for an array property or for a
// standard one outside design mode.
std::int32_t VBX_GETPROPERTYINFO(VbxControl* control, int index, VbxPropertyInfo* info)
{
    if (!control)
        return vbx::null_control;
    if (!info)
        return vbx::null_info;
    if (!control->model)
        return vbx::no_model;
    *info = {.index = index};
    if (index == control->property_count) {
        *info = {.index = index, .script_type = VbxScriptType::Long, .data_type = style_data_type, .hidden = true};
        info->name = style_name;
        return VBX_PROPERTYVALUEASSTRING(control, index, info);
    }
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    info->name = VBX_PACKNAMESTRING(raw_name(entry));
    info->data_type = data_type_of(entry);
    info->script_type = VBX_VBDATATYPETOKVDATATYPE(info->data_type);
    if (!is_standard(entry)) {
        info->is_array = (entry->flags & KV_VBX_PF_ARRAY) != 0;
        info->hidden = (entry->flags & KV_VBX_PF_NO_SHOW) != 0;
    }
    // Done after the type and flags are in place, so such an entry loses its name and nothing
    // else.
    if (is_undeclared(info->name))
        info->name.clear();
    return VBX_PROPERTYVALUEASSTRING(control, index, info);
}

// Makes the value and shown texts and leaves the other fields of info alone. Standard properties
// go to design_text and custom ones to custom_text.
std::int32_t VBX_PROPERTYVALUEASSTRING(VbxControl* control, int index, VbxPropertyInfo* info)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    if (!control->model->procedure)
        return vbx::no_procedure;
    if (!info)
        return vbx::null_info;
    // Cleared before the index is examined, so a bad index cannot leave an earlier property's text
    // behind.
    info->value.clear();
    info->shown.clear();
    if (index == control->property_count) {
        // The style is printed as a signed number: 50000000 in hexadecimal gives "1342177280", and
        // a style with its top bit set comes out negative.
        info->value = fmt::format("{}", static_cast<std::int32_t>(control->model->window_style));
        info->shown = info->value;
        return vbx::ok;
    }
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    return is_standard(entry) ? design_text(*control, standard_id(entry), *info)
                              : custom_text(*control, index, *entry, *info);
}

// Stores info->value and ignores info->shown. VBX_VALIDATEEXVALUE, which copies shown into value,
// is the step that turns edited text into what is read here.
std::int32_t VBX_SETPROPERTYVALUEASSTRING(VbxControl* control, int index, VbxPropertyInfo* info)
{
    if (const std::int32_t result = check_custom(control, index, info); result != vbx::ok)
        return result;
    const KvVbxProperty& property = *entry_at(*control, index);
    // Arrays are passed over: nothing is stored and the result is still ok.
    if (property.flags & KV_VBX_PF_ARRAY)
        return vbx::ok;
    const VbxTextValue read = read_value(*control, property, info->value);
    // An unchanged value returns ok without reaching the control.
    if (read.result != vbx::ok || read.unchanged)
        return read.result;
    const std::int32_t stored = VBX_SETCUSTOMPROPERTY(control, index, read.value, true);
    // A picture loaded for this call is freed once the store has finished, whether or not it
    // succeeded.
    if (read.loaded)
        VBEMFREEPIC(read.loaded);
    // Negative results are passed on as errors; zero and positive ones become ok.
    return stored < 0 ? stored : vbx::ok;
}

// Checks the text the user sees without storing it in the control. It does change info: value is
// overwritten from shown, even when the check then fails.
std::int32_t VBX_VALIDATEEXVALUE(VbxControl* control, int index, VbxPropertyInfo* info)
{
    if (const std::int32_t result = check_custom(control, index, info); result != vbx::ok)
        return result;
    const KvVbxProperty& property = *entry_at(*control, index);
    info->value = info->shown;
    if (VBX_VBDATATYPETOKVDATATYPE(vbx::data_type(property)) != VbxScriptType::String) {
        // Keeps what stands before the first blank, so "2 - Dashed" is read as "2". Text that
        // starts with a blank is left with nothing and is refused. Strings and picture names skip
        // this step and keep their blanks.
        info->value = info->value.substr(0, info->value.find(' '));
        if (info->value.empty())
            return vbx::empty_value;
    }
    const VbxTextValue read = read_value(*control, property, info->value);
    if (read.result != vbx::ok)
        return read.result;
    std::int32_t result = vbx::ok;
    // The control is consulted only if the property asks for it and the text means a new value.
    if (!read.unchanged && (property.flags & KV_VBX_PF_SET_CHECK)) {
        const intptr_t answer =
            VBX_CALLVBXPROC(control, {}, KV_VBXM_CHECKPROPERTY, static_cast<WPARAM>(index), read.value);
        // Zero accepts the value. A negative answer is returned as the error code, and a positive
        // one becomes value_refused.
        if (answer != 0)
            result = answer < 0 ? static_cast<std::int32_t>(answer) : vbx::value_refused;
    }
    // The picture has to outlive the message above, which may refer to it. A refusal is therefore
    // held in result instead of being returned at once, which would skip this release.
    if (read.loaded)
        VBEMFREEPIC(read.loaded);
    return result;
}

// Every hexadecimal digit after "&H" counts, and anything else (the closing "&") is passed over.
std::int32_t VBX_PACKCOLOR(std::string_view text)
{
    // Without the prefix the text is a decimal number, so "255" and "&HFF&" give the same colour.
    if (!text.starts_with("&H"))
        return read_long(text);
    std::uint32_t value = 0;
    for (const char c : text.substr(2)) {
        int digit = 0;
        // Characters are tried one at a time, and one that is no digit fails and is skipped:
        // "&H00FF8000&" gives 16744448. Beyond eight digits the earliest are shifted out.
        if (std::from_chars(&c, &c + 1, digit, 16).ec == std::errc())
            value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

// The list is a run of zero-terminated strings closed by an empty one. None, zero, Single, zero,
// zero gives two strings, and the place of each is its enumeration value. A null list gives no
// strings.
std::vector<std::string> vbx_enum_strings(const KvVbxProperty& property)
{
    std::vector<std::string> strings;
    for (const char* each = property.enum_list; each && *each; each += std::strlen(each) + 1)
        strings.emplace_back(each);
    return strings;
}

// Puts the name of the value into shown, so info->value must already hold the number as text. With
// the choices None and Single, "1" shows Single.
std::int32_t VBX_GETENUMVALUEDESCRIPTION(const VbxControl* control, int index, VbxPropertyInfo* info)
{
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    const KvVbxProperty* entry = entry_at(*control, index);
    if (!entry)
        return vbx::bad_property_index;
    if (!info)
        return vbx::null_info;
    // The number itself is the fallback, kept for other types and for a value outside the list,
    // such as "7" among two choices.
    info->shown = info->value;
    if (is_standard(entry) || vbx::data_type(*entry) != KV_VBX_DT_ENUM)
        return vbx::ok;
    const std::vector<std::string> strings = vbx_enum_strings(*entry);
    // The sign is tested before the cast, so a negative value never becomes an index.
    if (const std::int32_t n = read_long(info->value); n >= 0 && static_cast<std::size_t>(n) < strings.size())
        info->shown = strings[static_cast<std::size_t>(n)];
    return vbx::ok;
}

// Fills the box with the choices of a Boolean or enumeration property; for other types it is left
// empty.
std::int32_t VBX_LOADENUMSINTOLISTBOX(const VbxControl* control, int index, HWND combo_box)
{
    if (!control)
        return vbx::null_control;
    // A bad index is reported ahead of what the general check finds. A missing model is let
    // through here so that the check can report it.
    if (control->model && !entry_at(*control, index))
        return vbx::bad_property_index;
    if (const std::int32_t result = vbx::check(control, vbx::Needs::Model); result != vbx::ok)
        return result;
    // Emptied before the type is looked at, so choices of the property shown earlier do not remain
    // when this one has none.
    SendMessage(combo_box, CB_RESETCONTENT);
    const KvVbxProperty* entry = entry_at(*control, index);
    if (is_standard(entry))
        return vbx::ok;
    std::vector<std::string> choices;
    // TRUE is added first, so in an unsorted box position 0 means true. Enumerations are added in
    // value order, and there the position equals the value.
    if (vbx::data_type(*entry) == KV_VBX_DT_BOOL)
        choices = {"TRUE", "FALSE"};
    else if (vbx::data_type(*entry) == KV_VBX_DT_ENUM)
        choices = vbx_enum_strings(*entry);
    for (const std::string& choice : choices)
        SendMessage(combo_box, CB_ADDSTRING, 0, to_lparam(choice.c_str()));
    return vbx::ok;
}

} // namespace kv
