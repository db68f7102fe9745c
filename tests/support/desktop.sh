# Sourced by the tests that work a program from outside: starts an X server with a window manager, and
# gives a private $folder. The program's output belongs in $log, and its process in $started. The screen is
# $screen_size (WIDTHxHEIGHT) where the test sets it, else 1024x768.

folder=$(mktemp -d)
log=$folder/log
started=()
finish() {
    kill "${started[@]}" 2>/dev/null || true
    kill -CONT "${started[@]}" 2>/dev/null || true # one that a test holds up, as a busy program, ends too
    wait 2>/dev/null || true
    rm -rf "$folder"
}
trap finish EXIT

fail() {
    echo "FAILED: $1${seen_at:+ ($seen_at)}; the sample said:"
    cat "$log"
    exit 1
}

# Waits up to $wait_seconds (30 unless set) for the command to succeed.
eventually() {
    local deadline=$((SECONDS + ${wait_seconds:-30}))
    while ((SECONDS < deadline)); do
        "$@" && return
        sleep 0.05
    done
    fail "$*"
}

has_focus() { [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == "$1" ]]; }

# The id of the shown window of that name, once there is one.
window_of() { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
# Whether a window shows the colour at a point counted from its top left corner, such as a sheet's title
# bar once the sheet is open and active: what the program has drawn, it has also taken the keys before.
shows_at() {
    local where x y
    where=$(xwininfo -id "$1")
    x=$(($2 + $(sed -n 's/.*Absolute upper-left X: *//p' <<<"$where")))
    y=$(($3 + $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$where")))
    [[ $(import -window root -crop "1x1+$x+$y" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}') == "$4" ]]
}
active_title='#000080'

touch "$log"
unset KORVANE_DISPLAY WAYLAND_DISPLAY XMODIFIERS
export LC_ALL=C.UTF-8 HOME=$folder XDG_CONFIG_HOME=$folder XDG_CACHE_HOME=$folder
# The driver manager finds the user's data sources through the password file, not $HOME, and makes that
# file as it lists them: a program worked here keeps its own list in the private folder instead.
export ODBCINI=$folder/.odbc.ini
screen_size=${screen_size:-1024x768}
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
started+=($!)
eventually test -s "$folder/display"
export DISPLAY=:$(<"$folder/display")
openbox --startup "touch $folder/managed" >/dev/null 2>&1 &
started+=($!)
eventually test -e "$folder/managed"

# The X libraries keep some memory to the end, and are unloaded before it can be traced.
export ASAN_OPTIONS=detect_leaks=0
