// Text lives on the display's clipboard. The other formats are kept here, and lapse when the text
// there is no longer what we left: another application has then taken the clipboard.

#include "platform/user/clipboard.h"

#include "platform/display/display.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/message_queue.h"

#include <map>

namespace kv {

namespace {

// The bitmap is kept apart from the byte formats because it is a handle that has to be released.
struct Contents {
    std::map<unsigned, std::string> formats;
    Owned<HBITMAP> bitmap;
    std::string shared_text; // as the display had it when we last looked
};

std::string from_desktop(std::string_view text)
{
    // Existing CR LF pairs are reduced to LF first; otherwise the second step would turn "\r\n"
    // into "\r\r\n".
    return replace_all(replace_all(from_utf8(text), "\r\n", "\n"), "\n", "\r\n");
}

// The functions below reach the contents through here, so that each sees a change made by another
// application before it reads or writes.
Contents& contents()
{
    static auto& held = *new Contents;
    if (std::string text = display().clipboard_text(); text != held.shared_text) {
        // Assigning a whole new value drops the bitmap and all other formats along with the old
        // text.
        held = {.shared_text = std::move(text)};
        if (!held.shared_text.empty())
            held.formats[CF_TEXT] = from_desktop(held.shared_text);
    }
    return held;
}

void share_text(Contents& held, std::string_view text)
{
    // Remembered in the display's form, LF and UTF-8, so that the next comparison in contents()
    // finds it unchanged and keeps the other formats.
    held.shared_text = to_utf8(replace_all(text, "\r\n", "\n"));
    display().set_clipboard_text(held.shared_text);
}

} // namespace

unsigned RegisterClipboardFormat(std::string_view name)
{
    // Formats draw their numbers from the same registry as window messages.
    return RegisterWindowMessage(name);
}

void EmptyClipboard()
{
    Contents& held = contents();
    // This clears only our side; sharing an empty text then clears the display's.
    held = {};
    share_text(held, {});
}

bool IsClipboardFormatAvailable(unsigned format)
{
    const Contents& held = contents();
    return format == CF_BITMAP ? bool(held.bitmap) : held.formats.contains(format);
}

void SetClipboardData(unsigned format, std::string_view bytes)
{
    Contents& held = contents();
    if (format == CF_TEXT) {
        // Text ends at the first NUL. Without one, find gives npos and the whole view is kept.
        bytes = bytes.substr(0, bytes.find('\0'));
        share_text(held, bytes);
    }
    held.formats[format] = bytes;
}

std::optional<std::string> GetClipboardData(unsigned format)
{
    const Contents& held = contents();
    const auto found = held.formats.find(format);
    return found == held.formats.end() ? std::nullopt : std::optional(found->second);
}

void set_clipboard_text(std::string_view text)
{
    // Emptying comes first, or formats of the earlier contents would stay beside the new text.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text);
}

void set_clipboard_bitmap(HBITMAP bitmap)
{
    // Putting back the bitmap already held must do nothing: replacing the owner would release the
    // very handle being stored.
    if (Contents& held = contents(); held.bitmap.get() != bitmap)
        held.bitmap = Owned(bitmap);
}

HBITMAP clipboard_bitmap()
{
    // Still owned by the clipboard, so it lasts only until the contents change.
    return contents().bitmap;
}

} // namespace kv
