#!/usr/bin/env bash
# The census once more on a real X server with a window manager (the argument is the environment): keys go
# through the X server as xdotool sends them, and what the bars, menus and status line show is judged from the
# screen's pixels, on the order-entry sample: the frame alone, the library painter on an entry, and the window
# painter on w_about with its controls chosen (the Gridform and menu painters are desktop_gridform_test.sh's).
# desktop_walk.py walks every menu and bar of each as commands.txt lists them, gives
# every accelerator that the menus show, and opens by their letters the dialogs of the frame's and the library
# painter's items that ask, with Tab, Esc and Enter; the greyed items that it gives are a sample drawn with
# $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

echo "The frame alone"
sleep 1
walk frame 0 all

echo "The library painter by Alt and its letters, and an entry chosen with the pointer"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
# The painter opens on the library, which is chosen; below it come the application and then d_crosstab.
xdotool key Down Down
settled
crop 4 674 300 14 "$folder/ready.png"
walk library 1 all "alt+f l Down Down"
settled

# The painter toolbar as the Entry menu offers its commands for the entry: Copy, Delete, Move, Regenerate,
# Export and Browse enabled; Select All greyed, as only an open library's entries can all be chosen.
library_buttons=("Copy 69" "Delete 92" "Move 116" "Regenerate 139" "Export 162" "Browse 208")
for button in "${library_buttons[@]}"; do
    read -r name x <<<"$button"
    check "library painter bar: $name drawn enabled while an entry is chosen" drawn_enabled "$x" 63
done
check "library painter bar: Select All drawn greyed while an entry is chosen" eval '! drawn_enabled 41 63'

crop 0 160 300 300 "$folder/before.png"
point 41 63
xdotool click 1
settled
crop 0 160 300 300 "$folder/after.png"
check "library painter bar: a click on the greyed Select All changes nothing" unchanged "$folder/before.png" \
    "$folder/after.png"

echo "The entry's pop-up by Shift+F10 as one stroke, by Shift held first, and by the menu key"
popup_area=(0 160 300 300)
check "library painter: Shift+F10 together opens the entry's pop-up" popup_by xdotool key shift+F10
check "library painter: Shift held, then F10, opens the entry's pop-up" popup_by \
    eval 'xdotool keydown shift; sleep 0.2; xdotool key F10; xdotool keyup shift'
check "library painter: the menu key opens the entry's pop-up" popup_by xdotool key Menu
check "library painter: F10 alone opens no pop-up" eval '! popup_by xdotool key F10'
xdotool key Escape Escape

echo "A floating bar shows its caption active while the frame is active"
point 54 63
xdotool click 3
sleep 0.3
point 74 254
xdotool click 1
settled
caption_active() { [[ $(convert "$screen" -crop "1x1+$((frame_x + 534))+$((frame_y + 205))" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}') == "$active_title" ]]; }
check "the floating Painter Toolbar's caption drawn active with the frame" caption_active

echo "The window painter on w_about, by Enter on its entry: the picture items' status texts"
xdotool key Down Down Down Down Down Down Down Down Down Down Down Return
sleep 1.5
settled
crop 0 150 900 500 "$folder/before.png"
xdotool key ctrl+a
settled
crop 0 150 900 500 "$folder/after.png"
check "window painter: Ctrl+A chooses every control, which show their handles" changed "$folder/before.png" \
    "$folder/after.png" 20
walk window 2 0
xdotool key alt+e
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done
xdotool key Right
settled
crop 4 674 300 14 "$folder/status.png"
check "window painter: Edit > Align Controls > #5560 highlighted says more than Ready" changed "$folder/ready.png" \
    "$folder/status.png" 20
xdotool key Left Down Right Down
settled
crop 4 674 300 14 "$folder/status.png"
check "window painter: Edit > Space Controls > #5571 highlighted says more than Ready" changed "$folder/ready.png" \
    "$folder/status.png" 20
xdotool key Escape Escape Escape

echo "The chosen controls' pop-up by Shift+F10 as one stroke and by the menu key"
popup_area=(0 150 900 500)
check "window painter: Shift+F10 together opens the controls' pop-up" popup_by xdotool key shift+F10
check "window painter: the menu key opens the controls' pop-up" popup_by xdotool key Menu
xdotool key Escape Escape

census_done
