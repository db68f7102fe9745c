#!/usr/bin/env bash
# Works the environment (the first argument) as a new user would, from outside, on a real X server with
# a window manager: an application is made in an empty folder, its table in a new local database, and so
# on to an executable that runs alone. A screenshot of each step goes into the folder of the second
# argument.
set -euo pipefail

shots=$2
source "$(dirname "$0")/../support/desktop.sh"

mkdir -p "$shots"
rm -f "$shots"/*.png
step=0
# Each step says what it does and leaves a picture of the screen as it ends.
begin() {
    step=$((step + 1))
    name=$(printf '%02d-%s' "$step" "$1")
    echo "$2"
}
shot() { import -window root "$shots/$name${1:+-$1}.png"; }

window_of() { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Waits until the window is shown and has the focus.
focused() { eventually has_focus "$1"; }
# Clicks at a point of a window, counted from its top left corner.
click_in() { xdotool mousemove --window "$(window_of "$1")" "$2" "$3" click 1; }

ask() { sqlite3 -cmd '.timeout 5000' "$folder/shop.db" "$1"; }
holds() { strings "$folder/shop.kvl" | grep -q -F "$1"; }

# The profile holds nothing but the connection to the local database, which is still to be made.
mkdir -p "$folder/korvane"
printf "[Database]\nDBMS=ODBC\nDbParm=ConnectString='Driver=SQLite3;Database=%s'\n" "$folder/shop.db" \
    >"$folder/korvane/korvane.ini"

cd "$folder"
"$1" >"$log" 2>&1 &
started+=($!)
focused Korvane

begin application "A new application in a new library"
xdotool key alt+f a
focused "Select Application"
xdotool key alt+n
focused "Save Application"
xdotool type shop
xdotool key Return
focused "Korvane - shop"
eventually test -s shop.kvl
eventually holds 'global type shop from application'
shot
xdotool key ctrl+F4

begin table "A table with a key in the database painter"
xdotool key alt+f d Return
focused "Select Tables"
xdotool key alt+n
focused "Create Table"
xdotool type items
xdotool key Tab
xdotool type id
xdotool key Tab
xdotool type i
# Its edit style: the first of the list, an edit mask of digits
click_in "Create Table" 154 422
xdotool key Home Return
# The second row's name
click_in "Create Table" 92 152
xdotool type name
xdotool key Tab
xdotool type c
xdotool key Tab
xdotool type 20
xdotool key alt+p
focused "Primary Key Definition - items"
# The first of the table's columns, then OK
click_in "Primary Key Definition - items" 34 102
click_in "Primary Key Definition - items" 351 44
focused "Create Table"
shot dialog
click_in "Create Table" 544 44
focused "Korvane - shop"
columns() { ask "select group_concat(name || ' ' || lower(type) || ' ' || \"notnull\" || ' ' || pk, ', ') from pragma_table_info('items')"; }
eventually test "$(columns)" = "id integer 1 1, name char(20) 1 0"
shot
eventually test "$(ask "select kvc_edit from kvcatcol where kvc_tnam = 'items' and kvc_cnam = 'id'")" = "#####"

begin gridform "A grid Gridform over the table, the column's edit mask taken from the database"
xdotool key ctrl+F4
xdotool key alt+f g
focused "Select Gridform"
xdotool key alt+n
focused "New Gridform"
# Grid, then OK
click_in "New Gridform" 305 174
click_in "New Gridform" 60 327
focused "Quick Select"
# The first table, all its columns, then OK
click_in "Quick Select" 31 55
xdotool key alt+a
shot choice
click_in "Quick Select" 364 44
focused "Korvane - shop"
shot
xdotool key ctrl+F4
focused Gridform
xdotool key alt+y
focused "Save Gridform"
xdotool type d_items
xdotool key Return
focused "Korvane - shop"
eventually holds 'SELECT id, name'
holds 'column=(type=number update=yes key=yes name=id dbname="items.id" )' || fail "the key is the table's"
holds 'editmask.mask="#####"' || fail "the column has its edit mask"

echo PASSED
