// Making an application current, its library search path, and choosing an icon or a pointer.
//
// The profile remembers the current application (section "application", keys AppName and AppLib),
// the default library (DefLib) and each application's search path, under the key "$LIBRARY(NAME)".
// A search path is library files, each followed by ';'.
#pragma once

#include "frame/application_profile.h"
#include "frame/current_application.h"
#include "platform/types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
class Library;

enum class PaInitMode : std::int16_t {
    ask_for_search_path = 0, // a missing search path is asked for; migration is not
    ask_to_migrate = 1,      // a missing search path fails; migration is asked for
};

enum class PaInitResult : std::int16_t { failed = 0, current = 1, to_be_migrated = 2 };

// Makes the application current in the context, with its search path and painter properties. `value`
// is not used.
PaInitResult PA_INIT(
    SysPainterContext& context, std::string_view name, std::string_view library, int value, PaInitMode mode);

// Opens the application in the application painter's sheet: its class and source, its painter
// properties, the profile's keys and its search path, and makes it current. Nothing on failure, after
// saying why; the painter is then sent its Open command again.
std::unique_ptr<PaApplication> pa_open_application(
    SysPainterContext& context, HWND sheet, std::string_view library, std::string_view name, HWND owner);
// Makes the painter's application the context's current one, and locks its group.
void pa_make_current(SysPainterContext& context, const PaApplication& application);
// Unlocks the group of an application that the painter lets go of.
void pa_free_application(SysPainterContext& context, std::unique_ptr<PaApplication> application);

// Whether a painter has an object open other than the current application, whose group the application
// painter holds.
bool pa_another_painter_has_an_object_open(SysPainterContext& context);

// Hands the search path to the object manager and keeps DefLib one of its libraries. Without a path,
// the stored one is used. Nothing changes while another painter has an object open.
void pa_set_library_list(SysPainterContext& context, std::string_view library, std::string_view name,
    std::optional<std::string_view> search_path);

// The dialog that edits a search path. Nothing when it was cancelled.
std::optional<std::string> pa_library_list_dialog(SysPainterContext& context, HWND owner,
    std::optional<std::string_view> current_path, std::string_view library, bool default_to_library);

// Whether every entry of the path opens as a library and the application's library is one of them;
// when not, says which is wrong. A good text is rewritten with each entry followed by ';'.
bool pa_check_library_list(SysPainterContext& context, HWND owner, std::string& text, std::string_view library);

enum class PaPictureMode : std::int16_t { pointer = 0, icon = 1, icon_without_stock = 2, drag_icon = 3 };

// A stock name ending in '!' or a file name. Nothing on Cancel, or on OK with an empty name unless
// `allow_empty`, when it is an empty text.
std::optional<std::string> PA_ICONCURSORDLG(SysPainterContext& context, HWND owner, PaPictureMode mode,
    std::optional<std::string_view> current_name, bool allow_empty);

// The painter properties of a new application, and those stored beside one. Nothing when there are
// none; `damaged` when the entry is there but cannot be read.
PaPainterProperties pa_default_properties();
std::optional<PaPainterProperties> pa_load_properties(Library& library, std::string_view name, bool& damaged);

} // namespace kv
