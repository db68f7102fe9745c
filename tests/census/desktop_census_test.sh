#!/usr/bin/env bash
# The census once more on a real X server with a window manager (the argument is the environment): keys go
# through the X server as xdotool sends them, and what the bars, menus and status line show is judged from the
# screen's pixels, on the order-entry sample: the frame alone and the library painter on an entry (the window
# painter is desktop_window_test.sh's, the Gridform and menu painters desktop_gridform_test.sh's).
# desktop_walk.py walks every menu and bar of each as commands.txt lists them, gives every accelerator that the
# menus show, and opens by their letters the dialogs of the frame's and the library painter's items that ask,
# with Tab, Esc and Enter, and of a sample of the library painter's pop-ups' items; the greyed items that it gives,
# and those pop-ups' items, are samples drawn with $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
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

echo "Three dialogs of the library painter's pop-ups' items, drawn with the seed, each by Shift+F10 and the item's letter"
echo "on the folder, the library or the application's entry below it, with Tab, Esc and Enter"
# The row below the folder, the pop-up and the item as commands.txt names them, and the item's letter.
library_popup_items=(
    "0|popup Import...|Import...|i" "0|popup Import...|Browse Objects...|b"
    "0|popup Import...|Browse Class Hierarchy...|h" "1|popup Select All|Create...|c" "1|popup Select All|Delete...|d"
    "1|popup Select All|Modify Comments...|m" "1|popup Select All|Optimize...|o"
    "1|popup Select All|Print Directory...|p" "1|popup Select All|Import...|i"
    "1|popup Select All|Browse Objects...|b" "1|popup Select All|Browse Class Hierarchy...|h"
    "2|popup Copy...|Copy...|c" "2|popup Copy...|Delete|d" "2|popup Copy...|Move...|m" "2|popup Copy...|Export...|e"
    "2|popup Copy...|Modify Comments...|f" "2|popup Copy...|Print...|t" "2|popup Copy...|Browse...|b"
    "2|popup Copy...|Check In...|i" "2|popup Copy...|Check Out...|o"
)
RANDOM=$((seed % 32768))
row=0
for given in $(for number in "${!library_popup_items[@]}"; do echo "$RANDOM $number"; done | sort -n | head -3 |
    cut -d' ' -f2 | sort -n); do
    IFS='|' read -r below popup item letter <<<"${library_popup_items[given]}"
    while ((row < below)); do
        xdotool key Down
        row=$((row + 1))
    done
    sleep 0.3
    check "library painter: $popup > $item by Shift+F10 and $letter, with Tab, Esc and Enter" \
        popup_item_dialog library "$popup > $item" "shift+F10 $letter" may-stay-open
done
# The entry chosen before, d_crosstab, three rows below the folder.
while ((row < 3)); do
    xdotool key Down
    row=$((row + 1))
done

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
