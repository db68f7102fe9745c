#!/usr/bin/env bash
# The window painter worked from outside, on a real X server with a window manager (the argument is the
# environment), on the order-entry sample's w_about with its controls chosen: desktop_walk.py walks every menu
# and bar as commands.txt lists them, gives every accelerator that the menus show, and opens by their letters
# the dialogs of every item that asks, and of the items that ask in the window's pop-up and in cb_ok's, with Tab, Esc
# and Enter, and checks that the status line says each item's text, the picture items' of Edit's Align, Space and
# Size Controls under the pointer too. The controls' pop-up opens by Shift+F10 and by the menu key, each kind of
# control's by them and by the right button, and Ctrl+T duplicates the chosen controls on the sheet, which closed
# without saving leaves w_about in the library as it was.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

echo "The window painter on w_about, by Enter on its entry in the library painter"
xdotool key alt+f
sleep 0.2
xdotool key l
eventually shows_at "$frame" 200 90 "$active_title"
settled
# The painter opens on the library, which is chosen; w_about is thirteen entries below it.
xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down Return
sleep 1.5
settled
crop 0 150 900 500 "$folder/before.png"
xdotool key ctrl+a
settled
crop 0 150 900 500 "$folder/after.png"
check "window painter: Ctrl+A chooses every control, which show their handles" changed "$folder/before.png" \
    "$folder/after.png" 20
entry_of() {
    sqlite3 "$folder/orders.kvl" \
        "select key, stamp, checksum, hex(contents) from entries where name like 'w_about.%' order by key"
}
stored=$(entry_of)
# The window's pop-up, on its face beside the controls, whose items that ask the table lists in their order; cb_ok's,
# a CommandButton's, has Duplicate, Bring to Front and Send to Back among them, which the table leaves to the Edit
# menu's lines: its items are given by the letters it draws for those that the table lists.
# The bars are drawn as the painter holds them on w_about with every control chosen: its style bar shows the face and
# size of the control whose style it reflects, and that control's style buttons down.
bars_as="window_about ctrl+a" walk window 2 all "" --popup "Script...@$(at 64 363 | tr ' ' ,)" \
    --popup "Script... (3)@$(at 200 337 | tr ' ' ,)@sdcevrplm"

echo "The chosen controls' pop-up by Shift+F10 as one stroke and by the menu key, every control chosen again after the"
echo "pop-ups' clicks"
xdotool key ctrl+a
popup_area=(0 150 900 500)
check "window painter: Shift+F10 together opens the controls' pop-up" popup_by xdotool key shift+F10
check "window painter: the menu key opens the controls' pop-up" popup_by xdotool key Menu
xdotool key Escape Escape

echo "Each kind of control's pop-up, the control chosen by a click: by Shift+F10, by the menu key and by the right button"
for control in "StaticText 200 246" "CommandButton 200 337"; do
    read -r kind x y <<<"$control"
    for way in "key shift+F10" "key Menu" "click 3"; do
        point "$x" "$y"
        xdotool click 1
        check "window painter: ${way#* } on a $kind opens its pop-up" popup_by xdotool $way
    done
done
xdotool key Escape Escape

echo "The style bar as the chosen control's style holds it, and as its Italic button sets it and sets it back"
# st_name is bold and centred, st_what plain and centred; a CommandButton leaves the alignment as it was. Each is
# chosen alone, by a click on the window's face beside the controls first, as a click on a control already chosen
# keeps the others chosen with it.
for line in "200,246 Bold Center" "200,283 Center"; do
    read -r control down <<<"$line"
    point 64 363
    xdotool click 1
    point "${control%,*}" "${control#*,}"
    xdotool click 1
    # shellcheck disable=SC2086
    check "window painter: the style bar draws ${down// /, } down and the rest up with the control at $control chosen" \
        style_drawn window $down
done
point 394 63
xdotool click 1
check "window painter: Italic drawn down once it makes st_what italic" style_drawn window Italic Center
xdotool click 1
check "window painter: Italic drawn up once it makes st_what upright again" style_drawn window Center
echo "The tool chosen drawn down, by the bars and by the Controls menu, and no other; Design > Default to 3D checked"
echo "as it is on"
# How the tool is chosen (a click at the point, from the frame, or the Controls menu's letter), and the buttons of
# the CommandButton, the Line and the pointer drawn down (1) or up (0) then: one tool at most shows chosen, of
# either bar, and Select Control is the absence of a tool.
tools=("click 41,150 010" "click 18,121 100" "menu s 000" "menu b 100" "click 375,121 000" "menu n 010"
    "click 375,121 000")
for line in "${tools[@]}"; do
    read -r way what drawn <<<"$line"
    if [[ $way == click ]]; then
        point "${what%,*}" "${what#*,}"
        xdotool click 1
    else
        xdotool key alt+c
        sleep 0.2
        xdotool key "$what"
    fi
    states=()
    for button in 18,121 41,150 375,121; do
        states+=("$( ((${drawn:0:1})) && echo down || echo up):$button")
        drawn=${drawn:1}
    done
    check "window painter: by $way $what, the CommandButton, the Line and the pointer drawn ${states[*]%%:*}" \
        drawn_as window "${states[@]}"
done
for state in checked unchecked; do
    xdotool key alt+d
    sleep 0.2
    xdotool key Down Down Down Down Down Down Down Return
    check "window painter: Design > Default to 3D drawn $state once given" drawn_as window \
        "$state:Design > Default to 3D"
done

echo "Ctrl+T on w_about opened afresh; closed without saving, the library keeps w_about as it was"
# The walk's Enter on Inherit's OK leaves the sheet on a new window inherited from w_about: the sheet is closed,
# throwing away what the walk did, once the library painter's sheet is active again, and w_about opened anew.
close_sheet() {
    xdotool key ctrl+F4
    sleep 1
    has_focus "Korvane - orders" || xdotool key n
    eventually has_focus "Korvane - orders"
    eventually shows_at "$frame" 200 90 "$active_title"
}
# The active sheet's caption, as the left and top of its highlight on the screen, below the window painter's bars,
# as desktop_walk.py finds it. The sheets cascade, each opening a step further down and to the right than the one
# before, and the first again once they reach the client's foot.
caption_of() {
    python3 - "$here" "$screen" "$((frame_y + 160))" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import desktop_walk
screen = desktop_walk.Screen(sys.argv[2])
corner = desktop_walk.active_caption(screen, 0, int(sys.argv[3]), screen.width, screen.height)
print(*corner if corner else ())
EOF
}
# What the sheet shows of w_about, counted from its caption.
sheet_crop() {
    local x y
    read -r x y <<<"$(caption_of)"
    convert "$screen" -crop "400x170+$x+$((y + 16))" +repage "$1"
}
sheet_shown() {
    look
    [[ -n $(caption_of) ]]
}
opened_anew() {
    xdotool key Return
    eventually sheet_shown
    sleep 0.5
    xdotool key ctrl+a
    settled
}
close_sheet
# The library painter has w_about chosen still.
opened_anew
sheet_crop "$folder/before.png"
xdotool key ctrl+t
settled
sheet_crop "$folder/after.png"
check "window painter: Ctrl+T shows the duplicated controls" changed "$folder/before.png" "$folder/after.png" 200
xdotool key ctrl+F4
eventually has_focus "Window"
xdotool key n
eventually has_focus "Korvane - orders"
eventually shows_at "$frame" 200 90 "$active_title"
check "the walk, Ctrl+T, and Ctrl+F4 answered No leave w_about in the library as it was" test "$(entry_of)" == "$stored"
opened_anew
sheet_crop "$folder/after.png"
check "w_about opened again shows its controls as before Ctrl+T" unchanged "$folder/before.png" "$folder/after.png"
close_sheet

echo "w_orders, the window that the in-process census walks, four entries below w_about in the library painter: the"
echo "dialogs whose controls follow the window, which w_about's type and its lack of window functions change"
xdotool key Down Down Down Down Return
eventually sheet_shown
sleep 1.5
menu_item_dialogs window "Design > Window Style..." "Declare > Window Functions..."
# Enter on the dialogs whose OK stores, which the walk leaves out, last: what they store is thrown away with the sheet
# or lies outside the library's windows.
enter_commits=1 menu_item_dialogs window "File > Printer Setup..." "Design > Grid..." "Declare > Global Variables..." \
    "Declare > Global External Functions..."
close_sheet

census_done
