#!/usr/bin/env bash
# The environment (the argument), maximized by the window manager and closed, keeps the frame's restored
# place and opens maximized again. The desktop's report of the new state and its moves that follow come
# close together, in an order that varies, so the frame is maximized a few times from an empty profile.
set -euo pipefail

source "$(dirname "$0")/../support/desktop.sh"
mkdir "$folder/app"
cat >"$folder/app/app.sra" <<'SOURCE'
global type app from application
end type
global app app

on open
end on
SOURCE
"$1" build "$folder/app" -o "$folder/app/run" --library "$folder/app.kvl" >>"$log" 2>&1 || fail "the library is not built"
profile=$folder/korvane/korvane.ini

frame_id=
start() {
    "$1" edit "$folder/app.kvl" app >>"$log" 2>&1 &
    pid=$!
    started+=("$pid")
    frame_id=$(window_of "Korvane - app")
    [[ -n $frame_id ]] || fail "the frame is not shown"
}
is_maximized() { xprop -id "$frame_id" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
has_ended() { ! kill -0 "$pid" 2>/dev/null; }
# Exits by File > Exit and gives what the profile keeps of the frame's place.
exit_environment() {
    eventually has_focus "Korvane - app"
    xdotool key alt+f x
    eventually has_ended
    sed -n 's/^FramePlacement=//p' "$profile"
}

for round in {1..8}; do
    rm -f "$profile"
    start "$1"
    eventually has_focus "Korvane - app"
    top=$(xwininfo -id "$frame_id" | sed -n 's/.*Absolute upper-left Y: *//p')
    # A double click on the window manager's title bar, just above the frame's content.
    xdotool mousemove 500 $((top - 8)) click --repeat 2 --delay 80 1
    eventually is_maximized
    read -r left top width height maximized <<<"$(exit_environment)"
    seen_at="round $round: $left $top $width $height $maximized"
    ((maximized == 1)) || fail "the maximized frame is stored as a normal one"
    ((width < 1024 && height < 768)) || fail "the frame's restored place is stored as the maximized one"
done

start "$1"
eventually is_maximized
xwininfo -id "$frame_id" | grep -q 'Width: 1024' || fail "the frame opens at another width than the screen's"
