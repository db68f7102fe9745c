#!/usr/bin/env bash
# The Gridform's preview, which takes the Gridform painter's place on d_customers, on a real X server with a window
# manager (the argument is the environment), on the order-entry sample's database: desktop_walk.py walks every menu
# and bar of the preview as commands.txt lists them, gives every accelerator that its menus show (Ctrl+T ends the
# preview, and Ctrl+W opens it again), and opens by their letters every dialog that its items ask, with Tab, Esc and
# Enter where OK keeps. The greyed items that the walk gives are a sample drawn with $KORVANE_CENSUS_SEED, or a seed
# of the run's own, printed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

# The preview signs on to the sample's database as a user's profile has it.
sign_on_by_profile

echo "The Gridform painter on d_customers by File > Gridform... and its name, all by keys"
xdotool key alt+f
sleep 0.2
xdotool key g
eventually has_focus "Select Gridform"
xdotool type d_customers
xdotool key Return
# The painter's caption lies below its four bars.
eventually shows_at "$frame" 200 148 "$active_title"

# The preview signs on first, which makes the catalog's tables in the database once, before the walk looks at the
# files. It has retrieved once the first row's name is drawn chosen, below the preview's two bars.
echo "Ctrl+W: the preview in the painter's place, the first customer's name chosen"
xdotool key ctrl+w
eventually shows_at "$frame" 64 131 "$active_title"
sleep 0.5

walk preview 1 all "ctrl+w"

census_done
