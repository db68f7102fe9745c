#!/usr/bin/env bash
# The Gridform painter on d_order, the Gridform that the in-process census walks, on a real X server with a window
# manager (the argument is the environment), on the order-entry sample: the dialogs whose OK stores, which the walk of
# desktop_gridform_test.sh gives no Enter, each opened by Alt and its letters: its Tab round held against the
# in-process count, Shift+Tab back round it, Esc, then Enter, last; what they change on d_order is thrown away with
# the sheet.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

echo "The Gridform painter on d_order, by Alt and the letters and Enter on its entry, five below the library"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
xdotool key Down Down Down Down Down Return
sleep 2
enter_commits=1 menu_item_dialogs gridform "File > New..." "Design > Grid/Ruler..." \
    "Design > New Gridform > Tabular..." "Design > New Gridform > N-Up..." "Design > New Gridform > Label..." \
    "Design > New Gridform > Freeform..." "Design > New Gridform > Grid..."
xdotool key ctrl+F4
sleep 1
has_focus "Korvane - orders" || xdotool key n
eventually shows_at "$frame" 200 90 "$active_title"

census_done
