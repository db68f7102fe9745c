#!/usr/bin/env bash
# Builds, with korvane (the argument), programs that show no window, and runs them on a desktop: one that only
# writes a file never loads the desktop's module, and one that shows a message box opens the display for it.
set -euo pipefail

source "$(dirname "$0")/../support/desktop.sh"

mkdir "$folder/writing" "$folder/telling"
cat >"$folder/writing/app.sra" <<SOURCE
global type app from application
end type
global app app

on open
integer f
f = FileOpen("$folder/line.txt", LineMode!, WriteAccess!)
FileWrite(f, "one line")
FileClose(f)
end on
SOURCE
cat >"$folder/telling/app.sra" <<'SOURCE'
global type app from application
end type
global app app

on open
MessageBox("Told", "Nothing else is shown")
end on
SOURCE
for program in writing telling; do
    "$1" build "$folder/$program" -o "$folder/$program/run" >>"$log" 2>&1 || fail "$program does not build"
done

LD_DEBUG=files "$folder/writing/run" >"$folder/loaded" 2>&1 || fail "the writing program ended with status $?"
[[ $(<"$folder/line.txt") == $'one line\r' ]] || fail "the writing program did not write its line"
if grep -q -e libkvdsk030 -e libSDL2 "$folder/loaded"; then
    fail "the writing program loaded the desktop's module"
fi
grep -q -e "cannot be opened" "$folder/loaded" && fail "the writing program said that the display cannot be opened"

"$folder/telling/run" >>"$log" 2>&1 &
telling=$!
started+=($telling)
box=$(window_of Told)
[[ -n $box ]] || fail "the message box is not shown"
xdotool windowactivate --sync "$box" key Return
wait "$telling" || fail "the telling program ended with status $?"
