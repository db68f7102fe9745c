// The Display Formats dialog: the formats of the database's catalog for one type of value, a format typed
// or picked, and a test of it on a value. Painters and the graph dialogs use it.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
struct DbiSession;

// The catalog's types of formats.
enum class DavFormatType : std::int16_t { string = 80, number = 81, date = 82, time = 83, datetime = 84 };

// An expression's or column's result type as a format type; nothing for one that has no formats. A
// timestamp is shown as a string.
std::optional<DavFormatType> dav_format_type_of(int result_type);
// Whether a format chosen for one result type applies to another: number and decimal stand for each other.
bool dav_format_types_match(int chosen_for, int applied_to);

// The format chosen, or nothing after Cancel or without a connection. With no type the user chooses it,
// and the result is typed: "n,", "d,", "t,", "dt," or "s," before the format. Signs on to the shared
// connection when it is not open, and off again afterwards.
std::optional<std::string> SHFORMATDLG(HWND owner, SysPainterContext* environment, std::string_view caption,
    std::string_view current, std::optional<DavFormatType> type);
// Adds the format text of every catalog entry of the type to the combo box, in the catalog's order.
void SHFORMATLOAD(HWND owner, SysPainterContext* environment, std::string_view caption, HWND combo, DavFormatType type);

// The dialog itself, on a connection that is open.
std::optional<std::string> dav_format_dialog(HWND owner, const SysPainterContext* environment, DbiSession& session,
    std::string_view caption, std::string_view current, std::optional<DavFormatType> type);

// Offers the two to the graph dialogs.
void dav_register_format_dialogs();

} // namespace kv
