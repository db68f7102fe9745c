#!/usr/bin/env bash
# Works the environment (the first argument) as a new user would, from outside, on a real X server with
# a window manager, from an empty profile: an application is made in an empty folder, its table in a new
# local database, a Gridform with an edit mask and a rule, a menu, a window and their scripts; the
# application is run, debugged, and made into an executable that runs alone. A screenshot of each step
# goes into the folder of the second argument.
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
# A failure leaves a picture of the screen as it was.
fail() {
    shot failed
    echo "FAILED: $1; the environment said:"
    cat "$log"
    exit 1
}

# A step that compiles or runs a program waits longer, for the slower checked builds.
program_wait=120
window_of() { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Waits until the window is shown and has the focus.
focused() { eventually has_focus "$1"; }
# Clicks at a point of a window, counted from its top left corner.
click_in() { xdotool mousemove --window "$(window_of "$1")" "$2" "$3" click 1; }
# The same in the frame, with the given button (1 left, 3 right) and count.
click_frame() { xdotool mousemove --window "$frame" "$1" "$2" click --repeat "${4:-1}" "${3:-1}"; }
# Whether the frame shows the colour at a point, such as a sheet's title bar once it is open and active.
shows() {
    local where x y
    where=$(xwininfo -id "$frame")
    x=$(($1 + $(sed -n 's/.*Absolute upper-left X: *//p' <<<"$where")))
    y=$(($2 + $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$where")))
    [[ $(import -window root -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}') == "$3" ]]
}
active_title='#000080'
# A sheet's title stands at y 148 under the text-style and colour bars, which only the window and
# Gridform painters show; the other sheets stand 58 pixels higher.
# Whether a box of a window, counted from its top left corner, holds anything darker than white.
has_ink() {
    local where x y
    where=$(xwininfo -id "$(window_of "$1")")
    x=$(($2 + $(sed -n 's/.*Absolute upper-left X: *//p' <<<"$where")))
    y=$(($3 + $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$where")))
    [[ $(import -window root -crop "$4x$5+$x+$y" -colorspace gray -format '%[fx:minima]' info:) != 1 ]]
}
# Types into the edit of a window at the point, and again should the first keys come before the window
# took them, which shows as an edit still empty.
type_into() {
    local attempt
    for attempt in 1 2 3; do
        click_in "$1" "$2" "$3"
        xdotool key End shift+Home
        xdotool type -- "$4"
        for _ in {1..20}; do
            has_ink "$1" "$(($2 + 3))" "$(($3 - 5))" 40 10 && return
            sleep 0.05
        done
    done
    fail "typing $4 into $1"
}
# Types each argument as a line into the focused editor.
type_lines() {
    for line; do
        xdotool type -- "$line"
        xdotool key Return
    done
}

ask() { sqlite3 -cmd '.timeout 5000' "$folder/shop.db" "$1"; }
holds() { strings "$folder/shop.kvl" | grep -q -F "$1"; }

# Whether a message box of that caption has the focus that is not the one answered last.
last_box=
box_shown() {
    local box
    box=$(xdotool getwindowfocus)
    has_focus "$1" && [[ $box != "$last_box" ]] && last_box=$box
}

# No profile at all: the environment starts as it does the first time.
cd "$folder"
"$1" >"$log" 2>&1 &
started+=($!)
wait_seconds=$program_wait focused "Save Application"
frame=$(window_of Korvane)

begin application "The first start offers a new application in a new library"
xdotool type shop
xdotool key Return
focused "Korvane - shop"
eventually test -s shop.kvl
eventually holds 'global type shop from application'
shot
xdotool key ctrl+F4

begin database "A new local database made in the database painter, which has nothing to connect to yet"
xdotool key alt+f t
# The profile names no database: the painter asks for a source to connect to at once, and one box says
# that there is none; it stays open without a connection.
eventually box_shown Database
shot box
xdotool key Return
focused "Korvane - shop"
xdotool key alt+f a
focused "Create Local Database"
xdotool type shop.db
shot dialog
xdotool key Return
focused "Korvane - shop"
eventually test -s shop.db
eventually grep -q -x 'CURRENT=Shop' korvane/korvane.ini
grep -q -x "Database=$folder/shop.db" .odbc.ini || fail "the database is a data source"
grep -q -x "DbParm=\"Connectstring='DSN=shop'\"" korvane/korvane.ini || fail "the profile connects to the data source"
shot

begin table "A table with a key in the new database"
xdotool key alt+o t
focused "Select Tables"
xdotool key alt+n
focused "Create Table"
type_into "Create Table" 60 43 items
shot typed
xdotool key Tab
xdotool type id
xdotool key Tab
xdotool type i
# Its edit style: the first of the list, an edit mask of digits
click_in "Create Table" 128 372
xdotool key Home Return
# The second row's name
click_in "Create Table" 78 131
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
click_in "Create Table" 446 42
focused "Korvane - shop"
columns() { ask "select group_concat(name || ' ' || lower(type) || ' ' || \"notnull\" || ' ' || pk, ', ') from pragma_table_info('items')"; }
eventually test "$(columns)" = "id integer 1 1, name char(20) 1 0"
shot
eventually test "$(ask "select kvc_edit from kvcatcol where kvc_tnam = 'items' and kvc_cnam = 'id'")" = "#####"

begin gridform "A grid Gridform over the table, the column's edit mask taken from the database, and a rule"
xdotool key ctrl+F4
xdotool key alt+f g
focused "Select Gridform"
xdotool key alt+n
focused "New Gridform"
# Grid, then OK
click_in "New Gridform" 305 182
click_in "New Gridform" 60 351
focused "Quick Select"
# The first table, all its columns, then OK
click_in "Quick Select" 31 55
xdotool key alt+a
shot choice
click_in "Quick Select" 364 44
focused "Korvane - shop"
shot
# The id column's popup menu, then Validation: a rule and the message it gives
click_frame 22 201 3
xdotool key v
focused "Column Validation Definition"
xdotool key alt+r
xdotool type "number(gettext()) < 1000"
xdotool key alt+v
xdotool type "'Ids go up to 999'"
shot validation
click_in "Column Validation Definition" 542 43
focused "Korvane - shop"
xdotool key ctrl+F4
focused Gridform
xdotool key alt+y
focused "Save Gridform"
xdotool type d_items
xdotool key Return
focused "Korvane - shop"
eventually holds 'SELECT id, name'
holds 'column=(type=number update=yes key=yes name=id dbname="items.id" validation="number(gettext()) < 1000" validationmsg="'"'Ids go up to 999'"'" )' ||
    fail "the key is the table's, with its rule"
holds 'editmask.mask="#####"' || fail "the column has its edit mask"

begin menu "A menu whose Exit has a shortcut and closes the window"
xdotool key alt+f m
focused "Select Menu"
xdotool key alt+n
focused "Korvane - shop"
# Keys typed before the sheet is there and active would be lost.
eventually shows 72 90 $active_title
# Should the released Alt have left the frame's menu bar selected, it is left.
xdotool key Escape
xdotool type --delay 20 "&File"
xdotool key Return
eventually has_ink "Korvane - shop" 12 180 30 10
xdotool type --delay 20 "E&xit"
# Back on the item, its shortcut: Q, then Ctrl
click_frame 76 175
click_frame 298 349
xdotool type q
click_frame 76 175
click_frame 384 349
shot
# Edit > Script
click_frame 60 9
xdotool key s
type_lines "Close(ParentWindow)"
xdotool key ctrl+t
xdotool key alt+f a
focused "Save Menu"
xdotool type m_main
xdotool key Return
focused "Korvane - shop"
eventually holds 'this.Text="E&xit~tCtrl+Q"'
holds 'on clicked;Close(ParentWindow)' || fail "the item has its script"
xdotool key alt+f c

begin window "A window with the Gridform and two buttons, and their scripts"
xdotool key alt+f w
focused "Select Window"
xdotool key alt+n
xdotool key Escape
focused "Korvane - shop"
# The sheet's title, below the painter's two bars
eventually shows 72 177 $active_title
# The Gridform tool, a click on the window, and its Gridform
click_frame 224 120
click_frame 72 290
click_frame 122 330 1 2
focused "Select Gridform"
xdotool key Return
focused "Gridform - d_items"
xdotool key Return
focused "Korvane - shop"
# Two command buttons, each named in its dialog
click_frame 17 120
click_frame 72 230
click_frame 99 241 1 2
focused CommandButton
xdotool key alt+t
xdotool type Retrieve
xdotool key Return
focused "Korvane - shop"
click_frame 17 120
click_frame 172 230
click_frame 194 241 1 2
focused CommandButton
xdotool key alt+t
xdotool type Save
xdotool key Return
focused "Korvane - shop"
# The window's title and menu
click_frame 177 9
xdotool key w
focused "Window Style"
xdotool type Items
xdotool key alt+m Return
focused "Korvane - shop"
shot
# The scripts, from each control's popup menu
click_frame 99 241 3
xdotool key s
type_lines "long rows" "gf_1.SetTransObject(sqlca)" "rows = gf_1.Retrieve()" \
    "gf_1.ScrollToRow(gf_1.InsertRow(0))" "gf_1.SetFocus()"
shot script
xdotool key ctrl+t
click_frame 194 241 3
xdotool key s
type_lines "gf_1.Update()" "commit using sqlca;"
xdotool key ctrl+t
click_frame 372 433 3
xdotool key s
type_lines "gf_1.SetTransObject(sqlca)" 'MessageBox("Items", string(gf_1.Retrieve()) + " rows")'
xdotool key ctrl+t
xdotool key ctrl+F4
focused Window
shot closing
xdotool key alt+y
focused "Save Window"
xdotool type w_main
xdotool key Return
focused "Korvane - shop"
eventually holds 'string MenuName="m_main"'
holds 'string DataObject="d_items"' || fail "the Gridform control shows d_items"
holds 'string Text="Save"' || fail "the second button is named"
holds 'on clicked;gf_1.Update()' || fail "the second button has its script"
holds 'rows = gf_1.Retrieve()' || fail "the first button has its script"

begin open "The application connects and opens the window"
xdotool key alt+f a
eventually shows 72 90 $active_title
xdotool key alt+e s
type_lines 'sqlca.DBMS = "ODBC"' "sqlca.DBParm = \"ConnectString='DSN=shop'\"" \
    "connect using sqlca;" "Open(w_main)"
shot
xdotool key ctrl+t
xdotool key alt+f s
eventually holds 'Open(w_main)'
xdotool key alt+f c

begin run "The application runs from the frame: a row typed, checked by the rule, and saved"
xdotool key ctrl+r
# The window's open script tells how many rows it found.
wait_seconds=$program_wait focused Items
shot opened
xdotool key Return
focused Items
# Retrieve adds an empty row and puts the focus in it, where the rule refuses too large an id and keeps
# it for mending. Save updates and commits.
click_in Items 82 65
xdotool type 1000
xdotool key Tab
focused "Gridform Error"
shot refused
xdotool key Return
focused Items
xdotool key Home shift+End
xdotool type 7
xdotool key Tab
xdotool type apples
shot typed
click_in Items 178 65
wait_seconds=$program_wait eventually test "$(ask "select id || ' ' || name from items")" = "7 apples"
shot
# The menu's shortcut closes the window, which ends the run.
xdotool key ctrl+q
wait_seconds=$program_wait focused "Korvane - shop"

begin debug "Under the debugger: a stop set on the Retrieve button's third line, hit, stepped, a variable read, and the run continued to its end"
xdotool key ctrl+d
focused "Select Script"
# The first window's first control and its event are chosen already.
xdotool key Return
eventually shows 72 90 $active_title
click_frame 122 142 1 2
eventually grep -q -x 'Stop1=e,w_main,cb_1,clicked,3' "$folder/korvane/korvane.ini"
shot
# Start, and past the open script's message
xdotool key ctrl+t
wait_seconds=$program_wait focused Items
xdotool key Return
focused Items
# Retrieve stops on its third line, which the debugger shows as the current one; a step makes it the fourth.
current_line() { shows 572 $((93 + 16 * $1)) $active_title; }
click_in Items 82 65
focused "Korvane - shop"
eventually current_line 3
shot stopped
xdotool key ctrl+s
eventually current_line 4
# The variables pane, its Local group opened and printed: the step has stored what Retrieve answered.
xdotool key ctrl+v
click_frame 42 345 1 2
shot variables
xdotool key alt+d n
printed="$folder/Debug _ clicked for cb_1 of w_main.pdf"
eventually test -s "$printed"
pdftotext -layout "$printed" - | grep -q -x ' *long rows = 1' || fail "the variables pane shows rows: $(pdftotext "$printed" -)"
# Continue; the menu's shortcut ends the run, and the environment is back.
xdotool key ctrl+c
focused Items
shot continued
xdotool key ctrl+q
wait_seconds=$program_wait focused "Korvane - shop"
eventually shows 72 90 $active_title
shot
xdotool key ctrl+F4
focused "Korvane - shop"

begin executable "An executable that runs without the library, on the table"
xdotool key alt+f a
eventually shows 72 90 $active_title
xdotool key alt+f e
focused "Create Executable"
shot
xdotool key Return
wait_seconds=$program_wait focused "Korvane - shop"
wait_seconds=$program_wait eventually test -s shop.exe
mkdir away
mv shop.exe away/
mv shop.kvl shop.moved
rows=$(ask 'select count(*) from items')
output=$(cd away && KORVANE_DISPLAY=offscreen timeout $program_wait ./shop.exe 2>&1) || fail "the executable runs alone: $output"
[[ $output == "Items: $rows rows" ]] || fail "the executable shows the table's rows: $output"
mv shop.moved shop.kvl

echo PASSED
