// The objects that the sheets hold, kept in each sheet's frame record so that they go with the sheet.
#include "frame/held_objects.h"

#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/sheets.h"
#include "library/library.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/mdi.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Keeps in each sheet's record the object it holds, the source text last read for it, and the name
// it is about to save under. Names are brought to one form here, full path and lower case, so that
// plain equality can compare them later. Opening looks for a holder before it starts a painter.
// Around a save the calls run in order: sys_stored_since_held compares the library with the kept
// text, sys_note_saving marks the sheet, and sys_note_object_saved reads the text again as the new
// basis for comparison.
SysHeldObject named(std::string_view library, std::string_view source_entry)
{
    return {full_path(library), AnsiLower(source_entry), std::nullopt};
}

bool same_object(const SysHeldObject& one, const SysHeldObject& other)
{
    // The stored text is left out on purpose: two records name the same object even when their
    // sheets read it at different times.
    return one.library == other.library && one.source_entry == other.source_entry;
}

// The source entry as it is stored now; none when the library or the entry cannot be read.
std::optional<std::string> stored_source(const SysHeldObject& object)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(object.library, LibraryMode::read);
    std::string text;
    // No text is kept apart from an empty text: an entry that exists but is empty gives "", and a
    // failed read gives nothing.
    if (!library || lmi_load_entry(*library, object.source_entry, text) != LmiResult::ok)
        return std::nullopt;
    return text;
}

std::shared_ptr<SysSheetRecord> record_of(HWND window)
{
    const HWND sheet = sys_sheet_of(window);
    return sheet ? sys_sheet_record(sheet) : nullptr;
}

void hold(SysSheetRecord& record, SysHeldObject object)
{
    // The names are read here, so this must come before the move empties the object.
    object.stored = stored_source(object);
    record.held = std::move(object);
}

} // namespace

std::string sys_source_entry_of_command(int command, std::string_view name)
{
    // Several painters share a suffix: a window and a form both give "w_main.srw". The suffix
    // therefore does not tell which painter has the entry.
    static constexpr std::pair<int, std::string_view> suffixes[] = {
        {sys_painter_application, "sra"},
        {sys_painter_window, "srw"},
        {sys_painter_menu, "srm"},
        {sys_painter_gridform, "srd"},
        {sys_painter_structure, "srs"},
        {sys_painter_function, "srf"},
        {sys_painter_user_object, "sru"},
        {sys_painter_form, "srw"},
        {sys_painter_query, "srq"},
        {sys_painter_report, "srd"},
    };
    for (const auto& [painter, suffix] : suffixes) {
        if (painter == command)
            return std::string(name) + "." + std::string(suffix);
    }
    return {};
}

HWND sys_sheet_holding(const SysPainterContext& context, std::string_view library, std::string_view source_entry)
{
    const SysHeldObject wanted = named(library, source_entry);
    for (const HWND sheet : sys_all_sheets(context)) {
        if (const auto record = sys_sheet_record(sheet); record && record->held && same_object(*record->held, wanted))
            return sheet;
    }
    return {};
}

void sys_hold_object(SysPainterContext&, HWND window, std::string_view library, std::string_view source_entry)
{
    if (const auto record = record_of(window))
        hold(*record, named(library, source_entry));
}

void sys_release_object(SysPainterContext&, HWND window)
{
    if (const auto record = record_of(window))
        record->held.reset();
}

void sys_bring_sheet_forward(SysPainterContext& context, HWND sheet)
{
    // A sheet that another has taken the place of, or that waits for one it opened, is reached through that one.
    const std::vector<HWND> sheets = sys_all_sheets(context);
    // Each pass moves one link: if B replaced A and B waits for C, A leads to B and then to C. The
    // number of sheets bounds the passes, so sheets that point at each other in a ring cannot keep
    // this running.
    for (std::size_t steps = 0; steps < sheets.size(); ++steps) {
        const auto own = sys_sheet_record(sheet);
        const auto next = std::ranges::find_if(sheets, [&](HWND other) {
            const auto record = sys_sheet_record(other);
            return other != sheet && record && own && (record->replaced == sheet || own->waiting_for == other);
        });
        if (next == sheets.end())
            break;
        sheet = *next;
    }
    if (IsIconic(sheet))
        SendMessage(context.mdi_client, WM_MDIRESTORE, sheet.value);
    // Sent, this takes effect at once; the posted copy below is handled when the message queue is
    // next read, and so comes after activations made in the meantime.
    SendMessage(context.mdi_client, WM_MDIACTIVATE, sheet.value);
    PostMessage(context.mdi_client, WM_MDIACTIVATE, sheet.value);
}

SysHeldChange sys_stored_since_held(
    SysPainterContext&, HWND window, std::string_view library, std::string_view source_entry)
{
    const auto record = record_of(window);
    if (!record || !record->held || !same_object(*record->held, named(library, source_entry)))
        return SysHeldChange::none;
    LibraryHandle handle = LMI_OPEN_LIBRARY(record->held->library, LibraryMode::read);
    if (!handle)
        return SysHeldChange::none;
    std::string now;
    switch (lmi_load_entry(*handle, record->held->source_entry, now)) {
    case LmiResult::ok:
        // When nothing could be read at the time of holding, any text found now differs from it
        // and counts as stored.
        return now != record->held->stored ? SysHeldChange::stored : SysHeldChange::none;
    case LmiResult::no_such_entry:
        // An entry that was missing when the sheet took hold of it has not been deleted since.
        return record->held->stored ? SysHeldChange::deleted : SysHeldChange::none;
    default:
        return SysHeldChange::none;
    }
}

void sys_note_saving(SysPainterContext&, HWND window, std::string_view library, std::string_view source_entry)
{
    if (const auto record = record_of(window))
        record->saving = named(library, source_entry);
}

void sys_note_object_saved(SysPainterContext& context, std::string_view library, std::string_view source_entry)
{
    const SysHeldObject saved = named(library, source_entry);
    std::shared_ptr<SysSheetRecord> holder;
    for (const HWND sheet : sys_all_sheets(context)) {
        const auto record = sys_sheet_record(sheet);
        if (!record)
            continue;
        // The sheet that announced the save wins over a holder found earlier, so the loop goes on
        // past a holder and stops only here. If one sheet saves under a name that another holds,
        // the saving sheet gets the new text. The mark is cleared so that it answers for one save
        // only.
        if (record->saving && same_object(*record->saving, saved)) {
            record->saving.reset();
            holder = record;
            break;
        }
        if (!holder && record->held && same_object(*record->held, saved))
            holder = record;
    }
    if (holder)
        hold(*holder, saved);
}

HWND sys_open_object(SysPainterContext& context, std::string_view entry, HWND caller, int mode,
    const PlObjectRequest* request, std::string_view source_entry)
{
    const bool opens_stored = request && request->mode == PlOpenMode::Open && !source_entry.empty();
    if (opens_stored) {
        if (const HWND holder = sys_sheet_holding(context, request->library, source_entry)) {
            sys_bring_sheet_forward(context, holder);
            return holder;
        }
    }
    const HWND opened = SYS_OPEN_PAINTER(context, entry, caller, mode, 0, request);
    // The painter may have closed its window again while opening, so a handle alone does not prove
    // that there is a sheet to mark.
    if (opened && opens_stored && IsWindow(opened))
        sys_hold_object(context, opened, request->library, source_entry);
    return opened;
}

} // namespace kv
