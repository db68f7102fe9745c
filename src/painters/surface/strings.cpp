/*
 * Chooses and fetches the texts a surface painter shows, and fills in message patterns. The sheet
 * decides everything: its kind picks the wording, and its painter context leads to the status
 * line, the profile and the current application. The busy text is scoped: the constructor puts it
 * up and the destructor puts the idle text back, so the object has to live as long as the opening
 * or saving it announces.
 */
#include "painters/surface/strings.h"

#include "frame/current_application.h"
#include "frame/services.h"
#include "platform/kernel/module.h"

namespace kv {
namespace {

enum StatusString : int {
    opening_user_object = 4089,
    opening_window = 4090,
    saving_user_object = 4091,
    saving_window = 4092,
    saving_form = 4099,
    opening_form = 4100,
};

constexpr StringResource status_strings[] = {
    {opening_user_object, "Opening User Object . . ."},
    {opening_window, "Opening Window . . ."},
    {saving_user_object, "Saving User Object . . ."},
    {saving_window, "Saving Window . . ."},
    {saving_form, "Saving Form . . ."},
    {opening_form, "Opening Form . . ."},
};

HINSTANCE status_module()
{
    static const HINSTANCE module = register_module("kvctl030", status_strings);
    return module;
}

int status_string(const KvwsSheet& sheet, KvwsBusy busy)
{
    const bool opening = busy == KvwsBusy::opening;
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return opening ? opening_user_object : saving_user_object;
    case KvwsPainterKind::Form:
        return opening ? opening_form : saving_form;
    default:
        return opening ? opening_window : saving_window;
    }
}

} // namespace

KvwsStatusText::KvwsStatusText(const KvwsSheet& sheet, KvwsBusy busy)
    : context_(sheet.painter_context)
{
    SYS_SET_STATUS_TEXT(context_, status_module(), status_string(sheet, busy));
}

KvwsStatusText::~KvwsStatusText()
{
    // The idle text is found through the context's module, so a null context must be ruled out
    // before it is read.
    if (context_)
        SYS_SET_STATUS_TEXT(context_, context_->module, sys_string_idle);
}

std::string_view kvws_painter_caption(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return "User Object";
    case KvwsPainterKind::Form:
        return "Form";
    default:
        return "Window";
    }
}

std::string kvws_profile_text(
    const KvwsSheet& sheet, std::string_view section, std::string_view key, std::string_view fallback)
{
    return sys_profile_string(sheet.painter_context, section, key, fallback);
}

std::string kvws_default_library(const KvwsSheet& sheet)
{
    std::string library = kvws_profile_text(sheet, "application", "DefLib");
    // An empty DefLib entry counts the same as a missing one; without an application either, the
    // result is empty.
    if (library.empty() && sheet.painter_context && sheet.painter_context->application)
        library = sheet.painter_context->application->library;
    return library;
}

int kvws_profile_int(const KvwsSheet& sheet, std::string_view section, std::string_view key, int fallback)
{
    return SYS_PROFILE_GET_INT(sheet.painter_context, section, key, fallback);
}

std::string kvws_format(std::string_view pattern, std::initializer_list<std::string_view> texts)
{
    std::string out;
    auto next = texts.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "%s %s" with "Form" and "f_a" gives "Form f_a". A "%s" with no text left vanishes,
        // surplus texts are ignored, and any other "%" is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next != texts.end())
                out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace kv
