// The clipboard. Text is shared with the desktop both ways (CR LF and Windows-1252 here, LF and
// UTF-8 there); other formats stay inside the application. It works without a display.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
inline constexpr unsigned CF_METAFILEPICT = 3;
inline constexpr unsigned CF_DIB = 8;

unsigned RegisterClipboardFormat(std::string_view name);
void EmptyClipboard();
bool IsClipboardFormatAvailable(unsigned format);
// Adds or replaces one format, as plain bytes; text has no terminator.
void SetClipboardData(unsigned format, std::string_view bytes);
std::optional<std::string> GetClipboardData(unsigned format);

// Empties the clipboard and puts the text on it.
void set_clipboard_text(std::string_view text);
// CF_BITMAP. The clipboard owns the bitmap.
void set_clipboard_bitmap(HBITMAP bitmap);
HBITMAP clipboard_bitmap();

} // namespace kv
