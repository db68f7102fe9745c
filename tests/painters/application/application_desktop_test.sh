#!/usr/bin/env bash
# Works the environment (the argument) on a real X server with a window manager, from outside: the
# first start makes a new application, and Create Executable builds a program that runs alone.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

window_named() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

cd "$folder"
"$1" >"$log" 2>&1 &
started+=($!)

echo "The first start asks for a new application"
eventually has_focus "Save Application"
xdotool type shop
xdotool key Return
eventually test -s "$folder/shop.kvl"
eventually window_named "Korvane - shop"
grep -q -x "AppName=shop" "$folder/korvane/korvane.ini" || fail "the profile names the application"

echo "Create Executable builds a program that runs without the library"
eventually has_focus "Korvane - shop"
xdotool key alt+f
xdotool key e
eventually has_focus "Create Executable"
xdotool key Return
eventually test -s "$folder/shop.exe"
mkdir "$folder/away"
mv "$folder/shop.exe" "$folder/away/shop.exe"
mv "$folder/shop.kvl" "$folder/shop.moved"
(cd "$folder/away" && KORVANE_DISPLAY=offscreen timeout 30 ./shop.exe) || fail "the executable runs alone"
echo "PASSED"
