#!/usr/bin/env bash
# The census of the application painter and the user object painter on a real X server with a window manager (the
# argument is the environment), on the order-entry sample: each painter opened by the frame's File menu as a user
# opens it, by keys, with its dialogs answered by keys; desktop_walk.py walks every menu and bar of each, and opens by
# its letters the dialog of every item that asks (but those that commands.txt leaves out on the desktop), giving each
# the Tab round, Esc, and Enter where OK keeps; the accelerators are given here by hand. Each kind of object that has
# a pop-up gets Shift+F10 as one stroke and the menu key, and each control kind and the user object the right button
# too, and the pop-up must show and go with Esc; the user object's own pop-up's items that ask are given by their
# letters, with the Tab round and Esc.
# The user object painter's picture items (Edit > Align Controls, Space Controls, Size Controls) must each say their
# own words on the painted status line while highlighted, by keys and by the pointer.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_census.sh"

# The pop-up area taken again until the test holds on it, for up to about two seconds: a pop-up that a busy machine
# shows late is waited for, and one that shows at once costs no more.
taken_until() {
    for _ in {1..20}; do
        sleep 0.1
        import -window root -crop "${popup_area[2]}x${popup_area[3]}+$((frame_x + popup_area[0]))+$((frame_y + \
            popup_area[1]))" "$folder/now.png"
        "$@" && return
    done
    return 1
}
# Another sheet shows over the tree, which a busy machine may take a few seconds to open: the tree's area is no
# longer as it was in the take given.
taken_until_over() {
    for _ in {1..30}; do
        sleep 0.2
        look
        crop "${tree_area[@]}" "$folder/over.png"
        changed "$1" "$folder/over.png" 2000 && return
    done
    return 1
}
# Shift+F10 as one stroke, then the menu key, and the right button where "$2" is "click" (the pointer on the object):
# each opens a pop-up in $popup_area, and Esc takes it away again, so that the area is as it was before.
popup_keys() {
    local way said ways=("key shift+F10" "key Menu")
    [[ ${2:-} != click ]] || ways+=("click 3")
    settled
    crop "${popup_area[@]}" "$folder/before.png"
    for way in "${ways[@]}"; do
        # shellcheck disable=SC2086
        xdotool $way
        said=${way#key }
        said=${said/click 3/the right button}
        check "$1: $said opens the pop-up" \
            taken_until changed "$folder/before.png" "$folder/now.png" 2000
        xdotool key Escape
        check "$1: Esc after $said closes the pop-up" \
            taken_until unchanged "$folder/before.png" "$folder/now.png"
    done
}
status_now() {
    settled
    crop 4 "$((frame_height - 19))" 396 13 "$folder/status-$1.png"
}
# Tab moves the focus in the dialog: it is drawn elsewhere. Shift+Tab takes it back.
tab_moves() {
    local dialog
    dialog=$(window_of "$2")
    import -window "$dialog" "$folder/dialog.png"
    xdotool key Tab
    sleep 0.3
    import -window "$dialog" "$folder/tabbed.png"
    check "$1" differs_from "$folder/dialog.png" "$folder/tabbed.png"
    xdotool key shift+Tab
}
not() { ! "$@"; }
# Whether the command succeeds within ten seconds.
soon() {
    local deadline=$((SECONDS + 10))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
# Whether an area shows what it showed in an earlier take, as a file.
same_as() { unchanged "$1" "$2"; }
differs_from() { changed "$1" "$2" "${3:-20}"; }

echo "The application painter by File > Application..."
xdotool key alt+f
sleep 0.2
xdotool key a
eventually shows_at "$frame" 200 90 "$active_title"
status_now ready
# The tree's rows, counted from the frame: the application first, then what + shows below the chosen row.
row() { echo $((109 + 19 * $1)); }
tree_area=(4 100 730 240)
settled
crop "${tree_area[@]}" "$folder/tree.png"
xdotool key plus
settled
crop "${tree_area[@]}" "$folder/expanded.png"
check "application painter: + expands the application's branch" differs_from "$folder/tree.png" \
    "$folder/expanded.png" 200
xdotool key minus
settled
crop "${tree_area[@]}" "$folder/collapsed.png"
check "application painter: - collapses it again" same_as "$folder/tree.png" "$folder/collapsed.png"
# The walk's dialogs are answered as the tree shows on opening: OK in File > Open... opens the application again so.
accelerators="by hand" walk application "" all
# orders, w_frame, m_main below it, w_orders (inherited), and its Gridforms, d_order_list first.
xdotool key Home plus Down plus End plus

echo "The tree's pop-up on each kind of entry, by Shift+F10 and by the menu key"
popup_area=(4 100 730 340)
for entry in "application 0" "window 1" "menu 2" "inherited window 3" "Gridform 4"; do
    read -r -a words <<<"$entry"
    line=${words[-1]}
    kind=${entry% *}
    xdotool key Home
    for ((down = 0; down < line; down++)); do xdotool key Down; done
    popup_keys "application painter on the $kind entry"
done

echo "The inherited window's Object Hierarchy by Tree > Object Hierarchy..., closed by Esc and by Enter"
xdotool key Home Down Down Down
for answer in Escape Return; do
    xdotool key alt+t
    sleep 0.2
    xdotool key h
    check "application painter: Tree > Object Hierarchy... on w_orders opens its dialog" \
        soon has_focus "Object Hierarchy for w_orders"
    if [[ $answer == Escape ]]; then
        tab_moves "application painter: Tab moves the focus in Object Hierarchy" "Object Hierarchy for w_orders"
    fi
    xdotool key "$answer"
    check "application painter: $answer closes the Object Hierarchy dialog" \
        soon has_focus "Korvane - orders"
done

echo "The accelerators that open another painter: Enter on m_main the menu painter, Ctrl+S the scripts; Ctrl+F4 closes each"
xdotool key Home Down Down
settled
crop "${tree_area[@]}" "$folder/tree.png"
xdotool key Return
check "application painter: Enter on m_main opens the menu painter over the tree" taken_until_over "$folder/tree.png"
xdotool key ctrl+F4
check "application painter: Ctrl+F4 closes the menu painter" \
    soon shows_at "$frame" 200 90 "$active_title"
settled
crop "${tree_area[@]}" "$folder/back.png"
check "application painter: the tree is as it was once the menu painter is closed" same_as "$folder/tree.png" \
    "$folder/back.png"
xdotool key ctrl+s
check "application painter: Ctrl+S opens the scripts over the tree" taken_until_over "$folder/tree.png"
xdotool key ctrl+F4
check "application painter: Ctrl+F4 closes the scripts" \
    soon shows_at "$frame" 200 90 "$active_title"

echo "The user object painter by File > User Object..., once Ctrl+T has closed the application painter"
xdotool key ctrl+t
eventually not shows_at "$frame" 200 90 "$active_title"
xdotool key alt+f
sleep 0.2
xdotool key u
eventually has_focus "Select User Object"
# Esc in the first Select dialog leaves no sheet behind; New in it asks for the kind, and Esc there asks again.
xdotool key Escape
check "user object painter: Esc in the first Select User Object closes the sheet" \
    soon has_focus "Korvane - orders"
settled
check "user object painter: no sheet is left after Esc" not shows_at "$frame" 200 177 "$active_title"
xdotool key alt+f
sleep 0.2
xdotool key u
eventually has_focus "Select User Object"
tab_moves "user object painter: Tab moves the focus in Select User Object" "Select User Object"
xdotool key alt+n
eventually has_focus "New User Object"
xdotool key Escape
check "user object painter: Esc in New User Object asks for one to open again" \
    soon has_focus "Select User Object"
xdotool key alt+n
eventually has_focus "New User Object"
# Tab takes the focus from the kinds to OK; Custom, the kind chosen at first, makes a custom visual user object.
tab_moves "user object painter: Tab moves the focus in New User Object" "New User Object"
xdotool key Return
eventually shows_at "$frame" 200 177 "$active_title"
# Saved as it is, empty, it is a kind of control for the next one, which File > New... makes.
xdotool key alt+f
sleep 0.2
xdotool key s
check "user object painter: File > Save asks for a name" soon has_focus "Save User Object"
xdotool type u_census
xdotool key Return
check "user object painter: Enter in Save User Object saves it" soon has_focus "Korvane - orders"
xdotool key alt+f
sleep 0.2
xdotool key n
check "user object painter: File > New... asks for the kind" soon has_focus "New User Object"
xdotool key Return
eventually has_focus "Korvane - orders"

echo "The painter, text style and colour bars in each state, drawn as the painter holds them, on a CommandButton and a"
echo "StaticText placed: nothing chosen, the StaticText, Bold by the bar, the CommandButton chosen with it, the text"
echo "aligned right by its pop-up, Right pressed and let go off it, Bold and Center by the bar with nothing chosen, as"
echo "new controls take them, and the library painter opened by the painter bar and Ctrl+F6 back; the library painter"
echo "is closed after, and the user object thrown away for a new one"
# In-process, the application painter is opened and closed first, as here: its application's default colours, which a
# new user object's bars take, are those that the painter reads.
held_first="button:Appl ctrl+F4 alt+f n Return" held_states userobject alt+c b click:0,37 alt+c t click:219,37 click:519,32 take:none click:241,43 take:text \
    button:Bold take:bar ctrl+click:20,40 take:two right:241,43 a r take:menu hold:Right take:kept click:519,32 \
    button:Bold button:Center take:reset button:Library wait:2 take:library ctrl+F6 take:back
# What the painter holds in each: the text box shows the one chosen control's text, and hides with two chosen, which
# leave the rest as it was; Bold and the pop-up's alignment go to the chosen, and show; with none chosen the buttons
# still turn, for the controls placed next; the library painter shows no text style bar.
for expected in "none|Text Style Bar > 600|" "text|Text Style Bar > 600|\"none\"" "text|Text Style Bar > 602|\"10\"" \
    "text|Text Style Bar > Bold|enabled up" "bar|Text Style Bar > Bold|enabled down" "two|Text Style Bar > 600|" \
    "two|Text Style Bar > Bold|enabled down" "menu|Text Style Bar > Right|enabled down" \
    "menu|Text Style Bar > Center|enabled up" "kept|Text Style Bar > Right|enabled down" \
    "reset|Text Style Bar > Bold|enabled up" "reset|Text Style Bar > Center|enabled down" \
    "reset|Text Style Bar > Right|enabled up" "library|Text Style Bar|hidden" "back|Text Style Bar > Bold|enabled up" \
    "back|Text Style Bar > Center|enabled down" "back|Color Bar > 650|text 0 background 1073741824"; do
    IFS='|' read -r state item value <<<"$expected"
    check "user object painter: $item held ${value:-hidden} in the state $state" test "$(held_as "$state" "$item")" \
        == "${value:-hidden}"
done
# The library painter closed, the user object is thrown away for a new one, whose bars start afresh.
xdotool key ctrl+F6 ctrl+F4
eventually shows_at "$frame" 200 177 "$active_title"
xdotool key alt+f
sleep 0.2
xdotool key n
eventually not has_focus "Korvane - orders"
xdotool key n
eventually has_focus "New User Object"
xdotool key Return
eventually has_focus "Korvane - orders"

echo "Each kind of control placed by the Controls menu's letter and a click, and its pop-up by the keys"
popup_area=(12 100 900 540)
# The kind's letter in the Controls menu, and where it is placed. The tall ones come last, right to left, so that
# no click lands on a control placed before; the user object, as large as u_census, beside them all last.
controls=("CommandButton b 20 205" "PictureButton i 130 205" "StaticText t 240 205" "SingleLineEdit e 350 205"
    "EditMask k 460 205" "CheckBox x 20 280" "RadioButton d 130 280" "DropDownListBox w 240 280" "Picture p 350 280"
    "Rectangle c 460 280" "Line n 20 355" "Oval a 130 355" "RoundRectangle u 240 355" "HScrollBar h 350 355"
    "VScrollBar v 460 355" "Graph r 460 430" "GroupBox g 350 430" "MultiLineEdit m 240 430" "ListBox l 130 430"
    "Gridform f 20 430" "UserObject o 540 260")
for control in "${controls[@]}"; do
    read -r kind letter x y <<<"$control"
    xdotool key alt+c
    sleep 0.2
    xdotool key "$letter"
    sleep 0.2
    # The tool chosen by the menu is drawn down on the bar until the control is placed.
    [[ $kind != CommandButton ]] ||
        check "user object painter: the CommandButton tool drawn down once Controls > CommandButton chooses it" \
            drawn_as userobject down:18,121
    point "$x" "$y"
    xdotool click 1
    [[ $kind != CommandButton ]] ||
        check "user object painter: the CommandButton tool drawn up once the CommandButton is placed" \
            drawn_as userobject up:18,121
    # A user object placed is chosen first: u_census, the only one.
    if [[ $kind == UserObject ]]; then
        check "user object painter: a UserObject placed asks which" soon has_focus "Select User Object"
        xdotool key Return
    fi
    check "user object painter: a $kind placed leaves the frame the keys" \
        soon has_focus "Korvane - orders"
    # A line starts on the grid point at or before the click, and runs down to the right: the right button is
    # given halfway along it.
    [[ $kind != Line ]] || point $((x + 35)) $((y + 28))
    popup_keys "user object painter on a $kind" click
done
echo "The style bar as its buttons set the chosen StaticText's style: each drawn down, and up again"
# Which alignment the StaticText has depends on the buttons down as it was placed: its Left button is pressed first.
point 245 210
xdotool click 1
for line in "440 Left" "371 Bold Left" "371 Left" "486 Right" "440 Left"; do
    read -r x down <<<"$line"
    point "$x" 63
    xdotool click 1
    # shellcheck disable=SC2086
    check "user object painter: the style bar draws ${down// /, } down and the rest up as its buttons set them" \
        style_drawn userobject $down
done

echo "The sheet's own pop-up once a click beside the controls has chosen none"
point 540 200
xdotool click 1
popup_keys "user object painter on the user object" click

echo "A click on the greyed Delete button changes nothing while no control is chosen"
surface_area=(12 196 552 362)
settled
crop "${surface_area[@]}" "$folder/before.png"
point 397 120
xdotool click 1
settled
crop "${surface_area[@]}" "$folder/after.png"
check "user object painter bar: a click on the greyed Delete changes nothing" same_as "$folder/before.png" \
    "$folder/after.png"
check "user object painter bar: Delete drawn greyed" eval '! drawn_enabled 397 121'
# Pale pictures are not greyed: the frame's Database, and the painter's Select pointer.
check "frame bar: Database, a pale picture, drawn enabled" drawn_enabled 155 34
check "user object painter bar: the Select pointer, a pale picture, drawn enabled" drawn_enabled 374 121

echo "The picture items of Edit > Align Controls, Space Controls and Size Controls, with every control chosen"
xdotool key ctrl+a
settled
crop "${surface_area[@]}" "$folder/all.png"
check "user object painter: Ctrl+A chooses every control" differs_from "$folder/before.png" "$folder/all.png" 200
# Each submenu by its letter in the Edit menu, with how many pictures it holds; the first is highlighted as it opens,
# the next by Down, and by the pointer at its row: the rows are 32 pixels apart, from beside the submenu's item.
pictures=("Align i 6 209" "Space p 2 228" "Size z 2 247")
shown=()
for submenu in "${pictures[@]}"; do
    read -r name letter count first <<<"$submenu"
    for way in keys pointer; do
        point 540 200
        xdotool key alt+e
        sleep 0.2
        xdotool key "$letter"
        for ((item = 1; item <= count; item++)); do
            if [[ $way == keys ]]; then
                ((item == 1)) || xdotool key Down
            else
                point 273 $((first + 32 * (item - 1)))
            fi
            status_now "$name-$item-$way"
            check "user object painter: Edit > $name Controls > picture $item highlighted by the $way says more than Ready" \
                differs_from "$folder/status-ready.png" "$folder/status-$name-$item-$way.png"
            # The same words by keys as by the pointer, and words of its own beside the other pictures'.
            if [[ $way == pointer ]]; then
                check "user object painter: Edit > $name Controls > picture $item says the same by keys and pointer" \
                    same_as "$folder/status-$name-$item-keys.png" "$folder/status-$name-$item-pointer.png"
            else
                for other in "${shown[@]}"; do
                    check "user object painter: Edit > $name Controls > picture $item says other words than $other" \
                        differs_from "$folder/status-$other-keys.png" "$folder/status-$name-$item-keys.png"
                done
                shown+=("$name-$item")
            fi
        done
        xdotool key Escape Escape Escape
        sleep 0.3
    done
done

echo "The CommandButton chosen by a click: Tab chooses the next control and Shift+Tab it again, Ctrl+T duplicates it, and"
echo "Del asks first: Enter keeps it, Y deletes it"
point 540 200
xdotool click 1
settled
crop "${surface_area[@]}" "$folder/none.png"
point 25 210
xdotool click 1
settled
crop "${surface_area[@]}" "$folder/clicked.png"
xdotool key Tab
settled
crop "${surface_area[@]}" "$folder/tabbed.png"
check "user object painter: Tab chooses the next control" differs_from "$folder/clicked.png" "$folder/tabbed.png"
xdotool key shift+Tab
settled
crop "${surface_area[@]}" "$folder/back.png"
check "user object painter: Shift+Tab chooses the CommandButton again" same_as "$folder/clicked.png" \
    "$folder/back.png"
xdotool key ctrl+t
settled
crop "${surface_area[@]}" "$folder/duplicated.png"
check "user object painter: Ctrl+T duplicates it" differs_from "$folder/clicked.png" "$folder/duplicated.png" 200
xdotool key Delete
check "user object painter: Del asks first" soon has_focus "User Object"
xdotool key Return
check "user object painter: Enter answers the question No" soon has_focus "Korvane - orders"
settled
crop "${surface_area[@]}" "$folder/kept.png"
check "user object painter: the control answered No is kept" same_as "$folder/duplicated.png" "$folder/kept.png"
xdotool key Delete
eventually has_focus "User Object"
xdotool key y
eventually has_focus "Korvane - orders"
settled
crop "${surface_area[@]}" "$folder/deleted.png"
check "user object painter: the duplicate answered Yes is deleted" same_as "$folder/none.png" "$folder/deleted.png"

# Edit > Control Style... opens the chosen controls' pop-up; the user object's own pop-up, beside the controls, has
# Script... and Style... above the items that the table lists, given by the letters it draws for them.
xdotool key ctrl+a
accelerators="by hand" walk userobject "" all "" --popup "Script...@$(at 540 200 | tr ' ' ,)@pidbhvek"

census_done
