#!/usr/bin/env bash
# A desktop's module that calls a function no library has is refused as it is loaded, naming the function,
# and the program draws in memory; it is not ended later, at the first call of that function.
# Arguments: desktop_sample, the platform library and the desktop's module.
set -euo pipefail

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/bin" "$folder/lib"
cp "$1" "$folder/bin/sample"
cp "$2" "$folder/lib/"

# A function of the windowing library that the module calls, renamed in the module's table of names.
called=$(nm -D --undefined-only "$3" | awk '$2 ~ /^SDL_/ { print $2 }' | head -n 1)
[[ -n $called ]] || { echo "FAILED: the module calls no function of the windowing library"; exit 1; }
missing=${called%?}$([[ $called == *X ]] && echo Y || echo X)
module=$folder/lib/$(basename "$3")
CALLED=$called MISSING=$missing perl -0777 -pe 's/\0\Q$ENV{CALLED}\E\0/\0$ENV{MISSING}\0/g' "$3" >"$module"
[[ $(nm -D --undefined-only "$module") == *" $missing"* ]] || { echo "FAILED: $called was not renamed"; exit 1; }

# No server answers at that name, so only the module's loading can say what is wrong.
status=0
env -u WAYLAND_DISPLAY -u KORVANE_DISPLAY DISPLAY=:no-such-display LD_LIBRARY_PATH="$folder/lib" \
    ASAN_OPTIONS=detect_leaks=0 timeout 30 "$folder/bin/sample" </dev/null >"$folder/out" 2>"$folder/err" || status=$?
if ((status != 0)) || ! grep -q -F "The desktop's module $module cannot be loaded: " "$folder/err" ||
    ! grep -q -w "undefined symbol: $missing" "$folder/err" || ! grep -q -x "welcome 1" "$folder/out"; then
    echo "FAILED: ended with status $status; it said:"
    cat "$folder/out" "$folder/err"
    exit 1
fi
