# Sourced by the desktop census's tests of the database painter and the painters it leads to, after
# desktop_census.sh: the painters sign on to the sample's database, and the checks of sheets, pop-ups and table
# windows that they share.
# The painters sign on to the sample's database as a user's profile has it.
sign_on_by_profile

# Walks the painter context "$1" with every dialog that its items ask and every accelerator that its menus show;
# "$2", where given, the keys that open its sheet again once an accelerator has closed it.
walk_dialogs() { walk "$1" "" all "${2:-}"; }

# Whether the sheet whose caption has that point (from the frame) is drawn active.
sheet_active_at() { eventually shows_at "$frame" "$1" "$2" "$active_title"; }
sheet_active() { sheet_active_at 40 90; }
# A pop-up that popup_by saw open and closed by Esc leaves the area as it was before it opened.
closed_again() {
    settled
    crop "${popup_area[@]}" "$folder/closed.png"
    (($(differing "$folder/before.png" "$folder/closed.png") <= 40))
}
# Shift+F10 as one stroke, and the menu key, on the object that has the keys: each opens its pop-up, the one that
# commands.txt names "$3" for the painter context "$4" (the database painter's unless given), known by its items,
# and Esc closes it.
popups_of() {
    local painter=$1 object=$2 popup=$3 context=${4:-database} key
    for key in shift+F10 Menu; do
        settled
        crop "${popup_area[@]}" "$folder/before.png"
        check "$painter: $key opens the $object's pop-up, $popup" popup_is "$context" "$popup" "$key"
        check "$painter: Esc closes the $object's pop-up opened by $key" closed_again
    done
}
# Shift+F10 as one stroke, and the menu key, on an object that has no pop-up of its own: neither changes anything.
no_popup_of() {
    local painter=$1 object=$2
    check "$painter: Shift+F10 together on the $object changes nothing" eval '! popup_by xdotool key shift+F10'
    check "$painter: the menu key on the $object changes nothing" eval '! popup_by xdotool key Menu'
}

# The Select painter's table windows, with customers at x (from the frame) and its title and second column at y1 and
# y2; customers has the keys, on its second column. Its title is drawn the same after the keys have moved along the
# rows; Alt+- opens the window's system menu, and Esc closes it; the right button held on a column's row or on the
# title shows its comment until it is let go. Keys open no other pop-up there.
select_painter_tables() {
    local painter=$1 x=$2 title=$3 column=$4
    popup_area=(0 150 700 350)
    no_popup_of "$painter" "table window"
    settled
    crop $((x - 22)) $((title - 6)) 70 12 "$folder/title.png"
    xdotool key Down Down Up Up
    settled
    crop $((x - 22)) $((title - 6)) 70 12 "$folder/title_again.png"
    check "$painter: the table's title is drawn as it was once the keys have moved along its columns" unchanged \
        "$folder/title.png" "$folder/title_again.png"
    check "$painter: Alt+- opens the table window's system menu" popup_by xdotool key alt+minus
    check "$painter: Esc closes the table window's system menu" closed_again
    for row in "column $column" "title $title"; do
        read -r what y <<<"$row"
        settled
        crop "${popup_area[@]}" "$folder/before.png"
        point "$x" "$y"
        xdotool mousedown 3
        settled
        crop "${popup_area[@]}" "$folder/after.png"
        xdotool mouseup 3
        check "$painter: the right button held on the $what shows its comment" changed "$folder/before.png" \
            "$folder/after.png"
        check "$painter: letting go of the right button takes the $what's comment away" closed_again
    done
}

