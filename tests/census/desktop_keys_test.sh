#!/usr/bin/env bash
# Keys as paste tools, key remappers and remote desktops send them, on a real X server with a window manager (the
# argument is the environment): a new function's text typed by xdotool, whose new line comes as the Linefeed key,
# and saved; the library then holds the lines as they were typed.
set -euo pipefail

source "$(dirname "$0")/desktop_census.sh"

soon() {
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        "$@" && return
        sleep 0.05
    done
    return 1
}
opens() {
    local caption=$1
    shift
    xdotool key "$@"
    soon has_focus "$caption"
}
entry_text() { sqlite3 orders.kvl "select cast(contents as text) from entries where key = '$1'"; }

echo "A new function, typed by xdotool"
check "File > Function... opens Select Function" opens "Select Function" alt+f f
check "Select Function: Alt+N opens New Function" opens "New Function" alt+n
xdotool type f_keys
import -window root /tmp/xk/fail.png; xdotool key Return
soon has_focus "Korvane - orders"
sleep 1
xdotool type $'integer li_keys = 1\nreturn li_keys'
check "Ctrl+T asks where to save the function" opens "Save Function" ctrl+t
import -window root /tmp/xk/fail.png; xdotool key Return
check "the library holds the function's two lines as typed" soon eval \
    '[[ $(entry_text f_keys.srf) == *$'"'"'integer li_keys = 1\r\nreturn li_keys'"'"'* ]]'
entry_text f_keys.srf | od -c | head -20
census_done
