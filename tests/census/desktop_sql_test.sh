#!/usr/bin/env bash
# The SQL painter on a real X server with a window manager (the argument is the environment), on the order-entry
# sample's database: d_customers's data source, in syntax, opened by File > Gridform... and Rows > Data Source as a
# user would, and desktop_walk.py walking its menus and bars, giving every accelerator that its menus show and
# opening every dialog that its items ask by its letters, with the Tab round, Esc and Enter where OK keeps; the greyed
# items that the walk gives are drawn with $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

echo "The SQL painter on d_customers's data source, by File > Gridform... and Rows > Data Source"
xdotool key alt+f
sleep 0.2
xdotool key g
eventually has_focus "Select Gridform"
xdotool type d_customers
xdotool key Return
# The Gridform painter's two bars of its own put its sheet's caption lower.
sheet_active_at 40 148
xdotool key alt+r
sleep 0.2
xdotool key t
sheet_active
walk_dialogs sql "alt+r t"

census_done
