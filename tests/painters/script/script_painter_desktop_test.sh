#!/usr/bin/env bash
# Works script_painter_sample (the argument) on a real X server with a window manager, from outside:
# a script with an error does not go, and once it is fixed Return stores it.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

said() { grep -q -x -E "$1" "$log"; }
named() { [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == Korvane* ]]; }

"$1" "$folder" >"$log" 2>&1 &
started+=($!)

echo "A script that does not compile stays in the painter, with its errors"
eventually named
frame=$(xdotool getwindowfocus)
# The sheet's title bar, and the title of the error list below the script, once they are there and active.
sheet_active() { shows_at "$frame" 72 90 "$active_title"; }
sheet_closed() { ! sheet_active; }
errors_shown() { shows_at "$frame" 72 370 "$active_title"; }
eventually sheet_active
xdotool key ctrl+a
xdotool type --delay 20 "total = nope"
xdotool key ctrl+t
eventually errors_shown
xdotool key ctrl+a
xdotool type --delay 20 "total = 7"
echo "Fixed, Return stores it and the sheet goes"
xdotool key ctrl+t
eventually sheet_closed
xdotool key alt+F4
eventually said "stored .*"
# Had the first Return taken the script that does not compile, the typing after it had gone nowhere.
said "stored on open;total = 7  end on" || fail "the fixed script was not stored"
echo "PASSED"
