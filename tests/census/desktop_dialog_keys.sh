# Sourced by the desktop census's tests of the painters whose dialogs and boxes they answer by keys, after
# desktop_census.sh: whether keys open a dialog, end it, go round its stops by Tab, and whether the pop-up keys open
# nothing where the painter has no pop-up.

# Whether the command holds within a few seconds; unlike eventually, a command that never holds fails only
# its check.
soon() {
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        "$@" && return
        sleep 0.05
    done
    return 1
}
frame_focused() { has_focus "Korvane - orders"; }
focus_is() { [[ $(xdotool getwindowfocus) == "$1" ]]; }
focus_is_not() { ! focus_is "$1"; }
# Whether the keys open the dialog or box of that caption, which then has the focus.
opens() {
    local caption=$1
    shift
    xdotool key "$@"
    soon has_focus "$caption"
}
# Whether the key ends the dialog or box that has the focus and gives the focus back to the frame.
ends_by() {
    xdotool key "$1"
    soon frame_focused
}
# Whether two takes of an area show the same but for a caret, which may blink between them.
alike() { (($(differing "$1" "$2") <= 40)); }
# Whether Tab moves the focus in the dialog that has it (what is drawn changes), and Shift+Tab moves it back.
tabs() {
    settled
    import -window "$(xdotool getwindowfocus)" "$folder/tab0.png"
    xdotool key Tab
    settled
    import -window "$(xdotool getwindowfocus)" "$folder/tab1.png"
    xdotool key shift+Tab
    settled
    import -window "$(xdotool getwindowfocus)" "$folder/tab2.png"
    changed "$folder/tab0.png" "$folder/tab1.png" 40 && alike "$folder/tab0.png" "$folder/tab2.png"
}
# The pop-up keys where the painter has no pop-up (a script's text, a structure's rows): whether the key opens
# nothing and changes nothing, neither the area nor the focus.
opens_nothing() {
    local area=("${@:1:4}")
    shift 4
    settled
    crop "${area[@]}" "$folder/before.png"
    local focus
    focus=$(xdotool getwindowfocus)
    "$@"
    settled
    crop "${area[@]}" "$folder/after.png"
    alike "$folder/before.png" "$folder/after.png" && [[ $(xdotool getwindowfocus) == "$focus" ]]
}
no_popup_keys() {
    local what=$1
    shift
    check "$what: Shift+F10 together opens no pop-up and changes nothing" opens_nothing "$@" xdotool key shift+F10
    check "$what: the menu key opens no pop-up and changes nothing" opens_nothing "$@" xdotool key Menu
}
