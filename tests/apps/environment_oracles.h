// What must hold of the environment after any sequence of commands, checked from outside against what is stored:
// each view of a library agrees with the library, on every sheet and not only the active one; each sheet's title
// names the object that it holds, stored where the sheet found or saved it, and its changed mark is set exactly
// while it holds what is not stored; the database painter's tables show the columns that the database's own
// catalog lists; the profile holds what the settings dialogs showed when OK was pressed, and they show it when
// opened again; the status line tells nothing that is no longer so; a debugger closed at a stop ends its run there;
// what the libraries hold comes back byte for byte through an export and an import; the current application
// can be made into an executable unless one of its objects fails to compile; and a run of it, in the environment or
// of its executable, runs its scripts as they are stored, or lists what fails to compile.
//
// Each check counts under its oracle's name and fails the test with that name, so that a run shows which held and
// how often.
#pragma once

#include "bgraph/draw_button.h"
#include "dbi/request_types.h"
#include "dbi/session.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/painter_bar.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "gf/data/control_codes.h"
#include "library/check_out.h"
#include "library/library.h"
#include "objmgr/classes.h"
#include "objmgr/library_list.h"
#include "painters/application/application_painter.h"
#include "painters/application/list_data.h"
#include "painters/canvas/canvas.h"
#include "painters/gridform/objects/style_dialog.h"
#include "painters/gridform/sheet/new_dialog.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/source/new_source.h"
#include "painters/gridform/source_writer.h"
#include "painters/library/entry_listing.h"
#include "painters/library/operations.h"
#include "painters/library/sheet/sheet.h"
#include "painters/menu/menu_painter.h"
#include "painters/preview/preview_sheet.h"
#include "painters/script/debugger/debugger.h"
#include "painters/script/script_source.h"
#include "painters/script/sheet.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profile_file.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/structure/structure_painter.h"
#include "painters/surface/object_source.h"
#include "painters/surface/sheet.h"
#include "painters/surface/surface_geometry.h"
#include "painters/table/sheet/workspace.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "shared/date_time.h"
#include "shared/display_format.h"
#include "shared/environment_profile.h"
#include "shared/strings.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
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
    static constexpr std::string_view sheet_titles = "sheet titles and changed marks agree with the store";
    static constexpr std::string_view every_changed_mark = "the changed mark of every sheet";
    static constexpr std::string_view source_as_saved = "the source a save would store, against the entry";
    static constexpr std::string_view source_as_read = "the source a save would store, against the entry as first read";
    static constexpr std::string_view check_out_marks = "check-out marks agree with the libraries";
    static constexpr std::string_view keys_and_indexes = "keys and indexes";
    static constexpr std::string_view database_painter = "database painter shows the catalog";
    static constexpr std::string_view profile_dialogs = "profile holds what the dialogs last wrote";
    static constexpr std::string_view sheets_behind = "sheets behind the active one show the libraries";
    static constexpr std::string_view runs_stored_code = "a run runs the code as stored";

    // The file that the token lines of the application's open event write, one key a token, in the section
    // `token_section`; none where the test stores no tokens.
    std::string token_file;
    static constexpr std::string_view token_section = "run";

    // The line that stores `token` in the application's open event, as a user's script would leave a trace; what
    // it writes comes through the external function that the application declares, so that a run shows that
    // the application calls its own.
    static std::string token_line(std::string_view file, std::string_view token)
    {
        return fmt::format("SetProfileString(\"{}\", \"{}\", \"{}\", String(abs(-1)))", file, token_section, token);
    }

    // Whether the last action may have given a dialog that it opened input after it opened, as a double click
    // whose second press falls on it: what it shows then is not what it opened with.
    bool input_after_opening = false;

    // Asks the database that `like` is connected to, on a connection of the test's own made as that one was: each
    // row as its values joined by "|". Throws when the database cannot answer.
    std::function<std::vector<std::string>(const DbiSession& like, std::string_view select)> ask_database;

    // A check of `oracle`: counted, and a failure naming it when it does not hold.
    bool holds(std::string_view oracle, bool held, const std::string& why = {})
    {
        ++counts_[std::string(oracle)];
        if (!held)
            ADD_FAILURE() << "oracle \"" << oracle << "\": " << why;
        return held;
    }

    // A check of `oracle` on one of the things it checks, counted under both.
    bool holds_on(std::string_view oracle, std::string_view part, bool held, const std::string& why = {})
    {
        ++part_counts_[std::string(oracle)][std::string(part)];
        return holds(oracle, held, std::string(part) + ": " + why);
    }

    unsigned count(std::string_view oracle) const
    {
        const auto found = counts_.find(std::string(oracle));
        return found == counts_.end() ? 0 : found->second;
    }

    unsigned count_on(std::string_view oracle, std::string_view part) const
    {
        const auto found = part_counts_.find(std::string(oracle));
        if (found == part_counts_.end())
            return 0;
        const auto checked = found->second.find(std::string(part));
        return checked == found->second.end() ? 0 : checked->second;
    }

    void print(std::ostream& out) const
    {
        for (const std::string_view oracle : {library_painter, application_painter, status_line, debugger_close,
                 round_trip, executable, entries_compile, reconnects, sheet_titles, database_painter, profile_dialogs,
                 sheets_behind, runs_stored_code, check_out_marks}) {
            out << "oracle \"" << oracle << "\": checked " << count(oracle) << " times\n";
            if (const auto parts = part_counts_.find(std::string(oracle)); parts != part_counts_.end())
                for (const auto& [part, checked] : parts->second)
                    out << "  " << part << ": " << checked << "\n";
        }
    }

    // The views of the libraries on every sheet, each sheet's title and changed mark, and the status line, once a
    // command is over: a dialog still open may be at work on the libraries, and the sheets hear of what was stored
    // once it closes, at the next message.
    void check_views(SysPainterContext& context)
    {
        if (GetActiveWindow() != context.frame)
            return;
        const CheckScope looking(*this);
        check_library_sheet(context);
        check_application_panel(context);
        check_status_line(context);
        check_sheet_titles(context);
        check_sources_as_saved(context);
        check_changed_marks(context);
        // The sheets behind hear of what was stored, and show nothing else that could change.
        const std::vector<HWND> sheets = sys_all_sheets(context);
        if (context.library_changes_told != lmi_change_count()
            || (behind_checked_at_ == lmi_change_count() && behind_checked_ == sheets))
            return;
        behind_checked_at_ = lmi_change_count();
        behind_checked_ = sheets;
        for (const HWND sheet : sheets) {
            if (sheet == sys_active_sheet(context))
                continue;
            check_library_sheet(context, sheet, sheets_behind);
            check_application_panel(context, sheet, sheets_behind);
        }
    }

    // The library painter lists again on its activation, and every sheet hears of what another one stored, so
    // each library painter shows each library that it has open as the library holds it: every entry, with its
    // time, size and comment.
    void check_library_sheet(SysPainterContext& context, HWND window = {}, std::string_view oracle = library_painter)
    {
        PlSheet* sheet = pl_sheet(window ? window : sys_active_sheet(context));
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
            holds(oracle, shown_text == stored_text,
                library->path + " shows\n" + shown_text + "where it holds\n" + stored_text);
        }
    }

    // The application painter's tree shows each object's time, size, comment and check-out mark as the object's
    // library holds them: the active one, or with `window` that one.
    void check_application_panel(
        SysPainterContext& context, HWND window = {}, std::string_view oracle = application_painter)
    {
        const HWND found{static_cast<std::uint16_t>(SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, pa_painter_id))};
        PaSheetData* data = found ? sys_sheet_data<PaSheetData>(nullptr, found) : nullptr;
        const HWND active = window ? window : sys_active_sheet(context);
        if (!data || !data->list || !active || (active != data->painter_window && active != data->sheet_window))
            return;
        std::string shown_text, stored_text, shown_marks, stored_marks;
        for (const auto& item : data->list->items) {
            shown_text += fmt::format("{} in {}: {}, {} bytes, \"{}\", out to \"{}\"\n", item->name, item->library,
                item->modified_text, item->size_text, item->comments, item->check_out_user);
            stored_text += stored_entry_text(*item);
            shown_marks += fmt::format("{} in {} out to \"{}\"\n", item->name, item->library, item->check_out_user);
            stored_marks += fmt::format("{} in {} out to \"{}\"\n", item->name, item->library, stored_user(*item));
        }
        holds_on(check_out_marks, "application painter's tree", shown_marks == stored_marks,
            "the tree shows\n" + shown_marks + "where the libraries hold\n" + stored_marks);
        holds(oracle, shown_text == stored_text,
            "the tree shows\n" + shown_text + "where the libraries hold\n" + stored_text);
    }

    // What the status line says of a named thing is so now: "Opened X in L" names a sheet still open on X;
    // "Saved X in L" an object that L holds, "Deleted X in L" one that it holds no more; "Rows F to L of N" and "Row R
    // of N" the rows of the active sheet's preview, "Page P of N" a page of its print preview; that an open painter
    // kept a run from starting, a sheet open since it was said; and no text of work going on stands once the command is
    // over, but a preview's retrieve that goes on. The idle text names nothing, and is not counted.
    void check_status_line(SysPainterContext& context)
    {
        static const std::regex object_told(R"(^(Opened|Saved|Deleted) (\S+) in (.+)$)");
        static const std::regex rows(R"(^Rows? (\d+)(?: to (\d+))? of (\d+)$)");
        static const std::regex pages(R"(^Page (\d+) of (\d+)$)");
        static const std::regex retrieving(R"(^Hit Cancel to stop retrieval\.  Rows retrieved: \d+$)");
        // The texts of the painters' work while it goes on, each of which a command gives back once it is over.
        static const std::regex working(
            R"(^(Connecting|Creating|Updating|Deleting|Copying|Moving|Regenerating|Exporting|Importing|Optimizing|)"
            R"(Building|Checking (out|in)|Clearing|Registering|Synchronizing|Searching|Converting|Inspecting|)"
            R"(Printing|Loading|Opening|Saving|Finding|Retrieving)\b.*)");
        const std::string text = sys_status_text(context);
        if (text != told_) {
            told_ = text;
            sheets_when_told_ = sys_all_sheets(context);
        }
        std::smatch match;
        if (std::regex_match(text, match, rows))
            return check_row_count(context, text, std::stol(match[3].str()));
        if (std::regex_match(text, match, pages))
            return check_page(context, text, std::stol(match[1].str()), std::stol(match[2].str()));
        if (std::regex_match(text, match, object_told)) {
            const std::string verb = match[1].str();
            if (verb == "Opened")
                return check_opened(context, text, ascii_lower(match[2].str()));
            return check_told_entry(text, match[2].str(), match[3].str(), verb == "Saved");
        }
        if (text == "An open painter kept the application from running.") {
            const std::vector<HWND> open = sys_all_sheets(context);
            return (void)holds_on(status_line, "a painter kept the run from starting",
                std::ranges::any_of(
                    sheets_when_told_, [&open](HWND sheet) { return std::ranges::find(open, sheet) != open.end(); }),
                "the status line says \"" + text + "\" though every sheet open when it said so has closed");
        }
        if (std::regex_match(text, retrieving)) {
            const PgftSheet* preview = pgft_sheet(sys_active_sheet(context));
            return (void)holds_on(status_line, "work going on", preview && preview->retrieving,
                "the status line says \"" + text + "\" with no retrieve going on in the active sheet \""
                    + GetWindowText(sys_active_sheet(context)) + "\"");
        }
        if (std::regex_match(text, working))
            holds_on(
                status_line, "work going on", false, "the status line says \"" + text + "\" once the command is over");
    }

    // "Opened X in L": a sheet on X is open. A sheet is on X when its title names X after its kind, not as a part
    // of a longer name nor as its ancestor.
    void check_opened(SysPainterContext& context, const std::string& text, const std::string& name)
    {
        std::string titles;
        for (const HWND sheet : sys_all_sheets(context)) {
            const std::string title = GetWindowText(sheet);
            titles += " [" + title + "]";
            if (titled_on(ascii_lower(title), name))
                return (void)holds_on(status_line, "opened", true);
        }
        holds_on(status_line, "opened", false,
            "the status line says \"" + text + "\" with the sheets" + (titles.empty() ? " none" : titles));
    }

    // "Saved X in L" while L holds an object X, "Deleted X in L" while it holds none.
    void check_told_entry(const std::string& text, const std::string& name, const std::string& library, bool saved)
    {
        const bool held = names_held(library).contains(ascii_lower(name));
        holds_on(status_line, saved ? "saved" : "deleted", held == saved,
            "the status line says \"" + text + "\" where the library holds " + (held ? "an" : "no") + " object "
                + name);
    }

    // The names of the objects that a library holds, in lower case; none when it cannot be listed.
    const std::set<std::string>& names_held(const std::string& library)
    {
        const FileVersion version = file_version(library);
        auto& [known, names] = names_held_[library];
        if (known == version && version != FileVersion{})
            return names;
        known = version;
        names.clear();
        for (const PlListedEntry& entry : pl_list_library(library, {}).value_or(std::vector<PlListedEntry>{}))
            names.insert(ascii_lower(entry.name));
        return names;
    }

    // Whether a sheet's title, "Kind - name" with perhaps " inherited from ancestor" or more after it, is on
    // `name`; both in lower case.
    static bool titled_on(const std::string& title, const std::string& name)
    {
        const std::size_t dash = title.find(" - ");
        if (dash == std::string::npos)
            return false;
        const std::string rest = title.substr(dash + 3);
        return rest == name || rest.starts_with(name + " ");
    }

    // The rows that the status line counts are those of the active sheet's preview.
    void check_row_count(SysPainterContext& context, const std::string& text, long count)
    {
        const PgftSheet* preview = pgft_sheet(sys_active_sheet(context));
        const long held = rows_held(preview);
        holds_on(status_line, "rows", held == count, told_of_rows(context, text, preview, held));
    }

    // "Page P of N" is said of the active sheet's preview in print preview: with rows, of a page among its pages;
    // with none, of the one empty page that it shows, "Page 1 of 1".
    void check_page(SysPainterContext& context, const std::string& text, long page, long pages)
    {
        const PgftSheet* preview = pgft_sheet(sys_active_sheet(context));
        const long held = rows_held(preview);
        const bool so = preview && preview->print_preview
            && (held > 0 ? 1 <= page && page <= pages : held == 0 && page == 1 && pages == 1);
        holds_on(status_line, "pages", so, told_of_rows(context, text, preview, held));
    }

    // The rows that a preview's Gridform holds; -1 without one.
    static long rows_held(const PgftSheet* preview)
    {
        return preview && preview->gridform ? static_cast<long>(SendMessage(preview->gridform, GFM_ROW_COUNT)) : -1;
    }

    static std::string told_of_rows(
        SysPainterContext& context, const std::string& text, const PgftSheet* preview, long held)
    {
        return "the status line says \"" + text + "\" where the active sheet \""
            + GetWindowText(sys_active_sheet(context)) + "\" "
            + (preview ? "holds " + std::to_string(held) + " rows" + (preview->print_preview ? " in print preview" : "")
                       : "shows no rows");
    }

    // Each sheet on a stored object is titled with the object's name, "(Untitled)" until it is first stored; a
    // titled one is on an object that its library holds. The library painter deletes and moves a Gridform's
    // entries whatever sheet has them open, and that sheet may then store its object again; so an object that the
    // library held, and that an action on another sheet took away, may be missing.
    void check_sheet_titles(SysPainterContext& context)
    {
        // A sheet that another one takes the place of for a while, as a preview does, is not among them meanwhile.
        std::erase_if(held_, [](const auto& sheet) { return !IsWindow(sheet.first); });
        for (const HWND sheet : sys_all_sheets(context)) {
            const std::optional<SheetObject> object = sheet_object(sheet);
            if (!object)
                continue;
            const std::string title = GetWindowText(sheet);
            if (!holds(sheet_titles, title == object->title,
                    "the sheet is titled \"" + title + "\", not \"" + object->title + "\", on " + object->described()))
                return;
            if (object->entry.empty())
                continue;
            HeldObject place{object->data, {object->library, object->entry}};
            const auto before = held_.find(sheet);
            const bool same =
                before != held_.end() && before->second.data == place.data && before->second.place == place.place;
            if (stamp_of(object->library, object->entry))
                held_[sheet] = place;
            else if (same && (before->second.taken_elsewhere || active_before_.sheet != sheet))
                before->second.taken_elsewhere = true;
            else
                holds(sheet_titles, false,
                    "the sheet \"" + title + "\" is on " + object->described() + ", which its library does not hold");
        }
    }

    // The changed mark of every sheet's object, against the sheets as they were when the frame last took an
    // action: cleared by an action of the sheet's that stored the object (a Save As stores it elsewhere), set by
    // one that changed what the sheet shows of it without storing it, and never cleared without a store. A store
    // of the same entry from another sheet leaves this one's mark as it was.
    void check_changed_marks(SysPainterContext& context)
    {
        for (auto& [sheet, before] : sheets_before_) {
            if (!IsWindow(sheet))
                continue;
            const std::optional<SheetObject> object = sheet_object(sheet);
            if (!object || object->data != before.object.data)
                continue;
            const std::optional<EntryStamp> stamp =
                object->entry.empty() ? std::nullopt : stamp_of(object->library, object->entry);
            const bool same_object = object->library == before.object.library && object->entry == before.object.entry;
            const bool stored = stamp && (!same_object || stamp != before.stamp);
            const bool acting = sheet == acting_sheet_;
            // A store that a box asked for may be followed, within the action's presses, by a change of the
            // sheet's: the second press of a double-click that closed the box lands on the sheet behind it.
            if (stored) {
                if ((acting || !same_object) && !input_after_opening)
                    holds_on(sheet_titles, every_changed_mark, !object->modified,
                        "the sheet \"" + object->title + "\" stored " + object->described()
                            + " and is still marked changed");
                continue;
            }
            if (!same_object)
                continue;
            // A store of what the library held already leaves the entry's time, in seconds, and size as they were;
            // the file is written all the same. An object's function or structure, which is no entry, goes back to
            // the object's sheet, which stores it.
            const bool written = object->entry.empty() || file_version(object->library) != before.library_version;
            if (!holds_on(sheet_titles, every_changed_mark, !before.object.modified || object->modified || written,
                    "the sheet \"" + object->title + "\" cleared its changed mark without storing "
                        + object->described()))
                continue;
            // An untitled object may have given way to a new one, as New or Open asks to save the old one first and
            // goes on whether it was stored or not: the sheet is then on another untitled object.
            if (before.object.entry.empty() && (lmi_change_count() != changes_before_ || asked_to_save()))
                continue;
            // A sheet that held no part yet was still loading its object.
            if (before.object.parts != 0 && object->parts != before.object.parts)
                holds_on(sheet_titles, every_changed_mark, object->modified,
                    "the sheet \"" + object->title + "\" went from " + std::to_string(before.object.parts) + " to "
                        + std::to_string(object->parts) + " parts of " + object->described()
                        + " without storing it, and is not marked changed");
            else if (const std::string shown = shown_of(sheet); shown != before.shown)
                holds_on(sheet_titles, every_changed_mark, object->modified,
                    "the sheet \"" + object->title + "\" changed what it shows of " + object->described()
                        + " without storing it, and is not marked changed: from\n" + before.shown + "to\n" + shown);
        }
        remember_sheets(context);
    }

    // A sheet whose mark is clear holds what its library holds: the source that its save would store, written by
    // the painter's own writer without storing anything, is the stored entry's, so that a change of any attribute
    // or property counts. Source that another program wrote, in an order and a layout of its own, the painter
    // writes otherwise and still means the same: until the sheet stores it, its writing of the entry as it first
    // read it stands for the entry. What an action changes it changes on the sheet that took it or that it left
    // active, so the others are written once, when first seen, and not after every action.
    void check_sources_as_saved(SysPainterContext& context)
    {
        std::erase_if(agreed_, [](const auto& sheet) { return !IsWindow(sheet.first); });
        const HWND active = sys_active_sheet(context);
        for (const HWND sheet : sys_all_sheets(context)) {
            if (sheet != active && sheet != acting_sheet_ && agreed_.contains(sheet))
                continue;
            const std::optional<SheetObject> object = sheet_object(sheet);
            if (!object || object->entry.empty() || object->modified)
                continue;
            std::optional<std::vector<std::string>> blocks = source_as_saved_of(sheet);
            std::optional<std::string> stored = stored_source(object->library, object->entry);
            if (!blocks || !stored)
                continue;
            if (sys_sheet_data<PmSheetData>(nullptr, sheet)) {
                std::erase_if(*blocks, is_empty_item_destroy);
                for (std::string& block : *blocks)
                    block = without_repeated_menu_declarations(block);
                stored = without_repeated_menu_declarations(*stored);
            }
            const auto missing = std::ranges::find_if(
                *blocks, [&](const std::string& block) { return stored->find(block) == std::string::npos; });
            const StoredSource now{object->data, object->library, object->entry, std::hash<std::string>{}(*stored)};
            SourceRead& read = agreed_[sheet];
            const bool first_read = read.stored != now;
            const bool held = missing == blocks->end();
            if (held || first_read) {
                if (held)
                    holds_on(sheet_titles, source_as_saved, true);
                read = {now, std::move(*blocks), held || (!first_read && read.as_stored)};
                continue;
            }
            if (read.as_stored) {
                holds_on(sheet_titles, source_as_saved, false,
                    "the sheet \"" + object->title + "\" would store\n" + *missing + "which " + object->described()
                        + " does not hold, and is not marked changed; it holds\n" + *stored);
                continue;
            }
            const auto changed = std::ranges::mismatch(*blocks, read.blocks);
            holds_on(sheet_titles, source_as_read, changed.in1 == blocks->end() && changed.in2 == read.blocks.end(),
                "the sheet \"" + object->title + "\" would store\n"
                    + (changed.in1 == blocks->end() ? std::string("nothing more") : *changed.in1) + "where it read\n"
                    + (changed.in2 == read.blocks.end() ? std::string("nothing more") : *changed.in2) + "of "
                    + object->described() + ", and is not marked changed");
        }
    }

    // A menu's item whose level holds no live item, as one that Next Level opened and left empty, gets a destroy
    // script that destroys nothing, which a run does not tell from none.
    static bool is_empty_item_destroy(const std::string& block)
    {
        return block.starts_with("on ") && block.ends_with(".destroy\nend on\n")
            && block.find('\n') + 1 == block.size() - std::string_view("end on\n").size();
    }

    // A menu's forward block declares an item twice without members, short form and full form alike, when its
    // level holds no live item: a top-level item without children always, and an item whose drop-down was opened
    // by Next Level and left empty, which changes nothing of the menu (the sheet stays unmodified). The second of two
    // such declarations in a row says nothing more, so the texts are compared without it.
    static std::string without_repeated_menu_declarations(const std::string& text)
    {
        std::string kept;
        std::string_view last;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string_view line = std::string_view(text).substr(at, end - at);
            const std::size_t closing = text.find('\n', end);
            const std::string_view next = closing == std::string::npos
                ? std::string_view(text).substr(end)
                : std::string_view(text).substr(end, closing + 1 - end);
            if (line.starts_with("type ") && line.find(" from menu within ") != std::string_view::npos
                && next == "end type\n") {
                const std::string_view pair = std::string_view(text).substr(at, end + next.size() - at);
                if (pair != last)
                    kept += pair;
                last = pair;
                at = end + next.size();
                continue;
            }
            kept += line;
            last = {};
            at = end;
        }
        return kept;
    }

    // The blocks of source that a sheet's save would store, each with LF line ends; none for a sheet that stores
    // no entry of its own.
    static std::optional<std::vector<std::string>> source_as_saved_of(HWND sheet)
    {
        std::vector<std::string> blocks;
        const auto add = [&](std::string block) {
            std::erase(block, '\r');
            if (!block.empty())
                blocks.push_back(std::move(block));
        };
        if (const KvwsSheet* painted = kvws_find_sheet(sheet); painted && painted->sheet_window == sheet) {
            if (!painted->painter_context)
                return std::nullopt;
            const KvwsObjectSource source = kvws_write_object_source(*painted, painted->objects());
            const auto add_class = [&](const KvwsClassSource& blocks_of) {
                add(blocks_of.definition);
                add(blocks_of.create.value_or(""));
                add(blocks_of.destroy.value_or(""));
            };
            add(source.forward);
            add_class(source.object);
            for (const KvwsClassSource& control : source.controls)
                add_class(control);
        } else if (PmSheetData* menu = sys_sheet_data<PmSheetData>(nullptr, sheet); menu && menu->header) {
            const PmMenuSource source = pm_build_source(*menu->header);
            add(source.forward);
            for (const auto* kind : {&source.types, &source.creates, &source.destroys})
                for (const PmSourceBlock& block : *kind)
                    add(block.text);
        } else if (const DavSheet* gridform = dav_sheet(sheet); gridform && gridform->loaded) {
            add(dav_gen_syntax(gridform->painter.model));
        } else if (const PstSheet* structure = sys_sheet_data<PstSheet>(nullptr, sheet);
            structure && structure->sheet_window == sheet && structure->painter_id == pst_global_structure) {
            add(pst_build_structure_source(structure->variables, structure->structure_name, true));
        } else if (const PsSheet* script = ps_sheet(sheet); script && script->sheet == sheet && script->editor
            && script->mode == PsMode::function && script->kind == PsPainterKind::function) {
            add(ps_function_source(script->declaration, ps_editor_text(*script)));
        } else {
            return std::nullopt;
        }
        return blocks;
    }

    // A library entry's source, with LF line ends; none when the library holds no such entry.
    std::optional<std::string> stored_source(const std::string& library, const std::string& entry)
    {
        const auto key = std::pair{ascii_lower(library), ascii_lower(entry)};
        const FileVersion version = file_version(library);
        if (const auto found = sources_.find(key); found != sources_.end() && found->second.first == version)
            return found->second.second;
        std::optional<std::string> source;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read)) {
            std::string text;
            if (lmi_load_entry(*opened, entry, text) == LmiResult::ok) {
                if (const std::size_t end = text.find('\0'); end != std::string::npos)
                    text.resize(end);
                std::erase(text, '\r');
                source = std::move(text);
            }
        }
        sources_[key] = {version, source};
        return source;
    }

    // What a sheet shows of its object beyond its parts: a window's or user object's controls, each with its
    // name and place; a global function's script. An event's script or an object's function is the object's,
    // whose sheet it goes back to. Empty where nothing is taken.
    static std::string shown_of(HWND sheet)
    {
        std::string shown;
        if (const KvwsSheet* painted = kvws_find_sheet(sheet); painted && painted->sheet_window == sheet) {
            for (const auto& control : painted->controls) {
                if (!control->record)
                    continue;
                // A drawn control is painted on the window, at its record's place; any other is a window of its own
                // within it, whose corner moves as it is dragged. Its size is the record's: a drop-down list's window
                // is higher while the list is down.
                const HWND window = control->window();
                RECT place = kvws_record_place(*control);
                if (!kvws_is_drawn(*control) && window && GetParent(window)) {
                    const RECT screen = GetWindowRect(window);
                    POINT corner{screen.left, screen.top};
                    ScreenToClient(GetParent(window), corner);
                    place = {
                        corner.x, corner.y, corner.x + place.right - place.left, corner.y + place.bottom - place.top};
                }
                shown += fmt::format("{} at {},{} {}x{}\n", control->name, place.left, place.top,
                    place.right - place.left, place.bottom - place.top);
            }
        } else if (const PsSheet* script = ps_sheet(sheet); script && script->sheet == sheet && script->editor
            && script->mode == PsMode::function && script->kind == PsPainterKind::function) {
            shown = GetWindowText(script->editor) + "\n";
        }
        return shown;
    }

    // Whether a box asked to save changes since the sheets were remembered.
    bool asked_to_save() const
    {
        for (std::size_t box = boxes_at_remembering_; box < ui_.boxes().size(); ++box) {
            if (ui_.boxes()[box].text.starts_with("Save changes"))
                return true;
        }
        return false;
    }

    // The sheets and their objects as they are when the frame takes an action; kept while a dialog takes them.
    void remember_sheets(SysPainterContext& context)
    {
        sheets_before_.clear();
        acting_sheet_ = {};
        changes_before_ = lmi_change_count();
        boxes_at_remembering_ = ui_.boxes().size();
        if (GetActiveWindow() != context.frame)
            return;
        acting_sheet_ = sys_active_sheet(context);
        for (const HWND sheet : sys_all_sheets(context)) {
            if (std::optional<SheetObject> object = sheet_object(sheet)) {
                SheetBefore& before = sheets_before_[sheet];
                before.stamp = object->entry.empty() ? std::nullopt : stamp_of(object->library, object->entry);
                before.library_version = object->library.empty() ? FileVersion{} : file_version(object->library);
                before.object = std::move(*object);
                before.shown = shown_of(sheet);
            }
        }
    }

    // The database painter's table windows, each with its column names, against the database's catalog. A
    // painter reads a table again only after its own changes, so a difference that an action on another sheet made
    // (a statement run elsewhere) may stay as it was; a new one that an action on the painter left is a fault. The
    // catalog is read around the actions on a painter only: before the first of a row of them, what differs came
    // from elsewhere.
    void check_database_painters(SysPainterContext& context)
    {
        if (!active_before_ || !pdt_workspace_of(active_before_.sheet)) {
            catalog_read_after_last_action_ = false;
            return;
        }
        // A dialog still open, as Alter Table, edits the painter's copy of the table until it is OK'd or cancelled.
        if (GetActiveWindow() != context.frame)
            return;
        compare_database_painters(context, active_before_.sheet);
        catalog_read_after_last_action_ = true;
    }

    void check_database_painters_before(SysPainterContext& context)
    {
        if (catalog_read_after_last_action_ || GetActiveWindow() != context.frame
            || !pdt_workspace_of(sys_active_sheet(context)))
            return;
        compare_database_painters(context, {});
        catalog_read_after_last_action_ = true;
    }

    // At the end, what agrees with the catalog; a difference may have come from the actions on other sheets since
    // the last action on a painter.
    void check_database_painters_at_the_end(SysPainterContext& context)
    {
        if (!catalog_read_after_last_action_ && GetActiveWindow() == context.frame)
            compare_database_painters(context, {});
    }

    // The painters against the catalog: each difference holds when it was there before or when `acting` is
    // another sheet than the painter's.
    void compare_database_painters(SysPainterContext& context, HWND acting)
    {
        std::vector<PdtWorkspace*> painters;
        for (const HWND sheet : sys_all_sheets(context)) {
            if (PdtWorkspace* workspace = pdt_workspace_of(sheet); workspace && workspace->sheet)
                painters.push_back(workspace);
        }
        if (painters.empty() || !ask_database || !context.connection || !context.connection->connection)
            return;
        // The painters share the environment's connection, which the user may have taken to another database.
        std::optional<std::map<std::string, std::string>> catalog = catalog_columns(*context.connection);
        std::optional<std::map<std::string, std::string>> keys = catalog_keys(*context.connection);
        if (!catalog || !keys)
            return;
        for (PdtWorkspace* workspace : painters) {
            auto& known = catalog_differences_[workspace->sheet_window];
            std::map<std::string, std::pair<std::string, std::string>> now;
            const bool elsewhere = acting != workspace->sheet_window;
            // A difference holds when an action elsewhere may have left it, or when it was there before.
            const auto judge = [&](std::string_view part, const std::string& name, const std::string& key,
                                   const std::string& shown, const std::string& held) {
                const std::string why =
                    "the database painter shows " + name + " with " + shown + "where the catalog has " + held;
                if (shown == held)
                    return (
                        void)(part.empty() ? holds(database_painter, true) : holds_on(database_painter, part, true));
                now[key] = {shown, held};
                const auto before = known.find(key);
                const bool held_before = elsewhere || (before != known.end() && before->second == now[key]);
                part.empty() ? holds(database_painter, held_before, why)
                             : holds_on(database_painter, part, held_before, why);
            };
            for (const PdtTablePtr& table : workspace->sheet->tables) {
                if (table->is_new)
                    continue;
                std::string shown;
                for (const PdtColumnDef& column : table->columns) {
                    if (!column.is_new)
                        shown += shown_column(workspace->sheet->session(), column);
                }
                const std::string name = ascii_lower(table->name);
                const auto listed = catalog->find(name);
                if (listed == catalog->end()) {
                    judge({}, name, name, shown, "(no such table)");
                    continue;
                }
                judge({}, name, name, shown, listed->second);
                const auto keyed = keys->find(name);
                judge(keys_and_indexes, name, name + " keys", shown_keys(*table),
                    keyed == keys->end() ? std::string() : keyed->second);
            }
            known = std::move(now);
        }
    }

    // A table's primary key, foreign keys and indexes as the painter holds them, each with its columns by name,
    // in the terms of `catalog_keys`: "primary key (a,b) ", "foreign key (c) references t ", "index i unique
    // (a) ", the foreign keys and indexes in the order of their text.
    static std::string shown_keys(const PdtTableDef& table)
    {
        const auto at_position = [&](int position) {
            return position >= 1 && position <= std::ssize(table.columns)
                ? ascii_lower(table.columns[static_cast<std::size_t>(position - 1)].name)
                : "(column " + std::to_string(position) + ")";
        };
        const auto numbered = [&](int number) {
            const auto column = std::ranges::find(table.columns, number, &PdtColumnDef::number);
            return column == table.columns.end() ? "(column " + std::to_string(number) + ")"
                                                 : ascii_lower(column->name);
        };
        const auto listed = [](const std::vector<int>& columns, const auto& name_of) {
            std::string text = "(";
            for (const int column : columns)
                text += (text.size() > 1 ? "," : "") + name_of(column);
            return text + ")";
        };
        std::string text;
        if (table.primary_key)
            text += "primary key " + listed(table.primary_key->columns, at_position) + " ";
        std::set<std::string> others;
        for (const OdbForeignKeyDef& key : table.foreign_keys)
            others.insert("foreign key " + listed(key.columns, at_position) + " references "
                + ascii_lower(key.referenced_table) + " ");
        for (const PdtIndexDef& index : table.indexes)
            others.insert("index " + ascii_lower(index.name) + (index.unique ? " unique " : " ")
                + listed(index.columns, numbered) + " ");
        for (const std::string& other : others)
            text += other;
        return text;
    }

    // Each table's keys and indexes as the database's own catalog lists them, in the terms of `shown_keys`, by
    // the table's name in lower case; none when the database does not answer. A table with none is not listed.
    std::optional<std::map<std::string, std::string>> catalog_keys(const DbiSession& connection)
    {
        const bool postgres = ascii_lower(connection.dbparm).find("postgres") != std::string::npos;
        // Each row: the table, the key's kind ("p", "f" or "i"), its name or number, what it refers to or whether
        // it is unique, and one of its columns after its place in the key.
        const std::string_view select = postgres
            ? "select lower(t.relname), c.contype, c.conname, coalesce(lower(r.relname), ''), k.seq, "
              "lower(a.attname) from pg_constraint c join pg_class t on t.oid = c.conrelid join pg_namespace n on "
              "n.oid = t.relnamespace left join pg_class r on r.oid = c.confrelid cross join unnest(c.conkey) with "
              "ordinality k(att, seq) join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.att where "
              "c.contype in ('p', 'f') and n.nspname not in ('pg_catalog', 'information_schema') union all "
              "select lower(t.relname), 'i', lower(i.relname), case when x.indisunique then 'unique' else '' end, "
              "k.seq, lower(a.attname) from pg_index x join pg_class t on t.oid = x.indrelid join pg_class i on "
              "i.oid = x.indexrelid join pg_namespace n on n.oid = t.relnamespace cross join unnest(x.indkey) with "
              "ordinality k(att, seq) join pg_attribute a on a.attrelid = t.oid and a.attnum = k.att where "
              "n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast') order by 1, 2, 3, 5"
            : "select lower(m.name), 'p', '', '', p.pk, lower(p.name) from sqlite_master m join "
              "pragma_table_info(m.name) p where m.type = 'table' and p.pk > 0 union all select lower(m.name), 'f', "
              "f.id, lower(f.\"table\"), f.seq, lower(f.\"from\") from sqlite_master m join "
              "pragma_foreign_key_list(m.name) f where m.type = 'table' union all select lower(m.name), 'i', "
              "lower(i.name), case when i.\"unique\" then 'unique' else '' end, c.seqno, lower(c.name) from "
              "sqlite_master m join pragma_index_list(m.name) i join pragma_index_info(i.name) c where m.type = "
              "'table' order by 1, 2, 3, 5";
        std::vector<std::string> rows;
        try {
            rows = ask_database(connection, select);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        std::map<std::string, std::map<std::tuple<std::string, std::string, std::string>, std::string>> gathered;
        for (const std::string& row : rows) {
            std::vector<std::string> fields;
            std::istringstream split(row);
            for (std::string field; std::getline(split, field, '|');)
                fields.push_back(field);
            fields.resize(6);
            std::string& columns = gathered[fields[0]][{fields[1], fields[2], fields[3]}];
            columns += (columns.empty() ? "" : ",") + fields[5];
        }
        std::map<std::string, std::string> keys;
        for (const auto& [table, of_table] : gathered) {
            std::string primary;
            std::set<std::string> others;
            for (const auto& [key, columns] : of_table) {
                const auto& [kind, name, other] = key;
                if (kind == "p")
                    primary = "primary key (" + columns + ") ";
                else if (kind == "f")
                    others.insert("foreign key (" + columns + ") references " + other + " ");
                else
                    others.insert("index " + name + (other.empty() ? " " : " unique ") + "(" + columns + ") ");
            }
            std::string& text = keys[table];
            text = primary;
            for (const std::string& key : others)
                text += key;
        }
        return keys;
    }

    // The settings dialogs that write the profile. Before each action in one: what it shows, which its OK would
    // write, and when it has just opened, that it shows what its sheet last took; after the action that closed it,
    // that the profile holds what it showed if its sheet took it, and is as it was if not.
    void check_profile_dialog_before(SysPainterContext& context)
    {
        forget_closed_sheets(context);
        const HWND dialog = GetActiveWindow();
        const ProfileDialog* kind = profile_dialog_of(dialog);
        // A box that a dialog shows over itself, as for a number it refuses, leaves it open as it was.
        if (!kind && open_dialog_.dialog && IsWindow(open_dialog_.dialog) && dialog
            && GetWindow(dialog, GW_OWNER) == open_dialog_.dialog)
            return;
        if (!kind) {
            open_dialog_ = {};
            return;
        }
        // Generation Options, opened from the New dialog, leaves it open under it, to be judged once it closes.
        if (open_dialog_.dialog && open_dialog_.dialog != dialog && IsWindow(open_dialog_.dialog)
            && GetWindow(dialog, GW_OWNER) == open_dialog_.dialog)
            outer_dialog_ = std::exchange(open_dialog_, {});
        if (kind->owner == SettingsOwner::profile)
            return check_profile_held_dialog_before(dialog, *kind);
        // A settings dialog is modal over the sheet whose command opened it.
        const HWND sheet = sys_active_sheet(context);
        SheetSettings* settings = settings_of(context, sheet, *kind);
        if (!settings)
            return;
        if (open_dialog_.dialog != dialog) {
            open_dialog_ = {dialog, sheet, kind, read_profile(*kind), {}, sheet_state(sheet, *kind)};
            const std::vector<std::string> shown = shown_in(dialog, *kind, false);
            holds_on(profile_dialogs, kind->caption, input_after_opening || shown == settings->taken,
                std::string(kind->caption) + " of \"" + GetWindowText(sheet) + "\" opens showing " + joined(shown)
                    + "where its sheet last took " + joined(settings->taken));
        }
        open_dialog_.written = shown_in(dialog, *kind, true);
    }

    // Input given to a settings dialog in the middle of an action whose later presses may close it, as a check
    // box clicked before OK: what the dialog shows from then on is what its OK writes.
    void note_dialog_input(SysPainterContext& context)
    {
        const CheckScope looking(*this);
        check_profile_dialog_before(context);
    }

    void check_profile_dialog_after(SysPainterContext& context)
    {
        if (!open_dialog_.dialog)
            return;
        if (IsWindow(open_dialog_.dialog)) {
            // An OK whose action failed keeps the dialog open, but its sheet has taken what it showed and the
            // profile holds it: what a later close is judged against.
            if (open_dialog_.kind->owner == SettingsOwner::profile)
                return;
            const std::vector<std::string> now = sheet_state(open_dialog_.sheet, *open_dialog_.kind);
            if (!now.empty() && now != open_dialog_.sheet_before && now == open_dialog_.written) {
                SheetSettings* settings = settings_of(context, open_dialog_.sheet, *open_dialog_.kind);
                const std::vector<std::string> profile = read_profile(*open_dialog_.kind);
                holds_on(profile_dialogs, open_dialog_.kind->caption,
                    written_by_ok(*open_dialog_.kind, profile, now, open_dialog_.sheet_before, open_dialog_.profile),
                    std::string(open_dialog_.kind->caption) + " stayed open after an OK that took " + joined(now)
                        + "and the profile holds " + joined(profile));
                if (settings)
                    settings->taken = now;
                open_dialog_.sheet_before = now;
                open_dialog_.profile = profile;
            }
            return;
        }
        const OpenDialog closed = std::exchange(open_dialog_, {});
        if (outer_dialog_.dialog && IsWindow(outer_dialog_.dialog))
            open_dialog_ = outer_dialog_;
        outer_dialog_ = {};
        if (closed.kind->owner == SettingsOwner::profile)
            return check_profile_held_dialog_after(closed);
        SheetSettings* settings = settings_of(context, closed.sheet, *closed.kind);
        const std::vector<std::string> profile = read_profile(*closed.kind);
        if (!settings)
            return;
        const bool taken = sheet_state(closed.sheet, *closed.kind) == closed.written;
        // A dialog closed as it opened leaves the sheet as it was, whether by OK or by Cancel.
        if (closed.written == closed.sheet_before) {
            holds_on(profile_dialogs, closed.kind->caption,
                written_by_ok(*closed.kind, profile, closed.written, closed.sheet_before, closed.profile)
                    || profile == closed.profile,
                std::string(closed.kind->caption) + " closed showing what it opened with, " + joined(closed.written)
                    + "and the profile went from " + joined(closed.profile) + "to " + joined(profile));
        } else if (taken) {
            settings->taken = closed.written;
            holds_on(profile_dialogs, closed.kind->caption,
                written_by_ok(*closed.kind, profile, closed.written, closed.sheet_before, closed.profile),
                std::string(closed.kind->caption) + " closed by OK showing " + joined(closed.written)
                    + "and the profile holds " + joined(profile));
        } else {
            holds_on(profile_dialogs, closed.kind->caption, profile == closed.profile,
                std::string(closed.kind->caption) + " closed by Cancel, and the profile went from "
                    + joined(closed.profile) + "to " + joined(profile));
        }
    }

    // Before an action: whether a debugger is stopped. After it: a stop that ended other than by Continue or Step,
    // with the debugger's close or the environment's Exit, has ended its run, and nothing of that run reported an
    // error.
    void before_action(SysPainterContext& context)
    {
        const CheckScope looking(*this);
        active_before_ = {};
        if (const HWND sheet = sys_active_sheet(context); sheet && GetActiveWindow() == context.frame) {
            active_before_.sheet = sheet;
            if (std::optional<SheetObject> object = sheet_object(sheet)) {
                active_before_.data = object->data;
                active_before_.stamp = object->entry.empty() ? std::nullopt : stamp_of(object->library, object->entry);
                active_before_.object = std::move(*object);
            }
        } else if (sheet) {
            active_before_.sheet = sheet; // a dialog of the sheet's
        }
        check_profile_dialog_before(context);
        check_edit_stops_before(context);
        check_profile_setup_before();
        check_executable_options_before();
        check_bar_customising_before(context);
        check_check_out_status(context);
        check_database_painters_before(context);
        before_run(context);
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
        const CheckScope looking(*this);
        check_profile_dialog_after(context);
        check_edit_stops_after(context);
        check_profile_setup_after();
        check_executable_options_after();
        check_bar_customising_after(context);
        check_database_painters(context);
        after_debugger_stop(context);
        after_run(context);
    }

    // The lines of the current application's open event, as its library holds them.
    static std::string open_event_stored(SysPainterContext& context)
    {
        if (!context.application || context.application->name.empty())
            return {};
        std::string source;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(context.application->library, LibraryMode::read))
            lmi_load_entry(*opened, context.application->name + ".sra", source);
        static const std::regex open_event(R"((?:^|\n)on open(?:;|\r?\n)([\s\S]*?)\nend on)", std::regex::icase);
        std::smatch event;
        return std::regex_search(source, event, open_event) ? event[1].str() : std::string();
    }

    // The tokens that the current application's open event stores, as its library holds it; the event's first
    // line follows its "on open;".
    std::set<std::string> tokens_stored(SysPainterContext& context) const
    {
        const std::string body = open_event_stored(context);
        static const std::regex line = token_line_pattern();
        std::set<std::string> tokens;
        for (auto found = std::sregex_iterator(body.begin(), body.end(), line); found != std::sregex_iterator();
            ++found) {
            if ((*found)[1].str() == token_file)
                tokens.insert(key_as_read((*found)[2].str()));
        }
        return tokens;
    }

    // A key as a profile file gives it back: the entry is written as key=value, so a key that was typed with an
    // equals sign in it reads back as what stands before the first one, and blanks around it are dropped.
    static std::string key_as_read(std::string_view key) { return std::string(trim(key.substr(0, key.find('=')))); }

    // A token line on a line of its own, its file and token taken; the token is whatever the user left between
    // its quotes but a tilde, which would start an escape. Around its signs and strings there may be any
    // blanks and tabs, which the script's scanner skips as the user may have typed them; inside its strings none.
    // The number given to the external function may have been typed over with other whole numbers added and
    // taken away, as "0-61": the call is made all the same and the token written.
    static std::regex token_line_pattern()
    {
        std::string line = token_line("\x01", "\x02");
        const std::size_t number = line.find("(-1)");
        line.replace(number + 1, 2, "\x03");
        static constexpr std::string_view blanks = "[ \\t]*";
        const auto escaped = [](char character) {
            return std::string(
                       std::string_view(R"(\^$.|?*+()[]{})").find(character) == std::string_view::npos ? "" : "\\")
                + character;
        };
        std::string pattern = "(?:^|\\n)\\s*";
        bool quoted = false;
        for (const char character : line) {
            if (character == '\x03')
                pattern += R"([-+]?[ \t]*\d+(?:[ \t]*[-+][ \t]*\d+)*)";
            else if (character == '\x01')
                pattern += R"(([^"\n]*))";
            else if (character == '\x02')
                pattern += R"(([^"~\n]*))";
            else if (quoted && character != '"')
                pattern += escaped(character);
            else if (character == '"') {
                pattern += quoted ? "\"" + std::string(blanks) : std::string(blanks) + "\"";
                quoted = !quoted;
            } else if (character != ' ')
                pattern += std::isalnum(static_cast<unsigned char>(character))
                    ? escaped(character)
                    : std::string(blanks) + escaped(character) + std::string(blanks);
        }
        return std::regex(pattern + R"(\s*(?=\r?\n|$))");
    }

    // The tokens that runs have written since the file was last cleared.
    std::set<std::string> tokens_written() const
    {
        std::set<std::string> tokens;
        if (token_file.empty() || !file_exists(token_file))
            return tokens;
        std::istringstream lines(read_file(token_file));
        bool in_section = false;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with('['))
                in_section = ascii_lower(line) == "[" + std::string(token_section) + "]";
            else if (in_section && line.find('=') != std::string::npos)
                tokens.insert(key_as_read(line));
        }
        return tokens;
    }

    // Whether a run has written into the file since it was cleared; a look at its size, as after every action.
    bool tokens_left() const
    {
        struct stat status{};
        return !token_file.empty() && stat(native_path(token_file).c_str(), &status) == 0 && status.st_size != 0;
    }

    // The file is emptied, not deleted: a script's SetProfileString writes only into a file that exists.
    void clear_tokens() const
    {
        if (!token_file.empty() && (tokens_left() || !file_exists(token_file)))
            write_file(token_file, "");
    }

    // A run's open event wrote exactly the tokens that the application's stored open event holds: none of a
    // script as it was before a save, and none missing.
    bool check_tokens(
        SysPainterContext& context, const std::string& run, const std::set<std::string>* stored_at_start = nullptr)
    {
        const std::set<std::string> stored = stored_at_start ? *stored_at_start : tokens_stored(context);
        const std::set<std::string> written = tokens_written();
        return holds(runs_stored_code, written == stored,
            run + " wrote the tokens " + listed(written) + "where the stored open event of "
                + (context.application ? context.application->name : std::string("no application")) + " writes "
                + listed(stored) + (stored_at_start ? std::string() : "from\n" + open_event_stored(context)));
    }

    static std::string listed(const std::set<std::string>& tokens)
    {
        std::string text = "(";
        for (const std::string& token : tokens)
            text += (text.size() > 1 ? " " : "") + token;
        return text + ") ";
    }

    void after_debugger_stop(SysPainterContext& context)
    {
        if (!stopped_debugger_ || (IsWindow(stopped_debugger_) && context.run))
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
    // A run that the actions start is judged once it is over, when its open event has certainly run; a run under
    // the debugger, whose stops the user may end it at, is the debugger's oracle's.
    void before_run(SysPainterContext& context)
    {
        in_run_ = context.run != nullptr;
        if (!in_run_) {
            debugged_ = false;
            clear_tokens();
        }
    }

    void after_run(SysPainterContext& context)
    {
        if (token_file.empty())
            return;
        if (context.run) {
            const auto frame = sys_frame_record(context);
            debugged_ = debugged_ || !frame || frame->debugging;
            // What the run started with: the end of a run may store what a painter held, as the frame's Exit asks.
            if (!in_run_)
                stored_at_start_ = tokens_stored(context);
            return;
        }
        const bool ended = in_run_ || tokens_left();
        if (ended && !debugged_)
            check_tokens(context, "a run that the actions started and ended", in_run_ ? &stored_at_start_ : nullptr);
        debugged_ = false;
    }

    using EntryStamp = std::pair<std::uint32_t, std::uint32_t>; // time and size

    // What a sheet holds of a stored object, and what its title should say of it.
    struct SheetObject {
        const void* data = nullptr; // the sheet's block, so that a sheet made anew in its place is another
        std::string title;
        std::string library;
        std::string entry; // its source entry; empty while untitled
        bool modified = false;
        std::size_t parts = 0; // controls, menu items or Gridform objects

        std::string described() const { return (entry.empty() ? "an untitled object" : entry) + " in " + library; }
    };

    static std::optional<SheetObject> sheet_object(HWND sheet)
    {
        if (const KvwsSheet* painted = kvws_find_sheet(sheet); painted && painted->sheet_window == sheet) {
            if (painted->kind == KvwsPainterKind::Form)
                return std::nullopt;
            const KvwsMainObject& object = painted->main_object;
            std::string name = object.entry_name.empty() ? "(Untitled)" : object.entry_name;
            if (!object.ancestor_name.empty())
                name += " inherited from " + object.ancestor_name;
            const bool user_object = painted->kind == KvwsPainterKind::UserObject;
            return SheetObject{painted, (user_object ? "User Object - " : "Window - ") + name, object.library,
                object.entry_name.empty() ? "" : object.entry_name + (user_object ? ".sru" : ".srw"), painted->modified,
                painted->controls.size()};
        }
        if (const PmSheetData* menu = sys_sheet_data<PmSheetData>(nullptr, sheet); menu && menu->header) {
            const PmMenuHeader& header = *menu->header;
            std::string title = "Menu - " + (header.entry_name.empty() ? "(Untitled)" : header.entry_name);
            if (header.inherits())
                title += " inherited from " + header.ancestor_name;
            return SheetObject{menu, title, header.library.value_or(menu->library),
                header.entry_name.empty() ? "" : header.entry_name + ".srm", menu->modified,
                static_cast<std::size_t>(header.item_count)};
        }
        if (const PaSheetData* application = sys_sheet_data<PaSheetData>(nullptr, sheet);
            application && application->painter_window == sheet && application->application) {
            const std::string& name = application->application->name;
            return SheetObject{application, "Application - " + (name.empty() ? "(Untitled)" : name),
                application->application->library, name.empty() ? "" : name + ".sra", false, 0};
        }
        if (const DavSheet* gridform = dav_sheet(sheet); gridform && gridform->loaded) {
            const DavPainterContext& painter = gridform->painter;
            const bool modified = painter.model.modified
                || std::ranges::any_of(
                    painter.model.objects, [](const DavDesignObject& part) { return part.modified; });
            const std::string name = painter.object_name && !painter.object_name->entry.empty()
                ? ascii_lower(painter.object_name->entry)
                : std::string(dav_untitled_name);
            return SheetObject{gridform, painter.caption() + " - " + name,
                painter.object_name ? painter.object_name->library : std::string(),
                painter.object_name ? painter.object_name->source_entry() : std::string(), modified,
                painter.model.objects.size()};
        }
        if (const PstSheet* structure = sys_sheet_data<PstSheet>(nullptr, sheet);
            structure && structure->sheet_window == sheet)
            return structure_object(*structure);
        if (const PsSheet* script = ps_sheet(sheet); script && script->sheet == sheet)
            return script_object(*script);
        return std::nullopt;
    }

    // The name that a sheet's title gives the object of the sheet `owner`, as the sheets of its structures and
    // functions name it; none when no sheet on an object is there.
    static std::optional<std::string> owner_name(HWND owner)
    {
        owner = object_sheet(owner);
        const std::optional<SheetObject> object = owner ? sheet_object(owner) : std::nullopt;
        if (!object)
            return std::nullopt;
        return object->entry.empty() ? std::string("(Untitled)") : object->entry.substr(0, object->entry.rfind('.'));
    }

    // The sheet on the object that `sheet` works on for: a script sheet opened from another one works for that
    // one's object.
    static HWND object_sheet(HWND sheet)
    {
        for (int depth = 0; depth < 4 && sheet; ++depth) {
            const PsSheet* script = ps_sheet(sheet);
            if (!script || script->sheet != sheet)
                return sheet;
            sheet = script->caller ? sys_sheet_of(script->caller) : HWND{};
        }
        return {};
    }

    // Whether `object` is the class of the object that the sheet `owner` paints. The sheets opened on an
    // application's scripts stay on the application that they opened on when Save As makes a copy of it under
    // another name, so they are not named by the application painter.
    static bool on_the_class_of(HWND owner, ObClassId object)
    {
        if (const KvwsSheet* painted = owner ? kvws_find_sheet(owner) : nullptr)
            return painted->main_object.class_id == object;
        return !(owner && sys_sheet_data<PaSheetData>(nullptr, owner));
    }

    // "Structure - name", and for one within an object " for" the object; a global one is the library's entry.
    static std::optional<SheetObject> structure_object(const PstSheet& structure)
    {
        const std::string& name = structure.structure_name;
        std::string title = "Structure - " + (name.empty() ? "(Untitled)" : name);
        const bool global = structure.painter_id == pst_global_structure;
        if (!global) {
            const std::optional<std::string> owner = owner_name(structure.caller_sheet);
            if (!owner)
                return std::nullopt;
            title += " for " + *owner;
        }
        return SheetObject{&structure, title, structure.library,
            global && !name.empty() && !structure.new_structure ? name + ".srs" : "", structure.changed,
            structure.variables.size()};
    }

    // A global function's sheet is titled "Function - name" and is on the library's entry once stored; an
    // object's function adds " for" the object, and an event script is "Script - event for" what it is of.
    static std::optional<SheetObject> script_object(const PsSheet& script)
    {
        const HWND owner = script.caller ? object_sheet(sys_sheet_of(script.caller)) : HWND{};
        if (script.mode == PsMode::function) {
            const std::string& name = script.declaration.name;
            std::string title = "Function - " + (name.empty() ? "(Untitled)" : name);
            if (script.kind == PsPainterKind::object_function) {
                const std::optional<std::string> object =
                    on_the_class_of(owner, script.object_class) ? owner_name(owner) : std::nullopt;
                if (!object)
                    return std::nullopt;
                return SheetObject{&script, title + " for " + *object, script.library, "", script.modified, 0};
            }
            if (script.kind != PsPainterKind::function)
                return std::nullopt;
            const bool stored = !name.empty() && !script.function_unstored
                && ascii_lower(script.stored_declaration.name) == ascii_lower(name);
            return SheetObject{&script, title, script.library, stored ? name + ".srf" : "", script.modified, 0};
        }
        if (script.mode != PsMode::event_scripts || (script.inheritance & ps_within_object))
            return std::nullopt;
        static const std::regex event(R"(^Script - (\S+) for .*$)");
        std::smatch match;
        const std::string shown = GetWindowText(script.sheet);
        if (!std::regex_match(shown, match, event))
            return std::nullopt;
        const std::optional<std::string> object = scripts_named(script, owner);
        const std::optional<std::string> chosen = chosen_event(script);
        if (!object || !chosen)
            return std::nullopt;
        return SheetObject{&script, "Script - " + *chosen + " for " + *object, {}, {}, false, 0};
    }

    // The name that the sheet's list of events gives the event that the sheet edits: its items are the events
    // in their order, with a heading after them while none is chosen from it.
    static std::optional<std::string> chosen_event(const PsSheet& script)
    {
        const HWND events = script.lists[0];
        if (!events || script.event_index < 0 || script.event_index >= SendMessage(events, CB_GETCOUNT))
            return std::nullopt;
        std::string text(static_cast<std::size_t>(SendMessage(events, CB_GETLBTEXTLEN, script.event_index)), '\0');
        SendMessage(events, CB_GETLBTEXT, script.event_index, to_lparam(text.data()));
        return text;
    }

    // What an event script's title names: the object as the sheet that opened it titles it; a control or a menu
    // item by its name there, as last entered; the application by the name that it had when its scripts were opened,
    // which they keep when Save As makes a copy of the application under another name.
    static std::optional<std::string> scripts_named(const PsSheet& script, HWND owner)
    {
        if (script.kind == PsPainterKind::application_scripts)
            return application_scripts_name(script, owner);
        if (script.kind == PsPainterKind::menu_scripts) {
            const PmSheetData* menu = owner ? sys_sheet_data<PmSheetData>(nullptr, owner) : nullptr;
            const PmMenuItem* item =
                menu && menu->header ? menu_item_of(menu->header->first_item.get(), script.object_class) : nullptr;
            if (!item || !item->name)
                return std::nullopt;
            // A name that is being typed for the current item, or derived from its text as that is typed, is the
            // item's once its field is left: till then the item's class, and the script's title, keep the last.
            const HWND focus = GetFocus();
            const bool typing = item == menu->current_item && focus
                && (focus == menu->name_edit || focus == menu->list_edit || focus == menu->bar_edit);
            return typing ? OB_CLASS_NAME(*script.context->ob_context, script.object_class) : *item->name;
        }
        if (script.kind != PsPainterKind::window_scripts && script.kind != PsPainterKind::user_object_scripts)
            return std::nullopt;
        if (!on_the_class_of(owner, script.object_class)) {
            const KvwsSheet* painted = owner ? kvws_find_sheet(owner) : nullptr;
            if (!painted || script.inheritance != 0)
                return std::nullopt;
            const auto control = std::ranges::find_if(
                painted->controls, [&](const auto& control) { return control->class_id == script.object_class; });
            return control == painted->controls.end() ? std::nullopt : std::optional((*control)->name);
        }
        const std::optional<SheetObject> object = owner ? sheet_object(owner) : std::nullopt;
        const std::size_t dash = object ? object->title.find(" - ") : std::string::npos;
        return dash == std::string::npos ? std::nullopt : std::optional(object->title.substr(dash + 3));
    }

    static const PmMenuItem* menu_item_of(const PmMenuItem* item, ObClassId wanted)
    {
        for (; item; item = item->next.get()) {
            if (item->class_id == wanted)
                return item;
            if (const PmMenuItem* found = menu_item_of(item->first_child.get(), wanted))
                return found;
        }
        return nullptr;
    }

    // The application that the painter holds when its scripts' sheet is first seen, kept for that sheet.
    static std::optional<std::string> application_scripts_name(const PsSheet& script, HWND owner)
    {
        static std::map<std::pair<const PsSheet*, HWND>, std::string> names;
        std::erase_if(names, [](const auto& known) { return !IsWindow(known.first.second); });
        const auto key = std::pair{&script, script.sheet};
        if (const auto known = names.find(key); known != names.end())
            return known->second;
        const PaSheetData* application = owner ? sys_sheet_data<PaSheetData>(nullptr, owner) : nullptr;
        if (!application || !application->application)
            return std::nullopt;
        return names[key] = application->application->name;
    }

    // The time and size of a library's entry; none when it holds no such entry. Read again once the library's
    // file changed: a library kept open for writing counts as changed only once it is closed.
    std::optional<EntryStamp> stamp_of(const std::string& library, const std::string& entry)
    {
        const auto key = std::pair{ascii_lower(library), ascii_lower(entry)};
        const FileVersion version = file_version(library);
        if (const auto found = stamps_.find(key); found != stamps_.end() && found->second.first == version)
            return found->second.second;
        std::optional<EntryStamp> stamp;
        if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read)) {
            LmiEntryInfo info;
            if (LMI_GET_ENTRY_INFO(*opened, entry, info) == LmiResult::ok)
                stamp = EntryStamp{info.time_stamp, info.size};
        }
        stamps_[key] = {version, stamp};
        return stamp;
    }

    // When a file and its write-ahead log were last changed, and how long they are.
    using FileVersion = std::array<std::int64_t, 4>;
    FileVersion file_version(const std::string& path)
    {
        // Nothing is stored while the oracles look: each file is looked at once a check.
        if (scopes_ != 0)
            if (const auto known = versions_.find(path); known != versions_.end())
                return known->second;
        FileVersion version{};
        struct stat status{};
        if (stat(native_path(path).c_str(), &status) == 0)
            version = {status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec, status.st_size, 0, 0};
        if (stat((native_path(path) + "-wal").c_str(), &status) == 0) {
            version[2] = status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec;
            version[3] = status.st_size;
        }
        if (scopes_ != 0)
            versions_[path] = version;
        return version;
    }

    // While one lasts, the oracles look at what is stored without anything being stored.
    class CheckScope {
    public:
        explicit CheckScope(Oracles& oracles)
            : oracles_(oracles)
        {
            if (oracles_.scopes_++ == 0)
                oracles_.versions_.clear();
        }
        ~CheckScope() { --oracles_.scopes_; }
        CheckScope(const CheckScope&) = delete;
        CheckScope& operator=(const CheckScope&) = delete;

    private:
        Oracles& oracles_;
    };

    // A column as the painter shows it, its type as Alter Table's type cell names it: "name type(width,scale)
    // null" or "not null", in lower case, followed by a blank.
    std::string shown_column(DbiSession& session, const PdtColumnDef& column)
    {
        std::string type = shown_type(session, column.type_id);
        if (column.has_width)
            type += "(" + std::to_string(column.width)
                + (column.type == DBI_TYPEDECIMAL ? "," + std::to_string(column.scale) : std::string()) + ")";
        return fmt::format("{} {} {} ", ascii_lower(column.name), same_type_name(type),
            column.null_code == DbiNullCode::NotNull ? "not null" : "null");
    }

    // The name in the DBMS's list of types that the type cell of Alter Table shows for a type: the cell filled
    // and chosen as the painter does it, on a window of the test's own.
    std::string shown_type(DbiSession& session, int type_id)
    {
        static constexpr int type_cell = 6601; // the first row's
        const auto key = std::pair{session.dbparm, type_id};
        if (const auto known = type_names_.find(key); known != type_names_.end())
            return known->second;
        if (!IsWindow(type_cells_))
            type_cells_ = CreateWindow("Static", "", WS_POPUP, 0, 0, 100, 100, {}, {}, {});
        if (const HWND old = GetDlgItem(type_cells_, type_cell))
            DestroyWindow(old);
        const HWND cell = CreateWindow(
            "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 90, 90, type_cells_, child_id(type_cell), {});
        const DbiDialogItem item{type_cell, type_cells_};
        dbi_send<DBI_REQ_TYPE_COMBO>(session, {item});
        dbi_send<DBI_REQ_TYPE_COMBO_SELECT>(session, {item, type_id});
        const auto chosen = static_cast<int>(SendMessage(cell, CB_GETCURSEL));
        std::string name = "(no type " + std::to_string(type_id) + ")";
        if (chosen >= 0) {
            name.assign(static_cast<std::size_t>(SendMessage(cell, CB_GETLBTEXTLEN, chosen)), '\0');
            SendMessage(cell, CB_GETLBTEXT, chosen, to_lparam(name.data()));
        }
        return type_names_[key] = ascii_lower(name);
    }

    // The one name of a type that the DBMS knows by several, with its width and scale.
    static std::string same_type_name(std::string type)
    {
        static const std::map<std::string, std::string, std::less<>> synonyms = {{"character varying", "varchar"},
            {"character", "char"}, {"bpchar", "char"}, {"int", "integer"}, {"int4", "integer"}, {"numeric", "decimal"},
            {"int2", "smallint"}, {"int8", "bigint"}, {"float8", "double precision"}, {"float4", "real"}};
        const std::size_t open = type.find('(');
        const std::string base = type.substr(0, open);
        if (const auto same = synonyms.find(base); same != synonyms.end())
            type = same->second + (open == std::string::npos ? std::string() : type.substr(open));
        std::erase(type, ' ');
        return type;
    }

    // Every table's and view's columns, in their order, each as `shown_column` gives it, by the table's name in
    // lower case; none when the database does not answer.
    std::optional<std::map<std::string, std::string>> catalog_columns(const DbiSession& connection)
    {
        const std::string_view select = ascii_lower(connection.dbparm).find("postgres") != std::string::npos
            ? "select lower(table_name), lower(column_name), lower(data_type) || coalesce('(' || "
              "character_maximum_length || ')', case when data_type = 'numeric' then '(' || numeric_precision || ',' "
              "|| numeric_scale || ')' end, ''), is_nullable = 'NO' from information_schema.columns where "
              "table_schema not in ('pg_catalog', 'information_schema') order by table_name, ordinal_position"
            : "select lower(m.name), lower(p.name), lower(p.type), p.\"notnull\" from sqlite_master m join "
              "pragma_table_info(m.name) p where m.type in ('table', 'view') order by m.name, p.cid";
        std::vector<std::string> rows;
        try {
            rows = ask_database(connection, select);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        std::map<std::string, std::string> columns;
        for (const std::string& row : rows) {
            std::vector<std::string> fields;
            std::istringstream split(row);
            for (std::string field; std::getline(split, field, '|');)
                fields.push_back(field);
            if (fields.size() == 4)
                columns[fields[0]] += fmt::format("{} {} {} ", fields[1], same_type_name(fields[2]),
                    fields[3] == "1" || fields[3] == "t" || fields[3] == "true" ? "not null" : "null");
        }
        return columns;
    }

    // A dialog that writes its sheet's settings into the environment's profile: its controls, each with its key,
    // in one section.
    enum class FieldKind : std::uint8_t {
        check,              // "1" or "0"
        check_when_changed, // "1" or "0", written only when the sheet had the other
        number,             // the number shown
        grid_step,          // the number shown, and 8 for 0 or none
        yes_no,             // "yes" or "no"
        entered,            // the text typed, without blanks around it; the dialog opens empty
        pressed,            // the code of the pressed button of a set
        colour,             // the colour chosen in a colour list, as a decimal of its stored form
        listed,             // the text chosen in a drop-down list
    };
    // A button of a set and the code that the profile keeps for it.
    struct PressedCode {
        int id;
        int code;
    };
    struct ProfileField {
        int id;
        std::string_view key;
        FieldKind kind;
        // What a sheet or the dialog starts with when the profile has no value; for a border of Generation
        // Options, "text" or "column", whose default the style gives.
        std::string_view fallback;
        std::vector<PressedCode> set = {};
    };
    // Whose settings a dialog shows: a sheet's, which it took from the profile when it was made, or the
    // profile's alone, which the dialog reads as it opens.
    enum class SettingsOwner : std::uint8_t {
        window_painter,
        gridform_painter,
        library_painter,
        library_optimize,
        profile,
    };
    struct ProfileDialog {
        std::string_view caption;
        SettingsOwner owner;
        std::string_view section;
        std::vector<ProfileField> fields;
    };

    static const std::vector<ProfileDialog>& profile_dialogs_known()
    {
        static const std::vector<ProfileDialog> known = {
            {"Alignment Grid", SettingsOwner::window_painter, "Window",
                {{3147, "GridOn", FieldKind::check, "1"}, {3148, "GridShow", FieldKind::check, "0"},
                    {3107, "GridX", FieldKind::grid_step, "8"}, {3108, "GridY", FieldKind::grid_step, "8"}}},
            {"Alignment Grid", SettingsOwner::gridform_painter, "gridform",
                {{110, "GridX", FieldKind::number, "8"}, {111, "GridY", FieldKind::number, "8"},
                    {112, "GridShow", FieldKind::check, "0"}, {113, "GridOn", FieldKind::check, "0"},
                    {115, "ruler", FieldKind::check, "0"}}},
            {"Include", SettingsOwner::library_painter, "Library",
                {{6868, "IncludeApplications", FieldKind::check_when_changed, "1"},
                    {6869, "IncludeGridforms", FieldKind::check_when_changed, "1"},
                    {6872, "IncludeFunctions", FieldKind::check_when_changed, "1"},
                    {6870, "IncludeMenus", FieldKind::check_when_changed, "1"},
                    {6511, "IncludeQueries", FieldKind::check_when_changed, "1"},
                    {6507, "IncludeStructures", FieldKind::check_when_changed, "1"},
                    {6508, "IncludeUserObjects", FieldKind::check_when_changed, "1"},
                    {6871, "IncludeWindows", FieldKind::check_when_changed, "1"}}},
            {"Optimize Library", SettingsOwner::library_optimize, "Library",
                {{6886, "SaveBackupsOnOptimize", FieldKind::check_when_changed, "1"}}},
            {"Print Options", SettingsOwner::profile, "Library",
                {{6904, "ApplicationExplosion", FieldKind::check, "1"},
                    {6905, "ApplicationScripts", FieldKind::check, "1"},
                    {6895, "MenuAttributes", FieldKind::check, "1"}, {6896, "MenuScripts", FieldKind::check, "1"},
                    {6897, "WindowAttributes", FieldKind::check, "1"}, {6898, "WindowObjects", FieldKind::check, "1"},
                    {6899, "WindowObjectsAttributes", FieldKind::check, "1"},
                    {6900, "WindowObjectsScripts", FieldKind::check, "1"},
                    {6901, "WindowPicture", FieldKind::check, "1"}, {6902, "WindowScripts", FieldKind::check, "1"}}},
            {"Set Current User ID", SettingsOwner::profile, "Library", {{6860, "UserID", FieldKind::entered, ""}}},
            {"New ", SettingsOwner::profile, "gridform",
                {{127, "PreviewOnNew", FieldKind::yes_no, "no"},
                    {117, "new_default_datasource", FieldKind::pressed, "5",
                        {{123, 5}, {110, 1}, {111, 2}, {112, 4}, {113, 3}}},
                    {118, "new_default_presentation", FieldKind::pressed, "1",
                        {{125, 6}, {115, 2}, {124, 7}, {116, 3}, {126, 8}, {119, 4}, {120, 5}, {114, 1}}}}},
            // Its keys name the style that it was opened for where the key has a '*'.
            {"Generation Options", SettingsOwner::profile, "gridform",
                {{114, "new_*_color", FieldKind::colour, "1073741824"},
                    {111, "new_*_text_color", FieldKind::colour, "33554432"},
                    {113, "new_*_column_color", FieldKind::colour, "33554432"},
                    {110, "new_*_text_border", FieldKind::listed, "text"},
                    {112, "new_*_column_border", FieldKind::listed, "column"}}},
        };
        return known;
    }

    static const ProfileDialog* profile_dialog_of(HWND dialog)
    {
        if (!dialog || GetClassName(dialog) != dialog_class_name)
            return nullptr;
        const std::string caption = GetWindowText(dialog);
        for (const ProfileDialog& kind : profile_dialogs_known()) {
            // The New dialog is captioned after the painter's kind of object.
            const bool named =
                kind.caption.ends_with(' ') ? caption.starts_with(kind.caption) : kind.caption == caption;
            if (named && std::ranges::all_of(kind.fields, [&](const ProfileField& field) {
                    return static_cast<bool>(GetDlgItem(dialog, field.id));
                }))
                return &kind;
        }
        return nullptr;
    }

    // What the dialog shows, as its OK would write it (`as_written`) or as it was filled.
    static std::vector<std::string> shown_in(HWND dialog, const ProfileDialog& kind, bool as_written)
    {
        std::vector<std::string> shown;
        for (const ProfileField& field : kind.fields) {
            if (field.kind == FieldKind::check || field.kind == FieldKind::check_when_changed) {
                shown.push_back(IsDlgButtonChecked(dialog, field.id) ? "1" : "0");
                continue;
            }
            if (field.kind == FieldKind::yes_no) {
                shown.push_back(IsDlgButtonChecked(dialog, field.id) ? "yes" : "no");
                continue;
            }
            if (field.kind == FieldKind::entered) {
                const std::string text = GetDlgItemText(dialog, field.id);
                const std::size_t first = text.find_first_not_of(' ');
                shown.push_back(
                    first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1));
                continue;
            }
            if (field.kind == FieldKind::colour) {
                // None chosen, as for a colour that the list lacks: OK leaves the key as it was.
                const LRESULT chosen = SendDlgItemMessage(dialog, field.id, CB_GETCURSEL);
                const auto listed = static_cast<std::uint32_t>(
                    SendDlgItemMessage(dialog, field.id, CB_GETITEMDATA, static_cast<WPARAM>(chosen)));
                shown.push_back(chosen == CB_ERR ? "" : std::to_string(dav_listed_color(listed)));
                continue;
            }
            if (field.kind == FieldKind::listed) {
                shown.push_back(GetDlgItemText(dialog, field.id));
                continue;
            }
            if (field.kind == FieldKind::pressed) {
                std::string code;
                for (const PressedCode& button : field.set) {
                    if (GetDlgItem(dialog, button.id) && SendDlgItemMessage(dialog, button.id, draw_button_get_state))
                        code = std::to_string(button.code);
                }
                shown.push_back(code);
                continue;
            }
            const std::optional<int> number = GetDlgItemInt(dialog, field.id, false);
            if (field.kind == FieldKind::grid_step && as_written && (!number || *number == 0))
                shown.push_back("8");
            else
                shown.push_back(number ? std::to_string(*number) : GetDlgItemText(dialog, field.id));
        }
        return shown;
    }

    // What a dialog that keeps its settings in the profile alone opens with: what the profile holds, or the
    // default where it holds nothing or what the dialog has no button for. The New dialog takes a crosstab from
    // an external source as SQL Select, and its box of text typed opens empty.
    static std::vector<std::string> opened_from_profile(HWND dialog, const ProfileDialog& kind)
    {
        const DavOptionsRequest* options = options_request(dialog);
        std::vector<std::string> values = read_profile(kind, style_word(dialog));
        for (std::size_t field = 0; field < kind.fields.size(); ++field) {
            const ProfileField& shown = kind.fields[field];
            std::string& value = values[field];
            if (shown.kind == FieldKind::entered)
                value.clear();
            else if (shown.kind == FieldKind::yes_no)
                value = ascii_lower(value) == "yes" ? "yes" : "no";
            else if (shown.kind == FieldKind::check)
                value = value.empty() ? std::string(shown.fallback) : std::atoi(value.c_str()) != 0 ? "1" : "0";
            else if (shown.kind == FieldKind::colour && value.empty())
                value = shown.fallback;
            else if (shown.kind == FieldKind::listed && options
                && (value.empty()
                    || SendDlgItemMessage(dialog, shown.id, CB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(value.c_str()))
                        == CB_ERR))
                value = dav_default_border_name(static_cast<DavPresentation>(options->style), shown.fallback);
            else if (shown.kind == FieldKind::pressed) {
                const auto known = std::ranges::find_if(shown.set, [&](const PressedCode& button) {
                    return std::to_string(button.code) == value && GetDlgItem(dialog, button.id);
                });
                if (value.empty() || known == shown.set.end())
                    value = shown.fallback;
            }
        }
        if (kind.caption == "New " && values[2] == "6" && values[1] == "4")
            values[1] = "1";
        return values;
    }

    static std::vector<std::string> read_profile(const ProfileDialog& kind, std::string_view word = {})
    {
        std::vector<std::string> values;
        for (const ProfileField& field : kind.fields) {
            std::string key(field.key);
            if (const std::size_t star = key.find('*'); star != std::string::npos)
                key.replace(star, 1, word);
            values.push_back(GetPrivateProfileString(kind.section, key, "", environment_profile_path()));
        }
        return values;
    }

    // What Generation Options was opened with; none for another dialog.
    static const DavOptionsRequest* options_request(HWND dialog)
    {
        return from_lparam<const DavOptionsRequest>(GetProp(dialog, dav_options_property));
    }

    // The word of the style whose keys Generation Options shows; none for another dialog.
    static std::string style_word(HWND dialog)
    {
        const DavOptionsRequest* options = options_request(dialog);
        return options ? std::string(dav_style_key_word(static_cast<DavPresentation>(options->style))) : std::string();
    }

    // What the sheet works with now, in the dialog's terms.
    static std::vector<std::string> sheet_state(HWND sheet, const ProfileDialog& kind)
    {
        const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
        if (kind.owner == SettingsOwner::window_painter) {
            const KvwsSheet* painted = kvws_find_sheet(sheet);
            if (!painted)
                return {};
            return {flag(painted->grid_on), flag(painted->grid_show), std::to_string(painted->grid_x),
                std::to_string(painted->grid_y)};
        }
        if (kind.owner == SettingsOwner::library_optimize) {
            const PlSheet* listing = pl_sheet(sheet);
            return listing ? std::vector{flag(listing->keep_backups)} : std::vector<std::string>{};
        }
        if (kind.owner == SettingsOwner::library_painter) {
            const PlSheet* listing = pl_sheet(sheet);
            if (!listing)
                return {};
            const PlIncludeFilter& filter = listing->filter;
            return {flag(filter.applications), flag(filter.gridforms), flag(filter.functions), flag(filter.menus),
                flag(filter.queries), flag(filter.structures), flag(filter.user_objects), flag(filter.windows)};
        }
        const DavSheet* gridform = dav_sheet(sheet);
        if (!gridform)
            return {};
        const GfdGrid grid = gfd_grid(gridform->surface);
        return {std::to_string(grid.x), std::to_string(grid.y), flag(grid.show), flag(grid.snap),
            flag(gridform->bars.rulers)};
    }

    // The block of the sheet that keeps the settings of the dialog's kind; none when it is of another painter.
    static const void* settings_block(HWND sheet, const ProfileDialog& kind)
    {
        switch (kind.owner) {
        case SettingsOwner::window_painter: {
            const KvwsSheet* painted = kvws_find_sheet(sheet);
            return painted && painted->sheet_window == sheet ? painted : nullptr;
        }
        case SettingsOwner::gridform_painter:
            return dav_sheet(sheet);
        case SettingsOwner::library_painter:
        case SettingsOwner::library_optimize:
            return pl_sheet(sheet);
        case SettingsOwner::profile:
            return nullptr;
        }
        return nullptr;
    }

    // The profile after a dialog's OK: what it showed, but where a key is written only when the sheet had
    // another value, as it was.
    static bool written_by_ok(const ProfileDialog& kind, const std::vector<std::string>& profile,
        const std::vector<std::string>& shown, const std::vector<std::string>& sheet_before,
        const std::vector<std::string>& profile_before)
    {
        for (std::size_t field = 0; field < kind.fields.size(); ++field) {
            const bool kept = kind.fields[field].kind == FieldKind::check_when_changed
                && shown[field] == sheet_before[field] && profile[field] == profile_before[field];
            if (profile[field] != shown[field] && !kept)
                return false;
        }
        return true;
    }

    // What a sheet took from its settings dialog last, or from the profile when it was made.
    struct SheetSettings {
        const void* data = nullptr;
        std::vector<std::string> taken;
    };

    SheetSettings* settings_of(SysPainterContext& context, HWND sheet, const ProfileDialog& kind)
    {
        const void* data = settings_block(sheet, kind);
        if (!data)
            return nullptr;
        note_new_sheets(context);
        const auto found = sheet_settings_.find({sheet, &kind});
        return found != sheet_settings_.end() && found->second.data == data ? &found->second : nullptr;
    }

    // A sheet reads its settings from the profile as it is made, so a sheet first seen now took what the
    // profile holds, or the defaults.
    void note_new_sheets(SysPainterContext& context)
    {
        for (const HWND sheet : sys_all_sheets(context)) {
            for (const ProfileDialog& kind : profile_dialogs_known()) {
                if (kind.owner == SettingsOwner::profile)
                    continue;
                const void* data = settings_block(sheet, kind);
                if (!data)
                    continue;
                SheetSettings& settings = sheet_settings_[{sheet, &kind}];
                if (settings.data == data)
                    continue;
                settings.data = data;
                settings.taken = read_profile(kind);
                for (std::size_t field = 0; field < kind.fields.size(); ++field) {
                    if (settings.taken[field].empty())
                        settings.taken[field] = kind.fields[field].fallback;
                }
            }
        }
    }

    void forget_closed_sheets(SysPainterContext& context)
    {
        std::erase_if(sheet_settings_, [](const auto& entry) { return !IsWindow(entry.first.first); });
        note_new_sheets(context);
    }

    static std::string joined(const std::vector<std::string>& values)
    {
        std::string text = "(";
        for (const std::string& value : values)
            text += (text.size() > 1 ? " " : "") + value;
        return text + ") ";
    }

    struct OpenDialog {
        HWND dialog;
        HWND sheet;
        const ProfileDialog* kind = nullptr;
        std::vector<std::string> profile; // as it was when the dialog opened
        std::vector<std::string> written; // what the dialog showed before the last action, as its OK writes it
        std::vector<std::string> sheet_before;
        std::string word; // the style word of Generation Options's keys
    };

    // Where a sheet's object is stored: its library and source entry.
    using StoredPlace = std::pair<std::string, std::string>;

    // The active sheet before an action, and its object then.
    struct ActiveSheet {
        HWND sheet;
        const void* data = nullptr;
        SheetObject object;
        std::optional<EntryStamp> stamp;

        explicit operator bool() const { return static_cast<bool>(sheet); }
    };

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

    // A check-out mark as the library file holds it.
    struct StoredCheckOut {
        char role = 0; // 'd' where the master copy is, 's' where the working copy is
        std::string entry;
        std::string other_library;
        std::string user;
    };

    // The check-out marks of a library, in the order of their entries' names, read from the file by SQLite itself;
    // none when it holds none or cannot be read.
    const std::vector<StoredCheckOut>& stored_check_outs(const std::string& library)
    {
        const FileVersion version = file_version(library);
        auto& [read_at, marks] = check_outs_[ascii_lower(library)];
        if (read_at == version && version != FileVersion{})
            return marks;
        read_at = version;
        marks.clear();
        sqlite3* file = nullptr;
        if (sqlite3_open_v2(native_path(library).c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(file, 5000);
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(
                    file, "SELECT role, name, other_library, user FROM check_outs ORDER BY key", -1, &rows, nullptr)
                == SQLITE_OK) {
                const auto text = [rows](int column) {
                    const unsigned char* value = sqlite3_column_text(rows, column);
                    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
                };
                while (sqlite3_step(rows) == SQLITE_ROW)
                    marks.push_back({text(0).empty() ? '\0' : text(0)[0], text(1), text(2), text(3)});
            }
            sqlite3_finalize(rows);
        }
        sqlite3_close(file);
        return marks;
    }

    // The library painter's View Entries Check Out Status, while it is open, lists the entries of the library list
    // that are checked out from there: those of the current user, or with Show All Users everybody's, as the
    // libraries hold their marks.
    void check_check_out_status(SysPainterContext& context)
    {
        static constexpr int user_text = 6860;
        static constexpr int status_list = 6862;
        static constexpr int all_users = 6912;
        const HWND dialog = GetActiveWindow();
        if (!dialog || GetWindowText(dialog) != "View Entries Check Out Status" || !context.ob_context)
            return;
        const bool everyone = IsDlgButtonChecked(dialog, all_users) == BST_CHECKED;
        const std::string user = ascii_lower(GetWindowText(GetDlgItem(dialog, user_text)));
        std::string shown, stored;
        const HWND list = GetDlgItem(dialog, status_list);
        for (int line = 0; line < SendMessage(list, LB_GETCOUNT); ++line) {
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, line)), '\0');
            SendMessage(list, LB_GETTEXT, line, to_lparam(text.data()));
            shown += text + "\n";
        }
        for (const std::string& library : OB_GET_LIBLIST(*context.ob_context)) {
            for (const StoredCheckOut& mark : stored_check_outs(library)) {
                if (mark.role != 'd' || (!everyone && ascii_lower(mark.user) != user))
                    continue;
                stored += fmt::format("Entry Name: {}({})\nChecked Out To: {}\nBy User ID: {}\n\n", library,
                    mark.entry.substr(0, mark.entry.rfind('.')), mark.other_library, mark.user);
            }
        }
        holds_on(check_out_marks, "library painter's status list", shown == stored,
            "View Entries Check Out Status lists\n" + shown + "where the libraries hold\n" + stored);
    }

    // Who has the tree's item checked out, by its library's mark on its source entry; empty when nobody has.
    std::string stored_user(const PaListItem& item)
    {
        static const std::map<ObTypeWord, std::string_view> suffixes = {{class_application, "sra"},
            {class_window, "srw"}, {class_menu, "srm"}, {class_user_object, "sru"}, {class_function, "srf"},
            {class_structure, "srs"}, {class_gridform, "srd"}};
        const auto kind = suffixes.find(item.kind);
        if (kind == suffixes.end())
            return {};
        const std::string source = ascii_lower(item.name + "." + std::string(kind->second));
        for (const StoredCheckOut& mark : stored_check_outs(item.library)) {
            if (ascii_lower(mark.entry) == source)
                return mark.user;
        }
        return {};
    }

    // The line that the panel should show of the tree's item, from its library.
    std::string stored_entry_text(const PaListItem& item)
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
            user = stored_user(item);
            LMI_GET_ENTRY_COMMENTS(*opened, item.name + "." + std::string(kind->second.first), comment);
        }
        return fmt::format(
            "{} in {}: {}, {} bytes, \"{}\", out to \"{}\"\n", item.name, item.library, time, size, comment, user);
    }

    // A dialog of the profile's alone opens on what the profile holds, and what closed it is watched.
    void check_profile_held_dialog_before(HWND dialog, const ProfileDialog& kind)
    {
        if (open_dialog_.dialog != dialog) {
            const std::string word = style_word(dialog);
            open_dialog_ = {dialog, {}, &kind, read_profile(kind, word), {}, {}, word};
            watch_ending(dialog, kind);
            const std::vector<std::string> shown = shown_in(dialog, kind, false);
            const std::vector<std::string> stored = opened_from_profile(dialog, kind);
            holds_on(profile_dialogs, kind.caption, input_after_opening || shown == stored,
                std::string(kind.caption) + " opens showing " + joined(shown) + "where the profile holds "
                    + joined(stored));
        }
        open_dialog_.written = shown_in(dialog, kind, true);
    }

    // After OK the profile holds what the dialog showed, after Cancel (or Esc, or its close box) what it held;
    // a dialog that its owner took away may have gone either way.
    void check_profile_held_dialog_after(const OpenDialog& closed)
    {
        const Ending ended = ending_command_[closed.dialog];
        ending_command_.erase(closed.dialog);
        const std::vector<std::string> profile = read_profile(*closed.kind, closed.word);
        if (ended.command == IDOK)
            holds_on(profile_dialogs, closed.kind->caption,
                written_as_shown(*closed.kind, profile, ended.shown, closed.profile),
                std::string(closed.kind->caption) + " closed by OK showing " + joined(ended.shown)
                    + "and the profile went from " + joined(closed.profile) + "to " + joined(profile));
        else if (ended.command == IDCANCEL)
            holds_on(profile_dialogs, closed.kind->caption, profile == closed.profile,
                std::string(closed.kind->caption) + " closed by Cancel, and the profile went from "
                    + joined(closed.profile) + "to " + joined(profile));
        else
            holds_on(profile_dialogs, closed.kind->caption,
                profile == closed.profile || written_as_shown(*closed.kind, profile, closed.written, closed.profile)
                    || written_as_shown(*closed.kind, profile, ended.shown, closed.profile),
                std::string(closed.kind->caption) + " went, and the profile went from " + joined(closed.profile) + "to "
                    + joined(profile) + "where it showed " + joined(closed.written));
    }

    // The profile after the OK of a dialog of the profile's alone: what it showed, and where it showed no colour,
    // what the profile held.
    static bool written_as_shown(const ProfileDialog& kind, const std::vector<std::string>& profile,
        const std::vector<std::string>& shown, const std::vector<std::string>& profile_before)
    {
        if (shown.size() != kind.fields.size())
            return false;
        for (std::size_t field = 0; field < kind.fields.size(); ++field) {
            const bool kept = kind.fields[field].kind == FieldKind::colour && shown[field].empty();
            if (profile[field] != (kept ? profile_before[field] : shown[field]))
                return false;
        }
        return true;
    }

    // Which of OK and Cancel a dialog was last told (the button's, Enter's, Esc's or its close box's), and what
    // it showed then: one action, as a double click on a choice, may choose and press OK.
    struct Ending {
        WNDPROC procedure = nullptr;
        const ProfileDialog* kind = nullptr;
        int command = 0;
        std::vector<std::string> shown;
    };
    static std::map<HWND, Ending>& ending_commands()
    {
        static std::map<HWND, Ending> commands;
        return commands;
    }
    static LRESULT note_ending(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto& commands = ending_commands();
        const auto found = commands.find(dialog);
        if (found == commands.end())
            return DefWindowProc(dialog, message, wParam, lParam);
        Ending& ending = found->second;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            ending.command = LOWORD(wParam);
            ending.shown = shown_in(dialog, *ending.kind, true);
        }
        return CallWindowProc(ending.procedure, dialog, message, wParam, lParam);
    }
    void watch_ending(HWND dialog, const ProfileDialog& kind)
    {
        Ending& ending = ending_command_[dialog];
        ending = {nullptr, &kind, 0, {}};
        ending.procedure = subclass_window(dialog, note_ending);
    }

    // Edit Stops shows the debugger's stops, which its OK, Add and Goto apply and, when they changed, store in the
    // profile's Debug section as Stop1, Stop2, ... for the next debugger to read; Cancel leaves both as they were.
    // It opens showing what it or a stop set or cleared on a line left, or, first in a debugger, the stops of the
    // profile that the debugger could place.
    static constexpr std::string_view edit_stops = "Edit Stops";

    struct OpenStops {
        HWND dialog;
        HWND sheet;
        std::vector<std::string> opened_with;
        std::vector<std::string> profile;
    };
    // What the debugger of a sheet held after the last action, and the profile then.
    struct KnownStops {
        const PsDebugSession* session = nullptr;
        std::vector<std::string> stops;
        std::vector<std::string> profile;
    };

    static std::vector<std::string> stops_in_profile()
    {
        std::vector<std::string> stops;
        for (const std::string& key : profile_keys("Debug", environment_profile_path())) {
            if (!ascii_lower(key).starts_with("stop"))
                continue;
            if (std::string value = GetPrivateProfileString("Debug", key, "", environment_profile_path());
                !value.empty())
                stops.push_back(std::move(value));
        }
        return stops;
    }

    static std::vector<std::string> stops_of(SysPainterContext& context, const PsDebugSession& session)
    {
        std::vector<std::string> stops;
        for (const PsStopRecord& stop : session.stops)
            stops.push_back(ps_format_stop(*context.ob_context, stop));
        return stops;
    }

    static std::vector<std::string> listed_stops(HWND dialog)
    {
        static constexpr int stop_list = 100;
        std::vector<std::string> lines;
        const HWND list = GetDlgItem(dialog, stop_list);
        for (int line = 0; list && line < SendMessage(list, LB_GETCOUNT); ++line) {
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, line)), '\0');
            SendMessage(list, LB_GETTEXT, line, to_lparam(text.data()));
            lines.push_back(text);
        }
        return lines;
    }

    static bool is_edit_stops(HWND dialog)
    {
        static constexpr int clear_all = 105;
        return dialog && GetClassName(dialog) == dialog_class_name && GetWindowText(dialog) == edit_stops
            && GetDlgItem(dialog, clear_all);
    }

    // Whether `part` holds some of `whole`'s lines, in their order.
    static bool within(const std::vector<std::string>& part, const std::vector<std::string>& whole)
    {
        auto next = whole.begin();
        for (const std::string& line : part) {
            next = std::find(next, whole.end(), line);
            if (next == whole.end())
                return false;
            ++next;
        }
        return true;
    }

    void check_edit_stops_before(SysPainterContext& context)
    {
        const HWND dialog = GetActiveWindow();
        if (!is_edit_stops(dialog) || open_stops_.dialog == dialog)
            return;
        const PsSheet* debugger = nullptr;
        for (const HWND sheet : sys_all_sheets(context))
            if (const PsSheet* script = ps_sheet(sheet); script && script->debug && !script->debug->ended)
                debugger = script;
        if (!debugger)
            return;
        open_stops_ = {dialog, debugger->sheet, listed_stops(dialog), stops_in_profile()};
        Ending& ending = stops_ending_[dialog];
        ending = {nullptr, nullptr, 0, {}};
        ending.procedure = subclass_window(dialog, note_stops_ending);
        const auto known = known_stops_.find(debugger->sheet);
        if (known != known_stops_.end() && known->second.session == debugger->debug.get())
            holds_on(profile_dialogs, edit_stops, input_after_opening || open_stops_.opened_with == known->second.stops,
                "Edit Stops opens showing " + joined(open_stops_.opened_with) + "where the debugger was left with "
                    + joined(known->second.stops));
        else
            holds_on(profile_dialogs, edit_stops,
                input_after_opening
                    || (open_stops_.opened_with == stops_of(context, *debugger->debug)
                        && within(open_stops_.opened_with, open_stops_.profile)),
                "Edit Stops of a new debugger opens showing " + joined(open_stops_.opened_with)
                    + "where the debugger holds " + joined(stops_of(context, *debugger->debug))
                    + "and the profile holds " + joined(open_stops_.profile));
    }

    void check_edit_stops_after(SysPainterContext& context)
    {
        if (open_stops_.dialog && !IsWindow(open_stops_.dialog)) {
            const OpenStops closed = std::exchange(open_stops_, {});
            const Ending ended = stops_ending_[closed.dialog];
            stops_ending_.erase(closed.dialog);
            const PsSheet* debugger = ps_sheet(closed.sheet);
            if (!debugger || !debugger->debug || debugger->debug->ended)
                return;
            const std::vector<std::string> stops = stops_of(context, *debugger->debug);
            const std::vector<std::string> profile = stops_in_profile();
            if (ended.command == IDCANCEL) {
                holds_on(profile_dialogs, edit_stops, stops == closed.opened_with && profile == closed.profile,
                    "Edit Stops closed by Cancel, and the debugger went from " + joined(closed.opened_with) + "to "
                        + joined(stops) + "and the profile from " + joined(closed.profile) + "to " + joined(profile));
            } else if (ended.command != 0) {
                const bool changed = ended.shown != closed.opened_with;
                holds_on(profile_dialogs, edit_stops,
                    stops == ended.shown && profile == (changed ? ended.shown : closed.profile),
                    "Edit Stops closed showing " + joined(ended.shown) + "where it opened with "
                        + joined(closed.opened_with) + "and the debugger holds " + joined(stops) + "and the profile "
                        + joined(profile) + "where it held " + joined(closed.profile));
            }
            known_stops_[closed.sheet] = {debugger->debug.get(), stops, profile};
            return;
        }
        if (open_stops_.dialog)
            return;
        // A stop set or cleared on a line of the debugger is stored at once; one that its line lost when the
        // script was shown is dropped from the debugger only.
        std::erase_if(known_stops_, [](const auto& known) { return !IsWindow(known.first); });
        for (auto& [sheet, known] : known_stops_) {
            const PsSheet* debugger = ps_sheet(sheet);
            if (!debugger || debugger->debug.get() != known.session || known.session->ended)
                continue;
            std::vector<std::string> stops = stops_of(context, *known.session);
            if (stops == known.stops)
                continue;
            std::vector<std::string> profile = stops_in_profile();
            if (profile != known.profile)
                holds_on(profile_dialogs, edit_stops, profile == stops,
                    "the debugger's stops went from " + joined(known.stops) + "to " + joined(stops)
                        + "and the profile holds " + joined(profile));
            known.stops = std::move(stops);
            known.profile = std::move(profile);
        }
    }

    static std::map<HWND, Ending>& stops_endings()
    {
        static std::map<HWND, Ending> endings;
        return endings;
    }
    // The buttons that end Edit Stops, and what it showed then.
    static LRESULT note_stops_ending(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        static constexpr int add = 101;
        static constexpr int go_to = 106;
        auto& endings = stops_endings();
        const auto found = endings.find(dialog);
        if (found == endings.end())
            return DefWindowProc(dialog, message, wParam, lParam);
        Ending& ending = found->second;
        const int command = LOWORD(wParam);
        // Goto with no stop chosen leaves the dialog open.
        const bool goes_to = command == go_to && SendDlgItemMessage(dialog, 100, LB_GETSELCOUNT) > 0;
        if (message == WM_COMMAND && (command == IDOK || command == IDCANCEL || command == add || goes_to)) {
            ending.command = command;
            ending.shown = listed_stops(dialog);
        }
        return CallWindowProc(ending.procedure, dialog, message, wParam, lParam);
    }

    // Database Profile Setup opens showing what the section of the profile that it edits holds; its OK writes
    // what it shows there, and connects with it, which writes back there what the connection took; a connect
    // that fails leaves the profile and the Database section as they were, and so does Cancel.
    static constexpr std::string_view profile_setup = "Database Profile Setup";

    struct OpenSetup {
        HWND dialog;
        std::string name; // as it opened, trimmed
        std::optional<PdxProfileRecord> profile;
        PdxProfileRecord database;
    };

    static std::string trimmed_name(HWND dialog)
    {
        std::string name = GetDlgItemText(dialog, pdx_id_profile_name);
        name.erase(name.find_last_not_of(' ') + 1);
        name.erase(0, name.find_first_not_of(' '));
        return name;
    }

    static std::optional<PdxProfileRecord> stored_profile(const std::string& name)
    {
        const std::string section = pdx_profile_section(name);
        if (name.empty() || pdx_profile_keys(PdxProfileFile::local, section).empty())
            return std::nullopt;
        PdxProfileRecord record;
        pdx_read_profile(record, section);
        return record;
    }

    static PdxProfileRecord stored_database()
    {
        PdxProfileRecord record;
        pdx_read_profile(record, pdx_database_section);
        return record;
    }

    // What the dialog shows, in the terms of a profile; the lock it does not show is `like`'s.
    static PdxProfileRecord shown_profile(HWND dialog, const PdxProfileRecord& like)
    {
        PdxProfileRecord shown = like;
        const auto text = [&](int id, std::size_t limit) { return GetDlgItemText(dialog, id).substr(0, limit); };
        shown.dbms = text(pdx_id_dbms, pdx_value_limit);
        shown.userid = text(pdx_id_userid, pdx_value_limit);
        shown.database_password = text(pdx_id_password, pdx_value_limit);
        shown.servername = text(pdx_id_servername, pdx_value_limit);
        shown.logid = text(pdx_id_logid, pdx_value_limit);
        shown.log_password = text(pdx_id_log_password, pdx_value_limit);
        shown.dbparm = text(pdx_id_dbparm, pdx_dbparm_limit);
        shown.database = text(pdx_id_database, pdx_value_limit);
        shown.prompt = IsDlgButtonChecked(dialog, pdx_id_prompt);
        return shown;
    }

    static std::string described(const PdxProfileRecord& record)
    {
        return fmt::format("(dbms \"{}\", user \"{}\", server \"{}\", login \"{}\", dbparm \"{}\", database \"{}\", "
                           "prompt {}, passwords \"{}\" \"{}\") ",
            record.dbms, record.userid, record.servername, record.logid, record.dbparm, record.database, record.prompt,
            record.database_password, record.log_password);
    }
    static std::string described(const std::optional<PdxProfileRecord>& record)
    {
        return record ? described(*record) : "(no section) ";
    }

    void check_profile_setup_before()
    {
        const HWND dialog = GetActiveWindow();
        if (!dialog || open_setup_.dialog == dialog || GetClassName(dialog) != dialog_class_name
            || GetWindowText(dialog) != profile_setup || !GetDlgItem(dialog, pdx_id_profile_name))
            return;
        open_setup_ = {dialog, trimmed_name(dialog), {}, stored_database()};
        open_setup_.profile = stored_profile(open_setup_.name);
        Ending& ending = setup_ending_[dialog];
        ending = {nullptr, nullptr, 0, {}};
        ending.procedure = subclass_window(dialog, note_setup_ending);
        // A profile being made opens with no name.
        if (open_setup_.name.empty())
            return;
        const PdxProfileRecord shown = shown_profile(dialog, open_setup_.profile.value_or(PdxProfileRecord{}));
        holds_on(profile_dialogs, profile_setup, input_after_opening || shown == open_setup_.profile,
            "Database Profile Setup of \"" + open_setup_.name + "\" opens showing " + described(shown)
                + "where the profile holds " + described(open_setup_.profile));
    }

    void check_profile_setup_after()
    {
        if (!open_setup_.dialog)
            return;
        // An OK at work, as while its connect asks for the database or tells why it failed, is judged once over.
        if (IsWindow(open_setup_.dialog) && GetActiveWindow() != open_setup_.dialog)
            return;
        const Ending ended = std::exchange(setup_ending_[open_setup_.dialog], {ending_procedure(open_setup_.dialog)});
        const std::optional<PdxProfileRecord> profile = stored_profile(open_setup_.name);
        const PdxProfileRecord database = stored_database();
        if (IsWindow(open_setup_.dialog)) {
            // An OK that the dialog refused, or whose connect failed, leaves it open and the profile as it was.
            if (ended.command == IDOK)
                holds_on(profile_dialogs, profile_setup,
                    profile == open_setup_.profile && database == open_setup_.database,
                    "Database Profile Setup stayed open after its OK, and \"" + open_setup_.name + "\" went from "
                        + described(open_setup_.profile) + "to " + described(profile) + "and the Database section from "
                        + described(open_setup_.database) + "to " + described(database));
            return;
        }
        const OpenSetup closed = std::exchange(open_setup_, {});
        setup_ending_.erase(closed.dialog);
        if (ended.command == IDCANCEL) {
            holds_on(profile_dialogs, profile_setup, profile == closed.profile && database == closed.database,
                "Database Profile Setup closed by Cancel, and \"" + closed.name + "\" went from "
                    + described(closed.profile) + "to " + described(profile) + "and the Database section from "
                    + described(closed.database) + "to " + described(database));
        } else if (ended.command == IDOK) {
            const std::string name = ended.shown.empty() ? closed.name : ended.shown.front();
            std::optional<PdxProfileRecord> written = stored_profile(name);
            PdxProfileRecord shown = ended_profile(ended, written.value_or(PdxProfileRecord{}));
            // The connect writes back what the connection took, which the driver may have completed, as a
            // DbParm, a user id or a database filled in, or asked for, the DBMS too, where the profile prompts;
            // but the Prompt it keeps as the dialog wrote it. A DBMS left blank is asked for as the connect
            // begins, and the one chosen is kept.
            const bool asked = shown.prompt;
            const bool dbms_kept =
                shown.dbms.empty() ? written && !written->dbms.empty() : written && written->dbms == shown.dbms;
            const bool kept = written && written->prompt == shown.prompt
                && (asked || (dbms_kept && written->servername == shown.servername && written->logid == shown.logid));
            holds_on(profile_dialogs, profile_setup, kept,
                "Database Profile Setup closed by OK showing " + described(shown) + "and \"" + name + "\" holds "
                    + described(written));
        }
    }

    // The fields of a profile as the ending's shown lines keep them: the name first.
    static std::vector<std::string> setup_lines(HWND dialog)
    {
        const PdxProfileRecord shown = shown_profile(dialog, {});
        return {trimmed_name(dialog), shown.dbms, shown.userid, shown.database_password, shown.servername, shown.logid,
            shown.log_password, shown.dbparm, shown.database, shown.prompt ? "1" : "0"};
    }
    static PdxProfileRecord ended_profile(const Ending& ended, PdxProfileRecord like)
    {
        if (ended.shown.size() != 10)
            return like;
        like.dbms = ended.shown[1];
        like.userid = ended.shown[2];
        like.database_password = ended.shown[3];
        like.servername = ended.shown[4];
        like.logid = ended.shown[5];
        like.log_password = ended.shown[6];
        like.dbparm = ended.shown[7];
        like.database = ended.shown[8];
        like.prompt = ended.shown[9] == "1";
        return like;
    }

    static std::map<HWND, Ending>& setup_endings()
    {
        static std::map<HWND, Ending> endings;
        return endings;
    }
    WNDPROC ending_procedure(HWND dialog) const
    {
        const auto found = setup_ending_.find(dialog);
        return found == setup_ending_.end() ? nullptr : found->second.procedure;
    }
    static LRESULT note_setup_ending(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto& endings = setup_endings();
        const auto found = endings.find(dialog);
        if (found == endings.end())
            return DefWindowProc(dialog, message, wParam, lParam);
        Ending& ending = found->second;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            ending.command = LOWORD(wParam);
            ending.shown = setup_lines(dialog);
        }
        return CallWindowProc(ending.procedure, dialog, message, wParam, lParam);
    }

    // Create Executable opens showing the resources file that the profile keeps for it, and keeps there the one
    // it showed once it has made the executable, unless it showed none; a build that fails, and Cancel, leave the
    // key as it was.
    static constexpr std::string_view create_executable = "Create Executable";
    static constexpr int resources_field = 3043;

    static std::string stored_resources()
    {
        return GetPrivateProfileString("application", "resources", "", environment_profile_path());
    }

    static std::string trimmed_text(HWND dialog, int id)
    {
        std::string text = GetDlgItemText(dialog, id);
        const std::size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    void check_executable_options_before()
    {
        const HWND dialog = GetActiveWindow();
        if (!dialog || open_executable_.first == dialog || GetWindowText(dialog) != create_executable
            || !GetDlgItem(dialog, resources_field))
            return;
        open_executable_ = {dialog, stored_resources()};
        Ending& ending = executable_ending_[dialog];
        ending = {nullptr, nullptr, 0, {}};
        ending.procedure = subclass_window(dialog, note_executable_ending);
        const std::string shown = GetDlgItemText(dialog, resources_field);
        holds_on(profile_dialogs, create_executable, input_after_opening || shown == open_executable_.second,
            "Create Executable opens showing the resources file \"" + shown + "\" where the profile holds \""
                + open_executable_.second + "\"");
    }

    void check_executable_options_after()
    {
        const HWND dialog = open_executable_.first;
        // A build at work, or its boxes and lists of errors, are judged once over.
        if (!dialog || (IsWindow(dialog) && GetActiveWindow() != dialog))
            return;
        const Ending ended = executable_ending_[dialog];
        executable_ending_[dialog].command = 0;
        const std::string stored = stored_resources();
        if (IsWindow(dialog)) {
            if (ended.command == IDOK)
                holds_on(profile_dialogs, create_executable, stored == open_executable_.second,
                    "Create Executable stayed open after its OK, and the profile's resources file went from \""
                        + open_executable_.second + "\" to \"" + stored + "\"");
            return;
        }
        const std::string before = std::exchange(open_executable_, {}).second;
        executable_ending_.erase(dialog);
        if (ended.command == IDCANCEL)
            holds_on(profile_dialogs, create_executable, stored == before,
                "Create Executable closed by Cancel, and the profile's resources file went from \"" + before
                    + "\" to \"" + stored + "\"");
        else if (ended.command == IDOK && ended.shown.size() == 3 && !made_since(ended.shown[1], ended.shown[2]))
            // A painter that keeps the user's work leaves the build undone, and the dialog goes as a file dialog
            // does.
            holds_on(profile_dialogs, create_executable, stored == before,
                "Create Executable went without making \"" + ended.shown[1]
                    + "\", and the profile's resources file went from \"" + before + "\" to \"" + stored + "\"");
        else if (ended.command == IDOK && ended.shown.size() == 3)
            holds_on(profile_dialogs, create_executable,
                stored == (ended.shown.front().empty() ? before : ended.shown.front()),
                "Create Executable made the executable showing the resources file \"" + ended.shown.front()
                    + "\", and the profile's went from \"" + before + "\" to \"" + stored + "\"");
    }

    static std::map<HWND, Ending>& executable_endings()
    {
        static std::map<HWND, Ending> endings;
        return endings;
    }
    static LRESULT note_executable_ending(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto& endings = executable_endings();
        const auto found = endings.find(dialog);
        if (found == endings.end())
            return DefWindowProc(dialog, message, wParam, lParam);
        Ending& ending = found->second;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            ending.command = LOWORD(wParam);
            const std::string path = executable_named(dialog);
            ending.shown = {trimmed_text(dialog, resources_field), path, modified(path)};
        }
        return CallWindowProc(ending.procedure, dialog, message, wParam, lParam);
    }

    // The executable that the dialog's name field names, as its OK makes it.
    static std::string executable_named(HWND dialog)
    {
        std::string name = trimmed_text(dialog, file_dialog::name_edit);
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
            name += ".exe";
        else
            name = name.substr(0, dot) + ".exe";
        return name.starts_with('/') ? name : join_path(GetDlgItemText(dialog, file_dialog::folder_text), name);
    }

    // When the file was last written, to the nanosecond; empty when there is none.
    static std::string modified(const std::string& path)
    {
        struct stat status{};
        if (path.empty() || stat(native_path(path).c_str(), &status) != 0)
            return {};
        return std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    }

    static bool made_since(const std::string& path, const std::string& before)
    {
        const std::string now = modified(path);
        return !now.empty() && now != before;
    }

    // Customize Painter Bar opens showing the buttons that the profile keeps for the bar; its OK keeps there the
    // ones it showed, and the bar takes them; Cancel leaves both.
    static constexpr std::string_view customize_bar = "Customize Painter Bar";
    static constexpr int current_buttons = 111;

    static std::string bar_label(const SysBarItem& item)
    {
        if (item.command == sys_bar_gap)
            return "(Gap)";
        if (item.is_custom())
            return item.text + (item.kind == SysCustomButton::Function ? " (function)" : " (format)");
        return sys_bar_item_label(item);
    }
    static std::vector<std::string> bar_labels(const std::vector<SysBarItem>& items)
    {
        std::vector<std::string> labels;
        for (const SysBarItem& item : items)
            labels.push_back(bar_label(item));
        return labels;
    }
    static std::vector<std::string> list_lines(HWND dialog, int id)
    {
        std::vector<std::string> lines;
        const HWND list = GetDlgItem(dialog, id);
        for (int line = 0; list && line < SendMessage(list, LB_GETCOUNT); ++line) {
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, line)), '\0');
            SendMessage(list, LB_GETTEXT, line, to_lparam(text.data()));
            lines.push_back(text);
        }
        return lines;
    }

    void check_bar_customising_before(SysPainterContext& context)
    {
        const HWND dialog = GetActiveWindow();
        if (!dialog || open_bar_.first == dialog || GetWindowText(dialog) != customize_bar
            || !GetDlgItem(dialog, current_buttons))
            return;
        open_bar_ = {dialog, bar_labels(sys_stored_bar_items(context))};
        Ending& ending = bar_ending_[dialog];
        ending = {nullptr, nullptr, 0, {}};
        ending.procedure = subclass_window(dialog, note_bar_ending);
        const std::vector<std::string> shown = list_lines(dialog, current_buttons);
        holds_on(profile_dialogs, customize_bar, input_after_opening || shown == open_bar_.second,
            "Customize Painter Bar opens showing " + joined(shown) + "where the profile keeps "
                + joined(open_bar_.second));
    }

    void check_bar_customising_after(SysPainterContext& context)
    {
        const HWND dialog = open_bar_.first;
        if (!dialog || IsWindow(dialog))
            return;
        const std::vector<std::string> before = std::exchange(open_bar_, {}).second;
        const Ending ended = bar_ending_[dialog];
        bar_ending_.erase(dialog);
        const std::vector<std::string> stored = bar_labels(sys_stored_bar_items(context));
        const auto frame = sys_frame_record(context);
        const std::vector<std::string> bar = frame ? bar_labels(frame->bar_items) : stored;
        if (ended.command == IDOK)
            holds_on(profile_dialogs, customize_bar, stored == ended.shown && bar == ended.shown,
                "Customize Painter Bar closed by OK showing " + joined(ended.shown) + "and the profile keeps "
                    + joined(stored) + "and the bar has " + joined(bar));
        else if (ended.command == IDCANCEL)
            holds_on(profile_dialogs, customize_bar, stored == before,
                "Customize Painter Bar closed by Cancel, and the profile went from " + joined(before) + "to "
                    + joined(stored));
    }

    static std::map<HWND, Ending>& bar_endings()
    {
        static std::map<HWND, Ending> endings;
        return endings;
    }
    static LRESULT note_bar_ending(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        auto& endings = bar_endings();
        const auto found = endings.find(dialog);
        if (found == endings.end())
            return DefWindowProc(dialog, message, wParam, lParam);
        Ending& ending = found->second;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            ending.command = LOWORD(wParam);
            ending.shown = list_lines(dialog, current_buttons);
        }
        return CallWindowProc(ending.procedure, dialog, message, wParam, lParam);
    }

    UiDriver& ui_;
    std::map<std::string, unsigned> counts_;
    std::map<std::string, std::map<std::string, unsigned>> part_counts_;
    HWND stopped_debugger_;
    std::size_t boxes_before_ = 0;
    ActiveSheet active_before_;
    // Each sheet's object when the frame last took an action, and the sheet that was active then.
    struct SheetBefore {
        SheetObject object;
        std::optional<EntryStamp> stamp;
        FileVersion library_version{};
        std::string shown;
    };
    std::map<HWND, SheetBefore> sheets_before_;
    std::uint64_t changes_before_ = 0; // the libraries' count of changes then
    std::size_t boxes_at_remembering_ = 0;
    HWND acting_sheet_{};
    // Each sheet's object, held by its library or taken by an action on another sheet.
    struct HeldObject {
        const void* data = nullptr;
        StoredPlace place;
        bool taken_elsewhere = false;
    };
    std::map<HWND, HeldObject> held_;
    // The stored source that a sheet read, and the source that it would store of it while its mark was clear:
    // the entry's own, or as the painter writes what another program wrote.
    struct StoredSource {
        const void* data = nullptr;
        std::string library;
        std::string entry;
        std::size_t source = 0; // its hash
        bool operator==(const StoredSource&) const = default;
    };
    struct SourceRead {
        StoredSource stored;
        std::vector<std::string> blocks;
        bool as_stored = false;
    };
    std::map<HWND, SourceRead> agreed_;
    std::map<std::pair<std::string, std::string>, std::pair<FileVersion, std::optional<std::string>>> sources_;
    std::map<std::pair<std::string, std::string>, std::pair<FileVersion, std::optional<EntryStamp>>> stamps_;
    // The status line's text at the last check, the sheets open when it first said it, and each library's names.
    std::string told_;
    std::vector<HWND> sheets_when_told_;
    std::map<std::string, std::pair<FileVersion, std::set<std::string>>> names_held_;
    std::map<HWND, std::map<std::string, std::pair<std::string, std::string>>> catalog_differences_;
    std::map<std::pair<std::string, int>, std::string> type_names_;
    std::map<std::string, std::pair<FileVersion, std::vector<StoredCheckOut>>> check_outs_;
    HWND type_cells_{};
    int scopes_ = 0;
    std::map<std::string, FileVersion> versions_;
    bool catalog_read_after_last_action_ = false;
    std::uint64_t behind_checked_at_ = 0;
    std::vector<HWND> behind_checked_;
    std::map<std::pair<HWND, const ProfileDialog*>, SheetSettings> sheet_settings_;
    OpenDialog open_dialog_;
    OpenDialog outer_dialog_; // the dialog that the open one was opened over
    OpenStops open_stops_;
    std::map<HWND, KnownStops> known_stops_;
    std::map<HWND, Ending>& stops_ending_ = stops_endings();
    OpenSetup open_setup_;
    std::pair<HWND, std::vector<std::string>> open_bar_; // the dialog, and the buttons the profile kept as it opened
    std::map<HWND, Ending>& bar_ending_ = bar_endings();
    std::pair<HWND, std::string> open_executable_; // the dialog, and the profile's resources file as it opened
    std::map<HWND, Ending>& executable_ending_ = executable_endings();
    std::map<HWND, Ending>& setup_ending_ = setup_endings();
    std::map<HWND, Ending>& ending_command_ = ending_commands();
    bool in_run_ = false;
    bool debugged_ = false;
    std::set<std::string> stored_at_start_;
};

} // namespace kv::test
