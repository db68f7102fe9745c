#!/usr/bin/env bash
# The painters once more on the other objects of the order-entry sample, worked from outside on a real X server
# with a window manager (the argument is the environment): the painter contexts that commands.txt lists for the
# pop-ups of the kinds of object that a painter shows there. For each, the object is opened as a user would, and
# desktop_walk.py walks the painter's menus and bars as they are drawn then, with the status line of each item, gives
# the accelerators, and on each kind of object that has a pop-up opens it by the right button, Shift+F10 and the menu
# key, giving each of its items that asks, with Tab and Esc, and a sample of them Enter.
#
# Each run walks one of the contexts, on a screen of 1024x768 or of 800x600, both drawn with the seed
# ($KORVANE_CENSUS_SEED, or one of the run's own, printed), so that runs in turn walk them all; a context that places
# objects is walked on either screen, what it places put where census_status_pictures places it on a screen of that
# size. Given further: $KORVANE_CENSUS_CONTEXTS, "all" or the contexts' names apart by commas, $KORVANE_CENSUS_SCREEN,
# the screen's size, and $KORVANE_CENSUS_POPUP_ENTERS, how many of the pop-ups' dialogs are given Enter.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_contexts.sh"

export KORVANE_CENSUS_SEED=${KORVANE_CENSUS_SEED:-$((RANDOM * 32768 + RANDOM))}
seed=$KORVANE_CENSUS_SEED
RANDOM=$((seed % 32768))
sizes=(1024x768 800x600)
screen_size=${KORVANE_CENSUS_SCREEN:-${sizes[RANDOM % 2]}}
chosen=()
case ${KORVANE_CENSUS_CONTEXTS:-} in
all) chosen=("${contexts[@]}") ;;
"") chosen=("${contexts[RANDOM % ${#contexts[@]}]}") ;;
*)
    for line in "${contexts[@]}"; do
        [[ ,$KORVANE_CENSUS_CONTEXTS, == *,${line%% *},* ]] && chosen+=("$line")
    done
    ;;
esac
echo "The contexts walked on a screen of $screen_size (KORVANE_CENSUS_SCREEN=$screen_size):" \
    "KORVANE_CENSUS_CONTEXTS=$(printf '%s\n' "${chosen[@]%% *}" | paste -sd,)"

source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

sign_on_once

for line in "${chosen[@]}"; do
    read -r context painter how argument <<<"$line"
    echo "The $painter painter as $context"
    "open_$how" "$context" "$argument"
    sheets=1
    ! $library_open || sheets=2
    # The menus' dialogs are the painter's, which its own desktop test opens; those of the pop-ups' items are the
    # context's.
    # Every dialog of the pop-ups' items is given Tab and Esc; six of them, drawn with the seed, Enter after, or as
    # many as $KORVANE_CENSUS_POPUP_ENTERS says ("all").
    walk "$context" "$sheets" 0 "" --menus-of "$painter" --popups-at "$statuses_folder/$context/popups.txt" \
        --caption-at "$(opened_at)" --popup-enters "${KORVANE_CENSUS_POPUP_ENTERS:-6}"
    close_sheet
done

census_done
