#!/usr/bin/env bash
# New View and the Select painter, on a real X server with a window manager (the argument is the environment), on
# the order-entry sample's database: each opened by keys as a user would (Alt and the letters, the dialogs answered
# by keys), its table windows given the keys, Alt+- and the right button. desktop_walk.py walks the menus and bars
# of each, gives every accelerator that their menus show, and opens every dialog that its items ask by its letters,
# with the Tab round, Esc and Enter where OK keeps. The greyed items that the walk gives are drawn with
# $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

echo "The database painter by File > Database..., its Select Tables answered by keys: customers and order_lines"
xdotool key alt+f
sleep 0.2
xdotool key t
eventually has_focus "Select Tables"
xdotool key space Down space alt+o
sheet_active

echo "New View by Alt and the letters, its Select Tables answered by keys: customers and orders"
xdotool key alt+o
sleep 0.2
xdotool key n
sleep 0.2
xdotool key v
eventually has_focus "Select Tables"
xdotool key space Down Down space alt+o
sheet_active_at 51 113
# customers has the keys: Space puts its first two columns in the view's selection list.
xdotool key space Down space
select_painter_tables "view painter" 56 196 227
walk_dialogs view
echo "Ctrl+F4 asks whether to save the view: Esc keeps the sheet, and No closes it"
xdotool key ctrl+F4
eventually has_focus View
xdotool key Escape
sheet_active_at 51 113
xdotool key ctrl+F4
eventually has_focus View
xdotool key n
sheet_active
xdotool key ctrl+F4

echo "The Select painter by File > Query..., New in Select Query, and Select Tables answered by keys"
xdotool key alt+f
sleep 0.2
xdotool key q
eventually has_focus "Select Query"
xdotool key alt+n
eventually has_focus "Select Tables"
xdotool key space Down Down space alt+o
sheet_active
xdotool key space Down space
select_painter_tables "Select painter" 34 173 204
walk_dialogs query
xdotool key ctrl+F4
eventually has_focus Query
xdotool key n

census_done
