#!/usr/bin/env bash
# Builds the sample with korvane (the argument), takes its sources away, and works it as a user would.
set -euo pipefail

source "$(dirname "$0")/../support/desktop.sh"

cp -r "$(dirname "$0")/../../samples/orders" "$folder/source"
mkdir "$folder/desk"
sqlite3 -bail "$folder/desk/orders.db" <"$folder/source/orders.sql"
"$1" build "$folder/source" -o "$folder/source/orders" --connect "Driver=SQLite3;Database=$folder/desk/orders.db"
mv "$folder/source/orders" "$folder/desk"
rm -r "$folder/source"
cd "$folder/desk"

ask() { sqlite3 -cmd '.timeout 5000' orders.db "$1"; }
stored() { [[ $(ask "$1") == "$2" ]]; }
printed() { pdftotext -layout Order.pdf - 2>/dev/null | grep -q -E "$1"; }
# 1234567.5 as 1,234,567.50
amount() { printf '%.2f' "$1" | sed -E ':a; s/([0-9])([0-9]{3})([,.])/\1,\2\3/; ta'; }
click() { xdotool mousemove --window "$frame" "$1" "$2" click 1; }

KORVANE_PRINT_DIR=$PWD ./orders >"$log" 2>&1 &
sample=$!
started+=($sample)
eventually has_focus Orders
frame=$(xdotool getwindowfocus)

echo "Opening the third order of the list, and changing its note and a quantity"
click 150 156
click 560 168
xdotool key Home shift+End
xdotool type "Ring twice"
click 530 298
xdotool key Home shift+End
xdotool type 77

echo "Saving"
xdotool key ctrl+s
eventually stored "select id from orders where note = 'Ring twice'" 1088
eventually stored "select order_id, line_no from order_lines where quantity = 77" "1088|1"

echo "Printing"
xdotool key ctrl+p
eventually printed "Order 1088"
eventually printed "$(ask "select name from products, order_lines where id = product_id and quantity = 77") +77 "
total=$(amount "$(ask "select sum(quantity * price) from order_lines where order_id = 1088")")
eventually printed "Total +$total"

echo "Opening the About box, which the desktop takes for a dialog"
xdotool key alt+h a
eventually has_focus "About Orders"
xprop -id "$(xdotool getwindowfocus)" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
    fail "the desktop takes the About box for a main window"
xdotool key Return
eventually has_focus Orders

xdotool key alt+f x
wait $sample || fail "it ended with status $?"
