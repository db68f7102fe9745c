#!/usr/bin/env bash
# The database painter and the painters it leads to, on a real X server with a window manager (the argument is the
# environment), on the order-entry sample's database: each opened by keys as a user would (Alt and the letters, the
# dialogs answered by keys), and each kind of object that has a pop-up there given Shift+F10 as one stroke and the
# menu key: the pop-up opens, and Esc closes it. desktop_walk.py walks the menus and bars of the database painter and
# of Data Manipulation; the greyed items that the walk gives are drawn with $KORVANE_CENSUS_SEED, or a seed of the
# run's own, printed. Each walk gives every accelerator that its menus show and opens every dialog that its items ask
# by its letters, with the Tab round, Esc and Enter where OK keeps; the accelerators that close Data Manipulation and
# the database painter, and the SQL area's Edit keys, are given here. New View and the Select painter are walked so
# by desktop_select_test.sh, a Gridform's data source in syntax mode by desktop_sql_test.sh.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

echo "The database painter by File > Database..., its Select Tables answered by keys: customers and order_lines"
xdotool key alt+f
sleep 0.2
xdotool key t
eventually has_focus "Select Tables"
xdotool key space Down space alt+o
sheet_active
# order_lines, opened last, has the keys: Shift+Down expands it, Tab goes on to customers, expanded the same way.
xdotool key shift+Down
sleep 0.3
xdotool key Tab
sleep 0.2
xdotool key shift+Down
sleep 0.3
# The extended definition of the current table, customers, as the in-process census finds it once it has opened the
# two tables: the walk below gives it otherwise, order_lines current.
menu_item_dialogs database "Objects > Extended Definition..."
popup_area=(0 100 700 400)
echo "A column's pop-up: customers has the keys, on its first column"
popups_of "database painter" column "popup Definition... (4)"
# The column's pop-up, not the table's: its letter H gives Header..., which the table's has not. Its dialog goes
# round by Tab and Esc closes it; Enter presses its OK, which stores the column's header in the catalog.
check "database painter: H on the column's pop-up by Shift+F10 opens its Header dialog: Tab, Esc and Enter" \
    popup_item_dialog database "popup Definition... (4) > Header..." "shift+F10 h" commits
sheet_active
echo "A table's pop-up: customers collapsed by Shift+Up, then expanded again"
xdotool key shift+Up
popups_of "database painter" table "popup Definition... (2)"
echo "Tab on to order_lines, expanded before, from customers collapsed: the keys work on order_lines's own column"
xdotool key Tab
sleep 0.2
check "database painter: Shift+F10 on order_lines, reached by Tab from a collapsed table, opens its column's pop-up" \
    popup_is database "popup Definition... (4)" shift+F10
xdotool key shift+Tab
sleep 0.2
xdotool key shift+Down
echo "The key icons' pop-ups: Tab on to order_lines, Esc gives the keys to the workspace, whose Tab goes through them"
xdotool key Tab
sleep 0.2
xdotool key Escape
sleep 0.2
xdotool key Tab
popups_of "database painter" "index icon" "popup Browse..."
xdotool key Tab
popups_of "database painter" "primary key icon" "popup Definition..."
xdotool key Tab
popups_of "database painter" "foreign key icon" "popup Definition... (3)"
# New > Index... takes the choice off a chosen key icon as it opens, for the index that it makes: a click on the
# workspace takes it off first, so that the screen is the same once each dialog of the walk has been cancelled. The
# prompt's Esc gives the keys back to the current table, as each dialog's Esc does.
point 500 350
xdotool click 1
echo "File > Connect > Prompt... by Alt and the letters: its box says there is no data source to choose, and Esc closes it"
settled
crop "${popup_area[@]}" "$folder/before.png"
xdotool key alt+f
sleep 0.2
xdotool key c
sleep 0.2
xdotool key p
eventually has_focus Database
xdotool key Escape
eventually has_focus "Korvane - orders"
# The keys go back to the current table, which frames its column.
settled
crop "${popup_area[@]}" "$folder/after.png"
check "database painter: the tables are as they were once the prompt for a data source is cancelled" \
    eval '! changed "$folder/before.png" "$folder/after.png"'
walk_dialogs database

echo "Data Manipulation > Grid on the current table, order_lines, by Alt and the letters"
xdotool key alt+o
sleep 0.2
xdotool key m
sleep 0.2
xdotool key g
# The view sheet that the walk's New View opened and closed, and the debugger's that Ctrl+D opened and closed, put it
# two steps further down the sheets' cascade.
sheet_active_at 97 159
walk_dialogs manipulation
echo "Ctrl+T, Display > Design..., closes Data Manipulation to the database painter, which Ctrl+F4 closes in turn"
xdotool key ctrl+t
sheet_active
xdotool key ctrl+F4
check "database painter: Ctrl+F4 closes its sheet, which leaves no sheet open" \
    eval 'sleep 1; ! shows_at "$frame" 40 90 "$active_title"'
# The frame's own dialogs that lead to the database, once the painters have signed on to it: Select Tables, as the
# database painter opens, and Select Query, as the query painter opens.
menu_item_dialogs frame "File > Database..." "File > Query..."

echo "The SQL painter on d_customers's data source, by File > Gridform... and Rows > Data Source"
xdotool key alt+f
sleep 0.2
xdotool key g
eventually has_focus "Select Gridform"
xdotool type d_customers
xdotool key Return
# The Gridform painter's two bars of its own put its sheet's caption lower.
sheet_active_at 40 148
xdotool key alt+r
sleep 0.2
xdotool key t
sheet_active
popup_area=(0 100 740 380)
no_popup_of "SQL painter" "SQL area"

echo "The SQL area's Edit keys, once File > Open Query..., by Alt and the letters, has been cancelled over it"
# The text of the statement, and the caret that may blink in it.
sql_text() {
    settled
    crop 4 100 700 100 "$folder/$1.png"
}
same_text() { ! changed "$folder/$1.png" "$folder/$2.png" 60; }
sql_text plain
xdotool key alt+f
sleep 0.2
xdotool key o
eventually has_focus "Select Query"
xdotool key Escape
eventually has_focus "Korvane - orders"
xdotool key ctrl+a
sql_text all
check "SQL painter: Ctrl+A after a dialog has closed selects the whole text" \
    changed "$folder/plain.png" "$folder/all.png"
xdotool key ctrl+c Delete
sql_text cleared
check "SQL painter: Del clears the selected text" changed "$folder/all.png" "$folder/cleared.png"
xdotool key ctrl+v
sql_text pasted
check "SQL painter: Ctrl+V pastes what Ctrl+C copied" same_text plain pasted
xdotool key ctrl+z
sql_text undone
check "SQL painter: Ctrl+Z undoes the paste" same_text cleared undone
xdotool key ctrl+v ctrl+a ctrl+x
sql_text cut
check "SQL painter: Ctrl+X cuts the selected text" same_text cleared cut
xdotool key ctrl+v
sql_text back
check "SQL painter: Ctrl+V pastes what Ctrl+X cut" same_text plain back

census_done
