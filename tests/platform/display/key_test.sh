#!/usr/bin/env bash
# Types into key_sample (the argument) on a real X server with a window manager, by xdotool, as paste tools, key
# remappers and remote desktops send keys, and compares the key messages that its window gets (key releases
# aside) with what each key gives. F12 after each case marks where its messages end. Num Lock starts off, and
# xdotool presses it for each keypad digit, which turns it on and off.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

"$1" >"$log" 2>&1 &
started+=($!)
eventually has_focus Keys
eventually grep -q -x ready "$log"

failures=0
# The messages of the keys given, less the releases, one line.
messages_of() {
    local before
    before=$(wc -l <"$log")
    "$@"
    xdotool key F12
    eventually grep -q -x 'down 7B' <(tail -n +$((before + 1)) "$log")
    tail -n +$((before + 1)) "$log" | sed '/^down 7B$/,$d' | grep -v '^up \|^sysup ' | paste -s -d ' ' -
}
gives() {
    local expected=$1 seen
    shift
    seen=$(messages_of "$@")
    if [[ $seen == "$expected" ]]; then
        echo "ok: ${*//$'\n'/\\n}"
    else
        echo "FAILED: ${*//$'\n'/\\n}: gave '$seen', not '$expected'"
        failures=$((failures + 1))
    fi
}

digits='down 90 down 60 char 30 down 90 down 65 char 35 down 90 down 69 char 39 down 90 down 6E char 2E'
while IFS='|' read -r expected keys; do
    eval "gives \"\$expected\" $keys"
done <<CASES
down 09 char 09|xdotool key Tab
down 10 down 09 char 09|xdotool key shift+Tab
down 10 down 09 char 09|xdotool key ISO_Left_Tab
down 0D char 0D|xdotool key KP_Enter
down 0D char 0D|xdotool key Linefeed
down 41 char 61 down 0D char 0D down 42 char 62|xdotool type \$'a\nb'
$digits|xdotool key KP_0 KP_5 KP_9 KP_Decimal
$digits|xdotool key KP_0 KP_5 KP_9 KP_Decimal
down 24 down 23 down 21 down 22 down 2D down 2E|xdotool key KP_Home KP_End KP_Prior KP_Next KP_Insert KP_Delete
down 11 down 10 down 23|xdotool key ctrl+shift+End
down 10 sysdown 79|xdotool key shift+F10
down E7 char E9 down E7 char FC down E7 char DF down E7 char 80 down E7 char 3F|xdotool type 'éüß€中'
CASES
((failures == 0)) || fail "$failures of the keys"
echo PASSED
