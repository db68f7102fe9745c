#!/usr/bin/env bash
# The desktop census of the debugger, the database administration painter and the structure painter, on a real X
# server with a window manager (the argument is the environment), on the order-entry sample, worked by keys as a
# user would. The debugger is opened by Ctrl+D on stops in the application's open event, which the profile lists,
# and its Edit Stops started by Enter: the run stops at the first, where desktop_walk.py walks its menus and bars,
# opens by its letters the dialog of every item that asks, and gives each accelerator that its menus show (Step and
# Continue go on to the next stop). Database Administration is reached from the database painter by its letters and
# walked the same way, its accelerators given here by hand on two statements typed into it, whose selects Ctrl+U
# opens in previews. The structure painter's sheet shows only behind its dialogs, which hold the frame: those are
# walked by Tab, Esc and Enter, and what Save As stores is read back from the library.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
census_debugger_profile_own=1
source "$here/desktop_census.sh"
source "$here/desktop_dialog_keys.sh"

# The lines of the application's open event where the run stops, in the order that it reaches them: the walk's
# Step and Continue leave it at a later one, and the run never goes past the last.
cat >>"$XDG_CONFIG_HOME/korvane/korvane.ini" <<EOF
[Debug]
Stop1=e,orders,,open,2
Stop2=e,orders,,open,5
Stop3=e,orders,,open,13
EOF
sign_on_by_profile

# Whether the sheet whose caption has that point (from the frame) is drawn active, within a few seconds. The first
# sheet's caption lies under the frame's bar and the painter's own.
sheet_active_at() { soon shows_at "$frame" "$1" "$2" "$active_title"; }
sheet_active() { sheet_active_at 40 90; }
sheet_gone() { ! shows_at "$frame" 40 90 "$active_title"; }
# The debugger's toolbar lies under the frame's; its buttons' middles, from the frame's left: Start, which sends
# Continue while the run is on, Step, Select Script, Edit Stops.
toolbar_y=63
start_x=18 step_x=41
lines=(6 106 740 380)
# The script painter's bar, as the database administration shows it.
undo_x=20 cut_x=43 copy_x=66 clear_x=112
text=(24 122 700 300)
entry_text() { sqlite3 orders.kvl "select cast(contents as text) from entries where key = '$1'"; }
library=$(sqlite3 orders.kvl "select key, checksum, stamp from entries order by key")

echo "The debugger by Ctrl+D, closed at once by Esc in its Edit Stops, writes that neither pane shows"
check "frame: Ctrl+D opens Edit Stops" opens "Edit Stops" ctrl+d
check "Edit Stops: Esc closes it before debugging began" ends_by Escape
for pane in WatchWindow VariablesWindow; do
    check "debugger: its close writes $pane=0 into the profile" soon grep -qx "$pane=0" \
        "$XDG_CONFIG_HOME/korvane/korvane.ini"
done

echo "The debugger by Ctrl+D: Edit Stops lists the profile's stops, and Enter on its Start runs to the first"
check "frame: Ctrl+D opens Edit Stops on the profile's stops" opens "Edit Stops" ctrl+d
check "Edit Stops: Tab and Shift+Tab move the focus" tabs
check "Edit Stops: Enter starts the run, which stops at the first stop" ends_by Return
sheet_active
settled
crop "${lines[@]}" "$folder/stopped.png"
check "debugger bar: Start, sending Continue at the stop, drawn enabled as the stop shows" drawn_enabled "$start_x" \
    "$toolbar_y"
check "debugger bar: Step drawn enabled as the stop shows" drawn_enabled "$step_x" "$toolbar_y"
no_popup_keys "debugger, the script's lines" "${lines[@]}"
walk debugger "" all
echo "Ctrl+F4 closes the debugger at the stop, and the run ends there"
check "debugger: Ctrl+F4 closes the debugger at the stop" eval 'xdotool key ctrl+F4; soon sheet_gone'
sleep 1
check "debugger: the frame keeps the focus once the run has ended at the stop" frame_focused
check "debugger: the application's frame never opened" eval '! xdotool search --onlyvisible --name "^Orders" >/dev/null'

echo "Database Administration by the database painter's Objects > Database Administration..., by keys"
check "File > Database... by Alt+F and T opens Select Tables" opens "Select Tables" alt+f t
check "Select Tables: Esc leaves the database painter open on no table" ends_by Escape
sheet_active
xdotool key alt+o b
# Its sheet opens over the database painter's, a caption lower.
administration_active() { sheet_active_at 60 113; }
check "database painter: Alt+O and B open Database Administration" administration_active
# Two statements on two lines, as typed.
type_statements() {
    xdotool type 'select count(*) from customers;'
    xdotool key Return
    xdotool type 'select count(*) from orders;'
}
copied() { [[ $(xclip -o -selection clipboard) == "select count(*) from customers;"*"select count(*) from orders;" ]]; }
type_statements
accelerators="by hand" walk administration "" all
no_popup_keys "database administration, its text" "${text[@]}"

# What the walk's Enter pasted goes before the statements are typed again.
xdotool key ctrl+a Delete
type_statements
# Gives the keys, then takes the text as the screen shows it, into $folder/NAME.png.
text_after() {
    local name=$1
    shift
    (($# == 0)) || xdotool key "$@"
    settled
    crop "${text[@]}" "$folder/$name.png"
}
text_after typed
text_after all ctrl+a
check "database administration: Ctrl+A selects the whole text" changed "$folder/typed.png" "$folder/all.png" 500
for button in "Cut $cut_x" "Copy $copy_x" "Clear $clear_x"; do
    read -r name x <<<"$button"
    check "database administration bar: $name drawn enabled while text is selected" drawn_enabled "$x" "$toolbar_y"
done
no_popup_keys "database administration, its text selected" "${text[@]}"
xdotool key ctrl+c
check "database administration: Ctrl+C copies the text" copied
text_after cleared Delete
check "database administration: Del clears the selected text" changed "$folder/all.png" "$folder/cleared.png" 500
text_after undone ctrl+z
check "database administration: Ctrl+Z undoes it" alike "$folder/all.png" "$folder/undone.png"
echo "in between" | xclip -selection clipboard
text_after cut ctrl+x
check "database administration: Ctrl+X cuts the selected text" eval 'alike "$folder/cleared.png" "$folder/cut.png" && copied'
for button in "Cut $cut_x" "Copy $copy_x" "Clear $clear_x"; do
    read -r name x <<<"$button"
    check "database administration bar: $name drawn greyed while nothing is selected" eval "! drawn_enabled $x $toolbar_y"
done
check "database administration bar: Undo drawn enabled after the cut" drawn_enabled "$undo_x" "$toolbar_y"
text_after pasted ctrl+v
check "database administration: Ctrl+V pastes it back" alike "$folder/typed.png" "$folder/pasted.png"
xdotool key ctrl+Home
check "database administration: Ctrl+F opens Find Text" opens "Find Text" ctrl+f
check "Find Text: Tab and Shift+Tab move the focus" tabs
xdotool type count
check "Find Text: Enter ends it" ends_by Return
text_after found
check "Find Text: Enter found the text" changed "$folder/pasted.png" "$folder/found.png" 40
text_after next ctrl+n
check "database administration: Ctrl+N finds it again further on" changed "$folder/found.png" "$folder/next.png" 40
check "database administration: Ctrl+G opens Goto Line" opens "Goto Line" ctrl+g
check "Goto Line: Tab and Shift+Tab move the focus" tabs
xdotool type 1
check "Goto Line: Enter ends it" ends_by Return
text_after line
check "Goto Line: Enter went to the line" changed "$folder/next.png" "$folder/line.png" 40
# The stops that the profile still lists open Edit Stops first, whose Esc closes the debugger again.
for given in "ctrl+q|SQL Statement Type" "ctrl+p|Vigor Panel" "ctrl+d|Edit Stops"; do
    IFS='|' read -r key caption <<<"$given"
    check "database administration: $key opens $caption" opens "$caption" "$key"
    check "$caption: Tab and Shift+Tab move the focus" tabs
    check "$caption: Esc ends it" ends_by Escape
    check "$caption: Database Administration is the active sheet again" administration_active
done
# The help's contents open in the desktop's viewer, which notes what it was given among the files.
check "database administration: F1 opens the help's contents, Database Administration staying active" eval \
    'rm -f opened; xdotool key F1; soon test -s opened && administration_active'
check "database administration: Ctrl+R runs the sample in a window of its own" opens Orders ctrl+r
check "Orders: the window manager's close ends the run" ends_by alt+F4
check "database administration: the text is as typed after all the keys" eval 'text_after kept; alike "$folder/line.png" "$folder/kept.png"'
settled
crop 0 100 900 500 "$folder/sheets.png"
check "database administration: Ctrl+U opens a preview of each select" eval \
    'xdotool key ctrl+u; sleep 2; settled; crop 0 100 900 500 "$folder/previews.png"; changed "$folder/sheets.png" "$folder/previews.png" 2000'
xdotool key ctrl+F4
sleep 0.5
xdotool key ctrl+F4
check "database administration: Ctrl+F4 closes each preview" eval \
    'soon administration_active && settled && crop 0 100 900 500 "$folder/back.png" && alike "$folder/sheets.png" "$folder/back.png"'
check "database administration: Ctrl+F4 asks whether to save the typed text" opens "Database Administration" ctrl+F4
check "Database Administration: Esc in that box cancels, leaving the sheet open" eval 'ends_by Escape && administration_active'
check "database administration: Ctrl+F4 asks again" opens "Database Administration" ctrl+F4
check "Database Administration: N in that box closes it unsaved, leaving the database painter" eval \
    'ends_by n && sheet_active'
xdotool key ctrl+F4
eventually sheet_gone

echo "The structure painter by File > Structure...: its dialogs by Tab, Esc and Enter, and Save As"
check "File > Structure... by Alt+F and S opens Select Structure" opens "Select Structure" alt+f s
check "Select Structure: Tab and Shift+Tab move the focus" tabs
check "Select Structure: Esc closes it and its sheet" ends_by Escape
check "Select Structure: no sheet is left behind" sheet_gone
check "File > Structure... opens Select Structure again" opens "Select Structure" alt+f s
check "Select Structure: Alt+N opens New Structure" opens "New Structure" alt+n
check "New Structure: Tab and Shift+Tab move the focus" tabs
check "New Structure: Esc with nothing typed asks again for a structure to open" eval \
    'xdotool key Escape; soon has_focus "Select Structure"'
check "Select Structure: Alt+N opens New Structure again" opens "New Structure" alt+n
xdotool type total
xdotool key Tab
xdotool type long
check "New Structure: Alt+A, its Save As, asks the structure's name" opens "Save Structure" alt+a
check "Save Structure: Tab and Shift+Tab move the focus" tabs
check "Save Structure: Esc goes back to the rows" eval 'xdotool key Escape; soon has_focus "New Structure"'
check "New Structure: Save As again asks the name" opens "Save Structure" alt+a
xdotool type s_total
check "Save Structure: Enter saves the structure and closes its sheet" ends_by Return
check "the library holds s_total with the row typed" soon eval '[[ $(entry_text s_total.srs) == *"long total"* ]]'
check "the library's other entries are as they were" eval \
    '[[ $(sqlite3 orders.kvl "select key, checksum, stamp from entries where key not like '"'s_total.%'"' order by key") == "$library" ]]'
check "File > Structure... opens Select Structure on s_total" opens "Select Structure" alt+f s
xdotool type s_total
check "Select Structure: Enter opens s_total's rows" opens "Modify Structure" Return
check "Modify Structure: Tab and Shift+Tab move the focus" tabs
saved=$(entry_text s_total.srs)
# OK stores the structure as the rows show it, changed or not.
check "Modify Structure: Enter saves it again and closes its sheet" ends_by Return
check "the library holds s_total's source as it was" eval '[[ $(entry_text s_total.srs) == "$saved" ]]'

census_done
