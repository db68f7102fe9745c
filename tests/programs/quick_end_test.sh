#!/usr/bin/env bash
# Builds, with korvane (the argument), programs that end as soon as they begin, and runs each many times on a
# desktop: the display's threads are still at work as the process ends, and every run must end with 0.
set -euo pipefail

source "$(dirname "$0")/../support/desktop.sh"
runs=${QUICK_END_RUNS:-150}

mkdir "$folder/closing" "$folder/windowless"
cat >"$folder/closing/app.sra" <<'SOURCE'
global type app from application
end type
global app app

on open
Open(w_main)
end on
SOURCE
cat >"$folder/closing/w_main.srw" <<'SOURCE'
global type w_main from window
int Width=1000
int Height=600
boolean TitleBar=true
string Title="Main"
end type
global w_main w_main

on open
Close(this)
end on
SOURCE
cat >"$folder/windowless/app.sra" <<'SOURCE'
global type app from application
end type
global app app

on open
long n
n = 1
end on
SOURCE

for program in closing windowless; do
    "$1" build "$folder/$program" -o "$folder/$program/run" >>"$log" 2>&1 || fail "$program does not build"
    echo "Running $program $runs times"
    for ((run = 1; run <= runs; run++)); do
        status=0
        "$folder/$program/run" >>"$log" 2>&1 || status=$?
        ((status == 0)) || fail "run $run of $program ended with status $status"
    done
done
