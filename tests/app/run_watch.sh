#!/usr/bin/env bash
# `orn run --watch` as a user drives it: edits to a copy of examples/live_reload reach the running
# game within a few frames while another module's counter keeps counting; a broken version is
# reported and the old code runs on; the mended one runs; a change to Main.lua reloads everything.
# Usage: run_watch.sh path/to/orn path/to/examples/live_reload
set -uo pipefail
orn=$1
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/checks.sh"
cp -r "$2" "$work/game"
greeter="$work/game/game/greeter.lua"

# Waits (20 s at most) for a line matching $1 after line $2 of the log; prints it.
wait_for() {
    for _ in $(seq 400); do
        line=$(tail -n +$(($2 + 1)) "$work/out" | grep -m1 -- "$1") && { echo "$line"; return; }
        sleep 0.05
    done
}
lines() { wc -l < "$work/out"; }
count_in() { grep -o '[0-9]*$' <<< "$1"; }
# 1 when the count ending line $1 is below the one ending line $2 (0 when either is missing).
below() {
    local a b
    a=$(count_in "$1") b=$(count_in "$2")
    [[ -n "$a" && -n "$b" ]] && ((a < b)) && echo 1 || echo 0
}

# Bounded by its frames (a minute and a half paced); the test stops it once it has seen enough.
NO_COLOR=1 "$orn" run "$work/game" --watch --frames 2700 > "$work/out" 2>&1 &
pid=$!
before=$(wait_for 'greeter: hello [0-9]*$' 0)
check "the game runs" 1 "$([[ -n "$before" ]] && echo 1)"

# A new function body and a new constant; the counter of the other module goes on from where it was.
mark=$(lines)
sed -i 's/"hello"/"bonjour"/; s/GREETING .. " " .. count/GREETING .. ", count " .. count/' "$greeter"
check "one line names the reloaded file" "Script : reloaded game/greeter.lua" "$(wait_for 'reloaded' "$mark" | sed 's/^.*Script/Script/')"
check "OnReload hears the module's name" 1 "$(wait_for 'OnReload game.greeter$' "$mark" | grep -c .)"
after=$(wait_for 'greeter: bonjour, count [0-9]*$' "$mark")
check "the new code and constant run" 1 "$(grep -c . <<< "$after")"
check "the counter kept counting" 1 "$(below "$before" "$after")"

# A broken version: the error with its place, and the old code runs on.
mark=$(lines)
echo 'function M.line(count) return (' >> "$greeter"
check "the broken version is reported" 1 "$(wait_for 'reload of game/greeter.lua failed; the old code runs on' "$mark" | grep -c 'greeter.lua:[0-9]*:')"
mark=$(lines)
check "the old code runs on" 1 "$(wait_for 'greeter: bonjour, count' "$mark" | grep -c .)"

# Mended: it runs again.
mark=$(lines)
sed -i '$d' "$greeter"
sed -i 's/"bonjour"/"hola"/' "$greeter"
mended=$(wait_for 'greeter: hola, count [0-9]*$' "$mark")
check "the mended version runs" 1 "$(grep -c . <<< "$mended")"

# Main.lua changed: the script manager reloads every script, and the counter starts again.
mark=$(lines)
echo '-- touched' >> "$work/game/Main.lua"
check "a Main.lua change reloads everything" 1 "$(wait_for 'reloaded Main.lua: Main.lua changed, so every script loaded again' "$mark" | grep -c .)"
check "OnReload hears Main" 1 "$(wait_for 'OnReload Main$' "$mark" | grep -c .)"
restarted=$(wait_for 'greeter: hola, count [0-9]*$' "$(lines)")
check "every module loaded afresh: the counter started again" 1 "$(below "$restarted" "$mended")"

kill -s INT $pid; wait $pid; check "stops cleanly on Ctrl-C" 130 $?
check "no other error" 1 "$(grep -c '^error' "$work/out")"

"$orn" run "$work/game/game" --watch --frames 1 > "$work/out" 2>&1; check "--watch needs a plain script folder" 2 $?
report_checks run_watch
