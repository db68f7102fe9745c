#!/usr/bin/env bash
# The Gridform painter on d_customers, on a real X server with a window manager (the argument is the environment), on
# the order-entry sample: desktop_walk.py walks every menu and bar as commands.txt lists them and gives every
# accelerator that the menus show, and opens by their letters every dialog that the items ask, with Tab, Shift+Tab,
# Esc and Enter (those whose OK stores are given Enter on d_order by desktop_gridform_order_test.sh). The column's
# and the heading's pop-ups open by Shift+F10, the menu key and the right button, and the column's by Edit > Object
# Style... too. The Gridform's keys that the walk leaves out are given here: the Select keys, each adding to the
# chosen object those beside it on that side, as their handles show; Del, deleting the column, which a close without
# saving keeps out of the library; and Ctrl+W, the preview, which retrieves the sample's rows through the connection
# that the profile names. The greyed items that the walk gives are a sample drawn with $KORVANE_CENSUS_SEED, or a
# seed of the run's own, printed. The menu painter is walked so by desktop_menu_test.sh.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

# The painters sign on to the sample's database as a user's profile has it.
sign_on_by_profile

# Closes the active sheet by Ctrl+F4, throwing away what the walk's dialogs changed in it, once the library
# painter's sheet is active again.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually shows_at "$frame" 200 90 "$active_title"
}
# The handles drawn on the Gridform's surface, as "x,y" of each (from the frame), in the screen's last take: a
# handle is a square of four black pixels a side. The bands' bars, at the surface's left, show none.
handles() {
    python3 - "$screen" "$((frame_x + 40))" "$((frame_y + 178))" "$((frame_x + 790))" "$((frame_y + 570))" \
        "$frame_x" "$frame_y" <<'EOF'
import subprocess
import sys

data = subprocess.run(["convert", sys.argv[1], "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
_, size, _, pixels = data.split(b"\n", 3)
width = int(size.split()[0])
left, top, right, bottom, x0, y0 = map(int, sys.argv[2:])
black = lambda x, y: pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\0\0\0"
for y in range(top, bottom):
    for x in range(left, right):
        if not black(x - 1, y) and not black(x, y - 1) and all(black(x + i, y + j) for i in range(4) for j in range(4)):
            print(f"{x - x0},{y - y0}")
EOF
}
# Whether two lists of handles are drawn at the same places: the handles of objects side by side meet, and the
# squares that meet are found as one, a few pixels from either.
same_handles() {
    python3 - "$1" "$2" <<'EOF'
import sys

one, other = ({tuple(map(int, line.split(","))) for line in text.split()} for text in sys.argv[1:])
near = lambda points, to: all(any(abs(x - u) <= 5 and abs(y - v) <= 1 for u, v in to) for x, y in points)
sys.exit(0 if one and near(one, other) and near(other, one) else 1)
EOF
}
# Chooses the object at the point (from the frame) alone: a click on the surface's empty part first, as a click on
# an object already chosen keeps the others chosen with it.
choose() {
    point 364 403
    xdotool click 1
    sleep 0.2
    point "$1" "$2"
    xdotool click 1
    settled
}

echo "The Gridform painter on d_customers, by Alt and the letters and Enter on its entry"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
# The painter opens on the library, which is chosen; below it come the application, d_crosstab and d_customers.
xdotool key Down Down Down Return
sleep 2
# The city column, which the Select keys and Del are given on, and its heading.
column=(314 226)
heading=(314 189)

# The preview is the first to sign on to the database, which makes the catalog's tables there once: the walk's
# dialogs find the files as they leave them.
echo "Ctrl+W: the preview retrieves the sample's rows, and Ctrl+F4 closes it to the design as it was"
choose "${column[@]}"
crop 0 120 900 500 "$folder/design.png"
xdotool key ctrl+w
sleep 2
settled
# Each row retrieved is a line of black words in the preview's place: the sample has thirty customers, of which the
# sheet shows more than ten.
drawn_rows() {
    convert "$screen" -crop "700x300+$((frame_x + 30))+$((frame_y + 150))" +repage -threshold 25% -negate \
        -scale '1x300!' -depth 8 txt:- | awk -F'[(),]' 'NR > 1 { dark = $3 + 0 > 0; if (dark && !was) n++; was = dark }
        END { print n + 0 }'
}
rows=$(drawn_rows)
echo "The preview draws $rows lines of words"
check "Gridform painter: Ctrl+W previews the Gridform with its rows drawn" test "$rows" -ge 12
xdotool key ctrl+F4
sleep 1
settled
crop 0 120 900 500 "$folder/back.png"
check "Gridform painter: Ctrl+F4 closes the preview to the design as it was, the column chosen" \
    unchanged "$folder/design.png" "$folder/back.png"

echo "The Select keys: each adds to the chosen object those beside it on that side, as their handles show"
# key, the object chosen first, and what the key adds: every object that lies wholly on that side and overlaps it
# the other way (none where nothing does).
select_keys=("ctrl+Up column heading" "ctrl+Left column 45,226 164,226"
    "ctrl+Right column 424,226 519,226 624,226 699,226" "ctrl+Down heading column" "ctrl+Down column none")
at_of() { case $1 in column) echo "${column[@]}" ;; heading) echo "${heading[@]}" ;; *) echo "${1/,/ }" ;; esac; }
for line in "${select_keys[@]}"; do
    read -r key chosen added <<<"$line"
    expected=""
    for neighbour in $added; do
        [[ $neighbour == none ]] && continue
        # shellcheck disable=SC2046
        choose $(at_of "$neighbour")
        expected+=$(handles)$'\n'
    done
    # shellcheck disable=SC2046
    choose $(at_of "$chosen")
    alone=$(handles)
    xdotool key "$key"
    settled
    shown=$(handles)
    check "Gridform painter: $key with the $chosen chosen draws the handles of it and of ${added/none/nothing else}" \
        same_handles "$alone"$'\n'"$expected" "$shown"
done

echo "The chosen column's pop-up by Shift+F10 as one stroke, by the menu key, by the right button and by"
echo "Edit > Object Style..., and the heading's by the keys and the right button"
choose "${column[@]}"
popup_area=(0 150 900 500)
check "Gridform painter: Shift+F10 together opens the column's pop-up" popup_by xdotool key shift+F10
check "Gridform painter: the menu key opens the column's pop-up" popup_by xdotool key Menu
choose "${column[@]}"
check "Gridform painter: the right button opens the column's pop-up" popup_by xdotool click 3
for way in "key shift+F10" "key Menu" "click 3"; do
    choose "${heading[@]}"
    # shellcheck disable=SC2086
    check "Gridform painter: ${way#key } on the heading, a text, opens its pop-up" popup_by xdotool $way
done
# Edit > Object Style... opens the chosen object's pop-up; its letter is Select All's too, and the arrows reach it.
choose "${column[@]}"
# shellcheck disable=SC2046
check "Gridform painter: Edit > Object Style... opens the column's pop-up" popup_by xdotool key alt+e \
    $(printf 'Down %.0s' {1..16}) Return
xdotool key Escape Escape

echo "The style bar as the chosen object's style holds it, and a tool of the painter toolbar down while it is chosen"
# The object, and the buttons that its font and alignment draw down: the city heading, bold on the left; the city
# column, plain on the left; the id column, plain on the right.
for line in "heading Bold Left" "column Left" "45,226 Right"; do
    read -r object down <<<"$line"
    # shellcheck disable=SC2046
    choose $(at_of "$object")
    # shellcheck disable=SC2086
    check "Gridform painter: the style bar draws ${down// /, } down and the rest up with the $object chosen" \
        style_drawn gridform $down
done
# How the tool is chosen (a click at the point, from the frame, or the Objects menu's letter), and the Text tool's
# button and the pointer's drawn down (1) or up (0) then: the Text tool stays down once chosen, and comes up as the
# pointer, which is the absence of a tool, is chosen in its place.
for line in "click 87,121 10" "menu s 00" "menu t 10" "click 64,121 00"; do
    read -r way what drawn <<<"$line"
    if [[ $way == click ]]; then
        point "${what%,*}" "${what#*,}"
        xdotool click 1
    else
        xdotool key alt+o
        sleep 0.2
        xdotool key "$what"
    fi
    text=$( ((${drawn:0:1})) && echo down || echo up)
    check "Gridform painter: by $way $what, the Text tool drawn $text and the pointer up" \
        drawn_as gridform "$text:87,121" up:64,121
done

echo "Del: the chosen column is deleted; closed without saving, the library keeps the Gridform as it was"
entry() {
    sqlite3 "$folder/orders.kvl" "select key, stamp, hex(contents) from entries where name like 'd_customers.%'"
}
stored=$(entry)
choose "${column[@]}"
read -r sheet_x sheet_y <<<"$(caption_at)"
crop "$sheet_x" "$sheet_y" 700 300 "$folder/before.png"
xdotool key Delete
settled
crop "$sheet_x" "$sheet_y" 700 300 "$folder/after.png"
check "Gridform painter: Del deletes the chosen column, whose handles and words are gone" \
    eval '[[ -z $(handles) ]] && changed "$folder/before.png" "$folder/after.png" 100'
xdotool key ctrl+F4
sleep 1
check "Gridform painter: Ctrl+F4 after Del asks whether to save the changes" eval '! has_focus "Korvane - orders"'
xdotool key n
eventually shows_at "$frame" 200 90 "$active_title"
check "Gridform painter: No keeps the library's d_customers as it was" test "$(entry)" == "$stored"
xdotool key Return
sleep 2
# A sheet opened again may cascade from the last: the column is chosen where the caption is now.
settled
read -r again_x again_y <<<"$(caption_at)"
choose "$((column[0] + again_x - sheet_x))" "$((column[1] + again_y - sheet_y))"
crop "$again_x" "$again_y" 700 300 "$folder/again.png"
check "Gridform painter: d_customers opened again shows the column chosen as before Del" \
    unchanged "$folder/before.png" "$folder/again.png"
echo "The painter, text style and colour bars in each state, drawn as the painter holds them: nothing chosen after the"
echo "city column, the City"
echo "heading (a bold text), its column, the heading and the No. column (plain, aligned right) together, then Bold by the"
echo "bar, a text colour by the column's pop-up, another sheet made active by Ctrl+F6 and this one again, and the"
echo "Credit Limit heading (aligned right), whose Right button pressed and let go off it stays down"
held_states gridform@d_customers click:270,64 click:320,240 take:none click:270,27 take:text click:270,64 take:column \
    click:270,27 ctrl+click:5,64 take:two button:Bold take:bar right:270,64 c t Down Down Return take:menu \
    ctrl+F6 ctrl+F6 take:back click:590,26 take:right hold:Right take:kept
# What the painter holds in each, as it follows the selection: the text box shows a text's words alone, the boxes and
# buttons the font and alignment of the first chosen (kept while none is), the colour bar its colours; Bold turns the first's weight over
# for all, and the pop-up's third text colour is red.
for expected in "none|Text Style Bar > 600|" "none|Text Style Bar > 602|\"9\"" "text|Text Style Bar > 600|\"City\"" \
    "text|Text Style Bar > 602|\"9\"" "text|Text Style Bar > Bold|enabled down" "column|Text Style Bar > 600|" \
    "column|Text Style Bar > Bold|enabled up" "two|Text Style Bar > Bold|enabled down" \
    "two|Text Style Bar > Left|enabled down" "bar|Text Style Bar > Bold|enabled up" \
    "menu|Color Bar > 650|text 255 background 536870912" "back|Color Bar > 650|text 255 background 536870912" \
    "right|Text Style Bar > Right|enabled down" "kept|Text Style Bar > Right|enabled down" \
    "kept|Text Style Bar > Left|enabled up"; do
    IFS='|' read -r state item value <<<"$expected"
    check "Gridform painter: $item held ${value:-hidden} in the state $state" test "$(held_as "$state" "$item")" \
        == "${value:-hidden}"
done
close_sheet
xdotool key Return
sleep 2

# The walk presses every bar button and lets it go off the button, which draws a button that was down released,
# and its group's other buttons too: the alignment of a chosen column would be drawn otherwise than the painter
# holds it, until the bars are shown again. Nothing is chosen for it.
echo "The walk of the Gridform painter on the sheet opened again, nothing chosen"
point 364 403
xdotool click 1
walk gridform 2 all

census_done
