// The object dialogs with which every painter opens, saves, deletes and inherits its objects, and the
// tests it asks before it accepts a name or overwrites an entry.
//
// They are modal and keep what they need in the call, so a dialog opened from a button of another
// (Browse..., Inherit...) runs inside it. After any of them ends, the frame is repainted at once.
#pragma once

#include "frame/objects/object_records.h"
#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;

// Lets the user pick an object of a library on disk, ask for a new one, or pick an ancestor.
PlObjectSelection PL_OPENOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner);
// Asks for the name, library and comments to save under; `without_dialog` only checks the ones given.
// Types 0, 1, 2, 7, 9, 15, 16, 23, 25 and 26.
PlSaveSelection PL_SAVEOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner,
    std::optional<std::string_view> name, std::optional<std::string_view> library, bool without_dialog);
// Asks before the object is stored over what another program, or another part of this one, stored or
// deleted under its entry since the sheet of `holder` read it; `owner` has the box. True when the save
// may go on: also when that sheet holds another object or none. The Save dialog asks it for its owner.
bool pl_may_replace_held(SysPainterContext& context, PlObjectType type, HWND owner, HWND holder, std::string_view name,
    std::string_view library);
// The status line says that the object was saved. The painter tells it once the library has taken the
// object, never before: a save that is refused, fails to compile or fails to write says nothing.
void pl_notify_saved(SysPainterContext& context, PlObjectType type, const PlSaveSelection& saved);
// Browses the objects of a kind in any library; OK keeps it open, Close ends it.
void PL_DELETEOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner);
// An object of the same kind from the library search path, or a class from the hierarchy.
PlObjectSelection PL_INHERITOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner);
// The object a control refers to, from the library search path. `library` is not used.
PlObjectSelection PL_OPENOBJECTINOBJECTDLG(SysPainterContext& context, PlObjectType type, HWND owner,
    std::optional<std::string_view> name, std::optional<std::string_view> library, bool without_new);
// A function or structure of the object in memory whose class is given.
PlItemSelection PL_OPENOBJECTITEMDLG(SysPainterContext& context, PlObjectType item_code, HWND owner, ObClassId object);
PlItemSaveSelection PL_SAVEOBJECTITEMDLG(SysPainterContext& context, PlObjectType item_code, HWND owner,
    std::optional<std::string_view> proposed_name, ObClassId object);

// The Open dialog tells the frame of the object chosen before a painter loads it; a load that fails takes that
// word back from the status line before saying why.
void pl_withdraw_open_notice(const SysPainterContext* context);

// Tells why an object could not be opened. Does nothing without a context, a name or a library.
void PL_OPENOBJECTERROR(
    SysPainterContext* context, PlObjectType type, HWND owner, std::string_view name, std::string_view library);

// Whether the text may name an object, a function, a structure or a control. Trailing blanks are
// removed from it first.
bool PL_VALIDATEOBJECTNAME(SysPainterContext& context, std::string& name, bool at_sign_allowed);

// Whether a name may be given to an object of the kind that is to be stored in `library`; a name is
// one type of the application whatever kind of object holds it. Beyond PL_VALIDATEOBJECTNAME without
// "@", a system class's name is refused, and so is one that an object of another kind holds in
// `library` or, when that is in the search path, in any library of the path. Without a library only
// the name itself is judged (a structure of an object). Trailing blanks are removed from the name.
struct PlNameCheck {
    enum class Verdict { taken, invalid, held } verdict = Verdict::taken;
    std::string holder_kind; // the kind word of the object that holds the name
    std::string holder_library;

    explicit operator bool() const { return verdict == Verdict::taken; }
};
PlNameCheck pl_check_object_name(
    SysPainterContext& context, PlObjectType type, std::string& name, std::optional<std::string_view> library);
// The box's text for a refused name.
std::string pl_name_refusal_text(const PlNameCheck& check, std::string_view name);

enum class PlDeleteResult : int { deleted = 0, declined = 1, failed = -3 };

// Deletes an object's entries (source, compiled, and a form's reports), after the question when
// `confirm` and the check-out tests; with `report` a failure is shown. The frame hears of a deletion.
// Kinds 1, 2, 7, 15, 16, 23, 25 and 26.
PlDeleteResult pl_delete_object_entries(SysPainterContext& context, HWND owner, std::string_view library,
    std::string_view name, bool confirm, bool report, PlObjectType type);

// Whether the object's source entry may not be overwritten: checked out to another user, held here as
// the master copy, or registered and not checked out. `user` gets the user who checked it out.
bool PL_ISENTRYCHECKEDOUT(SysPainterContext& context, HWND owner, std::string_view library, std::string_view name,
    std::string& user, PlObjectType type);

// The dialogs' procedures, which painters may subclass with.
LRESULT PL_OPENOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_SAVEOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_DELETEOBJECTDLGTAMSKPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_INHERITDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_OPENOBJECTINOBJECTDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_OPENOBJECTITEMDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT PL_SAVEOBJECTITEMDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
// Keeps a read-only field from taking keys and clicks.
LRESULT PL_UTILEDITSUBCLASS(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
