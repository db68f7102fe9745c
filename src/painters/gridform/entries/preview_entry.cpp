/*
 * Opens previews of compiled definitions and describes stored ones as text. The painter's own
 * preview first obtains a definition, compiled from the model or loaded from the library, then
 * sees to a connection and hands both definition and title to the general entry, which picks the
 * kind of sheet from the flag word. The text description instead loads the definition into a
 * temporary window and queries that.
 */
#include "painters/gridform/entries/preview_entry.h"

#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "gf/definition/language.h"
#include "painters/gridform/source_writer.h"
#include "painters/preview/preview.h"
#include "painters/shared/profiles/connection.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Objects carry their own modified flags, so the model's flag alone is not enough. Untitled must
// count as changed, because the unchanged path of the preview reads the object's name without
// testing it.
bool changed(const DavPainterContext& context)
{
    return context.untitled() || context.model.modified
        || std::ranges::any_of(context.model.objects, [](const DavDesignObject& object) { return object.modified; });
}

} // namespace

int PGFPREVIEW(
    HWND caller, SysPainterContext& environment, std::string_view title, GfHandle definition, std::uint16_t flags)
{
    // The request owns the definition but lives only for this call, so the painter being opened
    // has to take what it needs before SYS_OPEN_PAINTER returns.
    const PgftPreviewRequest request{std::move(definition), std::string(title), flags};
    const PgftPreviewMode mode = pgft_mode_for(flags);
    if (pgft_opens_in_place(flags)) {
        const HWND preview =
            SYS_OPEN_PAINTER(environment, "PGFT_CREATETOGGLE", caller, static_cast<int>(mode), 0, &request);
        if (preview)
            SendMessage(preview, sysm_link, sys_sheet_of(caller).value);
    } else {
        SYS_OPEN_PAINTER(environment, "PGFT_CREATE", caller, static_cast<int>(mode), 0, &request);
    }
    return 0;
}

std::optional<std::string> PGFPREVIEWOBJECTS(
    HWND parent, std::span<const std::string> libraries, std::string_view entry)
{
    GfHandle definition = GFLOADLIBRARY(libraries, entry, nullptr);
    if (!definition)
        return std::nullopt;
    // The attributes are asked of a window, so one is created just for that. It has no size and no
    // WS_VISIBLE, and must last until the final GFDESCRIBE.
    const HWND probe = GFCREATEWINDOW("",
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL | GFS_SPLIT
            | GFS_LIVE_SCROLL,
        RECT{}, parent, 1000, std::move(definition));
    if (!probe)
        return std::nullopt;
    std::string text = "gridform\t" + GFDESCRIBE(probe, "gridform.attributes").value_or("");
    const std::string objects = GFDESCRIBE(probe, "gridform.objects").value_or("");
    for (const std::string_view name : split(objects, '\t')) {
        // The length test comes first because name[4] is read afterwards. "obj_12" is skipped,
        // while "obj_" and "obj_a" are kept.
        const bool generated = name.size() > 4 && name.starts_with("obj_") && name[4] >= '0' && name[4] <= '9';
        if (name.empty() || generated)
            continue;
        text += "\n" + std::string(name) + "\t" + GFDESCRIBE(probe, std::string(name) + ".attributes").value_or("");
    }
    DestroyWindow(probe);
    return text;
}

void dav_preview_definition(DavPainterContext& context, SysPainterContext& environment)
{
    WaitCursor hourglass;
    GfHandle definition;
    std::string title;
    const DavSaveRequest request{.owner = context.painter_window, .caption = context.caption()};
    if (changed(context)) {
        std::string error;
        definition = GFCOMPILE(dav_gen_syntax(context.model), &error, environment.ob_context.get());
        title = context.untitled() ? std::string(dav_untitled_name) : context.object_name->source_entry();
    } else {
        const std::string libraries[] = {context.object_name->library};
        definition = GFLOADLIBRARY(libraries, context.object_name->entry, environment.ob_context.get());
        title = context.object_name->entry;
    }
    if (!definition) {
        const std::string name = context.untitled() ? std::string(dav_untitled_name) : context.object_name->text();
        MessageBox(context.painter_window, fmt::format("Unable to run '{}'.", name), context.caption(), MB_ICONSTOP);
        return;
    }
    const HWND sheet = context.painter_window ? sys_sheet_of(context.painter_window) : HWND{};
    const std::string caption = sheet ? GetWindowText(sheet).substr(0, 255) : std::string();
    // Signing on waits until a definition exists, so one that cannot run never prompts for a
    // connection. The result is remembered, and a successful sign-on is not repeated at the next
    // preview.
    if (!environment.connection && !context.connected)
        context.connected =
            PDX_SIGNON(environment, context.caption(), context.painter_window, PdxSignonMode::current_settings);
    std::uint16_t flags = context.mode == DavPainterMode::report ? dav_report_preview_flags : dav_preview_flags;
    // Retrieval is on unless the setting is exactly "0"; the flags then go from 0x0A00 to 0x2A00,
    // or from 0x0A80 to 0x2A80 for a report.
    if (sys_profile_string(&environment, "gridform", "previewretrieve", "1") != "0")
        flags |= dav_preview_retrieves;
    PGFPREVIEW(context.painter_window, environment, caption + title, std::move(definition), flags);
}

} // namespace kv
