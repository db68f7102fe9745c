// The host of VBX controls (korvane/vbx.h), as the runtime and the painters call it.
//
// Every routine works on the task's anchor, which VBX_INIT makes and VBX_TERM ends, and
// answers vbx::no_anchor (or null) without one. Results are 0 or a negative vbx:: code.
#pragma once

#include "vbx/records.h"

#include <functional>
#include <string_view>

namespace kv {

// Tasks and their anchors.
std::int32_t VBX_INIT(HINSTANCE host_instance);
std::int32_t VBX_TERM();
// Runs the callback with the task's VBX support held around it, so that libraries loaded meanwhile
// get the host value.
using VbxRunProc = int (*)(RtContext& run);
std::int32_t VBX_SWAPANDRUN(HINSTANCE host_instance, VbxRunProc callback, RtContext& run, int host_value);
VbxAnchor* VBX_GETCURRENTANCHOR();

// Libraries and models.
std::int32_t VBX_LOADLIBRARY(VbxLibrary*& out, HINSTANCE instance, std::string_view file_name);
std::int32_t VBX_FREELIBRARY(VbxLibrary* library);
std::int32_t VBX_ENUMLIBCLASSES(const VbxLibrary* library, const std::function<void(std::string_view)>& callback);
VbxLibrary* VBX_FINDLIBRARY(std::string_view file_name);
std::string VBX_STRIPFILEPATH(std::string_view path);
// A null or empty name gives the model registered last.
const KvVbxModel* VBX_GETCLASSMODELENTRY(const VbxLibrary* library, std::string_view class_name);
const KvVbxModel* VBX_GETMODELSTRUCT(const VbxControl* control);

// Controls.
std::int32_t VBX_CREATECONTROL(VbxControl*& out, const VbxCreateParms& parameters);
std::int32_t VBX_SETCONTROLHWND(VbxControl* control, HWND window);
std::int32_t VBX_ENABLECONTROL(VbxControl* control);
std::int32_t VBX_DESTROYCONTROL(VbxControl* control);
LRESULT VBX_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
intptr_t VBX_CALLVBXPROC(VbxControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
HWND VBX_GETCONTROLHWND(const VbxControl* control);
std::int32_t VBX_GETHWNDCONTROL(HWND window, VbxControl*& out);
const char* VBX_GETCONTROLCLASSNAME(const VbxControl* control);
std::int32_t VBX_GETCONTROLWINDOWSTYLE(const VbxControl* control, std::uint32_t& style);
std::int32_t VBX_GETMODELFLAGS(const VbxControl* control, std::uint32_t& flags);
int VBX_ISDESIGNMODE(VbxControl* control);
std::int32_t VBX_SETCONTROLDESIGNMODE(VbxControl* control, bool design);
std::int32_t VBX_INITDESIGNTIMEVALUES(VbxControl* control);
std::int32_t VBX_GETDESIGNTIMEVALUES(VbxControl* control, VbxDesignValues& out);
std::int32_t VBX_SETDESIGNTIMEVALUES(VbxControl* control, const VbxDesignValues& values);
intptr_t VBX_SETCONTROLREFRESHFLAG(VbxControl* control, int flag);
intptr_t VBX_SETCONTROLHWNDREFRESHFLAG(HWND window, int flag);
// State 0 entering, 1 leaving, 2 within, 3 dropping.
intptr_t VBX_DRAGDROPNOTIFY(VbxControl* control, std::int32_t first, std::int32_t second, int state);
// A message about the control that its parent received.
intptr_t VBX_REFLECT(VbxControl* control, unsigned message, WPARAM wParam, LPARAM lParam);
bool VBX_STDPROPVALIDFORDIALOG(bool flag, int standard_id);
std::int32_t VBX_SENDINITMESSAGE(VbxControl* control);
std::int32_t VBX_SENDCREATEDMESSAGE(VbxControl* control);

// Properties. The property at index property_count is the pseudo-property Style.
enum class VbxScriptType : int { None = -1, String = 0, Int, Long, Boolean, Color, Enum, Real };

struct VbxPropertyInfo {
    int index = 0;
    VbxScriptType script_type = VbxScriptType::None;
    int data_type = 0;
    bool is_array = false;
    bool hidden = false;
    std::string name;  // the script's; empty when the object has no variable for it
    std::string value; // as text
    std::string shown; // as displayed: an enumeration's text, a colour in hexadecimal
};

std::int32_t VBX_GETPROPERTYCOUNT(const VbxControl* control);
std::int32_t VBX_GETINTERNALPROPERTYCOUNT(const VbxControl* control);
std::int32_t VBX_CALCPROPERTYCOUNT(const VbxControl* control);
std::int32_t VBX_GETPROPERTYINDEX(const VbxControl* control, std::string_view name);
std::int32_t VBX_GETCUSTPROPERTYINDEX(const VbxControl* control, std::string_view name);
std::int32_t VBX_GETSTDPROPERTYINDEX(const VbxControl* control, int standard_id);
int VBX_GETSTDPROPID(const VbxControl* control, int index);
const KvVbxProperty* VBX_GETPROPINFOPTR(const VbxControl* control, int index);
std::int32_t VBX_GETPROPERTYFLAGS(const VbxControl* control, int index, std::uint32_t& flags);
std::int32_t VBX_GETPROPERTYNAME(const VbxControl* control, int index, std::string& name);
std::string VBX_GETSTDPROPERTYNAME(bool empty, int standard_id);
std::int32_t VBX_GETPROPERTYTYPE(const VbxControl* control, int index, VbxScriptType& type);
// With whether the property is an array, where is_array is given.
std::int32_t VBX_GETPROPERTYTYPEEX(const VbxControl* control, int index, VbxScriptType& type, bool* is_array);
std::int32_t VBX_GETVBPROPERTYTYPE(const VbxControl* control, int index, int& data_type);
// 0 and VbxScriptType::None for an id that has no type.
int VBX_STDPROPERTYVBTYPE(int standard_id);
VbxScriptType VBX_STDPROPERTYKVTYPE(int standard_id);
VbxScriptType VBX_VBDATATYPETOKVDATATYPE(int data_type);
std::string VBX_PACKNAMESTRING(std::string_view name);
std::int32_t VBX_GETPROPERTYINFO(VbxControl* control, int index, VbxPropertyInfo* info);
std::int32_t VBX_PROPERTYVALUEASSTRING(VbxControl* control, int index, VbxPropertyInfo* info);
std::int32_t VBX_SETPROPERTYVALUEASSTRING(VbxControl* control, int index, VbxPropertyInfo* info);
std::int32_t VBX_VALIDATEEXVALUE(VbxControl* control, int index, VbxPropertyInfo* info);
std::int32_t VBX_PACKCOLOR(std::string_view text);
std::int32_t VBX_GETENUMVALUEDESCRIPTION(const VbxControl* control, int index, VbxPropertyInfo* info);
std::int32_t VBX_LOADENUMSINTOLISTBOX(const VbxControl* control, int index, HWND combo_box);
std::vector<std::string> vbx_enum_strings(const KvVbxProperty& property);

// Events, their parameters, methods and the task's error.
std::int32_t VBX_GETEVENTCOUNT(const VbxControl* control);
std::int32_t VBX_GETEVENTNAME(const VbxControl* control, int index, std::string& name);
std::string VBX_GETSTDEVENTNAME(bool empty, int standard_id);
std::int32_t VBX_GETSTDEVENTINDEX(const VbxControl* control, int standard_id);
std::int32_t VBX_GETCUSTEVENTINDEX(const VbxControl* control, std::string_view name);
int VBEMFIREEVENT(VbxControl* control, unsigned event, void** parameters);
std::int32_t VBX_GETEVENTPARM(const VbxControl* control, std::int32_t number, void**& slot, int& type);
std::int32_t VBX_GETEVENTPARMDOUBLE(const VbxControl* control, std::int32_t number, double& out);
std::int32_t VBX_GETEVENTPARMSTRINGLENGTH(const VbxControl* control, std::int32_t number, std::int32_t& length);
std::int32_t VBX_GETEVENTPARMSTRING(const VbxControl* control, std::int32_t number, std::string& out);
std::int32_t VBX_METHODADDITEM(VbxControl* control, std::string_view item);
std::int32_t VBX_METHODINSERTITEM(VbxControl* control, std::string_view item, std::int32_t index);
std::int32_t VBX_METHODDELETEITEM(VbxControl* control, std::int32_t index);
std::int32_t VBX_METHODREFRESH(VbxControl* control);
std::int32_t VBX_METHODMOVE(
    VbxControl* control, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
std::int32_t VBX_METHODDRAG(VbxControl* control, std::int32_t action);
int VBEMSETERRORMESSAGE(int error, const char* text);
std::int32_t VBX_SETTASKERROR(VbxAnchor* anchor, int error, const char* text);
std::int32_t VBX_FIRETASKERROR(const VbxControl* control, int error);

// The interface that controls call.
const KvVbxHost& vbx_host_table();
intptr_t VBEMDEFCONTROLPROC(VbxControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
int VBEMRECREATECONTROLHWND(VbxControl* control);
// What the runtime gives controls: the window and painting services of korvane/user_object.h, and
// the re-creation of a control's window after its style changed. It registers them before it loads
// a library.
struct VbxRuntimeServices {
    const KvUserObjectHost* windows = nullptr;
    bool (*recreate)(RtContext& run, HWND window) = nullptr;
};
void vbx_register_runtime(const VbxRuntimeServices& services);
// The command that a control's own modal window sends the style dialog when it has closed.
inline constexpr WPARAM vbx_popup_closed_command = 1006;

// Strings, long strings and pictures.
KvVbxHsz VBEMCREATEHSZ(const char* text);
void VBEMDESTROYHSZ(KvVbxHsz hsz);
const char* VBEMDEREFHSZ(KvVbxHsz hsz);
KvVbxHlstr VBEMCREATEHLSTR(const void* bytes, unsigned length);
int VBEMSETHLSTR(KvVbxHlstr* hlstr, const void* bytes, unsigned length);
void VBEMDESTROYHLSTR(KvVbxHlstr hlstr);
char* VBEMDEREFHLSTR(KvVbxHlstr hlstr);
unsigned VBEMGETHLSTRLEN(KvVbxHlstr hlstr);
KvVbxPic VBEMALLOCPIC(const KvVbxPicture* picture);
void VBEMFREEPIC(KvVbxPic pic);
KvVbxPic VBEMREFPIC(KvVbxPic pic);
KvVbxPic VBEMGETPIC(KvVbxPic pic, KvVbxPicture* out);
VbxPicture* VBX_FINDHPIC(KvVbxPic pic);
std::int32_t VBX_GETPICTURENAME(KvVbxPic pic, std::string& name);
std::int32_t VBX_LOADPICTURE(const VbxControl* control, std::string_view name, KvVbxPic& out);
// At the picture's own size, from the place's top-left corner, clipped to the place. Metafiles, which
// no loader makes, draw nothing.
void vbx_draw_picture(HDC dc, KvVbxPic pic, const RECT& place);
// "(Bitmap)", "(Icon)" and "(Metafile)" stand for a picture without naming a file.
bool vbx_is_picture_kind_name(std::string_view text);

// A text value of a string or picture property as the control takes it: the text's address, or a
// picture loaded by name whose own reference the caller drops once the control holds it.
struct VbxTextValue {
    std::int32_t result = vbx::ok;
    intptr_t value = 0;
    KvVbxPic loaded = 0;
    bool unchanged = false; // the text names a kind of picture, or the picture did not load
};
VbxTextValue vbx_text_value(const VbxControl& control, int data_type, const std::string& text);

// Property values and the script's variables.
std::int32_t VBX_SETPROPERTY(VbxControl* control, int index, intptr_t value);
std::int32_t VBX_GETPROPERTY(VbxControl* control, int index, intptr_t& out);
std::int32_t VBX_DEFSETPROPERTY(VbxControl* control, int index, intptr_t value, bool by_message);
std::int32_t VBX_DEFGETPROPERTY(VbxControl* control, int index, intptr_t* out, bool by_message);
std::int32_t VBX_SETCUSTOMPROPERTY(VbxControl* control, int index, intptr_t value, bool by_message);
std::int32_t VBX_GETCUSTOMPROPERTY(VbxControl* control, int index, intptr_t* out, bool by_message);
std::int32_t VBX_GETDESIGNTIMESTDPROPERTY(VbxControl* control, int standard_id, intptr_t& out);
std::int32_t VBX_GETKVPROPERTYVALUE(VbxControl* control, int index, intptr_t& out);
std::int32_t VBX_SETKVPROPERTYVALUE(VbxControl* control, int index, intptr_t value);
std::int32_t VBX_SETKVARRAYENTRYVALUE(VbxControl* control, int index, std::int32_t element, intptr_t value);
std::int32_t VBX_FIELDUPDATE(VbxControl* control, int field, const OtValue* value);
std::int32_t VBX_FIELDITEMUPDATE(VbxControl* control, int field, const OtValue* array, std::int32_t element);
std::int32_t VBX_REFRESHKVVALUE(VbxControl* control, int index);
std::int32_t VBX_REFRESHKVVARIABLES(VbxControl* control);
// The other way: the script's variable of the property goes to the control.
std::int32_t VBX_PASSKVVALUE(VbxControl* control, int index);
std::int32_t VBX_SETINITIALVALUES(VbxControl* control, bool before_window);
// The strings and pictures that the host stored in a control's data block go with the control.
void vbx_release_stored_values(VbxControl& control);
std::int32_t VBX_GETPROPFIELDID(const VbxControl* control, int index);
std::int32_t VBX_GETFIELDIDPROP(const VbxControl* control, int field);

// The style dialog of the painters, and its items by their ids.
namespace vbx {
enum StyleItem : int {
    style_name = 1001,
    style_properties = 1002,
    style_value = 1003,
    style_set = 1004,
    style_help = 1005,
};
} // namespace vbx

struct VbxStyleParms {
    std::string name;
    VbxControl* control = nullptr;
    std::string caption;                                   // empty for "Control Style"
    std::intptr_t help_context = 0;                        // the painter context, pointer-wide; 0 disables Help
    std::function<bool(std::string_view name)> check_name; // false refuses it; may be empty
    bool name_editable = false;
    bool set_disabled = false;
};
// 0 after OK, 1 after Cancel, vbx::dialog_failed when it could not be set up.
std::int32_t VBX_STYLEDIALOG(HWND owner, VbxStyleParms& parameters);
std::int32_t VBX_SETPROPERTIESDIALOGHWND(HWND dialog);

// Diagnostics.
std::int32_t VBX_SETTRACEFILE(std::string_view name);
std::int32_t VBX_CLEARTRACEFILE();
std::int32_t VBX_LOGMESSAGE(std::string_view first, std::string_view second);
std::string VBX_DUMPMODEL(const KvVbxModel* model, std::size_t size);
std::string VBX_DUMPPROPERTIES(const KvVbxModel* model, std::size_t size);
std::string VBX_DUMPEVENTS(const KvVbxModel* model, std::size_t size);

} // namespace kv
