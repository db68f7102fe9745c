#!/usr/bin/env bash
# The desktop census of the painters that edit code, on the order-entry sample, worked by keys as a user would
# (the argument is the environment): the function painter on a new function, the script painter on the open
# event of w_orders, and the structure painter on a new structure, whose sheet shows only behind its dialogs.
# desktop_walk.py walks the menus and bars of the first two, and opens by its letters the dialog of every item of
# either that asks, with the Tab round, Esc and Enter where OK keeps; the accelerators their menus show are given
# here as keys, and each dialog that they open is answered by keys. What is stored is read back from the library.
set -euo pipefail

source "$(dirname "$0")/desktop_census.sh"
source "$here/desktop_dialog_keys.sh"

# The painter toolbar lies under the frame's own bar; its buttons' middles, from the frame's left.
toolbar_y=62
undo_x=20 cut_x=43 copy_x=66 clear_x=112 paste_sql_x=204
entry_text() { sqlite3 orders.kvl "select cast(contents as text) from entries where key = '$1'"; }
entry_sum() { sqlite3 orders.kvl "select checksum, stamp from entries where key = '$1'"; }

echo "The function painter by File > Function..., New and a name, all by keys"
check "File > Function... by Alt+F and F opens Select Function" opens "Select Function" alt+f f
check "Select Function: Tab and Shift+Tab move the focus" tabs
check "Select Function: Alt+N opens New Function" opens "New Function" alt+n
check "New Function: Tab and Shift+Tab move the focus" tabs
xdotool type f_census
check "New Function: Enter opens the function" ends_by Return
sleep 1
accelerators="by hand" walk function "" all
# What the walk's Enter pasted into the text goes before the function is typed.
xdotool key ctrl+a Delete
settled
check "function painter bar: Paste SQL, a pale picture, drawn enabled" drawn_enabled "$paste_sql_x" "$toolbar_y"

function_text=(6 127 700 150)
xdotool type 'integer li_census = 1'
xdotool key Return
xdotool type 'return li_census'
no_popup_keys "function painter, text without a selection" "${function_text[@]}"
xdotool key ctrl+a
no_popup_keys "function painter, text selected" "${function_text[@]}"
check "function painter: Ctrl+O asks first whether to save the changed function" opens "Function" ctrl+o
check "function painter: Esc in that box cancels, leaving the function open" ends_by Escape
check "function painter: Ctrl+F4 asks whether to save the function" opens "Function" ctrl+F4
check "function painter: Esc in that box cancels the close" ends_by Escape
check "function painter: Ctrl+T updates the function, asking where to save it" opens "Save Function" ctrl+t
check "Save Function: Tab and Shift+Tab move the focus" tabs
check "Save Function: Enter saves the function and closes it" ends_by Return
check "function painter: the library holds f_census as typed" soon eval \
    '[[ $(entry_text f_census.srf) == *"integer li_census = 1"*"return li_census"* ]]'

echo "The script painter by File > Window..., w_orders, and Edit > Script..., all by keys"
w_orders=$(entry_sum w_orders.srw)
check "File > Window... by Alt+F and W opens Select Window" opens "Select Window" alt+f w
xdotool type w_orders
check "Select Window: Enter opens w_orders" ends_by Return
eventually shows_at "$frame" 200 177 "$active_title"
xdotool key alt+e s
# The script sheet opens over the window painter's, a caption lower.
eventually shows_at "$frame" 100 113 "$active_title"
# The script as it opened is copied first: what the walk's Enter pastes into it is then replaced by it again.
xdotool key ctrl+a ctrl+c ctrl+Home
accelerators="by hand" walk script "" all
xdotool key ctrl+a ctrl+v

script_text=(28 150 760 150)
# Gives the keys, then takes the script's text as the screen shows it, into $folder/NAME.png.
text_after() {
    local name=$1
    shift
    (($# == 0)) || xdotool key "$@"
    settled
    crop "${script_text[@]}" "$folder/$name.png"
}
text_after script
text_after all ctrl+a
check "script painter: Ctrl+A selects the whole script" changed "$folder/script.png" "$folder/all.png" 2000
for button in "Cut $cut_x" "Copy $copy_x" "Clear $clear_x"; do
    read -r name x <<<"$button"
    check "script painter bar: $name drawn enabled while text is selected" drawn_enabled "$x" "$toolbar_y"
done
no_popup_keys "script painter, text selected" "${script_text[@]}"
xdotool key ctrl+c
check "script painter: Ctrl+C copies the script" eval \
    '[[ $(xclip -o -selection clipboard) == "least_width = 920"*"list_orders(0)"* ]]'
text_after cleared Delete
check "script painter: Del clears the selected text" changed "$folder/all.png" "$folder/cleared.png" 2000
text_after undone ctrl+z
check "script painter: Ctrl+Z undoes it" alike "$folder/all.png" "$folder/undone.png"
echo "in between" | xclip -selection clipboard
text_after cut ctrl+x
check "script painter: Ctrl+X cuts the selected text" eval 'alike "$folder/cleared.png" "$folder/cut.png" &&
    [[ $(xclip -o -selection clipboard) == "least_width = 920"*"list_orders(0)"* ]]'
for button in "Cut $cut_x" "Copy $copy_x" "Clear $clear_x"; do
    read -r name x <<<"$button"
    check "script painter bar: $name drawn greyed while nothing is selected" eval "! drawn_enabled $x $toolbar_y"
done
check "script painter bar: Undo drawn enabled after the cut" drawn_enabled "$undo_x" "$toolbar_y"
text_after pasted ctrl+v
check "script painter: Ctrl+V pastes it back" alike "$folder/script.png" "$folder/pasted.png"
no_popup_keys "script painter, text without a selection" "${script_text[@]}"

# Find Text looks from the caret on, which the paste left at the end.
xdotool key ctrl+Home
check "script painter: Ctrl+F opens Find Text" opens "Find Text" ctrl+f
check "Find Text: Tab and Shift+Tab move the focus" tabs
xdotool type sqlca
check "Find Text: Enter ends it" ends_by Return
text_after found
check "Find Text: Enter found the text" changed "$folder/pasted.png" "$folder/found.png" 40
text_after next ctrl+n
check "script painter: Ctrl+N finds it again further on" changed "$folder/found.png" "$folder/next.png" 40
check "script painter: Ctrl+G opens Goto Line" opens "Goto Line" ctrl+g
check "Goto Line: Tab and Shift+Tab move the focus" tabs
xdotool type 1
check "Goto Line: Enter ends it" ends_by Return
text_after line
check "Goto Line: Enter went to the line" changed "$folder/next.png" "$folder/line.png" 40
for given in "ctrl+q|SQL Statement Type|Escape" "ctrl+b|Object Browser|Escape" "ctrl+s|Select Object|Escape" \
    "ctrl+p|Vigor Panel|Escape" "ctrl+r|Script|Return" "ctrl+d|Script|Return"; do
    IFS='|' read -r key caption answer <<<"$given"
    check "script painter: $key opens $caption" opens "$caption" "$key"
    # A box's one button keeps the focus.
    [[ $answer == Return ]] || check "$caption: Tab and Shift+Tab move the focus" tabs
    check "$caption: $answer ends it" ends_by "$answer"
done
# Ctrl and a digit open the lists above the text, from the left; Esc closes them, and Ctrl+E goes back to the text.
text_after lists
for list in 1 2 3 4; do
    text_after dropped "ctrl+$list"
    check "script painter: Ctrl+$list opens list $list" changed "$folder/lists.png" "$folder/dropped.png" 1000
    text_after closed Escape
    check "script painter: Esc closes list $list" alike "$folder/lists.png" "$folder/closed.png"
    xdotool key ctrl+e
done
xdotool key ctrl+End Return
xdotool type 'li_none = 1'
settled
crop 28 300 760 140 "$folder/compiled.png"
check "script painter: Ctrl+L compiles the script and lists what it finds" eval \
    'xdotool key ctrl+l; settled; crop 28 300 760 140 "$folder/errors.png"; changed "$folder/compiled.png" "$folder/errors.png" 2000'
check "script painter: Ctrl+T asks whether to keep the script in spite of its warnings" opens "Script" ctrl+t
check "script painter: Y in that box returns to the window painter" eval \
    'xdotool key y; soon shows_at "$frame" 200 177 "$active_title"'
check "window painter: Ctrl+F4 asks whether to save w_orders" opens "Window" ctrl+F4
check "window painter: N in that box closes it unsaved" ends_by n
check "the library holds w_orders as it was" eval '[[ $(entry_sum w_orders.srw) == "$w_orders" ]]'

echo "The structure painter by File > Structure... and New, its rows typed, saved by keys"
check "File > Structure... by Alt+F and S opens Select Structure" opens "Select Structure" alt+f s
check "Select Structure: Tab and Shift+Tab move the focus" tabs
check "Select Structure: Alt+N opens New Structure" opens "New Structure" alt+n
definition=$(xdotool getwindowfocus)
xdotool type id
xdotool key Tab Tab
xdotool type amount
xdotool key Tab
xdotool type decimal
rows=(290 170 330 100)
no_popup_keys "structure painter, a row's type" "${rows[@]}"
xdotool key shift+Tab
no_popup_keys "structure painter, a row's name" "${rows[@]}"
# Insert puts a row above the one with the focus, and leaves Enter to OK.
xdotool key alt+i
xdotool type note
# The frame's bars are drawn as they were while the dialog holds the frame; a click on them changes nothing.
check "structure painter: a click on a bar button while the dialog holds the frame changes nothing" eval \
    'settled; crop 0 100 900 500 "$folder/before.png"; point 110 33; xdotool click 1; settled;
     crop 0 100 900 500 "$folder/after.png"; alike "$folder/before.png" "$folder/after.png"'
check "New Structure: Esc asks whether to save the changed structure" eval \
    'xdotool key Escape; soon focus_is_not "$definition"'
check "New Structure: Esc in that box goes back to the rows" eval \
    'xdotool key Escape; soon focus_is "$definition"'
check "New Structure: Enter asks the structure's name" opens "Save Structure" Return
xdotool type s_census
check "Save Structure: Enter saves the structure and closes its sheet" ends_by Return
check "the library holds s_census with the rows typed" soon eval \
    '[[ $(entry_text s_census.srs) == *"string id"*"string note"*"decimal {2} amount"* ]]'

census_done
