#!/usr/bin/env bash
# Text as paste tools, key remappers and remote desktops send it, on a real X server with a window manager (the
# argument is the environment): a new function typed by xdotool, whose line break comes as the Linefeed key and
# whose string holds characters beyond ASCII, then saved. The library holds the lines as typed, in Windows-1252,
# with a question mark for the character that it has none for.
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
hex() { od -An -tx1 | tr -d ' \n'; }
holds() {
    [[ $(sqlite3 orders.kvl "select instr(contents, X'$(printf '%s' "$2" | hex)') > 0 from entries where key = '$1'") == 1 ]]
}

echo "A new function, typed by xdotool"
check "File > Function... opens Select Function" opens "Select Function" alt+f f
check "Select Function: Alt+N opens New Function" opens "New Function" alt+n
xdotool type f_keys
xdotool key Return
soon has_focus "Korvane - orders"
sleep 1
xdotool type $'string ls_keys = "é ü ß € 中"\nreturn len(ls_keys)'
check "Ctrl+T compiles the function and asks where to save it" opens "Save Function" ctrl+t
xdotool key Return
check "the library holds the function's two lines as typed" soon holds f_keys.srf \
    $'string ls_keys = "\xe9 \xfc \xdf \x80 ?"\r\nreturn len(ls_keys)\r\n'
census_done
