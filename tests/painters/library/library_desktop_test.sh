#!/usr/bin/env bash
# Works the library painter (the argument is the environment) on a real X server with a window manager,
# from outside: it opens on the new application's library, and builds that library's dynamic library.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

cd "$folder"
"$1" >"$log" 2>&1 &
started+=($!)

echo "The first start asks for a new application"
eventually has_focus "Save Application"
xdotool type shop
xdotool key Return
eventually test -s "$folder/shop.kvl"
eventually has_focus "Korvane - shop"

echo "The library painter opens on the default library, and builds its dynamic library"
frame=$(window_of "Korvane - shop")
sheet_active() { shows_at "$frame" 72 90 "$active_title"; }
sheet_closed() { ! sheet_active; }
# The application's sheet is open and active, and closed before the library painter is asked for; keys
# typed before the library's sheet is there and active would be read by the frame.
eventually sheet_active
xdotool key ctrl+F4
eventually sheet_closed
xdotool key alt+f
xdotool key l
eventually sheet_active
xdotool key alt+u
xdotool key d
eventually has_focus "Build Dynamic Runtime Library"
xdotool key Return
eventually test -s "$folder/shop.kvd"
echo "PASSED"
