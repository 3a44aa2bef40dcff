#!/usr/bin/env bash
# Drives `orn` as a user does: a two-file game with a folder module runs the same from its
# plain folder and from every pack-scripts form; the command line's errors exit with their
# documented codes. Usage: run_forms.sh path/to/orn
set -uo pipefail
orn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # what, expected, actual
    if [[ "$2" == "$3" ]]; then echo "ok: $1"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

mkdir -p "$work/game/lib/greet"
cat > "$work/game/Main.lua" <<'LUA'
local greet = require("lib.greet")
local frames = 0
function Main() OrnFramework.OrnLog.Log(greet.hello("world"), OrnFramework.OrnLog.LogType.Game) end
function Update()
    frames = frames + 1
    if frames == 3 then Engine.Application.quit(7) end
end
LUA
echo 'return { hello = function(who) return "hello, " .. who .. "!" end }' > "$work/game/lib/greet/init.lua"

for form in plain folder-table --separate --loose; do
    dir="$work/game"
    if [[ $form != plain ]]; then
        dir="$work/out$form"
        extra=(); [[ $form == --* ]] && extra=("$form")
        "$orn" pack-scripts "$work/game" "$dir" "${extra[@]}" >/dev/null || check "pack $form" 0 $?
    fi
    out=$(NO_COLOR=1 "$orn" run "$dir" --fast 2>&1); code=$?
    check "$form: quit code" 7 "$code"
    check "$form: greeting" 1 "$(grep -c 'Game : hello, world!' <<<"$out")"
    check "$form: development mode line" "$([[ $form == plain ]] && echo 1 || echo 0)" \
        "$(grep -c 'development mode: running the plain scripts of' <<<"$out")"
done

"$orn" run "$work/absent" >/dev/null 2>&1; check "missing DATA_DIR" 3 $?
mkdir "$work/empty"
out=$("$orn" run "$work/empty" --fast 2>&1); check "no Main.lua" 1 $?
check "no Main.lua names the places" 1 "$(grep -c "Main.lua not found; looked in $work/empty/Scripts/Main.lua" <<<"$out")"
"$orn" run --frames x >/dev/null 2>&1; check "usage mistake" 2 $?
"$orn" pack-scripts "$work/absent" "$work/o" >/dev/null 2>&1; check "pack-scripts missing SRC_DIR" 3 $?
for help in "--help" "run --help" "pack-scripts --help" "api --help" "--version"; do
    # shellcheck disable=SC2086
    "$orn" $help >/dev/null; check "orn $help" 0 $?
done

mkdir -p "$work/faulty"
printf 'function Main() OrnFramework.OrnLog.LogError("bad", 4) end\nfunction Update() Engine.Application.quit(0) end\n' \
    > "$work/faulty/Main.lua"
"$orn" run "$work/faulty" --fast >/dev/null 2>&1; check "an error without --strict" 0 $?
"$orn" run "$work/faulty" --fast --strict >/dev/null 2>&1; check "an error with --strict" 4 $?
out=$(ORN_LOG_LEVEL=error "$orn" run "$work/faulty" --fast 2>&1)
check "ORN_LOG_LEVEL=error keeps errors only" "0 1" "$(grep -c '^Game\|^Object' <<<"$out") $(grep -c '^error: Script : bad' <<<"$out")"
out=$("$orn" run "$work/faulty" --fast --log-level warning 2>&1)
check "--log-level warning drops information" 0 "$(grep -c '^Object' <<<"$out")"

echo "run_forms: $failures failure(s)"
exit $((failures > 0))
