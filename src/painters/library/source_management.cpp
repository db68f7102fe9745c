/*
 * Keeps one vendor module loaded per painter context and passes source-control events to its
 * exported SMS_ functions. Connecting loads and initialises the module when the context has none,
 * then counts the sheet; disconnecting counts down and, at zero, terminates and frees it. The
 * register, clear and synchronize runs take the chosen entries one by one, read the entry's mark
 * from its library, and then call the module. A failed entry raises a question whose answer
 * decides whether the run goes on.
 */
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/library_helpers.h"
#include "frame/services.h"
#include "korvane/source_management.h"
#include "library/check_out.h"
#include "library/library.h"
#include "objmgr/group_table.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"

#include <algorithm>
#include <memory>

namespace kv {
namespace {

// The same context block is passed to every exported function, so what one call writes there is
// still there for the next. Destroying this object does not free the module; the code that drops
// it calls FreeLibrary itself.
struct Plugin final : PlSourcePlugin {
    Plugin(HINSTANCE module)
        : module(module)
    {
    }
    // The length is bounded by the array, so an id that fills it without a terminating zero still
    // reads correctly.
    std::string user_id() const override { return {context.user_id, strnlen(context.user_id, sizeof context.user_id)}; }

    HINSTANCE module;
    PlSourceContext context{};
    // Successful connects not yet matched by a disconnect.
    int sheets = 0; // connected
};

// One plug-in for each environment, held in its context, which outlives the sheets that connect to it.
Plugin* plugin_of(const SysPainterContext& context)
{
    // A null pointer casts to null, so a context without a plug-in needs no test of its own here.
    return dynamic_cast<Plugin*>(context.plugin.get());
}

// Function is the exact signature of the export, context pointer first, and the caller alone
// states it. A missing export yields a value-initialised result: a missing int function reads as
// 0, which the callers below take as failure.
template <typename Function, typename... Arguments>
auto call(Plugin& plugin, std::string_view name, Arguments... arguments)
{
    using Result = decltype(std::declval<Function*>()(&plugin.context, arguments...));
    Function* entry = find_entry<Function>(plugin.module, name);
    if constexpr (std::is_void_v<Result>) {
        if (entry)
            entry(&plugin.context, arguments...);
    } else {
        return entry ? entry(&plugin.context, arguments...) : Result{};
    }
}

// The module of a vendor: "kv" and its first three letters, which must be letters or digits.
std::string module_name(std::string_view vendor)
{
    // A shorter vendor is used whole: "Abcdef" gives "kvabc030" and "X1" gives "kvx1030". Any
    // other character yields an empty name, for which pl_source_connect skips the load and reports
    // that there is no plug-in.
    const std::string three(vendor.substr(0, 3));
    if (three.empty() || !std::ranges::all_of(three, [](unsigned char c) { return std::isalnum(c) != 0; }))
        return {};
    return "kv" + AnsiLower(three) + "030";
}

std::string read_entry(std::string_view library, std::string_view entry)
{
    // A library that cannot be opened leaves the text empty, so the caller cannot tell that from
    // an empty entry.
    std::string text;
    if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
        lmi_load_entry(*handle, entry, text);
    return text;
}

// The result code alone carries the answer. pl_register_entries takes ok as an entry free to be
// registered, while the clear and synchronize runs go ahead only on registered.
LmiResult state_of(std::string_view library, std::string_view entry)
{
    LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!handle)
        return LmiResult::cannot_open;
    LmiCheckOut mark;
    return LMI_GET_CHECKOUT_STATE(*handle, entry, mark);
}

bool go_on(PlRun& run, int text)
{
    // No is the default button, so a plain Enter stops the run.
    return pl_message(run, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

} // namespace

bool pl_source_connect(SysPainterContext& context, HWND owner)
{
    Plugin* plugin = plugin_of(context);
    if (!plugin) {
        const std::string vendor = sys_profile_string(&context, "Library", "SourceVendor", "");
        // No vendor in the profile means no source management, which is not an error and raises no
        // box.
        if (vendor.empty())
            return false;
        const std::string name = module_name(vendor);
        const HINSTANCE module = name.empty() ? HINSTANCE{} : LoadLibrary(name);
        if (!module || !GetProcAddress(module, "SMS_Initialize")) {
            if (module)
                FreeLibrary(module);
            PlRun run{context, owner};
            pl_message(run, pl_text_no_plugin, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        auto loaded = std::make_shared<Plugin>(module);
        if (!call<int(PlSourceContext*)>(*loaded, "SMS_Initialize")) {
            FreeLibrary(module);
            return false;
        }
        plugin = loaded.get();
        // The context takes the plug-in only after it has initialised, so a failure leaves none
        // behind and the next sheet tries again. The raw pointer stays good because the move
        // passes on ownership, not the object.
        context.plugin = std::move(loaded);
    }
    const bool connected = call<int(PlSourceContext*)>(*plugin, "SMS_Connect") != 0;
    plugin->sheets += connected ? 1 : 0;
    return connected;
}

// The plug-in goes with the last sheet that used it, so that no environment inherits another's.
void pl_source_disconnect(SysPainterContext& context)
{
    // Each call counts one sheet down, so it belongs only to a sheet whose connect returned true.
    Plugin* plugin = plugin_of(context);
    if (!plugin)
        return;
    call<void(PlSourceContext*)>(*plugin, "SMS_Disconnect");
    if (--plugin->sheets > 0)
        return;
    // The order matters: the module must still be loaded for SMS_Terminate, and its handle is read
    // from the object that reset destroys.
    call<void(PlSourceContext*)>(*plugin, "SMS_Terminate");
    FreeLibrary(plugin->module);
    context.plugin.reset();
}

bool pl_source_loaded(const SysPainterContext& context)
{
    return plugin_of(context) != nullptr;
}

void pl_sms_check_out(SysPainterContext& context, std::string_view entry)
{
    // A string_view need not end in a zero, so a temporary string supplies one; it lives until the
    // call has returned.
    if (Plugin* plugin = plugin_of(context))
        call<void(PlSourceContext*, const char*)>(*plugin, "SMS_CheckOut", std::string(entry).c_str());
}

// The master library's entry is under source control again once the plug-in has it back.
void pl_sms_check_in(SysPainterContext& context, std::string_view master, std::string_view entry)
{
    Plugin* plugin = plugin_of(context);
    if (!plugin)
        return;
    // The text comes from the master library, so the checked-in entry must already have been
    // written there.
    const std::string text = read_entry(master, entry);
    call<void(PlSourceContext*, const char*, const char*, uint32_t)>(
        *plugin, "SMS_CheckIn", std::string(entry).c_str(), text.c_str(), static_cast<uint32_t>(text.size()));
    LMI_SET_REGISTERED(master, entry);
}

void pl_sms_check_clear(SysPainterContext& context, std::string_view master, std::string_view entry)
{
    Plugin* plugin = plugin_of(context);
    if (!plugin)
        return;
    call<void(PlSourceContext*, const char*)>(*plugin, "SMS_CheckClear", std::string(entry).c_str());
    LMI_SET_REGISTERED(master, entry);
}

PlGoOn pl_register_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    Plugin* plugin = plugin_of(run.context);
    for (const PlChosenEntry& chosen : entries) {
        SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_registering, 0, {chosen.entry.name});
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        const LmiResult state = state_of(chosen.library, source);
        int failure = 0;
        // The mark is tested before the plug-in, so an entry already registered or checked out is
        // reported as such even when no plug-in is loaded.
        if (state == LmiResult::registered || state == LmiResult::checked_out) {
            failure = pl_text_already_registered;
        } else if (state != LmiResult::ok || !plugin) {
            failure = pl_text_register_failed;
        } else {
            std::string comment;
            if (LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read))
                LMI_GET_ENTRY_COMMENTS(*library, source, comment);
            const std::string text = read_entry(chosen.library, source);
            // The size counts the terminating zero here: a text of 10 characters is passed as 11,
            // where check-in and synchronize pass 10.
            const bool registered =
                call<int(PlSourceContext*, const char*, const char*, uint32_t, const char*)>(*plugin, "SMS_Register",
                    source.c_str(), text.c_str(), static_cast<uint32_t>(text.size() + 1), comment.c_str());
            // The library is marked only after the plug-in has accepted the entry, and it is noted
            // as changed only when both succeeded.
            if (!registered || LMI_SET_REGISTERED(chosen.library, source) != LmiResult::ok)
                failure = pl_text_register_failed;
            else
                run.note_changed(chosen.library);
        }
        if (failure != 0 && !go_on(run, failure))
            return PlGoOn::stop;
    }
    return PlGoOn::go_on;
}

PlGoOn pl_clear_registration(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    Plugin* plugin = plugin_of(run.context);
    for (const PlChosenEntry& chosen : entries) {
        SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_clearing_registration, 0, {chosen.entry.name});
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        int failure = 0;
        if (!plugin) {
            failure = pl_text_clear_registration_failed;
        } else if (state_of(chosen.library, source) != LmiResult::registered) {
            failure = pl_text_not_registered;
        } else {
            const int answer = pl_message(
                run, pl_text_clear_registration, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {chosen.entry.name});
            if (answer == IDCANCEL)
                return PlGoOn::stop;
            // No leaves this one entry registered and goes on with the next, whereas Cancel ends
            // the run.
            if (answer == IDNO)
                continue;
            // The library's mark goes first and the plug-in hears of it only on success, the
            // reverse of the order in registering.
            if (LMI_CLEAR_REGISTERED(chosen.library, source) != LmiResult::ok) {
                failure = pl_text_clear_registration_failed;
            } else {
                call<void(PlSourceContext*, const char*)>(*plugin, "SMS_RegisterClear", source.c_str());
                run.note_changed(chosen.library);
            }
        }
        if (failure != 0 && !go_on(run, failure))
            return PlGoOn::stop;
    }
    return PlGoOn::go_on;
}

PlGoOn pl_synchronize_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    Plugin* plugin = plugin_of(run.context);
    PlGoOn result = PlGoOn::go_on;
    for (const PlChosenEntry& chosen : entries) {
        SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_synchronizing, 0, {chosen.entry.name});
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        int failure = 0;
        if (!plugin) {
            failure = pl_text_synchronize_failed;
        } else if (state_of(chosen.library, source) != LmiResult::registered) {
            failure = pl_text_synchronize_not_registered;
        } else {
            const std::string text = read_entry(chosen.library, source);
            call<void(PlSourceContext*, const char*, const char*, const char*, uint32_t)>(*plugin, "SMS_RegisterSync",
                chosen.library.c_str(), source.c_str(), text.c_str(), static_cast<uint32_t>(text.size()));
        }
        if (failure != 0 && !go_on(run, failure)) {
            result = PlGoOn::stop;
            // Leaves the loop instead of returning, so the closing steps below also run after a
            // stop.
            break;
        }
    }
    if (run.context.ob_context)
        OB_CLEAR_UNLOCKED_GROUPS(*run.context.ob_context);
    SYS_SET_STATUS_TEXT(&run.context, {}, 150);
    return result;
}

void pl_list_registered(SysPainterContext& context)
{
    if (Plugin* plugin = plugin_of(context))
        call<void(PlSourceContext*)>(*plugin, "SMS_List");
}

} // namespace kv
