// What must hold of the environment after any sequence of commands, checked from outside against what is stored:
// each view of a library agrees with the library, the status line tells nothing that is no longer so, a debugger
// closed at a stop ends its run there, what the libraries hold comes back byte for byte through an export and an
// import, and the current application can be made into an executable unless one of its objects fails to compile.
//
// Each check counts under its oracle's name and fails the test with that name, so that a run shows which held and
// how often.
#pragma once

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "library/check_out.h"
#include "library/library.h"
#include "painters/application/application_painter.h"
#include "painters/application/list_data.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "painters/library/sheet/sheet.h"
#include "painters/script/debugger/debugger.h"
#include "painters/script/sheet/painter.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "rtfunc/windows/run_control.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "shared/strings.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace kv::test {

class Oracles {
public:
    explicit Oracles(UiDriver& ui)
        : ui_(ui)
    {
    }

    static constexpr std::string_view library_painter = "library painter shows the libraries";
    static constexpr std::string_view application_painter = "application painter shows the libraries";
    static constexpr std::string_view status_line = "status line names what is so";
    static constexpr std::string_view debugger_close = "debugger closed at a stop ends the run quietly";
    static constexpr std::string_view round_trip = "export and import give the same bytes";
    static constexpr std::string_view executable = "executable made unless an object fails to compile";
    static constexpr std::string_view entries_compile = "library entries compile";
    static constexpr std::string_view reconnects = "painters connect again after a server restart";

    // A check of `oracle`: counted, and a failure naming it when it does not hold.
    bool holds(std::string_view oracle, bool held, const std::string& why = {})
    {
        ++counts_[std::string(oracle)];
        if (!held)
            ADD_FAILURE() << "oracle \"" << oracle << "\": " << why;
        return held;
    }

    unsigned count(std::string_view oracle) const
    {
        const auto found = counts_.find(std::string(oracle));
        return found == counts_.end() ? 0 : found->second;
    }

    void print(std::ostream& out) const
    {
        for (const std::string_view oracle : {library_painter, application_painter, status_line, debugger_close,
                 round_trip, executable, entries_compile, reconnects})
            out << "oracle \"" << oracle << "\": checked " << count(oracle) << " times\n";
    }

    // The views that the active sheet shows of the libraries, and the status line, once a command is over: a
    // dialog still open may be at work on the libraries, and its sheet lists them again when it closes.
    void check_views(SysPainterContext& context)
    {
        if (GetActiveWindow() != context.frame)
            return;
        check_library_sheet(context);
        check_application_panel(context);
        check_status_line(context);
    }

    // The library painter lists again on its activation, so an active one shows each library that it has open
    // as the library holds it: every entry, with its time, size and comment.
    void check_library_sheet(SysPainterContext& context)
    {
        PlSheet* sheet = pl_sheet(sys_active_sheet(context));
        if (!sheet || !sheet->root)
            return;
        std::vector<const PlTreeItem*> libraries;
        collect_open_libraries(*sheet->root, libraries);
        for (const PlTreeItem* library : libraries) {
            const auto stored = pl_list_library(library->path, sheet->filter);
            if (!stored)
                continue;
            std::string shown_text, stored_text;
            for (const auto& child : library->children)
                shown_text += described(child->entry);
            for (const PlListedEntry& entry : *stored)
                stored_text += described(entry);
            holds(library_painter, shown_text == stored_text,
                library->path + " shows\n" + shown_text + "where it holds\n" + stored_text);
        }
    }

    // The active application painter's tree shows each object's time, size, comment and check-out mark as the
    // object's library holds them.
    void check_application_panel(SysPainterContext& context)
    {
        const HWND found{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, pa_painter_id))};
        PaSheetData* data = found ? sys_sheet_data<PaSheetData>(nullptr, found) : nullptr;
        const HWND active = sys_active_sheet(context);
        if (!data || !data->list || !active || (active != data->painter_window && active != data->sheet_window))
            return;
        std::string shown_text, stored_text;
        for (const auto& item : data->list->items) {
            shown_text += fmt::format("{} in {}: {}, {} bytes, \"{}\", out to \"{}\"\n", item->name, item->library,
                item->modified_text, item->size_text, item->comments, item->check_out_user);
            stored_text += stored_entry_text(*item);
        }
        holds(application_painter, shown_text == stored_text,
            "the tree shows\n" + shown_text + "where the libraries hold\n" + stored_text);
    }

    // "Opened X in L" names a sheet still open on X.
    void check_status_line(SysPainterContext& context)
    {
        static const std::regex opened(R"(^Opened (\S+) in (.+)$)");
        const std::string text = sys_status_text(context);
        std::smatch match;
        if (!std::regex_match(text, match, opened))
            return (void)holds(status_line, true);
        const std::string name = ascii_lower(match[1].str());
        std::string titles;
        for (const HWND sheet : sys_all_sheets(context)) {
            const std::string title = GetWindowText(sheet);
            titles += " [" + title + "]";
            if (ascii_lower(title).find(name) != std::string::npos)
                return (void)holds(status_line, true);
        }
        holds(status_line, false,
            "the status line says \"" + text + "\" with the sheets" + (titles.empty() ? " none" : titles));
    }

    // Before an action: whether a debugger is stopped. After it: a stop that ended other than by Continue or Step,
    // with the debugger's close or the environment's Exit, has ended its run, and nothing of that run reported an
    // error.
    void before_action(SysPainterContext& context)
    {
        if (stop_ending_)
            return;
        stopped_debugger_ = {};
        boxes_before_ = ui_.boxes().size();
        for (const HWND sheet : sys_all_sheets(context)) {
            const PsSheet* script = ps_sheet(sheet);
            if (script && script->debug && script->debug->stopped)
                stopped_debugger_ = sheet;
        }
    }

    void after_action(SysPainterContext& context)
    {
        if (!stopped_debugger_ || (IsWindow(stopped_debugger_) && context.run))
            return;
        // A question that the close asked, as whether to save a painter's changes, holds the stopped script
        // until it is answered, though the run's windows are gone; the run is judged once it is answered.
        const HWND active = GetActiveWindow();
        stop_ending_ = context.run && !FN_RTACTIVE(*context.run) && active && active != context.frame;
        if (stop_ending_)
            return;
        std::string errors;
        for (std::size_t box = boxes_before_; box < ui_.boxes().size(); ++box) {
            const ShownBox& shown = ui_.boxes()[box];
            if (shown.caption.find("Error") != std::string::npos || shown.text.find("Error") != std::string::npos)
                errors += "\n  " + shown.caption + ": " + shown.text;
        }
        holds(debugger_close, errors.empty() && !context.run,
            (context.run ? "the run goes on" : "the run ended") + std::string(errors.empty() ? "" : ", with") + errors);
        stopped_debugger_ = {};
    }

private:
    static void collect_open_libraries(const PlTreeItem& item, std::vector<const PlTreeItem*>& found)
    {
        if (item.kind == PlTreeKind::open_library)
            found.push_back(&item);
        for (const auto& child : item.children)
            collect_open_libraries(*child, found);
    }

    static std::string described(const PlListedEntry& entry)
    {
        return fmt::format(
            "{} ({}): {} bytes at {}, \"{}\"\n", entry.name, entry.entry, entry.size, entry.time_stamp, entry.comment);
    }

    // The time as the panel writes it, in the short date and time of the settings.
    static std::string panel_time(std::uint32_t time_stamp)
    {
        const LocalTime local = to_local_time(time_stamp);
        ShrDateTime value;
        value.year_offset = static_cast<std::int16_t>(local.year - ShrDateTime::base_year);
        value.month_index = static_cast<std::uint8_t>(local.month - 1);
        value.day = static_cast<std::uint8_t>(local.day);
        value.hour = static_cast<std::uint8_t>(local.hour);
        value.minute = static_cast<std::uint8_t>(local.minute);
        value.second = static_cast<std::uint8_t>(local.second);
        DisplayFormat format;
        SHR_FMT_COMPILE_DATETIME(format, "[SHORTDATE] [TIME]");
        return SHR_FMT_DATETIME(format, value).text;
    }

    // The line that the panel should show of the tree's item, from its library.
    static std::string stored_entry_text(const PaListItem& item)
    {
        static const std::map<ObTypeWord, std::pair<std::string_view, std::string_view>> suffixes = {
            {class_application, {"sra", "apl"}}, {class_window, {"srw", "win"}}, {class_menu, {"srm", "men"}},
            {class_user_object, {"sru", "udo"}}, {class_function, {"srf", "fun"}}, {class_structure, {"srs", "str"}},
            {class_gridform, {"srd", "gfo"}}};
        const auto kind = suffixes.find(item.kind);
        std::string time, size, comment, user;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(item.library, LibraryMode::read);
            opened && kind != suffixes.end()) {
            LmiEntryInfo entry;
            if (LMI_GET_ENTRY_INFO(*opened, item.name + "." + std::string(kind->second.second), entry)
                == LmiResult::ok) {
                time = panel_time(entry.time_stamp);
                size = std::to_string(entry.size);
            }
            const std::string source = item.name + "." + std::string(kind->second.first);
            LmiCheckOut mark;
            if (LMI_GET_CHECKOUT_STATE(*opened, source, mark) == LmiResult::ok)
                user = mark.user;
            LMI_GET_ENTRY_COMMENTS(*opened, source, comment);
        }
        return fmt::format(
            "{} in {}: {}, {} bytes, \"{}\", out to \"{}\"\n", item.name, item.library, time, size, comment, user);
    }

    UiDriver& ui_;
    std::map<std::string, unsigned> counts_;
    HWND stopped_debugger_;
    std::size_t boxes_before_ = 0;
    bool stop_ending_ = false;
};

} // namespace kv::test
