// The masked edit: a single-line edit that shows and takes a typed value through an edit mask, with
// optional spin buttons at its right edge. docs/reference/edit-masks.md describes the masks.
//
//     kve_lib_main();
//     KveEditInit init{.mask = "(###) ###-####"};
//     HWND phone = CreateWindow(kve_class_name, "", WS_CHILD, x, y, width, height, parent, id, {}, &init);
//
// Given a window that is no masked edit, every function changes nothing.
#pragma once

#include "decimal/decimal.h"
#include "platform/types.h"
#include "shared/date_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kv {

inline constexpr std::string_view kve_class_name = "KVEDIT030";

// Sent to the parent like an EN_ code: with auto-skip on, the caret has left the last position.
inline constexpr int KVEN_AUTOSKIP = 0x0903;

enum class KveType : std::int16_t { string = 1, number = 2, date = 3, time = 4, datetime = 5, decimal = 6 };

// A value to show. Anything that does not suit the edit's type is its empty value, as std::monostate
// is; numbers and decimals stand in for each other.
using KveValue = std::variant<std::monostate, std::string, double, ShrDateTime, Decimal>;
// A value read back: a record for the date and time types, and otherwise text without the mask's
// literals. A number keeps the user's decimal separator. A code table's data value is always text.
using KveData = std::variant<std::string, ShrDateTime>;

// The creation parameter of the class.
struct KveEditInit {
    std::string mask; // empty for the type's default
    KveType type = KveType::string;
    std::string spin_range; // "1~10", "1", "~10"
    int spin_increment = 0;
    std::string code_table; // "Red\tR/Green\tG"; read only together with `spin`
    bool auto_skip = false;
    bool spin = false;
    bool closed_list = false; // only the code table's entries can be chosen
    bool use_code_table = false;
};

struct KveCodeFlags {
    bool closed_list = false;
    bool use_code_table = false;
};

struct KveFormatResult {
    std::string text;
    int first_input = 0; // the index of the first character that can be typed over
};

// Registers the window classes, once however often it is called.
bool kve_lib_main();
// Makes a masked edit of an existing edit window.
bool KVE_INIT(HWND edit, const KveEditInit& init);

// False when the mask does not suit the type and the default took its place. Shows the empty value.
bool KVE_FMTSETMASK(HWND edit, std::string_view mask, KveType type);
// Tells whether the setting changed.
bool KVE_SETAUTOSKIP(HWND edit, bool on);

// A value whose text is longer than the mask leaves the text as it was.
void KVE_FMTSETDATA(HWND edit, const KveValue& value = {});
void KVE_FMTSETDATASTRING(HWND edit, std::string_view text);
std::optional<KveFormatResult> KVE_FMTFORMATDATA(HWND edit, const KveValue& value);
// The same without a window. To format many values, keep a KveMask (edit/mask.h).
std::string KVE_FMTFORMATDATA(std::string_view mask, KveType type, const KveValue& value);
// Nothing when the text is empty.
std::optional<KveData> KVE_FMTGETDATA(HWND edit);
std::optional<KveData> KVE_FMTUNFORMATDATA(HWND edit, std::string_view text);

void KVE_CREATESPIN(HWND edit);
// The range and the code table go with the buttons.
void KVE_DESTROYSPIN(HWND edit);
void KVE_SETSPIN(HWND edit, int increment, std::string_view range, std::string_view code_table, KveCodeFlags flags);
// Reads one side of a range as the edit's date or time type; nothing when it is no such value.
std::optional<ShrDateTime> KVE_SPINDATERANGE(HWND edit, std::string_view text);
// Whether `a` is greater than `b`. A zero, a missing date and a missing time are no bounds, and are
// neither greater nor less than anything.
bool KVE_SPINRANGECOMPARE(HWND edit, const KveValue& a, const KveValue& b);

// Black stands for none.
void KVE_SETSPINBKCOLOR(HWND edit, COLORREF color);
// With no rectangle, these two take that of the edit's own buttons.
int KVE_GETSPINWIDTH(HWND edit, const RECT* rect = nullptr);
void KVE_PAINTSPIN(HWND edit, HDC dc, const RECT* rect = nullptr);
// Paints raised buttons at the right of the rectangle, without an edit, and gives their width.
int KVE_PAINTSPINONCE(const RECT& rect, HDC dc);
// What KVE_GETSPINWIDTH answers for a rectangle of this height.
int kve_spin_width(int height);
// Keeps the text clear of the buttons.
void KVE_UTILSETFORMATRECT(HWND edit);
// The width that the mask and the buttons need; 0 without a mask.
int KVE_UTILEDITWIDTH(HWND edit, int height);

} // namespace kv
