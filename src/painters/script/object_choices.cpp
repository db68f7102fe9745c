// Until the object dialogs are part of the environment, each of these says so and is cancelled.
#include "painters/script/object_choices.h"

#include "painters/script/strings.h"
#include "platform/user/message_box.h"

namespace kv {

PsFunctionChoice ps_choose_function_to_open(PsSheet& sheet)
{
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {"The Open dialog"});
    return {};
}

PsFunctionChoice ps_choose_function_save(PsSheet& sheet, bool ask)
{
    if (!ask)
        return {PsFunctionChoice::Status::chosen, sheet.declaration.name, sheet.library, sheet.comment};
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {"The Save dialog"});
    return {};
}

void ps_show_open_error(PsSheet& sheet, std::string_view name, std::string_view)
{
    ps_message_box(sheet, MB_ICONEXCLAMATION, ps_text_unavailable, {std::string(name)});
}

} // namespace kv
