// What the census tests share: the painters as they are opened on the sample, the table of what each
// command does (commands.txt), and the walk that gives one command on a fresh copy and checks it.
#pragma once

#include "census/census_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace kv::test {

// How a painter is opened on the sample, and what it then asks first.
struct CensusPainter {
    std::string name; // as in commands.txt
    int command = 0;  // none for the frame alone
    std::string object;
    // Answers what the painter asks as it opens, as a user would.
    std::function<void(SampleEnvironment&)> first_answer;
    // Opens a sheet that no painter command opens directly, as a user reaches it; the command is then only
    // the one that the sheet stands for.
    std::function<void(SampleEnvironment&)> reach;
    // Its sheet shows only behind a dialog of its own, which holds the frame and its menus until the sheet
    // closes with it.
    bool behind_dialog = false;
    // The painter once more on another object, only for the pop-ups of the kinds of object that it shows there;
    // its menus are those of the painter named.
    std::string popups_of;
};
extern const std::vector<CensusPainter> census_painters;
// Where the painters' first answers placed objects, each from the corner of the sheet's client area, in turn.
const std::vector<POINT>& census_places();
// Those whose menus, bars and dialogs are walked: all but the painters once more on other objects.
std::vector<CensusPainter> census_sheets();

// What commands.txt says a command does: asks, acts, shows, ends, skip or known, and why.
struct Listed {
    std::string effect;
    std::string reason;
    int line = 0; // in commands.txt
};
// By painter and the command's path.
using CensusTable = std::map<std::pair<std::string, std::string>, Listed>;
CensusTable read_census_table();

// An item of the Window menu's list of sheets, which changes with what is open; the other painters' commands
// may have the same numbers.
bool is_sheet_list(const MenuItemFound& item);
// The letter of each item of the menu and of its submenus, in the order of the items, '-' for an item that has none,
// as the table lists them: "letters of File|crdvix", and for a pop-up "letters of popup NAME|...". The Window menu's
// list of sheets changes with what is open.
void add_letters(HMENU menu, const std::string& path, std::vector<std::string>& lines);

// A pop-up menu that the right button opens, named as commands.txt names it: "popup " and its first item, with a
// count from the second of that name on; where it was found, and its items.
struct PopupFound {
    std::string name;
    int group = 0; // the tool group whose window was clicked; 0 for the sheet, or the frame's MDI client
    POINT at{};
    std::vector<MenuItemFound> items;
};

// An item's path as commands.txt names it: a picture item, which has no label, by "#" and its command.
std::string item_path(const MenuItemFound& item);
// What commands.txt lists an item of the pop-up as doing, for the painter context: its own line, or else the line of a
// pop-up of the same name on another object of the painter, which does the same, or else its menu item's (of the
// commands that menu_effects gives); none for an item of the bars' pop-up, whose numbers say nothing of the menus'.
const Listed* popup_item_listed(const CensusTable& table, const CensusPainter& painter,
    const std::map<int, const Listed*>& menu_commands, const PopupFound& popup, const MenuItemFound& item);

// How many stops the dialog's Tab goes round, as its controls' styles say: each of its own controls shown and
// enabled that has the tab-stop style, a group of radio buttons counting once, for the one checked in it; "own" where
// one of them keeps Tab for itself, as a grid that moves from cell to cell, so that the styles do not say it.
std::string tab_stops_of(HWND dialog);
// The label of the button that Enter presses in the dialog as it is: the push button that has the focus, or else the
// dialog's default button, or OK.
std::string enter_button_of(HWND dialog);

class CensusWalk {
public:
    explicit CensusWalk(const CensusPainter& painter)
        : painter_(painter)
    {
    }

    // Opens the environment on a fresh copy and the painter on its object; the painter's sheet, none for the
    // frame. Unanswered, what the painter asks as it opens is left open.
    HWND open_painter(bool answered = true);
    // Opens the painter as open_painter does, in the environment as it is.
    HWND reach_painter(bool answered = true);
    // The files as the environment leaves them when it is closed with nothing done.
    FolderBytes untouched();

    // On a fresh copy: `prepare` (which may check what shows before the command is given), then `give`, which
    // answers whether the command was reached. Checks that what follows is the listed effect, or that nothing
    // happens for a greyed command, answers what opened with Esc or Cancel, and compares the files with
    // `before` for a command that asked. Gives the caption of what asked.
    std::string walk(const std::function<bool()>& give, const Listed& listed, bool greyed, const FolderBytes& before,
        const std::function<void(HWND sheet)>& prepare = {});
    // Every item of the open painter's own menus (the frame's Window and Help go with the frame), with what
    // each menu greys once it has been opened.
    std::vector<MenuItemFound> menu_bar_items();
    // Gives an item of the menu bar by the mouse, as far as a greyed submenu lets the user go.
    bool choose(const MenuItemFound& item);

    // What each command of the open painter's menus does, as the menu census lists it: each menu is opened
    // once, so that what it greys is settled.
    std::map<int, const Listed*> menu_effects(const CensusTable& table);

    // The window that a pop-up of a tool group is opened on, or for group 0 the sheet, or the frame's MDI client
    // where there is none.
    HWND popup_window(HWND sheet, int group) const;
    // Right-clicks the point of that window; whether a pop-up opened.
    bool open_popup(HWND sheet, int group, POINT at);
    // Right-clicks over the whole sheet, and with the bars over each of them; each pop-up once, in the order met.
    // A command that ends the sheet opens the painter again.
    std::vector<PopupFound> scan_popups(HWND sheet, bool with_bars);

    // What a command not yet listed does, as a line for commands.txt: asks, acts or ends.
    std::string observed(const std::function<bool()>& give, bool greyed);

    SampleEnvironment env;

private:
    const CensusPainter& painter_;
};

} // namespace kv::test
