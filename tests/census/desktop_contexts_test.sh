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

# context, the painter whose menus it has, and how its object is opened from the library painter.
contexts=(
    "window_about window entry 13"
    "window_analysis window entry 14"
    "gridform_crosstab gridform entry 2"
    "gridform_sales gridform entry 10"
    "gridform_graph gridform entry 11"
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
    ;;
*)
    for line in "${contexts[@]}"; do
        [[ ,$KORVANE_CENSUS_CONTEXTS, == *,${line%% *},* ]] && chosen+=("$line")
    done
    ;;
esac
echo "The contexts walked on a screen of $screen_size (KORVANE_CENSUS_SCREEN=$screen_size):" \
    "KORVANE_CENSUS_CONTEXTS=$(printf '%s\n' "${chosen[@]%% *}" | paste -sd,)"

source "$here/desktop_census.sh"

xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"

# Opens the object that the library painter lists so many entries below the library, by Enter. The painter opens
# on the library, which is chosen, and keeps the entry last opened chosen.
entry=0
open_entry() {
    local key=Down steps=$(($1 - entry))
    ((steps >= 0)) || key=Up steps=$((-steps))
    # shellcheck disable=SC2046
    xdotool key --delay 30 $(printf "$key %.0s" $(seq "$steps")) Return
    entry=$1
    sleep 2
    settled
}
# Closes the active sheet by Ctrl+F4, throwing away what the walk changed in it, once the library painter's sheet
# is active again.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually has_focus "Korvane - orders"
    eventually shows_at "$frame" 200 90 "$active_title"
}

for line in "${chosen[@]}"; do
    read -r context painter how argument <<<"$line"
    echo "The $painter painter as $context"
    "open_$how" "$argument"
    walk "$context" 2 2 "" --menus-of "$painter" --popups-at "$statuses_folder/$context/popups.txt"
    close_sheet
done

census_done
