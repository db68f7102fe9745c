/*
 * Keeps the sandbox folder as a snapshot in memory and writes it back whenever the environment is
 * opened. The first SampleEnvironment to be constructed fills the snapshot: make_sample() builds
 * database, library and profile, then settle_profile() opens and closes the environment twice and
 * takes the bytes again after each round. Later instances share that snapshot and the connection
 * parameters through file-level variables, and they work on the same folder. The free functions
 * compare two takes of the folder and flatten a menu into its commands. escape_to_frame() and
 * close() bring the interface back to a state in which the environment can end.
 */
#include "census/census_fixture.h"

#include "dbi/session.h"
#include "dbi/statements.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/painters.h"
#include "programs/project_builder.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kv::test {
namespace {

// Being empty is what tells the constructor that the sample is still to be made.
FolderBytes pristine;
// Kept for run_sql(), which logs in after the TestDatabase that supplied it has been destroyed.
std::string sample_dbparm;

bool kept_out(const std::string& path)
{
    // SQLite's journal files come and go with the connections; what they hold is the database's only
    // once it is closed, and then they are gone.
    // "opened" is what the stand-in for the desktop's viewer notes.
    return path.ends_with("-shm") || path.ends_with("-wal") || path.ends_with("-journal") || path == "opened";
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give a and b. Files that differ
// just there are reported as changed, with no line below them.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // For a last line without a newline find() gives npos. Without min(), end + 1 would wrap
        // to 0 and the loop would start over.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of a text file that one take has and the other lacks.
std::string line_changes(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old_lines = lines_of(before);
    const std::vector<std::string> new_lines = lines_of(after);
    std::string changes;
    // Lines are looked up by content alone, so a line that was moved or repeated gives no entry.
    for (const std::string& line : old_lines) {
        if (std::ranges::find(new_lines, line) == new_lines.end())
            changes += "  - " + line + "\n";
    }
    for (const std::string& line : new_lines) {
        if (std::ranges::find(old_lines, line) == old_lines.end())
            changes += "  + " + line + "\n";
    }
    return changes;
}

} // namespace

FolderBytes sandbox_bytes()
{
    FolderBytes bytes;
    const fs::path root = scratch_path("");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = fs::relative(entry.path(), root).string();
        // A file kept out here is also neither removed nor restored by open(), which works from
        // these same takes.
        if (!kept_out(path))
            bytes[path] = read_file(entry.path().string());
    }
    return bytes;
}

std::string changed_files(const FolderBytes& before, const FolderBytes& after)
{
    std::string changes;
    // This pass finds what was removed or changed and the next one what was added. Equal takes
    // give an empty string.
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            changes += "removed " + path + "\n";
        else if (now->second != bytes)
            changes += "changed " + path + "\n" + (path.ends_with(".ini") ? line_changes(bytes, now->second) : "");
    }
    for (const auto& [path, bytes] : after) {
        if (!before.contains(path))
            changes += "added " + path + "\n";
    }
    return changes;
}

std::string joined(const std::vector<std::string>& path)
{
    std::string text;
    for (const std::string& label : path)
        text += (text.empty() ? "" : " > ") + label;
    return text;
}

char mnemonic_of(const std::string& text)
{
    const auto mark = text.find('&');
    // "Save &As" gives 'a'; a '&' at the very end gives 0. The cast is needed because tolower() is
    // undefined for negative char values.
    return mark != std::string::npos && mark + 1 < text.size()
        ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[mark + 1])))
        : 0;
}

std::vector<MenuItemFound> menu_items(HMENU menu, const MenuItemFound& above)
{
    std::vector<MenuItemFound> items;
    std::vector<char> letters;
    // The letters of the whole level are gathered first, because letter_shared also depends on
    // items further down.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // The submenu test has to be there: in Win32, GetMenuState() gives a submenu's item count
        // in the high byte, where MF_SEPARATOR (0x800) lies, so a submenu of 8 items would pass
        // for a separator.
        const bool separator =
            !GetSubMenu(menu, position) && (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR);
        if (!separator)
            letters.push_back(mnemonic_of(GetMenuString(menu, position, MF_BYPOSITION)));
    }
    int place = -1;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const HMENU submenu = GetSubMenu(menu, position);
        const unsigned state = GetMenuState(menu, position, MF_BYPOSITION);
        if (!submenu && (state & MF_SEPARATOR))
            continue;
        // Indexes letters, so this loop must skip exactly the items that the first one skipped.
        ++place;
        const std::string text = GetMenuString(menu, position, MF_BYPOSITION);
        const char letter = letters[place];
        MenuItemFound item = above;
        item.path.push_back(without_prefix(text.substr(0, text.find('\t'))));
        item.letters.push_back(letter);
        item.places.push_back(place);
        // With the letters s, o, s the third item has place 2, turn 1 and a shared letter. An item
        // without a letter never counts as shared.
        item.letter_turns.push_back(static_cast<int>(std::count(letters.begin(), letters.begin() + place, letter)));
        item.letter_shared.push_back(letter && std::count(letters.begin(), letters.end(), letter) > 1);
        if (submenu) {
            // The outermost greyed level wins, since a value already inherited is kept. If Export
            // is greyed in File > Export > Text, its path has two labels and blocked becomes 1.
            if (item.blocked < 0 && (state & (MF_GRAYED | MF_DISABLED)))
                item.blocked = static_cast<int>(item.path.size()) - 1;
            auto inner = menu_items(submenu, item);
            items.insert(items.end(), inner.begin(), inner.end());
            continue;
        }
        item.command = GetMenuItemID(menu, position);
        if (const auto tab = text.find('\t'); tab != std::string::npos)
            item.accelerator = text.substr(tab + 1);
        // A command below a greyed submenu counts as greyed even when its own state is enabled.
        item.greyed = item.blocked >= 0 || (state & (MF_GRAYED | MF_DISABLED)) != 0;
        item.checked = (state & MF_CHECKED) != 0;
        items.push_back(item);
    }
    return items;
}

SampleEnvironment::SampleEnvironment()
    : library(scratch_path("orders.kvl"))
{
    // The order matters: settle_profile() calls open(), which restores the snapshot that
    // make_sample() takes.
    if (pristine.empty()) {
        make_sample();
        settle_profile();
    }
}

SampleEnvironment::~SampleEnvironment()
{
    if (context)
        close();
}

void SampleEnvironment::make_sample()
{
    {
        TestDatabase database;
        database.run(from_utf8(read_file(source_path("samples/orders/orders.sql"))));
        // The painters make their catalog tables when they first connect; the sample has them already.
        database.dialog_connect();
        std::string error;
        const auto files = read_source_folder(source_path("samples/orders"), error);
        if (!files)
            throw std::runtime_error(error);
        ProjectBuilder builder(scratch_path("orders.kvl"), database.connect_string());
        if (!builder.build_library(*files))
            throw std::runtime_error(builder.errors().front());
        write_file(
            environment_profile_path(), "[Database]\nDBMS=ODBC\nDbParm=" + database.dbparm() + "\nVendors=ODBC\n");
        sample_dbparm = database.dbparm();
    }
    // Help pages open in a program of the desktop's; here one that only says it was asked.
    const std::string bin = scratch_path("bin");
    write_file(bin + "/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../opened\"\n");
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    // Put in front of the old PATH, so that this script is found before an installed xdg-open.
    // Both variables stay set for the rest of the process.
    setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("HOME", scratch_path("").c_str(), 1);
    register_painters();
    // Taken last, so that the library, the profile and the script are all part of what open()
    // restores.
    pristine = sandbox_bytes();
}

void SampleEnvironment::settle_profile()
{
    // The painters write the connection into the profile as they first connect, in a form of their own,
    // and the debugger writes which of its panes show whenever it closes; the sample starts from what they
    // write, so that only what a command itself stores shows.
    open();
    // The started call holds this by reference, so it must live until the call is done.
    const PlObjectRequest request{.mode = PlOpenMode::New};
    ui.start([this, &request] { sys_open_painter_command(*context, 1012, &request); });
    ui.settle();
    close();
    // Needed before the next open(), which would otherwise put back the older profile and lose
    // what the painter wrote.
    pristine = sandbox_bytes();
    open();
    ui.start([this] { sys_open_debugger(*context); });
    ui.settle();
    ui.press(VK_ESCAPE);
    ui.settle();
    close();
    pristine = sandbox_bytes();
}

void SampleEnvironment::open()
{
    if (context)
        close();
    const fs::path root = scratch_path("");
    // Files that came after the snapshot are deleted, then every file in it is rewritten, changed
    // or not. Folders left empty remain.
    for (const auto& [path, bytes] : sandbox_bytes()) {
        if (!pristine.contains(path))
            fs::remove(root / path);
    }
    for (const auto& [path, bytes] : pristine)
        write_file((root / path).string(), bytes);
    set_current_folder(scratch_path(""));
    context = sys_open_environment({library, "orders"});
    if (!context)
        throw std::runtime_error("the environment did not open");
    ui.show_boxes();
    // The filter tests the context on each message because close() resets the context and then
    // still lets the interface settle.
    ui.set_message_filter([this](MSG& message) { return context && sys_translate_message(*context, message); });
    ui.resize(context->frame, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ui.settle();
}

void SampleEnvironment::run_sql(std::string_view statement)
{
    const DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", sample_dbparm);
    // A failed login skips the statement and reaches the check below, so either failure throws
    // with the session's errtext. Codes other than DBI_SQLCODE_ERROR return quietly.
    if (session->sqlcode == DBI_SQLCODE_OK)
        DBI_RUNTIMEEXECUTE(*session, statement);
    if (session->sqlcode == DBI_SQLCODE_ERROR)
        throw std::runtime_error(std::string(statement) + ": " + session->errtext);
}

HWND SampleEnvironment::active() const
{
    return GetActiveWindow();
}

std::string SampleEnvironment::status() const
{
    return context ? sys_status_text(*context) : std::string();
}

bool SampleEnvironment::escape_to_frame(int tries)
{
    for (int left = tries; left > 0; --left) {
        // Open menus are dismissed before any window is looked at, and each Esc uses up one try.
        if (!open_popup_menus().empty()) {
            ui.press(VK_ESCAPE);
            continue;
        }
        const HWND window = active();
        // A frame that is already gone counts as success, as nothing is left to cancel.
        if (!context || !IsWindow(context->frame))
            return true;
        if (!window || window == context->frame)
            return true;
        ui.press(VK_ESCAPE);
        // Esc had an effect, so the next round looks afresh at whatever is active now.
        if (active() != window || !IsWindow(window))
            continue;
        // Esc is not every box's Cancel: one that asks Yes or No is answered No.
        for (const char* button : {"Cancel", "No", "Close", "OK"}) {
            if (const HWND found = ui.find(button, window); found && IsWindowEnabled(found)) {
                ui.click(found);
                break;
            }
        }
    }
    // Repeats the loop's tests, since the last try may have been the one that cleared the way.
    return !context || !IsWindow(context->frame) || active() == context->frame || !active();
}

void SampleEnvironment::close()
{
    escape_to_frame();
    // The bound keeps a sheet that refuses to close from holding the loop forever.
    for (int tries = 0; tries < 30 && context && IsWindow(context->frame) && sys_active_sheet(*context); ++tries) {
        ui.press(VK_F4, with_control);
        // Closing throws away what the walk changed.
        if (const HWND no = ui.find("No", active()); no && active() != context->frame)
            ui.click(no);
        escape_to_frame();
    }
    if (context)
        sys_close_environment(*context);
    // Comes after sys_close_environment(), which still works on the context.
    context.reset();
    ui.settle();
}

} // namespace kv::test
