#!/usr/bin/env bash
# The SQL painter on a real X server with a window manager (the argument is the environment), on the order-entry
# sample's database: a Gridform's typed select of two joined tables, drawn as a graph, taken to syntax and back
# twice by Alt and the letters is drawn as it was before, its join one line with one label. With a second argument, the takes of the
# canvas are kept in that folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"
kept=${2:-}

sign_on_by_profile

canvas=(0 150 700 350)
take() {
    settled
    crop "${canvas[@]}" "$folder/$1.png"
    if [[ -n $kept ]]; then cp "$folder/$1.png" "$kept/"; fi
}
# Options > Convert To Syntax is the menu's last item, Up from the menu's top; Convert To Graphics is Alt+P V.
to_syntax() {
    xdotool key alt+p
    sleep 0.2
    xdotool key Up Return
    sleep 1
}
to_graphics() {
    xdotool key alt+p
    sleep 0.2
    xdotool key v
    sleep 1
}

echo "The SQL painter on d_order_list's data source, by File > Gridform... and Rows > Data Source"
xdotool key alt+f
sleep 0.2
xdotool key g
eventually has_focus "Select Gridform"
xdotool type d_order_list
xdotool key Return
# The Gridform painter's two bars of its own put its sheet's caption lower.
eventually shows_at "$frame" 40 148 "$active_title"
xdotool key alt+r
sleep 0.2
xdotool key t
eventually shows_at "$frame" 40 90 "$active_title"
take typed
# The typed select, of orders joined to customers, is read into the graph.
to_graphics
take painted
check "the typed select is drawn as a graph" changed "$folder/typed.png" "$folder/painted.png"
for trip in 1 2; do
    to_syntax
    take "syntax_$trip"
    check "trip $trip: the statement is shown as SQL" changed "$folder/painted.png" "$folder/syntax_$trip.png"
    to_graphics
    take "trip_$trip"
    check "trip $trip: the graph is drawn as it was, its join once" unchanged "$folder/painted.png" \
        "$folder/trip_$trip.png"
done
census_done
