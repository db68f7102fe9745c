# Sourced by the desktop census's tests: starts an X server with a window manager (tests/support/desktop.sh),
# builds the order-entry sample into a library, opens the environment on it ("$1" is the environment), and gives
# what the tests look at the screen with. Points are counted from the frame's top left corner; the greyed items
# that desktop_walk.py gives are a sample drawn with $KORVANE_CENSUS_SEED, or a seed of the run's own, printed.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"

korvane=$(realpath "$1")
cp -r "$here/../../samples/orders" "$folder/source"
sqlite3 -bail "$folder/orders.db" <"$folder/source/orders.sql"
"$1" build "$folder/source" -o "$folder/source/orders" --library "$folder/orders.kvl" \
    --connect "Driver=SQLite3;Database=$folder/orders.db"
rm -r "$folder/source"
cd "$folder"
# Help pages open in a program of the desktop's; here one that only notes what it was given, among the files.
mkdir "$folder/bin"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$folder" >"$folder/bin/xdg-open"
chmod +x "$folder/bin/xdg-open"
export PATH=$folder/bin:$PATH

# A debugger that closes writes which of its panes show, even one closed at once by Esc: the profile starts as a
# first debugger leaves it, so that only what a command itself stores shows. The debugger's own test starts without.
if [[ -z ${census_debugger_profile_own:-} ]]; then
    mkdir -p "$XDG_CONFIG_HOME/korvane"
    printf '[debug]\nWatchWindow=0\nVariablesWindow=0\n' >>"$XDG_CONFIG_HOME/korvane/korvane.ini"
fi
"$1" edit orders.kvl >"$log" 2>&1 &
started+=($!)
eventually has_focus "Korvane - orders"
frame=$(window_of "Korvane - orders")
read -r frame_x frame_y <<<"$(xwininfo -id "$frame" | awk '/Absolute upper-left/ { printf "%s ", $4 }')"
read -r frame_width frame_height <<<"$(xwininfo -id "$frame" | awk '/Width|Height/ { printf "%s ", $2 }')"
seed=${KORVANE_CENSUS_SEED:-$((RANDOM * 32768 + RANDOM))}
echo "The sample's seed: KORVANE_CENSUS_SEED=$seed"

# Points are counted from the frame's top left corner. The screen is taken once for each look at it.
screen=$folder/screen.ppm
look() { import -window root "$screen"; }
at() { echo "$((frame_x + $1)) $((frame_y + $2))"; }
# shellcheck disable=SC2046
point() { xdotool mousemove $(at "$1" "$2"); }
crop() { convert "$screen" -crop "$3x$4+$((frame_x + $1))+$((frame_y + $2))" +repage "$5"; }
# Whether the picture of the bar button whose middle is at the point is drawn enabled in the last take, as the
# walk judges it: a greyed picture is embossed in the face's greys and white alone; a pale one is not greyed.
drawn_enabled() {
    python3 - "$here" "$screen" $((frame_x + $1)) $((frame_y + $2)) <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import desktop_walk
x, y = map(int, sys.argv[3:])
sys.exit(0 if desktop_walk.picture_enabled(desktop_walk.Screen(sys.argv[2]), x - 7, y - 7, x + 7, y + 7) else 1)
EOF
}
# How many pixels of an area differ between two takes of it.
# A take that is missing, or of another size, is reported and counts as neither changed nor unchanged. Large
# counts come in the exponent's notation.
differing() {
    local count
    count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    if [[ $count =~ ^[0-9.]+(e\+[0-9]+)?$ ]]; then
        printf '%.0f\n' "$count"
    else
        echo "the takes $1 and $2 cannot be compared: $count" >&2
        echo -1
    fi
}
settled() {
    sleep 0.3
    look
}
failures=()
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures+=("$what")
    fi
}
changed() {
    local count
    count=$(differing "$1" "$2")
    ((count > ${3:-200}))
}
unchanged() {
    local count
    count=$(differing "$1" "$2")
    ((count == 0))
}
# Walks the painter context that commands.txt names "$1". Given further: "$2" how many sheets are open, which the
# Window menu lists; "$3" how many of the dialogs that its items ask to open by their letters (a sample drawn with
# the seed, all, or 0 for none), which gives its accelerators too, unless $accelerators says how they are given
# otherwise ("by hand", by the test itself); "$4" the keys that open its sheet again once an accelerator has closed
# it. Further arguments go to desktop_walk.py as they are.
# The status line's text of each item, and the line painted with it, come from census_status_pictures beside the
# environment, which opens the painter so in-process on a screen of the same size, and so do the bars' buttons and
# controls as it holds them.
# They are kept out of the sample's folder, which the library painter lists as it opens. Where $bars_as is set, it
# names the census's painter context that is in the state the screen shows, and the keys that the test gave it
# ("window_about ctrl+a"): each bar button is then drawn down or up, and each control of a bar drawn, as in-process.
statuses_folder=$(mktemp -d)
trap 'rm -rf "$statuses_folder"; finish' EXIT
walk() {
    local given=() statuses=$statuses_folder/$1 told=("$1")
    [[ -z ${3:-} || ${accelerators:-given} != given ]] || given=(--accelerators)
    [[ -z ${bars_as:-} ]] || {
        read -r -a told <<<"$bars_as"
        given+=(--bar-states)
    }
    mkdir -p "$statuses"
    "$(dirname "$korvane")/census_status_pictures" --screen "$screen_size" "${told[0]}" "$statuses" \
        "${told[@]:1}" >>"$log" 2>&1 ||
        fail "census_status_pictures ${told[*]}"
    check "$1: every menu, item and bar button as drawn" python3 "$here/desktop_walk.py" "$1" "$frame_x" \
        "$frame_y" "$frame_width" "$frame_height" --seed "$seed" --files "$folder" ${2:+--sheets "$2"} \
        ${3:+--dialogs "$3"} "${given[@]}" ${4:+--reopen "$4"} --statuses "$statuses" "${@:5}"
}
# The bars of the painter context "$1" walked again where they stand now, each button held against its menu item
# as walk did: "$2" says where a bar is to stand (PLACE or PLACE=COUNT, as desktop_walk.py's --place), once walk has
# told the context's status texts.
walk_bars() {
    check "$1: every bar button as drawn, a bar standing $2" python3 "$here/desktop_walk.py" "$1" "$frame_x" \
        "$frame_y" "$frame_width" "$frame_height" --bars-only --place "$2" --statuses "$statuses_folder/$1"
}
# The middle of the first bar button that stands at "$1" (top, bottom, left, right or floating), from the frame.
button_at() {
    python3 "$here/desktop_walk.py" frame "$frame_x" "$frame_y" "$frame_width" "$frame_height" --button-at "$1"
}
# The bar whose first button stands at "$1" moved to "$2" (Left, Top, Right, Bottom or Floating) by its pop-up,
# which lists the bars, then the places in that order.
bar_places=(Left Top Right Bottom Floating)
move_bar() {
    local found x y place
    found=$(button_at "$1") || fail "no bar button stands $1"
    read -r x y <<<"$found"
    point "$x" "$y"
    xdotool click 3
    sleep 0.3
    for place in "${!bar_places[@]}"; do
        [[ ${bar_places[place]} != "$2" ]] || break
    done
    # shellcheck disable=SC2046
    xdotool key $(printf 'Down %.0s' $(seq $((place + 6)))) Return
    sleep 0.5
}
# How the first floating bar's caption is drawn, active or inactive, and its middle from the frame.
floating_caption() {
    python3 "$here/desktop_walk.py" frame "$frame_x" "$frame_y" "$frame_width" "$frame_height" --caption
}
caption_drawn() { [[ $(floating_caption) == "$1 "* ]]; }

# The top left corner of the active sheet's caption (from the frame) in the last take, below the bars, as
# desktop_walk.py finds it: a sheet opened again may have it elsewhere.
caption_at() {
    python3 - "$here" "$screen" "$frame_x" "$frame_y" "$frame_width" "$frame_height" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import desktop_walk
x0, y0, width, height = map(int, sys.argv[3:])
corner = desktop_walk.active_caption(desktop_walk.Screen(sys.argv[2]), x0, y0 + 100, x0 + width, y0 + height - 22)
print(*(corner[0] - x0, corner[1] - y0) if corner else ())
EOF
}
# The text style bar and the colour bar of the painter context "$1" brought into states as a user brings them, each
# state's bars held against the program's in the same state: census_status_pictures gives the same steps in-process
# first, on a screen of the desktop's size, where its sheet and what the clicks place on it lie as they do here (the
# context may name another object of the sample, as "gridform@d_customers"), then each is given here. A step is a key as
# xdotool names it, or "click:X,Y", "ctrl+click:X,Y" or "right:X,Y" at the point counted from the active sheet's
# caption's corner, or "button:LABEL" a click on the bar button so labelled as the last take drew it, "hold:LABEL" a
# press on it let go 200 pixels below it, "wait:SECONDS" for what the step before opened, or "take:NAME", at which
# desktop_walk.py finds every button and box of the painter bar, the text style bar and the colour bar drawn as the
# program held it. $held_first has the steps that bring the program in-process to where the test brought the desktop
# before, given there alone first. $bars_held is the folder of the takes.
bars_held=$statuses_folder/held
held_states() {
    local context=$1 step kind given corner_x corner_y x y last="" started=$SECONDS
    shift
    rm -rf "$bars_held"
    mkdir -p "$bars_held"
    # shellcheck disable=SC2086
    "$(dirname "$korvane")/census_status_pictures" --screen "$screen_size" "$context" "$bars_held" ${held_first:-} "$@" \
        >>"$log" 2>&1 ||
        fail "census_status_pictures $context $*"
    for step in "$@"; do
        kind=${step%%:*}
        given=${step#*:}
        case $kind in
        click | ctrl+click | right)
            look
            read -r corner_x corner_y <<<"$(caption_at)"
            point "$((corner_x + ${given%,*}))" "$((corner_y + ${given#*,}))"
            case $kind in
            click) xdotool click 1 ;;
            ctrl+click) xdotool keydown ctrl click 1 keyup ctrl ;;
            right) xdotool click 3 ;;
            esac
            sleep 0.3
            ;;
        button | hold)
            x=$(python3 "$here/desktop_walk.py" "${context%@*}" "$frame_x" "$frame_y" "$frame_width" \
                "$frame_height" --held "$bars_held/$last" --held-at "$given") || fail "no bar button $given drawn"
            read -r x y <<<"$x"
            point "$x" "$y"
            if [[ $kind == button ]]; then
                xdotool click 1
            else
                xdotool mousedown 1
                point "$x" "$((y + 200))"
                sleep 0.05
                xdotool mouseup 1
            fi
            sleep 0.3
            ;;
        wait) sleep "$given" ;;
        take)
            check "${context%@*}: the painter, text style and colour bars drawn as held $given" python3 \
                "$here/desktop_walk.py" "${context%@*}" "$frame_x" "$frame_y" "$frame_width" "$frame_height" \
                --held "$bars_held/$given"
            last=$given
            ;;
        *)
            xdotool key "$step"
            sleep 0.3
            ;;
        esac
    done
    echo "${context%@*}: the bars' states taken and held in $((SECONDS - started)) seconds"
}
# The state that the program held in the take "$1" for the bar's item "$2", as "enabled up" or the words of a box.
held_as() { awk -F'\t' -v name="$2" '$1 == name { print $3 }' "$bars_held/$1/held.txt"; }
# Whether a pop-up opens in $popup_area (x y width height, from the frame) when the command is given; it is
# closed by Esc after.
popup_area=(0 160 300 300)
popup_by() {
    settled
    crop "${popup_area[@]}" "$folder/before.png"
    "$@"
    settled
    crop "${popup_area[@]}" "$folder/after.png"
    xdotool key Escape
    sleep 0.3
    changed "$folder/before.png" "$folder/after.png" 2000
}
# Whether the key "$3" (as xdotool names it) opens, over what the frame shows now, the pop-up that commands.txt names
# "$2" in the painter context "$1", known by its items as the table lists their letters (desktop_walk.py); one Esc
# closes it after.
popup_is() {
    python3 "$here/desktop_walk.py" "$1" "$frame_x" "$frame_y" "$frame_width" "$frame_height" --opens-popup "$2" \
        --by "$3"
}
# The dialog of the item "$2" of a pop-up (commands.txt's path of it in the painter context "$1") that the keys "$3"
# (the pop-up's and the item's, as xdotool names them) open over what the frame shows now: its Tab round and Esc,
# then Enter, which presses the button that commands.txt lists for the dialog (desktop_walk.py); the files are as they
# were after each, unless the table, or "$4" as "commits", says that it stores. "$4" as "may-stay-open" lets Enter leave
# the dialog open, with what it needs not filled in, or ask over it.
popup_item_dialog() {
    python3 "$here/desktop_walk.py" "$1" "$frame_x" "$frame_y" "$frame_width" "$frame_height" --files "$folder" \
        --popup-item "$2" --by "$3" ${4:+--$4}
}
# The dialogs of the menu items "$2"... (commands.txt's paths of them in the painter context "$1"), each opened by Alt
# and its letters over what the frame shows now: its Tab round, held against the table's count, Shift+Tab back round
# it, Esc, and Enter where its OK keeps, the files as they were after each. The sheet shows the object that the
# in-process census opens for the context, so that each round is counted, as the table's reasons for leaving some
# uncounted on the desktop name other objects. With $enter_commits set, those whose OK commits are given Enter too,
# last, and may store.
menu_item_dialogs() {
    local context=$1 given=() path what
    shift
    for path in "$@"; do
        given+=(--menu-item "$path")
    done
    what=$(printf '%s; ' "$@")
    check "$context: ${what%; } by their letters: Tab, Shift+Tab, Esc and Enter" python3 "$here/desktop_walk.py" \
        "$context" "$frame_x" "$frame_y" "$frame_width" "$frame_height" --files "$folder" --as-in-process \
        ${enter_commits:+--enter-commits} "${given[@]}"
}
# Whether the bars and menus of the painter context "$1" draw the states given further (desktop_walk.py's --drawn):
# down:X,Y or up:X,Y for the bar button whose face holds the point (from the frame), checked:PATH or unchecked:PATH
# for the menu item of commands.txt's path, highlighted by F10 and the arrows.
drawn_as() {
    local context=$1 given=() state
    shift
    for state in "$@"; do
        given+=(--drawn "$state")
    done
    python3 "$here/desktop_walk.py" "$context" "$frame_x" "$frame_y" "$frame_width" "$frame_height" "${given[@]}"
}
# The text-style bar's buttons as the frame shows it, each "name x y" from the frame.
style_buttons=("Bold 371 63" "Italic 394 63" "Underline 417 63" "Left 440 63" "Center 463 63" "Right 486 63")
# Whether the style bar draws the buttons named "$2"... down and the others up, in the painter context "$1".
style_drawn() {
    local context=$1 down=" ${*:2} " given=() name x y button
    for button in "${style_buttons[@]}"; do
        read -r name x y <<<"$button"
        if [[ $down == *" $name "* ]]; then
            given+=("down:$x,$y")
        else
            given+=("up:$x,$y")
        fi
    done
    drawn_as "$context" "${given[@]}"
}
# The painters sign on to the sample's database with the profile's section Database, as a user's profile has it.
sign_on_by_profile() {
    cat >>"$XDG_CONFIG_HOME/korvane/korvane.ini" <<EOF
[Database]
DBMS=ODBC
DbParm=ConnectString='Driver=SQLite3;Database=$folder/orders.db'
Vendors=ODBC
EOF
}
# Ends the test: passes only when every check held.
census_done() {
    ((${#failures[@]} == 0)) || fail "${#failures[@]} of the desktop census's checks"
    echo "PASSED"
}
