// The environment opened on a fresh copy of the order-entry sample, for walking its commands one by one.
//
// The sample's library, its database and the environment's profile are made once per test program; each
// open() puts back the files of the sandbox as they were then, so that every command starts from the same
// ground whatever the one before it did.
#pragma once

#include "frame/context.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// Every file below the sandbox, by its path within it, with its bytes. Screenshots are not kept there.
using FolderBytes = std::map<std::string, std::string>;
FolderBytes sandbox_bytes();
// The paths that differ between two takes, added, removed or changed, one a line.
std::string changed_files(const FolderBytes& before, const FolderBytes& after);

// One item of a menu as the user finds it: its path of labels (without '&' and shortcut), its command,
// whether it is greyed or checked, and the letters that reach it from the bar.
struct MenuItemFound {
    std::vector<std::string> path;
    std::vector<char> letters; // the mnemonic of each label of the path, lowered; 0 where a label has none
    // At each level: the position among the menu's items that are no separators, how many items before it
    // have its letter, and whether any other item has it too.
    std::vector<int> places;
    std::vector<int> letter_turns;
    std::vector<bool> letter_shared;
    // The level of the first submenu on the path that is greyed, which is as far as the user gets; -1 for none.
    int blocked = -1;
    int command = 0;
    std::string accelerator; // the key that the label shows after its tab, such as Ctrl+R; empty for none
    bool greyed = false;
    bool checked = false;
};
// Every command item of the menu and its submenus, depth first. Separators are left out.
std::vector<MenuItemFound> menu_items(HMENU menu, const MenuItemFound& above = {});
std::string joined(const std::vector<std::string>& path);
// The letter that '&' marks in a label, lowered; 0 for none.
char mnemonic_of(const std::string& text);

class SampleEnvironment {
public:
    SampleEnvironment();
    ~SampleEnvironment();

    // Puts the sandbox back as the sample left it and opens the environment on it.
    void open();
    // Cancels what is open as a user would, closes every sheet without saving, and ends the environment.
    void close();
    // Answers what is open (dialogs, menus, boxes queued) with Esc until only the frame is left, at most
    // `tries` times; false when something stays.
    bool escape_to_frame(int tries = 12);

    // Runs a statement on the sample's database, on a connection of its own.
    void run_sql(std::string_view statement);

    // The window that has the focus of the user now: a dialog, a box, or the frame.
    HWND active() const;
    std::string status() const;

    std::unique_ptr<SysPainterContext> context;
    UiDriver ui; // after the context, which the loops that it ends use

    const std::string library;

private:
    static void make_sample();
    void settle_profile();
};

} // namespace kv::test
