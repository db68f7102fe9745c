// The control kit, with the frame that it stands on, is two of the largest libraries that a program
// would load at start, and a program that shows no dialog never calls it. So a built executable does
// not link it: the libraries that have dialogs are given entries that load it by name, and each such
// entry costs its caller one load, once.
#include "programs/deferred_kit.h"

#include "bgraph/graph_kit.h"
#include "dbi/dialogs.h"
#include "platform/kernel/module.h"

#include <cstdlib>
#include <fmt/core.h>
#include <string>
#include <type_traits>
#include <utility>

namespace kv {
namespace {

constexpr std::string_view kit_module = "kvctl030";
constexpr std::string_view kit_entry = "KV_InitControlKit";

void load_control_kit()
{
    static const bool loaded = [] {
        const HINSTANCE kit = LoadLibrary(kit_module);
        auto* const init = kit ? find_entry<void()>(kit, kit_entry) : nullptr;
        if (!init) {
            fmt::print(stderr, "The control kit {} cannot be loaded: {}\n", kit_module,
                kit ? "it has no entry " + std::string(kit_entry) : load_error());
            std::abort();
        }
        init();
        return true;
    }();
    (void)loaded;
}

// An entry of the graph dialogs' kit that loads the kit and calls the entry that the kit put in its place.
template <auto member, typename Entry = std::remove_cvref_t<decltype(std::declval<BgrControlKit&>().*member)>>
struct GraphKitEntry;

template <auto member, typename Result, typename... Arguments>
struct GraphKitEntry<member, Result (*)(Arguments...)> {
    static Result call(Arguments... arguments)
    {
        load_control_kit();
        const auto entry = bgr_control_kit()->*member;
        if (entry == &call) {
            fmt::print(stderr, "The control kit {} did not offer itself to the graph dialogs.\n", kit_module);
            std::abort();
        }
        return entry(arguments...);
    }
};

} // namespace

void offer_control_kit_when_needed()
{
    // The driver dialogs' calls fall back on the platform's own only while no kit is registered, so once
    // the kit has replaced these, passing a call on reaches the kit.
    dbi_register_control_kit({
        .dialog_box_param =
            [](const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM parameter) {
                load_control_kit();
                return DBI_KVC_DIALOGBOXPARAM(dialog, parent, procedure, parameter);
            },
        .show_window =
            [](HWND window, int command) {
                load_control_kit();
                DBI_KVC_SHOWWINDOW(window, command);
            },
    });
    bgr_register_control_kit({
        .dialog_box = GraphKitEntry<&BgrControlKit::dialog_box>::call,
        .choose_font = GraphKitEntry<&BgrControlKit::choose_font>::call,
        .get_save_file_name = GraphKitEntry<&BgrControlKit::get_save_file_name>::call,
        .init_line_style_combo = GraphKitEntry<&BgrControlKit::init_line_style_combo>::call,
        .draw_line_style_combo = GraphKitEntry<&BgrControlKit::draw_line_style_combo>::call,
        .init_color_combo = GraphKitEntry<&BgrControlKit::init_color_combo>::call,
        .measure_color_combo = GraphKitEntry<&BgrControlKit::measure_color_combo>::call,
        .draw_color_combo = GraphKitEntry<&BgrControlKit::draw_color_combo>::call,
    });
}

} // namespace kv
