#!/usr/bin/env bash
# The painters once more on the other objects of the order-entry sample, worked from outside on a real X server
# with a window manager (the argument is the environment): the painter contexts that commands.txt lists for the
# pop-ups of the kinds of object that a painter shows there. For each, the object is opened as a user would, and
# desktop_walk.py walks the painter's menus and bars as they are drawn then, with the status line of each item, gives
# the accelerators and a sample of the dialogs that the items ask, and on each kind of object that has a pop-up opens
# it by the right button, Shift+F10 and the menu key, giving each of its items that asks, with Tab and Esc.
#
# Each run walks a sample of the contexts, on a screen of 1024x768 or of 800x600, both drawn with the seed
# ($KORVANE_CENSUS_SEED, or one of the run's own, printed), so that runs in turn walk them all. Given further:
# $KORVANE_CENSUS_CONTEXTS, "all" or the contexts' names apart by commas, and $KORVANE_CENSUS_SCREEN, the screen's
# size.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# context, the painter whose menus it has, and how its object is opened: a new window with a control of each kind
# that the Controls menu's letters give, or an entry of the library painter, so many below the library.
contexts=(
    "window_controls window new ilxd"
    "window_edits window new ekmw"
    "window_shapes window new npgcauhv"
    "window_about window entry 13"
    "window_analysis window entry 14"
    "gridform_crosstab gridform entry 2"
    "gridform_sales gridform entry 10"
    "gridform_graph gridform entry 11"
    "gridform_shapes gridform objects 5:rou"
)
export KORVANE_CENSUS_SEED=${KORVANE_CENSUS_SEED:-$((RANDOM * 32768 + RANDOM))}
seed=$KORVANE_CENSUS_SEED
RANDOM=$((seed % 32768))
sizes=(1024x768 800x600)
screen_size=${KORVANE_CENSUS_SCREEN:-${sizes[RANDOM % 2]}}
chosen=()
case ${KORVANE_CENSUS_CONTEXTS:-} in
all) chosen=("${contexts[@]}") ;;
"")
    chosen=("${contexts[RANDOM % ${#contexts[@]}]}")
    [[ -n ${KORVANE_CENSUS_SCREEN:-} || $(cut -d' ' -f3 <<<"${chosen[0]}") == entry ]] || screen_size=1024x768
    ;;
*)
    for line in "${contexts[@]}"; do
        [[ ,$KORVANE_CENSUS_CONTEXTS, == *,${line%% *},* ]] && chosen+=("$line")
    done
    ;;
esac
# A new window takes its size from the screen, and the controls and objects are placed where census_status_pictures
# places them in-process, whose screen is of 1024x768: on a smaller one they would lie elsewhere, or beyond the sheet.
if [[ $screen_size != 1024x768 ]]; then
    kept=()
    for line in "${chosen[@]}"; do
        read -r context _ how _ <<<"$line"
        if [[ $how != entry ]]; then
            echo "$context is walked on a screen of 1024x768 only, what it places put where it is in-process"
        else
            kept+=("$line")
        fi
    done
    chosen=("${kept[@]}")
fi
echo "The contexts walked on a screen of $screen_size (KORVANE_CENSUS_SCREEN=$screen_size):" \
    "KORVANE_CENSUS_CONTEXTS=$(printf '%s\n' "${chosen[@]%% *}" | paste -sd,)"

source "$here/desktop_census.sh"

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
sheet_active() { [[ -n $(caption_corner) ]]; }
# Places an object of each kind whose letter "$3" the menu of the letter "$2" has, as census_status_pictures places
# them in-process for the context "$1": each by its item and a click at the next point of "$@" (x,y from the corner
# of the sheet's client area); whatever the object asks as it is placed is cancelled.
place() {
    local context=$1 menu=$2 letters=$3 corner client at x y
    shift 3
    mkdir -p "$statuses_folder/$context"
    "$(dirname "$korvane")/census_status_pictures" "$context" "$statuses_folder/$context" >>"$log" 2>&1 ||
        fail "census_status_pictures $context"
    read -r -a corner <<<"$(caption_corner)"
    ((${#corner[@]} == 2)) || fail "the sheet of $context shows no caption"
    read -r -a client <<<"$(<"$statuses_folder/$context/sheet.txt")"
    for at in "$@"; do
        x=$((corner[0] + client[0] + ${at%,*}))
        y=$((corner[1] + client[1] + ${at#*,}))
        if [[ -n $letters ]]; then
            xdotool key "alt+$menu"
            sleep 0.2
            xdotool key "${letters:0:1}"
            sleep 0.2
            letters=${letters:1}
        fi
        xdotool mousemove "$x" "$y" click 1
        sleep 0.5
        has_focus "Korvane - orders" || xdotool key Escape
        eventually has_focus "Korvane - orders"
    done
    settled
}
# A new window, by File > Window and New, with a control of each kind whose letter the Controls menu has, four in a
# row from the left of the sheet's client area.
library_open=false
open_new() {
    local at=() place
    xdotool key alt+f
    sleep 0.2
    xdotool key w
    eventually has_focus "Select Window"
    xdotool key alt+n
    eventually has_focus "Korvane - orders"
    sleep 1
    for ((place = 0; place < ${#2}; ++place)); do
        at+=("$((20 + place % 4 * 150)),$((20 + place / 4 * 100))")
    done
    place "$1" c "$2" "${at[@]}"
}
# The library's entry "${2%:*}" below the library, with a drawing object of each kind whose letter "${2#*:}" the
# Objects menu has, two in a row at the Gridform's right; then a click beside them, so that none is chosen.
open_objects() {
    local at=() place
    open_entry "$1" "${2%:*}"
    for ((place = 0; place < ${#2} - ${#2%:*} - 1; ++place)); do
        at+=("$((560 + place % 2 * 110)),$((40 + place / 2 * 60))")
    done
    place "$1" o "${2#*:}" "${at[@]}" 560,400
}
# The library painter, by File > Library; it opens on the library, which is chosen.
open_library() {
    xdotool key alt+f
    sleep 0.2
    xdotool key l
    eventually shows_at "$frame" 200 90 "$active_title"
    library_open=true
}

# Opens the object that the library painter lists so many entries ("$2") below the library, by Enter. The painter
# opens on the library, which is chosen, and keeps the entry last opened chosen.
entry=0
open_entry() {
    $library_open || open_library
    local key=Down steps=$(($2 - entry))
    ((steps >= 0)) || key=Up steps=$((-steps))
    # shellcheck disable=SC2046
    xdotool key --delay 30 $(printf "$key %.0s" $(seq "$steps")) Return
    entry=$2
    sleep 2
    settled
}
# Closes the active sheet by Ctrl+F4, throwing away what the walk changed in it, once the library painter's sheet,
# where it is open, is active again, its caption drawn so.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually has_focus "Korvane - orders"
    ! $library_open || eventually sheet_active
}

for line in "${chosen[@]}"; do
    read -r context painter how argument <<<"$line"
    echo "The $painter painter as $context"
    "open_$how" "$context" "$argument"
    sheets=1
    ! $library_open || sheets=2
    walk "$context" "$sheets" 2 "" --menus-of "$painter" --popups-at "$statuses_folder/$context/popups.txt"
    close_sheet
done

census_done
