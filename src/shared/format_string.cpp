// Applies a display format to a string. Each "@" shows the next character, and the last one also
// shows all that are left, so a format never hides part of the value.
#include <algorithm>

#include "shared/compiled_format.h"
#include "shared/text_cursor.h"

namespace kv {

FormattedText SHR_FMT_STRING(const DisplayFormat& format, std::string_view value, bool is_null)
{
    const CompiledFormat& sections = sections_for(format, FormatLanguage::string);
    if (is_null)
        return literal_text(sections.null);

    auto runs_left = std::ranges::count(sections.value.items, FormatItemKind::characters, &FormatItem::kind);
    TextCursor unshown(value);
    FormattedText result{.color = sections.value.color};
    for (const FormatItem& item : sections.value.items) {
        if (item.kind == FormatItemKind::general)
            result.text += value;
        else if (item.kind == FormatItemKind::characters)
            result.text += unshown.take(--runs_left == 0 ? value.size() : item.text.size());
        else
            result.text += item.text;
    }
    return result;
}

} // namespace kv
