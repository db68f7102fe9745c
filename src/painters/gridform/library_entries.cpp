// Saving and opening. A save replaces the source and the compiled entry in one transaction, so that a
// failure or a crash leaves the pair that was there.
#include "painters/gridform/library_entries.h"

#include "frame/objects/object_dialogs.h"
#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "painters/gridform/source_writer.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"

#include <fmt/core.h>

namespace kv {
namespace {

// These formats are expanded at run time through fmt::runtime, so the compiler does not check
// them: the placeholders must match the arguments of each call in number and order, the entry
// before the library.
constexpr std::string_view cannot_open_library = "Unable to open library '{}'.";
constexpr std::string_view cannot_open_entry = "Unable to open entry '{}' in library '{}'.";
constexpr std::string_view cannot_write_entry = "Unable to write to entry '{}' in library '{}'.";

template <typename... Args>
void complain(const DavSaveRequest& request, std::string_view format, const Args&... args)
{
    MessageBox(request.owner, fmt::format(fmt::runtime(format), args...), request.caption, MB_ICONSTOP);
}

// Says why an object could not be opened, once the status line no longer says it was.
template <typename... Args>
void refuse_open(const DavSaveRequest& request, std::string_view format, const Args&... args)
{
    pl_withdraw_open_notice(request.environment);
    complain(request, format, args...);
}

// c_str() guarantees a zero at text.size(), so the one byte more still lies inside the string's
// buffer; "abc" gives four bytes.
ByteSpan bytes_of(const std::string& text)
{
    // With its terminating zero, as the source entry keeps it.
    return {reinterpret_cast<const std::uint8_t*>(text.c_str()), text.size() + 1};
}

// The source and the compiled definition are one object: both are replaced together, or neither is.
bool write_entries(
    const std::string& source, ByteSpan compiled, const DavObjectName& name, const DavSaveRequest& request)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read_write);
    if (!library) {
        complain(request, cannot_open_library, name.library);
        return false;
    }
    // The entry named in the box when the writing fails; none once a box has said why.
    std::string failed_entry = name.source_entry();
    const LmiResult written = lmi_in_transaction(*library, [&] {
        // A failure here returns before the compiled entry is stored, and failed_entry still names
        // the source entry.
        if (const LmiResult stored =
                lmi_store_saved_entry(*library, name.source_entry(), bytes_of(source), request.comment);
            stored != LmiResult::ok)
            return stored;
        // From here on a failure is put down to the compiled entry, also one that only shows when
        // the transaction ends or the library is closed.
        failed_entry = name.compiled_entry();
        return lmi_store_entry(*library, name.compiled_entry(), compiled);
    });
    // The close counts as part of the save: a good write whose close fails still ends in the box
    // and in false.
    if (written == LmiResult::ok && LMI_CLOSE_LIBRARY(library) == LmiResult::ok)
        return true;
    if (!failed_entry.empty())
        complain(request, cannot_write_entry, failed_entry, name.library);
    return false;
}

// Gives nothing when the entry's information cannot be read. dav_open_compiled takes that as a
// refusal for the source entry, but as time 0 for the compiled one.
std::optional<std::uint32_t> stamp_of(Library& library, const std::string& entry)
{
    LmiEntryInfo info;
    if (LMI_GET_ENTRY_INFO(library, entry, info) != LmiResult::ok)
        return std::nullopt;
    return info.time_stamp;
}

} // namespace

std::optional<DavObjectName> dav_split_object_name(std::string_view text)
{
    const std::size_t open = text.rfind('(');
    // For "lib(d_x)" the bracket is at 3 and the size is 8, so the entry is the three characters
    // from offset 4. The last test refuses an empty entry: in "lib()" 3 + 2 reaches the size of 5.
    if (!text.ends_with(')') || open == std::string_view::npos || open < 2 || open + 2 >= text.size())
        return std::nullopt;
    return DavObjectName{std::string(text.substr(0, open)), std::string(text.substr(open + 1, text.size() - open - 2))};
}

bool dav_save_definition(DavGridformModel& model, const DavObjectName& name, const DavSaveRequest& request)
{
    WaitCursor hourglass;
    // Source, compiled definition and image are all made before write_entries opens the library,
    // so that an error in one of them ends the save with no entry touched.
    const std::string source = dav_gen_syntax(model);
    if (source.empty()) {
        complain(request, cannot_open_library, name.text());
        return false;
    }
    std::string error;
    const GfHandle compiled = GFCOMPILE(source, &error, request.object_manager);
    if (!compiled) {
        MessageBox(request.owner, error, "Gridform Error", MB_ICONSTOP);
        return false;
    }
    const std::optional<Bytes> image = gf_write_image(*compiled);
    if (!image) {
        complain(request, cannot_write_entry, name.compiled_entry(), name.library);
        return false;
    }
    if (!write_entries(source, *image, name, request))
        return false;
    // Cleared only once both entries are stored, since the returns above must leave the model
    // marked as unsaved.
    model.modified = false;
    for (DavDesignObject& object : model.objects)
        object.modified = false;
    return true;
}

GfHandle dav_regen_compiled(const DavObjectName& name, const DavSaveRequest& request)
{
    WaitCursor hourglass;
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    if (!library) {
        refuse_open(request, cannot_open_library, name.library);
        return nullptr;
    }
    std::string source;
    if (lmi_load_entry(*library, name.source_entry(), source) != LmiResult::ok) {
        refuse_open(request, cannot_open_entry, name.source_entry(), name.library);
        return nullptr;
    }
    LMI_CLOSE_LIBRARY(library);
    // The stored source carries its terminating zero, so the text is cut at the first one before
    // it is compiled. A source without a zero is used whole.
    if (const std::size_t end = source.find('\0'); end != std::string::npos)
        source.resize(end);
    std::string error;
    GfHandle compiled = GFCOMPILE(source, &error, request.object_manager);
    if (!compiled) {
        // The compiler's message is shown as it is and not through a format, so the notice is
        // withdrawn here directly, before the box as in refuse_open.
        pl_withdraw_open_notice(request.environment);
        MessageBox(request.owner, error, "Gridform Error", MB_ICONSTOP);
        return nullptr;
    }
    // Failing to store the result only brings up a box: the definition in hand did compile, so the
    // object still opens.
    if (!GFSAVELIBRARY(*compiled, name.library, name.compiled_entry()))
        complain(request, cannot_write_entry, name.compiled_entry(), name.library);
    return compiled;
}

GfHandle dav_open_compiled(const DavObjectName& name, bool force, const DavSaveRequest& request)
{
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    if (!library) {
        refuse_open(request, cannot_open_library, name.library);
        return nullptr;
    }
    const std::optional<std::uint32_t> source_time = stamp_of(*library, name.source_entry());
    if (!source_time) {
        // Such as a name typed in the Open dialog that the library does not hold.
        refuse_open(request, cannot_open_entry, name.source_entry(), name.library);
        return nullptr;
    }
    const std::uint32_t compiled_time = stamp_of(*library, name.compiled_entry()).value_or(0);
    // Closed before going on, because dav_regen_compiled opens the same library itself.
    LMI_CLOSE_LIBRARY(library);
    // Equal stamps count as up to date: with the source at 500, a compiled entry at 500 is loaded,
    // while one at 499, or a missing one taken as 0, is regenerated.
    if (force || compiled_time < *source_time)
        return dav_regen_compiled(name, request);
    const std::string libraries[] = {name.library};
    if (GfHandle loaded = GFLOADLIBRARY(libraries, name.entry, request.object_manager))
        return loaded;
    // The stamps were in order but the compiled entry did not load, so the source is the last
    // resort.
    return dav_regen_compiled(name, request);
}

} // namespace kv
