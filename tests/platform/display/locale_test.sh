#!/usr/bin/env bash
# A program keeps printing numbers with a decimal point while its display opens, although opening it sets the
# process's locale to the user's for a while, here one with a decimal comma. The argument is locale_sample.
set -euo pipefail

source "$(dirname "$0")/../../support/desktop.sh"

mkdir "$folder/locales"
localedef -i de_DE -f UTF-8 "$folder/locales/de_DE.UTF-8" \
    || fail "the user's locale cannot be made: localedef needs the definition of de_DE, from the locales package"
LOCPATH=$folder/locales LC_ALL=de_DE.UTF-8 "$1" >"$log" 2>&1 || fail "it ended with status $?"
[[ $(<"$log") == $'while opening: 0.5\nattended: yes\nin the user\'s locale: 0,5' ]] || fail "it printed otherwise"
