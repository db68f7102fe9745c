#!/usr/bin/env bash
# The dialogs of the pop-ups' items on the order-entry sample's other objects, on a real X server with a window
# manager (the argument is the environment; a second one names the painter contexts to give, apart by commas): each
# context's object opened as a user would, on a screen of 1024x768, where the objects are placed as in-process; on
# each kind of object that has a pop-up, chosen by a click, the right button opens it, and every item of it that asks
# is given by its letters, its dialog answered by its Tab round, Shift+Tab back round it and Esc, then opened again
# and given Enter. The menus and bars, and the pop-ups by the keys, are left to the contexts' own tests.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_contexts.sh"
screen_size=1024x768
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

sign_on_once

for line in "${contexts[@]}"; do
    read -r context painter how argument <<<"$line"
    [[ ,$2, == *,$context,* ]] || continue
    echo "The $painter painter as $context"
    started_at=$SECONDS
    "open_$how" "$context" "$argument"
    walk "$context" "" "" "" --menus-of "$painter" --popups-at "$statuses_folder/$context/popups.txt" --popup-items
    close_sheet
    echo "$context: $((SECONDS - started_at)) s"
done

census_done
