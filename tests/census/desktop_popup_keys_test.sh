#!/usr/bin/env bash
# The pop-ups of every painter context that commands.txt lists for the kinds of object that a painter shows on the
# order-entry sample's other objects, by the keys alone, on a real X server with a window manager (the argument is
# the environment): each context's object opened as a user would, and on each kind of object that has a pop-up,
# chosen by a click, Shift+F10 as one stroke and the menu key each open the pop-up that commands.txt lists, known by
# its items, which Esc closes. Every context in each run, on a screen of 1024x768, where the controls and objects are
# placed as in-process; their menus, bars and the pop-ups' dialogs are left to the contexts' own test. A second
# argument names the contexts to give, apart by commas, where not all.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_contexts.sh"
screen_size=1024x768
source "$here/desktop_census.sh"
source "$here/desktop_database.sh"

sign_on_once

for line in "${contexts[@]}"; do
    read -r context painter how argument <<<"$line"
    [[ -z ${2:-} || ,$2, == *,$context,* ]] || continue
    echo "The $painter painter as $context"
    started_at=$SECONDS
    "open_$how" "$context" "$argument"
    walk "$context" "" "" "" --menus-of "$painter" --popups-at "$statuses_folder/$context/popups.txt" \
        --caption-at "$(opened_at)" --popup-keys
    close_sheet
    echo "$context: $((SECONDS - started_at)) s"
done

census_done
