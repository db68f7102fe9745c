#!/usr/bin/env bash
# Works object_dialogs_sample (the argument) on a real X server with a window manager, from outside.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

said() { grep -q -x -E "$1" "$log"; }
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
two_named() { [[ $(windows_named "$1") == 2 ]]; }
one_named() { [[ $(windows_named "$1") == 1 ]]; }

"$1" "$folder" >"$log" 2>&1 &
started+=($!)

echo "Select: the name typed is the object chosen"
eventually has_focus "Select Window"
xdotool key alt+w type w_main
xdotool key Return
eventually said "chosen 0 w_main"

echo "Save: replacing asks first, and No keeps the dialog"
eventually has_focus "Save Window"
xdotool key Return
eventually two_named "Save Window"
xdotool key Return
eventually one_named "Save Window"
eventually has_focus "Save Window"
xdotool key Escape
eventually said "saved 1 "
echo "PASSED"
