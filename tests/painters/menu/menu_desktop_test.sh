#!/usr/bin/env bash
# Works the environment (the argument) on a real X server with a window manager, from outside: a new
# application, then a menu typed into the menu painter and saved into its library.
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

echo "The menu painter starts with the Open dialog, whose New gives an untitled menu"
eventually has_focus "Korvane - shop"
frame=$(window_of "Korvane - shop")
sheet_active() { shows_at "$frame" 72 90 "$active_title"; }
sheet_closed() { ! sheet_active; }
# The application's sheet is open and active, and closed before the menu painter is asked for.
eventually sheet_active
xdotool key alt+f
xdotool key c
eventually sheet_closed
xdotool key alt+f
xdotool key m
eventually has_focus "Select Menu"
xdotool key alt+n
eventually has_focus "Korvane - shop"
# Keys typed before the menu's sheet is there and active would be lost, or read by the frame.
eventually sheet_active
# Should the released Alt have left the frame's menu bar selected, it is left.
xdotool key Escape

echo "Items typed into the strip and the list are saved as the menu's source"
xdotool type --delay 30 "File"
xdotool key Return
xdotool type --delay 30 "Open"
xdotool key Return
xdotool type --delay 30 "-"
xdotool key Return
xdotool type --delay 30 "Exit"
xdotool key Return
xdotool key alt+f
xdotool key a
eventually has_focus "Save Menu"
xdotool type m_main
xdotool key Return
holds() { strings "$folder/shop.kvl" | grep -q -F "$1"; }
eventually holds 'this.Item[]={this.m_open, &'
holds 'type m_- from menu within m_file' || fail "the separator is an item of its own"
holds 'this.Text="Exit"' || fail "the last item is saved"
echo "PASSED"
