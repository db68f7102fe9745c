# Sourced by the desktop census's tests that work the painters on the other objects of the order-entry sample: the
# painter contexts that commands.txt lists for the pop-ups of the kinds of object that a painter shows there, and how
# each context's object is opened as a user would. The functions are called once desktop_census.sh has been sourced.

# context, the painter whose menus it has, and how its object is opened (by the function open_HOW below, given the
# context and what follows): a new window with a control of each kind that the Controls menu's letters give, the
# database painter on a view, an entry of the library painter so many below the library, that entry with drawing
# objects placed, or with a picture and a blob placed.
contexts=(
    "window_controls window new ilxd"
    "window_edits window new ekmw"
    "window_shapes window new npgcauhv"
    "database_views database view v_cities"
    "window_about window entry 13"
    "window_analysis window entry 14"
    "gridform_crosstab gridform entry 2"
    "gridform_sales gridform entry 10"
    "gridform_graph gridform entry 11"
    "gridform_shapes gridform objects 5:rou"
    "gridform_pictures gridform pictures 5"
)

# The corner of the active sheet's caption, as desktop_walk.py finds it, on the screen.
caption_corner() {
    python3 - "$here" "$frame_x" "$frame_y" "$frame_width" "$frame_height" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import desktop_walk
walk = desktop_walk.Walk.__new__(desktop_walk.Walk)
walk.x, walk.y, walk.width, walk.height = map(int, sys.argv[2:])
corner = walk.caption_corner(desktop_walk.Screen())
print(*corner if corner else ())
EOF
}
sheet_caption_drawn() { [[ -n $(caption_corner) ]]; }
# The corner of the caption of the sheet just opened, as desktop_walk.py's --caption-at takes it: the walk of the
# sheet's pop-ups first holds the active sheet's caption there, so that its points fall on that sheet's objects.
opened_at() {
    local corner
    corner=$(caption_corner)
    echo "${corner/ /,}"
}
# Places an object of each kind whose letter "$3" the menu of the letter "$2" has, where census_status_pictures
# places them in-process for the context "$1" on a screen of this size: each by its item and a click at the next
# point that it placed one at (places.txt, from the corner of the sheet's client area); whatever the object asks as
# it is placed is cancelled. With no letters, nothing is placed.
place() {
    local context=$1 menu=$2 letters=$3 corner client x y
    mkdir -p "$statuses_folder/$context"
    "$(dirname "$korvane")/census_status_pictures" --screen "$screen_size" "$context" "$statuses_folder/$context" \
        >>"$log" 2>&1 || fail "census_status_pictures $context"
    read -r -a corner <<<"$(caption_corner)"
    ((${#corner[@]} == 2)) || fail "the sheet of $context shows no caption"
    read -r -a client <<<"$(<"$statuses_folder/$context/sheet.txt")"
    while [[ -n $letters ]] && read -r x y; do
        x=$((corner[0] + client[0] + x))
        y=$((corner[1] + client[1] + y))
        xdotool key "alt+$menu"
        sleep 0.2
        xdotool key "${letters:0:1}"
        sleep 0.2
        letters=${letters:1}
        xdotool mousemove "$x" "$y" click 1
        sleep 0.5
        has_focus "Korvane - orders" || xdotool key Escape
        eventually has_focus "Korvane - orders"
    done <"$statuses_folder/$context/places.txt"
    [[ -z $letters ]] || fail "census_status_pictures placed fewer objects on $context than its letters give"
    settled
}
# A new window, by File > Window and New, with a control of each kind whose letter the Controls menu has.
library_open=false
open_new() {
    xdotool key alt+f
    sleep 0.2
    xdotool key w
    eventually has_focus "Select Window"
    xdotool key alt+n
    eventually has_focus "Korvane - orders"
    eventually sheet_caption_drawn
    sleep 1
    place "$1" c "$2"
}
# The library's entry "${2%:*}" below the library, with a drawing object of each kind whose letter "${2#*:}" the
# Objects menu has; then a click on a band, which chooses nothing, so that none is chosen.
open_objects() {
    open_entry "$1" "${2%:*}"
    place "$1" o "${2#*:}"
    choose_nothing "$1"
}
# Chooses nothing on the Gridform of the context "$1": a click on a band, whose pop-up the keys cannot reach for it.
choose_nothing() {
    local name x y corner
    read -r -a corner <<<"$(caption_corner)"
    while IFS=$'\t' read -r name x y; do
        if grep -qF "$1|keys: $name|skip|" "$here/commands.txt"; then
            xdotool mousemove $((corner[0] + x)) $((corner[1] + y)) click 1
            break
        fi
    done < <(awk -F'\t' '$1 != ""' "$statuses_folder/$1/popups.txt")
    settled
}
# The library's entry "$2" below the library, with a picture of a bitmap file of two by two pixels and a database blob
# placed as the in-process census places them: the picture by its file's name and its definition as it is, the blob
# with its column, its OLE class and the expression that names it to its server, each given by its label's letter.
open_pictures() {
    local corner client places
    open_entry "$1" "$2"
    place "$1" o "" # what census_status_pictures says of the context, and nothing placed
    mapfile -t places <"$statuses_folder/$1/places.txt"
    python3 -c '
import struct, sys
rows = b"".join(struct.pack("<I", left)[:3] + struct.pack("<I", right)[:3] + b"\0\0"
                for left, right in ((0x0000FF, 0x00FF00), (0xFF0000, 0xFFFFFF)))
header = struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 14 + 40)
info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
open(sys.argv[1], "wb").write(b"BM" + header + info + rows)' "$folder/census.bmp"
    read -r -a corner <<<"$(caption_corner)"
    read -r -a client <<<"$(<"$statuses_folder/$1/sheet.txt")"
    xdotool key alt+o
    sleep 0.2
    xdotool key p
    sleep 0.2
    xdotool mousemove $((corner[0] + client[0] + ${places[0]% *})) $((corner[1] + client[1] + ${places[0]#* })) click 1
    eventually eval '! has_focus "Korvane - orders"'
    xdotool type "$folder/census.bmp"
    xdotool key Return
    sleep 1
    xdotool key Return
    eventually has_focus "Korvane - orders"
    xdotool key alt+o
    sleep 0.2
    xdotool key d
    sleep 0.2
    xdotool mousemove $((corner[0] + client[0] + ${places[1]% *})) $((corner[1] + client[1] + ${places[1]#* })) click 1
    eventually has_focus "Database Binary/Text Large Object"
    xdotool key alt+l
    xdotool type note
    xdotool key alt+c
    xdotool type Paint
    xdotool key alt+e
    xdotool type "'Order'"
    xdotool key Return
    sleep 1
    has_focus "Korvane - orders" || xdotool key Escape
    eventually has_focus "Korvane - orders"
    choose_nothing "$1"
}
# The database painter on a view "$2" of the sample's customers, made in the database first, by File > Database...:
# Select Tables lists it last, and Shift+Down expands its window, which has the keys, to show its columns.
open_view() {
    sqlite3 "$folder/orders.db" "create view if not exists $2 as select id, name, city from customers"
    xdotool key alt+f
    sleep 0.2
    xdotool key t
    eventually has_focus "Select Tables"
    xdotool key End space alt+o
    eventually has_focus "Korvane - orders"
    eventually sheet_caption_drawn
    sleep 1
    xdotool key shift+Down
    settled
}
# The library painter, by File > Library; it opens on the library, which is chosen.
open_library() {
    xdotool key alt+f
    sleep 0.2
    xdotool key l
    eventually shows_at "$frame" 200 90 "$active_title"
    library_open=true
}

# The caption of the active sheet into $sheet_title, as the frame's title says it while the sheet is maximized: by
# the sheet's menu's Maximize, then its Restore, which gives the sheet back its place.
frame_title() { xdotool getwindowfocus getwindowname 2>/dev/null; }
title_of_maximized() { [[ $(frame_title) == "Korvane - orders - ["*"]" ]]; }
read_sheet_title() {
    local corner
    corner=$(caption_corner)
    xdotool key alt+minus
    sleep 0.2
    xdotool key x
    eventually title_of_maximized
    sheet_title=$(frame_title)
    sheet_title=${sheet_title#"Korvane - orders - ["}
    sheet_title=${sheet_title%]}
    xdotool key alt+minus
    sleep 0.2
    xdotool key r
    eventually has_focus "Korvane - orders"
    eventually eval '[[ $(caption_corner) == "$corner" ]]'
}
# Opens the object that the library painter lists so many entries ("$2") below the library, by Enter, and fails
# unless its sheet is the one that the context "$1" opens in-process, by its caption. The painter opens on the
# library, which is chosen, and keeps the entry last opened chosen.
entry=0
open_entry() {
    $library_open || open_library
    local key=Down steps=$(($2 - entry)) moves=() was meant
    meant=$("$(dirname "$korvane")/census_status_pictures" --screen "$screen_size" --caption "$1" 2>>"$log") ||
        fail "census_status_pictures --caption $1"
    ((steps >= 0)) || key=Up steps=$((-steps))
    for (( ; steps > 0; --steps)); do
        moves+=("$key")
    done
    was=$(caption_corner)
    xdotool key --delay 30 "${moves[@]}" Return
    entry=$2
    # The entry's sheet is active once a caption is drawn active elsewhere than the library painter's.
    eventually eval '[[ -n $(caption_corner) && $(caption_corner) != "$was" ]]'
    sleep 1
    read_sheet_title
    [[ $sheet_title == "$meant" ]] || fail "the library's entry $2 opened \"$sheet_title\" where $1 opens \"$meant\""
    settled
}
# Closes the active sheet by Ctrl+F4, throwing away what the walk changed in it, once the library painter's sheet,
# where it is open, is active again, its caption drawn so.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually has_focus "Korvane - orders"
    ! $library_open || eventually sheet_caption_drawn
}

# The painters make the catalog's tables in the database, and write the connection in the profile, as they first
# sign on: once, by the database painter's Select Tables, which Esc closes, so that the walk's dialogs find the
# files as they leave them.
sign_on_once() {
    xdotool key alt+f
    sleep 0.2
    xdotool key t
    eventually has_focus "Select Tables"
    xdotool key Escape
    eventually has_focus "Korvane - orders"
    eventually sheet_caption_drawn
    close_sheet
}
