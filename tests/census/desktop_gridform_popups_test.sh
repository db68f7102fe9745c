#!/usr/bin/env bash
# The Gridform painter's pop-ups by the keys, on a real X server with a window manager (the argument is the
# environment), on the order-entry sample: each kind of object that has a pop-up of its own, chosen by a click,
# given Shift+F10 as one stroke and the menu key; the pop-up that opens is the one that commands.txt lists for that
# object, known by its items, and Esc closes it. The column's Validation... is given by its letter from the pop-up:
# its dialog goes round by Tab, Esc closes it, and Enter presses its OK, each leaving the files as they were.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

# Opens the Gridform by File > Gridform... and its name, all by keys; its caption lies below the painter's bars.
open_gridform() {
    xdotool key alt+f
    sleep 0.2
    xdotool key g
    eventually has_focus "Select Gridform"
    xdotool type "$1"
    xdotool key Return
    sheet_active_at 40 148
}
# Closes the Gridform by Ctrl+F4, throwing away what was placed on it; the frame then shows no sheet.
close_gridform() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually has_focus "Korvane - orders"
    check "Gridform painter: Ctrl+F4 closes $1, which leaves no sheet open" \
        eval '! shows_at "$frame" 40 148 "$active_title"'
}
# Chooses the object at the point (from the frame) alone: a click on the surface's empty part first.
choose() {
    point 364 403
    xdotool click 1
    sleep 0.2
    point "$1" "$2"
    xdotool click 1
    settled
}
# The object at the point, chosen, given Shift+F10 and the menu key: each opens the pop-up "$4" that commands.txt
# lists in the painter context "$3", and Esc closes it.
gridform_popups_of() {
    local x=$1 y=$2 context=$3 popup=$4 object=$5
    popup_area=(0 150 900 500)
    choose "$x" "$y"
    popups_of "Gridform painter" "$object" "$popup" "$context"
}

echo "d_customers: a text (the City heading) and a column (city)"
open_gridform d_customers
gridform_popups_of 264 166 gridform "popup Name..." text
gridform_popups_of 264 203 gridform "popup Name... (2)" column
echo "The column's Validation... by V on its pop-up, opened by Shift+F10 and by the menu key"
choose 264 203
check "Gridform painter: the column's Validation... by Shift+F10 and V: Tab, Esc and Enter" \
    popup_item_dialog gridform "popup Name... (2) > Validation..." "shift+F10 v"
choose 264 203
check "Gridform painter: the column's Validation... by the menu key and V: Tab, Esc and Enter" \
    popup_item_dialog gridform "popup Name... (2) > Validation..." "Menu v"
close_gridform d_customers

echo "d_sales: a computed field (today())"
open_gridform d_sales
gridform_popups_of 581 177 gridform_sales "popup Expression..." "computed field"
close_gridform d_sales

echo "d_sales_graph: the graph"
open_gridform d_sales_graph
gridform_popups_of 414 353 gridform_graph "popup Graph..." graph
close_gridform d_sales_graph

echo "d_crosstab: the crosstab, by its surface with nothing chosen"
open_gridform d_crosstab
gridform_popups_of 364 403 gridform_crosstab "popup Color (3)" crosstab
close_gridform d_crosstab

echo "d_order: a rectangle and a picture, each placed by Objects and a click on the surface"
convert -size 2x2 xc:navy "bmp3:$folder/census.bmp"
open_gridform d_order
xdotool key alt+o
sleep 0.2
xdotool key r
point 564 203
xdotool click 1
sleep 0.5
gridform_popups_of 564 203 gridform_shapes "popup Name... (3)" shape
xdotool key alt+o
sleep 0.2
xdotool key p
point 564 283
xdotool click 1
# The file of the picture, then its definition as it is.
eventually eval '! has_focus "Korvane - orders"'
xdotool type "$folder/census.bmp"
xdotool key Return
sleep 1
has_focus "Korvane - orders" || xdotool key Return
eventually has_focus "Korvane - orders"
gridform_popups_of 564 283 gridform_pictures "popup Properties..." picture
close_gridform d_order

census_done
