/*
 * Builds the sheet's title and asks the question that comes before closing; both fall back on the
 * same untitled name.
 */
#include "painters/gridform/painter_context.h"

#include "platform/user/message_box.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {

std::string dav_sheet_title(const DavPainterContext& context)
{
    std::string name(dav_untitled_name);
    // The name is cut at its first dot, so "D_EMP_LIST.X" gives "d_emp_list"; without a dot the
    // whole entry is kept.
    if (context.object_name && !context.object_name->entry.empty())
        name = ascii_lower(context.object_name->entry.substr(0, context.object_name->entry.find('.')));
    return context.caption() + " - " + name;
}

bool dav_ask_to_save(const DavPainterContext& context, const std::function<bool()>& save)
{
    const bool changed = context.model.modified
        || std::ranges::any_of(context.model.objects, [](const DavDesignObject& object) { return object.modified; });
    if (!changed && !context.untitled())
        return false;
    const std::string name = context.untitled() ? std::string(dav_untitled_name) : context.object_name->text();
    switch (MessageBox(context.painter_window, fmt::format("Save changes to\r\n{}?", name), context.caption(),
        MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // The result is reversed: a failed save must stop the closing.
        return !save();
    case IDCANCEL:
        return true;
    default:
        return false;
    }
}

} // namespace kv
