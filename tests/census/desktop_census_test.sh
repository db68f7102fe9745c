#!/usr/bin/env bash
# The census once more on a real X server with a window manager (the argument is the environment): keys go
# through the X server as xdotool sends them, and what the bars, menus and status line show is judged from the
# screen's pixels, on the order-entry sample: the frame alone and the library painter on an entry (the window
# painter is desktop_window_test.sh's, the Gridform and menu painters desktop_gridform_test.sh's).
# desktop_walk.py walks every menu and bar of each as commands.txt lists them, gives every accelerator that the
# menus show, and opens by their letters the dialogs of the frame's and the library painter's items that ask,
# with Tab, Esc and Enter, and of a sample of the library painter's pop-ups' items; the greyed items that it gives,
# and those pop-ups' items, are a sample drawn with $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

echo "The frame alone"
sleep 1
walk frame 0 all

echo "The painter bar moved by its pop-up: walked docked left, right and at the bottom, floating, and back at the top"
# It has a button for each of the ten painters, then Run, Debug and Exit.
painter_bar_buttons=13
from=top
for place in Left Right Bottom Floating; do
    move_bar "$from" "$place"
    from=${place,,}
    walk_bars frame "$from=$painter_bar_buttons"
done
check "the floating Painter Bar's caption drawn active with the frame" caption_drawn active
# Dragged by its caption to the frame's lower left, where the dialog below leaves it uncovered.
read -r _ x y <<<"$(floating_caption)"
# shellcheck disable=SC2046
xdotool mousemove $(at "$x" "$y") mousedown 1 sleep 0.2 mousemove $(at 140 $((frame_height - 140))) sleep 0.2 mouseup 1
check "the floating Painter Bar's caption drawn active after the bar is dragged" caption_drawn active
check "the Painter Bar dragged by its caption floats elsewhere" test "$(floating_caption)" != "active $x $y"
# A dialog takes the activation from the frame, and gives it back as Esc closes it: the bar's caption follows it.
xdotool key alt+f
sleep 0.2
xdotool key i
eventually eval '! has_focus "Korvane - orders"'
check "the floating Painter Bar's caption drawn inactive while a dialog is active" caption_drawn inactive
xdotool key Escape
eventually has_focus "Korvane - orders"
check "the floating Painter Bar's caption drawn active again once the dialog has closed" caption_drawn active
move_bar floating Top
check "the Painter Bar is docked at the top again" eval 'button_at top >/dev/null'

echo "The library painter by Alt and its letters, and an entry chosen with the pointer"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
# The painter opens on the library, which is chosen; below it come the application and then d_crosstab.
xdotool key Down Down
settled
# Three of the dialogs of the library painter's pop-ups' items, drawn with the seed, each given Tab, Esc and Enter, on
# the objects where the in-process census finds the pop-ups.
walk library 1 all "alt+f l Down Down" --popups-at "$statuses_folder/library/popups.txt" --popup-dialogs 3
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
check "library painter: Shift+F10 together opens the entry's pop-up, popup Copy..." popup_is library "popup Copy..." \
    shift+F10
check "library painter: Shift held, then F10, opens the entry's pop-up" popup_by \
    eval 'xdotool keydown shift; sleep 0.2; xdotool key F10; xdotool keyup shift'
check "library painter: the menu key opens the entry's pop-up, popup Copy..." popup_is library "popup Copy..." Menu
check "library painter: F10 alone opens no pop-up" eval '! popup_by xdotool key F10'
xdotool key Escape Escape

echo "The library's own pop-up by Shift+F10 and by the menu key, the library chosen two rows above the entry"
xdotool key Up Up
check "library painter: Shift+F10 together opens the library's pop-up, popup Select All" popup_is library \
    "popup Select All" shift+F10
check "library painter: the menu key opens the library's pop-up, popup Select All" popup_is library \
    "popup Select All" Menu

echo "The library's folder's pop-up by Shift+F10 and by the menu key, the folder chosen a row above the library"
xdotool key Up
check "library painter: Shift+F10 together opens the folder's pop-up, popup Import..." popup_is library \
    "popup Import..." shift+F10
check "library painter: the menu key opens the folder's pop-up, popup Import..." popup_is library "popup Import..." Menu
xdotool key Down Down Down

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
# A dialog takes the activation from the frame, and gives it back as Esc closes it: the bar's caption follows it.
xdotool key ctrl+b
eventually has_focus "Browse Library Entries"
xdotool key Escape
eventually has_focus "Korvane - orders"
settled
check "the floating Painter Toolbar's caption drawn active again once a dialog of the frame has closed" caption_active

census_done
