// Display formats of the selected objects: the Format command, Currency and Percent, and a typed format
// that the environment sends.
#pragma once

#include "painters/gridform/model.h"
#include "painters/gridform/objects/edit_style_command.h"
#include "painters/shared/dialogs/format_dialog.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

// The result type of what an object shows: a column's type, a computed field's expression; nothing for
// other objects.
std::optional<int> dav_shown_type(const DavGridformModel& model, const DavDesignObject& object);

// Gives the format to each selected column or computed field of a matching type: number and decimal stand
// for each other. 1 when any took it.
int dav_apply_format(DavGridformModel& model, std::span<const int> selection, std::string_view format, int type);

// "n,#,##0" and the like: the type letters before the first comma, and the format after it.
std::optional<std::pair<int, std::string>> dav_typed_format(std::string_view text);

// The Display Formats dialog for a value of the type, on the painter's connection when it has one, else on
// the shared connection. The format chosen, or nothing after Cancel or without a connection.
std::optional<std::string> dav_choose_format(
    const DavDialogEnvironment& where, std::string_view current, DavFormatType type);

// The Format command: the dialog for the first selected object that shows a value, and its choice for the
// rest of the selection. 1 when a format was applied.
int dav_format_command(DavGridformModel& model, std::span<const int> selection, const DavDialogEnvironment& where);

inline constexpr std::string_view dav_currency_format = "[currency]";
inline constexpr std::string_view dav_percent_format = "0%";

} // namespace kv
