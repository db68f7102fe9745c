// The checks that a display format or a match pattern passes before a painter stores it, the
// condensing of SQL and object syntax, and the database painter's table font.
#pragma once

#include "platform/types.h"
#include "shared/display_format.h"
#include "shared/match_pattern.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The type codes by which painters and the catalog name a format's kind of value.
enum class PdxFormatType : std::int16_t { string = 80, number = 81, date = 82, datetime = 83, time = 84 };

// Nothing after the compiler's error was shown in a message box.
std::optional<DisplayFormat> PDX_COMPILEFORMAT(std::string_view text, int type, HWND owner, std::string_view caption);
std::optional<MatchPattern> PDX_COMPILEPATTERN(std::string_view pattern, HWND owner, std::string_view caption);
// Every run of blanks outside quotes becomes one blank; quoted text stays as it is. Nothing for no text.
std::optional<std::string> PDX_SQUISHSYNTAX(std::optional<std::string_view> text);
// Bold Helv of 13 units. The caller deletes it.
HFONT PDX_CREATETABLEFONT();

} // namespace kv
