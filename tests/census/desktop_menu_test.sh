#!/usr/bin/env bash
# The menu painter on m_main, on a real X server with a window manager (the argument is the environment), on the
# order-entry sample: desktop_walk.py walks every menu and bar as commands.txt lists them and gives every accelerator
# that the menus show, and opens by their letters every dialog that the items ask, with Tab, Shift+Tab, Esc and Enter,
# those whose OK stores on m_main opened afresh. The greyed items that the walk gives are a sample drawn with
# $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

# Closes the active sheet by Ctrl+F4, throwing away what the walk's dialogs changed in it, once the library
# painter's sheet is active again.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually shows_at "$frame" 200 90 "$active_title"
}

echo "The menu painter on m_main, by Alt and the letters and Enter on its entry, twelve below the library"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
# shellcheck disable=SC2046
xdotool key $(printf 'Down %.0s' {1..12}) Return
sleep 2
walk menu 2 all
close_sheet

echo "The dialogs whose OK stores, which the walk leaves out, on m_main opened again: Enter on each, last"
xdotool key Return
sleep 2
enter_commits=1 menu_item_dialogs menu "File > Printer Setup..." "Declare > Global Variables..." \
    "Declare > Global External Functions..."
close_sheet

census_done
