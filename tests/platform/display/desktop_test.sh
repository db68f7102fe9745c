#!/usr/bin/env bash
# Works desktop_sample (the argument) on a real X server with a window manager, from outside.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

# Waits for a line that comes after the one that was last waited for.
seen=0
said() {
    local found
    found=$(tail -n +$((seen + 1)) "$log" | grep -n -m1 -x -E "$1") || return 1
    seen=$((seen + ${found%%:*}))
}
expect() { eventually said "$1"; }

click() {
    # shellcheck disable=SC2046
    xdotool mousemove $(sed -n "s/^$1 at //p" "$log" | tail -1) click 1
}
# Where a window stood that was not where it should be is kept for the message of a failure.
is_at() {
    seen_at="$1 at $(corner_of "$1")"
    [[ $seen_at == "$1 at $2 $3 " ]] && seen_at=
}
clipboard_is() { [[ $(timeout 5 xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }
has_pop_up() { xwininfo -root -children | grep -q -E '\(has no name\): \("desktop_sample"'; }
# What the focused window tells the window manager: a dialog of fixed size that draws its own caption and
# frame; kept with its owner and out of the task bar, unless the argument says it has no owner.
is_plain_dialog() {
    local hints
    hints=$(xprop -id "$(xdotool getwindowfocus)" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _NET_WM_STATE _MOTIF_WM_HINTS \
        WM_NORMAL_HINTS)
    grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' <<<"$hints" || fail "not a dialog: $hints"
    if [[ ${1-} == ownerless ]]; then
        grep -q '^WM_TRANSIENT_FOR(WINDOW): window id' <<<"$hints" && fail "kept with a window: $hints"
        grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$hints" && fail "not in the task bar: $hints"
    else
        grep -q '^WM_TRANSIENT_FOR(WINDOW): window id' <<<"$hints" || fail "not kept with its owner: $hints"
        grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$hints" || fail "in the task bar: $hints"
    fi
    grep -q '^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0$' <<<"$hints" || fail "framed: $hints"
    [[ $(sed -n 's/.*minimum size: //p' <<<"$hints") == $(sed -n 's/.*maximum size: //p' <<<"$hints") ]] ||
        fail "resizable: $hints"
}
corner_of() { xwininfo -name "$1" | awk '/Absolute upper-left/ { printf "%s ", $4 }'; }
wakings() { awk '/^voluntary_ctxt/ { print $2 }' "/proc/$sample/status"; }

mkfifo "$folder/input"
exec 4<>"$folder/input"
"$1" <"$folder/input" >"$log" 2>&1 &
sample=$!
started+=($sample)

echo "The busy pointer asked for before any window, then a message box with no owner, the first window"
expect busy
eventually has_focus Welcome
is_plain_dialog ownerless
# The window manager may still be placing the box as it takes the focus: drag it from where it stays.
settled() {
    local before
    before=$(corner_of "$1")
    sleep 0.1
    [[ $(corner_of "$1") == "$before" ]]
}
eventually settled Welcome
read -r x y <<<"$(corner_of Welcome)"
xdotool mousemove $((x + 60)) $((y + 8)) mousedown 1 mousemove $((x + 80)) $((y + 30)) \
    mousemove $((x + 160)) $((y + 108)) mouseup 1
eventually is_at Welcome $((x + 100)) $((y + 100))
xdotool key Escape
expect "welcome 2"

expect "size 0 300 80"
eventually has_focus Sample
eventually is_at Sample 104 123

echo "Typing"
xdotool type --delay 60 "Caf"
expect "text Caf"
# xdotool binds a spare key to a character that the layout lacks, but only while it types it.
xdotool type --delay 1000 "é"
expect "text Café"

echo "A menu by keyboard, and one by mouse that copies to another program"
xdotool key alt+v l
expect "menu at .*"
click menu
eventually has_pop_up
click "first item"
expect copied
eventually clipboard_is "Café"

echo "Programs that give up on the clipboard before it answers"
for delay in 0.001 0.002 0.005 0.01 0.02 0.05; do
    for _ in 1 2 3 4 5; do timeout "$delay" xclip -o -selection clipboard >/dev/null 2>&1 || true; done
done
eventually clipboard_is "Café"

echo "Pasting from another program"
printf 'naïve' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
started+=($!)
eventually clipboard_is "naïve"
xdotool key alt+e p
expect "text naïve"

echo "A drop-down list outside the window"
click combo
eventually has_pop_up
click blue
expect "choice 2"

echo "Sleeping, and waking for a descriptor"
sleep 0.5
before=$(wakings)
sleep 1
(($(wakings) - before < 20)) || fail "it does not sleep"
echo >&4
expect woken

echo "Resizing, maximizing and minimizing"
xdotool getwindowfocus windowsize 500 320
expect "size 0 500 300"
xdotool key alt+v m
expect "size 2 1024 7[0-4][0-9]"
xdotool key alt+v m
expect "size 0 500 300"

eventually is_at Sample 104 123
main=$(xdotool getwindowfocus)
xdotool windowminimize "$main"
expect "size 1 0 0"
xdotool windowactivate "$main"
expect "size 0 500 300"
eventually has_focus Sample

echo "Alt held as the window comes back from an icon, and a letter, read by a program that was busy"
xdotool windowminimize "$main"
expect "size 1 0 0"
kill -STOP $sample
xdotool keydown alt windowactivate "$main"
eventually has_focus Sample
xdotool key v keyup alt key b
kill -CONT $sample
expect "size 0 500 300"
eventually has_focus Box
xdotool key Return
expect "box 1"
eventually has_focus Sample

echo "Alt and a letter typed as the window comes under the pointer, read by a program that was busy"
# What the window system says of the keyboard as the pointer comes in is read after the keys typed since,
# when Alt is up again: the letter was still typed with Alt held, which is no lone press of Alt.
xdotool mousemove 20 20
kill -STOP $sample
xdotool keydown alt mousemove 300 200 key v keyup alt key b
kill -CONT $sample
eventually has_focus Box
xdotool key Return
expect "box 1"
grep -q -x "menu bar by Alt" "$log" && fail "Alt and a letter were taken for a lone Alt"
eventually has_focus Sample

echo "A message box"
xdotool key alt+v b
eventually has_focus Box
is_plain_dialog
xdotool key Return
expect "box 1"
eventually has_focus Sample

echo "A message box and a dialog, typed into before the desktop has given them the keyboard"
for _ in 1 2 3; do
    xdotool key --delay 0 alt+v b Return
    expect "box 1"
    xdotool key --delay 0 alt+v d A d a Return
    expect "named Ada"
done
eventually has_focus Sample
said "text .*" && fail "keys typed for a dialog reached the window under it"

echo "Work begun as a dialog closes leaves the keyboard where the dialog gave it back"
for name in Bo Cy Di; do
    xdotool key alt+v w
    eventually has_focus Name
    xdotool type $name
    xdotool key Return
    expect "named $name"
    closed_at=$seen
    expect working
    eventually has_focus Sample
    xdotool type z
    expect "text .*z"
    # Had the keyboard that nobody held between the dialog and the window been taken for the user turning
    # away, the window would have been left and focused once more.
    focused=$(sed -n "$((closed_at + 1)),${seen}p" "$log" | grep -c -x "focus Sample") || true
    ((focused == 1)) || fail "the window was focused $focused times as the dialog closed"
done

echo "Alt alone enters the menu bar; Alt held over a dialog that it closes does not"
xdotool key alt
expect "menu bar by Alt"
xdotool key Escape
xdotool key alt+v d
eventually has_focus Name
xdotool keydown alt key c
eventually has_focus Sample
xdotool keyup alt
xdotool key alt+v l
expect "menu at .*"
grep -c -x "menu bar by Alt" "$log" | grep -q -x 1 || fail "the Alt that closed the dialog entered the menu bar"

echo "A framed window moved as soon as it is shown"
xdotool key alt+v v
eventually has_focus Box
eventually is_at Moved 404 323
xdotool key Return
expect "moved box 1"
eventually has_focus Sample

echo "An owned window, and closing through the window manager"
xdotool key alt+v o
eventually has_focus Owned
eventually is_at Owned 500 300
is_plain_dialog
xdotool mousemove 600 308 mousedown 1 mousemove 640 330 mousemove 700 408 mouseup 1
eventually is_at Owned 600 400
xdotool key alt+F4
expect "closed Owned"
eventually has_focus Sample
xdotool key alt+v l
expect "menu at .*"
grep -c -x "menu bar by Alt" "$log" | grep -q -x 1 || fail "the Alt of Alt+F4 entered the menu bar of the window under it"
xdotool key alt+F4
expect "closed Sample"
wait $sample || fail "it ended with status $?"
