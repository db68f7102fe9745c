#!/usr/bin/env bash
# The database painter and the painters it leads to, on a real X server with a window manager (the argument is the
# environment), on the order-entry sample's database: each opened by keys as a user would (Alt and the letters, the
# dialogs answered by keys), and each kind of object that has a pop-up there given Shift+F10 as one stroke and the
# menu key: the pop-up opens, and Esc closes it. desktop_walk.py walks the menus and bars of the database painter,
# the Select painter and New View in every run, and of one of Data Manipulation and a Gridform's data source in
# syntax mode; that one, and the greyed items that the walk gives, are drawn with $KORVANE_CENSUS_SEED, or a seed
# of the run's own, printed. Each walk opens every dialog that its items ask by its letters too, with the Tab round,
# Esc and Enter where OK keeps; the accelerators are not given.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

# The painters sign on to the sample's database with the profile's section Database, as a user's profile has it.
cat >>"$XDG_CONFIG_HOME/korvane/korvane.ini" <<EOF
[Database]
DBMS=ODBC
DbParm=ConnectString='Driver=SQLite3;Database=$folder/orders.db'
Vendors=ODBC
EOF

sometimes=(manipulation sql)
walked=${sometimes[seed % ${#sometimes[@]}]}
echo "Walked besides the database painter, the Select painter and New View: $walked"
walk_dialogs() { accelerators="not given" walk "$1" "" all; }
walk_if_drawn() { [[ $1 != "$walked" ]] || walk_dialogs "$1"; }

# Whether the sheet whose caption has that point (from the frame) is drawn active.
sheet_active_at() { eventually shows_at "$frame" "$1" "$2" "$active_title"; }
sheet_active() { sheet_active_at 40 90; }
# A pop-up that popup_by saw open and closed by Esc leaves the area as it was before it opened.
closed_again() {
    settled
    crop "${popup_area[@]}" "$folder/closed.png"
    (($(differing "$folder/before.png" "$folder/closed.png") <= 40))
}
# Shift+F10 as one stroke, and the menu key, on the object that has the keys: each opens its pop-up, and Esc
# closes it.
popups_of() {
    local painter=$1 object=$2
    check "$painter: Shift+F10 together opens the $object's pop-up" popup_by xdotool key shift+F10
    check "$painter: Esc closes the $object's pop-up" closed_again
    check "$painter: the menu key opens the $object's pop-up" popup_by xdotool key Menu
    check "$painter: Esc closes the $object's pop-up opened by the menu key" closed_again
}
# Shift+F10 as one stroke, and the menu key, on an object that has no pop-up of its own: neither changes anything.
no_popup_of() {
    local painter=$1 object=$2
    check "$painter: Shift+F10 together on the $object changes nothing" eval '! popup_by xdotool key shift+F10'
    check "$painter: the menu key on the $object changes nothing" eval '! popup_by xdotool key Menu'
}

# The Select painter's table windows, with customers at x (from the frame) and its title and second column at y1 and
# y2; customers has the keys, on its second column. Its title is drawn the same after the keys have moved along the
# rows; Alt+- opens the window's system menu, and Esc closes it; the right button held on a column's row or on the
# title shows its comment until it is let go. Keys open no other pop-up there.
select_painter_tables() {
    local painter=$1 x=$2 title=$3 column=$4
    popup_area=(0 150 700 350)
    no_popup_of "$painter" "table window"
    settled
    crop $((x - 22)) $((title - 6)) 70 12 "$folder/title.png"
    xdotool key Down Down Up Up
    settled
    crop $((x - 22)) $((title - 6)) 70 12 "$folder/title_again.png"
    check "$painter: the table's title is drawn as it was once the keys have moved along its columns" unchanged \
        "$folder/title.png" "$folder/title_again.png"
    check "$painter: Alt+- opens the table window's system menu" popup_by xdotool key alt+minus
    check "$painter: Esc closes the table window's system menu" closed_again
    for row in "column $column" "title $title"; do
        read -r what y <<<"$row"
        settled
        crop "${popup_area[@]}" "$folder/before.png"
        point "$x" "$y"
        xdotool mousedown 3
        settled
        crop "${popup_area[@]}" "$folder/after.png"
        xdotool mouseup 3
        check "$painter: the right button held on the $what shows its comment" changed "$folder/before.png" \
            "$folder/after.png"
        check "$painter: letting go of the right button takes the $what's comment away" closed_again
    done
}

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
popup_area=(0 100 700 400)
echo "A column's pop-up: customers has the keys, on its first column"
popups_of "database painter" column
# The column's pop-up, not the table's: its letter H gives Header..., which the table's has not.
asks_by_h() {
    xdotool key shift+F10
    sleep 0.5
    xdotool key h
    local deadline=$((SECONDS + 4))
    until [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) != "Korvane - orders" ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
check "database painter: H on the column's pop-up by Shift+F10 opens its Header dialog" asks_by_h
xdotool key Escape
sheet_active
echo "A table's pop-up: customers collapsed by Shift+Up, then expanded again"
xdotool key shift+Up
popups_of "database painter" table
xdotool key shift+Down
echo "The key icons' pop-ups: Tab on to order_lines, Esc gives the keys to the workspace, whose Tab goes through them"
xdotool key Tab
sleep 0.2
xdotool key Escape
sleep 0.2
xdotool key Tab
popups_of "database painter" "index icon"
xdotool key Tab
popups_of "database painter" "primary key icon"
xdotool key Tab
popups_of "database painter" "foreign key icon"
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
walk database

echo "Data Manipulation > Grid on the current table, order_lines, by Alt and the letters"
xdotool key alt+o
sleep 0.2
xdotool key m
sleep 0.2
xdotool key g
sheet_active_at 60 113
walk_if_drawn manipulation
xdotool key ctrl+F4
sheet_active

echo "New View by Alt and the letters, its Select Tables answered by keys: customers and orders"
xdotool key alt+o
sleep 0.2
xdotool key n
sleep 0.2
xdotool key v
eventually has_focus "Select Tables"
xdotool key space Down Down space alt+o
sheet_active_at 74 136
# customers has the keys: Space puts its first two columns in the view's selection list.
xdotool key space Down space
select_painter_tables "view painter" 79 219 250
walk_dialogs view
echo "Ctrl+F4 asks whether to save the view: Esc keeps the sheet, and No closes it"
xdotool key ctrl+F4
eventually has_focus View
xdotool key Escape
sheet_active_at 74 136
xdotool key ctrl+F4
eventually has_focus View
xdotool key n
sheet_active
xdotool key ctrl+F4

echo "The Select painter by File > Query..., New in Select Query, and Select Tables answered by keys"
xdotool key alt+f
sleep 0.2
xdotool key q
eventually has_focus "Select Query"
xdotool key alt+n
eventually has_focus "Select Tables"
xdotool key space Down Down space alt+o
sheet_active
xdotool key space Down space
select_painter_tables "Select painter" 34 173 204
walk_dialogs query
xdotool key ctrl+F4
eventually has_focus Query
xdotool key n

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
walk_if_drawn sql

census_done
